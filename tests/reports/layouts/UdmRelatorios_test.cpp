// The store of report layouts: the default layout at print, the footer lines, the manager's
// buttons and menu items, files, locked rows, names given twice and a failed save.
#include "../ReportsTestSupport.h"

#include "platform/db/Statement.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"
#include "reports/layouts/URelatorio.h"
#include "reports/layouts/UdmRelatorios.h"
#include "shell/FileVersion.h"
#include "shell/ui/FrmFundo.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace karvo::reports::test {
namespace {

using report::Label;
using report::Report;

// Rows are stored with this upper-case form name. Several calls pass it in lower case and still
// find the rows, and the row that Incluir writes is expected in upper case.
const QString kForm = QStringLiteral("FRMTESTE");

// A small report of its own: a title label and one page-footer line.
std::unique_ptr<Report> relatorioTeste(const QString& titulo = QStringLiteral("Original")) {
    auto r = std::make_unique<Report>(QStringLiteral("RelTeste"));
    r->title().height = 10;
    // The title text tells which layout a Report carries once it has been loaded or replaced.
    r->title().add<Label>(QStringLiteral("lblTitulo"), QRectF(0, 0, 80, 6))->text = titulo;
    r->pageFooter().height = 5;
    r->pageFooter().add<Label>(QStringLiteral("lblPagina"), QRectF(0, 0, 40, 4))->text =
        QStringLiteral("rodapé");
    return r;
}

// Serialised layout whose title is titulo, so that after loading, tituloDe shows which row the
// layout came from.
QByteArray layoutCom(const QString& titulo) {
    return report::saveLayout(*relatorioTeste(titulo));
}

// Returns an empty string when the label is missing, so a foreign layout compares unequal instead
// of crashing.
QString tituloDe(const Report& r) {
    const auto* l = r.find<Label>(QStringLiteral("lblTitulo"));
    return l ? l->text : QString();
}

// One RB_RELATORIOS row as the tests read it. chave stays a QVariant so that a null key, meaning
// an unlocked row, can be told apart. modificado counts days since 1899.
struct Linha {
    int codigo = 0;
    QString nome;
    QString padrao;
    QVariant chave;
    QByteArray layout;
    QString formulario;
    QString componente;
    int tipo = 0;
    double modificado = 0;
};

class UdmRelatoriosTest : public ReportsTest {
  protected:
    // Each test starts with no stored layouts, script number 77 (shown in the footer line and by
    // nroScript), and the footer lines switched off. Name answers queued by an earlier test are
    // dropped.
    void SetUp() override {
        ReportsTest::SetUp();
        PerguntaNome::clearNextAnswers();
        db::Connection& c = dm->Conexao();
        c.execute(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        c.execute(QStringLiteral("DELETE FROM VERSAO"));
        c.execute(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (77)"));
        c.execute(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'N'"));
        rel = relatorioTeste();
    }
    void TearDown() override {
        // The manager is destroyed before the queued answers are cleared and before the base
        // tear-down.
        janela.reset();
        PerguntaNome::clearNextAnswers();
        ReportsTest::TearDown();
    }

    // CODIGO is passed as 0 and the new number is read back as the highest code, so the table
    // numbers the rows itself. TIPO is always 1, and MODIFICADO is a fixed day count that the list
    // test turns back into a date and time.
    int insere(const QString& nome, const QByteArray& layout, const QString& padrao = QStringLiteral("N"),
               const QVariant& chave = QVariant(), const QString& form = kForm,
               const QString& componente = QStringLiteral("RELTESTE"), int pasta = 0) {
        db::Connection& c = dm->Conexao();
        c.execute(
            QStringLiteral(
                "INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, "
                "FORMULARIO, PADRAO, COMPONENTE, CHAVE_DRANOTEK) VALUES (?, 0, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {pasta, nome, 46005.5, layout, form, padrao, componente, chave});
        db::Transaction tx(c);
        return tx.scalar(QStringLiteral("SELECT MAX(CODIGO) FROM RB_RELATORIOS")).toInt();
    }

    // Reads every row, ordered by code, in a read-only transaction, so back() is the newest row.
    std::vector<Linha> linhas() {
        db::Connection& c = dm->Conexao();
        db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, QStringLiteral("SELECT CODIGO, NOME, PADRAO, CHAVE_DRANOTEK, LAYOUT, FORMULARIO, "
                                          "COMPONENTE, TIPO, MODIFICADO FROM RB_RELATORIOS ORDER BY CODIGO"));
        s.execute(tx);
        std::vector<Linha> out;
        while (s.next())
            out.push_back({s.value(0).toInt(), s.value(1).toString(), s.value(2).toString(), s.value(3),
                           s.value(4).toByteArray(), s.value(5).toString(), s.value(6).toString(),
                           s.value(7).toInt(), s.value(8).toDouble()});
        return out;
    }
    // Returns an empty Linha with code 0 when the row is missing; the delete tests rely on that.
    Linha linha(int codigo) {
        for (const Linha& l : linhas())
            if (l.codigo == codigo)
                return l;
        return {};
    }

    // Builds a new manager, replacing any earlier one. Without an explicit original, the report
    // being edited also serves as the built-in layout; a separate original lets Incluir store a
    // layout different from the one on screen. FormShow fills the list.
    TFRelatorio& abre(Report* original = nullptr) {
        janela = std::make_unique<TFRelatorio>(*dm);
        janela->Formulario = kForm.toLower();
        janela->Relatorio = rel.get();
        janela->Rel_Original = original ? original : rel.get();
        janela->FormShow();
        return *janela;
    }
    QStringList nomesNaLista() const {
        QStringList out;
        for (int i = 0; i < janela->lvRelatorios->topLevelItemCount(); ++i)
            out << janela->lvRelatorios->topLevelItem(i)->text(0);
        return out;
    }
    // Fails the test when the code is not in the list.
    void seleciona(int codigo) { ASSERT_TRUE(janela->selecionaCodigo(codigo)); }

    // The report the manager edits in place; tests read its title to see which layout it holds.
    std::unique_ptr<Report> rel;
    std::unique_ptr<TFRelatorio> janela;
};

// ---------------------------------------------------------------- start-up and the data module

TEST_F(UdmRelatoriosTest, StartUpCreatesTheModuleAndAHiddenManagerOpeningNothing) {
    // No data module exists before start-up. ObjetosRelatorio creates the module and a hidden
    // manager that last for its own lifetime, does not connect the given TDM, and clears both
    // globals when it goes out of scope.
    ASSERT_EQ(dmRelatorios(), nullptr);
    shell::TDM fresco;
    {
        ObjetosRelatorio inicio(fresco);
        ASSERT_NE(dmRelatorios(), nullptr);
        EXPECT_EQ(&dmRelatorios()->DM(), &fresco);
        ASSERT_NE(FRelatorio(), nullptr);
        EXPECT_FALSE(FRelatorio()->isVisible());
        EXPECT_FALSE(fresco.Connected());
    }
    EXPECT_EQ(dmRelatorios(), nullptr);
    EXPECT_EQ(FRelatorio(), nullptr);
}

TEST_F(UdmRelatoriosTest, BuildInfoIsTheProgramVersion) {
    TdmRelatorios d(*dm);
    EXPECT_EQ(d.GetBuildInfoDM(), shell::GetBuildInfo());
}

// Rows that are not the default, and defaults of another window, leave the report's layout alone.
// A default of this window replaces the layout but keeps the report's name.
TEST_F(UdmRelatoriosTest, DefaultLayoutReplacesTheReportsLayoutOfItsWindowOnly) {
    TdmRelatorios d(*dm);
    insere(QStringLiteral("Não padrão"), layoutCom(QStringLiteral("Não padrão")));
    insere(QStringLiteral("Outra janela"), layoutCom(QStringLiteral("Outra janela")), QStringLiteral("S"), {},
           QStringLiteral("FRMOUTRA"));
    d.CarregarLayoutPadrao(nullptr, kForm.toLower(), *rel);
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Original"));  // no default: the layout it has

    insere(QStringLiteral("Padrão"), layoutCom(QStringLiteral("Guardado")), QStringLiteral("S"));
    d.CarregarLayoutPadrao(nullptr, kForm.toLower(), *rel);
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Guardado"));
    EXPECT_EQ(rel->name, QStringLiteral("RelTeste"));
    EXPECT_EQ(d.nroScript(), QStringLiteral("77"));
}

// A default row that cannot be read gives one box. The box names the row, explains why the bytes
// could not be used, and says the original layout will be printed. The report keeps its own title.
TEST_F(UdmRelatoriosTest, UnreadableDefaultIsExplainedAndTheReportPrintsItsOwnLayout) {
    ui::MessageBox::Recorder boxes;
    TdmRelatorios d(*dm);
    struct Caso {
        QByteArray bytes;
        QString trecho;
    };
    const Caso casos[] = {
        {QByteArray("TPF0\x0bTppReport\x08RELATORIO"), QStringLiteral("gerador de relatórios anterior")},
        {QByteArray("object ppReport1: TppReport\r\n  end"),
         QStringLiteral("gerador de relatórios anterior")},
        {QByteArray("qualquer coisa"), QStringLiteral("não pode ser lido")},
    };
    for (const Caso& c : casos) {
        // Only one row per case, so the box always names the row just inserted.
        dm->Conexao().execute(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        insere(QStringLiteral("Antigo"), c.bytes, QStringLiteral("S"));
        boxes.clear();
        d.CarregarLayoutPadrao(nullptr, kForm, *rel);
        ASSERT_EQ(boxes.boxes().size(), 1) << c.bytes.constData();
        EXPECT_TRUE(boxes.texts().first().contains(c.trecho)) << boxes.texts().first().toStdString();
        EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("\"Antigo\"")));
        EXPECT_TRUE(boxes.texts().first().endsWith(
            QStringLiteral("O relatório será impresso com o layout original.")));
        EXPECT_EQ(tituloDe(*rel), QStringLiteral("Original"));
    }
}

// The two footer lines are added only while the client setting is 'S', whether or not a default
// replaced the layout, and repeated loads never add them twice. Once the setting returns to 'N',
// they are removed.
TEST_F(UdmRelatoriosTest, FooterLinesAreAddedOnceOnlyWhenTheClientAsks) {
    TdmRelatorios d(*dm);
    auto rodape = [&] {
        QStringList nomes;
        for (const auto& e : rel->pageFooter().elements())
            nomes << e->name;
        return nomes;
    };
    d.CarregarLayoutPadrao(nullptr, kForm, *rel);
    EXPECT_EQ(rodape(), QStringList{QStringLiteral("lblPagina")});

    dm->Conexao().execute(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'S'"));
    insere(QStringLiteral("Padrão"), layoutCom(QStringLiteral("Guardado")), QStringLiteral("S"));
    // Three loads in a row must still leave one line of each.
    for (int vez = 0; vez < 3; ++vez)
        d.CarregarLayoutPadrao(nullptr, kForm, *rel);
    // Once more without a default that replaces the layout: still one line of each.
    dm->Conexao().execute(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N'"));
    d.CarregarLayoutPadrao(nullptr, kForm, *rel);
    d.CarregarLayoutPadrao(nullptr, kForm, *rel);
    EXPECT_EQ(rodape(), (QStringList{QStringLiteral("lblPagina"), QStringLiteral("lblRodapeSistema"),
                                     QStringLiteral("lblRodapeDataHora")}));
    // The footer grows to at least 10 so the lines at heights 3 and 6 fit.
    EXPECT_GE(rel->pageFooter().height, 10.0);

    const auto* sistema = rel->find<Label>(QStringLiteral("lblRodapeSistema"));
    const auto* dataHora = rel->find<Label>(QStringLiteral("lblRodapeDataHora"));
    // The program's base name in lower case, which the system line shows between the fixed text
    // and the build info.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
    EXPECT_EQ(sistema->text, QStringLiteral("Dranotek S/C Ltda. Software - (") + programa +
                                 QStringLiteral(" - ") + shell::GetBuildInfo() + QStringLiteral(" - 77)"));
    EXPECT_EQ(sistema->font.family, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(sistema->font.pointSize, 8.0);
    EXPECT_EQ(sistema->rect.topLeft(), QPointF(20.0, 3.0));
    EXPECT_EQ(dataHora->font.pointSize, 7.0);
    EXPECT_EQ(dataHora->rect.topLeft(), QPointF(20.0, 6.0));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                    .match(dataHora->text)
                    .hasMatch())
        << dataHora->text.toStdString();
    EXPECT_GT(sistema->rect.width(), 50.0);  // sized to its text

    // The line is in the page footer, so running the report prints it once on each page.
    const report::Document doc = rel->run();
    EXPECT_EQ(textos(doc, QStringLiteral("lblRodapeSistema")).size(), doc.pageCount());

    // The client stops asking: the lines go.
    dm->Conexao().execute(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = 'N'"));
    d.CarregarLayoutPadrao(nullptr, kForm, *rel);
    EXPECT_EQ(rodape(), QStringList{QStringLiteral("lblPagina")});
}

TEST_F(UdmRelatoriosTest, PrinterFontsBecomeSystemFontsAndDatesCountFrom1899) {
    // Printer font names map to system families: Roman to a serif family, Draft to a monospaced
    // one, and other names unchanged.
    EXPECT_EQ(familiaDaFonte(QStringLiteral("Roman 20cpi")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(familiaDaFonte(QStringLiteral("Roman 6cpi")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(familiaDaFonte(QStringLiteral("Draft 10cpi")), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(familiaDaFonte(QStringLiteral("Arial")), QStringLiteral("Arial"));
    const QDateTime momento(QDate(2014, 3, 31), QTime(18, 0));
    // The fraction .75 of a day is 18 hours, so 18:00 gives the .75 after the whole days, and the
    // reverse call gets the same moment back.
    EXPECT_DOUBLE_EQ(paraDiasDesde1899(momento), 41729.75);
    EXPECT_EQ(deDiasDesde1899(41729.75), momento);
}

// The manager is opened modally and blocks inside AbrirGerenciadorLayout. A 50 ms timer waits
// until it is visible, records its state, and clicks Sair. After the call, the global manager is
// freed and no backdrop level is left in use.
TEST_F(UdmRelatoriosTest, OpeningTheManagerShowsItModallyAndFreesItAfterwards) {
    TdmRelatorios d(*dm);
    insere(QStringLiteral("Um"), layoutCom(QStringLiteral("Um")));
    QString formulario;
    QStringList lista;
    bool viuOriginalAParte = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TFRelatorio* f = FRelatorio();
        // Until the window is up, each tick returns and waits for the next one.
        if (!f || !f->isVisible())
            return;
        poll.stop();
        formulario = f->Formulario;
        lista.clear();
        for (int i = 0; i < f->lvRelatorios->topLevelItemCount(); ++i)
            lista << f->lvRelatorios->topLevelItem(i)->text(0);
        viuOriginalAParte =
            f->Rel_Original != rel.get() && tituloDe(*f->Rel_Original) == QStringLiteral("Original");
        f->btnSair->click();
    });
    poll.start();
    d.AbrirGerenciadorLayout(kForm.toLower(), QStringLiteral("LISTA"), *rel, *rel);
    EXPECT_EQ(formulario, kForm);
    EXPECT_EQ(lista, QStringList{QStringLiteral("Um")});
    EXPECT_TRUE(viuOriginalAParte);  // with a file name the built-in layout is kept apart
    EXPECT_EQ(FRelatorio(), nullptr);
    EXPECT_EQ(shell::ui::backdropLevelsInUse(), 0);
}

// ---------------------------------------------------------------- the manager

TEST_F(UdmRelatoriosTest, ListShowsTheRowsOfTheReportInNameOrder) {
    const int b = insere(QStringLiteral("Beta"), layoutCom(QStringLiteral("B")), QStringLiteral("S"));
    insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")));
    insere(QStringLiteral("Outra janela"), layoutCom(QStringLiteral("X")), QStringLiteral("N"), {},
           QStringLiteral("FRMOUTRA"));
    insere(QStringLiteral("Outro relatório"), layoutCom(QStringLiteral("X")), QStringLiteral("N"), {}, kForm,
           QStringLiteral("OUTRO"));
    insere(QStringLiteral("Outra pasta"), layoutCom(QStringLiteral("X")), QStringLiteral("N"), {}, kForm,
           QStringLiteral("RELTESTE"), 1);
    abre();
    EXPECT_EQ(nomesNaLista(), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    const QTreeWidgetItem* beta = janela->lvRelatorios->topLevelItem(1);
    EXPECT_EQ(beta->text(1), deDiasDesde1899(46005.5).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    EXPECT_EQ(beta->text(1), QStringLiteral("14/12/2025 12:00"));
    EXPECT_EQ(beta->text(2), QStringLiteral("S"));
    EXPECT_EQ(beta->data(0, Qt::UserRole).toInt(), b);
    EXPECT_EQ(janela->codigoSelecionado(), 0);
    EXPECT_FALSE(janela->modoEdicao());
    EXPECT_TRUE(janela->btnCancelar->isEnabled());
    EXPECT_FALSE(janela->BtnOK->isEnabled());
}

// Selecting a row loads its layout into the report and previews it. Each zoom button changes the
// zoom by 5 percent, and Cancel clears the preview.
TEST_F(UdmRelatoriosTest, SelectingAnItemLoadsItsLayoutAndPreviewsIt) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("Do Alfa")));
    abre();
    seleciona(a);
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Do Alfa"));
    EXPECT_EQ(janela->codigoSelecionado(), a);
    ASSERT_GE(janela->visualizacao().pageCount(), 1);
    EXPECT_EQ(textos(janela->visualizacao(), QStringLiteral("lblTitulo")),
              QStringList{QStringLiteral("Do Alfa")});
    EXPECT_EQ(janela->statusText(), QStringLiteral("Página 1 de 1"));

    const int zoom = janela->zoomPercent();
    janela->btnZM->click();
    EXPECT_EQ(janela->zoomPercent(), zoom + 5);
    janela->btnZN->click();
    janela->btnZN->click();
    EXPECT_EQ(janela->zoomPercent(), zoom - 5);
    janela->btnCancelar->click();
    EXPECT_EQ(janela->statusText(), QStringLiteral("Visualização Cancelada"));
    EXPECT_EQ(janela->visualizacao().pageCount(), 0);
}

// Incluir asks for a name. A blank name is refused with a box and the name is asked again, so two
// answers are queued. The second answer is stored trimmed, along with the built-in layout, and the
// window enters edit mode until OK is pressed.
TEST_F(UdmRelatoriosTest, IncluirStoresTheBuiltInLayoutUnderANewNumber) {
    ui::MessageBox::Recorder boxes;
    auto original = relatorioTeste(QStringLiteral("Embutido"));
    abre(original.get());
    PerguntaNome::setNextAnswer(QStringLiteral("   "));
    PerguntaNome::setNextAnswer(QStringLiteral("  Meu layout "));
    janela->BtnNovoClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nome de Relatório Inválido")});
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Validação"));
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Embutido"));
    EXPECT_EQ(rel->name, QStringLiteral("RelTeste"));

    const std::vector<Linha> ls = linhas();
    ASSERT_EQ(ls.size(), 1u);
    const Linha& l = ls.front();
    EXPECT_GT(l.codigo, 0);  // numbered by the table, read back into the list
    EXPECT_EQ(janela->codigoSelecionado(), l.codigo);
    EXPECT_EQ(l.nome, QStringLiteral("Meu layout"));
    EXPECT_EQ(l.padrao, QStringLiteral("N"));
    EXPECT_EQ(l.formulario, kForm);
    EXPECT_EQ(l.componente, QStringLiteral("RELTESTE"));
    EXPECT_EQ(l.tipo, 1);
    EXPECT_TRUE(l.chave.isNull());
    // 0.01 of a day is 14.4 minutes, enough tolerance for the time the save takes.
    EXPECT_NEAR(l.modificado, paraDiasDesde1899(QDateTime::currentDateTime()), 0.01);
    auto lido = report::loadLayout(l.layout);
    EXPECT_EQ(tituloDe(*lido), QStringLiteral("Embutido"));
    EXPECT_EQ(nomesNaLista(), QStringList{QStringLiteral("Meu layout")});
    EXPECT_TRUE(janela->modoEdicao());
    EXPECT_TRUE(janela->BtnOK->isEnabled());
    EXPECT_FALSE(janela->btnCancelar->isEnabled());

    // Two more: each its own number.
    PerguntaNome::setNextAnswer(QStringLiteral("Segundo"));
    janela->BtnNovoClick();
    EXPECT_EQ(linhas().size(), 2u);
    // Each Incluir gets a higher code than the one before.
    EXPECT_GT(linhas().back().codigo, l.codigo);

    boxes.clear();
    janela->BtnOKClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Informações salvas com sucesso!")});
    EXPECT_FALSE(janela->modoEdicao());
}

// Cancelling the name ends both Incluir and load-from-file with the same box, and stores nothing.
// The file name is queued for both actions and cleared after each, so an unused answer does not
// reach the next one.
TEST_F(UdmRelatoriosTest, CancellingTheNameStoresNothing) {
    ui::MessageBox::Recorder boxes;
    abre();
    for (auto acao : {&TFRelatorio::BtnNovoClick, &TFRelatorio::CarregardeArquivo1Click}) {
        boxes.clear();
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("x.RTM"));
        report::saveLayoutFile(*rel, arquivo);
        ui::FileDialog::setNextFileName(arquivo);
        PerguntaNome::setNextAnswer(std::nullopt);
        ((*janela).*acao)();
        ui::FileDialog::clearNextAnswers();
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo")});
        EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(linhas().empty());
        EXPECT_FALSE(janela->modoEdicao());
    }
}

// Alterar with nothing selected opens no designer. After the designer returns true, "No" leaves
// the stored row alone and "Yes" stores the new layout while keeping the modification time. A
// designer that returns false asks nothing.
TEST_F(UdmRelatoriosTest, AlterarOpensTheDesignerAndSavesOnYes) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("Antes")));
    abre();
    int aberturas = 0;
    janela->setDesigner([&](Report& r, QWidget*) {
        ++aberturas;
        EXPECT_EQ(tituloDe(r), QStringLiteral("Antes"));
        r.find<Label>(QStringLiteral("lblTitulo"))->text = QStringLiteral("Depois");
        return true;
    });
    janela->BtnAlterarClick();  // nothing selected
    EXPECT_EQ(aberturas, 0);

    seleciona(a);
    ui::MessageBox::Recorder boxes;
    ui::MessageBox::setNextAnswer(QMessageBox::No);
    janela->BtnAlterarClick();
    EXPECT_EQ(aberturas, 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Salvar alterações"));
    EXPECT_EQ(boxes.texts().first(),
              QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"));
    EXPECT_EQ(tituloDe(*report::loadLayout(linha(a).layout)), QStringLiteral("Antes"));

    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnAlterarClick();
    EXPECT_EQ(tituloDe(*report::loadLayout(linha(a).layout)), QStringLiteral("Depois"));
    EXPECT_EQ(linha(a).modificado, 46005.5);  // keeps the creation time
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Depois"));

    // "Cancelar" in the designer: no question, nothing written.
    janela->setDesigner([](Report&, QWidget*) { return false; });
    boxes.clear();
    janela->BtnAlterarClick();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(tituloDe(*report::loadLayout(linha(a).layout)), QStringLiteral("Depois"));
}

// Two rows share a name, and every operation must act on the selected code only, leaving the other
// row unchanged.
TEST_F(UdmRelatoriosTest, OneNameTwiceEachOperationActsOnTheSelectedRow) {
    const int primeiro = insere(QStringLiteral("Igual"), layoutCom(QStringLiteral("Primeiro")));
    const int segundo = insere(QStringLiteral("Igual"), layoutCom(QStringLiteral("Segundo")));
    abre();
    ui::MessageBox::Recorder boxes;

    seleciona(segundo);
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Segundo"));

    janela->setDesigner([](Report& r, QWidget*) {
        r.find<Label>(QStringLiteral("lblTitulo"))->text = QStringLiteral("Segundo alterado");
        return true;
    });
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnAlterarClick();
    EXPECT_EQ(tituloDe(*report::loadLayout(linha(segundo).layout)), QStringLiteral("Segundo alterado"));
    EXPECT_EQ(tituloDe(*report::loadLayout(linha(primeiro).layout)), QStringLiteral("Primeiro"));

    PerguntaNome::setNextAnswer(QStringLiteral("Renomeado"));
    janela->Renomear1Click();
    EXPECT_EQ(linha(segundo).nome, QStringLiteral("Renomeado"));
    EXPECT_EQ(linha(primeiro).nome, QStringLiteral("Igual"));
    EXPECT_EQ(janela->lvRelatorios->currentItem()->text(0), QStringLiteral("Renomeado"));

    seleciona(segundo);
    janela->BtnPadraoClick();
    EXPECT_EQ(linha(segundo).padrao, QStringLiteral("S"));
    EXPECT_EQ(linha(primeiro).padrao, QStringLiteral("N"));

    janela->PreencheRelatorios();
    dm->Conexao().execute(QStringLiteral("UPDATE RB_RELATORIOS SET NOME = 'Igual'"));
    // Giving both rows the same name again and rebuilding the list; the selection must still pick
    // the second code, not the first row with that name.
    janela->PreencheRelatorios();
    seleciona(segundo);
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnExcluirClick();
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas().front().codigo, primeiro);
    EXPECT_EQ(nomesNaLista(), QStringList{QStringLiteral("Igual")});
    EXPECT_EQ(janela->codigoSelecionado(), 0);
}

// Excluir deletes only after "Yes". Once the row is gone, the list and the preview are empty.
TEST_F(UdmRelatoriosTest, ExcluirAsksFirst) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")));
    abre();
    seleciona(a);
    ui::MessageBox::Recorder boxes;
    ui::MessageBox::setNextAnswer(QMessageBox::No);
    janela->BtnExcluirClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Excluir Relatório"));
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("Confirma Exclusão do Relatório Selecionado?"));
    EXPECT_EQ(linhas().size(), 1u);
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnExcluirClick();
    EXPECT_TRUE(linhas().empty());
    EXPECT_TRUE(nomesNaLista().isEmpty());
    EXPECT_EQ(janela->visualizacao().pageCount(), 0);
}

// A row with a non-null key is locked: Alterar, Excluir and Renomear refuse with an information
// box and point to Copiar. The copy has a null key, the same layout bytes, and is not the default.
// Padrão still works on the locked row.
TEST_F(UdmRelatoriosTest, LockedRowsRefuseChangesButCopyAndDefault) {
    const int travado = insere(QStringLiteral("Do fornecedor"), layoutCom(QStringLiteral("Fornecedor")),
                               QStringLiteral("N"), 5);
    abre();
    seleciona(travado);
    ui::MessageBox::Recorder boxes;
    bool abriu = false;
    janela->setDesigner([&](Report&, QWidget*) { return abriu = true; });
    const QString copiar = QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");
    struct Caso {
        void (TFRelatorio::*acao)();
        QString texto;
    };
    const Caso casos[] = {
        {&TFRelatorio::BtnAlterarClick, QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r") +
                                            copiar + QStringLiteral(" e Salve com outro nome!")},
        {&TFRelatorio::BtnExcluirClick, QStringLiteral("Esse Relatório não Pode ser Excluído\r") + copiar},
        {&TFRelatorio::Renomear1Click, QStringLiteral("Esse Relatório não Pode Sofre Alteração\r") + copiar},
    };
    for (const Caso& c : casos) {
        boxes.clear();
        // Answers are queued as if the user agreed, so the single refusal box proves the action
        // stops before asking anything. They are cleared afterwards so they cannot reach the next
        // case.
        PerguntaNome::setNextAnswer(QStringLiteral("Novo nome"));
        ui::MessageBox::setNextAnswer(QMessageBox::Yes);
        ((*janela).*c.acao)();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.texts().first(), c.texto);
        EXPECT_EQ(boxes.boxes().first().box.icon, QMessageBox::Information);
        PerguntaNome::clearNextAnswers();
        ui::MessageBox::clearNextAnswers();
    }
    EXPECT_FALSE(abriu);
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linha(travado).nome, QStringLiteral("Do fornecedor"));

    // A copy is editable; the locked row may be the default.
    PerguntaNome::setNextAnswer(QStringLiteral("Minha cópia"));
    janela->Copiar1Click();
    ASSERT_EQ(linhas().size(), 2u);
    const Linha copia = linhas().back();
    EXPECT_EQ(copia.nome, QStringLiteral("Minha cópia"));
    EXPECT_TRUE(copia.chave.isNull());
    EXPECT_EQ(copia.layout, linha(travado).layout);
    EXPECT_EQ(copia.padrao, QStringLiteral("N"));
    EXPECT_EQ(copia.formulario, kForm);
    EXPECT_EQ(copia.componente, QStringLiteral("RELTESTE"));
    EXPECT_EQ(nomesNaLista(), (QStringList{QStringLiteral("Do fornecedor"), QStringLiteral("Minha cópia")}));

    seleciona(travado);
    janela->BtnPadraoClick();
    EXPECT_EQ(linha(travado).padrao, QStringLiteral("S"));
}

// Padrão makes the selected row the only default. With nothing selected, it clears every default
// of the list.
TEST_F(UdmRelatoriosTest, PadraoMarksTheSelectedRowOrClearsEveryDefault) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")), QStringLiteral("S"));
    const int b = insere(QStringLiteral("Beta"), layoutCom(QStringLiteral("B")));
    abre();
    seleciona(b);
    janela->BtnPadraoClick();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("N"));
    EXPECT_EQ(linha(b).padrao, QStringLiteral("S"));
    EXPECT_EQ(janela->lvRelatorios->topLevelItem(1)->text(2), QStringLiteral("S"));

