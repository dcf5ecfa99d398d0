#pragma once

#include "platform/db/Database.h"
#include "shell/GalmIni.h"

#include <QString>
#include <functional>

namespace karvo::shell {

// The client library that the INI key DLL names, as this machine loads it. Empty means the
// system's libfbclient (the database layer's default).
//  - blank key: the family's default "gds32.DLL", which is a Windows library;
//  - a Windows library name ("gds32.DLL", "fbclient.dll", any "*.dll"): there is no such library on
//    Linux, the system's libfbclient does its job;
//  - any other name: a file of that name in the program folder when there is one, else the name
//    as given (an absolute path, or a name the system's loader finds, e.g. "libfbclient.so.2").
QString clientLibraryFor(const QString& dllKey, const QString& programFolder);

// The library name shown to the user for a clientLibraryFor() result.
QString clientLibraryDisplayName(const QString& library);

// Everything a connect needs, from the INI: the exercise year's database (databaseLocation), the
// login of Usuario_Base_Dados/Senha_Base_Dados and the client library. The password lives only in
// the returned parameters; it is never shown or logged.
db::ConnectParams connectParamsFrom(const GalmIni& ini, const QString& programFolder);

// The box of a failed connect: the system's "Não foi possível efetuar a conexão com a base de
// dados", then which INI file the connection settings came from, or that it is missing, with its
// full path (without it the database location is only "ARQ/GALM.FDB").
QString connectionFailureText();

// The program's settings of a new connection: while a statement waits on a row that another user
// holds (up to the connection's limit, db::Connection::kDefaultLockWaitLimit), the pending window
// messages run between the steps of the wait, so the windows repaint and a termination signal is
// heard. The user's clicks and keys wait until the statement is over: nothing else may start on the
// connection meanwhile.
void prepareConnection(db::Connection& connection);

// What the program shows while a statement of a prepared connection waits on a row that another
// user holds (the windows set the wait cursor): told true when the wait begins and false when it is
// over, on the statement's thread. Empty: nothing is shown.
void setLockWaitIndicator(std::function<void(bool waiting)> indicator);

}  // namespace karvo::shell
