// The record of sendings to the court: list and edit states, a sending created, changed and deleted
// (only on Yes), refused saves and deletes reported, the month check, and the printed list.
#include "config/registers/UCadTceEnvio.h"
#include "../ConfigFixture.h"
#include "forms/DateEdit.h"
#include "platform/core/IniFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/report/Document.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/MessageBox.h"
#include "shell/FileVersion.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::forms::CellColors;
using karvo::ui::MessageBox;

namespace {

// Prefixes the window puts before the reason for a refused save or delete. The tests match only
// the prefix, and for saves they also require some text after it, so the wording of the reason
// itself is not pinned down.
const QString kErroSalvar = QStringLiteral("ERRO ao Salvar o Registro: ");
const QString kErroExcluir = QStringLiteral("ERRO ao Excluir o Registro: ");

// The texts an element printed, page after page.
QStringList textos(const report::Document& doc, const QString& elemento) {
    // Goes through pages in order and then items in order. A list comparison against the result
    // therefore also checks the order in which the report printed the texts. An element that
    // printed no text gives an empty list.
    QStringList t;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Text && item.elementName == elemento)
                t << item.text;
    return t;
}

// The pictures an element printed, page after page.
QList<QImage> figuras(const report::Document& doc, const QString& elemento) {
    // Same walk as textos, but for picture items. An empty list is how the footer tests assert
    // that no picture was printed.
    QList<QImage> f;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.kind == report::ItemKind::Picture && item.elementName == elemento)
                f << item.image;
    return f;
}

