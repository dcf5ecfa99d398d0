// Reading datasets from Firebird and applying their change log (real embedded database).

#include "TestDatabase.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using karvo::Decimal;
using namespace karvo::dataset;
using karvo::db::Connection;
using karvo::db::Statement;
using karvo::db::Transaction;

namespace {

// Dereferences the parse result unchecked, so it is only ever given valid decimal literals.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// The fixture shares one embedded database across the suite's tests and creates three tables with
// keys, checks, a default and a code-assigning trigger.
class DataSetSqlTest : public ::testing::Test {
  protected:
    // The schema is created once per suite. The script switches the terminator to ^ around the
    // trigger, so the semicolons inside its body do not end the statement.
    static void SetUpTestSuite() {
        db = new karvo::test::TestDatabase();
        db->run(QStringLiteral(
            "CREATE TABLE DS_EMPRESA (EMPRESA INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60));\n"
            "CREATE TABLE DS_DECRETO (EMPRESA INTEGER NOT NULL, NUMERO INTEGER NOT NULL, TIPO CHAR(1) NOT "
            "NULL,"
            " DATAEMISSAO DATE, VALOR NUMERIC(15,2), OBS VARCHAR(40),"
            " CONSTRAINT PK_DS_DECRETO PRIMARY KEY (EMPRESA, NUMERO),"
            " CONSTRAINT CK_DS_DECRETO_TIPO CHECK (TIPO IN ('1', '2')));\n"
            "CREATE TABLE DS_RESP (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL,"
            " CARGO VARCHAR(40) DEFAULT 'Contador', CONSTRAINT CK_DS_RESP_NOME CHECK (NOME <> 'X'));\n"
            "CREATE GENERATOR GEN_DS_RESP;\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER DS_RESP_BI FOR DS_RESP ACTIVE BEFORE INSERT POSITION 0 AS\n"
            "BEGIN\n"
            "  IF (NEW.CODIGO IS NULL OR NEW.CODIGO = 0) THEN NEW.CODIGO = GEN_ID(GEN_DS_RESP, 1);\n"
            "END^\n"
            "SET TERM ; ^\n"));
    }
    // Deletes the shared database after the last test and clears the pointer.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // Each test starts from the same rows. Entity 1 has decrees 1 to 3, with number 3 having null
    // VALOR and OBS; entity 2 has one decree; DS_RESP is empty.
    void SetUp() override {
        Connection& c = db->connection();
        c.execute(QStringLiteral("DELETE FROM DS_DECRETO"));
        c.execute(QStringLiteral("DELETE FROM DS_EMPRESA"));
        c.execute(QStringLiteral("DELETE FROM DS_RESP"));
        c.execute(QStringLiteral("INSERT INTO DS_EMPRESA (EMPRESA, NOME) VALUES (1, ?)"),
                  {QString::fromUtf8("Prefeitura de São João")});
        const char* insert =
            "INSERT INTO DS_DECRETO (EMPRESA, NUMERO, TIPO, DATAEMISSAO, VALOR, OBS) VALUES (?, ?, ?, ?, ?, "
            "?)";
        c.execute(QString::fromLatin1(insert),
                  {1, 1, "1", QDate(2014, 1, 10), QVariant::fromValue(dec("0.10")), "um"});
        c.execute(QString::fromLatin1(insert),
                  {1, 2, "2", QDate(2014, 2, 10), QVariant::fromValue(dec("0.20")), "dois"});
        c.execute(QString::fromLatin1(insert), {1, 3, "1", QDate(2014, 3, 10), QVariant(), QVariant()});
        c.execute(QString::fromLatin1(insert),
                  {2, 1, "2", QDate(2014, 4, 10), QVariant::fromValue(dec("9.99")), "outra"});
    }

    Connection& conn() { return db->connection(); }

    // NUMERO:OBS of the table's rows of one entity, read straight from the database.
    QStringList stored(int empresa) {
        // Reads in a separate read-only transaction, so the result shows what the database holds,
        // not a dataset's pending state. A null OBS prints as empty, as in "3::1".
        Transaction tx(conn(), Transaction::Mode::ReadOnly);
        Statement s(
            conn(),
            QStringLiteral("SELECT NUMERO, OBS, TIPO FROM DS_DECRETO WHERE EMPRESA = ? ORDER BY NUMERO"));
        s.execute(tx, {empresa});
        QStringList out;
        while (s.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString());
        return out;
    }

