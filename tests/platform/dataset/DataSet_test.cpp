// Rows, cursor, editing, value conversion and the local change log of the in-memory table.

#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

using karvo::Decimal;
using namespace karvo::dataset;

namespace {

// Callers pass only literals that parse, because the result of Decimal::parse is dereferenced
// without a check.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// Builds an empty three-column table: ID is a required integer, NOME is text cut to 10 characters
// and VALOR is a decimal with 2 places.
DataSet people() {
    DataSet ds;
    ds.createDataSet({FieldDef::integer("ID").withRequired(), FieldDef::string("NOME", 10),
                      FieldDef::decimal("VALOR", 2)});
    return ds;
}

// Each call appends and posts one row, so the cursor ends on that row in Browse state. VALOR
// defaults to "0", so rows added here never have a null amount.
void add(DataSet& ds, int id, const QString& nome, const char* valor = "0") {
    ds.append();
    ds.setValue("ID", id);
    ds.setValue("NOME", nome);
    ds.setValue("VALOR", QVariant::fromValue(dec(valor)));
    ds.post();
}

// Walks from first() to eof() and collects every ID in view order. Afterwards the cursor stays on
// the last row with eof() true, as the navigation test checks.
QList<int> ids(DataSet& ds) {
    QList<int> out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.asInt("ID");
    return out;
}

}  // namespace

// With no rows, first() sets both eof() and bof() and recNo() is -1. Reads of the missing row give
// null or a default Decimal instead of throwing. edit() and remove() throw because there is no
// current row. An unknown field name throws even when there are no rows.
TEST(DataSet, EmptyTableHasNoCurrentRowAndRefusesEditAndDelete) {
    DataSet ds = people();
    EXPECT_EQ(ds.recordCount(), 0);
    ds.first();
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_TRUE(ds.isNull("NOME"));
    EXPECT_EQ(ds.asDecimal("VALOR"), Decimal());
    EXPECT_THROW(ds.edit(), DataSetError);
    EXPECT_THROW(ds.remove(), DataSetError);
    EXPECT_THROW(ds.value("NAO_EXISTE"), DataSetError);
    EXPECT_THROW(ds.setValue("NOME", "x"), DataSetError);  // not editing
}

// eof() turns true only after next() is called on the last row, and the cursor stays on that row.
// last() sets eof() at once.
TEST(DataSet, NavigationWalksRowsInOrderWithDelphiLikeEofAndBof) {
    DataSet ds = people();
    add(ds, 1, "A");
    add(ds, 2, "B");
    add(ds, 3, "C");
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.asInt("ID"), 3);  // next() past the last row stays on it

    ds.last();
    EXPECT_TRUE(ds.eof());
    QList<int> back;
    // bof() turns true only when prior() is called on the first row, so the loop reads ID 1 before
    // it stops and back becomes 3, 2, 1.
    while (!ds.bof()) {
        back << ds.asInt("ID");
        ds.prior();
    }
    EXPECT_EQ(back, (QList<int>{3, 2, 1}));

    // moveTo() takes a zero-based position and clears eof(). With three rows, position 1 is "B"
    // and position 3 is out of range.
    ds.moveTo(1);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("B"));
    EXPECT_FALSE(ds.eof());
    EXPECT_THROW(ds.moveTo(3), DataSetError);
}

// insert() opens the new row at the current position and pushes the current row down. append()
// always adds at the end.
TEST(DataSet, InsertPlacesTheRowBeforeTheCurrentOneAppendAtTheEnd) {
    DataSet ds = people();
    add(ds, 1, "A");
    add(ds, 3, "C");
    ds.first();
    ds.next();  // on 3
    // The cursor is on ID 3 at position 1, so the new row takes position 1 and ID 3 moves to
    // position 2. After post() the cursor stays on the new row.
    ds.insert();
    ds.setValue("ID", 2);
    ds.post();
    EXPECT_EQ(ds.asInt("ID"), 2);
    EXPECT_EQ(ds.recNo(), 1);
    ds.first();
    ds.insert();
    ds.setValue("ID", 0);
    ds.post();
    add(ds, 4, "D");
    EXPECT_EQ(ids(ds), (QList<int>{0, 1, 2, 3, 4}));
}

