// The SUBANEXO reports over the typed annex tables laid out on the fixture municipality (March 2014):
// VII and VIII as a grid of sums, XXIV, XXV and XXIX as rows, XXX and XXXIV as cards, XXXI to XXXIII as
// tables of labels and values; the refusal of an empty month, the entity filters, XXXIV's page per
// entity, a print from the chooser and one exported PDF read back with pdftotext.
#include "../AnexosDigitadosTest.h"

#include "platform/report/TextDump.h"
#include "platform/report/ui/PreviewWindow.h"
#include "reports/annual/Prest_Anexo_VII.h"
#include "reports/annual/Prest_Anexo_XXIV.h"
#include "reports/annual/Prest_Anexo_XXIX.h"
#include "reports/annual/Prest_Anexo_XXXI.h"
#include "reports/annual/Prest_Anexo_XXXIV.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/chooser/UAnexos.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;
using karvo::ui::MessageBox;

namespace {

const QString kSemRegistros = QStringLiteral(
    "Relatório sem Informação!\r\rObs.: Para cadastrar registros clique no botão \"Digitação\", mais acima.");
const QString kPrefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL");

class Subanexos : public AnexosDigitadosTest {
  protected:
    ContextoImpressao contexto(const QString& textoMes, int tipo = kConsolidado,
                               const QString& empresa = {}) const {
        ContextoImpressao c;
        c.EdtMes = textoMes;
        c.MesATU = textoMes.left(2);
        c.DataIni = primeiroDiaMes(c.MesATU, QStringLiteral("2014"));
        c.DataFim = ultimoDiaMes(c.MesATU, QStringLiteral("2014"));
        c.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        c.RgEntidade = tipo;
        c.EdtEmpresa = empresa;
        if (tipo == kEntidade)
            c.CodEMP = shell::codigoEntidade(empresa);
        return c;
    }

    // Prints as the chooser does; the laid-out document, or an empty one when nothing was previewed.
    template <class T>
    report::Document imprime(const ContextoImpressao& c, QStringList* caixasVistas = nullptr) {
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        documentos.clear();
        MessageBox::Recorder caixas;
        T relatorio(*servicos, c, nullptr);
        relatorio.SpeedButton1Click();
        EXPECT_TRUE(relatorio.fechado());
        EXPECT_FALSE(relatorio.CdsRelatorio().isActive());
        ultimaInstrucao = relatorio.ultimaInstrucao();
        if (caixasVistas)
            *caixasVistas = caixas.texts();
        else
            EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
        return documentos.empty() ? report::Document() : documentos.front();
    }

    template <class T>
    void recusa(const ContextoImpressao& c) {
        QStringList caixas;
        imprime<T>(c, &caixas);
        EXPECT_EQ(caixas, QStringList{kSemRegistros});
        EXPECT_TRUE(documentos.empty());
    }

