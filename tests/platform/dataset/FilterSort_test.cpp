// Filters built from criteria, the parent filter, sort orders and maintained sums.

#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

using karvo::Decimal;
using namespace karvo::dataset;
using C = Criterion;

namespace {

// The result of parse is dereferenced without a check, so only literals that parse are passed.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

DataSet sample() {
    DataSet ds;
    ds.createDataSet({FieldDef::integer("ID"), FieldDef::string("NOME", 30), FieldDef::fixedString("TIPO", 2),
                      FieldDef::decimal("VALOR", 2), FieldDef::date("DATA"), FieldDef::integer("PAI")});
    const struct {
        int id;
        const char* nome;
        const char* tipo;
        const char* valor;
        QDate data;
        int pai;
    } rows[] = {{1, "José da Silva", "1", "10.50", QDate(2014, 1, 31), 0},
                {2, "Maria", "2", "-3.25", QDate(2014, 2, 1), 1},
                {3, "joão", "1", "0.00", QDate(2014, 2, 28), 1},
                {4, "Ana_Paula", "", "100.00", QDate(), 2},
                {5, "", "2", "7.75", QDate(2014, 3, 1), 2}};
    for (const auto& r : rows) {
        ds.append();
        ds.setValue("ID", r.id);
        // An empty literal skips setValue(), so the field stays null. Row 4's invalid QDate also
        // reads as null, as the is_null case shows.
        if (*r.nome)
            ds.setValue("NOME", QString::fromUtf8(r.nome));
        if (*r.tipo)
            ds.setValue("TIPO", QString::fromLatin1(r.tipo));
        ds.setValue("VALOR", QVariant::fromValue(dec(r.valor)));
        ds.setValue("DATA", r.data);
        ds.setValue("PAI", r.pai);
        ds.post();
    }
    return ds;
}

QList<int> ids(DataSet& ds) {
    QList<int> out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.asInt("ID");
    return out;
}

struct FilterCase {
    const char* name;
    C criterion;
    QList<int> expected;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

// The view must hold exactly the expected IDs in insertion order. isFiltered() is false only for a
// criterion that matches every row.
TEST_P(FilterTest, KeepsTheMatchingRows) {
    DataSet ds = sample();
    ds.setFilter(GetParam().criterion);
    EXPECT_EQ(ids(ds), GetParam().expected);
    EXPECT_EQ(ds.recordCount(), GetParam().expected.size());
    EXPECT_EQ(ds.isFiltered(), !GetParam().criterion.matchesAll());
}

// Values compare as the field's kind: "03" equals 3, "três" matches nothing without throwing, and
// a fixed field ignores padding. An empty text matches null, as does ne() on TIPO, but gt() skips
// the null date. "01/02/2014" is 1 February. In like(), % matches any run of characters and _
// matches one character. On VALOR, like() matches the formatted "10,50". not() keeps only row 1,
// whose PAI is 0.
INSTANTIATE_TEST_SUITE_P(
    Criteria, FilterTest,
    ::testing::Values(
        FilterCase{"eq_int", C::eq("ID", 3), {3}}, FilterCase{"eq_int_given_as_text", C::eq("ID", "03"), {3}},
        FilterCase{"eq_text_not_number", C::eq("ID", "três"), {}},
        FilterCase{"eq_fixed_ignores_padding", C::eq("TIPO", "1 "), {1, 3}},
        FilterCase{"eq_empty_text_matches_null", C::eq("TIPO", ""), {4}},
        FilterCase{"eq_case_insensitive", C::eq("NOME", "MARIA", Qt::CaseInsensitive), {2}},
        FilterCase{"eq_case_sensitive", C::eq("NOME", "MARIA"), {}},
        FilterCase{"ne", C::ne("TIPO", "1"), {2, 4, 5}}, FilterCase{"lt_decimal", C::lt("VALOR", "0"), {2}},
        FilterCase{"le_decimal", C::le("VALOR", QVariant::fromValue(dec("7.75"))), {2, 3, 5}},
        FilterCase{"gt_date_skips_null", C::gt("DATA", QDate(2014, 2, 1)), {3, 5}},
        FilterCase{"ge_date_text", C::ge("DATA", "01/02/2014"), {2, 3, 5}},
        FilterCase{"like_prefix", C::like("NOME", "Jo%"), {1}},
        FilterCase{"like_prefix_ci", C::like("NOME", "JO%", Qt::CaseInsensitive), {1, 3}},
        FilterCase{"like_inner", C::like("NOME", "%da%"), {1}},
        FilterCase{"like_one_char", C::like("NOME", "Ana_Paul_"), {4}},
        FilterCase{"like_number_as_text", C::like("VALOR", "%,50"), {1}},
        FilterCase{"in_ints", C::in("ID", {1, "4", 9}), {1, 4}},
        FilterCase{"in_texts_ci", C::in("NOME", {"maria", "JOÃO"}, Qt::CaseInsensitive), {2, 3}},
        FilterCase{"is_null", C::isNull("DATA"), {4}},
        FilterCase{"not_null", C::notNull("TIPO"), {1, 2, 3, 5}},
        FilterCase{"and", C::eq("TIPO", "2") && C::gt("VALOR", 0), {5}},
        FilterCase{"or", C::eq("ID", 1) || C::eq("ID", 5), {1, 5}},
        FilterCase{"not", !(C::eq("PAI", 1) || C::eq("PAI", 2)), {1}},
        FilterCase{"nested", (C::eq("PAI", 1) && C::like("NOME", "M%")) || C::isNull("DATA"), {2, 4}},
        FilterCase{"key_equals", C::keyEquals("PAI;TIPO", {2, "2"}), {5}},
        FilterCase{"all", C::all(), {1, 2, 3, 4, 5}}),
    [](const ::testing::TestParamInfo<FilterCase>& p) { return std::string(p.param.name); });

}  // namespace

TEST(Filter, UnknownFieldIsRefusedAndTheFilterCanBeCleared) {
    DataSet ds = sample();
    // The unknown field is refused when the filter is set, and the view stays unfiltered with all
    // 5 rows.
    EXPECT_THROW(ds.setFilter(C::eq("NAO_HA", 1)), DataSetError);
    EXPECT_EQ(ds.recordCount(), 5);
    ds.setFilter(C::eq("PAI", 1));
    EXPECT_EQ(ds.recordCount(), 2);
    ds.clearFilter();
    EXPECT_FALSE(ds.isFiltered());
    EXPECT_EQ(ds.recordCount(), 5);
}

TEST(Filter, RowsEnterAndLeaveTheViewAsTheyAreEdited) {
    DataSet ds = sample();
    // Only rows whose PAI is 1 stay in view.
    ds.setParentFilter("PAI", {1});
    EXPECT_EQ(ids(ds), (QList<int>{2, 3}));
    ds.first();
    ds.edit();
    // Once posted, the row leaves the view, and the cursor moves to the row that took its place.
    ds.setValue("PAI", 2);  // leaves the view
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asInt("ID"), 3);  // the row that took its place

