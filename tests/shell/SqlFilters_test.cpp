// Search and filter conditions built from typed text: the SQL shape and, on a real database, that
// typed quotes and wildcards are matched literally through bound parameters.
#include "shell/SqlFilters.h"
#include "ShellTestSupport.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo;
using namespace karvo::shell;

namespace {

// The expected SQL for one typed word: the cast's varchar size is the length of the bound pattern,
// so "JOA%" gives 4, "% SILVA%" 8 and "MARIA%" 6.
QString like(int length) {
    return QStringLiteral(" (Upper(NOME) like cast(? as varchar(%1)) escape '\\')").arg(length);
}

// The first word is uppercased and gets a trailing "%" (it begins the name); each later word gets
// "%" on both sides (it is contained). The space after the semicolon is kept, so "% SILVA%" is 8
// characters.
TEST(Pesquisa, FirstWordBeginsFurtherWordsAreContained) {
    const SqlCondition c = PESQUISA(QStringLiteral("NOME"), QStringLiteral("joa; silva"));
    EXPECT_EQ(c.sql, like(4) + QStringLiteral(" AND ") + like(8));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("JOA%"), QStringLiteral("% SILVA%")}));
}

// Trimming touches only the words before a semicolon: " joa " becomes "JOA%", while the last word
// "silva " keeps its trailing space and becomes "%SILVA %".
TEST(Pesquisa, WordsBeforeASemicolonAreTrimmedTheLastIsTakenAsTyped) {
    const SqlCondition c = PESQUISA(QStringLiteral("NOME"), QStringLiteral(" joa ;silva "));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("JOA%"), QStringLiteral("%SILVA %")}));
}

TEST(Pesquisa, SingleWordHasNoAnd) {
    const SqlCondition c = PESQUISA(QStringLiteral("NOME"), QStringLiteral("maria"));
    EXPECT_EQ(c.sql, like(6));
    EXPECT_EQ(c.params, QVariantList{QStringLiteral("MARIA%")});
}

// The quote stays as typed, and "_", "%" and "\" each get a backslash for the escape clause: 11
// typed characters, plus 3 escapes, plus the closing "%" gives 15.
TEST(Pesquisa, WildcardsAndQuotesNeverReachTheSqlText) {
    const SqlCondition c = PESQUISA(QStringLiteral("NOME"), QStringLiteral("d'arc_100%\\"));
    EXPECT_EQ(c.sql, like(15));
    EXPECT_EQ(c.params, QVariantList{QStringLiteral("D'ARC\\_100\\%\\\\%")});
}

// Each term is compared through a parameter cast to the term's own length (2 for "OR" and "ES"),
// and the terms are joined by " or " inside one pair of parentheses.
TEST(DevolveFiltroOu, TermsJoinedByOr) {
    const SqlCondition c =
        DEVOLVE_FILTRO_OU({QStringLiteral("OR"), QStringLiteral("ES")}, QStringLiteral("TPEM"));
    EXPECT_EQ(c.sql, QStringLiteral("(  TPEM = cast(? as varchar(2)) or   TPEM = cast(? as varchar(2)))"));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("OR"), QStringLiteral("ES")}));
}

TEST(DevolveFiltroOu, NothingCheckedIsEmpty) {
    EXPECT_TRUE(DEVOLVE_FILTRO_OU({}, QStringLiteral("TPEM")).isEmpty());
}

// An empty item turns into "IS NULL" and binds no parameter, so the list has one value for two
// terms.
TEST(DevolveFiltroOu, EmptyItemIsNull) {
    const SqlCondition c = DEVOLVE_FILTRO_OU({QString(), QStringLiteral("OR")}, QStringLiteral("TPEM"));
    EXPECT_EQ(c.sql, QStringLiteral("(  TPEM IS NULL or   TPEM = cast(? as varchar(2)))"));
    EXPECT_EQ(c.params, QVariantList{QStringLiteral("OR")});
}

// Of the 20 items only 15 are used: 15 parameters and 14 " or " between them.
TEST(DevolveFiltroOu, AtMostFifteenItems) {
    QStringList items;
    for (int i = 0; i < 20; ++i)
        items << QString::number(i);
    const SqlCondition c = DEVOLVE_FILTRO_OU(items, QStringLiteral("X"));
    EXPECT_EQ(c.params.size(), 15);
    EXPECT_EQ(c.sql.count(QStringLiteral(" or ")), 14);
}

// One test database is shared by the suite and is freed after its last test. Its rows hold a
// quote, "%" and "_" in names, a NULL code and a quote in a code.
class OnTheDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        database = new test::TestDatabase;
        database->run(QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (1, 'JOAQUIM DA SILVA', 'T');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (2, 'JOANA D''ARC', NULL);"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (3, '100% SAUDE', 'N');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (4, 'A_B', 'N');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (5, 'AXB', 'O''X');"));
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

    // The codes of the entities that the condition selects.
    static QList<int> select(const SqlCondition& c) {
        // The condition's SQL goes after WHERE, its parameters are bound in order, and the
        // statement runs on a read-only transaction.
        db::Connection& con = database->connection();
        db::Transaction tr(con, db::Transaction::Mode::ReadOnly);
        db::Statement s(con, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE ") + c.sql +
                                 QStringLiteral(" ORDER BY EMPRESA"));
        s.execute(tr, c.params);
        QList<int> out;
        while (s.next())
            out << s.value(0).toInt();
        return out;
    }

    static test::TestDatabase* database;
};

test::TestDatabase* OnTheDatabase::database = nullptr;

// "joa;silva" needs both words, so only row 1 matches; "joa" alone also takes JOANA (row 2).
TEST_F(OnTheDatabase, SearchFindsByBeginningAndContents) {
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("joa;silva"))), QList<int>{1});
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("joa"))), (QList<int>{1, 2}));
}

TEST_F(OnTheDatabase, TypedQuoteIsJustText) {
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("joana d'a"))), QList<int>{2});
    // The typed quote and "OR (1=1" are only part of the bound pattern, so no row contains that
    // text.
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("x') OR (1=1"))), QList<int>{});
}

TEST_F(OnTheDatabase, TypedWildcardsMatchLiterally) {
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("100%"))), QList<int>{3});
    // "10%" becomes the literal prefix "10%", which "100% SAUDE" does not have; "a_b" matches the
    // underscore only, so AXB (row 5) stays out.
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("10%"))), QList<int>{});
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("a_b"))), QList<int>{4});
}

// With 200 typed characters the pattern is longer than any name in the table; the query still runs
// and returns no rows.
TEST_F(OnTheDatabase, TextLongerThanTheColumnFindsNothing) {
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QString(200, u'j'))), QList<int>{});
    EXPECT_EQ(select(PESQUISA(QStringLiteral("NOME"), QStringLiteral("a;") + QString(200, u'b'))),
              QList<int>{});
}

TEST_F(OnTheDatabase, FilterOfCheckedItems) {
    // A 300-character item matches no code. "T" together with an empty item takes row 1 and the
    // NULL code of row 2. A quote in an item is matched as text.
    EXPECT_EQ(select(DEVOLVE_FILTRO_OU({QString(300, u'x')}, QStringLiteral("COD_TCE"))), QList<int>{});
    EXPECT_EQ(select(DEVOLVE_FILTRO_OU({QStringLiteral("T"), QString()}, QStringLiteral("COD_TCE"))),
              (QList<int>{1, 2}));
    EXPECT_EQ(select(DEVOLVE_FILTRO_OU({QStringLiteral("O'X")}, QStringLiteral("COD_TCE"))), QList<int>{5});
}

}  // namespace
