/*
 * Explains a database error message as a sequence of boxes. Both Tratar_Erro overloads go through
 * show; the db::Error one also passes whether the server reported a unique-key violation.
 */
#include "shell/ui/TrataErros.h"

#include "shell/BaseDados.h"
#include "shell/ErrorExplanations.h"
#include "shell/ui/uAppException.h"

#include <QCoreApplication>

namespace karvo::shell::ui {

namespace {

bool show(const QString& msg, bool uniqueViolation, QWidget* parent) {
    const TDM* dm = TDM::instance();
    // With no data-module instance, default-constructed lookups are passed instead.
    const DatabaseLookups lookups = dm ? dm->ErrorLookups() : DatabaseLookups{};
    const QList<Explanation> boxes = explainDatabaseError(msg, uniqueViolation, lookups);
    for (const Explanation& box : boxes) {
        // Pending events are processed before each box.
        QCoreApplication::processEvents();
        showExplanation(box, parent);
    }
    return !boxes.isEmpty();
}

}  // namespace

bool Tratar_Erro(const QString& msg, QWidget* parent) {
    return show(msg, false, parent);
}

bool Tratar_Erro(const db::Error& error, QWidget* parent) {
    return show(error.text(), error.isUniqueViolation(), parent);
}

}  // namespace karvo::shell::ui
