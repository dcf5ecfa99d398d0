// Every report of the annex chooser printed from the demo municipality (db/demo), signed by people
// with long names and offices: each row prints at least one page, and each page prints whole (no text
// wider or taller than its box, no two texts over each other) and legible (no text set smaller than
// the legible size).
#include "../AnexoTestSupport.h"
#include "../LayoutInteiro.h"

#include "platform/report/PdfExport.h"
#include "platform/report/TextDump.h"

#include "forms/DateEdit.h"
#include "reports/annual/Prest_Anexo_XVII.h"
#include "reports/balances/AcompOrc.h"
#include "reports/balances/Financeiro.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/expenses/ListaEmpPorCod.h"
#include "reports/layouts/UdmRelatorios.h"
#include "reports/monthly/Mensal_Anexo_III.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

const QString kNomeLongo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE CAVALCANTI");
const QString kCargoLongo = QStringLiteral("SECRETÁRIA MUNICIPAL DE ADMINISTRAÇÃO, PLANEJAMENTO E FINANÇAS");

// The revenue codes printed without a name beside them: for each pair of a code element and its name
// element, a code whose line (same page, same top) has no name. One line each ("page N: code").
QStringList codigosSemNome(const report::Document& doc, const QList<QPair<QString, QString>>& pares) {
    QStringList falhas;
    for (const auto& [codigo, nome] : pares) {
        const QVector<Colocado> nomes = colocados(doc, nome);
        for (const Colocado& c : colocados(doc, codigo)) {
            if (c.texto.trimmed().isEmpty())
                continue;
            const bool temNome = std::any_of(nomes.begin(), nomes.end(), [&](const Colocado& n) {
                return n.pagina == c.pagina && qAbs(n.rect.top() - c.rect.top()) < 0.5 &&
                       !n.texto.trimmed().isEmpty();
            });
            if (!temNome)
                falhas << QStringLiteral("página %1: %2").arg(c.pagina).arg(c.texto);
        }
    }
    return falhas;
}

// The code and name elements of the revenue reports: ANEXO III's levels and lines, the LRF's rubrics.
QList<QPair<QString, QString>> codigosENomes() {
    QList<QPair<QString, QString>> pares{{QStringLiteral("N7"), QStringLiteral("NOME7")},
                                         {QStringLiteral("N6"), QStringLiteral("NOME6")}};
    for (int n = 1; n <= 5; ++n)
        pares.append({QStringLiteral("ppCodGrupo%1").arg(n), QStringLiteral("ppNomeGrupo%1").arg(n)});
    return pares;
}

class DemoImpressaoInteira : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase(QStringList{QStringLiteral("db/demo")});
    }

    // The three signatures of an entity code, with the long name and office.
    void assina(const QString& entidade) {
        servicos->abrirAssinaturas();
        dataset::DataSet& s = servicos->CdsAssinatura();
        s.append();
        s.setValue(QStringLiteral("COD_EMPRESA"), entidade);
        for (const QString& p : shell::posicoesAssinatura()) {
            s.setValue(QStringLiteral("FAZ_") + p, true);
            s.setValue(QStringLiteral("NOME_") + p, kNomeLongo);
            s.setValue(QStringLiteral("CARGO_") + p, kCargoLongo);
            s.setValue(QStringLiteral("CPF_") + p, QStringLiteral("123.456.789-09"));
            s.setValue(QStringLiteral("TIPO_") + p, 0);
        }
        s.post();
        servicos->salvarAssinaturas();
    }

    ContextoImpressao assinado(ContextoImpressao c) {
        assina(shell::codigoEntidade(c.CodEMP));
        EXPECT_TRUE(
            servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; }));
        c.RegiaoESQ = c.RegiaoCEN = c.RegiaoDIR = true;
        return c;
    }

    // The chooser's windows, used as a user printing the month would: shown (the financial balance
    // takes the chooser's month when it shows), filled, printed, closed.
    static int imprimeJanela(QDialog& d) {
        d.show();
        if (auto* f = dynamic_cast<TFrmFinanceiro*>(&d)) {
            EXPECT_GE(f->cbMesRef->currentIndex(), 0) << "o mês do balancete não foi escolhido";
            f->BitBtn1->click();
        } else if (auto* a = dynamic_cast<TFrmAcompOrc*>(&d)) {
            a->Dataref->setDate(QDate(2014, 3, 31));
            a->BtnImprimirClick();
        } else if (auto* l = dynamic_cast<TFrmEmpPorCod*>(&d)) {
            l->DATAINICIAL->setDate(QDate(2014, 5, 1));
            l->DATAFINAL->setDate(QDate(2014, 5, 31));
            l->BtnImprimirClick();
        } else {
            ADD_FAILURE() << "janela sem uso no teste: " << d.metaObject()->className();
        }
        d.close();
        return int(QDialog::Rejected);
    }

    // Prints every row of a chooser list for the month: each row prints at least one page, and
    // each document prints whole and legible.
    void imprimeLista(const QList<LinhaAnexo>& linhas, const ContextoImpressao& contexto, int mes) {
        int impressas = 0;
        for (const LinhaAnexo& linha : linhas) {
            if (linha.acao != AcaoLinha::Relatorio && linha.acao != AcaoLinha::Janela)
                continue;
            SCOPED_TRACE(linha.caption.toStdString());
            documentos.clear();
            ui::MessageBox::Recorder caixas;
            if (linha.acao == AcaoLinha::Relatorio) {
                std::unique_ptr<RelatorioAnexo> r = linha.fabrica(*servicos, contexto, nullptr);
                if (linha.tag)
                    r->Tag = mes;
                r->SpeedButton1Click();
            } else {
                linha.janela(*servicos, contexto, mes, nullptr, &imprimeJanela);
            }
            setDmRelatorios(nullptr);
            ++impressas;
            int paginas = 0;
            for (const report::Document& doc : documentos)
                paginas += doc.pageCount();
            EXPECT_GT(paginas, 0) << "nada impresso em \"" << linha.caption.toStdString() << "\"\n"
                                  << caixas.texts().join(u'\n').toStdString();
            // The demo has every revenue title its budget revenue needs.
            for (const QString& caixa : caixas.texts())
                EXPECT_FALSE(caixa.contains(QStringLiteral("título não foi encontrado")))
                    << caixa.toStdString();
            for (const report::Document& doc : documentos) {
                const QStringList falhas = textosNaoInteiros(doc) + textosIlegiveis(doc);
                EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
                // A revenue ficha without a revenue code is not a nameless rubric line, and every
                // revenue code printed has its title.
                EXPECT_FALSE(doc.texts().contains(QStringLiteral("0000.00.00.00")));
                if (linha.caption.contains(QStringLiteral("Receita"))) {
                    const QStringList semNome = codigosSemNome(doc, codigosENomes());
                    EXPECT_TRUE(semNome.isEmpty()) << semNome.join(u'\n').toStdString();
                }
                // For looking at the pages: KARVO_PDF_DIR=folder writes each print there.
                const QString pasta = qEnvironmentVariable("KARVO_PDF_DIR");
                if (!pasta.isEmpty() && doc.pageCount() > 0)
                    report::writePdfFile(doc, QStringLiteral("%1/%2-%3-%4.pdf")
                                                  .arg(pasta)
                                                  .arg(mes)
                                                  .arg(++m_impressos, 2, 10, QChar(u'0'))
                                                  .arg(QString(linha.caption).replace(u'/', u'_')));
            }
        }
        EXPECT_GT(impressas, 0);
    }

    int m_impressos = 0;
};