    // Opens every decree with DS_DECRETO as the update table, keyed by EMPRESA and NUMERO; the
    // description's last two members are left empty.
    DataSet decretos() {
        DataSet ds;
        ds.setConnection(&conn());
        ds.setCommandText(QStringLiteral("SELECT * FROM DS_DECRETO ORDER BY EMPRESA, NUMERO"));
        ds.setUpdateTable(
            {QStringLiteral("DS_DECRETO"), {QStringLiteral("EMPRESA"), QStringLiteral("NUMERO")}, {}, {}});
        ds.open();
        return ds;
    }

    static karvo::test::TestDatabase* db;
};

// The out-of-class definition of the suite-wide database pointer, set in SetUpTestSuite.
karvo::test::TestDatabase* DataSetSqlTest::db = nullptr;

}  // namespace

TEST_F(DataSetSqlTest, OpenReadsTypedFieldsExactNumbersAndNamedParameters) {
    DataSet ds;
    ds.setConnection(&conn());
    ds.setCommandText(
        QStringLiteral("SELECT D.*, E.NOME FROM DS_DECRETO D LEFT JOIN DS_EMPRESA E ON E.EMPRESA = D.EMPRESA "
                       "WHERE D.EMPRESA = :EMPRESA AND D.DATAEMISSAO <= :ATE ORDER BY D.NUMERO"));
    // Parameter names match without regard to case, so "empresa" fills :EMPRESA.
    ds.setParam(QStringLiteral("empresa"), 1);
    ds.setParam(QStringLiteral("ATE"), QDate(2014, 12, 31));
    ds.open();
    // Entity 1 has three decrees dated up to 2014-12-31.
    EXPECT_EQ(ds.recordCount(), 3);
    // Field definitions come from the result columns: CHAR(1) gives FixedString of size 1,
    // NUMERIC(15,2) gives Decimal with scale 2, and NOT NULL gives required.
    EXPECT_EQ(ds.field("NUMERO").type, FieldType::Integer);
    EXPECT_EQ(ds.field("TIPO").type, FieldType::FixedString);
    EXPECT_EQ(ds.field("TIPO").size, 1);
    EXPECT_EQ(ds.field("VALOR").type, FieldType::Decimal);
    EXPECT_EQ(ds.field("VALOR").scale, 2);
    EXPECT_EQ(ds.field("OBS").size, 40);
    EXPECT_EQ(ds.field("DATAEMISSAO").type, FieldType::Date);
    EXPECT_TRUE(ds.field("EMPRESA").required);
    EXPECT_FALSE(ds.field("OBS").required);
    EXPECT_EQ(ds.sumDecimal("VALOR"), dec("0.30"));  // exact: no 0.30000000000000004
    ds.first();
    EXPECT_EQ(ds.value("VALOR").value<Decimal>(), dec("0.10"));
    EXPECT_EQ(ds.asString("NOME"), QString::fromUtf8("Prefeitura de São João"));
    // The last row is decree 3, stored with null VALOR and OBS.
    ds.last();
    EXPECT_TRUE(ds.isNull("VALOR"));
    EXPECT_TRUE(ds.isNull("OBS"));

    // Same text, other values: the prepared statement is reused.
    ds.setParam(QStringLiteral("EMPRESA"), 2);
    // Reopening with only a new parameter value returns entity 2's single decree.
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asString("OBS"), QStringLiteral("outra"));

    // The writers' way: close, set a new text, open; fields follow the query.
    ds.close();
    // Two columns named X are both kept, the second renamed X_1. The computed V keeps its three
    // decimals and is not required.
    ds.setCommandText(
        QStringLiteral("SELECT 1 AS X, 'a' AS X, CAST(2.5 AS NUMERIC(9,3)) AS V FROM RDB$DATABASE"));
    ds.clearParams();
    ds.open();
    ASSERT_EQ(ds.fieldCount(), 3);
    EXPECT_EQ(ds.field(1).name, QStringLiteral("X_1"));
    EXPECT_EQ(ds.asDecimal("V"), dec("2.500"));
    EXPECT_FALSE(ds.field("V").required);

    // Positional ? parameters are filled in order by setParams: entity 1 with NUMERO > 1 gives
    // decrees 2 and 3.
    ds.setCommandText(QStringLiteral("SELECT NUMERO FROM DS_DECRETO WHERE EMPRESA = ? AND NUMERO > ?"));
    ds.setParams({1, 1});
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSetSqlTest, OpenInsideTheCallersTransactionAndReportsMissingParameters) {
    // The insert is not committed, yet open(tx) finds it, because the query runs inside that same
    // transaction. No connection is set on the dataset for this.
    Transaction tx(conn());
    tx.execute(QStringLiteral("INSERT INTO DS_EMPRESA (EMPRESA, NOME) VALUES (7, 'nova')"));
    DataSet ds;
    ds.setCommandText(QStringLiteral("SELECT NOME FROM DS_EMPRESA WHERE EMPRESA = :E"));
    ds.setParam(QStringLiteral("E"), 7);
    ds.open(tx);
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("nova"));
    // The rollback removes company 7 again.
    tx.rollback();

    // With :E left unset, open throws a DataSetError naming the parameter and the dataset stays
    // closed.
    ds.clearParams();
    ds.setConnection(&conn());
    try {
        ds.open();
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("Parâmetro \"E\" sem valor."));
    }
    EXPECT_FALSE(ds.isActive());
    ds.setCommandText(QStringLiteral("SELECT NAO_EXISTE FROM DS_EMPRESA"));
    // An unknown column surfaces as the database layer's error, not a DataSetError, and also
    // leaves the dataset closed.
    EXPECT_THROW(ds.open(), karvo::db::Error);
    EXPECT_FALSE(ds.isActive());
}

