/*
 * Checks how splitScript breaks a script into statements. Semicolons inside line comments, block
 * comments and quoted strings (including a doubled quote) do not split. SET TERM changes the
 * terminator and is itself dropped. A last statement with no terminator is still kept.
 */
#include "platform/db/Script.h"

#include <gtest/gtest.h>

using karvo::db::splitScript;

TEST(SplitScript, HandlesTerminatorsQuotesAndComments) {
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR(10));\n"
        "INSERT INTO A VALUES ('a;b''c');\n"
        "/* block; comment */\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES ('x'); END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "INSERT INTO A VALUES ('last')");
    const QStringList parts = splitScript(script);
    // The script's nine lines give five statements: the comment lines and both SET TERM lines
    // yield none, and each statement kept loses its terminator.
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0], "CREATE TABLE A (X VARCHAR(10))");
    EXPECT_EQ(parts[1], "INSERT INTO A VALUES ('a;b''c')");
    EXPECT_EQ(parts[2], "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES ('x'); END");
    EXPECT_EQ(parts[3], "COMMIT");
    EXPECT_EQ(parts[4], "INSERT INTO A VALUES ('last')");
}