    Instrucao ultimaInstrucao;
};

QStringList linhasDump(const report::Document& doc) {
    return report::dumpText(doc).split(u'\n');
}

// The dump has a line that prints `texto` for `elemento`.
bool noDump(const report::Document& doc, const QString& elemento, const QString& texto) {
    for (const QString& l : linhasDump(doc)) {
        const QStringList c = l.split(u'\t');
        if (c.size() >= 6 && c[2] == elemento && c[5] == texto)
            return true;
    }
    return false;
}

TEST_F(Subanexos, VIISumsTheEntitiesIntoTheGrid) {
    const report::Document doc = imprime<TFrmPrest_Anexo_VII>(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(
        textos(doc, QStringLiteral("ppTitulo1")),
        QStringList{QStringLiteral("TCE-MS - SUBANEXO VII - DEMONSTRATIVO ANALÍTICO DAS OCORRÊNCIAS MENSAIS "
                                   "RELATIVAS ÀS CONTRIBUIÇÕES PREVIDENCIARIAS")});
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppTitulo4"),
                       QStringLiteral("AO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL (RPPS)")))
        << report::dumpText(doc).toStdString();
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppNomeEntidade"), kPrefeitura));
    EXPECT_TRUE(noDump(doc, QStringLiteral("Periodo"), QStringLiteral("MÊS/ANO:  MARÇO DE 2014")));
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppSegurados"), QStringLiteral("SEGURADOS")));
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppPatronal"), QStringLiteral("PATRONAL")));
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppServidores"), QStringLiteral("SERVIDORES")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppLinha3")), QStringList{QStringLiteral("Fundeb 60%")});
    EXPECT_EQ(textos(doc, QStringLiteral("ED_VALOR1")), QStringList{QStringLiteral("100,50")});
    EXPECT_EQ(textos(doc, QStringLiteral("ED_VALOR2")), QStringList{QStringLiteral("200,00")});
    EXPECT_EQ(textos(doc, QStringLiteral("ED_VALOR8")), QStringList{QStringLiteral("15,00")});
    EXPECT_EQ(textos(doc, QStringLiteral("DE_VALOR2")), QStringList{QStringLiteral("2.234,56")});
    // No typed health value: the absent sum prints empty.
    EXPECT_EQ(textos(doc, QStringLiteral("SA_VALOR1")), QStringList{QString()});
    // The first amount column's title, the grid under the heading.
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloValor1")).join(u' ').simplified(),
              QStringLiteral("Saldo Anterior não Transferido"));
    EXPECT_GT(colocados(doc, QStringLiteral("ED_VALOR1"))[0].rect.top(),
              colocados(doc, QStringLiteral("ppPatronal"))[0].rect.bottom() - 0.01);
    // The month and the entity travel bound.
    EXPECT_TRUE(ultimaInstrucao.sql.contains(QStringLiteral("MES = ?")));
    EXPECT_EQ(ultimaInstrucao.parametros, QVariantList{QStringLiteral("03")});

    const report::Document camara =
        imprime<TFrmPrest_Anexo_VII>(contexto(QStringLiteral("03 - MARÇO"), kEntidade, QStringLiteral("2")));
    EXPECT_EQ(textos(camara, QStringLiteral("ED_VALOR1")), QStringList{QStringLiteral("0,50")});
    EXPECT_EQ(textos(camara, QStringLiteral("ED_VALOR2")), QStringList{QString()});
    EXPECT_TRUE(ultimaInstrucao.sql.endsWith(QStringLiteral(" AND ENTIDADE = ?")));
    EXPECT_EQ(ultimaInstrucao.parametros, (QVariantList{QStringLiteral("03"), 2}));
}

TEST_F(Subanexos, AMonthWithoutTypedValuesIsRefused) {
    recusa<TFrmPrest_Anexo_VII>(contexto(QStringLiteral("04 - ABRIL")));
    // Rows of another entity only.
    recusa<TFrmPrest_Anexo_VIII>(contexto(QStringLiteral("03 - MARÇO"), kEntidade, QStringLiteral("2")));
    recusa<TFrmPrest_Anexo_XXIV>(contexto(QStringLiteral("06 - JUNHO")));
    recusa<TFrmPrest_Anexo_XXV>(contexto(QStringLiteral("04 - ABRIL")));
    recusa<TFrmPrest_Anexo_XXIX>(contexto(QStringLiteral("04 - ABRIL")));
    // XXX: May holds a row of 2013 only.
    recusa<TFrmPrest_Anexo_XXX>(contexto(QStringLiteral("05 - MAIO")));
    recusa<TFrmPrest_Anexo_XXXI>(contexto(QStringLiteral("04 - ABRIL")));
    recusa<TFrmPrest_Anexo_XXXII>(contexto(QStringLiteral("03 - MARÇO"), kEntidade, QStringLiteral("2")));
    recusa<TFrmPrest_Anexo_XXXIII>(contexto(QStringLiteral("04 - ABRIL")));
    recusa<TFrmPrest_Anexo_XXXIV>(contexto(QStringLiteral("04 - ABRIL")));

    MessageBox::Recorder gravador;
    const ContextoImpressao maio = contexto(QStringLiteral("05 - MAIO"));
    TFrmPrest_Anexo_XXX r(*servicos, maio, nullptr);
    r.SpeedButton1Click();
    ASSERT_EQ(gravador.boxes().size(), 1);
    EXPECT_EQ(gravador.boxes()[0].box.caption, QStringLiteral("Sem Registros"));
    EXPECT_EQ(gravador.boxes()[0].box.icon, QMessageBox::Information);
}

TEST_F(Subanexos, VIIIPrintsItsZeros) {
    const report::Document doc = imprime<TFrmPrest_Anexo_VIII>(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppTitulo3"),
                       QStringLiteral("AO REGIME GERAL DE PREVIDÊNCIA SOCIAL (RGPS - INSS)")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloValor3")).join(u' ').simplified(),
              QStringLiteral("Pago no Mês R$"));
    int celulas = 0;
    for (const QString& p :
         {QStringLiteral("ED_"), QStringLiteral("SA_"), QStringLiteral("FU_"), QStringLiteral("DE_")}) {
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(textos(doc, p + QStringLiteral("VALOR") + QString::number(i)),
                      QStringList{QStringLiteral("0,00")});
            ++celulas;
        }
    }
    EXPECT_EQ(celulas, 32);
}