// Opening for writing truncates any existing file, and the QFile closes it when it leaves scope. A
// failed ASSERT here only returns from this helper; the calling test keeps running.
void writeTexto(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Each test gets a fresh installation, a recorder of message boxes and a shown window. Members are
// destroyed in reverse order, so the window goes before the recorder and the installation it
// reads. TearDown also drops the window explicitly.
class EnvioTest : public ::testing::Test {
  protected:
    // The footer keys of the installation's supplier section in the data folder.
    void rodape(const QString& figura, const QString& credito) {
        // The file name is appended with no separator, so this path relies on dados() already
        // ending in one.
        const QString caminho = inst.dados() + QStringLiteral("TCEMSPARAM.INI");
        IniFile ini = IniFile::load(caminho);
        ini.setValue(QStringLiteral("FORNECEDOR_SISTEMA"), QStringLiteral("FIGURA_RODAPE"), figura);
        ini.setValue(QStringLiteral("FORNECEDOR_SISTEMA"), QStringLiteral("CREDITO_RODAPE"), credito);
        // As in writeTexto, a failed save returns only from this helper, not from the test.
        ASSERT_TRUE(ini.save(caminho));
    }
    // "Imprimir": the document the preview showed.
    report::Document imprime() {
        report::Document impresso;
        // The hook copies the preview's document into the local before the click returns. If no
        // preview is shown, the default-constructed document comes back, and the caller's checks
        // on its texts then fail.
        w->setMostraPreview([&](report::PreviewWindow& preview) { impresso = preview.document(); });
        w->BtnImprimir->click();
        return impresso;
    }
    void SetUp() override {
        w = std::make_unique<TFrmCadTceEnvio>(*inst.dm);
        w->show();
        // Boxes raised while the window is built and shown are discarded here, so each test sees
        // only its own. The missing-state test rebuilds the window later precisely to record the
        // constructor's box.
        boxes.clear();
    }
    void TearDown() override {
        w.reset();
        // The queue of answers is static, so an answer a test queued but never used would
        // otherwise answer the next test's first question.
        MessageBox::clearNextAnswers();
    }

    void escolheEntidade(int indice) {
        w->ComboTipoENT->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt only sends on a user's choice.
        // Emitting it by hand runs the window's handler as a real pick would, loading that
        // entity's sendings.
        emit w->ComboTipoENT->activated(indice);
    }
    void vaiParaMes(int mes) {
        dataset::DataSet& l = w->cdsLista();
        // Relies on grid row numbers matching dataset rows, since the row found in the dataset is
        // selected by the same number in the grid's model.
        for (int row = 0; row < l.recordCount(); ++row)
            if (l.valueAt(row, l.fieldIndex("MES")).toInt() == mes) {
                w->Grade->setCurrentIndex(w->Grade->model()->index(row, 0));
                return;
            }
        // FAIL in a helper returns only from the helper, so the calling test goes on with the
        // previous selection.
        FAIL() << "no month " << mes;
    }
    int envios(int empresa) {
        // Counts straight in the table, bypassing the window's dataset, so only what was really
        // written counts.
        return inst.scalar("SELECT COUNT(*) FROM TCE_ENVIO WHERE EMPRESA = ?", {empresa}).toInt();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadTceEnvio> w;
};

TEST_F(EnvioTest, OpensInListStateWithNoEntityChosen) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Controle de Envios ao TCE"));
    EXPECT_EQ(w->est(), QStringLiteral("MS"));
    EXPECT_EQ(w->mexer(), QStringLiteral("2014"));
    ASSERT_EQ(w->ComboTipoENT->count(), 2);
    EXPECT_EQ(w->ComboTipoENT->itemText(0), QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL"));
    EXPECT_EQ(w->ComboTipoENT->itemText(1), QStringLiteral("0002 - CÂMARA MUNICIPAL DE VALE DO SOL"));
    EXPECT_EQ(w->ComboTipoENT->currentIndex(), -1);
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 0 Registros encontrados."));
    EXPECT_FALSE(w->cadastroVisivel());
    EXPECT_EQ(w->Paginas->currentWidget(), w->TabVisualizar);
    EXPECT_TRUE(w->BtnInserir->isEnabled());
    EXPECT_FALSE(w->BtnOk->isEnabled());
    EXPECT_FALSE(w->BtnCancel->isEnabled());
    EXPECT_TRUE(w->BtnImprimir->isEnabled());
    EXPECT_TRUE(w->BtnVoltar->isEnabled());
    EXPECT_FALSE(w->emEdicao());

    escolheEntidade(0);
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 2 Registros encontrados."));
    EXPECT_EQ(w->Grade->model()->rowCount(), 2);
}

TEST_F(EnvioTest, WithoutTheClientsStateTheWindowSaysSo) {
    inst.run("DELETE FROM CADCLI;");
    // Assigning destroys the SetUp window and builds a new one with no client row. Because boxes
    // is not cleared afterwards, the constructor's warning stays recorded.
    w = std::make_unique<TFrmCadTceEnvio>(*inst.dm);
    w->show();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("UF Não Registrada na Entidade")});
    EXPECT_TRUE(w->est().isEmpty());
}

TEST_F(EnvioTest, EveryActionAsksForAnEntityFirst) {
    w->BtnInserir->click();
    w->BtnAlterar->click();
    w->BtnExcluir->click();
    // With no entity chosen, each button only shows its own prompt, in click order, and none of
    // them enters edit state.
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Escolher Entidade para inclusão!", "Escolher Entidade para alteração!",
                           "Escolher Entidade para exclusão!"}));
    EXPECT_FALSE(w->emEdicao());
}

TEST_F(EnvioTest, InserirRecordsTheMonthSent) {
    escolheEntidade(1);
    w->BtnInserirClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_TRUE(w->cadastroVisivel());
    EXPECT_EQ(w->Paginas->currentWidget(), w->TabCadastro);
    EXPECT_FALSE(w->DbEmpresa->isEnabled());
    // Entity index 1 is code 2, and the company field is locked to it. The year comes from the
    // window's exercise, 2014.
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(w->DbAno->text(), QStringLiteral("2014"));
    EXPECT_EQ(w->LABELEMPRESA->text(), QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));
    EXPECT_FALSE(w->BtnInserir->isEnabled());
    QTest::keyClicks(w->DbMes, QStringLiteral("4"));
    // Digits are typed as day, month and year, so 10052014 becomes 10/05/2014, the date checked
    // later as QDate(2014, 5, 10).
    QTest::keyClicks(w->DbDtEnvio->edit(), QStringLiteral("10052014"));
    w->BtnOk->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_FALSE(w->cadastroVisivel());
    // The chamber's January and February (db/demo) and April.
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 3 Registros encontrados."));

    db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
    db::Statement s(
        inst.db().connection(),
        "SELECT UF, EMPRESA, ANO, MES, DTENVIO, VERSAO FROM TCE_ENVIO WHERE EMPRESA = 2 AND MES > 2");
    s.execute(tx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("MS"));
    EXPECT_EQ(s.value(1).toInt(), 2);
    EXPECT_EQ(s.value(2).toInt(), 2014);
    EXPECT_EQ(s.value(3).toInt(), 4);
    EXPECT_EQ(s.value(4).toDate(), QDate(2014, 5, 10));
    // A new sending is stamped with the running build's version.
    EXPECT_EQ(s.value(5).toString(), shell::GetBuildInfo());
    EXPECT_FALSE(s.next());
    tx.commit();
}

