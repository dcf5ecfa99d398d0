// The carried-over commitments window: the rows of the chosen entity, the sub-element rule,
// "Valor Original" from the previous exercise's database (2013 and older commitments, one not there,
// an unreachable database, an entity name with an apostrophe) and "Gravar".
#include "config/codes/UCatec2012.h"
#include "../ConfigFixture.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Text of the second box after a confirmed Zerar or Valor Original run; the tests compare with it
// to tell a completed run from one that stopped early.
const QString kEfetuado = QStringLiteral("Processo Efetuado ! Indique Gravar para confirmar alterações!");

// The cases expect the current value, trimmed, to be used when it is not blank, and the old dotted
// value with its dots removed otherwise; the last two digits then become 00, and a short value is
// padded to eight digits, as in "3.3.90.39.01" with a blank current value giving 33903901 and then
// 33903900.
TEST(ZerarSubElementos, RuleOfTheCategory) {
    struct Caso {
        const char* nome;
        QString catecAnt, catecAnt2, esperado;
    };
    // When both values are empty the result is an empty string, not a run of zeros.
    const Caso casos[] = {
        {"sem_atual_toma_a_antiga", "3.3.90.39.01", "", "33903900"},
        {"atual_em_branco_conta_como_vazia", "3.1.90.11.05", "   ", "31901100"},
        {"atual_com_subelemento", "3.3.90.39.01", "33903919", "33903900"},
        {"atual_ja_com_00", "3.3.90.39.01", "33903900", "33903900"},
        {"atual_curta", "3.3.90.39.01", "339039", "33903900"},
        {"nada_de_onde_tirar", "", "", ""},
    };
    // Streaming the case name into each EXPECT labels every failure, so one loop reports each
    // failing case on its own.
    for (const Caso& c : casos)
        EXPECT_EQ(zeraSubElemento(c.catecAnt, c.catecAnt2), c.esperado) << c.nome;
}

// The cases expect the exercise year, trimmed, minus one to replace the year in both the ARQ
// folder and the GALM file name, with a server prefix kept; for example " 2015 " gives 2014 and
// /dados/ARQ2014/GALM2014.FDB, while an empty or non-numeric year gives an empty location.
TEST(ValorOriginal, LocationOfThePreviousExercise) {
    struct Caso {
        const char* nome;
        QString local, exercicio, esperado;
    };
    const Caso casos[] = {
        {"local", "/dados/ARQ2014/GALM2014.FDB", "2014", "/dados/ARQ2013/GALM2013.FDB"},
        {"servidor", "servidor:/bases/ARQ2014/GALM2014.FDB", "2014", "servidor:/bases/ARQ2013/GALM2013.FDB"},
        {"ano_com_brancos", "/dados/ARQ2015/GALM2015.FDB", " 2015 ", "/dados/ARQ2014/GALM2014.FDB"},
        {"sem_ano", "/dados/ARQ2014/GALM2014.FDB", "", ""},
        {"ano_que_nao_e_numero", "/dados/ARQ2014/GALM2014.FDB", "XX", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TFrmCatec2012::localExercicioAnterior(c.local, c.exercicio), c.esperado) << c.nome;
}

// Each test gets a fresh installation loaded with the restos_a_pagar fixture; the window is only
// built by abre, so a test can change the database or link the previous exercise before the window
// first reads its rows.
class CatecTest : public ::testing::Test {
  protected:
    void SetUp() override { inst.db().runFixture("config/restos_a_pagar.sql"); }
    // The window goes first, then the queued answers, which live in MessageBox rather than in the
    // fixture and are cleared so that one left unused cannot answer a box in the next test.
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }

    // The recorder is cleared after show, so it holds only the boxes raised by the test's own
    // actions.
    void abre() {
        w = std::make_unique<TFrmCatec2012>(*inst.dm);
        w->show();
        boxes.clear();
    }
    // The previous exercise's database where the window looks for it.
    void ligaAnterior(const test::TestDatabase& anterior) {
        // The link goes where localExercicioAnterior points for a 2014 exercise, under the program
        // folder's data/ARQ2013; mkpath creates any missing folders.
        const QString pasta = inst.programa() + QStringLiteral("data/ARQ2013");
        QDir().mkpath(pasta);
        // The previous database is linked rather than copied, so changes made through anterior
        // after linking are seen by the window, as the apostrophe test needs.
        ASSERT_TRUE(QFile::link(anterior.path(), pasta + QStringLiteral("/GALM2013.FDB")));
    }
    // A column of the rows, by PKEMP.
    QMap<int, QString> coluna(const char* campo) {
        // Keyed by PKEMP, so a comparison ignores the grid's row order.
        QMap<int, QString> m;
        dataset::DataSet& d = w->CdsDes();
        for (int row = 0; row < d.recordCount(); ++row)
            m.insert(d.valueAt(row, d.fieldIndex("PKEMP")).toInt(),
                     test::texto(d.valueAt(row, d.fieldIndex(QString::fromLatin1(campo)))));
        return m;
    }
    // Reads the stored value, so it shows what Gravar committed and not the grid's pending edit;
    // only the key is bound, the column name is spliced into the text.
    QString gravado(const char* campo, int pkemp) {
        return test::texto(inst.scalar(
            QStringLiteral("SELECT %1 FROM DESPES WHERE PKEMP = ?").arg(QString::fromLatin1(campo)),
            {pkemp}));
    }

    test::Instalacao inst;
    // Records every box shown while the fixture lives.
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCatec2012> w;
};