    ds.append();
    ds.setValue("ID", 6);
    ds.setValue("PAI", 1);
    ds.post();
    // A posted row outside the parent filter is stored but hidden. After clearFilter() the count
    // is 5 + 2 = 7.
    ds.append();
    ds.setValue("ID", 7);
    ds.setValue("PAI", 9);  // not a child of 1
    ds.post();
    EXPECT_EQ(ids(ds), (QList<int>{3, 6}));
    ds.setParentFilter("PAI", {2});
    EXPECT_EQ(ids(ds), (QList<int>{2, 4, 5}));
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 7);
}

TEST(Sort, SeveralFieldsDescendingAndStableTies) {
    DataSet ds = sample();
    // PAI descending, then VALOR ascending. PAI 2 gives 5 (7.75) and 4 (100), PAI 1 gives 2
    // (-3.25) and 3 (0), and PAI 0 gives 1.
    ds.setSort({SortKey{"PAI", true}, SortKey{"VALOR"}});
    EXPECT_EQ(ids(ds), (QList<int>{5, 4, 2, 3, 1}));
    ds.setSort("TIPO");  // null first, equal types keep insertion order
    EXPECT_EQ(ids(ds), (QList<int>{4, 1, 3, 2, 5}));
    ds.clearSort();
    EXPECT_EQ(ids(ds), (QList<int>{1, 2, 3, 4, 5}));
}

// Letters order first, then accents, then case: the three spellings of Alvaro sit together before
// Beatriz.
TEST(Sort, TextSortsLikeADictionary) {
    DataSet ds;
    ds.createDataSet({FieldDef::string("NOME", 20)});
    for (const char* n : {"Zélia", "alvaro", "Álvaro", "Alvaro", "Beatriz", "Érico", "eduardo"}) {
        ds.append();
        ds.setValue("NOME", QString::fromUtf8(n));
        ds.post();
    }
    ds.setSort("NOME");
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.asString("NOME");
    EXPECT_EQ(names, QString::fromUtf8("Alvaro,alvaro,Álvaro,Beatriz,eduardo,Érico,Zélia").split(u','));
}

