// The special funds register: the explanation page before a new fund, the required fields in their
// order, a repeated code refused with nothing kept, altering, deleting (only on Yes) and the list.
#include "config/registers/UFundos.h"
#include "../ConfigFixture.h"
#include "platform/report/Document.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Gathers the text of every Text item whose element name matches, page by page and in item order.
// An absent element gives an empty list, so comparing with a one-item list also proves the element
// was printed exactly once in the whole document.
QStringList textosDoElemento(const report::Document& doc, const QString& elemento) {
    QStringList t;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text && item.elementName == elemento)
                t << item.text;
    return t;
}

class FundosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table is emptied before the two rows go in, so the counts the tests check (2 at the
        // start, 3 after one add) depend on nothing else in the installation.
        inst.run(
            "DELETE FROM CADFUNDO;"
            "INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES "
            "('01', 'FUNDO MUNICIPAL DE SAÚDE', 'FMS');"
            "INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES "
            "('02', 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', 'FMAS');");
        w = std::make_unique<TFrmFundos>(*inst.dm);
        // The hook appends one entry to each of the three lists per preview, so index 0 of every
        // list belongs to the first preview shown.
        w->setMostraPreview([this](const QString& nome, report::PreviewWindow& preview) {
            mostrados << nome;
            documentos << preview.document();
            // The row must not have started while the explanation page is on screen.
            emEdicaoAoMostrar << w->emEdicao();
        });
        w->show();
        // Messages raised while the window opens are dropped, so each test's box counts start at
        // zero.
        boxes.clear();
    }
    void TearDown() override {
        // The window is destroyed before the queued answers are cleared, and the clearing keeps an
        // answer a test queued but never used from reaching the next test.
        w.reset();
        MessageBox::clearNextAnswers();
    }

    // Counts rows in the database itself, apart from the window's dataset, so a test can tell what
    // was stored from what the grid shows.
    int fundos() { return inst.scalar("SELECT COUNT(*) FROM CADFUNDO").toInt(); }
    QString nome(const QString& fundo) {
        return inst.scalar("SELECT NOMEFUNDO FROM CADFUNDO WHERE FUNDO = ?", {fundo}).toString();
    }
    // Each edit gets setText and then a textEdited signal, because setText alone does not emit
    // textEdited; the pair stands in for the user typing, field by field.
    void digita(const QString& codigo, const QString& nome, const QString& reduzido) {
        w->DBCODIGO->setText(codigo);
        emit w->DBCODIGO->textEdited(codigo);
        w->DBNOME->setText(nome);
        emit w->DBNOME->textEdited(nome);
        w->DBNOMEREDUZIDO->setText(reduzido);
        emit w->DBNOMEREDUZIDO->textEdited(reduzido);
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmFundos> w;
    QStringList mostrados;
    QList<report::Document> documentos;
    QList<bool> emEdicaoAoMostrar;
};

// The browsing state on opening: the code field is locked, adding and printing are offered,
// confirming and cancelling are not, and the code takes at most two characters.
TEST_F(FundosTest, OpensBrowsingEveryFund) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Fundos para controle Contabil"));
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->cdsFundos().recordCount(), 2);
    EXPECT_FALSE(w->DBCODIGO->isEnabled());
    EXPECT_TRUE(w->BitBtn1->isEnabled());
    EXPECT_TRUE(w->BitBtn4->isEnabled());
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->btncancel->isEnabled());
    EXPECT_EQ(w->DBCODIGO->maxLength(), 2);
    EXPECT_EQ(w->PG->tabText(0), QStringLiteral("Dados do Fundo"));
}

TEST_F(FundosTest, AddingShowsTheExplanationPageFirstThenSavesTheFund) {
    // Adding shows the explanation preview first; the recorded false proves the row had not
    // started while the page was on screen.
    w->BitBtn1->click();
    ASSERT_EQ(mostrados, QStringList{"PPHELPFUNDO"});
    EXPECT_EQ(emEdicaoAoMostrar, QList<bool>{false});
    const QStringList titulo = textosDoElemento(documentos.at(0), "ppLabel1");
    EXPECT_EQ(titulo, QStringList{"ESCLARECIMENTOS SOBRE FUNDOS ESPECIAIS"});
    // The rich text may arrive as several text items, so they are joined with spaces before the
    // law number is searched for.
    const QString texto = textosDoElemento(documentos.at(0), "ppRichText1").join(u' ');
    EXPECT_TRUE(texto.contains(QStringLiteral("4.320/64"))) << texto.toStdString();
    EXPECT_EQ(textosDoElemento(documentos.at(0), "ppSystemVariable1"), QStringList{"Pag 01"});

    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->Condicao, QStringLiteral("Incluindo"));
    EXPECT_TRUE(w->DBCODIGO->isEnabled());
    EXPECT_TRUE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->BitBtn1->isEnabled());

    // The one-character code "7" is within the two-character limit and is stored exactly as typed:
    // the lookup by "7" finds the new name, so no zero is put in front.
    digita("7", "FUNDO MUNICIPAL DO MEIO AMBIENTE", "FMMA");
    w->btnOK->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->Condicao.isEmpty());
    EXPECT_EQ(fundos(), 3);
    EXPECT_EQ(nome("7"), QStringLiteral("FUNDO MUNICIPAL DO MEIO AMBIENTE"));
    EXPECT_EQ(w->cdsFundos().recordCount(), 3);
    EXPECT_EQ(w->cdsFundos().asString("FUNDO"), QStringLiteral("7"));
}

