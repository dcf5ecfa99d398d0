#pragma once

namespace karvo::db {

class Connection;
class Error;

// From another thread: the statement running on `connection` stops with an Error (the engine's
// "operation was cancelled"). Asked while none runs, it is lost: the engine does not keep it for
// the next statement (a caller that must stop that one too asks again). The caller keeps the
// connection from being detached meanwhile.
void cancelOperation(Connection& connection);
// Whether `error` is the one a cancelled statement gives.
bool isCancelled(const Error& error);

}  // namespace karvo::db
