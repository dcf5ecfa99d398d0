// The entity window: the organ list of the configured municipality following the grid's entity,
// the organ chosen for an entity (refused when another entity has it), the organ type and unit it
// brings, saving and cancelling.
#include "config/registers/UEntidade.h"
#include "../ConfigFixture.h"
#include "config/registers/TipoOrgao.h"
#include "platform/core/Encerramento.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"
#include "shell/ui/Application.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <csignal>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// The refusal expected when the chosen organ is already held by another entity.
const QString kOrgaoEmUso =
    QStringLiteral("Este Código de Orgão ja esta sendo utilizado por outra Entidade. Escolha Outro!");

class EntidadeTest : public ::testing::Test {
  protected:
    // Every test starts with the demo organ file in place, unless the test removes it.
    void SetUp() override { inst.copiaTipoOrgaoDemo(); }

    std::unique_ptr<TFrmEntidade> abre() {
        auto w = std::make_unique<TFrmEntidade>(*inst.dm);
        w->show();
        return w;
    }
    // Adds organs to the demo's organ file (municipality 12).
    void acrescentaOrgaos(const QList<std::pair<int, int>>& orgaosETipos) {
        // Loads the organ file, appends one row per (organ, type) pair in municipality 12, and
        // saves it to the same path, so windows opened afterwards list the new organs. The type
        // name is looked up with the type padded to two digits, e.g. 4 gives "04" and 10 gives
        // "10".
        dataset::DataSet f;
        f.loadFromFile(caminhoTipoOrgao(inst.dados()));
        for (const auto& [orgao, tipo] : orgaosETipos) {
            f.append();
            f.setValue("CodMunicipio", 12);
            f.setValue("Municipio", "VALE DO SOL");
            f.setValue("CodOrgao", orgao);
            f.setValue("Orgao", QStringLiteral("ORGÃO %1").arg(orgao));
            f.setValue("CodTipoOrgao", tipo);
            f.setValue("TipoOrgao", AchaTipoOrgao(QStringLiteral("%1").arg(tipo, 2, 10, QChar(u'0'))));
            f.post();
        }
        f.saveToFile(caminhoTipoOrgao(inst.dados()));
    }
    // Moves the grid to the row whose EMPRESA matches; the organ combo and labels follow that row.
    // FAIL only ends this helper, so the calling test continues.
    void vaiPara(TFrmEntidade& w, int empresa) {
        dataset::DataSet& e = inst.dm->CdsEntidade();
        for (int row = 0; row < e.recordCount(); ++row) {
            if (e.valueAt(row, e.fieldIndex("EMPRESA")).toInt() == empresa) {
                w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, 0));
                return;
            }
        }
        FAIL() << "no entity " << empresa;
    }
    // activated is emitted by hand because setCurrentIndex does not emit it. The prefixes carry "
    // - ", so "1 - " cannot match "10 - " or "12 - ".
    void escolheOrgao(TFrmEntidade& w, const QString& inicio) {
        for (int i = 0; i < w.CbEnt->count(); ++i) {
            if (w.CbEnt->itemText(i).startsWith(inicio)) {
                w.CbEnt->setCurrentIndex(i);
                emit w.CbEnt->activated(i);
                return;
            }
        }
        FAIL() << "no organ " << inicio.toStdString();
    }
    QStringList itens(QComboBox* combo) {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    }
    // The column name is pasted into the SQL text; the entity is bound as a parameter.
    QVariant coluna(const char* nome, int empresa) {
        return inst.scalar(
            QStringLiteral("SELECT %1 FROM TABEMPRESA WHERE EMPRESA = ?").arg(QLatin1String(nome)),
            {empresa});
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
};

TEST_F(EntidadeTest, WithoutTheOrganFileTheWindowRefusesAndCloses) {
    QFile::remove(caminhoTipoOrgao(inst.dados()));
    auto w = abre();
    // Exactly one box is raised, with caption "Atenção", and the window does not stay visible.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(
        boxes.boxes().at(0).box.text,
        QStringLiteral("Cadastro de TIPO DE ORGAO ainda não definido.\r\rEntre em Configurações > "
                       "\"Municipio/Tipo de Orgão\" para criar a nova tabela de inserção de Códigos e volte "
                       "a abrir esta janela."));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_FALSE(w->isVisible());
}

