// The pick lists of the chooser and of the report dialogs: the filter-as-you-type list, the vínculo
// tree and the entity-group grid.
#include "../ReportsTestSupport.h"

#include "reports/lookups/LocalizaEmpGrupo.h"
#include "reports/lookups/LocalizaVinculo.h"
#include "reports/lookups/UPesquisar.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

using PickLists = ReportsTest;

QStringList coluna(QTableView* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

TEST_F(PickLists, FiltersTheClickedColumnAsTheUserTypes) {
    TFrmPesquisar p(*dm);
    p.VarPesqSQL = QStringLiteral(
        "SELECT EMPRESA, CAST(EMPRESA AS VARCHAR(10)) AS CODIGO, NOME FROM TABEMPRESA ORDER BY EMPRESA");
    p.show();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("TCE - MS"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), (QStringList{"1", "2", "3", "2345"}));
    // It starts on the first column, an integer one: equality, letters leave every row.
    EXPECT_EQ(p.VarCampoFiltro, QStringLiteral("EMPRESA"));
    EXPECT_EQ(p.VarTipoCampo, QStringLiteral("I"));
    EXPECT_EQ(p.LabCampo->text(), QStringLiteral("Pesquisando por EMPRESA"));
    p.EdtFiltro->setText(QStringLiteral("2"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), QStringList{"2"});
    p.EdtFiltro->setText(QStringLiteral("ABC"));
    EXPECT_EQ(coluna(p.DBGrid1, 0).size(), 4);

    // A text column: "23" anywhere in the value.
    QTest::mouseClick(p.DBGrid1->viewport(), Qt::LeftButton, {},
                      p.DBGrid1->visualRect(p.DBGrid1->model()->index(0, 1)).center());
    EXPECT_EQ(p.VarCampoFiltro, QStringLiteral("CODIGO"));
    EXPECT_EQ(p.VarTipoCampo, QStringLiteral("S"));
    p.EdtFiltro->setText(QStringLiteral("23"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), QStringList{"2345"});
    // Letter case is ignored, and what the user types shows in capitals.
    p.escolheColuna(2);
    p.EdtFiltro->clear();
    p.EdtFiltro->setFocus();
    QTest::keyClicks(p.EdtFiltro, QStringLiteral("fundo"));
    EXPECT_EQ(p.EdtFiltro->text(), QStringLiteral("FUNDO"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), QStringList{"3"});
    p.EdtFiltro->setText(QStringLiteral("saúde"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), QStringList{"3"});
    p.EdtFiltro->setText(QStringLiteral("serra azul"));
    EXPECT_EQ(coluna(p.DBGrid1, 0), (QStringList{"1", "2", "2345"}));
    p.DBGrid1->setCurrentIndex(p.DBGrid1->model()->index(2, 0));
    EXPECT_EQ(p.valor(QStringLiteral("EMPRESA")).toInt(), 2345);
    p.EdtFiltro->clear();
    EXPECT_EQ(coluna(p.DBGrid1, 0).size(), 4);
}

TEST_F(PickLists, VinculoTreeGroupsTheCodes) {
    TFrmPesquisaVinculo v(*dm);
    v.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Pesquisa de Vínculos"));
    QTreeWidget* t = v.TreeView1;
    ASSERT_EQ(t->topLevelItemCount(), 3);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("001   RECURSOS ORDINÁRIOS"));
    ASSERT_EQ(t->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(t->topLevelItem(0)->child(1)->text(0), QStringLiteral("001 001   LIVRES DO EXECUTIVO"));
    // A group without its VINGRUPO row keeps its root, with an empty name.
    EXPECT_EQ(t->topLevelItem(2)->text(0), QStringLiteral("003   "));
    // Before any choice the last code of the list is current.
    EXPECT_EQ(v.vingrupo(), QStringLiteral("003"));
    EXPECT_EQ(v.vincodigo(), QStringLiteral("001"));

    t->setCurrentItem(t->topLevelItem(1)->child(0));
    EXPECT_EQ(v.vingrupo(), QStringLiteral("002"));
    EXPECT_EQ(v.vincodigo(), QStringLiteral("010"));
    EXPECT_EQ(v.vinGRUPONOME(), QStringLiteral("RECURSOS VINCULADOS"));
    EXPECT_EQ(v.vinCODIGONOME(), QStringLiteral("SAÚDE"));
    // A group node moves nothing.
    t->setCurrentItem(t->topLevelItem(0));
    EXPECT_EQ(v.vincodigo(), QStringLiteral("010"));
    // Clicking a group selects its first code.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->topLevelItem(0)).center());
    EXPECT_EQ(t->currentItem(), t->topLevelItem(0)->child(0));
    EXPECT_EQ(v.vincodigo(), QStringLiteral("000"));
}

TEST_F(PickLists, EntityGroupGrid) {
    TFLocalizaEmpGrupo g(*dm);
    g.show();
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Entidades Contábeis Grupo"));
    EXPECT_EQ(coluna(g.gridpesquisa, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(g.grupo().toInt(), 1);
    g.gridpesquisa->setCurrentIndex(g.gridpesquisa->model()->index(1, 1));
    EXPECT_EQ(g.grupo().toInt(), 2);
    EXPECT_EQ(g.descricao(), QStringLiteral("GRUPO SEM ENTIDADES"));
}

}  // namespace