TEST(DataSet, ManyInsertsAtOnePlaceKeepTheirOrder) {
    // Orders between two rows run out after a few halvings and must be renumbered.
    DataSet ds = people();
    add(ds, 1000, "fim");
    ds.first();
    // Each pass inserts before the row posted by the pass before, so the 40 rows end in reverse
    // order: 39 down to 0, then 1000.
    for (int i = 0; i < 40; ++i) {
        ds.insert();
        ds.setValue("ID", i);
        ds.post();  // the new row is current: the next insert goes before it
    }
    QList<int> expected;
    for (int i = 39; i >= 0; --i)
        expected << i;
    expected << 1000;
    EXPECT_EQ(ids(ds), expected);
}

// One conversion scenario: the value passed to setValue() on a one-field table and the value
// expected back from value().
struct AssignCase {
    const char* name;
    FieldDef field;
    QVariant input;
    QVariant expected;  // invalid: the assignment must throw
    bool throws = false;
};

class AssignTest : public ::testing::TestWithParam<AssignCase> {};

// Each case gets a fresh table with one open appended row, so setValue() is allowed. A throwing
// case must raise DataSetError whose text names the field. Any other case must read back the same
// type and the same value.
TEST_P(AssignTest, ValueIsConvertedToTheFieldKind) {
    const AssignCase& c = GetParam();
    DataSet ds;
    ds.createDataSet({c.field});
    ds.append();
    if (c.throws) {
        try {
            ds.setValue(c.field.name, c.input);
            // Reached only if setValue() accepted input that should have been refused.
            FAIL() << "no error";
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.text().contains(c.field.name)) << e.text().toStdString();
        }
        return;
    }
    ds.setValue(c.field.name, c.input);
    const QVariant v = ds.value(c.field.name);
    // Checking typeId() separately means a value with the right content but the wrong stored type
    // (for example qlonglong instead of int) still fails.
    EXPECT_EQ(v.typeId(), c.expected.typeId()) << c.name;
    EXPECT_EQ(v, c.expected) << c.name << ": " << v.toString().toStdString();
}

