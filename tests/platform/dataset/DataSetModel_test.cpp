// The grid model over a dataset: pt_BR texts, columns, sorting, editing, the row style hook and a
// dataset destroyed before the model.

#include "platform/dataset/DataSetModel.h"

#include <gtest/gtest.h>

#include <memory>

using karvo::Decimal;
using namespace karvo::dataset;

namespace {

DataSet balances() {
    DataSet ds;
    ds.createDataSet({FieldDef::integer("EMPRESA").withLabel("Entidade"), FieldDef::string("NOME", 30),
                      FieldDef::currency("CTB"), FieldDef::decimal("SALDO", 2), FieldDef::floating("TAXA"),
                      FieldDef::date("DATA"), FieldDef::boolean("ATIVO"), FieldDef::memo("OBS"),
                      FieldDef::string("ERRO", 4)});
    const struct {
        int empresa;
        const char* nome;
        const char* ctb;
        const char* saldo;
        double taxa;
        bool ativo;
        const char* erro;
    } rows[] = {{1, "Prefeitura", "1234.5678", "-1234567.8", 1234.5, true, ""},
                {2, "Câmara", "0", "10", 0.125, false, "ERRO"},
                {12, "Fundo", "99.995", "0.05", -2, true, ""}};
    for (const auto& r : rows) {
        ds.append();
        ds.setValue("EMPRESA", r.empresa);
        ds.setValue("NOME", QString::fromUtf8(r.nome));
        ds.setValue("CTB", QString::fromLatin1(r.ctb));
        ds.setValue("SALDO", QString::fromLatin1(r.saldo));
        ds.setValue("TAXA", r.taxa);
        ds.setValue("DATA", QDate(2014, 3, r.empresa));
        ds.setValue("ATIVO", r.ativo);
        ds.setValue("OBS", QStringLiteral("primeira linha\r\nsegunda"));
        ds.setValue("ERRO", QString::fromLatin1(r.erro));
        ds.post();
    }
    return ds;
}

QString cell(const DataSetModel& m, int row, int column, int role = Qt::DisplayRole) {
    return m.data(m.index(row, column), role).toString();
}

}  // namespace

// Column 0's header comes from withLabel, while column 1 has no label and falls back to the field
// name.
TEST(DataSetModel, ShowsPortugueseTextsAndAlignsNumbers) {
    DataSet ds = balances();
    DataSetModel m(&ds);
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 9);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Entidade"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(cell(m, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(m, 1, 1), QString::fromUtf8("Câmara"));
    EXPECT_EQ(cell(m, 0, 2), QStringLiteral("1.234,57"));  // money: two decimals
    EXPECT_EQ(cell(m, 2, 2), QStringLiteral("100,00"));    // 99,995 rounded half away from zero
    EXPECT_EQ(cell(m, 0, 3), QStringLiteral("-1.234.567,80"));
    // TAXA is a floating field, yet 1234.5 is still shown with two decimals and pt_BR separators.
    EXPECT_EQ(cell(m, 0, 4), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(m, 2, 4), QStringLiteral("-2,00"));
    EXPECT_EQ(cell(m, 2, 5), QStringLiteral("12/03/2014"));
    EXPECT_EQ(cell(m, 1, 6), QString::fromUtf8("Não"));
    EXPECT_EQ(cell(m, 0, 7), QStringLiteral("primeira linha"));
    // The edit role drops the thousands separators but keeps the decimal comma, so an editor opens
    // on a text the model can parse back.
    EXPECT_EQ(cell(m, 0, 3, Qt::EditRole), QStringLiteral("-1234567,80"));
    // Numeric columns are expected to be right-aligned and text columns left-aligned, both
    // vertically centred.
    EXPECT_EQ(m.data(m.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

// Column choice by name, and a per-row hook that can answer roles the model itself leaves empty.
TEST(DataSetModel, ChosenColumnsAndARowStyleHook) {
    DataSet ds = balances();
    DataSetModel m(&ds);
    // "nome" still finds NOME, so names match without regard to case; an empty title keeps the
    // field name; NAO_HA has no field and is dropped, leaving two columns.
    m.setColumns({{"nome", "Nome da Entidade"}, {"ERRO", {}}, {"NAO_HA", "sumida"}});
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome da Entidade"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ERRO"));
    // fieldOfColumn maps the model column back to the dataset's field index: column 1 here is
    // ERRO, the ninth field.
    EXPECT_EQ(m.fieldOfColumn(1), ds.fieldIndex("ERRO"));
    // The hook gets the dataset, the row and the role; an invalid QVariant means no answer. Only
    // row 1 has ERRO equal to "ERRO".
    m.setRowStyle([](const DataSet& d, int row, int role) -> QVariant {
        if (role == Qt::BackgroundRole && d.valueAt(row, d.fieldIndex("ERRO")).toString() == u"ERRO")
            return QStringLiteral("#E6E6FF");
        return QVariant();
    });
    EXPECT_EQ(cell(m, 1, 0, Qt::BackgroundRole), QStringLiteral("#E6E6FF"));
    // Row 0 fails the hook's test, and ForegroundRole is never answered, so both reads give
    // invalid values.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(m.data(m.index(1, 0), Qt::ForegroundRole).isValid());
}

