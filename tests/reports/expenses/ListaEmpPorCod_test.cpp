// The expense listing window on the offscreen platform: its boxes, the copies between fields, the
// grouping lists, the print through the window, and the pick lists it opens.

#include "../ReportsTestSupport.h"

#include "config/registers/UFundos.h"
#include "forms/DateEdit.h"
#include "platform/db/Statement.h"
#include "reports/chooser/CatalogoAnexos.h"
#include "reports/expenses/ListaEmpPorCod.h"
#include "reports/lookups/LocalizaEmpresa.h"
#include "reports/lookups/PesqFornec.h"
#include "reports/lookups/UPesqFundo.h"
#include "reports/lookups/UPesquisafon.h"

#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Fixture for the expense listing window. The database is shared by the whole suite, and each test
// gets a fresh, shown window whose modal dialogs never run for real: each one is only recorded by
// class name and answered.
class ListaEmpPorCod : public ReportsTest {
  protected:
    // Runs once per suite, so the rows loaded here, and any row a test adds, are seen by every
    // later test. Tests that insert rows delete them again before they return.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/listagem_despesa.sql"));
    }
    void SetUp() override {
        ReportsTest::SetUp();
        window = std::make_unique<TFrmEmpPorCod>(*servicos);
        // Every dialog the window would show modally comes here instead. Its class name is
        // appended to modais, and the result comes from resposta, so a test can both check which
        // dialogs opened and steer them.
        window->setModalRunner([this](QDialog& d) {
            modais << d.metaObject()->className();
            // With no resposta set, each dialog is answered Rejected, as if the user cancelled it.
            return resposta ? resposta(d) : int(QDialog::Rejected);
        });
        // Shown before the test body runs, because isVisible() on the panels and grouping boxes is
        // true only when the window itself is visible.
        window->show();
    }
    void TearDown() override {
        // The window goes before the base tear-down, since it was built on *servicos from the base
        // fixture.
        window.reset();
        ReportsTest::TearDown();
    }
    // Sets the period to the whole of March 2014. The print title and the totals the print test
    // expects come from this range.
    void marco() {
        window->DATAINICIAL->setDate(QDate(2014, 3, 1));
        window->DATAFINAL->setDate(QDate(2014, 3, 31));
    }
    // Runs one statement in its own transaction and commits it, so the change is in the database
    // before the next query of the window or lookup reads it.
    static void executa(const QString& sql) {
        db::Connection& c = database->connection();
        db::Transaction tr(c);
        db::Statement(c, sql).execute(tr);
        tr.commit();
    }
    // Returns the texts of every entry, including an empty first entry, so a test can check both
    // the contents and their order.
    static QStringList itens(QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Does what a user does on grouping level n: fills the box, picks the caption, and fires the
    // change handler. n counts from 1 while CboAgrupa counts from 0, so level 1 is CboAgrupa[0]; a
    // caption missing from the list gives index -1 and leaves nothing chosen.
    void escolheNivel(int n, const QString& caption) {
        window->CarregaComboBox(n);
        window->CboAgrupa[n - 1]->setCurrentIndex(window->CboAgrupa[n - 1]->findText(caption));
        window->CboAgrupaChange(n);
    }

    std::unique_ptr<TFrmEmpPorCod> window;
    // Class names of the modal dialogs, in the order they were opened.
    QStringList modais;
    // Optional answer for each modal dialog; when it is empty the runner returns Rejected.
    std::function<int(QDialog&)> resposta;
};

// The last row of the chooser opens this window through its own modal runner. The lambda checks
// the window while it is "open" and then cancels it.
TEST_F(ListaEmpPorCod, TheChooserRowOpensTheListing) {
    const LinhaAnexo& linha = linhasAnexos().last();
    ASSERT_EQ(linha.acao, AcaoLinha::Janela);
    ContextoImpressao contexto;
    QStringList abertas;
    linha.janela(*servicos, contexto, 3, nullptr, [&](QDialog& d) {
        abertas << d.metaObject()->className();
        auto* janela = qobject_cast<TFrmEmpPorCod*>(&d);
        EXPECT_NE(janela, nullptr);
        if (janela) {
            // The kinds of commitment of the database; of them only the LC101 ones in "Emp LC101".
            EXPECT_EQ(janela->TPEM->count(), 3);
            EXPECT_EQ(janela->listaemp->count(), 3);  // PE, DV, MO
        }
        return int(QDialog::Rejected);
    });
    // Exactly one dialog opened, and it is the listing window, not a different form.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("karvo::reports::TFrmEmpPorCod")});
}