TEST_F(FundosTest, TheThreeRequiredFieldsAreAskedInOrderAndKeepTheRow) {
    struct Caso {
        const char* codigo;
        const char* nome;
        const char* reduzido;
        const char* mensagem;
    };
    // An empty code is reported before anything else. The third case has a name but no reduced
    // name and gets the reduced-name message, so the reduced name is checked before the name. A
    // name of blanks alone counts as missing.
    const Caso casos[] = {
        {"", "FUNDO X", "FX", "Digite o código do Fundo!"},
        {"", "", "", "Digite o código do Fundo!"},
        {"09", "FUNDO X", "", "Digite o nome Reduzido do Fundo!"},
        {"09", "", "", "Digite o nome Reduzido do Fundo!"},
        {"09", "", "FX", "Digite o nome do Fundo!"},
        {"09", "   ", "FX", "Digite o nome do Fundo!"},
    };
    w->BitBtn1->click();
    // All six cases type into the one new row opened above; each refusal must leave the window
    // editing, or the next case would type into a locked form.
    for (const Caso& c : casos) {
        digita(c.codigo, c.nome, c.reduzido);
        // Cleared after typing and before the click, so only the box raised by the confirmation is
        // counted.
        boxes.clear();
        w->btnOK->click();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.mensagem;
        EXPECT_EQ(boxes.boxes().at(0).box.text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Aviso"));
        EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Information);
        EXPECT_TRUE(w->emEdicao()) << c.mensagem;
    }
    EXPECT_EQ(fundos(), 2);
    w->btncancel->click();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->Condicao.isEmpty());
    EXPECT_EQ(w->cdsFundos().recordCount(), 2);
}

