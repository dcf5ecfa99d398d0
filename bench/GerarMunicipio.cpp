// Creates the benchmark's synthetic municipality: a new database from db/schema and db/demo, then
// the volume of the scale.
//   karvo-bench-municipio <base.fdb> [--entidades N] [--empenhos N] [--contas N] [--lancamentos N]
//                         [--movimentos N] [--meses N]
#include "MunicipioSintetico.h"
#include "platform/core/CNumericLocale.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace {

// One static stream on stdout is shared by this file's progress lines and by the log callback
// given to geraMunicipio. Qt::endl after each line flushes it, so progress shows while the run
// goes on.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    karvo::useCNumericLocale();  // as the program does
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    karvo::bench::Escala escala;
    QString base;
    // Each flag writes straight into the Escala field it points at. fichas, fornecedores,
    // contratos and obras have no flag, so they keep the struct's defaults.
    const QList<QPair<QString, int*>> opcoes{{QStringLiteral("--entidades"), &escala.entidades},
                                             {QStringLiteral("--empenhos"), &escala.empenhosMes},
                                             {QStringLiteral("--contas"), &escala.contas},
                                             {QStringLiteral("--lancamentos"), &escala.lancamentosMes},
                                             {QStringLiteral("--movimentos"), &escala.movimentosMes},
                                             {QStringLiteral("--meses"), &escala.meses}};
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        bool reconhecida = false;
        for (const auto& [nome, valor] : opcoes) {
            if (arg != nome)
                continue;
            // A flag given as the last argument leaves ok false. A value such as "abc" or "-5"
            // fails the check below. Both end with exit code 2.
            bool ok = false;
            *valor = args.isEmpty() ? 0 : args.takeFirst().toInt(&ok);
            if (!ok || *valor < 0) {
                err << "Valor inválido para " << nome << ".\n";
                return 2;
            }
            reconhecida = true;
        }
        // The first bare argument is taken as the database path. A second bare argument, or an
        // unknown word starting with '-', falls through to the usage message.
        if (!reconhecida && base.isEmpty() && !arg.startsWith(u'-')) {
            base = arg;
        } else if (!reconhecida) {
            err << "uso: karvo-bench-municipio <base.fdb> [--entidades N] [--empenhos N] [--contas N] "
                   "[--lancamentos N] [--movimentos N] [--meses N]\n";
            return 2;
        }
    }
    // Keeping months within 1 to 12 keeps the dates built as '2014-MM-01' valid. At most 10000
    // accounts fit the 20000 account details each entity gets from contadInicial, at two per
    // account.
    if (base.isEmpty() || escala.meses < 1 || escala.meses > 12 || escala.contas < 1 ||
        escala.contas > 10000 || escala.obras > 9000) {
        err << "Informe a base e uma escala válida (1 a 12 meses, 1 a 10000 contas).\n";
        return 2;
    }
    // Refuses to add to an existing file, so the generated keys never meet rows left by an earlier
    // run.
    if (QFile::exists(base)) {
        err << "A base " << base << " já existe.\n";
        return 1;
    }
    const QDir fonte(QStringLiteral(KARVO_SOURCE_DIR));
    try {
        QElapsedTimer clock;
        clock.start();
        karvo::db::ConnectParams params;
        // The path is made absolute from the current directory before it is handed to the
        // database.
        params.database = QDir().absoluteFilePath(base);
        auto connection = karvo::db::createDatabaseFromScripts(
            params, {fonte.filePath(QStringLiteral("db/schema")), fonte.filePath(QStringLiteral("db/demo"))},
            false);
        out() << "schema e demonstração: " << clock.elapsed() / 1000.0 << " s" << Qt::endl;
        karvo::bench::geraMunicipio(*connection, escala,
                                    [](const QString& line) { out() << line << Qt::endl; });
        out() << "pronto em " << clock.elapsed() / 1000.0 << " s: " << params.database << Qt::endl;
    } catch (const karvo::db::Error& e) {
        err << e.text() << "\n";
        // Deletes the partly built file, so a rerun with the same path is not stopped by the
        // exists check above.
        QFile::remove(base);
        return 1;
    }
    return 0;
}
