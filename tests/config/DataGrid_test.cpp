// The grid of the register windows when its table goes first, as a window's member table does
// before the window's child grid.
#include "config/DataGrid.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <memory>

using namespace karvo;
using namespace karvo::config;

// The table is built and filled in a unique_ptr so that it can be destroyed while the grid still
// points at it.
TEST(DataGrid, LetsGoOfATableDestroyedBeforeIt) {
    auto tabela = std::make_unique<dataset::DataSet>();
    tabela->createDataSet({dataset::FieldDef::integer("EMPRESA"), dataset::FieldDef::string("NOME", 30)});
    for (int i = 1; i <= 3; ++i) {
        tabela->append();
        tabela->setValue("EMPRESA", i);
        tabela->setValue("NOME", QStringLiteral("ENTIDADE %1").arg(i));
        tabela->post();
    }
    tabela->first();
    auto grade = std::make_unique<TDataGrid>(tabela.get());
    grade->show();
    // Moving the grid's current cell to model row 1 moves the table's cursor to record number 1,
    // so the grid is showing the table and linked to it before the table goes.
    grade->setCurrentIndex(grade->model()->index(1, 1));
    ASSERT_EQ(tabela->recNo(), 1);
    QApplication::processEvents();

    // Once the table is destroyed, the grid must drop its pointer and show an empty model.
    // Reading, a header click, showing the current row and painting must then all still run.
    tabela.reset();
    EXPECT_EQ(grade->table(), nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 0);
    EXPECT_TRUE(grade->fieldOfColumn(0).isEmpty());
    EXPECT_EQ(grade->cellColors(0, 0, true), CellColors{});
    grade->showCurrentRow();
    emit grade->horizontalHeader()->sectionClicked(0);
    grade->repaint();
    QApplication::processEvents();
    grade.reset();
}