TEST_F(DataSetSqlTest, ApplyCommitsTheGoodRowsAndKeepsTheFailingOnePendingWithItsError) {
    DataSet ds = decretos();
    // Someone else changes a column this window does not touch; updates by key write only what changed.
    conn().execute(QStringLiteral("UPDATE DS_DECRETO SET VALOR = 5 WHERE EMPRESA = 1 AND NUMERO = 1"));

    // Four changes are logged: an OBS update on 1/1, a delete of 1/2, an insert of 1/5 that TIPO 9
    // makes break the CHECK, and an insert of 1/4.
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 1}));
    ds.edit();
    ds.setValue("OBS", QString::fromUtf8("alterado – ação"));
    ds.post();
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 2}));
    ds.remove();
    ds.append();
    ds.setValue("EMPRESA", 1);
    ds.setValue("NUMERO", 5);
    ds.setValue("TIPO", "9");  // refused by the table's check
    ds.post();
    ds.append();
    ds.setValue("EMPRESA", 1);
    ds.setValue("NUMERO", 4);
    ds.setValue("TIPO", "2");
    ds.setValue("OBS", "novo");
    ds.post();
    EXPECT_EQ(ds.changeCount(), 4);

    Transaction tx(conn());
    // Each change is written inside the caller's transaction, and a failing one does not stop the
    // rest. The failure records its kind, its key as a list and the database's text naming the
    // constraint.
    const ApplyResult r = ds.applyUpdates(tx);
    EXPECT_EQ(r.applied, 3);
    ASSERT_EQ(r.failed, 1);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].kind, ChangeKind::Insert);
    EXPECT_EQ(r.failures[0].key, (QVariantList{1, 5}));
    EXPECT_TRUE(r.failures[0].error.text().contains(QStringLiteral("CK_DS_DECRETO_TIPO")))
        << r.failures[0].error.text().toStdString();
    tx.commit();

    // Decree 1/2 is gone and 1/4 was added.
    EXPECT_EQ(stored(1), (QStringList{QString::fromUtf8("1:alterado – ação:1"), "3::1", "4:novo:2"}));
    {
        // VALOR on 1/1 is still the outside 5, since the update wrote only OBS.
        Transaction rd(conn(), Transaction::Mode::ReadOnly);
        EXPECT_EQ(rd.scalar(QStringLiteral("SELECT VALOR FROM DS_DECRETO WHERE EMPRESA = 1 AND NUMERO = 1"))
                      .value<Decimal>(),
                  dec("5"));
    }
    // Applied changes leave the log; the refused insert stays pending as Inserted, with its error
    // attached to the row.
    EXPECT_EQ(ds.changeCount(), 1);
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 5}));
    EXPECT_EQ(ds.rowStatus(), RowStatus::Inserted);
    EXPECT_TRUE(ds.rowError().contains(QStringLiteral("CK_DS_DECRETO_TIPO")));

    // Corrected and confirmed again: only that row is written.
    ds.edit();
    ds.setValue("TIPO", "1");
    ds.post();
    // The second apply finds only the corrected row pending, writes it, and clears both the log
    // and the row's error.
    Transaction tx2(conn());
    const ApplyResult r2 = ds.applyUpdates(tx2);
    EXPECT_EQ(r2.applied, 1);
    EXPECT_EQ(r2.failed, 0);
    tx2.commit();
    EXPECT_EQ(stored(1), (QStringList{QString::fromUtf8("1:alterado – ação:1"), "3::1", "4:novo:2", "5::1"}));
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.rowError(), QString());
}

