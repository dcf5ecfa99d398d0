// Locate, contains and lookup through hash indexes kept up to date on edits.

#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

using karvo::Decimal;
using namespace karvo::dataset;

namespace {

// IDs 1 and 3 share bank and branch, as do 2 and 5, and the names of 2 and 5 differ only in case.
// SALDO is never set.
DataSet accounts() {
    DataSet ds;
    ds.createDataSet({FieldDef::integer("ID"), FieldDef::fixedString("BANCO", 3),
                      FieldDef::string("AGENCIA", 4), FieldDef::string("NOME", 30),
                      FieldDef::decimal("SALDO", 2)});
    const struct {
        int id;
        const char* banco;
        const char* agencia;
        const char* nome;
    } rows[] = {{1, "001", "1234", "Conta Movimento"},
                {2, "104", "0001", "conta arrecadação"},
                {3, "001", "1234", "Conta Aplicação"},
                {4, "237", "0002", "Caixa"},
                {5, "104", "0001", "CONTA ARRECADAÇÃO"}};
    for (const auto& r : rows) {
        ds.append();
        ds.setValue("ID", r.id);
        ds.setValue("BANCO", QString::fromLatin1(r.banco));
        ds.setValue("AGENCIA", QString::fromLatin1(r.agencia));
        ds.setValue("NOME", QString::fromUtf8(r.nome));
        ds.post();
    }
    return ds;
}

}  // namespace

// locate() moves to the first match in view order. When nothing matches it leaves the cursor where
// it was.
TEST(Locate, FindsByOneOrSeveralFieldsAndLeavesTheCursorWhenNotFound) {
    DataSet ds = accounts();
    ASSERT_TRUE(ds.locate("ID", {4}));
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("Caixa"));
    EXPECT_EQ(ds.recNo(), 3);

    EXPECT_FALSE(ds.locate("ID", {99}));
    EXPECT_EQ(ds.asInt("ID"), 4);

    ASSERT_TRUE(ds.locate("BANCO;AGENCIA", {"104", "0001"}));
    EXPECT_EQ(ds.asInt("ID"), 2);  // the first in view order
    // Field lists are split on ';', with letter case and the spaces around names ignored.
    ASSERT_TRUE(ds.locate("banco; agencia", {"001", "1234"}));
    EXPECT_EQ(ds.asInt("ID"), 1);

    // Values compare as the field's kind: a text finds an integer, a fixed text ignores padding.
    EXPECT_TRUE(ds.locate("ID", {"0003"}));
    EXPECT_EQ(ds.asInt("ID"), 3);
    EXPECT_TRUE(ds.locate("BANCO", {"237   "}));
    EXPECT_FALSE(ds.locate("ID", {"três"}));
    // The number of values must equal the number of fields, and every field must exist.
    EXPECT_THROW(ds.locate("ID;BANCO", {1}), DataSetError);
    EXPECT_THROW(ds.locate("NAO_HA", {1}), DataSetError);
}

// Without options the match is exact and case-sensitive. CaseInsensitive also folds accented
// letters such as Ç and Ã.
TEST(Locate, CaseInsensitiveAndPartialKey) {
    DataSet ds = accounts();
    EXPECT_FALSE(ds.locate("NOME", {"CAIXA"}));
    ASSERT_TRUE(ds.locate("NOME", {"CAIXA"}, LocateOption::CaseInsensitive));
    EXPECT_EQ(ds.asInt("ID"), 4);
    ASSERT_TRUE(ds.locate("NOME", {QString::fromUtf8("CONTA ARRECADAÇÃO")}, LocateOption::CaseInsensitive));
    EXPECT_EQ(ds.asInt("ID"), 2);
    // PartialKey matches a prefix. ID 2 starts with lowercase "conta", so the first case-sensitive
    // match is ID 3.
    ASSERT_TRUE(ds.locate("NOME", {"Conta A"}, LocateOption::PartialKey));
    EXPECT_EQ(ds.asInt("ID"), 3);
    ASSERT_TRUE(ds.locate("BANCO;NOME", {"104", "CONTA"}, LocateOption::PartialKey));
    EXPECT_EQ(ds.asInt("ID"), 5);
    ASSERT_TRUE(
        ds.locate("BANCO;NOME", {"104", "conta"}, LocateOption::PartialKey | LocateOption::CaseInsensitive));
    EXPECT_EQ(ds.asInt("ID"), 2);
}

