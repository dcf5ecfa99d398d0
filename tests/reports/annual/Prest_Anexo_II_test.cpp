// SUBANEXO II and III on the fixture court journal: both kinds, January and March, the entity
// filters (a five-digit code, a group, a group without entities), the entry kinds that count in
// neither sum, the rows left out, a negative debit balance, the totals, the empty month and a PDF
// read back with pdftotext.
#include "../BalancetesTestSupport.h"
#include "../ReportsTestSupport.h"

#include "platform/report/PdfExport.h"
#include "reports/annual/Prest_Anexo_II.h"
#include "reports/chooser/CatalogoAnexos.h"

#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Checks the verification-balance annexes II and III against one journal fixture loaded for the
// whole suite. Each test builds a print context for a month of 2014, runs the print action the way
// the chooser does, and reads the laid-out document back by band and element name. contexto fills
// the month fields. imprime queues the analytic-or-synthetic answer before the click and returns
// the first collected document. A table-driven test covers kinds, months and entity filters, and
// the rest cover the kind question box, the entity warnings, the synthetic prefix rules, the PDF
// read-back and the chooser's catalogue rows.
class Balancetes : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        // Runs after the base suite setup, once for every test here. Every expected row and total
        // below is a sum over this fixture's postings.
        database->runFixture(QStringLiteral("reports/balancetes.sql"));
    }

    // The first two characters of the month text give MesATU, for example "03" from "03 - MARÇO".
    // From it come the first and last days of that month in 2014. The signature date is the same
    // whatever month is printed.
    ContextoImpressao contexto(const QString& textoMes) const {
        ContextoImpressao c;
        c.EdtMes = textoMes;
        c.MesATU = textoMes.left(2);
        c.DataIni = primeiroDiaMes(c.MesATU, QStringLiteral("2014"));
        c.DataFim = ultimoDiaMes(c.MesATU, QStringLiteral("2014"));
        c.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        return c;
    }

    // Prints II (financeiro) or III with the kind answered; the document, or none when the print
    // stopped.
    std::optional<report::Document> imprime(bool financeiro, bool analitico, const ContextoImpressao& c) {
        // The signature check runs before the report is built, with a callback that answers false
        // to whatever it asks. Clearing documentos makes front() this print's document.
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        // The report asks for the kind when clicked, so the answer must be queued first. Yes means
        // analytic and No means synthetic, and tipoRelatorio() below must agree.
        ui::MessageBox::setNextAnswer(analitico ? QMessageBox::Yes : QMessageBox::No);
        // Both annexes are driven through their shared BalanceteVerificacao base, which gives the
        // click, the chosen kind and the report dataset.
        std::unique_ptr<BalanceteVerificacao> r;
        if (financeiro)
            r = std::make_unique<TFrmPrest_Anexo_II>(*servicos, c, nullptr);
        else
            r = std::make_unique<TFrmPrest_Anexo_III>(*servicos, c, nullptr);
        r->SpeedButton1Click();
        EXPECT_EQ(r->tipoRelatorio(), analitico ? QStringLiteral("ANALITICO") : QStringLiteral("SINTETICO"));
        // Whichever kind was printed, the report dataset must be closed again afterwards.
        EXPECT_FALSE(r->CdsRelatorio().isActive());
        // An empty list means the print stopped, for example on a missing entity. The caller's
        // ASSERT on has_value then fails instead of reading a document that isn't there.
        if (documentos.empty())
            return std::nullopt;
        return documentos.front();
    }
};

// Each case expects exactly one line from the summary band's totals label: "Totais" followed by
// the eight column sums, joined like a detail row.
QStringList totais(const report::Document& doc) {
    return linhasDaBanda(doc, QStringLiteral("summary"), QStringLiteral("ppRotuloTotais"));
}