TEST_F(Subanexos, XXIVListsTheMonthsLawsWithTheirTotal) {
    const report::Document doc = imprime<TFrmPrest_Anexo_XXIV>(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(doc.pageCount(), 1);
    // Digits padded to six, other text as stored.
    EXPECT_EQ(textos(doc, QStringLiteral("LEI")), (QStringList{"000123", "LC 45/2014", "000007"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTracoLei")), (QStringList{" -", " -", " -"}));
    EXPECT_EQ(textos(doc, QStringLiteral("DATA")), (QStringList{"05/03/2014", "20/03/2014", "28/03/2014"}));
    EXPECT_EQ(textos(doc, QStringLiteral("VIGENCIA")),
              (QStringList{"05/03/2015", "31/12/2016", "31/12/2014"}));
    EXPECT_EQ(textos(doc, QStringLiteral("VALOR")), (QStringList{"1.500,00", "250,25", "10,00"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloColuna1")), QStringList{QStringLiteral("Nº Lei - Data")});
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppRotuloTotal"), QStringLiteral("Total:")));
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppTotal"), QStringLiteral("1.760,25")));
    const QVector<Colocado> quadros = colocados(doc, QStringLiteral("ppQuadro"));
    ASSERT_EQ(quadros.size(), 3);
    EXPECT_EQ(quadros[0].fundo, QColor(Qt::white));
    EXPECT_EQ(quadros[1].fundo, corMoneyGreen());

    // Five digits typed in the chooser: the entity of the last four, header and rows.
    const report::Document instituto = imprime<TFrmPrest_Anexo_XXIV>(
        contexto(QStringLiteral("03 - MARÇO"), kEntidade, QStringLiteral("12345")));
    EXPECT_EQ(textos(instituto, QStringLiteral("ppNomeEntidade")),
              QStringList{QStringLiteral("INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL")});
    EXPECT_EQ(textos(instituto, QStringLiteral("LEI")), QStringList{QStringLiteral("000007")});
    EXPECT_EQ(textos(instituto, QStringLiteral("ppTotal")), QStringList{QStringLiteral("10,00")});
    EXPECT_EQ(ultimaInstrucao.parametros, (QVariantList{3, 2345}));
}

TEST_F(Subanexos, XXVAndXXIXListTheirRows) {
    const report::Document xxv = imprime<TFrmPrest_Anexo_XXV>(contexto(QStringLiteral("03 - MARÇO")));
    EXPECT_EQ(textos(xxv, QStringLiteral("LEI")), (QStringList{"000123", "LC 45/2014"}));
    EXPECT_EQ(textos(xxv, QStringLiteral("EMPRESA")),
              (QStringList{"PADARIA PÃO DOURADO LTDA", "METALÚRGICA SERRA AZUL S.A."}));
    EXPECT_EQ(textos(xxv, QStringLiteral("ppTituloColuna2")),
              QStringList{QStringLiteral("Empresa Cadastrada")});
    EXPECT_TRUE(colocados(xxv, QStringLiteral("ppTotal")).isEmpty());

    const report::Document xxix = imprime<TFrmPrest_Anexo_XXIX>(contexto(QStringLiteral("03 - MARÇO")));
    EXPECT_EQ(textos(xxix, QStringLiteral("DATA")), (QStringList{"03/03/2014", "17/03/2014"}));
    EXPECT_EQ(textos(xxix, QStringLiteral("PROCESSO")), (QStringList{"001/2014", "002/2014"}));
    EXPECT_EQ(textos(xxix, QStringLiteral("RESPONSAVEL")), (QStringList{"CARLOS PEREIRA", "ANA SOUZA"}));
    EXPECT_TRUE(
        noDump(xxix, QStringLiteral("ppTituloColuna4"), QStringLiteral("Responsável pela Tomada de Contas")));
    // XXIX's shading starts on money green.
    const QVector<Colocado> quadros = colocados(xxix, QStringLiteral("ppQuadro"));
    ASSERT_EQ(quadros.size(), 2);
    EXPECT_EQ(quadros[0].fundo, corMoneyGreen());
    EXPECT_EQ(quadros[1].fundo, QColor(Qt::white));
}

TEST_F(Subanexos, XXXPrintsACardPerProcess) {
    const report::Document doc = imprime<TFrmPrest_Anexo_XXX>(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(doc.pageCount(), 1);
    const struct {
        const char* rotulo;
        const char* campo;
        const char* valor;
    } linhas[] = {
        {"N.º PROCESSO NA UNIDADE GESTORA", "PROCESSO", "010/2013"},
        {"PERÍODO DA TOMADAS DE CONTAS", "PERIODO", "JAN A DEZ/2013"},
        {"RESPONSÁVEL PELAS-TOMADAS DE CONTAS", "RESPONSAVEL", "JOSÉ ALMEIDA"},
        {"CPF DO RESPONSÁVEL PELAS TOMADAS DE CONTAS", "CPF", "529.982.247-25"},
        {"CONCLUSÃO", "CONCLUSAO", "RESSARCIMENTO DETERMINADO E ATENDIDO"},
        {"VALOR R$ DO DANO AO ERÁRIO", "VALOR", "3.200,00"},
        {"N.º PROCESSO DO TCE", "PROCESSO_TCE", "TC/1234/2014"},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.campo);
        const QString campo = QString::fromLatin1(l.campo);
        EXPECT_EQ(textos(doc, QStringLiteral("ppRotulo") + campo), QStringList{QString::fromUtf8(l.rotulo)});
        EXPECT_EQ(textos(doc, campo), QStringList{QString::fromUtf8(l.valor)});
        // Label at the left, value at the right, on one line.
        EXPECT_LT(colocados(doc, QStringLiteral("ppRotulo") + campo)[0].rect.right(),
                  colocados(doc, campo)[0].rect.left() + 0.01);
    }
    EXPECT_EQ(textos(doc, QStringLiteral("ppNotaPROCESSO_TCE")),
              QStringList{QStringLiteral("(Nos casos de dano ao erário)")});
    EXPECT_TRUE(colocados(doc, QStringLiteral("ppTituloColuna1")).isEmpty());
}

TEST_F(Subanexos, XXXISumsTwoEntitiesAndTheirStoredTotals) {
    const report::Document doc = imprime<TFrmPrest_Anexo_XXXI>(contexto(QStringLiteral("03 - MARÇO")));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppCabecalho"), QStringLiteral("ORIGEM")));
    EXPECT_TRUE(noDump(doc, QStringLiteral("ppCabecalhoValor"), QStringLiteral("VALOR R$")));
    EXPECT_EQ(textos(doc, QStringLiteral("VALOR_SERV_PRF")), QStringList{QStringLiteral("100,50")});
    EXPECT_EQ(textos(doc, QStringLiteral("VALOR_OUTR_REC")), QStringList{QStringLiteral("1.100,00")});
    // The totals as stored (6.600,00 and 99,99), not the sum of the lines.
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloVALOR_TOTAL")), QStringList{QStringLiteral("TOTAL")});
    EXPECT_EQ(textos(doc, QStringLiteral("VALOR_TOTAL")), QStringList{QStringLiteral("6.699,99")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNotaVALOR_SERV_ADM")),
              QStringList{QStringLiteral("(IDENTIFICAR)")});
    EXPECT_EQ(textos(doc, QStringLiteral("ppNotaVALOR_APLC_FIN")),
              QStringList{QStringLiteral("(receitas brutas do Mês)")});

    const report::Document camara =
        imprime<TFrmPrest_Anexo_XXXI>(contexto(QStringLiteral("03 - MARÇO"), kEntidade, QStringLiteral("2")));
    EXPECT_EQ(textos(camara, QStringLiteral("VALOR_SERV_PRF")), QStringList{QStringLiteral("0,50")});
    EXPECT_EQ(textos(camara, QStringLiteral("VALOR_SERV_CAM")), QStringList{QString()});
    EXPECT_EQ(textos(camara, QStringLiteral("VALOR_TOTAL")), QStringList{QStringLiteral("99,99")});
}

TEST_F(Subanexos, XXXIIAndXXXIIIPrintTheirLabelsAndValues) {
    const report::Document xxxii = imprime<TFrmPrest_Anexo_XXXII>(contexto(QStringLiteral("03 - MARÇO")));
    EXPECT_TRUE(noDump(xxxii, QStringLiteral("ppCabecalho"), QStringLiteral("DESTINAÇÃO")));
    EXPECT_EQ(textos(xxxii, QStringLiteral("ppRotuloVL_DADM")),
              QStringList{QStringLiteral("DESPESAS ADMINISTRATIVAS (art. 15, Portaria MPS n° 402/2008)")});
    EXPECT_EQ(textos(xxxii, QStringLiteral("VL_PROV")), QStringList{QStringLiteral("5.000,00")});
    EXPECT_EQ(textos(xxxii, QStringLiteral("VL_DAPL")), QStringList{QStringLiteral("45,67")});

    const report::Document xxxiii = imprime<TFrmPrest_Anexo_XXXIII>(contexto(QStringLiteral("03 - MARÇO")));
    EXPECT_TRUE(noDump(xxxiii, QStringLiteral("ppCabecalho"), QStringLiteral("REMUNERAÇÃO")));
    EXPECT_EQ(textos(xxxiii, QStringLiteral("ppRotuloVL_INAT")),
              QStringList{QStringLiteral("INATIVOS E PENSIONISTAS ACIMA DO LIMITE DO RGPS")});
    EXPECT_EQ(textos(xxxiii, QStringLiteral("VL_PREF")), QStringList{QStringLiteral("10.000,00")});
    EXPECT_EQ(textos(xxxiii, QStringLiteral("VL_INAT")), QStringList{QStringLiteral("400,00")});
}

TEST_F(Subanexos, XXXIVPrintsEachEntityOnItsOwnPage) {
    const report::Document doc = imprime<TFrmPrest_Anexo_XXXIV>(contexto(QStringLiteral("03 - MARÇO")));
    // Entity 2's rows were stored apart (codes 1 and 3); ordered by entity they make one page.
    ASSERT_EQ(doc.pageCount(), 2) << report::dumpText(doc).toStdString();
    const QVector<Colocado> patronal = colocados(doc, QStringLiteral("AL_PATRONAL"));
    ASSERT_EQ(patronal.size(), 3);
    EXPECT_EQ(patronal[0].pagina, 1);
    EXPECT_EQ(patronal[0].texto, QStringLiteral("13,50"));
    EXPECT_EQ(patronal[1].pagina, 2);
    EXPECT_EQ(patronal[1].texto, QStringLiteral("22,00"));
    EXPECT_EQ(patronal[2].pagina, 2);
    EXPECT_EQ(patronal[2].texto, QStringLiteral("2,00"));
    EXPECT_EQ(textos(doc, QStringLiteral("ppTituloCartao3")),
              (QStringList{"FUNDAMENTO LEGAL", "FUNDAMENTO LEGAL", "FUNDAMENTO LEGAL"}));
    EXPECT_EQ(textos(doc, QStringLiteral("ppRotuloAL_PATRONAL")).value(0),
              QStringLiteral("Contribuição  Patronal"));
    EXPECT_EQ(textos(doc, QStringLiteral("FU_INATIVOS")).value(0),
              QStringLiteral("EMENDA CONSTITUCIONAL 41/2003"));
    EXPECT_TRUE(ultimaInstrucao.sql.contains(QStringLiteral("ORDER BY ENTIDADE")));
    EXPECT_EQ(textos(doc, QStringLiteral("ppPagina")),
              (QStringList{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")}));
}

TEST_F(Subanexos, TheChooserPrintsTheTypedAnnexRowsAndThePdfReadsBack) {
    TFrmAnexos chooser(*dm);
    chooser.setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    chooser.show();
    chooser.EdtMes->setCurrentIndex(2);
    MessageBox::Recorder caixas;  // "Definir Assinaturas?" answered No
    const int linhas[] = {6, 7, 21, 22, 26, 27, 28, 29, 30, 31};
    for (int linha : linhas) {
        SCOPED_TRACE(linha);
        documentos.clear();
        chooser.PageGeral->setCurrentIndex(kAbaAnexos);
        chooser.CheckAnexosINS->setCurrentRow(linha);
        ASSERT_EQ(linhasAnexos().at(linha).acao, AcaoLinha::Relatorio);
        chooser.BtnImprimirClick();
        EXPECT_EQ(documentos.size(), 1u);
    }

    // The PDF of SUBANEXO XXXI as the preview exports it.
    chooser.CheckAnexosINS->setCurrentRow(28);
    documentos.clear();
    opcoes.clear();
    chooser.BtnImprimirClick();
    ASSERT_EQ(documentos.size(), 1u);
    QTemporaryDir dir;
    report::PreviewOptions naTela = opcoes.front();
    naTela.maximised = false;
    report::PreviewWindow preview(documentos.front(), naTela);
    preview.setFileOpener([](const QString&) {});
    preview.show();
    const QString pdf = dir.filePath(QStringLiteral("anexo31.pdf"));
    ui::FileDialog::setNextFileName(pdf);
    ASSERT_TRUE(preview.exportPdf());
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("SUBANEXO XXXI"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTRIBUIÇÃO PATRONAL DA CÂMARA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("6.699,99"))) << texto.toStdString();
    const QString xlsx = dir.filePath(QStringLiteral("anexo31.xlsx"));
    ui::FileDialog::setNextFileName(xlsx);
    ASSERT_TRUE(preview.exportXlsx());
    const QString folha = executa(QStringLiteral("unzip"),
                                  {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>6699.99</v>"))) << folha.toStdString();
}

}  // namespace
