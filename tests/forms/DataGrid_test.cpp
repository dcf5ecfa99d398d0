// The grid of the register windows when its table goes first, as a window's member table does
// before the window's child grid, and the grid that edits its cells in place.
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <memory>

using namespace karvo;
using namespace karvo::forms;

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
    grade->setCurrentIndex(grade->model()->index(1, 1));
    ASSERT_EQ(tabela->recNo(), 1);
    QApplication::processEvents();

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

// An editable grid: each cell is written to its row at once, the read-only fields refuse it, a
// value the field cannot hold is told and the row keeps its value, and a pick list edits with a
// drop-down of its items.
TEST(DataGrid, EditsInPlaceExceptTheReadOnlyFields) {
    karvo::ui::MessageBox::Recorder boxes;
    dataset::DataSet tabela;
    tabela.createDataSet({dataset::FieldDef::integer("FICHA"), dataset::FieldDef::string("TIPO_MS", 60),
                          dataset::FieldDef::integer("DECRETO")});
    tabela.append();
    tabela.setValue("FICHA", 1);
    tabela.setValue("DECRETO", 15);
    tabela.post();
    TDataGrid grade(&tabela);
    QAbstractItemModel* m = grade.model();
    EXPECT_FALSE(m->flags(m->index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(grade.editTriggers(), QAbstractItemView::NoEditTriggers);

    grade.setEditable(true, {QStringLiteral("ficha")});
    EXPECT_FALSE(m->flags(m->index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(m->flags(m->index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(grade.isEditableField(QStringLiteral("FICHA")));
    EXPECT_TRUE(grade.isEditableField(QStringLiteral("TIPO_MS")));
    EXPECT_FALSE(m->setData(m->index(0, 0), 2, Qt::EditRole));
    EXPECT_EQ(tabela.asInt("FICHA"), 1);
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("01 - CRÉDITO SUPLEMENTAR"), Qt::EditRole));
    EXPECT_EQ(tabela.asString("TIPO_MS"), QStringLiteral("01 - CRÉDITO SUPLEMENTAR"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("quinze"), Qt::EditRole));
    EXPECT_EQ(tabela.asInt("DECRETO"), 15);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));

    grade.setPickList(QStringLiteral("TIPO_MS"), {QString(), QStringLiteral("A"), QStringLiteral("B")}, 12);
    QStyleOptionViewItem opcao;
    std::unique_ptr<QWidget> editor(
        grade.itemDelegate()->createEditor(grade.viewport(), opcao, m->index(0, 1)));
    auto* lista = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->maxVisibleItems(), 12);
    lista->setCurrentIndex(2);
    grade.itemDelegate()->setModelData(lista, m, m->index(0, 1));
    EXPECT_EQ(tabela.asString("TIPO_MS"), QStringLiteral("B"));
}

// Columns fit their titles and their texts (nothing cut, no column taking the room of the others);
// once the user resizes one, a re-read table keeps the user's widths.
TEST(DataGrid, ColumnsFitTheirTitlesAndTextsUntilTheUserResizesThem) {
    dataset::DataSet tabela;
    tabela.createDataSet({dataset::FieldDef::integer("EMPRESA"), dataset::FieldDef::string("NOME", 80),
                          dataset::FieldDef::string("UF", 2)});
    const QStringList nomes{QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL DO NORTE"),
                            QStringLiteral("CÂMARA MUNICIPAL"), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE")};
    for (int i = 0; i < nomes.size(); ++i) {
        tabela.append();
        tabela.setValue("EMPRESA", i + 1);
        tabela.setValue("NOME", nomes.at(i));
        tabela.setValue("UF", QStringLiteral("MS"));
        tabela.post();
    }
    tabela.first();
    TDataGrid grade(&tabela);
    grade.setColumns({{QStringLiteral("EMPRESA"), QStringLiteral("Código da Entidade")},
                      {QStringLiteral("NOME"), QStringLiteral("Nome da Entidade")},
                      {QStringLiteral("UF"), QStringLiteral("Unidade da Federação")}});
    grade.resize(300, 200);  // narrower than the columns: the grid scrolls, nothing is cut
    grade.show();
    QApplication::processEvents();

    QHeaderView* header = grade.horizontalHeader();
    EXPECT_FALSE(header->stretchLastSection());
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Interactive) << c;
        EXPECT_GE(grade.columnWidth(c), header->sectionSizeHint(c)) << "title of column " << c;
    }
    const QFontMetrics metrics(grade.font());
    for (const QString& nome : nomes)
        EXPECT_GT(grade.columnWidth(1), metrics.horizontalAdvance(nome)) << nome.toStdString();

    header->resizeSection(1, 90);    // as the user drags the border
    emit header->sectionClicked(1);  // sorts: the table is re-read
    QApplication::processEvents();
    EXPECT_EQ(grade.columnWidth(1), 90);
}
