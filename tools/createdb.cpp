// Creates a database file from the project's SQL scripts with the embedded engine (no server).
//   karvo-createdb [--no-forced-writes] <database.fdb> <script folder>...
#include "platform/core/CNumericLocale.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    karvo::useCNumericLocale();  // the engine reads the scripts' numbers as the program's does
    QStringList args = app.arguments().mid(1);
    bool forced = true;
    if (!args.isEmpty() && args.first() == QLatin1String("--no-forced-writes")) {
        forced = false;
        args.removeFirst();
    }
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "uso: karvo-createdb [--no-forced-writes] <base.fdb> <pasta de scripts>...\n";
        return 2;
    }
    const QString database = args.takeFirst();
    if (QFile::exists(database)) {
        err << "A base " << database << " já existe.\n";
        return 1;
    }
    try {
        karvo::db::ConnectParams params;
        params.database = database;
        karvo::db::createDatabaseFromScripts(params, args, forced);
    } catch (const karvo::db::Error& e) {
        err << e.text() << "\n";
        QFile::remove(database);
        return 1;
    }
    return 0;
}