// Worked rules: decimal 7.5 into an integer becomes 8, and -0.125 at 2 places becomes -0.13, so
// halves round away from zero. "1.234,56" uses a dot for thousands and a comma for decimals. A
// blank text into an integer is null. 40000 is beyond the small-integer range. A double 0.1 into
// currency reads back with four places. Dates are day first, so 31/02 is refused. A date into a
// date-time becomes midnight UTC. "S" counts as true. The last lambda names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignTest,
    ::testing::Values(
        AssignCase{"text_cut_to_width", FieldDef::string("S", 5), QStringLiteral("ABCDEFG"),
                   QStringLiteral("ABCDE")},
        AssignCase{"fixed_keeps_padding", FieldDef::fixedString("F", 6), QStringLiteral("AB  "),
                   QStringLiteral("AB  ")},
        AssignCase{"int_from_text", FieldDef::integer("I"), QStringLiteral(" 0012 "), QVariant(12)},
        AssignCase{"int_from_decimal", FieldDef::integer("I"), QVariant::fromValue(dec("7.5")), QVariant(8)},
        AssignCase{"empty_text_is_null_for_int", FieldDef::integer("I"), QStringLiteral("  "), QVariant()},
        AssignCase{"int_bad_text", FieldDef::integer("I"), QStringLiteral("12a"), QVariant(), true},
        AssignCase{"smallint_range", FieldDef::smallInt("SI"), QVariant(40000), QVariant(), true},
        AssignCase{"bigint", FieldDef::bigInt("B"), QVariant(Q_INT64_C(9000000000)),
                   QVariant(Q_INT64_C(9000000000))},
        AssignCase{"decimal_pt_br_text", FieldDef::decimal("D", 2), QStringLiteral("1.234,56"),
                   QVariant::fromValue(dec("1234.56"))},
        AssignCase{"decimal_rounds_half_away", FieldDef::decimal("D", 2), QVariant::fromValue(dec("-0.125")),
                   QVariant::fromValue(dec("-0.13"))},
        AssignCase{"decimal_from_int", FieldDef::decimal("D", 2), QVariant(5),
                   QVariant::fromValue(dec("5.00"))},
        AssignCase{"currency_from_double", FieldDef::currency("C"), QVariant(0.1),
                   QVariant::fromValue(dec("0.1000"))},
        AssignCase{"decimal_bad", FieldDef::decimal("D", 2), QStringLiteral("dez"), QVariant(), true},
        AssignCase{"double_from_text", FieldDef::floating("R"), QStringLiteral("2,5"), QVariant(2.5)},
        AssignCase{"date_from_text", FieldDef::date("DT"), QStringLiteral("05/03/2014"),
                   QVariant(QDate(2014, 3, 5))},
        AssignCase{"date_iso", FieldDef::date("DT"), QStringLiteral("2014-03-05"),
                   QVariant(QDate(2014, 3, 5))},
        AssignCase{"date_bad", FieldDef::date("DT"), QStringLiteral("31/02/2014"), QVariant(), true},
        AssignCase{"time_from_text", FieldDef::time("H"), QStringLiteral("13:45:30"),
                   QVariant(QTime(13, 45, 30))},
        AssignCase{"datetime_from_date", FieldDef::dateTime("TS"), QVariant(QDate(2014, 3, 5)),
                   QVariant(QDateTime(QDate(2014, 3, 5), QTime(0, 0), Qt::UTC))},
        AssignCase{"bool_from_s", FieldDef::boolean("L"), QStringLiteral("S"), QVariant(true)},
        AssignCase{"bool_from_false", FieldDef::boolean("L"), QStringLiteral("false"), QVariant(false)},
        AssignCase{"bool_bad", FieldDef::boolean("L"), QStringLiteral("talvez"), QVariant(), true},
        AssignCase{"memo_keeps_lines", FieldDef::memo("M"), QStringLiteral("a\r\nb"),
                   QStringLiteral("a\r\nb")}),
    [](const ::testing::TestParamInfo<AssignCase>& p) { return std::string(p.param.name); });

// asString() writes decimals with a comma and dates as day/month/year. Other typed reads convert
// across kinds.
TEST(DataSet, TypedReadsFormatAsABrazilianUserReadsThem) {
    DataSet ds;
    ds.createDataSet({FieldDef::decimal("V", 2), FieldDef::date("D"), FieldDef::dateTime("T"),
                      FieldDef::string("S", 8), FieldDef::floating("R"), FieldDef::boolean("B")});
    ds.append();
    // A text with only a dot is read as 1234.5 and stored with 2 places, so asString() gives
    // "1234,50". asInt() of that value rounds half away from zero to 1235.
    ds.setValue("V", QStringLiteral("1234.5"));
    ds.setValue("D", QDate(2014, 3, 5));
    ds.setValue("T", QDateTime(QDate(2014, 3, 5), QTime(7, 8, 9), Qt::UTC));
    ds.setValue("S", QStringLiteral("0012"));
    ds.setValue("R", 2.25);
    ds.setValue("B", true);
    ds.post();
    EXPECT_EQ(ds.asString("V"), QStringLiteral("1234,50"));
    EXPECT_EQ(ds.asString("D"), QStringLiteral("05/03/2014"));
    EXPECT_EQ(ds.asString("T"), QStringLiteral("05/03/2014 07:08:09"));
    EXPECT_EQ(ds.asString("R"), QStringLiteral("2,25"));
    // The string "0012" is parsed as a number by asInt() and asDecimal(), giving 12.
    EXPECT_EQ(ds.asInt("S"), 12);
    EXPECT_EQ(ds.asDecimal("S"), Decimal::fromInt(12));
    EXPECT_EQ(ds.asDecimal("R"), dec("2.25"));
    EXPECT_EQ(ds.asInt("V"), 1235);
    EXPECT_TRUE(ds.asBool("B"));
    EXPECT_EQ(ds.asDate("T"), QDate(2014, 3, 5));
    EXPECT_EQ(ds.value("v"), ds.value("V"));  // names ignore letter case
}

