// The availability by code of application at the end of March 2014: a code with commitments only,
// one with cash only, one with neither (left out), an account whose bank is not registered (in the
// code's cash, not in its list), the chooser's vínculo, an entity, a group with its name, an empty
// month, and one PDF read back with pdftotext.
#include "../AnalisesTestSupport.h"

#include "platform/report/ui/PreviewWindow.h"
#include "reports/monthly/Mensal_Disponivel_vinculo.h"

#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

const QStringList kSomas{"EMP", "VALIQ", "VAPAG", "APAGAR", "APAGARLIQ", "SALDO"};
QStringList nivel(int n) {
    return nomes(QStringLiteral("pp%1").arg(n), kSomas,
                 {QStringLiteral("ppCodigo%1").arg(n), QStringLiteral("ppNome%1").arg(n)});
}
const QStringList kTotal = nomes(QStringLiteral("ppTotal"), kSomas, {QStringLiteral("ppRotuloTotal")});
const QStringList kClasse{"ppCOD", "ppTIT", "ppSomaClasse"};
const QStringList kConta{"BANCO", "CONTA", "RECUR", "SALDOCONTA"};

class Disponibilidade : public AnalisesTest {
  protected:
    // "group/code EMP VALIQ VAPAG APAGAR APAGARLIQ SALDO" of each code kept.
    QStringList codigos(const ContextoImpressao& c, int mes, report::Document* doc = nullptr) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        TFRMDISPONIVEL relatorio(*servicos, c, nullptr);
        relatorio.Tag = mes;
        relatorio.SpeedButton1Click();
        EXPECT_EQ(documentos.size(), 1u);
        if (doc && !documentos.empty())
            *doc = documentos.front();
        QStringList out;
        for (const TFRMDISPONIVEL::Codigo& k : relatorio.codigos())
            out << QStringList{k.VINGRUPO + u'/' + k.VINCODIGO,
                               k.EMP.toString(2),
                               k.VALIQ.toString(2),
                               k.VAPAG.toString(2),
                               k.APAGAR().toString(2),
                               k.APAGARLIQ().toString(2),
                               k.SALDO.toString(2)}
                       .join(u' ');
        return out;
    }
};

TEST_F(Disponibilidade, CommitmentsOnlyCashOnlyAndNeither) {
    report::Document doc;
    // 001/000: 230,00 committed, 30,00 liquidated in DESSUB and 200,00 paid without liquidations (so
    // liquidated by its payment), 230,00 paid; 25,00 of cash in an account of an unregistered bank,
    // never debited. 001/001: committed only. 002/010: both. 002/020: cash
    // only, never debited. 002/030: neither, left out.
    EXPECT_EQ(codigos(contexto(3), 3, &doc), (QStringList{"001/000 230.00 230.00 230.00 0.00 0.00 25.00",
                                                          "001/001 50.00 0.00 0.00 50.00 0.00 0.00",
                                                          "002/010 100.00 60.00 40.00 60.00 20.00 460.00",
                                                          "002/020 0.00 0.00 0.00 0.00 0.00 300.00"}));
    EXPECT_EQ(textos(doc, "ppTitulo"), QStringList{"TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO"});
    EXPECT_EQ(linhasDe(doc, nivel(1)),
              (QStringList{"001 | RECURSOS ORDINÁRIOS | 280,00 | 230,00 | 230,00 | 50,00 | 00,00 | 25,00",
                           "002 | RECURSOS VINCULADOS | 100,00 | 60,00 | 40,00 | 60,00 | 20,00 | 760,00"}));
    EXPECT_EQ(linhasDe(doc, nivel(2)),
              (QStringList{"000 | LIVRES | 230,00 | 230,00 | 230,00 | 00,00 | 00,00 | 25,00",
                           "001 | LIVRES DO EXECUTIVO | 50,00 | 00,00 | 00,00 | 50,00 | 00,00 | 00,00",
                           "010 | SAÚDE | 100,00 | 60,00 | 40,00 | 60,00 | 20,00 | 460,00",
                           "020 | EDUCAÇÃO | 00,00 | 00,00 | 00,00 | 00,00 | 00,00 | 300,00"}));
    // The accounts: the unregistered bank's account is not listed.
    EXPECT_EQ(linhasDe(doc, kClasse), (QStringList{"3112 | BANCOS, CONTA MOVIMENTO | 460,00",
                                                   "3121 | BANCOS, CONTA VINCULADA | 300,00"}));
    EXPECT_EQ(linhasDe(doc, kConta), (QStringList{"BANCO DO BRASIL | C1 | SAÚDE | 460,00",
                                                  "CAIXA ECONÔMICA FEDERAL | C3 | FUNDEB | 300,00"}));
    EXPECT_EQ(textos(doc, "ppLegenda").size(), 4);
    EXPECT_EQ(textos(doc, "ppLegenda").front(), QStringLiteral("--> Insuficiência financeira"));
    EXPECT_EQ(linhasDe(doc, kTotal),
              QStringList{"TOTAL | 380,00 | 290,00 | 270,00 | 110,00 | 20,00 | 785,00"});
}

