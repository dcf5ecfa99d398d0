// The balance-link window: the source pairs of the budget with the link stored for the chosen annex,
// the annex's list in the drop-down, and "Gravar", which replaces the annex's links as a whole or,
// when a row is refused, changes nothing.
#include "config/codes/UConfigVinculo.h"
#include "../ConfigFixture.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// The window is built in SetUp after one ANEXO 14C link is stored, so every test starts with that
// link in the database.
class VinculoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.run(
            "INSERT INTO CADVINCULO_FR_BG_MS (BALANCO, FONGRUPO, FONCODIGO, VINCULO) VALUES ('ANEXO 14C', "
            "'1', '01', '11Receitas de Impostos e de Transferência de Impostos - Educação');");
        w = std::make_unique<TFrmConfigVinculo>(*inst.dm);
        w->show();
    }
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    // "group/code=link" of every row of the grid.
    QStringList linhas() {
        QStringList l;
        dataset::DataSet& d = w->CdsFonte();
        if (!d.isActive())
            return l;
        for (int row = 0; row < d.recordCount(); ++row)
            l << d.valueAt(row, d.fieldIndex("FONGRUPO")).toString() + u'/' +
                     d.valueAt(row, d.fieldIndex("FONCODIGO")).toString() + u'=' +
                     d.valueAt(row, d.fieldIndex("VINCULO")).toString();
        return l;
    }
    // The stored links of an annex ("group/code=link", "<null>" for none).
    QStringList gravados(const QString& anexo) {
        QStringList l;
        db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
        db::Statement s(
            inst.db().connection(),
            "SELECT FONGRUPO, FONCODIGO, VINCULO FROM CADVINCULO_FR_BG_MS WHERE BALANCO = ? ORDER BY 1, 2");
        s.execute(tx, {anexo});
        while (s.next())
            l << s.value(0).toString() + u'/' + s.value(1).toString() + u'=' +
                     (s.isNull(2) ? QStringLiteral("<null>") : s.value(2).toString());
        tx.commit();
        return l;
    }
    void escolheVinculo(int row, const QString& vinculo) {
        // Column 3 is the link, the only editable column; the edit must be accepted by the model.
        QAbstractItemModel* m = w->Dbxml->model();
        ASSERT_TRUE(m->setData(m->index(row, 3), vinculo, Qt::EditRole));
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmConfigVinculo> w;
};

TEST_F(VinculoTest, TheGridStaysEmptyUntilAnAnnexIsChosen) {
    // No annex is selected on opening, out of two.
    EXPECT_EQ(w->ComboTipoBalanco->currentIndex(), -1);
    EXPECT_EQ(w->ComboTipoBalanco->count(), 2);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(w->Dbxml->pickList("VINCULO").isEmpty());
    // "Gravar" with no annex chosen shows no box.
    w->BtnConfirma->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(VinculoTest, EachAnnexShowsEveryBudgetSourceWithItsOwnLinks) {
    // Index 0 is ANEXO 13, whose only stored link is 1/00=ORDINÁRIA.
    w->ComboTipoBalanco->setCurrentIndex(0);
    // Ficha 90 of the carried-over commitments is no budget ficha.
    EXPECT_EQ(linhas(), (QStringList{"1/00=ORDINÁRIA", "1/01=", "1/02="}));
    const QAbstractItemModel* m = w->Dbxml->model();
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Vínculo com o Balanço Geral"));
    EXPECT_EQ(m->data(m->index(1, 2)).toString(),
              QStringLiteral("RECEITAS DE IMPOSTOS E TRANSFERÊNCIAS - EDUCAÇÃO"));
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(m->flags(m->index(0, col)).testFlag(Qt::ItemIsEditable), col == 3) << col;
    // ANEXO 13's list has 23 entries with ORDINÁRIA second, and 12 rows show when it drops down.
    EXPECT_EQ(w->Dbxml->pickList("VINCULO").size(), 23);
    EXPECT_EQ(w->Dbxml->pickList("VINCULO").at(1), QStringLiteral("ORDINÁRIA"));
    EXPECT_EQ(w->Dbxml->pickListRows("VINCULO"), 12);

    // Index 1 is ANEXO 14C: the link from SetUp appears on 1/01, and the list grows to 29 entries.
    w->ComboTipoBalanco->setCurrentIndex(1);
    EXPECT_EQ(linhas(),
              (QStringList{"1/00=", "1/01=11Receitas de Impostos e de Transferência de Impostos - Educação",
                           "1/02="}));
    EXPECT_EQ(w->Dbxml->pickList("VINCULO").size(), 29);
    EXPECT_EQ(w->Dbxml->pickList("VINCULO").last(),
              QStringLiteral("99Outras Destinações Vinculadas de Recursos"));
}

TEST_F(VinculoTest, GravarReplacesTheAnnexLinksAndLeavesTheOtherAnnexAlone) {
    w->ComboTipoBalanco->setCurrentIndex(0);
    // Row 1 gets FUNDEB and row 0 is cleared; row 2 stays untouched.
    escolheVinculo(1, QStringLiteral("FUNDEB"));
    escolheVinculo(0, QString());
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    // An empty link is stored empty.
    EXPECT_EQ(gravados(QStringLiteral("ANEXO 13")), (QStringList{"1/00=", "1/01=FUNDEB", "1/02="}));
    // Every grid row was written, untouched 1/02 included, while ANEXO 14C keeps its single row.
    EXPECT_EQ(gravados(QStringLiteral("ANEXO 14C")),
              QStringList{"1/01=11Receitas de Impostos e de Transferência de Impostos - Educação"});
    EXPECT_EQ(linhas(), (QStringList{"1/00=", "1/01=FUNDEB", "1/02="}));
    // No transaction is left open on TD.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

TEST_F(VinculoTest, ARefusedLinkChangesNothingAndEndsTheTransaction) {
    // This fixture makes the database refuse a link, with the message checked below.
    inst.db().runFixture("config/vinculo_recusa.sql");
    w->ComboTipoBalanco->setCurrentIndex(0);
    escolheVinculo(1, QStringLiteral("FUNDEB"));
    escolheVinculo(2, QStringLiteral("Recursos do Sistema Único de Saúde - SUS"));
    w->BtnConfirma->click();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("Vínculo bloqueado pelo teste")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Salvo com sucesso!")));
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    // ANEXO 13 still has only its original row, so whatever was removed or written before the
    // refusal was undone.
    EXPECT_EQ(gravados(QStringLiteral("ANEXO 13")), QStringList{"1/00=ORDINÁRIA"});
    EXPECT_EQ(gravados(QStringLiteral("ANEXO 14C")),
              QStringList{"1/01=11Receitas de Impostos e de Transferência de Impostos - Educação"});
    // The choices stay in the window.
    EXPECT_EQ(linhas(), (QStringList{"1/00=ORDINÁRIA", "1/01=FUNDEB",
                                     "1/02=Recursos do Sistema Único de Saúde - SUS"}));
}

}  // namespace
