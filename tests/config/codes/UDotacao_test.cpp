// The budget-change window: the entries of the chosen entity and month, the court's type typed in
// the grid and saved alone, by the entry's key, with the database's triggers left as they are.
#include "config/codes/UDotacao.h"
#include "../ConfigFixture.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

class DotacaoTest : public ::testing::Test {
  protected:
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    void abre() {
        w = std::make_unique<TFrmDotacao>(*inst.dm);
        w->show();
        boxes.clear();
    }
    QList<int> lancamentos() {
        QList<int> l;
        dataset::DataSet& d = w->CdsDes();
        for (int row = 0; row < d.recordCount(); ++row)
            l << d.valueAt(row, d.fieldIndex("NLANC")).toInt();
        return l;
    }
    // Types the court's type of an entry into its grid cell.
    void digitaTipo(int nlanc, const QString& tipo) {
        dataset::DataSet& d = w->CdsDes();
        for (int row = 0; row < d.recordCount(); ++row) {
            if (d.valueAt(row, d.fieldIndex("NLANC")).toInt() == nlanc) {
                QAbstractItemModel* m = w->Dbxml->model();
                ASSERT_TRUE(m->setData(m->index(row, 6), tipo, Qt::EditRole));
                return;
            }
        }
        FAIL() << "no entry " << nlanc;
    }
    QVariant tipoMs(int nlanc) { return inst.scalar("SELECT TIPO_MS FROM DESALD WHERE NLANC = ?", {nlanc}); }
    // The trigger of the ficha balances, as the database has it.
    int gatilhoInativo() {
        return inst
            .scalar(
                "SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "
                "'TU_DESALD_SALDOFICHA'")
            .toInt();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmDotacao> w;
};

TEST_F(DotacaoTest, ListsTheEntriesOfTheEntityAndMonthTheGeneratorLastChose) {
    abre();
    EXPECT_EQ(w->ComboTipoENT->currentIndex(), 0);
    EXPECT_EQ(w->ComboMes->currentText(), QStringLiteral("01 - JANEIRO"));
    EXPECT_EQ(lancamentos(), (QList<int>{901, 902}));
    const QAbstractItemModel* m = w->Dbxml->model();
    ASSERT_EQ(m->columnCount(), 12);
    EXPECT_EQ(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Programa"));
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), QStringLiteral("10.000,00"));
    EXPECT_EQ(m->data(m->index(1, 4)).toString(), QStringLiteral("-10.000,00"));
    EXPECT_EQ(m->data(m->index(0, 7)).toString(), QStringLiteral("0002"));
    EXPECT_EQ(m->data(m->index(1, 11)).toString(), QStringLiteral("3.3.90.30.00"));
    for (int col = 0; col < m->columnCount(); ++col)
        EXPECT_EQ(m->flags(m->index(0, col)).testFlag(Qt::ItemIsEditable), col == 6) << col;

    w->ComboMes->setCurrentIndex(1);
    EXPECT_EQ(lancamentos(), QList<int>{903});
    w->ComboTipoENT->setCurrentIndex(1);
    EXPECT_TRUE(lancamentos().isEmpty());
    w->ComboMes->setCurrentIndex(0);
    EXPECT_EQ(lancamentos(), QList<int>{904});
    // Without a month: every month of the exercise.
    w->ComboMes->setCurrentIndex(-1);
    EXPECT_EQ(lancamentos(), QList<int>{904});
    w->ComboTipoENT->setCurrentIndex(0);
    // January's and February's, and the demo's reallocation of March (910, 911).
    EXPECT_EQ(lancamentos(), (QList<int>{901, 902, 903, 910, 911}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(DotacaoTest, TheSavedPositionsChooseTheEntityAndMonth) {
    struct Caso {
        const char* nome;
        QByteArray ini;
        int entidade, mes;
    };
    const Caso casos[] = {
        {"camara_em_fevereiro", "[ZOZAV]\r\nCOMBOTIPOENT=1\r\nCOMBOMES=1\r\n", 1, 1},
        {"sem_mes_gravado", "[ZOZAV]\r\nCOMBOTIPOENT=1\r\n", 1, 0},
        {"nenhum_mes", "[ZOZAV]\r\nCOMBOMES=-1\r\n", 0, -1},
        {"entidade_de_um_planejamento", "[ZOZAV]\r\nCOMBOTIPOENT=-1\r\nCOMBOMES=2\r\n", 0, 2},
        {"posicao_que_a_lista_nao_tem", "[ZOZAV]\r\nCOMBOTIPOENT=7\r\nCOMBOMES=12\r\n", -1, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile ini(inst.dados() + QStringLiteral("TCEMSPARAM.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        ini.close();
        abre();
        EXPECT_EQ(w->ComboTipoENT->currentIndex(), c.entidade);
        EXPECT_EQ(w->ComboMes->currentIndex(), c.mes);
    }
    // No entity and no month: every entry of the exercise.
    EXPECT_EQ(lancamentos(), (QList<int>{901, 902, 903, 904, 910, 911}));
}

TEST_F(DotacaoTest, GravarWritesOnlyTheCourtTypeWithTheTriggerActive) {
    abre();
    digitaTipo(901, QStringLiteral("02 - SUPLEMENTAÇÃO"));
    digitaTipo(902, QStringLiteral("02 - ANULAÇÃO"));
    EXPECT_TRUE(tipoMs(901).isNull());
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(tipoMs(901).toString(), QStringLiteral("02 - SUPLEMENTAÇÃO"));
    EXPECT_EQ(tipoMs(902).toString(), QStringLiteral("02 - ANULAÇÃO"));
    EXPECT_EQ(tipoMs(903).toString(), QStringLiteral("01"));
    // The amounts are as they were, and the trigger was never switched off.
    EXPECT_EQ(test::texto(inst.scalar("SELECT VALOR FROM DESALD WHERE NLANC = 902")),
              QStringLiteral("-10000.00"));
    EXPECT_EQ(gatilhoInativo(), 0);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    EXPECT_EQ(w->CdsDes().changeCount(), 0);
}

TEST_F(DotacaoTest, AnEntryATriggerRefusesIsExplainedAndNothingIsSaved) {
    inst.db().runFixture("config/desald_recusa.sql");
    abre();
    digitaTipo(901, QStringLiteral("02"));
    digitaTipo(902, QStringLiteral("02"));
    w->BtnConfirma->click();
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().at(0).contains(QStringLiteral("Alteração orçamentária bloqueada pelo teste")))
        << boxes.texts().at(0).toStdString();
    EXPECT_EQ(boxes.boxes().at(1).box.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(boxes.boxes().at(1).box.caption, QStringLiteral("Erro"));
    // Entry 901 was accepted by the database but rolled back with the rest.
    EXPECT_TRUE(tipoMs(901).isNull());
    EXPECT_TRUE(tipoMs(902).isNull());
    EXPECT_EQ(gatilhoInativo(), 0);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    // The typed types stay in the window for another attempt.
    EXPECT_EQ(w->CdsDes().changeCount(), 2);
}

}  // namespace