TEST_F(Disponibilidade, TheChoosersVinculoKeepsOnlyItsGroupAndCode) {
    EXPECT_EQ(codigos(vinculo(3, "002", "010"), 3),
              QStringList{"002/010 100.00 60.00 40.00 60.00 20.00 460.00"});
    EXPECT_EQ(codigos(vinculo(3, " 002 ", ""), 3),
              (QStringList{"002/010 100.00 60.00 40.00 60.00 20.00 460.00",
                           "002/020 0.00 0.00 0.00 0.00 0.00 300.00"}));
    EXPECT_EQ(codigos(vinculo(3, "", "001"), 3), QStringList{"001/001 50.00 0.00 0.00 50.00 0.00 0.00"});
    // Compared by value: a quote matches nothing.
    EXPECT_TRUE(codigos(vinculo(3, "002' OR '1'='1", ""), 3).isEmpty());
}

TEST_F(Disponibilidade, EntityGroupAndEmptyMonth) {
    report::Document doc;
    EXPECT_EQ(codigos(entidade(3, 2), 3, &doc), (QStringList{"001/001 50.00 0.00 0.00 50.00 0.00 0.00",
                                                             "002/020 0.00 0.00 0.00 0.00 0.00 300.00"}));
    EXPECT_EQ(textos(doc, "ppNomeEntidade"), QStringList{"CÂMARA MUNICIPAL DE SERRA AZUL"});

    EXPECT_EQ(codigos(grupo(3), 3, &doc).size(), 4);
    EXPECT_EQ(textos(doc, "TipoRelatorio"), QStringList{"PODERES EXECUTIVO E LEGISLATIVO"});

    // January: only the commitment of 10/01; no cash yet.
    EXPECT_EQ(codigos(contexto(1), 1), QStringList{"001/000 200.00 0.00 0.00 200.00 0.00 0.00"});

    // Nothing: the header and the totals only.
    EXPECT_TRUE(codigos(entidade(3, 2345), 3, &doc).isEmpty());
    EXPECT_TRUE(linhasDe(doc, nivel(1)).isEmpty());
    EXPECT_EQ(linhasDe(doc, kTotal), QStringList{"TOTAL | 00,00 | 00,00 | 00,00 | 00,00 | 00,00 | 00,00"});
}

TEST_F(Disponibilidade, ACommitmentWithoutItsOwnCodeCountsUnderItsBudgetLinesCode) {
    // 40,00 committed on ficha 303 (001/001) with no code of application of its own, liquidated
    // 40,00 and paid 25,00 in March: committed, liquidated and paid all go to 001/001.
    database->run(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTPAG, VADEM, VAPAG, SUBEM, TPEM, VINGRUPO, "
        "VINCODIGO) VALUES (306, 306, 303, 1, '2014-03-21', NULL, 40.00, 0, 1, 'OR', NULL, NULL);\n"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, DTPAG, VADEM, VAPAG) "
        "VALUES (306, 1, '2014-03-22', '2014-03-25', 40.00, 25.00);\n"));
    const QStringList codigosMarco = codigos(entidade(3, 2), 3);
    database->run(
        QStringLiteral("DELETE FROM DESSUB WHERE PKEMP = 306;\nDELETE FROM DESPES WHERE PKEMP = 306;\n"));
    EXPECT_EQ(codigosMarco, (QStringList{"001/001 90.00 40.00 25.00 65.00 15.00 0.00",
                                         "002/020 0.00 0.00 0.00 0.00 0.00 300.00"}));
}

TEST_F(Disponibilidade, ThePdfReadBack) {
    report::Document doc;
    codigos(contexto(3), 3, &doc);
    QTemporaryDir dir;
    report::PreviewOptions o = opcoes.front();
    o.maximised = false;
    report::PreviewWindow preview(doc, o);
    preview.show();
    const QString pdf = dir.filePath(QStringLiteral("disponivel.pdf"));
    ui::FileDialog::setNextFileName(pdf);
    ASSERT_TRUE(preview.exportPdf());
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BANCO DO BRASIL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("785,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Insuficiência financeira")));
}

}  // namespace