TEST_F(EnvioTest, AMonthOutsideOneToTwelveIsRefused) {
    escolheEntidade(1);
    w->BtnInserirClick();
    struct Caso {
        QString mes;
        bool recusado;
    };
    for (const Caso& c :
         {Caso{"0", true}, Caso{"13", true}, Caso{"1", false}, Caso{"12", false}, Caso{"", false}}) {
        boxes.clear();
        w->DbMes->selectAll();
        // Clears through the keyboard rather than by setText, so the editor's own edit handling
        // runs as it would for a user.
        QTest::keyClick(w->DbMes, Qt::Key_Backspace);
        QTest::keyClicks(w->DbMes, c.mes);
        // Called directly, as the field's focus leaving would call it.
        w->DbMesExit();
        EXPECT_EQ(boxes.texts(), c.recusado ? QStringList{"Mês Inválido"} : QStringList{})
            << c.mes.toStdString();
        EXPECT_EQ(w->DbMes->text(), c.recusado ? QString() : c.mes);
        // A refused month clears both the editor and the dataset field, so nothing invalid reaches
        // a save.
        EXPECT_EQ(inst.dm->CdsTceEnvio().isNull("MES"), c.recusado || c.mes.isEmpty());
    }
}

TEST_F(EnvioTest, AlterarChangesOnlyTheDateOfTheSelectedSending) {
    escolheEntidade(0);
    vaiParaMes(2);
    w->BtnAlterarClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_TRUE(w->cadastroVisivel());
    EXPECT_FALSE(w->DbAno->isEnabled());
    // Year and month are locked while altering, so only the date can change and the sending keeps
    // its key.
    EXPECT_FALSE(w->DbMes->isEnabled());
    EXPECT_EQ(w->DbMes->text(), QStringLiteral("2"));
    // The editor holds the stored date, so it is cleared first; typing onto it would otherwise mix
    // the digits.
    w->DbDtEnvio->edit()->clear();
    QTest::keyClicks(w->DbDtEnvio->edit(), QStringLiteral("15032014"));
    w->BtnOkClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inst.scalar("SELECT DTENVIO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = 2").toDate(),
              QDate(2014, 3, 15));
    // The other month's date (2014-02-10) must stay unchanged, proving the save touched only the
    // selected row.
    EXPECT_EQ(inst.scalar("SELECT DTENVIO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = 1").toDate(),
              QDate(2014, 2, 10));
    // An edit keeps the stored version instead of restamping the build's version, unlike the
    // insert above.
    EXPECT_EQ(inst.scalar("SELECT VERSAO FROM TCE_ENVIO WHERE EMPRESA = 1 AND MES = 2").toString(),
              QStringLiteral("8.0.1.0"));
    // After the save the key fields are unlocked again for the next insert.
    EXPECT_TRUE(w->DbAno->isEnabled());
    EXPECT_TRUE(w->DbMes->isEnabled());

    // A double click on a row does the same.
    vaiParaMes(1);
    w->GradeDblClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->DbMes->text(), QStringLiteral("1"));
    w->BtnCancelClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->LABELEMPRESA->text().isEmpty());
}

