// The cash conference term on the fixture's cash accounts (reports/termo.sql): the balance of each
// scope and month, a credit-only account, a negative balance, the placeholders of the legal text,
// the amount in figures and words, and a layout file of ours and one that is not.
#include "../AnexoTestSupport.h"

#include "platform/report/LayoutFile.h"
#include "platform/report/TextDump.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/monthly/Mensal_Termo.h"

#include <QDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// SetUpTestSuite runs once per suite, so every Termo test shares one database, loaded with
// base.sql and then termo.sql.
class Termo : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/base.sql"));
        database->runFixture(QStringLiteral("reports/termo.sql"));
    }

    static ContextoImpressao contexto(int mes) { return contextoDoMes(mes); }
    static ContextoImpressao entidade(int mes, const QString& codigo) {
        return contextoDoMes(mes, kEntidade, codigo);
    }

    // Prints and returns the one previewed document (empty when nothing was previewed).
    report::Document imprime(const ContextoImpressao& c, int mes, Decimal* saldo = nullptr) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        // documentos is cleared before each print, so the size checks count only what this print
        // previewed.
        documentos.clear();
        TFrmMen_Termo termo(*servicos, c, nullptr);
        // Tag carries the month, and SpeedButton1Click runs the whole print.
        termo.Tag = mes;
        termo.SpeedButton1Click();
        // The balance is read from the form after the print, so it is the one behind the printed
        // amount.
        if (saldo)
            *saldo = termo.saldo();
        // An empty Document is returned when nothing was previewed, as in the test of the
        // unreadable layout file.
        return documentos.empty() ? report::Document() : documentos.front();
    }

    // The layout path joins the data folder with the class's file name. Both tests that write this
    // file remove it when they end, so the other tests print with the built-in layout.
    QString layout() const { return pastaDados() + TFrmMen_Termo::arquivoLayout(); }
};

TEST_F(Termo, TheBalanceOfEachScope) {
    ContextoImpressao vinculo = contexto(3);
    vinculo.EdVingrupo = QStringLiteral("002");
    vinculo.EdVinCodigo = QStringLiteral("010");
    ContextoImpressao grupo = contexto(3);
    grupo.RgEntidade = kGrupo;
    grupo.EdtGrupo = QStringLiteral("1");
    // The group's companies are given as this literal text, trailing space included, beside the
    // group number and name.
    grupo.CodEMPRESAS = QStringLiteral("(1,2) ");
    grupo.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
    // Group 2 sets no CodEMPRESAS, and the expected balance is zero.
    ContextoImpressao grupoVazio = contexto(3);
    grupoVazio.RgEntidade = kGrupo;
    grupoVazio.EdtGrupo = QStringLiteral("2");
    grupoVazio.NomeGrupo = QStringLiteral("GRUPO SEM ENTIDADES");
    const struct {
        const char* nome;
        ContextoImpressao contexto;
        int mes;
        const char* extenso;
    } casos[] = {
        {"marco", entidade(3, QStringLiteral("1")), 3,
         "R$1.299,50 (mil, duzentos e noventa e nove reais e cinquenta centavos)"},
        // December: up to 31 December, the posting of that day included, none of the next year.
        {"dezembro", entidade(12, QStringLiteral("1")), 12,
         "R$1.649,50 (mil, seiscentos e quarenta e nove reais e cinquenta centavos)"},
        // Credits and no debit at all: the credits are the balance, not nothing.
        {"so creditos", entidade(3, QStringLiteral("3")), 3,
         "R$250,25 (duzentos e cinquenta reais e vinte e cinco "
         "centavos)"},
        {"negativo", entidade(3, QStringLiteral("2345")), 3, "-R$10,00 (menos dez reais)"},
        {"sem lancamento", entidade(1, QStringLiteral("2")), 1, "R$0,00 (zero reais)"},
        {"grupo", grupo, 3, "R$1.379,50 (mil, trezentos e setenta e nove reais e cinquenta centavos)"},
        {"grupo sem entidades", grupoVazio, 3, "R$0,00 (zero reais)"},
        {"consolidado", contexto(3), 3,
         "R$1.619,75 (mil, seiscentos e dezenove reais e setenta e cinco centavos)"},
        {"vinculo", vinculo, 3, "R$80,00 (oitenta reais)"},
    };
    for (const auto& caso : casos) {
        // SCOPED_TRACE adds the case's name to every failure inside the loop.
        SCOPED_TRACE(caso.nome);
        const report::Document doc = imprime(caso.contexto, caso.mes);
        ASSERT_EQ(documentos.size(), 1u);
        // EXTENSO holds the figures and the words together. For example, 1.299,50 reads "mil,
        // duzentos e noventa e nove reais e cinquenta centavos". A negative balance puts the sign
        // before "R$" and "menos" before the words.
        EXPECT_EQ(textos(doc, QStringLiteral("EXTENSO")), QStringList{QString::fromUtf8(caso.extenso)});
        // TipoRelatorio carries the group's name only in the group scopes. Every other scope
        // leaves it empty.
        EXPECT_EQ(textos(doc, QStringLiteral("TipoRelatorio")).join(QString()),
                  caso.contexto.RgEntidade == kGrupo ? caso.contexto.NomeGrupo : QString());
    }
}