TEST_F(DataSetSqlTest, UpdatesAndDeletesFindTheirRowByTheKeyAsRead) {
    DataSet ds = decretos();
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 3}));
    ds.edit();
    ds.setValue("NUMERO", 30);  // a key change: the WHERE uses the key as read
    ds.post();
    // Decree 1/2 is edited here but deleted outside below, as is 2/1, which is also removed
    // locally.
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 2}));
    ds.edit();
    ds.setValue("OBS", "vai falhar");
    ds.post();
    ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {2, 1}));
    ds.remove();
    // These outside deletes leave two of the three logged changes with no row to match.
    conn().execute(QStringLiteral("DELETE FROM DS_DECRETO WHERE NUMERO = 2"));
    conn().execute(QStringLiteral("DELETE FROM DS_DECRETO WHERE EMPRESA = 2"));

    Transaction tx(conn());
    // The key-changed update of 1/3 matches the row by its old key and renames it to 30. The other
    // two find nothing and fail with the "another user deleted" text, in log order: update, then
    // delete.
    const ApplyResult r = ds.applyUpdates(tx);
    tx.commit();
    EXPECT_EQ(r.applied, 1);
    ASSERT_EQ(r.failed, 2);
    for (const ApplyFailure& f : r.failures)
        EXPECT_TRUE(f.error.text().startsWith(
            QString::fromUtf8("Outro usuário excluiu este registro depois que você o abriu")))
            << f.error.text().toStdString();
    EXPECT_EQ(r.failures[0].kind, ChangeKind::Update);
    EXPECT_EQ(r.failures[1].kind, ChangeKind::Delete);
    EXPECT_EQ(r.failures[1].key, (QVariantList{2, 1}));
    EXPECT_EQ(stored(1), (QStringList{"1:um:1", "30::1"}));
    // Both failed changes stay pending.
    EXPECT_EQ(ds.changeCount(), 2);
}