TEST(Sort, EditedRowMovesToItsPlaceAndTheCursorFollowsIt) {
    DataSet ds = sample();
    // Ascending VALOR puts ID 2 (-3.25) at position 0, followed by 3, 5, 1 and 4.
    ds.setSort("VALOR");
    ASSERT_TRUE(ds.locate("ID", {2}));
    EXPECT_EQ(ds.recNo(), 0);
    ds.edit();
    ds.setValue("VALOR", QStringLiteral("1000"));
    // The new amount of 1000 is the largest, so the row moves to position 4 and the cursor follows
    // it.
    ds.post();
    EXPECT_EQ(ds.asInt("ID"), 2);
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(ids(ds), (QList<int>{3, 5, 1, 4, 2}));
    ASSERT_TRUE(ds.locate("ID", {1}));
    // ID 1 sits at position 2. In descending ID order (5, 4, 3, 2, 1) it moves to position 4 and
    // stays current.
    ds.setSort({SortKey{"ID", true}});
    EXPECT_EQ(ds.asInt("ID"), 1);  // a new order keeps the current row
    EXPECT_EQ(ds.recNo(), 4);
}

// Sums are kept exactly in decimal. SumScope::View counts only rows in the filtered view, while
// the default counts every row.
TEST(Sums, ExactDecimalTotalsFollowEditsDeletesAndTheFilter) {
    DataSet ds;
    ds.createDataSet({FieldDef::integer("ID"), FieldDef::currency("VALOR"), FieldDef::integer("QTD")});
    for (int i = 1; i <= 10; ++i) {
        ds.append();
        ds.setValue("ID", i);
        ds.setValue("VALOR", QStringLiteral("0,1"));
        ds.setValue("QTD", i);
        ds.post();
    }
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("1"));  // ten times 0,1 is exactly 1
    EXPECT_EQ(ds.sum("VALOR").value<Decimal>().toString(2), QStringLiteral("1.00"));
    EXPECT_EQ(ds.sum("QTD").toLongLong(), 55);
    ds.setFilter(C::le("ID", 4));
    EXPECT_EQ(ds.sumDecimal("VALOR", SumScope::View), dec("0.4"));
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("1"));

    ds.first();
    ds.edit();
    ds.setValue("VALOR", QStringLiteral("1000000000000,0001"));
    ds.post();
    // Total: 1 - 0.1 + 1000000000000.0001. The view of IDs 1 to 4 gets 0.3 plus the same amount.
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("1000000000000.9001"));
    EXPECT_EQ(ds.sumDecimal("VALOR", SumScope::View), dec("1000000000000.3001"));
    ds.edit();
    ds.setValue("ID", 20);  // leaves the view
    ds.post();
    EXPECT_EQ(ds.sumDecimal("VALOR", SumScope::View), dec("0.3"));
    // The cursor moved to ID 2 when ID 20 left the view, so this removes 0.1 from both sums.
    ds.remove();
    EXPECT_EQ(ds.sumDecimal("VALOR", SumScope::View), dec("0.2"));
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("1000000000000.8001"));
    ds.clearFilter();
    EXPECT_EQ(ds.sumDecimal("VALOR", SumScope::View), ds.sumDecimal("VALOR"));
    ASSERT_TRUE(ds.locate("ID", {20}));
    ds.remove();
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("0.8"));
    ds.append();
    // The row has null VALOR and null QTD, so neither sum changes. QTD lost the 1 and the 2 of the
    // removed rows.
    ds.setValue("ID", 30);  // null amount: skipped
    ds.post();
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("0.8"));
    EXPECT_EQ(ds.sum("QTD").toLongLong(), 55 - 1 - 2);
    EXPECT_THROW(ds.sum("NAO_HA"), DataSetError);
}

TEST(Sums, CancelledChangesRestoreTheTotals) {
    DataSet ds = sample();
    ds.setLogChanges(true);
    const Decimal before = ds.sumDecimal("VALOR");
    // This is the sample's 115 from the five amounts.
    EXPECT_EQ(before, dec("115"));
    ds.first();
    ds.edit();
    ds.setValue("VALOR", 1);
    ds.post();
    ds.next();
    ds.remove();
    ds.append();
    ds.setValue("VALOR", 50);
    ds.post();
    // 115 - 10.50 + 1 gives 105.50. Removing Maria's -3.25 gives 108.75, and the new 50 gives
    // 158.75.
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("158.75"));
    ds.cancelUpdates();
    EXPECT_EQ(ds.sumDecimal("VALOR"), before);
}