TEST_F(Termo, ThePrintedTerm) {
    gravaAssinatura(QStringLiteral("1"), true, true, false);
    ContextoImpressao c = entidade(3, QStringLiteral("1"));
    // Only the left and centre regions are chosen, so ppNomeESQ and ppNomeCEN print below and
    // ppNomeDIR stays empty.
    c.RegiaoESQ = c.RegiaoCEN = true;
    Decimal saldo;
    const report::Document doc = imprime(c, 3, &saldo);
    // Decimal(129950, 2) is 1.299,50, the same amount as the March case for entity 1.
    EXPECT_EQ(saldo, Decimal(129950, 2));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              QStringList{QStringLiteral("TCE MS - TERMO DE CONFERÊNCIA DE CAIXA")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")),
              QStringList{QStringLiteral("MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    // The memo can come back in several pieces, so they are joined with spaces before comparing.
    // <nome>, <mes> and <ano> become "Caixa", " MARÇO" and 2014. The leading space of the month
    // gives the double space after "de".
    EXPECT_EQ(textos(doc, QStringLiteral("ppMemo1")).join(u' '),
              QStringLiteral(
                  "Nesta data, em cumprimento à exigências legais do Egrégio Tribunal de Contas do Estado de "
                  "Mato Grosso do Sul, o abaixo assinado, que o presente subscreve designado Caixa, do "
                  "período contábil de  MARÇO de 2014, tendo encontrado em moeda corrente do País, a "
                  "quantia equivalente ao valor de :"));
    // With the built-in layout the CONTA label prints no text of its own.
    EXPECT_EQ(textos(doc, QStringLiteral("CONTA")), QStringList());
    EXPECT_EQ(textos(doc, QStringLiteral("ppFecho")),
              QStringList{QStringLiteral("Por ser verdade, firmamos o presente.")});
    // The signing date is written "Marco" without the cedilla, unlike "MARÇO" in the period.
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeESQ")), QStringList{QStringLiteral("NOME ESQUERDA")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeCEN")), QStringList{QStringLiteral("NOME CENTRO")});
    EXPECT_TRUE(textos(doc, QStringLiteral("ppNomeDIR")).isEmpty());
    // The amount prints under the whole legal text.
    const QVector<Colocado> memo = colocados(doc, QStringLiteral("ppMemo1"));
    const QVector<Colocado> valor = colocados(doc, QStringLiteral("EXTENSO"));
    ASSERT_FALSE(memo.isEmpty());
    ASSERT_EQ(valor.size(), 1);
    // The top of the amount must lie at or below the bottom of the memo's last piece. The 0.01
    // allows for rounding in the placed coordinates.
    EXPECT_GE(valor.front().rect.top(), memo.back().rect.bottom() - 0.01);
    // No print date, no page number.
    EXPECT_FALSE(report::dumpText(doc).contains(QStringLiteral("Página")));
}