// Two users on two attachments read the same rows; the first saves, then the second.
TEST_F(DataSetSqlTest, TwoUsersSavingTheSameRowNeverLoseTheFirstSave) {
    // A second attachment makes the two datasets act as separate users on the same rows.
    const std::unique_ptr<Connection> outra = db->attachAnother();
    DataSet primeiro = decretos();
    DataSet segundo;
    segundo.setConnection(outra.get());
    segundo.setCommandText(QStringLiteral("SELECT * FROM DS_DECRETO ORDER BY EMPRESA, NUMERO"));
    segundo.setUpdateTable(
        {QStringLiteral("DS_DECRETO"), {QStringLiteral("EMPRESA"), QStringLiteral("NUMERO")}, {}, {}});
    segundo.open();

    struct Caso {
        int numero;
        const char* campoPrimeiro;
        QVariant valorPrimeiro;
        const char* campoSegundo;
        QVariant valorSegundo;
        bool segundoGrava;  // the second writes no column the first changed
        const char* guardado;
    };
    // Case 1: both change OBS, so the second is refused. Case 2: the second changes only TIPO,
    // which is written next to the first's OBS, turning TIPO from 2 to 1. Case 3: as case 1, but
    // on an OBS read as null.
    const std::vector<Caso> casos{
        {1, "OBS", "do primeiro", "OBS", "do segundo", false, "1:do primeiro:1"},
        {2, "OBS", "do primeiro", "TIPO", "1", true, "2:do primeiro:1"},
        // A column read empty: the other user's first value is not overwritten either.
        {3, "OBS", "do primeiro", "OBS", "do segundo", false, "3:do primeiro:1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(primeiro.locate("EMPRESA;NUMERO", {1, c.numero}));
        primeiro.edit();
        primeiro.setValue(c.campoPrimeiro, c.valorPrimeiro);
        primeiro.post();
        ASSERT_TRUE(segundo.locate("EMPRESA;NUMERO", {1, c.numero}));
        segundo.edit();
        segundo.setValue(c.campoSegundo, c.valorSegundo);
        segundo.post();

        // The first user commits, then mergeChangeLog takes the saved values as the dataset's new
        // baseline.
        Transaction tx1(conn());
        ASSERT_EQ(primeiro.applyUpdates(tx1).failed, 0);
        tx1.commit();
        primeiro.mergeChangeLog();

        Transaction tx2(*outra);
        // The second user's apply is expected to fail only when it writes a column the first user
        // changed after both read the row.
        const ApplyResult r = segundo.applyUpdates(tx2);
        if (c.segundoGrava) {
            EXPECT_EQ(r.failed, 0);
            tx2.commit();
            segundo.mergeChangeLog();
        } else {
            ASSERT_EQ(r.failed, 1);
            EXPECT_TRUE(r.failures[0].error.text().startsWith(
                QString::fromUtf8("Outro usuário alterou este registro depois que você o abriu. A sua "
                                  "alteração NÃO foi gravada")))
                << r.failures[0].error.text().toStdString();
            // After the rollback, revertApply puts the change back as pending with its error on
            // the row. cancelUpdates then discards it, so the next case starts clean.
            tx2.rollback();
            segundo.revertApply();
            // The second user's edit is still there, to be done again on the row as now saved.
            EXPECT_EQ(segundo.rowStatus(), RowStatus::Modified);
            EXPECT_EQ(segundo.value(c.campoSegundo), c.valorSegundo);
            EXPECT_TRUE(segundo.rowError().startsWith(QString::fromUtf8("Outro usuário alterou")));
            segundo.cancelUpdates();
        }
        EXPECT_TRUE(stored(1).contains(QString::fromLatin1(c.guardado)))
            << stored(1).join(u' ').toStdString();
    }
}

TEST_F(DataSetSqlTest, GeneratedKeysComeBackAndDefaultsApplyToNullColumns) {
    DataSet ds;
    ds.setConnection(&conn());
    ds.setCommandText(QStringLiteral("SELECT * FROM DS_RESP ORDER BY CODIGO"));
    // The last member names CODIGO; after the apply, the test expects the database-assigned value
    // to be back in each row.
    ds.setUpdateTable({QStringLiteral("DS_RESP"), {QStringLiteral("CODIGO")}, {}, QStringLiteral("CODIGO")});
    ds.open();
    for (const char* nome : {"Ana", "Bruno"}) {
        ds.append();
        // A zero makes the table's trigger take the next generator value.
        ds.setValue("CODIGO", 0);  // the database assigns the key
        ds.setValue("NOME", QString::fromLatin1(nome));
        ds.post();
    }
    Transaction tx(conn());
    const ApplyResult r = ds.applyUpdates(tx);
    ASSERT_EQ(r.failed, 0);
    tx.commit();
    // After the apply, Bruno's row holds a positive generated code, and a locate by that code
    // finds it.
    ASSERT_TRUE(ds.locate("NOME", {"Bruno"}));
    const int bruno = ds.asInt("CODIGO");
    EXPECT_GT(bruno, 0);
    ASSERT_TRUE(ds.locate("CODIGO", {bruno}));  // the index followed the new key
    EXPECT_EQ(ds.asString("NOME"), QStringLiteral("Bruno"));
    // CARGO stays null in the dataset after the apply. Only refresh, which stays on Bruno's key,
    // shows the column default 'Contador' written by the database.
    EXPECT_TRUE(ds.isNull("CARGO"));
    ds.refresh();  // re-read, staying on the same key
    EXPECT_EQ(ds.asInt("CODIGO"), bruno);
    EXPECT_EQ(ds.asString("CARGO"), QStringLiteral("Contador"));
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSetSqlTest, RollingBackAfterAFailureLosesNoChange) {
    // The register windows roll back when any row fails; the rows written in that transaction
    // must become pending again, or they would vanish from both the table and the window.
    DataSet ds;
    ds.setConnection(&conn());
    ds.setCommandText(QStringLiteral("SELECT * FROM DS_RESP"));
    ds.setUpdateTable({QStringLiteral("DS_RESP"), {QStringLiteral("CODIGO")}, {}, QStringLiteral("CODIGO")});
    ds.open();
    // "X" breaks CK_DS_RESP_NOME; Carla and Davi insert fine.
    for (const char* nome : {"Carla", "X", "Davi"}) {
        ds.append();
        ds.setValue("CODIGO", 0);
        ds.setValue("NOME", QString::fromLatin1(nome));
        ds.post();
    }
    {
        // Inside the transaction, Carla already carries a generated code. After rollback,
        // revertApply returns all three to pending inserts, and Carla's CODIGO goes back to 0.
        Transaction tx(conn());
        const ApplyResult r = ds.applyUpdates(tx);
        EXPECT_EQ(r.applied, 2);
        EXPECT_EQ(r.failed, 1);
        ASSERT_TRUE(ds.locate("NOME", {"Carla"}));
        EXPECT_GT(ds.asInt("CODIGO"), 0);
        tx.rollback();
        ds.revertApply();
    }
    EXPECT_EQ(ds.changeCount(), 3);
    ASSERT_TRUE(ds.locate("NOME", {"Carla"}));
    EXPECT_EQ(ds.asInt("CODIGO"), 0);
    EXPECT_EQ(ds.rowStatus(), RowStatus::Inserted);
    // Renaming X to Xavier lets the next apply write all three rows.
    ASSERT_TRUE(ds.locate("NOME", {"X"}));
    ds.edit();
    ds.setValue("NOME", "Xavier");
    ds.post();

    Transaction tx(conn());
    const ApplyResult r = ds.applyUpdates(tx);
    EXPECT_EQ(r.applied, 3);
    EXPECT_EQ(r.failed, 0);
    tx.commit();
    Transaction rd(conn(), Transaction::Mode::ReadOnly);
    EXPECT_EQ(rd.scalar(QStringLiteral("SELECT COUNT(*) FROM DS_RESP")).toInt(), 3);
}

TEST_F(DataSetSqlTest, MaxErrorsStopsTheApplyAndLeavesTheRestPending) {
    DataSet ds = decretos();
    // Each of the three inserts uses TIPO 7, which the CHECK refuses.
    for (int n = 10; n < 13; ++n) {
        ds.append();
        ds.setValue("EMPRESA", 1);
        ds.setValue("NUMERO", n);
        ds.setValue("TIPO", "7");
        ds.post();
    }
    Transaction tx(conn());
    // With 0 as the second argument, the apply stops at the first failure: one failed, none
    // applied, all three still pending.
    const ApplyResult r = ds.applyUpdates(tx, 0);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.applied, 0);
    EXPECT_EQ(ds.changeCount(), 3);
    // The same transaction is reused. Without the limit, every row is tried and all three fail.
    const ApplyResult all = ds.applyUpdates(tx);
    EXPECT_EQ(all.failed, 3);
}