TEST_F(DemoImpressaoInteira, TheAnnexesOfApril) {
    imprimeLista(linhasAnexos(),
                 assinado(contextoDoMes(QStringLiteral("04 - ABRIL"), QStringLiteral("30 de Abril de 2014"))),
                 4);
}

TEST_F(DemoImpressaoInteira, TheBiddingContractsSectionCarriesTheHeaderAndEndsTheReport) {
    const ContextoImpressao c =
        assinado(contextoDoMes(QStringLiteral("04 - ABRIL"), QStringLiteral("30 de Abril de 2014")));
    documentos.clear();
    TFrmPrest_Anexo_XVII relatorio(*servicos, c, nullptr);
    relatorio.SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 1u);
    const report::Document& doc = documentos.front();
    // The contract, then the section of its contracted bidders; no blank page after it.
    ASSERT_EQ(doc.pageCount(), 2) << report::dumpText(doc).toStdString();
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList t = doc.texts(p);
        EXPECT_TRUE(t.contains(relatorio.titulo())) << t.join(u'\n').toStdString();
    }
    // The section's header names the entity as the report's own does.
    const QVector<Colocado> entidade = colocados(doc, QStringLiteral("ppNomeEntidade"));
    const QVector<Colocado> naSecao = colocados(doc, QStringLiteral("ppNomeEntidade1"));
    ASSERT_EQ(entidade.size(), 1);
    ASSERT_EQ(naSecao.size(), 1);
    EXPECT_FALSE(entidade.front().texto.isEmpty());
    EXPECT_EQ(naSecao.front().texto, entidade.front().texto);
    EXPECT_EQ(naSecao.front().pagina, 2);
    EXPECT_TRUE(doc.texts(1).contains(QStringLiteral("Concorrentes")));
    EXPECT_TRUE(doc.texts(1).contains(kNomeLongo));
}

TEST_F(DemoImpressaoInteira, TheMonthlyReportsOfMarch) {
    imprimeLista(linhasBalancetes(),
                 assinado(contextoDoMes(QStringLiteral("03 - MARÇO"), QStringLiteral("31 de Março de 2014"))),
                 3);
}

TEST_F(DemoImpressaoInteira, TheRevenueComparisonOfMayHasNoNamelessLine) {
    // May's duodecimo of the chamber arrives on an extra-budgetary ficha without a revenue code.
    const ContextoImpressao c =
        assinado(contextoDoMes(QStringLiteral("05 - MAIO"), QStringLiteral("31 de Maio de 2014")));
    documentos.clear();
    TFrmMen_Anexo_III relatorio(*servicos, c, nullptr);
    relatorio.Tag = 5;
    relatorio.SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 1u);
    const QStringList codigos = textos(documentos.front(), QStringLiteral("N7"));
    EXPECT_FALSE(codigos.isEmpty());
    EXPECT_EQ(codigosSemNome(documentos.front(), codigosENomes()), QStringList());
    EXPECT_FALSE(codigos.contains(QStringLiteral("0000.00.00.00"))) << codigos.join(u'\n').toStdString();
}

TEST_F(DemoImpressaoInteira, TheLrfOfTheSecondBimester) {
    ContextoImpressao c;
    c.EdtMes = QStringLiteral("2º Bimestre");
    c.EdtMesIndex = 1;
    c.vsDataAssinatura = QStringLiteral("30 de Abril de 2014");
    imprimeLista(linhasLrf(), assinado(c), 2);
}

}  // namespace