    // The first click rebuilt the list, which drops the selection.
    janela->BtnPadraoClick();  // the list was rebuilt: nothing selected
    EXPECT_EQ(linha(a).padrao, QStringLiteral("N"));
    EXPECT_EQ(linha(b).padrao, QStringLiteral("N"));
}

// With no stored layout, Original does nothing. Otherwise it asks first: "No" keeps the default,
// and "Yes" clears it and reports that the previous screen must be closed.
TEST_F(UdmRelatoriosTest, OriginalClearsTheDefaultAfterTheQuestion) {
    ui::MessageBox::Recorder boxes;
    abre();
    janela->btnOriginalClick();  // no stored layout: nothing
    EXPECT_TRUE(boxes.boxes().isEmpty());

    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")), QStringLiteral("S"));
    janela->PreencheRelatorios();
    ui::MessageBox::setNextAnswer(QMessageBox::No);
    janela->btnOriginalClick();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("S"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"));

    boxes.clear();
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->btnOriginalClick();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("N"));
    EXPECT_EQ(
        boxes.texts().last(),
        QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."));
}

// Cancelling the rename shows no box. A name made only of spaces is refused, and the old name
// stays.
TEST_F(UdmRelatoriosTest, RenomearRefusesABlankNameAndKeepsItOnCancel) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")));
    abre();
    seleciona(a);
    ui::MessageBox::Recorder boxes;
    PerguntaNome::setNextAnswer(std::nullopt);
    janela->Renomear1Click();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    PerguntaNome::setNextAnswer(QStringLiteral("  "));
    janela->Renomear1Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nome de Relatório Inválido")});
    EXPECT_EQ(linha(a).nome, QStringLiteral("Alfa"));
}