// The model reacts to changes made through the dataset alone, and sorts only when asked.
TEST(DataSetModel, FollowsTheDataSetAndSortsOnRequest) {
    DataSet ds = balances();
    DataSetModel m(&ds);
    int resets = 0;
    int changes = 0;
    // These counters tell a full reset apart from a cell-level change.
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });

    // Appending through the dataset is expected to reset the model exactly once, growing it to
    // four rows.
    ds.append();
    ds.setValue("EMPRESA", 5);
    ds.setValue("NOME", "Autarquia");
    ds.post();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(resets, 1);
    // Editing an existing row is expected to emit one dataChanged and no reset.
    ds.first();
    ds.edit();
    ds.setValue("NOME", "Prefeitura Municipal");
    ds.post();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cell(m, 0, 1), QStringLiteral("Prefeitura Municipal"));
    // The filter drops EMPRESA 1, leaving 2, 5 and 12, so three rows.
    ds.setFilter(Criterion::gt("EMPRESA", 1));
    EXPECT_EQ(m.rowCount(), 3);

    // Sorting works on the filtered rows. Descending on column 0 gives 12, 5, 2, and ascending on
    // NOME puts Autarquia before Câmara.
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(cell(m, 0, 0), QStringLiteral("12"));
    EXPECT_EQ(cell(m, 2, 0), QStringLiteral("2"));
    m.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(cell(m, 0, 1), QStringLiteral("Autarquia"));
    EXPECT_EQ(cell(m, 1, 1), QString::fromUtf8("Câmara"));

    // A scratch dataset reopened on another definition: the model takes the new columns.
    ds.close();
    // After close and clearFields, a new one-field definition gives one column and no rows on the
    // same model.
    ds.clearFields();
    ds.createDataSet({FieldDef::string("X", 5)});
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(DataSetModel, EditsArePostedAndRefusedValuesReported) {
    DataSet ds = balances();
    DataSetModel m(&ds);
    // A new model is read-only: no ItemIsEditable flag, and setData refuses.
    EXPECT_FALSE(m.flags(m.index(0, 3)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(m.setData(m.index(0, 3), QStringLiteral("1")));
    m.setEditable(true);
    EXPECT_TRUE(m.flags(m.index(0, 3)).testFlag(Qt::ItemIsEditable));
    // The pt_BR text is parsed and posted into row 1's SALDO, so the sum becomes -1234567.80 +
    // 2500.75 + 0.05 = -1232067.00.
    ASSERT_TRUE(m.setData(m.index(1, 3), QStringLiteral("2.500,75")));
    EXPECT_EQ(cell(m, 1, 3), QStringLiteral("2.500,75"));
    EXPECT_EQ(ds.sumDecimal("SALDO"), *Decimal::parse(QStringLiteral("-1232067.00")));

    QString failure;
    QObject::connect(&m, &DataSetModel::editFailed, [&failure](const QString& text) { failure = text; });
    // An unparsable text makes setData return false and emit editFailed naming the field. The
    // dataset goes back to Browse and the cell keeps 2.500,75.
    EXPECT_FALSE(m.setData(m.index(1, 3), QStringLiteral("dois mil")));
    EXPECT_EQ(failure, QString::fromUtf8("Valor inválido para o campo \"SALDO\": \"dois mil\"."));
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(cell(m, 1, 3), QStringLiteral("2.500,75"));

    // A required field emptied is named by its column's title, as the grid shows it.
    DataSet envios;
    envios.createDataSet({FieldDef::integer("MES").withRequired()});
    envios.append();
    envios.setValue("MES", 1);
    envios.post();
    DataSetModel grade(&envios);
    grade.setColumns({{"MES", QString::fromUtf8("Mês")}});
    grade.setEditable(true);
    QObject::connect(&grade, &DataSetModel::editFailed, [&failure](const QString& text) { failure = text; });
    // An empty value for a required field is refused. The message uses the column title set by
    // setColumns, and MES stays 1.
    EXPECT_FALSE(grade.setData(grade.index(0, 0), QString()));
    EXPECT_EQ(failure, QString::fromUtf8("O campo \"Mês\" deve ser preenchido."));
    EXPECT_EQ(envios.asInt("MES"), 1);
}

// A window's member table dies before the window's child grid: the model lets it go, shows nothing
// and never reaches the gone table again, also when it is destroyed itself.
TEST(DataSetModel, LetsGoOfADataSetDestroyedBeforeIt) {
    // The dataset is held by its own unique_ptr so it can be destroyed while the model is still
    // alive.
    auto ds = std::make_unique<DataSet>(balances());
    auto m = std::make_unique<DataSetModel>(ds.get());
    m->setColumns({{"NOME", {}}, {"SALDO", {}}});
    m->setEditable(true);
    int resets = 0;
    QObject::connect(m.get(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    // Destroying the dataset resets the model once and leaves it empty: null dataset, no rows or
    // columns, fieldOfColumn -1 and no header.
    ds.reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m->dataSet(), nullptr);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->columnCount(), 0);
    EXPECT_EQ(m->fieldOfColumn(0), -1);
    EXPECT_FALSE(m->headerData(0, Qt::Horizontal).isValid());
    // With no dataset, sort, setData and setColumns are expected to do nothing harmful.
    m->sort(0, Qt::DescendingOrder);
    EXPECT_FALSE(m->setData(m->index(0, 0), QStringLiteral("Outra")));
    m->setColumns({{"NOME", {}}});
    EXPECT_EQ(m->columnCount(), 0);
    // The model's own destruction must not reach the destroyed dataset.
    m.reset();
}
