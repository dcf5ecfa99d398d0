#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace karvo::db {

// Splits an isql-style script into statements: ';' ends a statement, "SET TERM x ;" changes the
// terminator (for procedure and trigger bodies), quoted text and comments are respected.
// "COMMIT", "SET SQL DIALECT", "SET NAMES" and "SET AUTODDL" are kept as statements for the
// runner to interpret.
QStringList splitScript(const QString& script);

// Runs a script on the connection. Data definition statements are committed one by one (as isql's
// AUTODDL does); other statements run in one transaction committed at "COMMIT" and at the end.
// A failing statement rolls back the open transaction and throws Error with the statement's first
// line added to the message.
void runScript(Connection& connection, const QString& script);
void runScriptFile(Connection& connection, const QString& path);

}  // namespace karvo::db