// A failed post() throws the "must be filled" message and keeps the row in Insert state, so the
// missing value can still be supplied.
TEST(DataSet, RequiredFieldStopsThePostAndKeepsTheRowInEdit) {
    DataSet ds = people();
    ds.append();
    ds.setValue("NOME", QStringLiteral("sem id"));
    try {
        ds.post();
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("O campo \"ID\" deve ser preenchido."));
    }
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    // A window that edits the field names it; the last namer that knows the field speaks.
    auto mensagem = [&ds] {
        try {
            ds.post();
        } catch (const DataSetError& e) {
            return e.text();
        }
        return QString();
    };
    const int janela = ds.addFieldNamer([](const QString& f) { return f == "ID" ? "Código" : QString(); });
    // This namer returns an empty string for ID, so the message falls back to the earlier namer
    // and shows "Código". Once janela is removed, no namer knows ID and the raw name is used.
    const int outra = ds.addFieldNamer([](const QString& f) { return f == "NOME" ? "Nome" : QString(); });
    EXPECT_EQ(mensagem(), QStringLiteral("O campo \"Código\" deve ser preenchido."));
    ds.removeFieldNamer(janela);
    EXPECT_EQ(mensagem(), QStringLiteral("O campo \"ID\" deve ser preenchido."));
    ds.removeFieldNamer(outra);
    ds.setValue("ID", 9);
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
}

// Moving the cursor posts a row whose values changed. A new row in which nothing was set is
// cancelled instead, so the count stays 1.
TEST(DataSet, MovingPostsAChangedRowAndDropsAnUntouchedNewOne) {
    DataSet ds = people();
    add(ds, 1, "A");
    ds.edit();
    ds.setValue("NOME", QStringLiteral("Z"));
    ds.first();  // posts
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("Z"));
    ds.append();
    ds.first();  // nothing typed: cancelled
    EXPECT_EQ(ds.recordCount(), 1);
}

// cancel() puts back the values from before edit(). On an appended row it removes the row and
// returns the cursor to the row that was current.
TEST(DataSet, CancelRestoresTheRowAndDropsTheNewOne) {
    DataSet ds = people();
    add(ds, 1, "A", "1.00");
    ds.edit();
    ds.setValue("VALOR", QStringLiteral("9"));
    EXPECT_EQ(ds.asDecimal("VALOR"), dec("9"));  // the edit buffer is what is read while editing
    ds.cancel();
    EXPECT_EQ(ds.asDecimal("VALOR"), dec("1"));
    ds.append();
    ds.setValue("ID", 2);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asInt("ID"), 1);
}

// remove() moves the cursor to the following row. Removing the last row moves it to the new last
// row with eof() set.
TEST(DataSet, DeleteMovesToTheNextRowAndToTheNewLastAtTheEnd) {
    DataSet ds = people();
    for (int i = 1; i <= 5; ++i)
        add(ds, i, "x");
    ds.moveTo(1);
    // Position 1 holds ID 2, so after the removal the cursor is on ID 3.
    ds.remove();
    EXPECT_EQ(ds.asInt("ID"), 3);
    ds.last();
    ds.remove();
    EXPECT_EQ(ds.asInt("ID"), 4);
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ids(ds), (QList<int>{1, 3, 4}));

    // The usual loop: delete some, step over the others.
    ds.first();
    // remove() already advances the cursor, so next() is called only for a kept row. With 1, 3, 4:
    // remove 1 goes to 3, next goes to 4, and removing 4 lands on 3 with eof() set. isEmpty() ends
    // the loop if every row has been removed.
    while (!ds.eof()) {
        if (ds.asInt("ID") != 3)
            ds.remove();
        else
            ds.next();
        if (ds.isEmpty())
            break;
    }
    EXPECT_EQ(ids(ds), (QList<int>{3}));
}

