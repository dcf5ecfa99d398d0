// SUBANEXO IV laid out on the fixture municipality: the month of March 2014 (four transfers), an
// empty month, a month of thirty transfers that needs a second page, the entity filters, the
// signature block and the exports read back with pdftotext and unzip.
#include "../ReportsTestSupport.h"
#include "PlanilhaLida.h"

#include "platform/report/TextDump.h"
#include "platform/report/ui/PreviewWindow.h"
#include "reports/annual/Prest_Anexo_IV.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Checks the monthly transfers report (SUBANEXO IV) laid out on the fixture municipality. Each
// test builds a 2014 month context, prints through imprime, and reads the single collected
// document back by element name, using placed rectangles and pages for the layout checks. March
// has four transfers, 1.500,00 + 300,25 + 250,50 + 1.000,00 = 3.050,75; February has none; May has
// thirty, which forces a page break. Other tests cover the entity filters and their warnings, the
// bound SQL parameters, the signature regions, the preview options and the PDF and XLSX exports
// read back with pdftotext, pdfinfo and unzip.
const QString kTitulo = QStringLiteral(
    "TCE MS - SUBANEXO IV - DEMONSTRATIVO DAS OCORRÊNCIAS MENSAIS RELATIVAS AOS REPASSES CONCEDIDOS");
const QString kPrefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL");

class AnexoIV : public ReportsTest {
  protected:
    // The context the chooser gives for a month, consolidated, with every signature on.
    ContextoImpressao contexto(const QString& textoMes) const {
        ContextoImpressao c;
        c.EdtMes = textoMes;
        // MesATU is the first two characters, "03" for March, and the two dates are that month's
        // first and last day in 2014.
        c.MesATU = textoMes.left(2);
        c.DataIni = primeiroDiaMes(c.MesATU, QStringLiteral("2014"));
        c.DataFim = ultimoDiaMes(c.MesATU, QStringLiteral("2014"));
        c.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        // All three signature regions start on, so each test switches off only the regions it
        // wants gone.
        c.RegiaoESQ = c.RegiaoCEN = c.RegiaoDIR = true;
        return c;
    }

    // Runs the print action as the chooser does, after its signature check; the laid-out document.
    report::Document imprime(const ContextoImpressao& c) {
        // The callback answers false to whatever the check asks. Clearing documentos makes front()
        // this print's document.
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        TFrmPrest_Anexo_IV relatorio(*servicos, c, nullptr);
        relatorio.SpeedButton1Click();
        // A finished print leaves the form closed and its dataset inactive. The missing-entity
        // test shows fechado() false when the print stops early.
        EXPECT_TRUE(relatorio.fechado());
        EXPECT_FALSE(relatorio.CdsRelatorio().isActive());
        EXPECT_EQ(documentos.size(), 1u);
        // Returning an empty Document instead of calling front() on an empty list lets a failed
        // print show up through the size check rather than crashing.
        return documentos.empty() ? report::Document() : documentos.front();
    }
};

