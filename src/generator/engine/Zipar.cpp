#include "generator/engine/Zipar.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace karvo::generator {
namespace {

QString zipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

}  // namespace

bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText) {
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        QFile::remove(zipPath);
        return false;
    };
    if (QFile::exists(zipPath) && !QFile::remove(zipPath))
        return fail(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(zipPath));

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        return fail(text);
    }
    for (const QString& file : files) {
        const QByteArray local = QFile::encodeName(file);
        zip_source_t* source = zip_source_file(archive, local.constData(), 0, -1);
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        if (!source ||
            zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            const QString text = QStringLiteral("%1: %2").arg(file, zipErrorText(zip_get_error(archive)));
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return fail(text);
        }
    }
    // The files are read and the archive written here; it is moved into place only when complete.
    if (zip_close(archive) != 0) {
        const QString text = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        return fail(text);
    }
    if (files.isEmpty() && !QFile::exists(zipPath))
        return fail(QStringLiteral("nenhum arquivo a compactar"));
    return true;
}

QStringList lawDocuments(const QString& folder) {
    QStringList result;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix().compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0)
            result << info.absoluteFilePath();
    }
    return result;
}

}  // namespace karvo::generator