// Prints with the third type option, the two extra filters, supplier as the first grouping level,
// and a functional filter. The checks read the printed document, not the window.
TEST_F(ListaEmpPorCod, PrintsTheChoicesOfTheWindow) {
    marco();
    window->Tipo[2]->setChecked(true);
    window->EXTRA->setChecked(true);
    window->RESTOS->setChecked(true);
    escolheNivel(1, QStringLiteral("Fornecedor"));
    window->editfuncional->setText(QStringLiteral("04"));
    window->BtnImprimirClick();
    ASSERT_EQ(documentos.size(), 1u);
    // Every text printed by that component is joined into one string, so this checks the values
    // and their order together.
    EXPECT_EQ(textos(documentos[0], QStringLiteral("ppvaordpg")).join(QString()), QStringLiteral("00015"));
    // A single grand total is printed, formatted with a comma as the decimal separator.
    EXPECT_EQ(textos(documentos[0], QStringLiteral("ppSomaGeral")), QStringList{QStringLiteral("1.000,10")});
    EXPECT_EQ(textos(documentos[0], QStringLiteral("tit")),
              QStringList{QStringLiteral("EMPENHOS PAGOS DE 01/03/2014 A 31/03/2014")});
}

// Entity choice 1 needs a company code. Printing without one shows a warning and produces no
// document. Choice 2 needs a group, and an empty group still prints after its warning.
TEST_F(ListaEmpPorCod, BoxesOfTheEntityAndOfTheGroup) {
    marco();
    ui::MessageBox::Recorder caixas;
    window->setREntidadeItemIndex(1);
    // Each entity choice shows only its own panel; the group panel stays hidden while a single
    // company is asked for.
    EXPECT_TRUE(window->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(window->PAINELGRUPO->isVisible());
    window->BtnImprimirClick();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("Empresa deve ser informada!"));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(documentos.empty());

    caixas.clear();
    window->setREntidadeItemIndex(2);
    EXPECT_TRUE(window->PAINELGRUPO->isVisible());
    window->edgrupo->setText(QStringLiteral("2"));
    // Leaving the group field looks up the group and shows its state in LBLGRUPO.
    window->edgrupoExit();
    EXPECT_EQ(window->LBLGRUPO->text(), QStringLiteral("GRUPO SEM ENTIDADES"));
    window->BtnImprimirClick();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
    // The empty-group warning does not stop the print: one document is still produced.
    EXPECT_EQ(documentos.size(), 1u);
}

// Leaving a "from" field copies its value into the matching "to" field. A "to" value below the
// "from" value is refused: a date gets a warning and is reset, a supplier code is reset without
// any box.
TEST_F(ListaEmpPorCod, DatesAndRangesCopyAndCheckEachOther) {
    ui::MessageBox::Recorder caixas;
    window->DATAINICIAL->setDate(QDate(2014, 3, 10));
    window->DATAINICIALExit();
    EXPECT_EQ(window->DATAFINAL->date(), QDate(2014, 3, 10));
    window->DATAFINAL->setDate(QDate(2014, 3, 1));
    window->DATAFINALExit();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("Data Final deverá ser maior ou igual a Data Inicial! Verifique!"));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    // After the warning, the final date goes back to the start date, 10 March, and not to the date
    // that was typed.
    EXPECT_EQ(window->DATAFINAL->date(), QDate(2014, 3, 10));

    window->Defor->setText(QStringLiteral("11"));
    window->DeforExit();
    EXPECT_EQ(window->AteFor->text(), QStringLiteral("11"));
    window->AteFor->setText(QStringLiteral("10"));
    window->AteForExit();
    // The lower value 10 is replaced by the start code 11, and no box is shown.
    EXPECT_EQ(window->AteFor->text(), QStringLiteral("11"));
    window->edIDFolhaDe->setText(QStringLiteral("7"));
    window->edIDFolhaDeExit();
    EXPECT_EQ(window->edIDFolhaAte->text(), QStringLiteral("7"));
    // Supplier code 11 exists, so none of these exits opened a lookup.
    EXPECT_TRUE(modais.isEmpty());

    // A supplier code that does not exist opens the supplier search.
    window->Defor->setText(QStringLiteral("999"));
    window->DeforExit();
    // Only the unknown code opened a dialog, which shows that the existing code 11 earlier opened
    // none.
    EXPECT_EQ(modais, QStringList{QStringLiteral("karvo::reports::TFrmpesqFor")});
}