TEST_F(AnexoIV, MarchPrintsHeaderRowsTotalAndSignatures) {
    gravaAssinatura(QStringLiteral("0"), true, false, true);
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    // The centre region is switched off in the context, so its name and line must be absent even
    // though a signature row is stored.
    c.RegiaoCEN = false;
    const report::Document doc = imprime(c);

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.hasData);
    EXPECT_EQ(doc.title, kTitulo);
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")), QStringList{kTitulo});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")), QStringList{kPrefeitura});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")), QStringList{QStringLiteral("MÊS/ANO:  MARÇO DE 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("TipoRelatorio")), QStringList{QString()});
    // The five column titles are ppTituloColuna1 to ppTituloColuna5, in the order of the titles
    // array.
    for (int i = 1; i <= 5; ++i) {
        const QString titulos[] = {QStringLiteral("Data"), QStringLiteral("Entidade Beneficiária"),
                                   QStringLiteral("Valor"), QStringLiteral("Finalidade"),
                                   QStringLiteral("Fundamento Legal")};
        EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna%1").arg(i)), QStringList{titulos[i - 1]});
    }

    EXPECT_EQ(textos(doc, QStringLiteral("DTPAG")),
              (QStringList{"10/03/2014", "15/03/2014", "20/03/2014", "25/03/2014"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ENTIDADE")),
              (QStringList{"CÂMARA MUNICIPAL DE SERRA AZUL", "CÂMARA MUNICIPAL DE SERRA AZUL",
                           "FUNDO MUNICIPAL DE SAÚDE", "INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL"}));
    EXPECT_EQ(textos(doc, QStringLiteral("VAPAG")),
              (QStringList{"1.500,00", "300,25", "250,50", "1.000,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("FINALIDADE")).value(0),
              QStringLiteral("TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS"));
    // The legal ground wraps inside its column and grows the row.
    const QVector<Colocado> fundamento = colocados(doc, QStringLiteral("FUNDAMENTO"));
    ASSERT_EQ(fundamento.size(), 4);
    EXPECT_EQ(fundamento[0].texto,
              QStringLiteral(
                  "REPASSE DO DUODÉCIMO DE MARÇO À CÂMARA MUNICIPAL CONFORME LEI ORÇAMENTÁRIA 1.234/2013"));
    // The first row's legal ground is long enough to wrap, so its placed box is taller than the
    // one-line second row's box.
    EXPECT_GT(fundamento[0].rect.height(), fundamento[1].rect.height());

    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloTotal")), QStringList{QStringLiteral("Total:")});
    // 3.050,75 = 1.500,00 + 300,25 + 250,50 + 1.000,00, the four March transfers.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QStringLiteral("3.050,75")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppPagina")), QStringList{QStringLiteral("Página 1 de 1")});
    // CheckData is left unset here, so no print date appears in the footer; the empty-month test
    // sets it and expects one.
    EXPECT_TRUE(textos(doc, QStringLiteral("ppDataRodape")).isEmpty());

    // Left and right signatures from the stored row of "0"; the centre switched off.
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeESQ")), QStringList{QStringLiteral("NOME ESQUERDA")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppCargoESQ")), QStringList{QStringLiteral("CARGO ESQUERDA")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppCpfDIR")), QStringList{QStringLiteral("CPF DIREITA")});
    EXPECT_EQ(colocados(doc, QStringLiteral("ppLinhaESQ")).size(), 1);
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppNomeCEN")).isEmpty());
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppLinhaCEN")).isEmpty());
}

// "Total:" ends where the amount column starts, in the body weight; a name or position longer than its region
// wraps inside it (nothing runs past its sides) and what is under it moves down.
TEST_F(AnexoIV, TotalBesideTheAmountColumnAndLongSignaturesWrapInTheirRegion) {
    gravaAssinatura(QStringLiteral("0"), true, false, false);
    const QString nome = QStringLiteral(
        "MARIA APARECIDA DOS SANTOS DE OLIVEIRA FERREIRA DA SILVA PEREIRA CAVALCANTI DE ALBUQUERQUE");
    // The long name is written into the stored signature row: open the dataset, edit the first
    // row, post, then save, so the print reads the new name.
    servicos->abrirAssinaturas();
    dataset::DataSet& assinaturas = servicos->CdsAssinatura();
    assinaturas.first();
    assinaturas.edit();
    assinaturas.setValue(QStringLiteral("NOME_ESQUERDA"), nome);
    assinaturas.post();
    servicos->salvarAssinaturas();
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    // Only the left region prints, so the name has that region's width alone to wrap in.
    c.RegiaoCEN = c.RegiaoDIR = false;
    const report::Document doc = imprime(c);

    const QVector<Colocado> valores = colocados(doc, QStringLiteral("VAPAG"));
    const QVector<Colocado> rotulo = colocados(doc, QStringLiteral("ppRotuloTotal"));
    const QVector<Colocado> total = colocados(doc, QStringLiteral("ppTotal"));
    ASSERT_FALSE(valores.isEmpty());
    ASSERT_EQ(rotulo.size(), 1);
    ASSERT_EQ(total.size(), 1);
    // The label's right edge must not pass the first amount's left edge and must lie within 2
    // units of it.
    EXPECT_LE(rotulo[0].rect.right(), valores[0].rect.left());
    EXPECT_GT(rotulo[0].rect.right(), valores[0].rect.left() - 2);
    // The total is right-aligned with the amount column.
    EXPECT_EQ(total[0].rect.right(), valores[0].rect.right());
    // Only page one is scanned, since March fits on a single page.
    for (const report::PageItem& item : doc.pages[0].items) {
        if (item.elementName == QStringLiteral("ppRotuloTotal")) {
            EXPECT_FALSE(item.font.bold);
        }
    }

    const QVector<Colocado> nomes = colocados(doc, QStringLiteral("ppNomeESQ"));
    const QVector<Colocado> cargos = colocados(doc, QStringLiteral("ppCargoESQ"));
    const QVector<Colocado> linha = colocados(doc, QStringLiteral("ppLinhaESQ"));
    ASSERT_EQ(nomes.size(), 1);
    ASSERT_EQ(cargos.size(), 1);
    ASSERT_EQ(linha.size(), 1);
    // Wrapping may only insert line breaks. Turning them back into spaces must give the full name,
    // so no word was dropped.
    EXPECT_EQ(QString(nomes[0].texto).replace(u'\n', u' '), nome);  // every word prints
    // The name stays inside the horizontal extent of its signature line, with a 0.01 tolerance for
    // rounding.
    EXPECT_GE(nomes[0].rect.left(), linha[0].rect.left() - 0.01);
    EXPECT_LE(nomes[0].rect.right(), linha[0].rect.right() + 0.01);
    EXPECT_GT(nomes[0].rect.height(), 5.0);  // two lines
    // The position text starts at or below the bottom of the grown name, so the two never overlap.
    EXPECT_GE(cargos[0].rect.top(), nomes[0].rect.bottom() - 0.01);
}

// With every region off in the context, no line, name, position or CPF element is placed for any
// region. The signature date and the total still print.
TEST_F(AnexoIV, WithEverySignatureSwitchedOffOnlyTheDateLinePrints) {
    gravaAssinatura(QStringLiteral("0"), true, true, true);
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    c.RegiaoESQ = c.RegiaoCEN = c.RegiaoDIR = false;
    const report::Document doc = imprime(c);
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("31 de Marco de 2014")});
    for (const QString& regiao : {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")}) {
        for (const QString& parte : {QStringLiteral("ppLinha"), QStringLiteral("ppNome"),
                                     QStringLiteral("ppCargo"), QStringLiteral("ppCpf")})
            EXPECT_TRUE(colocados(doc, parte + regiao).isEmpty()) << (parte + regiao).toStdString();
    }
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QStringLiteral("3.050,75")});
}