TEST_F(UdmRelatoriosTest, SavingToAFileProposesACleanName) {
    // Punctuation is removed and spaces are kept, then .RTM is added. For example, "032014 -
    // (geral)" loses '-', '(' and ')' and becomes "032014  geral" with two spaces, and "x,y.z"
    // becomes "xyz".
    EXPECT_EQ(TFRelatorio::nomeArquivoProposto(
                  QStringLiteral("Despesa: 03/2014 - (geral) [a] {b} |c| \"d\" x,y.z *´")),
              QStringLiteral("Despesa 032014  geral a b c d xyz .RTM"));

    const int a = insere(QStringLiteral("Relação: pagos/2014"), layoutCom(QStringLiteral("No arquivo")));
    abre();
    ui::MessageBox::Recorder boxes;
    // Saving with nothing selected only shows a Validação box.
    janela->SalvaremArquivo1Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selecione um Relatório")});
    EXPECT_EQ(boxes.boxes().first().box.caption, QStringLiteral("Validação"));

    seleciona(a);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("saida"));
    ui::FileDialog::setNextFileName(arquivo);
    janela->SalvaremArquivo1Click();
    // The chosen name had no extension, so .RTM was added to it.
    ASSERT_TRUE(QFile::exists(arquivo + QStringLiteral(".RTM")));
    EXPECT_EQ(tituloDe(*report::loadLayoutFile(arquivo + QStringLiteral(".RTM"))),
              QStringLiteral("No arquivo"));
}