// A level becomes visible only after the level above it has a choice. Each level's list leaves out
// captions already used on the other levels but keeps its own current choice. The clear button
// empties all six levels and hides all but the first.
TEST_F(ListaEmpPorCod, ACaptionOnOneLevelOnlyAndClearingTheLevels) {
    EXPECT_FALSE(window->CboAgrupa[1]->isVisible());
    escolheNivel(1, QStringLiteral("Função"));
    EXPECT_TRUE(window->CboAgrupa[1]->isVisible());
    window->CarregaComboBox(2);
    const QStringList segundo = itens(window->CboAgrupa[1]);
    // Includes a blank first entry, so a level can be left empty.
    EXPECT_EQ(segundo.size(), 21);
    EXPECT_EQ(segundo.first(), QString());
    EXPECT_FALSE(segundo.contains(QStringLiteral("Função")));
    escolheNivel(2, QStringLiteral("Programa"));
    // Reloading level 1 after level 2 chose Programa removes Programa from level 1 but keeps its
    // current Função.
    window->CarregaComboBox(1);
    EXPECT_FALSE(itens(window->CboAgrupa[0]).contains(QStringLiteral("Programa")));
    EXPECT_EQ(window->CboAgrupa[0]->currentText(), QStringLiteral("Função"));

    window->btngrupoClick();
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(window->CboAgrupa[k]->currentText().isEmpty()) << k;
        EXPECT_EQ(window->CboAgrupa[k]->isVisible(), k == 0) << k;
    }
}

// The functional lookup first opens a chooser for the position to fill, then a search on the
// matching table. resposta answers both in turn; the found code lands in the second position, and
// the first position, 10, is kept.
TEST_F(ListaEmpPorCod, TheFunctionalLookupFillsItsPositions) {
    resposta = [](QDialog& d) {
        if (auto* escolha = qobject_cast<TRzID*>(&d)) {
            escolha->setEscolha(1);  // SUBFUNCAO
            return int(QDialog::Accepted);
        }
        auto* pesquisa = qobject_cast<Tfrmpesquisa*>(&d);
        EXPECT_NE(pesquisa, nullptr);
        EXPECT_EQ(pesquisa->TABELA, QStringLiteral("TABSUBFUNCAO"));
        pesquisa->Editnome->setText(QStringLiteral("atenção"));
        pesquisa->btnprocuraClick();
        EXPECT_EQ(pesquisa->query1().recordCount(), 1);
        return int(QDialog::Accepted);
    };
    window->editfuncional->setText(QStringLiteral("10"));
    window->SpeedButton3Click();
    // The display text shows the mask. Underscores mark the positions that are still empty.
    EXPECT_EQ(window->editfuncional->displayText(), QStringLiteral("10.301.____.____.____"));
}

