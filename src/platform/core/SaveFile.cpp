#include "platform/core/SaveFile.h"

#include <QFileDevice>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace karvo {
namespace {

struct Causa {
    int code;
    const char* texto;
};

const Causa kCausas[] = {
    {ENOSPC, "disco cheio"},
    {EDQUOT, "cota de disco esgotada"},
    {EACCES, "sem permissão de gravação na pasta"},
    {EPERM, "sem permissão de gravação na pasta"},
    {EROFS, "a unidade só permite leitura"},
    {ENOENT, "arquivo ou pasta inexistente"},
    {ENOTDIR, "a pasta não existe"},
    {EFBIG, "arquivo maior do que o sistema permite"},
    {EIO, "falha de leitura ou gravação no disco"},
};

// The system's texts are those of strerror; a known one is named in Portuguese.
QString causaDoTexto(const QString& systemText) {
    for (const Causa& c : kCausas) {
        if (systemText == QString::fromLocal8Bit(std::strerror(c.code)))
            return QString::fromUtf8(c.texto);
    }
    return {};
}

QString causaDoCodigo(int code) {
    for (const Causa& c : kCausas) {
        if (c.code == code)
            return QString::fromUtf8(c.texto);
    }
    return {};
}

void informa(QString* motivo, const QString& texto) {
    if (motivo)
        *motivo = texto;
}

}  // namespace

QString motivoErroArquivo(const QIODevice& device) {
    const QString system = device.errorString();
    const QString causa = causaDoTexto(system);
    if (!causa.isEmpty())
        return causa;
    if (system.isEmpty() || system == QLatin1String("Unknown error"))
        return QStringLiteral("erro do sistema ao gravar o arquivo");
    return QStringLiteral("erro do sistema: ") + system;
}

QString motivoDoErro(int codigo) {
    const QString causa = causaDoCodigo(codigo);
    if (!causa.isEmpty())
        return causa;
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(std::strerror(codigo));
}

bool gravaTudo(QIODevice& device, const QByteArray& bytes, QString* motivo) {
    errno = 0;
    const qint64 written = device.write(bytes);
    if (written == bytes.size())
        return true;
    // A short write without an error set (a file system that filled up) still names its cause.
    const int code = errno;
    const QString causa = causaDoCodigo(code);
    informa(motivo, causa.isEmpty() ? motivoErroArquivo(device) : causa);
    return false;
}

bool concluiGravacao(QSaveFile& file, QString* motivo) {
    errno = 0;
    const bool flushed = file.flush();
    const int code = errno;
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString causa = causaDoCodigo(code);
        informa(motivo,
                file.error() != QFileDevice::NoError || causa.isEmpty() ? motivoErroArquivo(file) : causa);
        file.cancelWriting();
        return false;
    }
    if (!file.commit() || file.error() != QFileDevice::NoError) {
        informa(motivo, motivoErroArquivo(file));
        return false;
    }
    return true;
}

bool gravaArquivo(const QString& path, const QByteArray& bytes, QString* motivo) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        informa(motivo, motivoErroArquivo(file));
        return false;
    }
    if (!gravaTudo(file, bytes, motivo)) {
        file.cancelWriting();
        return false;
    }
    return concluiGravacao(file, motivo);
}

}  // namespace karvo
