/*
 * Splits isql-style scripts into statements and runs them on a connection. runScript sorts each
 * statement into one of four kinds: settings it skips, COMMIT, data definition run on the
 * connection, and the rest. The rest run in one transaction that is opened when first needed and
 * committed at COMMIT, before the next data definition statement and at the end.
 */
#include "platform/db/Script.h"

#include "platform/db/Statement.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace karvo::db {

QStringList splitScript(const QString& script) {
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i++;
            while (i < n) {
                if (script[i] == c) {
                    if (i + 1 < n && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            current += script.mid(start, i - start);
            continue;
        }
        // A line comment is dropped up to its newline, and the newline itself is then copied as
        // ordinary text.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        // A block comment becomes one space, so the words on either side of it stay apart.
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        // The terminator is checked only after quotes and comments, so a terminator inside them
        // never ends a statement.
        if (script.mid(i, terminator.size()) == terminator) {
            i += terminator.size();
            const QString stmt = current.trimmed();
            current.clear();
            if (stmt.isEmpty())
                continue;
            // A SET TERM statement is ended by the old terminator and sets the new one. With ";"
            // in force, "SET TERM ^ ;" makes "^" the terminator, and "SET TERM ; ^" sets ";" back.
            // SET TERM is never passed on to the runner.
            const auto m = setTerm.match(stmt);
            if (m.hasMatch()) {
                terminator = m.captured(1);
                continue;
            }
            out << stmt;
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator still counts as a statement.
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        out << rest;
    return out;
}

namespace {

bool isDdl(const QString& stmt) {
    static const QRegularExpression ddl(
        QStringLiteral(R"(^\s*(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(stmt).hasMatch();
}

QString firstLine(const QString& stmt) {
    const QString line = stmt.section(u'\n', 0, 0).trimmed();
    // A longer line is cut to 117 characters plus "...", which makes 120 in all.
    return line.size() > 120 ? line.left(117) + QStringLiteral("...") : line;
}

}  // namespace

void runScript(Connection& connection, const QString& script) {
    std::optional<Transaction> tx;
    static const QRegularExpression ignored(
        QStringLiteral(R"(^\s*SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|LIST|ECHO)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral(R"(^\s*COMMIT(\s+WORK)?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& stmt : splitScript(script)) {
        if (ignored.match(stmt).hasMatch())
            continue;
        if (commit.match(stmt).hasMatch()) {
            if (tx) {
                tx->commit();
                tx.reset();
            }
            continue;
        }
        try {
            // Rows written so far are committed before a data definition statement runs on the
            // connection, so it never shares their transaction.
            if (isDdl(stmt)) {
                if (tx) {
                    tx->commit();
                    tx.reset();
                }
                connection.execute(stmt);
            } else {
                if (!tx)
                    tx.emplace(connection);
                tx->execute(stmt);
            }
        } catch (const Error& e) {
            QStringList lines = e.lines();
            lines << QStringLiteral("Comando: %1").arg(firstLine(stmt));
            throw Error(lines, e.gdsCode(), e.sqlCode());
        }
    }
    if (tx)
        tx->commit();
}

void runScriptFile(Connection& connection, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error({QStringLiteral("Não foi possível ler o script %1: %2").arg(path, f.errorString())});
    // Scripts are kept in UTF-8 in the repository.
    runScript(connection, QString::fromUtf8(f.readAll()));
}

}  // namespace karvo::db