// The index built by the first locate() is updated by post(), remove() and cancelUpdates() instead
// of going stale.
TEST(Locate, IndexFollowsEditsInsertsDeletesAndCancelledChanges) {
    DataSet ds = accounts();
    ds.setLogChanges(true);
    ASSERT_TRUE(ds.locate("BANCO;AGENCIA", {"237", "0002"}));  // builds the index
    ds.edit();
    ds.setValue("AGENCIA", QStringLiteral("0003"));
    ds.post();
    EXPECT_FALSE(ds.locate("BANCO;AGENCIA", {"237", "0002"}));
    EXPECT_TRUE(ds.locate("BANCO;AGENCIA", {"237", "0003"}));

    ds.append();
    ds.setValue("ID", 6);
    ds.setValue("BANCO", QStringLiteral("748"));
    ds.setValue("AGENCIA", QStringLiteral("0002"));
    ds.post();
    EXPECT_TRUE(ds.locate("BANCO;AGENCIA", {"748", "0002"}));
    EXPECT_EQ(ds.asInt("ID"), 6);

    ASSERT_TRUE(ds.locate("ID", {1}));
    ds.remove();
    EXPECT_FALSE(ds.locate("ID", {1}));
    // With ID 1 gone, the first row for 001/1234 is ID 3.
    ASSERT_TRUE(ds.locate("BANCO;AGENCIA", {"001", "1234"}));
    EXPECT_EQ(ds.asInt("ID"), 3);

    ds.cancelUpdates();
    EXPECT_TRUE(ds.locate("ID", {1}));
    EXPECT_TRUE(ds.locate("BANCO;AGENCIA", {"237", "0002"}));
    EXPECT_FALSE(ds.locate("ID", {6}));
}

TEST(Locate, RespectsTheFilterAndTheSortOrderAmongEqualKeys) {
    DataSet ds = accounts();
    // Among equal keys, locate() picks the first row in the current sort order.
    ds.setSort({SortKey{"ID", true}});
    ASSERT_TRUE(ds.locate("BANCO", {"104"}));
    EXPECT_EQ(ds.asInt("ID"), 5);  // descending: 5 comes before 2
    // The filter hides ID 5 from both locate() and contains().
    ds.setFilter(Criterion::ne("ID", 5));
    ASSERT_TRUE(ds.locate("BANCO", {"104"}));
    EXPECT_EQ(ds.asInt("ID"), 2);
    EXPECT_FALSE(ds.locate("ID", {5}));
    EXPECT_TRUE(ds.contains("ID", {2}));
    EXPECT_FALSE(ds.contains("ID", {5}));
}

// contains() and lookup() search without moving the cursor. lookup() returns an invalid QVariant
// when no row matches.
TEST(Locate, ContainsAndLookupDoNotMoveTheCursor) {
    DataSet ds = accounts();
    ds.moveTo(1);
    EXPECT_TRUE(ds.contains("NOME", {"Caixa"}));
    EXPECT_EQ(ds.lookup("ID", {3}, "NOME").toString(), QString::fromUtf8("Conta Aplicação"));
    EXPECT_FALSE(ds.lookup("ID", {30}, "NOME").isValid());
    EXPECT_EQ(ds.recNo(), 1);
}

TEST(Locate, HundredThousandRowsInsideALoop) {
    // A staging table grown by locate-and-add and then every key found again: with hash indexes
    // this is linear work; a scan per locate would be 10^10 comparisons.
    constexpr int kRows = 100000;
    DataSet ds;
    ds.createDataSet({FieldDef::fixedString("ORGAO", 2), FieldDef::string("CONTA", 12),
                      FieldDef::currency("VALOR"), FieldDef::integer("SEQUENCIA")});
    ds.setSort("SEQUENCIA");
    int counter = 0;
    // The first pass appends each account with VALOR (i % 100) and SEQUENCIA i + 1. The second
    // pass finds each one and adds the same amount again, doubling it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kRows; ++i) {
            const QString conta = QString::number(i).rightJustified(12, u'0');
            if (ds.locate("ORGAO;CONTA", {"01", conta})) {
                ds.edit();
            } else {
                ds.append();
                ds.setValue("ORGAO", QStringLiteral("01"));
                ds.setValue("CONTA", conta);
                ds.setValue("SEQUENCIA", ++counter);
            }
            ds.setValue("VALOR", QVariant::fromValue(ds.asDecimal("VALOR") + Decimal(i % 100, 2)));
            ds.post();
        }
    }
    EXPECT_EQ(ds.recordCount(), kRows);
    int found = 0;
    // One key in every 7, from 99999 down to 0: (100000 + 6) / 7 = 14286 keys.
    for (int i = kRows - 1; i >= 0; i -= 7) {
        if (ds.locate("CONTA", {QString::number(i).rightJustified(12, u'0')}) &&
            ds.asDecimal("VALOR") == Decimal(2 * (i % 100), 2) && ds.asInt("SEQUENCIA") == i + 1)
            ++found;
    }
    EXPECT_EQ(found, (kRows + 6) / 7);
    // There are 1000 blocks of 100 accounts, each block summing 0 + ... + 99 = 4950, and both
    // passes double it.
    EXPECT_EQ(ds.sumDecimal("VALOR"), Decimal(2LL * (kRows / 100) * 4950, 2));
    ds.last();
    EXPECT_EQ(ds.asInt("SEQUENCIA"), kRows);
}