TEST_F(DataSetSqlTest, RegisterWindowCycleWithCancelAndJoinedColumns) {
    DataSet ds;
    ds.setConnection(&conn());
    ds.setCommandText(
        QStringLiteral("SELECT D.EMPRESA, D.NUMERO, D.OBS, E.NOME FROM DS_DECRETO D "
                       "JOIN DS_EMPRESA E ON E.EMPRESA = D.EMPRESA ORDER BY D.NUMERO"));
    ds.setUpdateTable(
        {QStringLiteral("DS_DECRETO"), {QStringLiteral("EMPRESA"), QStringLiteral("NUMERO")}, {}, {}});
    // The join keeps only entity 1's decrees, since DS_EMPRESA has no company 2, which gives three
    // rows.
    ds.open();
    ASSERT_EQ(ds.recordCount(), 3);

    // "Alterar", then "Cancelar": nothing pending, nothing written.
    ds.first();
    ds.edit();
    ds.setValue("OBS", "descartado");
    ds.post();
    ds.next();
    ds.remove();
    EXPECT_EQ(ds.changeCount(), 2);
    // cancelUpdates undoes both the posted edit and the delete, restoring the rows as read.
    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.recordCount(), 3);
    ds.first();
    EXPECT_EQ(ds.asString("OBS"), QStringLiteral("um"));

    // "Alterar", "Confirmar": the joined column is not the table's and is never written.
    ds.edit();
    ds.setValue("OBS", "confirmado");
    // NOME comes from the joined DS_EMPRESA, so its change stays only in the dataset.
    ds.setValue("NOME", "apenas na tela");
    ds.post();
    Transaction tx(conn());
    const ApplyResult r = ds.applyUpdates(tx);
    ASSERT_EQ(r.failed, 0) << r.failures.front().error.text().toStdString();
    tx.commit();
    // refresh re-reads the rows: NOME returns to the database's text and the cursor stays on the
    // first row.
    ds.refresh();
    EXPECT_EQ(ds.asString("OBS"), QStringLiteral("confirmado"));
    EXPECT_EQ(ds.asString("NOME"), QString::fromUtf8("Prefeitura de São João"));
    EXPECT_EQ(ds.recNo(), 0);

    // A confirm without pending changes writes nothing and fails nothing.
    Transaction tx2(conn());
    // With nothing pending, the apply reports zero rows written.
    EXPECT_EQ(ds.applyUpdates(tx2).applied, 0);
}

