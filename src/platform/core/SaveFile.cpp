#include "platform/core/SaveFile.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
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

// The texts Qt and the C library give for a code: Qt's own (translated when the program installed
// Qt's Portuguese), its English original, and the C library's in the process's language.
bool nomeiaCodigo(const QString& systemText, int code) {
    if (systemText == qt_error_string(code) || systemText == QString::fromLocal8Bit(std::strerror(code)))
        return true;
    const char* english = nullptr;
    switch (code) {
        case ENOSPC:
            english = "No space left on device";
            break;
        case EACCES:
            english = "Permission denied";
            break;
        case ENOENT:
            english = "No such file or directory";
            break;
        default:
            return false;
    }
    return systemText == QLatin1String(english) ||
           systemText == QCoreApplication::translate("QIODevice", english);
}

QString causaDoTexto(const QString& systemText) {
    const QString text = systemText.trimmed();
    for (const Causa& c : kCausas) {
        if (nomeiaCodigo(text, c.code))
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

bool textoDesconhecido(const QString& systemText) {
    const QString text = systemText.trimmed();
    return text.isEmpty() || text == QLatin1String("Unknown error") ||
           text == QCoreApplication::translate("QIODevice", "Unknown error");
}

// The folder of the file a device writes, when it writes one.
QString pastaDoDispositivo(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (!file || file->fileName().isEmpty())
        return {};
    return QFileInfo(file->fileName()).absolutePath();
}

void informa(QString* motivo, const QString& texto) {
    if (motivo)
        *motivo = texto;
}

}  // namespace

bool pastaSemEspaco(const QString& pasta) {
    if (pasta.isEmpty())
        return false;
    const QStorageInfo storage(pasta);
    if (!storage.isValid())
        return false;
    // Not one block left: what a write that stopped short met.
    const qint64 block = std::max<qint64>(storage.blockSize(), 4096);
    return storage.bytesAvailable() < block;
}

QString motivoDoErro(int codigo, const QString& pasta) {
    const QString causa = causaDoCodigo(codigo);
    if (!causa.isEmpty())
        return causa;
    if (pastaSemEspaco(pasta))
        return QString::fromUtf8(kCausas[0].texto);
    if (codigo == 0)
        return QStringLiteral("erro do sistema ao gravar o arquivo");
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(std::strerror(codigo));
}

QString motivoErroArquivo(const QIODevice& device, int codigo) {
    const QString system = device.errorString();
    QString causa = causaDoTexto(system);
    if (causa.isEmpty())
        causa = causaDoCodigo(codigo);
    if (!causa.isEmpty())
        return causa;
    // Qt's PDF writer and a commit that lost its last flush give no cause at all; a folder with no
    // room left is one.
    if (pastaSemEspaco(pastaDoDispositivo(device)))
        return QString::fromUtf8(kCausas[0].texto);
    if (textoDesconhecido(system))
        return QStringLiteral("erro do sistema ao gravar o arquivo");
    return QStringLiteral("erro do sistema: ") + system;
}

bool gravaTudo(QIODevice& device, const QByteArray& bytes, QString* motivo) {
    errno = 0;
    const qint64 written = device.write(bytes);
    if (written == bytes.size())
        return true;
    // A short write without an error set (a file system that filled up) still names its cause.
    informa(motivo, motivoErroArquivo(device, errno));
    return false;
}

bool concluiGravacao(QSaveFile& file, QString* motivo) {
    errno = 0;
    const bool flushed = file.flush();
    const int code = errno;
    if (!flushed || file.error() != QFileDevice::NoError) {
        informa(motivo, motivoErroArquivo(file, code));
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit() || file.error() != QFileDevice::NoError) {
        informa(motivo, motivoErroArquivo(file, errno));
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