TEST_F(EnvioTest, ARefusedSaveIsReportedAndTheWindowStaysInEditState) {
    escolheEntidade(0);
    w->BtnInserirClick();
    // Month 1 already exists for entity 1, so the database refuses the row.
    QTest::keyClicks(w->DbMes, QStringLiteral("1"));  // already recorded
    QTest::keyClicks(w->DbDtEnvio->edit(), QStringLiteral("11022014"));
    w->BtnOkClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    const karvo::ui::Box& erro = boxes.boxes().at(0).box;
    EXPECT_TRUE(erro.text.startsWith(kErroSalvar)) << erro.text.toStdString();
    EXPECT_GT(erro.text.size(), kErroSalvar.size());
    EXPECT_EQ(erro.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(erro.icon, QMessageBox::Critical);
    EXPECT_TRUE(w->emEdicao());
    EXPECT_TRUE(w->cadastroVisivel());
    // Still two rows: the refused insert was not written, yet the form stays open for correction.
    EXPECT_EQ(envios(1), 2);

    // Corrected, it saves.
    boxes.clear();
    w->DbMes->clear();
    // Month 3 is free, so the same open insert now saves and the count rises to 3.
    QTest::keyClicks(w->DbMes, QStringLiteral("3"));
    w->BtnOkClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(envios(1), 3);
}

TEST_F(EnvioTest, AMissingMonthOrDateStopsTheSave) {
    escolheEntidade(1);
    w->BtnInserirClick();
    QTest::keyClicks(w->DbDtEnvio->edit(), QStringLiteral("11022014"));
    w->BtnOkClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{kErroSalvar + QStringLiteral("O campo \"Mês\" deve ser preenchido.")});
    EXPECT_TRUE(w->emEdicao());

    boxes.clear();
    QTest::keyClicks(w->DbMes, QStringLiteral("5"));
    w->DbDtEnvio->edit()->clear();
    w->BtnOkClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{kErroSalvar + QStringLiteral("O campo \"Data de Envio\" deve ser preenchido.")});
    // Neither attempt was written, so the chamber still has only its two demo sendings.
    EXPECT_EQ(envios(2), 2);  // January and February only
}

TEST_F(EnvioTest, OnlyYesDeletesASending) {
    escolheEntidade(0);
    struct Caso {
        QMessageBox::StandardButton resposta;
        int restantes;
    };
    // Closing the question by its title bar (Cancel/Escape) or No keeps the row.
    for (const Caso& c : {Caso{QMessageBox::Cancel, 2}, Caso{QMessageBox::NoButton, 2},
                          Caso{QMessageBox::No, 2}, Caso{QMessageBox::Yes, 1}}) {
        boxes.clear();
        vaiParaMes(2);
        MessageBox::setNextAnswer(c.resposta);
        w->BtnExcluirClick();
        EXPECT_EQ(envios(1), c.restantes) << c.resposta;
        EXPECT_FALSE(w->emEdicao());
        ASSERT_FALSE(boxes.boxes().isEmpty());
        // The confirmation question is always the first box of each round, whatever the answer.
        const karvo::ui::Box& pergunta = boxes.boxes().at(0).box;
        EXPECT_EQ(pergunta.text, QStringLiteral("Confirma exclusão do registro ?"));
        EXPECT_EQ(pergunta.caption, QStringLiteral("CONTROLE TCE"));
        EXPECT_EQ(pergunta.icon, QMessageBox::Information);
    }
    // Only the Yes round adds the success box after the question.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Controle de Envio excluído com Sucesso!"));
    EXPECT_EQ(inst.scalar("SELECT MES FROM TCE_ENVIO WHERE EMPRESA = 1").toInt(), 1);
    // The list is reloaded after the delete and shows only January.
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 1 Registros encontrados."));
}