namespace {

// The generation log's de-duplication: a finding with the same status, file, field and
// description as one already logged is counted, not added.
struct Log {
    // One row per distinct finding. STATUS is "ERRO" or "ADVERTENCIA".
    DataSet rows;
    int duplicates = 0;
    int errors = 0;

    Log() {
        rows.createDataSet({FieldDef::fixedString("STATUS", 11), FieldDef::fixedString("TIPOARQUIVO", 50),
                            FieldDef::fixedString("ARQUIVO", 50), FieldDef::integer("REGISTRO"),
                            FieldDef::fixedString("DESCRICAO", 5000), FieldDef::fixedString("RESOLVER", 5000),
                            FieldDef::date("DATA"), FieldDef::time("HORA")});
    }
    // The duplicate check uses status, file, field and text only. A repeat with another line or
    // fix is counted, and the first row keeps its values. The field name goes into the ARQUIVO
    // column.
    void add(bool warning, const QString& file, const QString& field, const QString& text, const QString& fix,
             int line) {
        const QString status = warning ? QStringLiteral("ADVERTENCIA") : QStringLiteral("ERRO");
        if (rows.contains("STATUS;TIPOARQUIVO;ARQUIVO;DESCRICAO", {status, file, field, text})) {
            ++duplicates;
            return;
        }
        // Only new errors are counted. Warnings and duplicates are not.
        if (!warning)
            ++errors;
        rows.append();
        rows.setValue("STATUS", status);
        rows.setValue("TIPOARQUIVO", file);
        rows.setValue("ARQUIVO", field);
        rows.setValue("REGISTRO", line);
        rows.setValue("DESCRICAO", text);
        rows.setValue("RESOLVER", fix);
        rows.setValue("DATA", QDate(2014, 3, 5));
        rows.setValue("HORA", QTime(10, 0));
        rows.post();
    }
};

}  // namespace

// The second call and the fifth call, whose trailing space a fixed field ignores, repeat the
// first. The third call differs by file and the fourth by status. That gives 3 rows, 2 duplicates
// and 2 errors.
TEST(Locate, LogDeduplicatesOnFourTextFields) {
    Log log;
    const QString msg =
        QString::fromUtf8("O Código da Receita \"1112\" não foi encontrada na tabela de Receitas do TCE");
    log.add(false, "REC0114.TXT", QString::fromUtf8("Rubrica não Encontrada"), msg, "Configurações", 1);
    log.add(false, "REC0114.TXT", QString::fromUtf8("Rubrica não Encontrada"), msg, "outro caminho", 7);
    log.add(false, "ARE0114.TXT", QString::fromUtf8("Rubrica não Encontrada"), msg, "Configurações", 1);
    log.add(true, "REC0114.TXT", QString::fromUtf8("Rubrica não Encontrada"), msg, "Configurações", 1);
    log.add(false, "REC0114.TXT", QString::fromUtf8("Rubrica não Encontrada"), msg + " ", "x",
            9);  // fixed text
    EXPECT_EQ(log.rows.recordCount(), 3);
    EXPECT_EQ(log.duplicates, 2);
    EXPECT_EQ(log.errors, 2);
    log.rows.first();
    EXPECT_EQ(log.rows.asInt("REGISTRO"), 1);
    EXPECT_EQ(log.rows.asString("RESOLVER"), QStringLiteral("Configurações"));
}