// The row boxes alternate white and green (192, 220, 192), starting with white on the first row.
TEST_F(AnexoIV, RowsAreShadedWhiteThenMoneyGreen) {
    const report::Document doc = imprime(contexto(QStringLiteral("03 - MARÇO")));
    const QVector<Colocado> quadros = colocados(doc, QStringLiteral("ppQuadro"));
    ASSERT_EQ(quadros.size(), 4);
    const QColor verde(192, 220, 192);
    EXPECT_EQ(quadros[0].fundo, QColor(Qt::white));
    EXPECT_EQ(quadros[1].fundo, verde);
    EXPECT_EQ(quadros[2].fundo, QColor(Qt::white));
    EXPECT_EQ(quadros[3].fundo, verde);
    // The box spans the row, also the row that grew with its wrapped text.
    const QVector<Colocado> fundamento = colocados(doc, QStringLiteral("FUNDAMENTO"));
    // The first row's box must reach at least the bottom of its wrapped legal ground, so the
    // shading covers the grown row.
    EXPECT_GE(quadros[0].rect.bottom(), fundamento[0].rect.bottom());
    EXPECT_NEAR(quadros[0].rect.width(), 280.988, 0.01);
}

TEST_F(AnexoIV, EntityFilters) {
    // Each case gives the filter, the typed entity or group, the expected header, the amounts in
    // row order, the total and the group text. "0001" selects entity 1, giving 1.500,00 + 250,50 =
    // 1.750,50. Group 1 leaves out entity 2345's 1.000,00, giving 3.050,75 - 1.000,00 = 2.050,75.
    const struct {
        const char* nome;
        int rgEntidade;
        const char* empresa;
        const char* grupo;
        const char* cabecalho;
        QStringList valores;
        const char* total;
        const char* tipo;
    } casos[] = {
        {"consolidado",
         kConsolidado,
         "",
         "",
         "PREFEITURA MUNICIPAL DE SERRA AZUL",
         {"1.500,00", "300,25", "250,50", "1.000,00"},
         "3.050,75",
         ""},
        {"entidade com zeros",
         kEntidade,
         "0001",
         "",
         "MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)",
         {"1.500,00", "250,50"},
         "1.750,50",
         ""},
        // Only the last four digits count: the header, the signatures and the rows are of 2345.
        {"cinco digitos",
         kEntidade,
         "12345",
         "",
         "INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL",
         {"1.000,00"},
         "1.000,00",
         ""},
        // Printed under the installation's name, filtered on its own code.
        {"MNOME T", kEntidade, "3", "", "PREFEITURA MUNICIPAL DE SERRA AZUL", {}, "0,00", ""},
        {"grupo",
         kGrupo,
         "",
         "1",
         "PREFEITURA MUNICIPAL DE SERRA AZUL",
         {"1.500,00", "300,25", "250,50"},
         "2.050,75",
         "PODERES EXECUTIVO E LEGISLATIVO"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
        c.RgEntidade = caso.rgEntidade;
        c.EdtEmpresa = QString::fromLatin1(caso.empresa);
        c.EdtGrupo = QString::fromLatin1(caso.grupo);
        // The typed entity text becomes CodEMP the way the chooser derives it; "12345" gives
        // "2345".
        if (caso.rgEntidade == kEntidade)
            c.CodEMP = shell::codigoEntidade(c.EdtEmpresa);
        if (caso.rgEntidade == kGrupo) {
            c.CodEMPRESAS = servicos->ACHA_GRUPO(c.EdtGrupo);
            c.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
        }
        const report::Document doc = imprime(c);
        EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")),
                  QStringList{QString::fromUtf8(caso.cabecalho)});
        EXPECT_EQ(textos(doc, QStringLiteral("VAPAG")), caso.valores);
        EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QString::fromLatin1(caso.total)});
        // The elements are joined so the check compares the visible text. The group name must
        // appear only for the group filter.
        const QStringList tipo = textos(doc, QStringLiteral("TipoRelatorio"));
        EXPECT_EQ(tipo.join(QString()), QString::fromLatin1(caso.tipo));
    }
}