// preencheTermo is static. It fills <ano>, <mes> and <nome>, also across line breaks, removes any
// other tag, and drops everything after a "<" that is never closed.
TEST(TermoPlaceholders, FilledOrDropped) {
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"designado <nome>, conferido por <nome>.", "designado Caixa, conferido por Caixa."},
        {"de <mes> de <ano>", "de  MARÇO de 2014"},
        {"antes<desconhecida> depois", "antes depois"},
        {"linha 1 <ano>\nlinha 2 <nome>", "linha 1 2014\nlinha 2 Caixa"},
        // A "<" never closed: the rest is dropped.
        {"sem fim <nome", "sem fim "},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The arguments are the text, then the year, the month and the name, in that order.
        EXPECT_EQ(TFrmMen_Termo::preencheTermo(QString::fromUtf8(c.texto), QStringLiteral("2014"),
                                               QString::fromUtf8(" MARÇO"), QStringLiteral("Caixa")),
                  QString::fromUtf8(c.esperado));
    }
}

TEST_F(Termo, ALayoutFileOfOurs) {
    // The client's own wording and account name, kept in a layout file of the data folder.
    ASSERT_TRUE(QDir().mkpath(pastaDados()));
    {
        // The block edits a loaded report and saves it as the layout file. The form that reads it
        // is destroyed before printing.
        TFrmMen_Termo desenho(*servicos, contexto(3), nullptr);
        report::Report& r = desenho.Relatorio();
        r.find<report::Label>(QStringLiteral("ppMemo1"))->text =
            QStringLiteral("Conferido por <nome> (<nome>) em <mes> de <ano><assinatura>, valor:");
        // The CONTA label's text becomes what <nome> prints, so both placeholders read
        // "Tesouraria" instead of "Caixa".
        r.find<report::Label>(QStringLiteral("CONTA"))->text = QStringLiteral("Tesouraria");
        r.find<report::Label>(QStringLiteral("ppFecho"))->text = QStringLiteral("Conferido.");
        report::saveLayoutFile(r, layout());
    }
    const report::Document doc = imprime(entidade(3, QStringLiteral("1")), 3);
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(textos(doc, QStringLiteral("ppMemo1")).join(u' '),
              QStringLiteral("Conferido por Tesouraria (Tesouraria) em  MARÇO de 2014, valor:"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppFecho")), QStringList{QStringLiteral("Conferido.")});
    // The layout file changes wording only. The amount and the period stay as in the built-in
    // layout.
    EXPECT_EQ(textos(doc, QStringLiteral("EXTENSO")),
              QStringList{
                  QStringLiteral("R$1.299,50 (mil, duzentos e noventa e nove reais e cinquenta centavos)")});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    // The file is removed so that the later tests print with the built-in layout again.
    QFile::remove(layout());
}

TEST_F(Termo, ALayoutFileThatIsNotOurs) {
    ASSERT_TRUE(QDir().mkpath(pastaDados()));
    {
        QFile f(layout());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte count is passed explicitly because the content holds NUL bytes, which would
        // otherwise cut the array short.
        f.write(QByteArray("TPF0\x0bTppReport\x08Relatorio\x00\x01\x02", 26));
    }
    // The recorder keeps every message box shown while it is alive.
    ui::MessageBox::Recorder caixas;
    imprime(entidade(3, QStringLiteral("1")), 3);
    // The bad file stops the print: nothing is previewed and a single "Atenção" box names the file
    // in native separators.
    EXPECT_TRUE(documentos.empty());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().front().box.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(caixas.boxes().front().box.text.contains(QDir::toNativeSeparators(layout())));
    EXPECT_TRUE(caixas.boxes().front().box.text.contains(QStringLiteral("Nada foi impresso.")));
    QFile::remove(layout());
}

TEST_F(Termo, TheChooserRowPrintsTheTerm) {
    const LinhaAnexo& linha = linhasBalancetes().at(9);
    EXPECT_EQ(linha.caption, QStringLiteral("TERMO - Termo de Conferência de Caixa"));
    ASSERT_EQ(linha.acao, AcaoLinha::Janela);
    documentos.clear();
    const ContextoImpressao c = entidade(3, QStringLiteral("1"));
    // The dialog callback returns 0 and the row still previews one term, with its single amount
    // line.
    linha.janela(*servicos, c, 3, nullptr, [](QDialog&) { return 0; });
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("EXTENSO")).size(), 1);
}

}  // namespace