TEST_F(EnvioTest, ARefusedDeleteIsReported) {
    // Loads a fixture that makes the database refuse deletes. The window is then rebuilt so that
    // it works against that state.
    inst.db().runFixture("config/tce_envio_sem_exclusao.sql");
    w = std::make_unique<TFrmCadTceEnvio>(*inst.dm);
    w->show();
    escolheEntidade(0);
    vaiParaMes(2);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    // Two boxes: the confirmation, then the error carrying the database's reason.
    ASSERT_EQ(boxes.boxes().size(), 2);
    const karvo::ui::Box& erro = boxes.boxes().at(1).box;
    EXPECT_TRUE(erro.text.startsWith(kErroExcluir)) << erro.text.toStdString();
    EXPECT_TRUE(erro.text.contains(QStringLiteral("Envio protegido"))) << erro.text.toStdString();
    EXPECT_EQ(erro.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(envios(1), 2);
    EXPECT_EQ(inst.dm->CdsTceEnvio().changeCount(), 0);
    // The dataset has no pending change and the deleted row is back in it, so it matches the table
    // again.
    EXPECT_EQ(inst.dm->CdsTceEnvio().recordCount(), 1);  // the row is back
    // The row stays open as the delete found it; "&Cancelar" returns to the list.
    EXPECT_TRUE(w->emEdicao());
    w->BtnCancel->click();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->BtnInserir->isEnabled());
    EXPECT_EQ(envios(1), 2);
}

TEST_F(EnvioTest, DeletingARowAnotherUserDeletedChangesNothing) {
    escolheEntidade(0);
    vaiParaMes(2);
    // Removes the row behind the window's back, as another user would, while it stays selected in
    // the grid.
    inst.run("DELETE FROM TCE_ENVIO WHERE MES = 2;");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    // Deleting a row that is already gone reports no success, and the list is reloaded to show the
    // one remaining row.
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Controle de Envio excluído com Sucesso!")));
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->pnMsg->text(), QStringLiteral(".: 1 Registros encontrados."));
}

TEST_F(EnvioTest, CancelarDropsTheNewSending) {
    escolheEntidade(0);
    w->BtnInserirClick();
    QTest::keyClicks(w->DbMes, QStringLiteral("3"));
    w->BtnCancel->click();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_FALSE(w->cadastroVisivel());
    EXPECT_TRUE(w->LABELEMPRESA->text().isEmpty());
    EXPECT_EQ(envios(1), 2);
    // Zero changes means the appended row was discarded from the dataset, not just hidden.
    EXPECT_EQ(inst.dm->CdsTceEnvio().changeCount(), 0);
}