// The month and the entity are passed as bound parameters, not written into the statement. The SQL
// text holds placeholders, and the parameters are the integers 3 and 2345.
TEST_F(AnexoIV, TheStatementBindsTheMonthAndTheEntity) {
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    c.RgEntidade = kEntidade;
    c.EdtEmpresa = QStringLiteral("12345");
    c.CodEMP = QStringLiteral("2345");
    // CodEMP is set directly here to the value the entity derivation gives for "12345".
    servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
    TFrmPrest_Anexo_IV relatorio(*servicos, c, nullptr);
    relatorio.SpeedButton1Click();
    const Instrucao& i = relatorio.ultimaInstrucao();
    EXPECT_TRUE(i.sql.contains(QStringLiteral("extract(month from x.dtpag) = ? ")));
    EXPECT_TRUE(i.sql.endsWith(QStringLiteral(" and B.EMPRESA = ? ORDER BY 1")));
    // The entity code must not appear literally in the statement text, only among the parameters.
    EXPECT_FALSE(i.sql.contains(QStringLiteral("2345")));
    EXPECT_EQ(i.parametros, (QVariantList{3, 2345}));
}

// An entity filter with no entity shows exactly one warning box, captioned "Atenção" and without
// an icon. Nothing is printed and the form stays open.
TEST_F(AnexoIV, AnEntityPrintWithoutAnEntityStopsWithItsMessage) {
    ui::MessageBox::Recorder caixas;
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    c.RgEntidade = kEntidade;
    TFrmPrest_Anexo_IV relatorio(*servicos, c, nullptr);
    relatorio.SpeedButton1Click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Empresa deve ser informada!"));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::NoIcon);
    EXPECT_TRUE(documentos.empty());
    EXPECT_FALSE(relatorio.fechado());
}

