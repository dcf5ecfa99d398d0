#pragma once

// A driver on the test database with its folders in a temporary folder, and the requests of a
// planning and a monthly run as the window would make them.
#include "RecordingObserver.h"
#include "TestDatabase.h"
#include "generator/engine/Driver.h"
#include "generator/engine/FileLists.h"
#include "generator/engine/Writers.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace karvo::generator::test {

inline const QDateTime kNow(QDate(2014, 4, 10), QTime(9, 30, 15));

// The identification lines, written by hand from their layouts, of a municipality in exercise
// 2014 generated on kNow: the monthly record 10 of an entity of organ type 01 for March (28
// positions) and the planning record 40 of the plan 2014-2017 (32 positions).
inline QByteArray ideMensal(const QByteArray& municipio) {
    return "10" + municipio +
           "01"
           "2014"
           "03"
           "10042014"
           "000001"
           "\r\n";
}
inline QByteArray idePlanejamento(const QByteArray& municipio) {
    return "40" + municipio +
           "2014"
           "2014"
           "2017"
           "10042014"
           "000001"
           "\r\n";
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The entries of a zip archive, name -> content.
inline QMap<QString, QByteArray> zipEntries(const QString& path) {
    QMap<QString, QByteArray> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
        QByteArray content(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        entries.insert(QString::fromUtf8(st.name), content);
    }
    zip_close(archive);
    return entries;
}

// Copies the demo's organ-type file (db/demo/data) and court code tables (db/demo/MELDRA) into
// `folder`, as an installation's data and table folders hold them: the generation window does not
// open without the former, and the writers look codes up in both.
inline void copyDemoCourtFiles(const QString& folder) {
    QFile::copy(karvo::test::sourcePath(QStringLiteral("db/demo/data/TIPO_ORGAO.XML")),
                folder + QStringLiteral("/TIPO_ORGAO.XML"));
    const QDir tables(karvo::test::sourcePath(QStringLiteral("db/demo/MELDRA")));
    for (const QString& name : tables.entryList(QDir::Files))
        QFile::copy(tables.filePath(name), folder + u'/' + name);
}

// The folders of one test: output, program (files beside the program) and data. The data folder,
// which environment() also makes the table folder, starts with the demo's court files.
struct Folders {
    QTemporaryDir root;
    QString output() const { return root.filePath(QStringLiteral("saida")); }
    QString program() const { return root.filePath(QStringLiteral("programa")); }
    QString data() const { return root.filePath(QStringLiteral("dados")); }
    Folders() {
        QDir().mkpath(output());
        QDir().mkpath(program());
        QDir().mkpath(data());
        copyDemoCourtFiles(data());
    }
};

inline RunEnvironment environment(db::Connection& connection, const Folders& folders) {
    RunEnvironment env;
    env.connection = &connection;
    env.programFolder = folders.program();
    env.dataFolder = folders.data();
    env.tableFolder = folders.data();
    env.login = QStringLiteral("operador");
    env.clock = [] { return kNow; };
    return env;
}

// The monthly run of March 2014 of entity 1, organ 02 and unit 05: apart, so that a writer that
// swaps them is seen (the demo's runs take their entity's own codes, DemoRequest.h).
inline RunRequest monthlyRequest(const QString& output) {
    RunRequest r;
    r.kind = RunKind::Monthly;
    r.kindText = QStringLiteral("SUBANEXO II - BALANCETES");
    r.mes = 3;
    r.entidade = 1;
    r.entityText = QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VILA DEMO");
    r.orgao = QStringLiteral("02");
    r.unidade = QStringLiteral("05");
    r.outputFolder = output + u'/';
    r.files = fileList(RunKind::Monthly, true);
    r.kindIndex = 1;
    r.monthIndex = 2;
    r.entityIndex = 0;
    return r;
}

inline RunRequest planningRequest(const QString& output) {
    RunRequest r;
    r.kind = RunKind::Planning;
    r.kindText = QStringLiteral("SUBANEXO I - PPA - LDO - LOA");
    r.outputFolder = output + u'/';
    r.files = fileList(RunKind::Planning, true);
    r.kindIndex = 0;
    return r;
}

// A monthly file whose writer the run's hooks switch off: a run that ticks it logs one warning
// that the file is not available.
inline const QString kPlaceholder = QStringLiteral("AOP");

inline RunHooks hooksSemEscritor(RunHooks hooks = RunHooks()) {
    hooks.semEscritor = QStringList{kPlaceholder};
    return hooks;
}

// Only the items whose code is listed stay ticked.
inline void tickOnly(RunRequest& r, const QStringList& codes) {
    for (FileItem& item : r.files)
        item.ticked = item.enabled && codes.contains(item.text.left(3));
}

}  // namespace karvo::generator::test