// The search panel of the entity lookup is shown only when there are more than twelve entities.
// The fixture has 2 entities and 11 are added, 13 in all. The checks inside the blocks are
// EXPECTs, so the deletions at the end always run and the shared database returns to the fixture.
TEST_F(ListaEmpPorCod, TheEntitySearchShowsItsPanelOverTwelveEntities) {
    {
        // Each block builds, shows and destroys its own lookup, so the second one loads the rows
        // inserted between the blocks.
        TFrmPesquisaEmpresa pesquisa(*dm);
        pesquisa.show();
        EXPECT_EQ(pesquisa.cdsLocEmpresa().recordCount(), 2);
        EXPECT_FALSE(pesquisa.PanelPesquisa->isVisible());
    }
    for (int i = 0; i < 11; ++i) {
        executa(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (%1, 'ENTIDADE %1')").arg(101 + i));
        executa(
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (%1, %2)").arg(1001 + i).arg(101 + i));
    }
    {
        TFrmPesquisaEmpresa pesquisa(*dm);
        pesquisa.show();
        EXPECT_EQ(pesquisa.cdsLocEmpresa().recordCount(), 13);
        EXPECT_TRUE(pesquisa.PanelPesquisa->isVisible());
        // A search by name, then one by code once the name is cleared; each search reloads the
        // list.
        pesquisa.ednome->setText(QStringLiteral(";SERRA"));
        pesquisa.BtnProcuraClick();
        EXPECT_EQ(pesquisa.cdsLocEmpresa().recordCount(), 2);
        pesquisa.ednome->clear();
        pesquisa.edempresa->setText(QStringLiteral("2"));
        pesquisa.BtnProcuraClick();
        EXPECT_EQ(pesquisa.nome(), QStringLiteral("CÂMARA MUNICIPAL DE SERRA AZUL"));
    }
    // The rows added above are removed by their number ranges: entity codes start at 101 and
    // fichas at 1001.
    executa(QStringLiteral("DELETE FROM DESDIS WHERE FICHA > 1000"));
    executa(QStringLiteral("DELETE FROM TABEMPRESA WHERE EMPRESA > 100"));
}

// The supplier lookup before any search has no chosen code. The cases show that a word after ';'
// finds supplier 10 while the same word alone does not, and that a quote or a percent sign finds
// nothing.
TEST_F(ListaEmpPorCod, TheSupplierSearch) {
    TFrmpesqFor pesquisa(*dm);
    EXPECT_TRUE(pesquisa.codif().isNull());
    const struct {
        const char* nome;
        QList<int> codigos;
    } casos[] = {
        {";POSTO ;SILVA", {10}}, {"POSTO", {10}}, {"SILVA", {}}, {";SILVA", {10}}, {"PAPEL'", {}}, {"%", {}},
    };
    for (const auto& c : casos) {
        pesquisa.ednome->setText(QString::fromUtf8(c.nome));
        pesquisa.btnprocuraClick();
        QList<int> achados;
        dataset::DataSet& q = pesquisa.QueryFor();
        // Walks the whole result with the cursor. An empty result leaves achados empty, which
        // matches the cases that expect no code.
        for (q.first(); !q.eof(); q.next())
            achados << q.asInt(QStringLiteral("CODIF"));
        EXPECT_EQ(achados, c.codigos) << c.nome;
    }

    ui::MessageBox::Recorder caixas;
    pesquisa.ednome->clear();
    // A code with letters is refused with a message that repeats what was typed.
    pesquisa.EDCODIGO->setText(QStringLiteral("ABC"));
    pesquisa.btnprocuraClick();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text,
              QStringLiteral("Informe apenas números em \"CÓDIGO\" (foi digitado \"ABC\")."));

    caixas.clear();
    pesquisa.EDCODIGO->clear();
    pesquisa.EDTCNPJ->setText(QStringLiteral("12345678900"));
    // Leaving the document field formats 11 digits with the CPF mask. A wrong check digit shows a
    // critical box, and the formatted text is kept.
    pesquisa.EDTCNPJExit();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].box.text, QStringLiteral("CPF Inválido !!!"));
    EXPECT_EQ(caixas.boxes()[0].box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas.boxes()[0].box.icon, QMessageBox::Critical);
    EXPECT_EQ(pesquisa.EDTCNPJ->text(), QStringLiteral("123.456.789-00"));

    caixas.clear();
    // A valid CPF gives no box, and the search then finds supplier 12 by that document.
    pesquisa.EDTCNPJ->setText(QStringLiteral("12345678909"));
    pesquisa.EDTCNPJExit();
    EXPECT_TRUE(caixas.boxes().isEmpty());
    pesquisa.btnprocuraClick();
    EXPECT_EQ(pesquisa.codif(), QVariant(12));
}

namespace {

// Clicks 4 pixels into the start of a header section, at half the header height. Section positions
// are measured in the header viewport, so the click goes to that viewport.
void clicaTitulo(QTableView& grade, int coluna) {
    QHeaderView* h = grade.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(coluna) + 4, h->height() / 2));
}

// Reads values by row index instead of moving the cursor, so the current row of the dataset is
// left as it was.
QStringList coluna(dataset::DataSet& lista, const QString& campo) {
    QStringList valores;
    for (int i = 0; i < lista.recordCount(); ++i)
        valores << lista.valueAt(i, lista.fieldIndex(campo)).toString();
    return valores;
}

}  // namespace