// Group 2 has no entities. The warning carries the information icon, and the print goes on with
// every entity, reaching the full March total.
TEST_F(AnexoIV, AGroupWithoutEntitiesWarnsAndPrintsEveryEntity) {
    ui::MessageBox::Recorder caixas;
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"));
    c.RgEntidade = kGrupo;
    c.EdtGrupo = QStringLiteral("2");
    const report::Document doc = imprime(c);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo!"));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Information);
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QStringLiteral("3.050,75")});
}

// February has no transfers: one page with the headers, no rows or row boxes, a zero total, and
// the signature block still printed.
TEST_F(AnexoIV, AnEmptyMonthPrintsTheBlankReport) {
    ContextoImpressao c = contexto(QStringLiteral("02 - FEVEREIRO"));
    // Ticks the option that puts the print date in the footer.
    c.CheckData = true;
    // The signature date comes from the context; here it is changed to match the month.
    c.vsDataAssinatura = QStringLiteral("28 de Fevereiro de 2014");
    gravaAssinatura(QStringLiteral("0"), true, true, true);
    const report::Document doc = imprime(c);

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(doc.hasData);
    EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")), QStringList{kTitulo});
    EXPECT_EQ(textos(doc, QStringLiteral("Periodo")),
              QStringList{QStringLiteral("MÊS/ANO:  FEVEREIRO DE 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna3")), QStringList{QStringLiteral("Valor")});
    EXPECT_TRUE(colocados(doc, QStringLiteral("DTPAG")).isEmpty());
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppQuadro")).isEmpty());
    EXPECT_EQ(textos(doc, QStringLiteral("ppTotal")), QStringList{QStringLiteral("0,00")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppDataAssinatura")),
              QStringList{QStringLiteral("28 de Fevereiro de 2014")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNomeCEN")), QStringList{QStringLiteral("NOME CENTRO")});
    // CheckData ticked: the print date shows in the footer.
    const QStringList rodape = textos(doc, QStringLiteral("ppDataRodape"));
    ASSERT_EQ(rodape.size(), 1);
    // Only the shape dd/MM/yyyy hh:mm:ss is checked, because the value is the time of the print.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(rodape[0])
                    .hasMatch())
        << rodape[0].toStdString();
}

// May holds thirty transfers, 101,00 up to 130,00 in date order, more than fit on one page.
TEST_F(AnexoIV, ALongMonthBreaksOntoASecondPage) {
    gravaAssinatura(QStringLiteral("0"), true, true, true);
    const report::Document doc = imprime(contexto(QStringLiteral("05 - MAIO")));

    // On failure, the layout is dumped as text to show where the rows landed.
    ASSERT_EQ(doc.pageCount(), 2) << report::dumpText(doc).toStdString();
    // The header and the column titles on both pages.
    const QVector<Colocado> titulos = colocados(doc, QStringLiteral("ppTitulo1"));
    ASSERT_EQ(titulos.size(), 2);
    EXPECT_EQ(titulos[1].pagina, 2);
    EXPECT_EQ(colocados(doc, QStringLiteral("ppTituloColuna1")).size(), 2);
    EXPECT_EQ(textos(doc, QStringLiteral("ppPagina")),
              (QStringList{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")}));

    // Thirty rows in date order, none cut by the page break; the body starts under the column titles
    // on both pages.
    const QVector<Colocado> valores = colocados(doc, QStringLiteral("VAPAG"));
    ASSERT_EQ(valores.size(), 30);
    EXPECT_EQ(valores.first().texto, QStringLiteral("101,00"));
    EXPECT_EQ(valores.last().texto, QStringLiteral("130,00"));
    int naPrimeira = 0;
    // Every row must end above this footer top and start below the header offset used below. This
    // proves no row is cut at the break or drawn over the repeated header.
    const double rodapeTopo = 210.0 - 6.35 - 5.0;
    for (const Colocado& v : valores) {
        if (v.pagina == 1)
            ++naPrimeira;
        EXPECT_LE(v.rect.bottom(), rodapeTopo + 0.01);
        EXPECT_GE(v.rect.top(), 6.35 + 26.0 - 0.01);
    }
    // Page one must hold between 16 and 29 rows, so the break falls neither too early nor after
    // the last row.
    EXPECT_GT(naPrimeira, 15);
    EXPECT_LT(naPrimeira, 30);
    const Colocado& primeiraDaSegunda = valores[naPrimeira];
    EXPECT_EQ(primeiraDaSegunda.pagina, 2);
    // Page two's first row starts at the same height as page one's first row, under the repeated
    // column titles.
    EXPECT_NEAR(primeiraDaSegunda.rect.top(), valores[0].rect.top(), 0.01);

    // The shading goes on across the break.
    const QVector<Colocado> quadros = colocados(doc, QStringLiteral("ppQuadro"));
    ASSERT_EQ(quadros.size(), 30);
    for (int i = 0; i < quadros.size(); ++i)
        EXPECT_EQ(quadros[i].fundo, i % 2 == 0 ? QColor(Qt::white) : QColor(192, 220, 192)) << i;

    // The total and the signatures once, after the last row.
    const QVector<Colocado> total = colocados(doc, QStringLiteral("ppTotal"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total[0].pagina, 2);
    // 3.465,00 = 101 + 102 + … + 130 = 30 × (101 + 130) / 2.
    EXPECT_EQ(total[0].texto, QStringLiteral("3.465,00"));
    // The total is placed below the last row, on the last page.
    EXPECT_GT(total[0].rect.top(), valores.last().rect.bottom() - 0.01);
    EXPECT_EQ(colocados(doc, QStringLiteral("ppNomeDIR")).size(), 1);
}

TEST_F(AnexoIV, PreviewsWithTheCommonSettingsAndExportsPdfAndXlsx) {
    const report::Document doc = imprime(contexto(QStringLiteral("03 - MARÇO")));
    // One preview-options entry is collected per print; this test prints once.
    ASSERT_EQ(opcoes.size(), 1u);
    const report::PreviewOptions& o = opcoes.front();
    EXPECT_TRUE(o.continuous);
    EXPECT_EQ(o.zoomMode, report::ZoomMode::Percent);
    EXPECT_EQ(o.zoomPercent, 100);
    EXPECT_TRUE(o.pdf.pdfA);
    EXPECT_EQ(o.pdf.author, QStringLiteral("Equipe KARVO"));
    EXPECT_EQ(o.xlsx.author, QStringLiteral("Equipe KARVO"));
    EXPECT_EQ(o.xlsx.application, QStringLiteral("GALM 8.0"));
    EXPECT_TRUE(o.openSpreadsheetAfterExport);

    // The preview the user sees, exporting through its file dialogs.
    QTemporaryDir dir;
    report::PreviewOptions naTela = o;
    // The window is built from a copy of the collected options that differs only in maximised.
    naTela.maximised = false;
    report::PreviewWindow preview(doc, naTela);
    QString aberto;
    // The opener is replaced so that opening the spreadsheet after export only records the path,
    // which must equal the exported file.
    preview.setFileOpener([&](const QString& path) { aberto = path; });
    preview.show();
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(preview.zoomPercent(), 100);

    const QString pdf = dir.filePath(QStringLiteral("anexo4.pdf"));
    // Queues the name the next save dialog returns, so the export runs without user input.
    ui::FileDialog::setNextFileName(pdf);
    ASSERT_TRUE(preview.exportPdf());
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Total:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("3.050,75"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SUBANEXO IV"))) << texto.toStdString();
    // pdfinfo -meta prints the document's XMP metadata, where the configured author must appear.
    const QString meta = executa(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    EXPECT_TRUE(meta.contains(QStringLiteral("Equipe KARVO"))) << meta.toStdString();

    const QString xlsx = dir.filePath(QStringLiteral("anexo4.xlsx"));
    ui::FileDialog::setNextFileName(xlsx);
    ASSERT_TRUE(preview.exportXlsx());
    EXPECT_EQ(aberto, xlsx);
    // unzip -p writes one archive member to standard output. The first worksheet holds the cells,
    // and sharedStrings.xml holds the text cells such as "Total:".
    const QString folha = executa(QStringLiteral("unzip"),
                                  {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString textosFolha = executa(QStringLiteral("unzip"),
                                        {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_FALSE(folha.isEmpty());
    EXPECT_TRUE(textosFolha.contains(QStringLiteral(">Total:<"))) << textosFolha.toStdString();
    // The total is a number cell with the exact amount.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>3050.75</v>"))) << folha.toStdString();
    // Exported in the users' locale, the file opens in a reader: every number of its XML converts
    // (the margins and the columns' widths were written with a comma), and its maker is the program.
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pt_BR.UTF-8");
    // The file must be read with no failures listed. The page-margin and column-width attributes
    // must be among those seen, with at least one number, and the maker must be the application
    // name from the xlsx options.
    const karvo::test::PlanilhaLida lida = karvo::test::lePlanilha(xlsx);
    ASSERT_TRUE(lida.lida);
    EXPECT_TRUE(lida.falhas.isEmpty()) << lida.falhas.join(u'\n').toStdString();
    EXPECT_TRUE(lida.vistos.contains(QStringLiteral("pageMargins@left")));
    EXPECT_TRUE(lida.vistos.contains(QStringLiteral("col@width")));
    EXPECT_GT(lida.numeros, 0);
    EXPECT_EQ(lida.aplicacao, QStringLiteral("GALM 8.0"));
}

// A maker setting in the configuration becomes the author of both exports, while the PDF creator
// stays the application name.
TEST_F(AnexoIV, TheExportsAuthorIsTheMakersNameOfTheSettings) {
    // Reopens the 2014 database with the maker setting added before printing.
    folder.useDatabase(*database, QStringLiteral("2014"),
                       {QStringLiteral("Fabricante=PANTANAL SISTEMAS PÚBLICOS LTDA")});
    imprime(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(opcoes.size(), 1u);
    EXPECT_EQ(opcoes.front().pdf.author, QStringLiteral("PANTANAL SISTEMAS PÚBLICOS LTDA"));
    EXPECT_EQ(opcoes.front().xlsx.author, QStringLiteral("PANTANAL SISTEMAS PÚBLICOS LTDA"));
    EXPECT_EQ(opcoes.front().pdf.creator, QStringLiteral("GALM 8.0"));
}

}  // namespace
