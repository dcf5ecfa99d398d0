// The INI file and the path builder: where GALM.INI is read, the locations of kinds D, B, TD and RTM
// in server and local mode, the separators, the family-folder rule and the client library.
#include "shell/Paths.h"
#include "ShellTestSupport.h"
#include "shell/ConnectionSettings.h"
#include "shell/ProgramFolder.h"
#include "shell/ShellErrors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace karvo;
using namespace karvo::shell;

namespace {

// Builds server-mode settings, chosen by a non-blank Servidor; the so argument decides the
// separator of the B location, and only the exact text LINUX gives a forward slash.
GalmIni server(const QString& so = QStringLiteral("LINUX")) {
    GalmIni g;
    g.Ano = QStringLiteral("2014");
    g.Servidor = QStringLiteral("servidor");
    g.SO_Servidor = so;
    // Path on the server machine for kind B; the location is host, colon and this path, e.g.
    // servidor:/dados/GALM_8/ARQ2014/.
    g.Caminho_Base_Dados = QStringLiteral("/dados/GALM_8/");
    // Share for kinds D and RTM and the start of the family-folder rule for TD: cutting after
    // galm_8 and spelling it GALM_8 gives \\servidor\GALM_8\MELDRA\.
    g.Diretorio_Servidor = QStringLiteral("\\\\servidor\\galm_8\\dados\\");
    return g;
}

// Local mode: Servidor stays empty, so every kind is built from base, with the separator chosen by
// so.
GalmIni local(const QString& base, const QString& so = QStringLiteral("WINDOWS")) {
    GalmIni g;
    g.Ano = QStringLiteral("2014");
    g.SO_Servidor = so;
    g.Caminho_Base_Dados = base;
    return g;
}

struct PathRow {
    const char* name;
    GalmIni ini;
    const char* kind;
    QString expected;
};

class PathTable : public ::testing::TestWithParam<PathRow> {};

TEST_P(PathTable, BuildsTheLocation) {
    const PathRow& row = GetParam();
    // caminhoDBText only builds the text, so these rows touch no disk; CaminhoDB can rewrite a
    // local path's separators and create folders, as the later tests show.
    EXPECT_EQ(caminhoDBText(row.ini, QString::fromLatin1(row.kind)), row.expected);
}

// A non-blank Diretorio_Servidor_MELDRA replaces the family folder as the parent of MELDRA for TD;
// one made only of spaces leaves the share rule in force.
GalmIni withMeldra(GalmIni g, const QString& meldra) {
    g.Diretorio_Servidor_MELDRA = meldra;
    return g;
}

GalmIni withServer(GalmIni g, const QString& host) {
    g.Servidor = host;
    return g;
}

const QString bs = QStringLiteral("\\");

INSTANTIATE_TEST_SUITE_P(
    CaminhoDB, PathTable,
    ::testing::Values(
        // Server mode.
        PathRow{"server_linux_database_folder", server(), "B", "servidor:/dados/GALM_8/ARQ2014/"},
        PathRow{"server_lower_case_linux_uses_backslash", server("linux"), "B",
                "servidor:/dados/GALM_8/ARQ2014\\"},
        PathRow{"server_windows_uses_backslash", server("WINDOWS"), "B", "servidor:/dados/GALM_8/ARQ2014\\"},
        PathRow{"server_data_folder_is_the_share", server(), "D", "\\\\servidor\\galm_8\\dados\\ARQ2014\\"},
        PathRow{"server_family_folder_rule", server(), "TD", "\\\\servidor\\GALM_8\\MELDRA\\"},
        PathRow{"server_meldra_folder_wins", withMeldra(server(), "M:\\tabelas"), "TD",
                "M:\\tabelas\\MELDRA\\"},
        PathRow{"server_blank_meldra_means_share", withMeldra(server(), "   "), "TD",
                "\\\\servidor\\GALM_8\\MELDRA\\"},
        PathRow{"server_report_templates", server(), "RTM", "\\\\servidor\\galm_8\\dados\\RTM\\"},
        PathRow{"server_kind_letter_case", server(), "b", "servidor:/dados/GALM_8/ARQ2014/"},
        // Local mode.
        PathRow{"local_data_folder", local("C:\\GALM_8\\"), "D", "C:\\GALM_8\\ARQ2014\\"},
        PathRow{"local_database_folder", local("C:\\GALM_8\\"), "B", "C:\\GALM_8\\ARQ2014\\"},
        PathRow{"local_code_tables", local("C:\\GALM_8\\"), "TD", "C:\\GALM_8\\MELDRA\\"},
        PathRow{"local_report_templates", local("C:\\GALM_8\\"), "RTM", "C:\\GALM_8\\RTM\\"},
        PathRow{"local_kind_d_is_D", local("C:\\GALM_8\\"), "d", "C:\\GALM_8\\ARQ2014\\"},
        PathRow{"local_family_folder_drops_sub_folder", local("C:\\Sistemas\\galm_8\\dados\\"), "TD",
                "C:\\Sistemas\\GALM_8\\MELDRA\\"},
        PathRow{"local_without_family_folder", local("/home/ana/demo/", "LINUX"), "TD",
                "/home/ana/demo/MELDRA/"},
        PathRow{"local_linux_separator", local("/home/ana/demo/", "LINUX"), "D", "/home/ana/demo/ARQ2014/"},
        PathRow{"local_blank_server_is_local", withServer(local("/x/", "LINUX"), "  "), "B", "/x/ARQ2014/"},
        PathRow{"unknown_kind", local("C:\\GALM_8\\"), "X", ""}),
    [](const ::testing::TestParamInfo<PathRow>& p) { return std::string(p.param.name); });

// Keeps the path up to the end of the first galm_8 in any letter case and writes that folder as
// GALM_8; later levels, including a second match, are dropped, and a path with no match comes back
// unchanged.
TEST(FamilyFolder, CutsAfterTheFirstOccurrenceIgnoringCase) {
    EXPECT_EQ(familyFolder(QStringLiteral("/a/galm_8/b/GALM_8/c")), QStringLiteral("/a/GALM_8"));
    EXPECT_EQ(familyFolder(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
}

// The database file is the B folder followed by GALM, the year and .FDB.
TEST(CaminhoDB, DatabaseFileOfTheYear) {
    EXPECT_EQ(databaseLocation(server()), QStringLiteral("servidor:/dados/GALM_8/ARQ2014/GALM2014.FDB"));
}

// In server mode the path belongs to the server machine, so CaminhoDB keeps its backslashes
// instead of rewriting them for this one.
TEST(CaminhoDB, ServerDatabaseLocationIsPassedAsWritten) {
    GalmIni g = server("WINDOWS");
    g.Caminho_Base_Dados = QStringLiteral("C:\\GALM_8\\");
    EXPECT_EQ(CaminhoDB(g, QStringLiteral("B")), QStringLiteral("servidor:C:\\GALM_8\\ARQ2014\\"));
}

// A local base typed with backslashes: the text form keeps them, while CaminhoDB and
// databaseLocation turn them into forward slashes so the folder opens here.
TEST(CaminhoDB, LocalPathWrittenWithBackslashesOpensOnThisMachine) {
    test::ProgramFolder folder;
    const QString base = folder.path() + QStringLiteral("dados\\");
    const GalmIni g = local(base);
    EXPECT_EQ(caminhoDBText(g, QStringLiteral("B")), base + QStringLiteral("ARQ2014\\"));
    EXPECT_EQ(CaminhoDB(g, QStringLiteral("B")), folder.path() + QStringLiteral("dados/ARQ2014/"));
    EXPECT_EQ(databaseLocation(g), folder.path() + QStringLiteral("dados/ARQ2014/GALM2014.FDB"));
}

// Nothing is cached: the year written to the INI between the two calls shows up at once, ARQ2014
// then ARQ2015.
TEST(CaminhoDB, ReadsTheIniAtEveryCall) {
    test::ProgramFolder folder;
    folder.writeIni({"Ano=2014", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/"});
    EXPECT_EQ(CaminhoDB(QStringLiteral("D")), QStringLiteral("/dados/ARQ2014/"));
    folder.writeIni({"Ano=2015", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/"});
    EXPECT_EQ(CaminhoDB(QStringLiteral("D")), QStringLiteral("/dados/ARQ2015/"));
}

// Without GALM.INI, base and year are empty, so kind D leaves only ARQ and its separator, which
// CaminhoDB writes as a forward slash.
TEST(CaminhoDB, MissingIniGivesTheDefaults) {
    test::ProgramFolder folder;
    const GalmIni g = GalmIni::load();
    EXPECT_FALSE(g.serverMode());
    EXPECT_EQ(g.SO_Servidor, QStringLiteral("WINDOWS"));
    EXPECT_EQ(g.Usuario_Base_Dados, QStringLiteral("JWDGALM8"));
    EXPECT_EQ(CaminhoDB(QStringLiteral("D")), QStringLiteral("ARQ/"));
}

TEST(CaminhoDB, CreatesTheReportTemplateFolder) {
    test::ProgramFolder folder;
    folder.writeIni({"Ano=2014", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + folder.path()});
    // Asking for the RTM path creates that folder, so a caller can write templates there at once.
    const QString rtm = CaminhoDB(QStringLiteral("RTM"));
    EXPECT_EQ(rtm, folder.path() + QStringLiteral("RTM/"));
    EXPECT_TRUE(QFileInfo(rtm).isDir());
    // Local code tables are not created.
    EXPECT_FALSE(QFileInfo(CaminhoDB(QStringLiteral("TD"))).exists());
}

// The share is written with backslashes under the test folder; it is cut at GALM_8, rewritten with
// forward slashes, and every missing level down to MELDRA is created.
TEST(CaminhoDB, ServerCodeTableFolderIsCreatedWithAllLevels) {
    test::ProgramFolder folder;
    folder.writeIni(
        {"Ano=2014", "Servidor=servidor", "Diretorio_Servidor=" + folder.path() + "rede\\GALM_8\\dados\\"});
    const QString td = CaminhoDB(QStringLiteral("TD"));
    EXPECT_EQ(td, folder.path() + QStringLiteral("rede/GALM_8/MELDRA/"));
    EXPECT_TRUE(QFileInfo(td).isDir());
}

// The base folder itself does not exist, so creating its RTM sub-folder fails; unlike the server
// TD case, missing parents are not made, and the message ends with the path in forward slashes.
TEST(CaminhoDB, FolderThatCannotBeCreatedRaisesItsMessage) {
    test::ProgramFolder folder;
    const QString base = folder.path() + QStringLiteral("falta/nivel/");
    folder.writeIni({"Ano=2014", "SO_Servidor=LINUX", "Caminho_Base_Dados=" + base});
    try {
        CaminhoDB(QStringLiteral("RTM"));
        FAIL() << "no error";
    } catch (const DirectoryError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("Não é possível criar o diretório: ") + base + QStringLiteral("RTM/"));
    }
}

// ---- where GALM.INI is read

TEST(CamIniUsuario, ProgramFolderOutsideTerminalMode) {
    test::ProgramFolder folder;
    folder.writeIni({"Ano=2014"});
    EXPECT_EQ(camIniUsuario(QStringLiteral("GALM.INI")), folder.path());
}

// A lower-case file name, section and key still load, so both the file lookup and the key lookup
// ignore letter case.
TEST(CamIniUsuario, FileNameLetterCaseDoesNotMatter) {
    test::ProgramFolder folder;
    folder.write(QStringLiteral("galm.ini"), "[galm]\r\nano=2013\r\n");
    EXPECT_EQ(GalmIni::load().Ano, QStringLiteral("2013"));
}

// Points APPDATA inside the temporary program folder so the per-user copy lands there; userFolder
// is where that copy is expected.
class TerminalMode : public ::testing::Test {
  protected:
    void SetUp() override {
        appData = folder.path() + QStringLiteral("perfil/AppData");
        qputenv("APPDATA", appData.toLocal8Bit());  // restored by the ProgramFolder
        userFolder = appData + QStringLiteral("/Dranotek/GALM_8/");
    }
    test::ProgramFolder folder;
    QString appData;
    QString userFolder;
};

// The value is trimmed, so " S " turns terminal mode on; the INI is copied once and later loads
// read the copy, so Ano stays 2014 after the program-folder file says 2015.
TEST_F(TerminalMode, CopiesTheIniToThePerUserFolderOnce) {
    folder.writeIni({"TERMINAL_SERVICES= S ", "Ano=2014"});
    EXPECT_EQ(camIniUsuario(QStringLiteral("GALM.INI")), userFolder);
    EXPECT_TRUE(QFileInfo::exists(userFolder + QStringLiteral("GALM.INI")));

    // The copy is never refreshed from the program folder.
    folder.writeIni({"TERMINAL_SERVICES=S", "Ano=2015"});
    EXPECT_EQ(GalmIni::load().Ano, QStringLiteral("2014"));
}

// Only a capital S counts; a small s keeps the program folder and creates no per-user folder.
TEST_F(TerminalMode, SmallLetterIsNotTerminalMode) {
    folder.writeIni({"TERMINAL_SERVICES=s", "Ano=2014"});
    EXPECT_EQ(camIniUsuario(QStringLiteral("GALM.INI")), folder.path());
    EXPECT_FALSE(QFileInfo::exists(userFolder));
}

TEST_F(TerminalMode, WithoutAppDataTheProgramFolderIsUsed) {
    qunsetenv("APPDATA");
    folder.writeIni({"TERMINAL_SERVICES=S", "Ano=2014"});
    EXPECT_EQ(camIniUsuario(QStringLiteral("GALM.INI")), folder.path());
}

// A file sits where the AppData folder should be, so the per-user folder cannot be made and the
// program folder is used instead of raising an error.
TEST_F(TerminalMode, FolderThatCannotBeMadeFallsBackToTheProgramFolder) {
    folder.write(QStringLiteral("perfil/AppData"), "um arquivo, não uma pasta");
    folder.writeIni({"TERMINAL_SERVICES=S", "Ano=2014"});
    EXPECT_EQ(camIniUsuario(QStringLiteral("GALM.INI")), folder.path());
}

// ---- client library and login

struct LibraryRow {
    const char* name;
    const char* dllKey;
    QString expected;  // "@" stands for the program folder
};

class ClientLibrary : public ::testing::TestWithParam<LibraryRow> {};

// A file named libclientelocal.so is placed in the program folder so the last row finds it; the
// '@' in the expected text is replaced with that folder's path.
TEST_P(ClientLibrary, MapsTheKeyToThisMachine) {
    test::ProgramFolder folder;
    folder.write(QStringLiteral("libclientelocal.so"), "not really a library");
    QString expected = GetParam().expected;
    expected.replace(u'@', folder.path());
    EXPECT_EQ(clientLibraryFor(QString::fromLatin1(GetParam().dllKey), folder.path()), expected);
}

// A blank key and the Windows client names gds32.DLL and fbclient.dll, after trimming, give empty
// text; a bare library name or an absolute path is kept; a name found in the program folder
// becomes its full path there.
INSTANTIATE_TEST_SUITE_P(
    DLL, ClientLibrary,
    ::testing::Values(LibraryRow{"blank_key_is_the_system_client", "", ""},
                      LibraryRow{"default_windows_name", "gds32.DLL", ""},
                      LibraryRow{"windows_fbclient", " fbclient.dll ", ""},
                      LibraryRow{"system_library_name", "libfbclient.so.2", "libfbclient.so.2"},
                      LibraryRow{"absolute_path", "/opt/firebird/lib/libfbclient.so",
                                 "/opt/firebird/lib/libfbclient.so"},
                      LibraryRow{"library_beside_the_program", "libclientelocal.so", "@libclientelocal.so"}),
    [](const ::testing::TestParamInfo<LibraryRow>& p) { return std::string(p.param.name); });

// With no login keys the family login and password are used, the database is the databaseLocation
// of the settings, and no client key leaves the client library empty.
TEST(ConnectParams, LoginDefaultsToTheFamilyLoginAndCanBeSet) {
    GalmIni g = local(QStringLiteral("/dados/"), QStringLiteral("LINUX"));
    db::ConnectParams p = connectParamsFrom(g, QStringLiteral("/programa/"));
    EXPECT_EQ(p.user, QStringLiteral("JWDGALM8"));
    EXPECT_EQ(p.password, QStringLiteral("wuzo"));
    EXPECT_EQ(p.database, QStringLiteral("/dados/ARQ2014/GALM2014.FDB"));
    EXPECT_TRUE(p.clientLibrary.isEmpty());

    test::ProgramFolder folder;
    // Usuario_Base_Dados and Senha_Base_Dados in the INI replace both defaults.
    folder.writeIni({"Ano=2014", "Usuario_Base_Dados=OUTRO", "Senha_Base_Dados=segredo"});
    p = connectParamsFrom(GalmIni::load(), folder.path());
    EXPECT_EQ(p.user, QStringLiteral("OUTRO"));
    EXPECT_EQ(p.password, QStringLiteral("segredo"));
}

}  // namespace