// As the main window's child: the refusal and "Fechar" leave no empty frame behind.
TEST_F(EntidadeTest, AsTheMainWindowsChildItClosesWithItsFrame) {
    // Two passes: with the file removed the refusal itself closes the window; with the file
    // present, Fechar closes it.
    for (const bool semArquivo : {true, false}) {
        SCOPED_TRACE(semArquivo ? "sem_arquivo" : "fechar");
        if (semArquivo)
            QFile::remove(caminhoTipoOrgao(inst.dados()));
        else
            inst.copiaTipoOrgaoDemo();
        QMdiArea area;
        auto* w = new TFrmEntidade(*inst.dm);
        const QPointer<QMdiSubWindow> moldura = test::abreComoFilha(area, w);
        if (!semArquivo) {
            ASSERT_TRUE(w->isVisible());
            w->BtnFechar->click();
        }
        // Deletions posted by the close only happen when DeferredDelete events are delivered.
        // Without this, the frame would still exist when it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(moldura.isNull());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

TEST_F(EntidadeTest, TheOrganListFollowsTheGridsEntity) {
    // Entity 3 has no organ, and entity 4 has organ 9, which is not in the file.
    inst.run(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO SEM ORGÃO');"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (4, 'FUNDO DE ORGÃO FORA DO ARQUIVO', 9);");
    auto w = abre();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configurações da Entidade"));
    EXPECT_FALSE(w->CbEnt->isEnabled());
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(itens(w->CbEnt), (QStringList{"1 - PREFEITURA MUNICIPAL DE VALE DO SOL",
                                            "2 - CÂMARA MUNICIPAL DE VALE DO SOL"}));
    EXPECT_EQ(w->CbEnt->currentIndex(), 0);
    EXPECT_EQ(w->LblTipoOrgao->text(), QStringLiteral("1 - PODER EXECUTIVO"));
    EXPECT_EQ(w->DbNome->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));

    vaiPara(*w, 2);
    EXPECT_EQ(w->CbEnt->currentIndex(), 1);
    EXPECT_EQ(w->LblTipoOrgao->text(), QStringLiteral("2 - PODER LEGISLATIVO"));
    EXPECT_EQ(w->DbEmpresa->text(), QStringLiteral("2"));

    vaiPara(*w, 3);
    // With no organ the combo has no selection (-1) and the label shows the no-organ text. Organ
    // 9, which is absent from the list, leaves the combo at index 0 instead.
    EXPECT_EQ(w->CbEnt->currentIndex(), -1);
    EXPECT_EQ(w->LblTipoOrgao->text(), QStringLiteral("Nenhum Orgão foi escolhido..."));

    vaiPara(*w, 4);
    EXPECT_EQ(w->CbEnt->currentIndex(), 0);

    EXPECT_EQ(w->DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cod. Orgão"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Cód. Unid."));
}

TEST_F(EntidadeTest, ChoosingTheOrganOfAnotherEntityIsRefused) {
    auto w = abre();
    vaiPara(*w, 2);
    w->BtnAlterarClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_TRUE(w->CbEnt->isEnabled());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancelar"));
    // Organ 1 belongs to entity 1. The label follows the choice before anything is saved.
    escolheOrgao(*w, "1 - ");
    EXPECT_EQ(w->LblTipoOrgao->text(), QStringLiteral("1 - PODER EXECUTIVO"));
    w->BtnConfirmaClick();
    // The refusal raises one box captioned "Erro". The edit stays open, and the stored organ of
    // entity 2 is still 2.
    EXPECT_EQ(boxes.texts(), QStringList{kOrgaoEmUso});
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(coluna("CODAUDESP", 2).toInt(), 2);

    // Its own organ passes.
    boxes.clear();
    escolheOrgao(*w, "2 - ");
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
}

// One case: a trace name, the entity edited, the organ prefix chosen, and whether
// VerificaSeExisteOrgao must report the organ as taken.
struct CasoOrgao {
    const char* nome;
    int empresa;
    QString orgao;
    bool recusado;
};

TEST_F(EntidadeTest, TheWholeOrganCodeIsComparedWithEveryOtherEntity) {
    acrescentaOrgaos({{10, 4}, {12, 10}});
    // Entity 3 holds organ 1 too (an older configuration): entity 1, read first, is not the only one.
    inst.run("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO', 1);");
    // Organ 10 is free even though organ 1 is in use, so codes are compared whole, not as text
    // prefixes. Entity 1 choosing its own organ 1 is refused because entity 3 holds organ 1 too.
    const QList<CasoOrgao> casos{
        {"codigo_10_com_1_em_uso", 2, "10 - ", false}, {"codigo_12_livre", 2, "12 - ", false},
        {"codigo_1_de_outra", 2, "1 - ", true},        {"proprio_codigo_tambem_de_outra", 1, "1 - ", true},
        {"proprio_codigo", 2, "2 - ", false},
    };
    for (const CasoOrgao& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case opens a fresh window, and BtnFecharClick during the edit cancels it, so no
        // case saves anything.
        auto w = abre();
        vaiPara(*w, c.empresa);
        w->BtnAlterarClick();
        escolheOrgao(*w, c.orgao);
        EXPECT_EQ(w->VerificaSeExisteOrgao(), c.recusado);
        w->BtnFecharClick();
    }
}

TEST_F(EntidadeTest, TheChosenOrganBringsItsTypeAndAnEmptyUnitTakesTheOrgan) {
    acrescentaOrgaos({{10, 4}});
    inst.run("UPDATE TABEMPRESA SET COD_UNID = NULL WHERE EMPRESA = 2;");
    auto w = abre();
    vaiPara(*w, 2);
    w->BtnAlterarClick();
    // Choosing organ 10 fills the TCE type with 4 and updates the label. Leaving the combo then
    // copies the organ into the unit, because COD_UNID is NULL.
    escolheOrgao(*w, "10 - ");
    EXPECT_EQ(w->DbTipoTce->text(), QStringLiteral("4"));
    EXPECT_EQ(w->LblTipoOrgao->text(), QStringLiteral("4 - ADM.DIRETA - FUNDO ESPECIAL"));
    w->CbEntExit();
    EXPECT_EQ(w->DbCodUnid->text(), QStringLiteral("10"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("CODAUDESP", 2).toInt(), 10);
    EXPECT_EQ(coluna("TIPO_TCE", 2).toInt(), 4);
    EXPECT_EQ(coluna("COD_UNID", 2).toInt(), 10);
    EXPECT_FALSE(w->emEdicao());
    EXPECT_FALSE(w->CbEnt->isEnabled());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(itens(w->CbEnt), QStringList{"10 - ORGÃO 10"});
    // The save must leave no transaction open on TD.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

TEST_F(EntidadeTest, AnExistingUnitCodeIsLeftAlone) {
    acrescentaOrgaos({{10, 4}});
    inst.run("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 2;");
    auto w = abre();
    vaiPara(*w, 2);
    w->BtnAlterarClick();
    escolheOrgao(*w, "10 - ");
    w->CbEntExit();
    // The existing unit 3 is kept while the organ changes to 10.
    EXPECT_EQ(w->DbCodUnid->text(), QStringLiteral("3"));
    w->BtnConfirmaClick();
    EXPECT_EQ(coluna("COD_UNID", 2).toInt(), 3);
    EXPECT_EQ(coluna("CODAUDESP", 2).toInt(), 10);
}

TEST_F(EntidadeTest, AnEntityWithoutOrganCannotBeSaved) {
    inst.run("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 2;");
    auto w = abre();
    vaiPara(*w, 2);
    w->BtnAlterarClick();
    // A NULL organ leaves the combo at -1; confirming then shows the required-field message and
    // keeps the edit.
    EXPECT_EQ(w->CbEnt->currentIndex(), -1);
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral(
                  "O campo Orgão da Entidade é de preenchimento obrigatório para validação dos "
                  "arquivos KARVO")});
    EXPECT_TRUE(w->emEdicao());
}

TEST_F(EntidadeTest, ContactFieldsAreSavedAndCancelRestoresThem) {
    auto w = abre();
    w->BtnAlterarClick();
    EXPECT_TRUE(w->DbEmpresa->isReadOnly());
    EXPECT_TRUE(w->DbNome->isReadOnly());
    w->DbEndereco->clear();
    test::digita(w->DbEndereco, QStringLiteral("AV. BRASIL, 500"));
    // Fechar during an edit cancels it: the window stays open and the address returns to the
    // stored value. A second Fechar, with no edit open, closes the window.
    w->BtnFecharClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->DbEndereco->text(), QStringLiteral("RUA CENTRAL, 100"));

    w->BtnAlterarClick();
    w->DbFone->clear();
    test::digita(w->DbFone, QStringLiteral("(67) 3333-4444"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("FONE", 1).toString(), QStringLiteral("(67) 3333-4444"));
    w->BtnFecharClick();
    EXPECT_FALSE(w->isVisible());
}

// The window stood open while the server restarted (here the data module's attachment is ended on
// the server, which the program cannot see until it asks): the first "Confirmar" checks the organ
// and saves, with no "FALHA DE CONEXÃO" to try again after.
TEST_F(EntidadeTest, TheFirstConfirmarAfterTheServerRestartedSaves) {
    auto w = abre();
    w->BtnAlterarClick();
    w->DbFone->clear();
    test::digita(w->DbFone, QStringLiteral("(67) 3333-5555"));
    // The data module's attachment is ended on the server side. The first confirm must still save
    // without raising a box.
    inst.db().endAttachmentOf(inst.dm->Conexao());
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(coluna("FONE", 1).toString(), QStringLiteral("(67) 3333-5555"));
}

// Log-out or shutdown (SIGTERM) while "Confirmar" waits on the row another user holds: the wait
// stops at the step in which the signal came, not at its limit, the save is refused whole and the
// program's loop ends as on "Sair".
TEST_F(EntidadeTest, ASignalToEndWhileConfirmarWaitsOnAnotherUsersRowRefusesTheSaveAndEnds) {
    // Makes SIGTERM ask the program's loop to end.
    shell::ui::watchTerminationSignals();
    const QVariant fone = coluna("FONE", 1);
    auto outro = inst.db().attachAnother();
    db::Transaction outroUsuario(*outro);
    // A second attachment updates entity 1's row in an open transaction, so the confirm has to
    // wait for that row.
    outroUsuario.execute(QStringLiteral("UPDATE TABEMPRESA SET FONE = FONE WHERE EMPRESA = 1"));
    auto w = abre();
    w->BtnAlterarClick();
    w->DbFone->clear();
    test::digita(w->DbFone, QStringLiteral("(67) 3333-6666"));
    int passos = 0;
    // Runs at each lock-wait step. The first step raises SIGTERM and waits until the end has been
    // asked for; processEvents lets the request be handled inside the wait.
    inst.dm->Conexao().setLockWaitHook([&] {
        if (++passos == 1) {
            EXPECT_TRUE(test::raiseAndAwaitTheEnd(SIGTERM)) << "the signal never asked for the end";
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The confirm is started from inside the loop, so runLoop returns 0 when the signal ends it,
    // as it would on "Sair".
    QTimer::singleShot(0, [&] { w->BtnConfirmaClick(); });
    EXPECT_EQ(test::runLoop(), 0);
    // Clears the recorded end request so later tests do not see it.
    esqueceEncerramento();
    // A single step proves the wait stopped at the signal and not at its limit. After the other
    // transaction rolls back, the phone must be unchanged.
    EXPECT_EQ(passos, 1);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    outroUsuario.rollback();
    EXPECT_EQ(coluna("FONE", 1), fone);
}

TEST_F(EntidadeTest, AFailedSaveIsReportedAndTheWindowStaysInEditMode) {
    auto w = abre();
    w->BtnAlterarClick();
    w->DbBairro->clear();
    test::digita(w->DbBairro, QStringLiteral("NOVO BAIRRO"));
    // Another user removes the entity first: the change finds no row.
    inst.run("DELETE FROM TABEMPRESA WHERE EMPRESA = 1;");
    w->BtnConfirmaClick();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    // The update finds no row, so the generic failure is shown, the typed district stays, and no
    // transaction remains.
    EXPECT_EQ(boxes.boxes().last().box.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->DbBairro->text(), QStringLiteral("NOVO BAIRRO"));
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    w->BtnFecharClick();
    // Cancelling after the failed save leaves no pending change in the entity dataset.
    EXPECT_EQ(inst.dm->CdsEntidade().changeCount(), 0);
}

}  // namespace