// A title click sorts the entity and supplier lists and moves the current row back to the first
// row. The fund list has headers that cannot be clicked.
TEST_F(ListaEmpPorCod, ATitleClickSortsThePickListsExceptTheFundList) {
    TFrmPesquisaEmpresa entidades(*dm);
    entidades.show();
    ASSERT_EQ(entidades.cdsLocEmpresa().recordCount(), 2);
    // Row 1 is chosen first, so the current row being 0 afterwards shows that the sort reset it.
    entidades.gridpesquisa->setCurrentIndex(entidades.gridpesquisa->model()->index(1, 0));
    clicaTitulo(*entidades.gridpesquisa, 0);
    EXPECT_EQ(coluna(entidades.cdsLocEmpresa(), QStringLiteral("EMPRESA")), (QStringList{"1", "2"}));
    EXPECT_EQ(entidades.gridpesquisa->currentIndex().row(), 0);
    // The selection colour of the entity grid is set by the lookup itself.
    EXPECT_EQ(entidades.gridpesquisa->palette().color(QPalette::Highlight), QColor(247, 222, 156));

    TFrmpesqFor fornecedores(*dm);
    fornecedores.show();
    fornecedores.btnprocuraClick();
    dataset::DataSet& lista = fornecedores.QueryFor();
    ASSERT_GT(lista.recordCount(), 1);
    clicaTitulo(*fornecedores.gridpesquisa, 1);
    QStringList nomes = coluna(lista, QStringLiteral("NOME"));
    QStringList ordenados = nomes;
    // std::sort on QString compares UTF-16 code units, so the grid must sort the names in that
    // same plain order.
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(nomes, ordenados);
    const QHeaderView* titulos = fornecedores.gridpesquisa->horizontalHeader();
    EXPECT_TRUE(titulos->isSortIndicatorShown());
    EXPECT_EQ(titulos->sortIndicatorSection(), 1);
    EXPECT_EQ(fornecedores.gridpesquisa->currentIndex().row(), 0);

    TFrmPesquisaFundo fundos(*dm);
    fundos.show();
    EXPECT_FALSE(fundos.gridpesquisa->horizontalHeader()->sectionsClickable());
}

// A correct CNPJ or CPF and a wrong check digit are told apart. In the cases below, a 12-digit
// number is marked, while a 7-digit one and an empty text are not.
TEST(PesqFornec, TheGridMarksANumberThatIsNoValidCnpjOrCpf) {
    const struct {
        const char* documento;
        bool invalido;
    } casos[] = {
        {"11.222.333/0001-81", false},
        {"11.222.333/0001-80", true},
        {"390.533.447-05", false},
        {"390.533.447-06", true},
        {"390533447051", true},
        {"1234567", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cnpjCpfInvalido(QString::fromUtf8(c.documento)), c.invalido) << c.documento;
}

// Incluir in the fund list opens the funds register as a modal. The runner inserts a fund, as if
// the user had saved one, and the list is reloaded once the register returns.
TEST_F(ListaEmpPorCod, TheFundListIncludesThroughTheFundsRegister) {
    TFrmPesquisaFundo fundos(*dm);
    QStringList abertas;
    fundos.setModalRunner([&](QDialog& d) {
        abertas << d.metaObject()->className();
        executa(QStringLiteral(
            "INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('6', 'FUNDO NOVO', 'FN')"));
        return int(QDialog::Accepted);
    });
    fundos.show();
    EXPECT_EQ(fundos.cdsLocFundo().recordCount(), 1);
    fundos.BtnIncluir->click();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("karvo::config::TFrmFundos")});
    EXPECT_EQ(fundos.cdsLocFundo().recordCount(), 2);
    // Removes the added fund, since the database is shared by the suite.
    executa(QStringLiteral("DELETE FROM CADFUNDO WHERE FUNDO = '6'"));
}

// With a funds register already open, Incluir opens no second one, so the runner is never called.
TEST_F(ListaEmpPorCod, TheFundListOpensNoSecondFundsRegister) {
    config::TFrmFundos jaAberta(*dm);
    jaAberta.show();
    TFrmPesquisaFundo fundos(*dm);
    int abertas = 0;
    fundos.setModalRunner([&](QDialog&) {
        ++abertas;
        return int(QDialog::Accepted);
    });
    fundos.show();
    fundos.BtnIncluir->click();
    EXPECT_EQ(abertas, 0);
}

}  // namespace
