// The two start-up gates: the database script version and the family's auxiliary tool.
#include "shell/StartupGates.h"
#include "ShellTestSupport.h"
#include "shell/BaseDados.h"
#include "shell/ShellErrors.h"

#include <gtest/gtest.h>

using namespace karvo;
using namespace karvo::shell;

namespace {

// The exercise year that the gate messages name.
const QString kExerc = QStringLiteral("2014");

// The expected tool message, with the version as the gate shows it.
QString toolMessage(const QString& version) {
    return QStringLiteral(
               "Atualize e Execute o arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) do atual exercício "
               "(2014)\r\rVersão Atual: \"") +
           version + u'"';
}

// 7349 is below 7350, so the script gate returns its message with that version.
TEST(ScriptGate, BelowTheVersionShowsItsMessage) {
    const auto message = scriptGateMessage(QStringLiteral("7349"), kExerc);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message,
              QStringLiteral("Atualize e Execute o arquivo \"MELDRA\" (Definição das Tabelas(MelDra)) do "
                             "atual exercício (2014)\r\rVersão Atual: \"7349\""));
}

// An empty optional means the gate lets the program start.
TEST(ScriptGate, TheVersionAndLaterPass) {
    EXPECT_FALSE(scriptGateMessage(QStringLiteral("7350"), kExerc));
    EXPECT_FALSE(scriptGateMessage(QStringLiteral("8000"), kExerc));
}

// An empty or non-numeric version throws instead of being read as zero.
TEST(ScriptGate, AVersionThatIsNotANumberIsAConversionError) {
    EXPECT_THROW(scriptGateMessage(QString(), kExerc), ConversionError);
    EXPECT_THROW(scriptGateMessage(QStringLiteral("73a"), kExerc), ConversionError);
}

// The program folder's GALM.INI points at the test database, and the data module reads the script
// number from its VERSAO row.
TEST(ScriptGate, ReadsTheVersionFromTheDatabase) {
    test::TestDatabase database;
    database.run(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (7349);"));
    test::ProgramFolder folder;
    folder.useDatabase(database);
    TDM dm;
    EXPECT_EQ(readNroScript(dm), QStringLiteral("7349"));
}

// The row name becomes the test's name through the naming lambda below.
struct ToolRow {
    const char* name;
    std::optional<std::array<quint16, 4>> version;
    QStringList expected;
};

class ToolGate : public ::testing::TestWithParam<ToolRow> {};

TEST_P(ToolGate, ShowsTheExpectedMessages) {
    test::ProgramFolder folder;
    folder.writeTool(GetParam().version);
    EXPECT_EQ(toolGateMessages(folder.path(), kExerc), GetParam().expected);
}

using V = std::array<quint16, 4>;
INSTANTIATE_TEST_SUITE_P(
    Pirno8, ToolGate,
    ::testing::Values(ToolRow{"version_157_passes", V{8, 0, 0, 157}, {}},
                      ToolRow{"version_156_fails", V{8, 0, 0, 156}, {toolMessage("800156")}},
                      ToolRow{"no_version_reads_zero", std::nullopt, {toolMessage("0")}},
                      // Compared number by number: a later release whose joined digits read as a
                      // smaller number still passes.
                      ToolRow{"later_release_passes", V{8, 0, 1, 0}, {}},
                      ToolRow{"later_major_passes", V{9, 0, 0, 0}, {}},
                      ToolRow{"earlier_minor_fails", V{7, 9, 9, 999}, {toolMessage("799999")}}),
    [](const ::testing::TestParamInfo<ToolRow>& p) { return std::string(p.param.name); });

// With no tool file there are two messages, "not found" and the version message with "0".
TEST(ToolGateFile, MissingToolShowsBothMessages) {
    test::ProgramFolder folder;
    EXPECT_EQ(
        toolGateMessages(folder.path(), kExerc),
        (QStringList{QStringLiteral("Arquivo \"PIRNO8\" (GALM - Auxiliares(MelDra)) não foi encontrado.\r\r"
                                    "Atualize seu sistema."),
                     toolMessage("0")}));
}

// The file name is matched with no regard to case: "PIRNO8.EXE" is found.
TEST(ToolGateFile, NameLetterCaseDoesNotMatter) {
    test::ProgramFolder folder;
    folder.writeTool(V{8, 0, 0, 157}, QStringLiteral("PIRNO8.EXE"));
    EXPECT_TRUE(toolGateMessages(folder.path(), kExerc).isEmpty());
}

}  // namespace