TEST_F(EnvioTest, TheListIsPaintedInItsOwnColours) {
    escolheEntidade(0);
    EXPECT_TRUE(w->Grade->cellColors(0, 0, false) == (CellColors{QColor(218, 218, 197), Qt::black}));
    // Unselected rows 0 and 1 get different backgrounds, and a selected cell gets a third colour,
    // all with black text.
    EXPECT_TRUE(w->Grade->cellColors(1, 3, false) == (CellColors{QColor(249, 249, 247), Qt::black}));
    EXPECT_TRUE(w->Grade->cellColors(1, 0, true) == (CellColors{QColor(255, 182, 108), Qt::black}));
    EXPECT_EQ(w->Grade->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(EnvioTest, ThePrintedListShowsEveryEntityOfTheStateByEntity) {
    inst.run(
        "INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO) VALUES ('MS', 2, 2014, 3, '2014-04-20');"
        "INSERT INTO TCE_ENVIO (UF, EMPRESA, ANO, MES, DTENVIO) VALUES ('MT', 2, 2014, 4, '2014-05-20');");
    report::Document impresso;
    bool mostrado = false;
    w->setMostraPreview([&](report::PreviewWindow& preview) {
        impresso = preview.document();
        mostrado = true;
    });
    // The print is not tied to the combo: with no entity chosen it still covers every entity of
    // the state.
    w->BtnImprimir->click();  // whatever entity is chosen (none)
    ASSERT_TRUE(mostrado);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(textos(impresso, "LbTitulo"), QStringList{"CONTROLE DE ENVIO AO TCE"});
    EXPECT_EQ(textos(impresso, "LbCliente"), QStringList{"PREFEITURA MUNICIPAL DE VALE DO SOL"});
    EXPECT_EQ(textos(impresso, "LbCnpj"), QStringList{"CNPJ: 11.222.333/0001-81"});
    EXPECT_EQ(textos(impresso, "LbEntidade"),
              (QStringList{"Entidade: 1 - PREFEITURA MUNICIPAL DE VALE DO SOL",
                           "Entidade: 2 - CÂMARA MUNICIPAL DE VALE DO SOL"}));
    // Each entity's sendings of MS: the demo's January and February of both, the chamber's March.
    EXPECT_EQ(textos(impresso, "DbPeriodo"),
              (QStringList{"1 /2014", "2 /2014", "1 /2014", "2 /2014", "3 /2014"}));
    EXPECT_EQ(textos(impresso, "DbDtEnvio"),
              (QStringList{"10/02/2014", "10/03/2014", "10/02/2014", "10/03/2014", "20/04/2014"}));
    // One period header per entity group, so two.
    EXPECT_EQ(textos(impresso, "LbPeriodo").size(), 2);
    EXPECT_EQ(textos(impresso, "SvPagina"), QStringList{"Página: 1/1"});
    EXPECT_EQ(impresso.pageCount(), 1);
    // No footer set by the installation: the program's credit, no picture.
    EXPECT_EQ(textos(impresso, "LbCredito"), QStringList{"KARVO - Prestação de Contas Municipal"});
    // With no installation footer, the credit falls back to the program's own text and no picture
    // is printed.
    EXPECT_TRUE(figuras(impresso, "ppRodapeFigura").isEmpty());
}

// The footer's picture and credit as the installation sets them beside its supplier identity.
TEST_F(EnvioTest, ThePrintedListCarriesTheInstallationsFooter) {
    QImage figura(16, 10, QImage::Format_RGB32);
    figura.fill(QColor(200, 30, 40));
    ASSERT_TRUE(QDir().mkpath(inst.dados() + QStringLiteral("imagens")));
    // The picture is saved under the data folder, and the ini key gives its path relative to that
    // folder.
    ASSERT_TRUE(figura.save(inst.dados() + QStringLiteral("imagens/rodape.png")));
    rodape(QStringLiteral("imagens/rodape.png"),
           QStringLiteral("Sistemas Públicos Ltda - suporte (67) 3333-0000"));

    const report::Document impresso = imprime();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(textos(impresso, "LbCredito"), QStringList{"Sistemas Públicos Ltda - suporte (67) 3333-0000"});
    const QList<QImage> impressas = figuras(impresso, "ppRodapeFigura");
    ASSERT_EQ(impressas.size(), 1);
    // Same size and a sampled pixel colour show that the saved file's picture is the one printed.
    EXPECT_EQ(impressas[0].size(), QSize(16, 10));
    EXPECT_EQ(impressas[0].pixelColor(3, 3), QColor(200, 30, 40));
}

// A picture that cannot be read is named in a warning; the list still prints, with the credit and
// without the picture.
TEST_F(EnvioTest, AnUnreadableFooterPictureIsNamedAndLeftOut) {
    // Bytes that are not an image, under a .png name, so the file exists but cannot be read.
    writeTexto(inst.dados() + QStringLiteral("quebrada.png"), "isto não é uma figura");
    // Two failures share one outcome: a missing file and an unreadable one each give a single
    // warning. The warning names the file and the FIGURA_RODAPE key and says the list prints
    // without the picture.
    for (const QString& arquivo : {QStringLiteral("nao_existe.png"), QStringLiteral("quebrada.png")}) {
        // Cleared per case so that each file's single warning is counted on its own.
        boxes.clear();
        rodape(arquivo, QStringLiteral("Crédito da instalação"));
        const report::Document impresso = imprime();
        ASSERT_EQ(boxes.texts().size(), 1) << arquivo.toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(arquivo)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("FIGURA_RODAPE")))
            << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("sem a figura")))
            << boxes.texts()[0].toStdString();
        EXPECT_EQ(textos(impresso, "LbCredito"), QStringList{"Crédito da instalação"});
        EXPECT_TRUE(figuras(impresso, "ppRodapeFigura").isEmpty());
    }
}

}  // namespace