TEST_F(FundosTest, ARepeatedCodeIsRefusedAndNothingIsKept) {
    w->BitBtn1->click();
    digita("01", "OUTRO FUNDO", "OF");
    w->btnOK->click();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes().at(0).box.text, QStringLiteral("Erro ao Gravar os Dados!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Critical);
    // Unlike a missing field, this refusal ends the edit: the window is back to browsing, the
    // condition is cleared and the dataset holds no pending change, while fund 01 keeps its name.
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->Condicao.isEmpty());
    EXPECT_EQ(fundos(), 2);
    EXPECT_EQ(nome("01"), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
    EXPECT_EQ(w->cdsFundos().recordCount(), 2);
    EXPECT_EQ(w->cdsFundos().changeCount(), 0);

    // The window works on: the next fund is saved.
    w->BitBtn1->click();
    digita("03", "FUNDO DA CRIANÇA", "FIA");
    boxes.clear();
    w->btnOK->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(fundos(), 3);
}

// After a refused save the list is read again and stands on the fund the user was on, not on the
// first one: the next "Alterar" changes that fund.
TEST_F(FundosTest, ARefusedSaveLeavesTheListOnTheUsersFund) {
    // A third fund makes the user's fund differ from the first row, so a list left on its first
    // record would fail the checks below.
    inst.run(
        "INSERT INTO CADFUNDO (FUNDO, NOMEFUNDO, NOMEABREVIADO) VALUES ('03', 'FUNDO DO IDOSO', 'FMI');");
    struct Caso {
        const char* nome;
        QPushButton* botao;  // how the edit begins on fund 03
    };
    // The same refused save is tried once from an edit begun by adding and once from one begun by
    // altering.
    for (const Caso& c : {Caso{"incluir", w->BitBtn1}, Caso{"alterar", w->btnalterar}}) {
        SCOPED_TRACE(c.nome);
        // FormShow rereads the list, so the second pass starts again from three rows although the
        // first pass renamed fund 03.
        w->FormShow();
        ASSERT_EQ(w->cdsFundos().recordCount(), 3);
        ASSERT_TRUE(w->cdsFundos().locate("FUNDO", {"03"}));
        // Brings the grid onto the dataset's current record, so the edit starts from fund 03 as a
        // user's selection would.
        w->DBGrid1->showCurrentRow();
        c.botao->click();
        ASSERT_TRUE(w->emEdicao());
        // Code 01 collides with the health fund in both passes: as a new row when adding, and as
        // fund 03 turned into 01 when altering.
        digita("01", "FUNDO REPETIDO", "FR");
        boxes.clear();
        w->btnOK->click();
        ASSERT_EQ(boxes.texts(), QStringList{"Erro ao Gravar os Dados!"});
        EXPECT_FALSE(w->emEdicao());
        EXPECT_EQ(w->cdsFundos().recordCount(), 3);
        EXPECT_EQ(w->cdsFundos().asString("FUNDO"), QStringLiteral("03"));
        // Grid row, dataset record and code field all stand on fund 03 after the refused save.
        EXPECT_EQ(w->DBGrid1->currentIndex().row(), w->cdsFundos().recNo());
        EXPECT_EQ(w->DBCODIGO->text(), QStringLiteral("03"));

        boxes.clear();
        w->btnalterar->click();
        EXPECT_EQ(w->DBCODIGO->text(), QStringLiteral("03"));
        // The pass name is put into the new name, so each pass's change is told apart from the one
        // before.
        digita("03", QStringLiteral("FUNDO MUNICIPAL DO IDOSO (%1)").arg(c.nome), "FMI");
        w->btnOK->click();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(nome("03"), QStringLiteral("FUNDO MUNICIPAL DO IDOSO (%1)").arg(c.nome));
        EXPECT_EQ(nome("01"), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"));
        EXPECT_EQ(fundos(), 3);
    }
}

TEST_F(FundosTest, AlteringChangesTheCurrentFund) {
    // Double-clicking the grid alters the current fund and, unlike adding, shows no explanation
    // page.
    w->cdsFundos().locate("FUNDO", {"02"});
    w->DBGrid1DblClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->Condicao, QStringLiteral("Alterando"));
    EXPECT_EQ(w->DBCODIGO->text(), QStringLiteral("02"));
    EXPECT_TRUE(mostrados.isEmpty());
    digita("02", "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA", "FMASC");
    w->btnOK->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(nome("02"), QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL E CIDADANIA"));
    EXPECT_EQ(fundos(), 2);
}

TEST_F(FundosTest, DeletingAsksAndDeletesOnlyOnYes) {
    w->cdsFundos().locate("FUNDO", {"01"});
    MessageBox::setNextAnswer(QMessageBox::No);
    w->BitBtn3->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text, QStringLiteral("Deseja excluir esse Empresa ?"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Aviso"));
    EXPECT_EQ(fundos(), 2);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Two Yes answers delete 01 and then the fund the list stands on next, emptying both the table
    // and the window's list.
    w->BitBtn3->click();
    EXPECT_EQ(fundos(), 1);
    EXPECT_TRUE(nome("01").isEmpty());
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BitBtn3->click();
    EXPECT_EQ(fundos(), 0);
    EXPECT_EQ(w->cdsFundos().recordCount(), 0);
    boxes.clear();
    w->BitBtn3->click();  // nothing left
    // With no fund left the window says so and asks nothing, so no answer is queued for this
    // click.
    EXPECT_EQ(boxes.texts(), QStringList{"Não há Fundos para Excluir!"});
}

TEST_F(FundosTest, ThePrintedListShowsEveryFundUnderTheClientsName) {
    w->BitBtn4->click();
    ASSERT_EQ(mostrados, QStringList{"RELATORIO"});
    const report::Document& doc = documentos.at(0);
    EXPECT_EQ(textosDoElemento(doc, "cli"), QStringList{"PREFEITURA MUNICIPAL DE VALE DO SOL"});
    EXPECT_EQ(textosDoElemento(doc, "TIT"), QStringList{"FUNDOS ESPECIAIS"});
    EXPECT_EQ(textosDoElemento(doc, "ano"), QStringList{"ORÇAMENTO PROGRAMA - EXERCÍCIO DE 2014"});
    // One text per fund for each column, in code order, all on a single page.
    EXPECT_EQ(textosDoElemento(doc, "FUNDO"), (QStringList{"01", "02"}));
    EXPECT_EQ(textosDoElemento(doc, "NOMEABREVIADO"), (QStringList{"FMS", "FMAS"}));
    EXPECT_EQ(textosDoElemento(doc, "NOMEFUNDO"),
              (QStringList{"FUNDO MUNICIPAL DE SAÚDE", "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL"}));
    EXPECT_EQ(doc.pageCount(), 1);
}

}  // namespace
