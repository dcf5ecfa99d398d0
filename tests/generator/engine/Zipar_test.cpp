// The archive of a run: built under a temporary name, it replaces the earlier archive only when
// complete, so a program killed while zipping leaves the earlier archive whole.
#include "generator/engine/Zipar.h"
#include "../RunFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <csignal>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

TEST(Zipar, KillBetweenTheBuildAndTheReplacementKeepsTheEarlierArchive) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("BALANCETE_03.zip"));
    const QString ide = dir.filePath(QStringLiteral("IDE.TXT"));
    const QString emp = dir.filePath(QStringLiteral("EMP0314.TXT"));
    writeFile(ide, "ide de março\r\n");
    ASSERT_TRUE(Zipar(zip, {ide}));
    writeFile(emp, "empenhos de março\r\n");

    // A second copy of the program is killed once its new archive is built, before it replaces the
    // earlier one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Zipar(zip, {ide, emp}, nullptr, [] { ::kill(::getpid(), SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the copy was not killed where it should";

    EXPECT_EQ(zipEntries(zip).keys(), QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_TRUE(QFile::exists(zip + zipTemporarySuffix())) << "the killed copy's temporary is still there";

    // The next run clears what the killed one left and replaces the archive.
    QString error;
    ASSERT_TRUE(Zipar(zip, {ide, emp}, &error)) << error.toStdString();
    EXPECT_EQ(zipEntries(zip).keys(),
              (QStringList{QStringLiteral("EMP0314.TXT"), QStringLiteral("IDE.TXT")}));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("BALANCETE_03.zip.*")}, QDir::Files), QStringList());
}

TEST(Zipar, FileThatCannotBeReadKeepsTheEarlierArchiveAndSaysWhy) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("PPA_LDO_LOA.zip"));
    const QString ide = dir.filePath(QStringLiteral("IDE.TXT"));
    writeFile(ide, "ide\r\n");
    ASSERT_TRUE(Zipar(zip, {ide}));
    QString error;
    EXPECT_FALSE(Zipar(zip, {ide, dir.filePath(QStringLiteral("LDO2014.TXT"))}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("LDO2014.TXT"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("não foi possível ler o arquivo")) ||
                error.contains(QStringLiteral("não foi possível abrir um arquivo")))
        << error.toStdString();
    EXPECT_EQ(zipEntries(zip).keys(), QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("PPA_LDO_LOA.zip.*")}, QDir::Files), QStringList());
}

}  // namespace