// A character the database cannot store (outside Windows-1252) is named before anything is written,
// and the edit stays pending for the user to correct.
TEST_F(DataSetSqlTest, CharacterOutsideWindows1252IsNamedAndNothingIsWritten) {
    struct Caso {
        QString texto, caractere;
    };
    // One text holds a letter from outside Latin-1 and the other an emoji. The message must quote
    // the exact offending character.
    for (const Caso& c : {Caso{QStringLiteral("Decreto de Győr"), QStringLiteral("ő")},
                          Caso{QStringLiteral("Decreto 🙂"), QStringLiteral("🙂")}}) {
        const QStringList antes = stored(1);
        DataSet ds = decretos();
        ASSERT_TRUE(ds.locate("EMPRESA", {1}));
        ds.edit();
        ds.setValue("OBS", c.texto);
        ds.post();
        Transaction tx(conn());
        // The refusal is thrown as a DataSetError instead of being counted as a failure. The table
        // is unchanged and the edit stays pending.
        try {
            ds.applyUpdates(tx);
            FAIL() << "the character must be refused";
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("O campo \"OBS\" contém o caractere \"") +
                                            c.caractere + u'"'))
                << e.text().toStdString();
        }
        tx.rollback();
        EXPECT_EQ(stored(1), antes);
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(ds.asString("OBS"), c.texto);
    }
}

