#pragma once

namespace karvo::db {

class Connection;
class Error;

// From another thread: the statement running on `connection` stops with an Error (the engine's
// "operation was cancelled"); nothing happens when none runs. The caller keeps the connection from
// being detached meanwhile.
void cancelOperation(Connection& connection);
// Whether `error` is the one a cancelled statement gives.
bool isCancelled(const Error& error);

}  // namespace karvo::db