// The change log records one entry per changed row once setLogChanges(true) is on. The rows added
// before that are not counted.
TEST(DataSet, ChangeLogCountsAndCancelUpdatesRestoresEverything) {
    DataSet ds = people();
    add(ds, 1, "A", "1");
    add(ds, 2, "B", "2");
    add(ds, 3, "C", "3");
    ds.setLogChanges(true);
    EXPECT_EQ(ds.changeCount(), 0);

    ds.moveTo(0);
    ds.edit();
    ds.setValue("NOME", QStringLiteral("A2"));
    ds.post();
    ds.edit();
    ds.setValue("NOME", QStringLiteral("A3"));  // a second edit keeps the first original
    ds.post();
    EXPECT_EQ(ds.rowStatus(), RowStatus::Modified);
    ds.moveTo(1);
    ds.remove();
    add(ds, 4, "D", "4");
    EXPECT_EQ(ds.rowStatus(), RowStatus::Inserted);
    ds.moveTo(0);
    ds.edit();
    ds.post();  // no value changed: not a change
    // The three changes are one modified row (two edits count once), the removed ID 2 and the
    // inserted ID 4. The post with no changed values is not counted.
    EXPECT_EQ(ds.changeCount(), 3);

    // cancelUpdates() restores the original rows, values, sums and index lookups: NOME "A" again,
    // and VALOR totals 1 + 2 + 3 = 6.
    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3}));
    ds.first();
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("A"));
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("6"));
    EXPECT_TRUE(ds.locate("ID", {2}));

    ds.moveTo(2);
    ds.remove();
    // mergeChangeLog() accepts the logged removal of ID 3, so the next cancelUpdates() has nothing
    // to undo and the view stays 1, 2.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);
    ds.cancelUpdates();
    EXPECT_EQ(ids(ds), (QList<int>{1, 2}));
}

// Each parent row owns its own nested table. nested() returns the table of the current parent row.
TEST(DataSet, NestedTablesBelongToTheirRow) {
    DataSet ds;
    ds.createDataSet(
        {FieldDef::string("CODRE", 11),
         FieldDef::nested("FONTEDADOS", {FieldDef::string("FONGRUPO", 2), FieldDef::string("VINGRUPO", 3)})});
    for (const char* code : {"1112.02.00", "1113.05.00"}) {
        ds.append();
        ds.setValue("CODRE", QString::fromLatin1(code));
        ds.post();
    }
    ds.first();
    DataSet& first = ds.nested("FONTEDADOS");
    first.append();
    first.setValue("FONGRUPO", QStringLiteral("01"));
    first.setValue("VINGRUPO", QStringLiteral("XX"));
    first.post();
    ds.next();
    EXPECT_EQ(ds.nested("FONTEDADOS").recordCount(), 0);
    ds.first();
    EXPECT_EQ(ds.nested("FONTEDADOS").recordCount(), 1);
    EXPECT_TRUE(ds.nested("FONTEDADOS").locate("VINGRUPO", {"XX"}));
    // nested() throws for a field that is not a nested table.
    EXPECT_THROW(ds.nested("CODRE"), DataSetError);
}

// Posting a new row reports AboutToReset and then Reset. Posting a changed value on an existing
// row reports only a data change.
TEST(DataSet, ListenersHearResetsForRowChangesAndDataChangesForValues) {
    DataSet ds = people();
    QStringList events;
    const int id = ds.addListener([&events](DataSet::Event e) {
        events << (e == DataSet::Event::AboutToReset ? "about"
                   : e == DataSet::Event::Reset      ? "reset"
                                                     : "data");
    });
    add(ds, 1, "A");
    EXPECT_EQ(events, (QStringList{"about", "reset"}));
    events.clear();
    ds.edit();
    ds.setValue("NOME", QStringLiteral("B"));
    ds.post();
    EXPECT_EQ(events, (QStringList{"data"}));
    ds.removeListener(id);
    events.clear();
    // After removeListener() this callback hears nothing, even for a removal.
    ds.remove();
    EXPECT_TRUE(events.isEmpty());
}