// A file of this program is stored byte for byte under the name given, and it is loaded into the
// report without renaming it. Each file that cannot be read gives one box and stores nothing.
// Cancelling the file dialog asks for no name.
TEST_F(UdmRelatoriosTest, LoadingFromAFileStoresOnlyLayoutsOfThisProgram) {
    QTemporaryDir dir;
    const QString nosso = dir.filePath(QStringLiteral("nosso.RTM"));
    report::saveLayoutFile(*relatorioTeste(QStringLiteral("Do arquivo")), nosso);
    abre();
    ui::MessageBox::Recorder boxes;
    ui::FileDialog::setNextFileName(nosso);
    PerguntaNome::setNextAnswer(QStringLiteral("Importado"));
    janela->CarregardeArquivo1Click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(linhas().size(), 1u);
    EXPECT_EQ(linhas().front().nome, QStringLiteral("Importado"));
    EXPECT_EQ(linhas().front().componente, QStringLiteral("RELTESTE"));
    QFile f(nosso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(linhas().front().layout, f.readAll());
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Do arquivo"));
    EXPECT_EQ(rel->name, QStringLiteral("RelTeste"));

    struct Caso {
        QString arquivo;
        QByteArray bytes;
        QString trecho;
    };
    const Caso casos[] = {
        {QStringLiteral("antigo.RTM"), QByteArray("TPF0\x0bTppReport\x00\x01", 16),
         QStringLiteral("gerador de relatórios anterior")},
        {QStringLiteral("texto.RTM"), QByteArray("não é um layout"), QStringLiteral("não pode ser lido")},
    };
    for (const Caso& c : casos) {
        const QString caminho = dir.filePath(c.arquivo);
        QFile out(caminho);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        boxes.clear();
        ui::FileDialog::setNextFileName(caminho);
        PerguntaNome::setNextAnswer(QStringLiteral("Não entra"));
        janela->CarregardeArquivo1Click();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.arquivo.toStdString();
        EXPECT_TRUE(boxes.texts().first().contains(c.trecho)) << boxes.texts().first().toStdString();
        EXPECT_EQ(linhas().size(), 1u);
        EXPECT_EQ(tituloDe(*rel), QStringLiteral("Do arquivo"));
    }

    // Cancel in the file dialog: nothing asked, nothing stored.
    boxes.clear();
    // An empty file name stands for Cancel in the file dialog.
    ui::FileDialog::setNextFileName(QString());
    janela->CarregardeArquivo1Click();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(linhas().size(), 1u);
}

TEST_F(UdmRelatoriosTest, RowsOfTheFormerDesignerAreListedExplainedRenamedAndDeleted) {
    // The explicit length keeps the array at exactly 14 bytes.
    const int antigo = insere(QStringLiteral("Antigo"), QByteArray("TPF0\x0bTppReport", 14));
    abre();
    EXPECT_EQ(nomesNaLista(), QStringList{QStringLiteral("Antigo")});
    ui::MessageBox::Recorder boxes;
    // Selecting such a row only explains it: the report keeps its layout and nothing is previewed.
    seleciona(antigo);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("gerador de relatórios anterior")));
    EXPECT_EQ(tituloDe(*rel), QStringLiteral("Original"));
    EXPECT_EQ(janela->visualizacao().pageCount(), 0);

    bool abriu = false;
    janela->setDesigner([&](Report&, QWidget*) { return abriu = true; });
    boxes.clear();
    // Alterar refuses such a row without opening the designer, while rename and delete still work.
    janela->BtnAlterarClick();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(boxes.boxes().size(), 1);

    PerguntaNome::setNextAnswer(QStringLiteral("Antigo renomeado"));
    janela->Renomear1Click();
    EXPECT_EQ(linha(antigo).nome, QStringLiteral("Antigo renomeado"));

    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnExcluirClick();
    EXPECT_TRUE(linhas().empty());
}