// A text longer than its column is never cut out of the user's sight in a table saved to the
// database: the save refuses it, naming the field as the window does, writes nothing, and keeps the
// text for a correction; blanks beyond the column are no part of the value. The program's own
// tables (no update table) still cut to their width.
TEST_F(DataSetSqlTest, ATextLongerThanItsColumnIsRefusedWholeAndNothingIsWritten) {
    struct Caso {
        const char* nome;
        QString texto;
        bool cabe;
        QString gravado;  // when it fits
    };
    // longo has 48 characters against OBS's VARCHAR(40), and exato is its first 40.
    const QString longo = QStringLiteral("Decreto de abertura de crédito suplementar nº 12");  // 48
    const QString exato = longo.left(40);
    // Three cases: 48 characters are refused; exactly 40 are written; "dez" plus 45 blanks, 48 in
    // all, is accepted and stored with the blanks cut to 37.
    for (const Caso& c : {Caso{"longo", longo, false, {}}, Caso{"exato", exato, true, exato},
                          Caso{"brancos_alem", QStringLiteral("dez") + QString(45, u' '), true,
                               QStringLiteral("dez") + QString(37, u' ')}}) {
        SCOPED_TRACE(c.nome);
        // SetUp is called by hand so each case starts from the same rows within this single test.
        SetUp();
        const QStringList antes = stored(1);
        DataSet ds = decretos();
        // The namer labels OBS as "Observação" and returns empty for other fields. The returned id
        // lets the case remove it afterwards.
        const int nomeador = ds.addFieldNamer([](const QString& f) {
            return f == QLatin1String("OBS") ? QStringLiteral("Observação") : QString();
        });
        ASSERT_TRUE(ds.locate("EMPRESA;NUMERO", {1, 2}));
        ds.edit();
        ds.setValue("OBS", c.texto);
        ds.post();
        Transaction tx(conn());
        if (c.cabe) {
            EXPECT_EQ(ds.applyUpdates(tx).failed, 0);
            tx.commit();
            EXPECT_EQ(stored(1).at(1), QStringLiteral("2:%1:2").arg(c.gravado));
            continue;
        }
        try {
            ds.applyUpdates(tx);
            ADD_FAILURE() << "the long text must be refused";
        } catch (const DataSetError& e) {
            EXPECT_EQ(e.text(),
                      QStringLiteral("O campo \"Observação\" aceita até 40 caracteres, e o texto "
                                     "informado tem 48.\n\nEncurte-o e grave novamente; nada foi gravado."));
        }
        tx.rollback();
        EXPECT_EQ(stored(1), antes);
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(ds.asString("OBS"), longo);
        ds.removeFieldNamer(nomeador);
    }

    // A dataset with no update table cuts the text to the field's 40 characters instead of
    // refusing it.
    DataSet propria;
    propria.createDataSet({FieldDef::string("OBS", 40)});
    propria.append();
    propria.setValue("OBS", longo);
    propria.post();
    EXPECT_EQ(propria.asString("OBS"), exato);
}

// A value a field cannot hold names the field as the window labels it, not by its column.
TEST_F(DataSetSqlTest, AValueTheFieldCannotHoldNamesTheFieldAsTheWindowDoes) {
    DataSet ds = decretos();
    ds.addFieldNamer([](const QString& f) {
        return f == QLatin1String("NUMERO") ? QStringLiteral("Número do Decreto") : QString();
    });
    // The edit acts on the row the freshly opened dataset is positioned on.
    ds.edit();
    try {
        // A 20-digit text does not fit the integer NUMERO and is refused at setValue, under the
        // namer's label.
        ds.setValue("NUMERO", QStringLiteral("12345678901234567890"));
        ADD_FAILURE() << "the number must be refused";
    } catch (const DataSetError& e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("Valor inválido para o campo \"Número do Decreto\": \"12345678901234567890\"."));
    }
    ds.setValue("OBS", QStringLiteral("doze"));
    try {
        // asInt on a text that is not a number throws. The namer returns empty for OBS, so the raw
        // column name is used.
        ds.asInt("OBS");
        ADD_FAILURE() << "a text that is no number must be refused";
    } catch (const DataSetError& e) {
        // Not shown in the window: its column.
        EXPECT_EQ(e.text(), QStringLiteral("Valor inválido para o campo \"OBS\": \"doze\"."));
    }
}

TEST_F(DataSetSqlTest, BadUpdateDescriptionsAreRefused) {
    DataSet ds;
    // A table name carrying a semicolon and extra SQL is refused, and so is an empty key list.
    EXPECT_THROW(
        ds.setUpdateTable({QStringLiteral("DS_DECRETO; DROP TABLE X"), {QStringLiteral("EMPRESA")}, {}, {}}),
        DataSetError);
    EXPECT_THROW(ds.setUpdateTable({QStringLiteral("DS_DECRETO"), {}, {}, {}}), DataSetError);
    ds.createDataSet({FieldDef::integer("A")});
    Transaction tx(conn());
    // A dataset with no update table cannot apply, and throws a DataSetError.
    EXPECT_THROW(ds.applyUpdates(tx), DataSetError);
}