TEST_F(CatecTest, ListsTheCarriedOverCommitmentsOfTheChosenEntity) {
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TCE - MS"));
    EXPECT_EQ(w->ComboTipoENT->currentText(), QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL"));
    EXPECT_TRUE(w->ComboTipoENT->isEnabled());
    // The commitments of 2014 and the annulment (no positive value) stay out.
    EXPECT_EQ(coluna("NEMPG"),
              (QMap<int, QString>{{9001, "7"}, {9002, "3"}, {9003, "4"}, {9004, "99"}, {92002, "250"}}));
    // Thirteen columns are expected, NEMPG first and ANO_RESTO last.
    const QAbstractItemModel* m = w->Dbxml->model();
    ASSERT_EQ(m->columnCount(), 13);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NEMPG"));
    EXPECT_EQ(m->headerData(12, Qt::Horizontal).toString(), QStringLiteral("ANO_RESTO"));
    // Only the court's columns are typed in.
    for (int col = 0; col < m->columnCount(); ++col)
        EXPECT_EQ(m->flags(m->index(0, col)).testFlag(Qt::ItemIsEditable), col >= 5) << col;

    // Picking the second entity reloads the rows, leaving only PKEMP 9001's counterpart 9101, and
    // no box may appear while switching.
    w->ComboTipoENT->setCurrentIndex(1);
    EXPECT_EQ(coluna("NEMPG"), (QMap<int, QString>{{9101, "8"}}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CatecTest, ZerarSetsTheSubElementsInTheGridOnlyUntilGravar) {
    abre();
    // With No the process stops at the question and no row changes.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->BtnZerar->click();
    EXPECT_EQ(w->CdsDes().changeCount(), 0);

    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnZerar->click();
    // With Yes there are two boxes, the question and kEfetuado.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes().at(0).box.text,
              QStringLiteral("Zerar Subelementos da Categoria da Despesa !\rConfirma início do processo ?"));
    EXPECT_EQ(boxes.boxes().at(1).box.text, kEfetuado);
    EXPECT_EQ(coluna("CATEC_ANT2"), (QMap<int, QString>{{9001, "33903900"},
                                                        {9002, "33903900"},
                                                        {9003, "33903000"},
                                                        {9004, "33903000"},
                                                        {92002, "33903900"}}));
    // The rows already ending in 00 were left alone.
    EXPECT_EQ(w->CdsDes().changeCount(), 3);
    // The edit stays in the grid: the stored CATEC_ANT2 is still null before Gravar.
    EXPECT_TRUE(inst.scalar("SELECT CATEC_ANT2 FROM DESPES WHERE PKEMP = 9001").isNull());

    boxes.clear();
    // Gravar commits the three edits, ends the transaction and reads the rows again, so the change
    // count returns to 0 while the window stays open.
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Information);
    EXPECT_EQ(gravado("CATEC_ANT2", 9001), QStringLiteral("33903900"));
    EXPECT_EQ(gravado("CATEC_ANT2", 9003), QStringLiteral("33903000"));
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    EXPECT_EQ(w->CdsDes().changeCount(), 0);  // read again
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CatecTest, ValorOriginalReadsThePreviousExercise) {
    // The previous exercise's database is built from the 2013 demo plus the exercicio_anterior
    // fixture.
    test::TestDatabase anterior({QStringLiteral("db/demo/2013")},
                                {QStringLiteral("config/exercicio_anterior.sql")});
    ligaAnterior(anterior);
    abre();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOriginal->click();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes().at(0).box.text,
              QStringLiteral("Processar Valor Original do Empenho conforme Exercício "
                             "Anterior !\rConfirma início do processo ?"));
    EXPECT_EQ(boxes.boxes().at(1).box.text, kEfetuado);
    // 7/2013: the value issued in 2013; 3/2012: the issued value kept there; 4/2012: kept there empty,
    // so 0; 99/2013 and 250/2013: not there, keep their values.
    EXPECT_EQ(coluna("VAORIGINAL"),
              (QMap<int, QString>{
                  {9001, "1500.00"}, {9002, "800.00"}, {9003, "0.00"}, {9004, "10.00"}, {92002, "3000.00"}}));
    // Before Gravar the stored value is still null.
    EXPECT_TRUE(inst.scalar("SELECT VAORIGINAL FROM DESPES WHERE PKEMP = 9001").isNull());

    w->BtnConfirma->click();
    EXPECT_EQ(gravado("VAORIGINAL", 9001), QStringLiteral("1500.00"));
    EXPECT_EQ(gravado("VAORIGINAL", 9003), QStringLiteral("0.00"));
    EXPECT_EQ(gravado("VAORIGINAL", 9004), QStringLiteral("10.00"));

    // The chamber's commitment is found by the chamber's code and name.
    w->ComboTipoENT->setCurrentIndex(1);
    // A new Yes is queued for the second run's confirmation.
    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOriginal->click();
    EXPECT_EQ(coluna("VAORIGINAL"), (QMap<int, QString>{{9101, "640.00"}}));
}

