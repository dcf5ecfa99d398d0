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
// From any thread, when the program is ending and its work has not stopped: closes the program's side
// of every attachment through a server without asking the server, which may have stopped answering
// (a frozen host, a network that drops packets) and would hold the call under way forever. That call
// and every later one on those attachments fail at once as a lost connection; the server undoes what
// was not committed. Attachments of the embedded engine are left as they are.
void abandonServerAttachments();

}  // namespace karvo::db
