#include "generator/engine/Zipar.h"

#include "platform/core/SaveFile.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace karvo::generator {
namespace {

// libzip's error in Portuguese: what failed, and the cause when there is one (the system's, or a
// folder with no room left).
QString zipErrorText(zip_error_t* error, const QString& folder = QString()) {
    QString what;
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_OPEN:
        case ZIP_ER_NOENT:
            what = QStringLiteral("não foi possível abrir um arquivo");
            break;
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_EOF:
            what = QStringLiteral("falha ao ler um arquivo");
            break;
        case ZIP_ER_WRITE:
        case ZIP_ER_CLOSE:
            what = QStringLiteral("falha ao gravar o arquivo compactado");
            break;
        case ZIP_ER_TMPOPEN:
            what = QStringLiteral("não foi possível criar o arquivo temporário do arquivo compactado");
            break;
        case ZIP_ER_RENAME:
        case ZIP_ER_REMOVE:
            what = QStringLiteral("não foi possível colocar o arquivo compactado no lugar");
            break;
        case ZIP_ER_MEMORY:
            what = QStringLiteral("memória insuficiente");
            break;
        default:
            what = QStringLiteral("falha da biblioteca de compactação (código %1)")
                       .arg(zip_error_code_zip(error));
            break;
    }
    const int code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    if (code != 0 || pastaSemEspaco(folder))
        what += QStringLiteral(": ") + motivoDoErro(code, folder);
    return what;
}

// Temporaries of an earlier run that ended before replacing its archive: ours and libzip's own,
// both named after the archive followed by a dot.
void removeStaleTemporaries(const QString& zipPath) {
    const QFileInfo info(zipPath);
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + u'.';
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

}  // namespace

bool Zipar(const QString& zipPath, const QStringList& files, QString* errorText,
           const std::function<void()>& beforeReplace) {
    const QString temporary = zipPath + zipTemporarySuffix();
    auto fail = [&](const QString& text) {
        if (errorText)
            *errorText = text;
        QFile::remove(temporary);
        return false;
    };
    removeStaleTemporaries(zipPath);
    if (files.isEmpty())
        return fail(QStringLiteral("nenhum arquivo a compactar"));
    // libzip reads the files only when it closes the archive, and then names none of them.
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("não foi possível ler o arquivo \"%1\": %2").arg(file, motivoErroArquivo(f)));
    }

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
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
    // The files are read and the archive written here, under its temporary name.
    if (zip_close(archive) != 0) {
        const QString text = zipErrorText(zip_get_error(archive), QFileInfo(zipPath).absolutePath());
        zip_discard(archive);
        return fail(text);
    }
    if (beforeReplace)
        beforeReplace();
    // rename(2) replaces the earlier archive in one step: there is always a whole archive in place.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(zipPath).constData()) != 0)
        return fail(QStringLiteral("não foi possível substituir o arquivo \"%1\": %2")
                        .arg(zipPath, motivoDoErro(errno)));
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