// The apostrophe is doubled only inside the SQL literals; the stored name and the combo text carry
// a single one, and the run must still find entity 1 in the previous database by code and name.
TEST_F(CatecTest, AnEntityNameWithAnApostropheIsLookedUpAsItStands) {
    const QString nome = QStringLiteral("PREFEITURA DE SANTA RITA D'OESTE");
    test::TestDatabase anterior({QStringLiteral("db/demo/2013")});
    anterior.run(
        QStringLiteral("UPDATE TABEMPRESA SET NOME = 'PREFEITURA DE SANTA RITA D''OESTE' WHERE "
                       "EMPRESA = 1; COMMIT;"));
    inst.run(QStringLiteral(
        "UPDATE TABEMPRESA SET NOME = 'PREFEITURA DE SANTA RITA D''OESTE' WHERE EMPRESA = 1;"));
    ligaAnterior(anterior);
    abre();
    EXPECT_EQ(w->ComboTipoENT->currentText(), QStringLiteral("0001 - ") + nome);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOriginal->click();
    EXPECT_EQ(boxes.texts().last(), kEfetuado);
    EXPECT_EQ(coluna("VAORIGINAL").value(9001), QStringLiteral("1500.00"));

    // Another name under the same code is another entity.
    anterior.run(
        QStringLiteral("UPDATE TABEMPRESA SET NOME = 'OUTRA PREFEITURA' WHERE EMPRESA = 1; COMMIT;"));
    // Switching away and back reloads the entity; with its name changed in the previous database
    // there is no match, so 9001's unsaved VAORIGINAL stays empty.
    w->ComboTipoENT->setCurrentIndex(1);
    w->ComboTipoENT->setCurrentIndex(0);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOriginal->click();
    EXPECT_TRUE(coluna("VAORIGINAL").value(9001).isEmpty());
}

TEST_F(CatecTest, AnUnreachablePreviousExerciseNamesTheLocationNotThePassword) {
    if (!karvo::test::serverHost().isEmpty())
        GTEST_SKIP() << "a server checks the login: the made-up password of this test cannot open the "
                        "exercise's database there (the embedded run covers the message)";
    // The installation is pointed at the 2014 exercise with a made-up password, and reopening the
    // data module makes the new login take effect, as the assertion shows.
    inst.folder().useDatabase(
        inst.db(), QStringLiteral("2014"),
        {QStringLiteral("Usuario_Base_Dados=SYSDBA"), QStringLiteral("Senha_Base_Dados=segredo123")});
    inst.dm->Close();
    inst.dm->Open();
    ASSERT_EQ(inst.dm->DataBase().password, QStringLiteral("segredo123"));
    abre();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOriginal->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    // The warning must name the derived location of the previous database but not the password; no
    // row changes, and 9003 keeps its 55.00.
    const QString esperado = inst.programa() + QStringLiteral("data/ARQ2013/GALM2013.FDB");
    const karvo::ui::Box& aviso = boxes.boxes().at(1).box;
    EXPECT_EQ(aviso.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(aviso.text,
              QStringLiteral("Não foi possível conectar à base de dados do exercício anterior:\r") +
                  esperado + QStringLiteral("\r\rO Valor Original não foi processado."));
    EXPECT_FALSE(aviso.text.contains(QStringLiteral("segredo123")));
    EXPECT_EQ(w->CdsDes().changeCount(), 0);
    EXPECT_EQ(coluna("VAORIGINAL").value(9003), QStringLiteral("55.00"));
}

TEST_F(CatecTest, ARowTheDatabaseRefusesKeepsTheEditsAndSavesNothing) {
    // The despes_recusa fixture makes the database refuse a row during the save, with its own
    // message naming the test.
    inst.db().runFixture("config/despes_recusa.sql");
    abre();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnZerar->click();
    boxes.clear();
    w->BtnConfirma->click();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    // The database's message comes first and the generic error box last.
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("Empenho bloqueado pelo teste")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes().last().box.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(boxes.boxes().last().box.caption, QStringLiteral("Erro"));
    // Nothing is stored: 9001 is still null and 9003 keeps 33903001, while the grid keeps its
    // three edits and no transaction is left open.
    EXPECT_TRUE(inst.scalar("SELECT CATEC_ANT2 FROM DESPES WHERE PKEMP = 9001").isNull());
    EXPECT_EQ(gravado("CATEC_ANT2", 9003), QStringLiteral("33903001"));
    EXPECT_EQ(w->CdsDes().changeCount(), 3);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

}  // namespace