// Padrão changes two rows. Another connection holds one of them, and a lock wait of 0 makes the
// update fail at once instead of waiting. Both rows and the list must stay as they were, with no
// pending change and no open transaction.
TEST_F(UdmRelatoriosTest, AFailedSaveIsRolledBackWhole) {
    const int a = insere(QStringLiteral("Alfa"), layoutCom(QStringLiteral("A")), QStringLiteral("S"));
    const int b = insere(QStringLiteral("Beta"), layoutCom(QStringLiteral("B")));
    abre();
    seleciona(b);
    dm->Conexao().setLockWaitLimit(std::chrono::milliseconds(0));
    std::unique_ptr<db::Connection> outro = dm->AttachSecond();
    {
        // Someone else holds row Alfa.
        db::Transaction segura(*outro);
        // The holding transaction stays open until the end of the block, and the row stays locked
        // for that long.
        segura.execute(QStringLiteral("UPDATE RB_RELATORIOS SET NOME = NOME WHERE CODIGO = ?"), {a});
        ui::MessageBox::Recorder boxes;
        janela->BtnPadraoClick();
        EXPECT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(janela->cdsItem().changeCount(), 0);
        EXPECT_EQ(dm->TD2.InTransaction(), false);
    }
    // Neither row changed: Beta did not become the default alone.
    EXPECT_EQ(linha(a).padrao, QStringLiteral("S"));
    EXPECT_EQ(linha(b).padrao, QStringLiteral("N"));
    EXPECT_EQ(janela->lvRelatorios->topLevelItem(0)->text(2), QStringLiteral("S"));
    EXPECT_EQ(janela->lvRelatorios->topLevelItem(1)->text(2), QStringLiteral("N"));

    // The same operation goes through once the row is free.
    seleciona(b);
    janela->BtnPadraoClick();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("N"));
    EXPECT_EQ(linha(b).padrao, QStringLiteral("S"));
}