TEST(DataSet, StagingTablesMergeAmountsAndWalkChildrenByParent) {
    // The revenue writer's shape: rubrics, their accounts and the accounts' sources, linked by a
    // writer-wide counter and written parent by parent at the end.
    DataSet rub, acc;
    rub.createDataSet(
        {FieldDef::fixedString("RUBRICA", 9), FieldDef::currency("VALOR"), FieldDef::integer("SEQUENCIA")});
    acc.createDataSet({FieldDef::fixedString("RUBRICA", 9), FieldDef::fixedString("CONTA", 12),
                       FieldDef::currency("VALOR"), FieldDef::integer("SEQUENCIA"),
                       FieldDef::integer("SEQUE1")});
    rub.setSort("SEQUENCIA");
    acc.setSort("SEQUENCIA");
    // The counter is shared by both tables. Rubrics get sequences 1 and 3; accounts 1234, 5555 and
    // 9999 get 2, 4 and 5.
    int counter = 0;
    // Finds the row by its key and edits it, or appends one with the next counter value and lets
    // fill() set the keys. Then it adds the amount to VALOR, where a new row's null VALOR reads as
    // a default Decimal.
    auto merge = [&counter](DataSet& t, const QString& keys, const QVariantList& key, const Decimal& amount,
                            const std::function<void()>& fill) {
        if (t.locate(keys, key)) {
            t.edit();
        } else {
            t.append();
            t.setValue("SEQUENCIA", ++counter);
            fill();
        }
        t.setValue("VALOR", QVariant::fromValue(t.asDecimal("VALOR") + amount));
        t.post();
    };
    struct Entry {
        const char* rubrica;
        const char* conta;
        const char* valor;
    };
    const Entry entries[] = {{"111202000", "000000001234", "10.10"},
                             {"111303000", "000000005555", "0.05"},
                             {"111202000", "000000001234", "0.20"},
                             {"111202000", "000000009999", "1.00"},
                             {"111303000", "000000005555", "0.05"}};
    for (const Entry& e : entries) {
        const QString r = QString::fromLatin1(e.rubrica);
        const QString c = QString::fromLatin1(e.conta);
        merge(rub, "RUBRICA", {r}, dec(e.valor), [&] { rub.setValue("RUBRICA", r); });
        // post() leaves the cursor on the merged rubric, so this is the sequence of the rubric
        // just updated.
        const int parent = rub.asInt("SEQUENCIA");
        merge(acc, "RUBRICA;CONTA", {r, c}, dec(e.valor), [&] {
            acc.setValue("RUBRICA", r);
            acc.setValue("CONTA", c);
            acc.setValue("SEQUE1", parent);
        });
    }
    QStringList lines;
    for (rub.first(); !rub.eof(); rub.next()) {
        lines << QStringLiteral("10 %1 %2").arg(rub.asString("RUBRICA"), rub.asDecimal("VALOR").toString(2));
        // Limits acc to the accounts whose SEQUE1 equals this rubric's sequence. The SEQUENCIA
        // sort lists 1234 (2) before 9999 (5).
        acc.setParentFilter("SEQUE1", {rub.value("SEQUENCIA")});
        for (acc.first(); !acc.eof(); acc.next())
            lines
                << QStringLiteral("11 %1 %2").arg(acc.asString("CONTA"), acc.asDecimal("VALOR").toString(2));
    }
    // Rubric 111202000 totals 10.10 + 0.20 + 1.00 = 11.30, and its account 1234 totals 10.30.
    // Rubric 111303000 totals 0.05 + 0.05 = 0.10.
    EXPECT_EQ(lines, (QStringList{"10 111202000 11.30", "11 000000001234 10.30", "11 000000009999 1.00",
                                  "10 111303000 0.10", "11 000000005555 0.10"}));
    // Without the parent filter, the account totals match the rubric totals: 11.30 + 0.10 = 11.40.
    acc.clearFilter();
    EXPECT_EQ(acc.sumDecimal("VALOR"), rub.sumDecimal("VALOR"));
    EXPECT_EQ(acc.sumDecimal("VALOR"), dec("11.40"));
}