TEST_F(Balancetes, RowsAndTotalsOfEachKindMonthAndEntityFilter) {
    // In every expected row the fourth column is the first plus the third, and the sixth is the
    // second plus the fifth; the last two hold the balance on its side. For March BANCOS, 700 + 0
    // = 700 and 0 + 40 = 40, leaving 660. For DEVEDORES, 0 - 50 gives -50 in the debit column, and
    // for FORNECEDORES 1.200 + 250 = 1.450 lands on the credit side.
    const struct {
        const char* nome;
        bool financeiro;
        bool analitico;
        const char* mes;
        // One of kConsolidado, kEntidade or kGrupo; only the last two make the loop fill CodEMP or
        // CodEMPRESAS.
        int rgEntidade;
        const char* empresa;
        const char* grupo;
        QStringList linhas;
        // The totals add up only the printed rows. In the analytic March print the debit balance
        // is 950 + 660 - 50 + 10 = 1.570. In the synthetic one it is 1.610 - 50 = 1.560, because
        // ADIANTAMENTOS has no synthetic row there.
        const char* totais;
        // The header shows the chosen entity's name under an entity filter; the consolidated and
        // group prints show the installation's name.
        const char* cabecalho;
    } casos[] = {
        // March: the previous balance up to 28/02 of any kind; the month's movement without kinds 0
        // to 2 (999,00 of kind 1), never kind 30 (777,00) nor April (123,00). The balanced receivable
        // (0,10 + 0,20 - 0,30) is exactly zero and left out.
        {"II analitico marco",
         true,
         true,
         "03 - MARÇO",
         kConsolidado,
         "",
         "",
         {"111110100 - CAIXA | 700,00 | 0,00 | 250,00 | 950,00 | 0,00 | 0,00 | 950,00 | 0,00",
          "111110200 - BANCOS | 700,00 | 0,00 | 0,00 | 700,00 | 40,00 | 40,00 | 660,00 | 0,00",
          "113510100 - DEVEDORES DIVERSOS | 0,00 | 0,00 | 0,00 | 0,00 | 50,00 | 50,00 | -50,00 | 0,00",
          "113810100 - ADIANTAMENTOS | 0,00 | 0,00 | 10,00 | 10,00 | 0,00 | 0,00 | 10,00 | 0,00",
          "211110100 - FORNECEDORES | 0,00 | 1.200,00 | 0,00 | 0,00 | 250,00 | 1.450,00 | 0,00 | 1.450,00"},
         "Totais | 1.400,00 | 1.200,00 | 260,00 | 1.660,00 | 340,00 | 1.540,00 | 1.570,00 | 1.450,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
        // The level-5 rows sum their prefix; the system row 100000000 matches only its own code and
        // stays at zero; the zero receivable's level 5 is left out.
        {"II sintetico marco",
         true,
         false,
         "03 - MARÇO",
         kConsolidado,
         "",
         "",
         {"100000000 - ATIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "111110000 - DISPONÍVEL | 1.400,00 | 0,00 | 250,00 | 1.650,00 | 40,00 | 40,00 | 1.610,00 | 0,00",
          "113510000 - DEVEDORES | 0,00 | 0,00 | 0,00 | 0,00 | 50,00 | 50,00 | -50,00 | 0,00",
          "211110000 - FORNECEDORES A PAGAR | 0,00 | 1.200,00 | 0,00 | 0,00 | 250,00 | 1.450,00 | 0,00 | "
          "1.450,00"},
         "Totais | 1.400,00 | 1.200,00 | 250,00 | 1.650,00 | 340,00 | 1.540,00 | 1.560,00 | 1.450,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
        // January: the previous balance takes the postings of 01/01 of every kind; the bank's 200,00
        // of kind 5 on 01/01 counts in both.
        {"II analitico janeiro",
         true,
         true,
         "01 - JANEIRO",
         kConsolidado,
         "",
         "",
         {"111110100 - CAIXA | 1.000,00 | 0,00 | 0,00 | 1.000,00 | 300,00 | 300,00 | 700,00 | 0,00",
          "111110200 - BANCOS | 200,00 | 0,00 | 200,00 | 400,00 | 0,00 | 0,00 | 400,00 | 0,00",
          "211110100 - FORNECEDORES | 0,00 | 1.000,00 | 300,00 | 300,00 | 0,00 | 1.000,00 | 0,00 | 700,00"},
         "Totais | 1.200,00 | 1.000,00 | 500,00 | 1.700,00 | 300,00 | 1.300,00 | 1.100,00 | 700,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
        // Only the last four digits count: list, sums and header are all of 2345.
        {"II cinco digitos",
         true,
         true,
         "03 - MARÇO",
         kEntidade,
         "12345",
         "",
         {"111110200 - BANCOS | 500,00 | 0,00 | 0,00 | 500,00 | 40,00 | 40,00 | 460,00 | 0,00",
          "211110100 - FORNECEDORES | 0,00 | 500,00 | 0,00 | 0,00 | 0,00 | 500,00 | 0,00 | 500,00"},
         "Totais | 500,00 | 500,00 | 0,00 | 500,00 | 40,00 | 540,00 | 460,00 | 500,00",
         "INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL"},
        {"II grupo",
         true,
         true,
         "03 - MARÇO",
         kGrupo,
         "",
         "1",
         {"111110100 - CAIXA | 700,00 | 0,00 | 250,00 | 950,00 | 0,00 | 0,00 | 950,00 | 0,00",
          "111110200 - BANCOS | 200,00 | 0,00 | 0,00 | 200,00 | 0,00 | 0,00 | 200,00 | 0,00",
          "113510100 - DEVEDORES DIVERSOS | 0,00 | 0,00 | 0,00 | 0,00 | 50,00 | 50,00 | -50,00 | 0,00",
          "113810100 - ADIANTAMENTOS | 0,00 | 0,00 | 10,00 | 10,00 | 0,00 | 0,00 | 10,00 | 0,00",
          "211110100 - FORNECEDORES | 0,00 | 700,00 | 0,00 | 0,00 | 250,00 | 950,00 | 0,00 | 950,00"},
         "Totais | 900,00 | 700,00 | 260,00 | 1.160,00 | 300,00 | 1.000,00 | 1.110,00 | 950,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
        // III lists only the accounts posted in the month.
        {"III analitico marco",
         false,
         true,
         "03 - MARÇO",
         kConsolidado,
         "",
         "",
         {"522110100 - PREVISÃO INICIAL DA RECEITA | 5.000,00 | 0,00 | 70,00 | 5.070,00 | 0,00 | 0,00 | "
          "5.070,00 | 0,00",
          "621100100 - RECEITA A REALIZAR | 0,00 | 5.000,00 | 1.200,00 | 1.200,00 | 0,00 | 5.000,00 | 0,00 | "
          "3.800,00",
          "621200100 - RECEITA REALIZADA | 0,00 | 0,00 | 0,00 | 0,00 | 1.200,00 | 1.200,00 | 0,00 | "
          "1.200,00"},
         "Totais | 5.000,00 | 5.000,00 | 1.270,00 | 6.270,00 | 1.200,00 | 6.200,00 | 5.070,00 | 5.000,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
        // The analytic III lists every entity's accounts of the month (522110100 was posted in March
        // by 2345 only), with the chosen entity's sums.
        {"III analitico entidade 1",
         false,
         true,
         "03 - MARÇO",
         kEntidade,
         "1",
         "",
         {"522110100 - PREVISÃO INICIAL DA RECEITA | 5.000,00 | 0,00 | 0,00 | 5.000,00 | 0,00 | 0,00 | "
          "5.000,00 | 0,00",
          "621100100 - RECEITA A REALIZAR | 0,00 | 5.000,00 | 1.200,00 | 1.200,00 | 0,00 | 5.000,00 | 0,00 | "
          "3.800,00",
          "621200100 - RECEITA REALIZADA | 0,00 | 0,00 | 0,00 | 0,00 | 1.200,00 | 1.200,00 | 0,00 | "
          "1.200,00"},
         "Totais | 5.000,00 | 5.000,00 | 1.200,00 | 6.200,00 | 1.200,00 | 6.200,00 | 5.000,00 | 5.000,00",
         "MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)"},
        // The synthetic III lists the chosen entity's accounts of the month only.
        {"III sintetico entidade 1",
         false,
         false,
         "03 - MARÇO",
         kEntidade,
         "1",
         "",
         {"621100000 - RECEITA A REALIZAR | 0,00 | 5.000,00 | 1.200,00 | 1.200,00 | 0,00 | 5.000,00 | 0,00 | "
          "3.800,00",
          "621200000 - RECEITA REALIZADA | 0,00 | 0,00 | 0,00 | 0,00 | 1.200,00 | 1.200,00 | 0,00 | "
          "1.200,00"},
         "Totais | 0,00 | 5.000,00 | 1.200,00 | 1.200,00 | 1.200,00 | 6.200,00 | 0,00 | 5.000,00",
         "MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)"},
        // No account posted in December: the blank report, totals at zero.
        {"III vazio",
         false,
         false,
         "12 - DEZEMBRO",
         kConsolidado,
         "",
         "",
         {},
         "Totais | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
         "PREFEITURA MUNICIPAL DE SERRA AZUL"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // fromUtf8 is used because the month names carry accented letters, while the entity and
        // group codes are plain ASCII digits.
        ContextoImpressao c = contexto(QString::fromUtf8(caso.mes));
        c.RgEntidade = caso.rgEntidade;
        c.EdtEmpresa = QString::fromLatin1(caso.empresa);
        c.EdtGrupo = QString::fromLatin1(caso.grupo);
        // The typed entity text becomes CodEMP the same way the chooser does it, which is why
        // "12345" prints as entity 2345.
        if (caso.rgEntidade == kEntidade)
            c.CodEMP = shell::codigoEntidade(c.EdtEmpresa);
        // A group filter resolves its entity list through ACHA_GRUPO and carries a display name.
        // That name must appear in TipoRelatorio; the other filters leave TipoRelatorio empty, as
        // the last check requires.
        if (caso.rgEntidade == kGrupo) {
            c.CodEMPRESAS = servicos->ACHA_GRUPO(c.EdtGrupo);
            c.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
        }
        const std::optional<report::Document> doc = imprime(caso.financeiro, caso.analitico, c);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(linhasDaBanda(*doc, QStringLiteral("detail")), caso.linhas);
        EXPECT_EQ(totais(*doc), QStringList{QString::fromUtf8(caso.totais)});
        EXPECT_EQ(textos(*doc, QStringLiteral("ppNomeEntidade")),
                  QStringList{QString::fromUtf8(caso.cabecalho)});
        // hasData follows whether any detail row printed, so the December case is the blank report
        // with its totals at zero.
        EXPECT_EQ(doc->hasData, !caso.linhas.isEmpty());
        EXPECT_EQ(textos(*doc, QStringLiteral("TipoRelatorio")).join(QString()),
                  caso.rgEntidade == kGrupo ? QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO") : QString());
    }
}

// With no answer queued, the kind question is shown once and its default button decides the kind.
// The synthetic III's titles and period header are then read from the single document.
TEST_F(Balancetes, KindQuestionTitlesAndHeader) {
    // The recorder captures every box shown while it lives, so a count of one here means only the
    // kind question appeared.
    ui::MessageBox::Recorder gravador;
    const ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    documentos.clear();
    TFrmPrest_Anexo_III r(*servicos, c, nullptr);
    r.SpeedButton1Click();
    ASSERT_EQ(gravador.boxes().size(), 1);
    const ui::Box& box = gravador.boxes().front().box;
    EXPECT_EQ(box.caption, QStringLiteral("Escolha um Tipo"));
    EXPECT_EQ(box.text, QStringLiteral("Escolha que tipo de Relatorio deseja Emitir Abaixo."));
    EXPECT_EQ(box.buttonTexts, (QStringList{QStringLiteral("&Analitica"), QStringLiteral("&Sintética")}));
    // Unanswered, the focused "&Sintética" decides.
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
    EXPECT_EQ(r.tipoRelatorio(), QStringLiteral("SINTETICO"));
    ASSERT_EQ(documentos.size(), 1u);
    const report::Document& doc = documentos.front();
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
              QStringList{QStringLiteral(
                  "TCE MS - SUBANEXO III - BALANCETE DE VERIFICAÇÃO DO SISTEMA ORÇAMENTÁRIO")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppLabAnalSint")), QStringList{QStringLiteral("Contas Sintéticas")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna1")),
              QStringList{QStringLiteral("do Sistema Orçamentário")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloPar1")),
              QStringList{QStringLiteral("Saldo do Mês Anterior (R$)")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloPar4")),
              QStringList{QStringLiteral("Saldo para o Mês Seguinte (R$)")});
    // The period header is built from the month name and the year, with two spaces after the
    // colon.
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
}

// Covers two degraded prints. An entity filter with no entity warns and prints nothing; a group
// with no entities warns and then prints every entity.
TEST_F(Balancetes, EntityPrintWithoutEntityStopsAndEmptyGroupPrintsEveryEntity) {
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    c.RgEntidade = kEntidade;
    {
        ui::MessageBox::Recorder gravador;
        ui::MessageBox::setNextAnswer(QMessageBox::Yes);
        documentos.clear();
        TFrmPrest_Anexo_II r(*servicos, c, nullptr);
        r.SpeedButton1Click();
        // Box 0 is the kind question, answered Yes before the click. The warning is therefore the
        // second recorded box, shown after the kind was chosen.
        EXPECT_EQ(gravador.texts().value(1), QStringLiteral("Empresa deve ser informada!"));
        // The print stops after the warning: impresso() stays false and no document is collected.
        EXPECT_FALSE(r.impresso());
        EXPECT_TRUE(documentos.empty());
    }
    c.RgEntidade = kGrupo;
    c.EdtGrupo = QStringLiteral("2");
    {
        ui::MessageBox::Recorder gravador;
        ui::MessageBox::setNextAnswer(QMessageBox::Yes);
        documentos.clear();
        TFrmPrest_Anexo_II r(*servicos, c, nullptr);
        r.SpeedButton1Click();
        EXPECT_EQ(gravador.texts().value(1), QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo!"));
        ASSERT_EQ(documentos.size(), 1u);
        // Five detail rows is the consolidated analytic March count, so the empty group 2 fell
        // back to every entity.
        EXPECT_EQ(linhasDaBanda(documentos.front(), QStringLiteral("detail")).size(), 5);
    }
}

// prefixoSintetico drops trailing zeros, and an all-zero code keeps a single "0". padrao turns the
// prefix into match text. A one-digit prefix is padded back to nine digits and matched exactly, so
// 100000000 matches only itself, which is why the synthetic ATIVO row stays at zero. A nine-digit
// prefix is exact too, while the 4-, 5- and 7-digit prefixes here match non-exactly.
TEST_F(Balancetes, SyntheticPrefixAndPattern) {
    const struct {
        const char* balco;
        const char* prefixo;
        const char* padrao;
        bool exato;
    } casos[] = {
        {"111110000", "11111", "11111", false},
        {"100000000", "1", "100000000", true},
        {"000000000", "0", "000000000", true},
        {"211110100", "2111101", "2111101", false},
        {"111111111", "111111111", "111111111", true},
        {"1111111110", "111111111", "111111111", true},
        {"1201", "1201", "1201", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.balco);
        const QString prefixo = BalanceteVerificacao::prefixoSintetico(QString::fromLatin1(caso.balco));
        EXPECT_EQ(prefixo, QString::fromLatin1(caso.prefixo));
        const BalanceteVerificacao::Padrao p = BalanceteVerificacao::padrao(prefixo);
        EXPECT_EQ(p.texto, QString::fromLatin1(caso.padrao));
        EXPECT_EQ(p.exato, caso.exato);
    }
}

// Writes the analytic March II to a temporary PDF and reads it back with pdftotext in layout mode
// to standard output. The title, the kind label, a row, the negative balance and the total
// 1.570,00 must all survive as text, and pdftotext must be installed.
TEST_F(Balancetes, PdfReadsBackTheRowsAndTotals) {
    const std::optional<report::Document> doc = imprime(true, true, contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_TRUE(doc.has_value());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo2.pdf"));
    report::writePdfFile(*doc, pdf);
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(
        texto.contains(QStringLiteral("SUBANEXO II - BALANCETE DE VERIFICAÇÃO DO SISTEMA FINANCEIRO")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Contas Analíticas"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("113510100 - DEVEDORES DIVERSOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("-50,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.570,00"))) << texto.toStdString();
}

}  // namespace

namespace {

// Each listed catalogue row, on its tab and at its index, must run a report through a non-empty
// factory; among these rows only the two LRF ones have tag set.
TEST(CatalogoBalancetes, TheRowsPrintTheirReports) {
    const struct {
        int aba;
        int linha;
        bool tag;
    } casos[] = {{kAbaAnexos, 1, false},
                 {kAbaAnexos, 2, false},
                 {kAbaBalancetes, 13, false},
                 {kAbaLrf, 0, true},
                 {kAbaLrf, 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        const LinhaAnexo& l = linhasDaAba(c.aba).at(c.linha);
        EXPECT_EQ(l.acao, AcaoLinha::Relatorio);
        EXPECT_TRUE(static_cast<bool>(l.fabrica));
        EXPECT_EQ(l.tag, c.tag);
    }
}

}  // namespace