// Goes through each button's click() and each menu action's trigger(), not the handlers, to check
// that every one is wired to its event.
TEST_F(UdmRelatoriosTest, EveryButtonAndMenuItemRunsItsEvent) {
    abre();
    ui::MessageBox::Recorder boxes;
    QTemporaryDir dir;
    bool desenhou = false;
    janela->setDesigner([&](Report&, QWidget*) { return desenhou = true; });

    PerguntaNome::setNextAnswer(QStringLiteral("Pelo botão"));
    janela->BtnNovo->click();
    ASSERT_EQ(linhas().size(), 1u);
    const int a = linhas().front().codigo;
    janela->BtnOK->click();
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Informações salvas com sucesso!"));

    seleciona(a);
    PerguntaNome::setNextAnswer(QStringLiteral("Cópia pelo menu"));
    janela->Copiar1->trigger();
    EXPECT_EQ(linhas().size(), 2u);

    seleciona(a);
    PerguntaNome::setNextAnswer(QStringLiteral("Renomeado pelo menu"));
    janela->Renomear1->trigger();
    EXPECT_EQ(linha(a).nome, QStringLiteral("Renomeado pelo menu"));

    seleciona(a);
    ui::MessageBox::setNextAnswer(QMessageBox::No);
    janela->BtnAlterar->click();
    EXPECT_TRUE(desenhou);

    seleciona(a);
    janela->BtnPadrao->click();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("S"));
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->btnOriginal->click();
    EXPECT_EQ(linha(a).padrao, QStringLiteral("N"));

    seleciona(a);
    const QString arquivo = dir.filePath(QStringLiteral("menu.RTM"));
    ui::FileDialog::setNextFileName(arquivo);
    janela->SalvaremArquivo1->trigger();
    ASSERT_TRUE(QFile::exists(arquivo));
    ui::FileDialog::setNextFileName(arquivo);
    PerguntaNome::setNextAnswer(QStringLiteral("Do menu"));
    janela->CarregardeArquivo1->trigger();
    EXPECT_EQ(linhas().size(), 3u);

    seleciona(a);
    ui::MessageBox::setNextAnswer(QMessageBox::Yes);
    janela->BtnExcluir->click();
    EXPECT_EQ(linhas().size(), 2u);
    // The deleted row is no longer found, so linha returns code 0.
    EXPECT_EQ(linha(a).codigo, 0);
}

// Sair hides the window and closes its item dataset.
TEST_F(UdmRelatoriosTest, SairClosesTheWindow) {
    abre();
    janela->show();
    QApplication::processEvents();
    EXPECT_TRUE(janela->isVisible());
    janela->btnSair->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->cdsItem().isActive());
}

}  // namespace
}  // namespace karvo::reports::test
