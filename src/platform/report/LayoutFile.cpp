/*
 * Saves a report layout as an indented JSON envelope holding a format tag, the layout version and
 * the report object. It reads the layout back after checking each of these, throwing LayoutError
 * on any mismatch. The file variants read through QFile and write through gravaArquivo.
 * cloneLayout copies a layout by saving and reloading it.
 */
#include "platform/report/LayoutFile.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace karvo::report {
namespace {

using layoutjson::fail;
using layoutjson::readReport;
using layoutjson::writeReport;

const QString kFormat = QStringLiteral("karvo-report-layout");

QJsonObject parseDocument(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        fail(QStringLiteral("o arquivo não é um layout (%1)").arg(error.errorString()));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        fail(QStringLiteral("o arquivo não é um layout de relatório"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble())
        fail(QStringLiteral("versão do layout ausente"));
    const int v = version.toInt();
    // Only versions 1 through kLayoutVersion pass; any other number throws LayoutError directly
    // instead of going through fail.
    if (v < 1 || v > kLayoutVersion)
        throw LayoutError(
            QStringLiteral(
                "Layout de relatório gravado numa versão mais nova do programa (versão %1 do layout).")
                .arg(v));
    if (!root.value(QStringLiteral("report")).isObject())
        fail(QStringLiteral("relatório ausente"));
    return root.value(QStringLiteral("report")).toObject();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(
            QStringLiteral("Não foi possível ler o layout \"%1\": %2").arg(path, file.errorString()));
    return file.readAll();
}

}  // namespace

QByteArray saveLayout(const Report& report) {
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kLayoutVersion},
                           {QStringLiteral("report"), writeReport(report)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::unique_ptr<Report> loadLayout(const QByteArray& bytes) {
    const QJsonObject o = parseDocument(bytes);
    auto report = std::make_unique<Report>();
    readReport(o, *report);
    return report;
}

void loadLayoutInto(Report& report, const QByteArray& bytes) {
    const QJsonObject o = parseDocument(bytes);
    {
        // Reading into a throwaway report first means a bad layout throws before clearLayout runs,
        // leaving the target untouched; the cost is reading the JSON object twice.
        Report trial;  // every error shows up here, before the report is touched
        readReport(o, trial);
    }
    report.clearLayout();
    readReport(o, report);
}

void saveLayoutFile(const Report& report, const QString& path) {
    QString motivo;
    // gravaArquivo reports failure by its return value, and motivo receives the reason placed in
    // the message.
    if (!gravaArquivo(path, saveLayout(report), &motivo))
        throw LayoutError(QStringLiteral("Não foi possível gravar o layout \"%1\": %2").arg(path, motivo));
}

std::unique_ptr<Report> loadLayoutFile(const QString& path) {
    return loadLayout(readFile(path));
}

void loadLayoutFileInto(Report& report, const QString& path) {
    loadLayoutInto(report, readFile(path));
}

std::unique_ptr<Report> cloneLayout(const Report& report) {
    // Goes through the JSON form, so only what the layout saves is copied; code-set handlers and
    // pipelines are lost.
    return loadLayout(saveLayout(report));
}

}  // namespace karvo::report
