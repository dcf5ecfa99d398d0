// One-statement executor, the duplicate-organ test and the file helper.
#include "shell/DbHelpers.h"
#include "ShellTestSupport.h"
#include "shell/BaseDados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace karvo;
using namespace karvo::shell;

namespace {

// Each test gets its own TestDatabase holding two entities whose CODAUDESP values, 10 and 20,
// differ. The program folder is pointed at that database in SetUp, so the TDM that each test
// creates connects to it.
class Helpers : public ::testing::Test {
  protected:
    void SetUp() override {
        database.run(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'A', 10);"
                           "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'B', 20);"));
        folder.useDatabase(database);
    }
    test::TestDatabase database;
    test::ProgramFolder folder;
};

// The TDM starts disconnected, so execSql has to attach before it runs the statement. The check
// reads through the test database's own connection, so it sees the new name only if execSql
// committed. The apostrophe in the value shows that the parameter is bound rather than pasted into
// the SQL text.
TEST_F(Helpers, ExecSqlCommitsAndOpensTheConnectionWhenClosed) {
    TDM dm;
    EXPECT_FALSE(dm.Connected());
    execSql(dm, QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = ?"),
            {QStringLiteral("D'ÁGUA"), 1});
    EXPECT_TRUE(dm.Connected());
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")).toString(),
              QStringLiteral("D'ÁGUA"));
}

// Entity 2 already exists, so moving entity 1 onto its code is refused and surfaces as db::Error.
// The count of rows with EMPRESA 1 is still 1 afterwards, so nothing from the failed statement
// stayed in the database.
TEST_F(Helpers, ExecSqlTellsTheCallerWhenTheStatementFails) {
    TDM dm;
    EXPECT_THROW(execSql(dm, QStringLiteral("UPDATE TABEMPRESA SET EMPRESA = 2 WHERE EMPRESA = 1")),
                 db::Error);
    db::Transaction tr(database.connection(), db::Transaction::Mode::ReadOnly);
    EXPECT_EQ(tr.scalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = 1")).toInt(), 1);
}

// With codes 10 and 20 there is no duplicate. After entity 2 is set to 10, two entities share code
// 10. That change is committed outside dm, and VerificaOrgaoDuplicado must still see it.
TEST_F(Helpers, DuplicatedOrganCode) {
    TDM dm;
    EXPECT_FALSE(VerificaOrgaoDuplicado(dm));
    database.run(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 10 WHERE EMPRESA = 2;"));
    EXPECT_TRUE(VerificaOrgaoDuplicado(dm));
}

// A.TXT and b.txt both match *.TXT regardless of case, which gives the count of 2. c.doc does not
// match. The hidden .oculto.txt is kept, and so is the directory sub.txt together with the file
// inside it.
TEST(ApagaArquivos, DeletesMatchingOrdinaryFilesOnly) {
    test::ProgramFolder folder;
    for (const char* name : {"A.TXT", "b.txt", "c.doc", ".oculto.txt", "sub.txt/d.txt"})
        folder.write(QString::fromLatin1(name), "x");
    EXPECT_EQ(ApagaArquivos(folder.path() + QStringLiteral("*.TXT")), 2);
    const QStringList left =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{".oculto.txt", "c.doc", "sub.txt"}));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("sub.txt/d.txt")));
}

}  // namespace
