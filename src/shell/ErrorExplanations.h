#pragma once

// How the program explains errors to the user. The rules here only build the boxes (caption, icon,
// text); the windows layer shows them (shell/ui/uAppException.h and shell/ui/TrataErros.h).

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace karvo::db {
class Error;
}

namespace karvo::shell {

struct Explanation {
    enum class Icon { None, Information, Warning, Error };
    Icon icon = Icon::Information;
    QString caption;  // empty: the application's title
    QString text;
    bool operator==(const Explanation&) const = default;
};

// ---------------------------------------------------------------- application-wide handler

// The families of errors that the handler tells apart.
enum class ErrorFamily {
    DataAccess,  // dataset and field errors of the in-memory tables
    Conversion,  // a text that is not a valid date or number
    Other,       // everything else, the database server's errors among them
};

struct HandlerOutcome {
    std::optional<Explanation> box;
    // The connection is gone: close and reopen it after the box.
    bool reconnect = false;
};

// AppException's rules for one error. connectionLost marks a database error whose attachment is
// gone (a dropped connection may be worded in several ways; the code says it for sure).
HandlerOutcome explainException(ErrorFamily family, const QString& message, bool connectionLost,
                                const QString& supportSite);

// The family, message and connection state of a caught exception: the one place where exceptions
// become Portuguese messages. Errors of the database, of a dataset, of a conversion and every
// exception that carries a text for the user (karvo::UserMessage) give their own text; any other
// exception is a fault of the program and gives internalErrorText().
struct CaughtError {
    ErrorFamily family = ErrorFamily::Other;
    QString message;
    bool internal = false;  // a fault of the program (message is internalErrorText())
    bool connectionLost = false;
    bool lockConflict = false;
    bool uniqueViolation = false;
};
CaughtError describeException(std::exception_ptr error);
// What happened and what to do, for a fault of the program.
QString internalErrorText();
// A dropped connection's text: what to do first ("FALHA DE CONEXÃO. TENTE NOVAMENTE!!"), then, when
// attaching anew failed too, `reconnectFailure`, and the engine's own words below, as the other
// explained messages show them.
QString connectionLostText(const QString& message, const QString& reconnectFailure = {});

// The user's text for a database error that stopped a save: a lock conflict (another user holding
// the row past the wait) gets the same Portuguese explanation as the register boxes, a dropped
// connection "FALHA DE CONEXÃO...", any other error its own text.
QString describeSaveError(const db::Error& error);

// ---------------------------------------------------------------- Tratar_Erro

// What Tratar_Erro may need to read from the database, through a second attachment. Each answers
// nothing when the database cannot be read.
struct DatabaseLookups {
    struct Settings {
        QString receitaDetalhe;  // CONFIG_GALM VORNIS/RECEITA_DETALHE, trimmed
        QString ctaPagDesco;     // CONFIG_GALM VORNIS/CTA_PAG_DESCO, trimmed
    };
    struct Lock {
        QString bloqBanco, bloqNome, bloqMsg;  // CADCLI.BLOQBANCO, BLOQNOME, BLOQMSG
    };
    std::function<std::optional<Settings>()> settings;
    std::function<std::optional<Lock>()> lock;
};

// Tratar_Erro's rules: the boxes that explain a database error message, in the order shown (a
// message may match several rules). Never empty. A deadlock or update conflict is explained with
// a box that asks the user to try again; the program does not end.
QList<Explanation> explainDatabaseError(const QString& message, const DatabaseLookups& lookups);
// The same for a caught database error: a unique-key violation reported by the server in its own
// words counts as the primary-key case.
QList<Explanation> explainDatabaseError(const QString& message, bool uniqueViolation,
                                        const DatabaseLookups& lookups);

}  // namespace karvo::shell
