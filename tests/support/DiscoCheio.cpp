/*
 * Mounts a tmpfs of a chosen size over a temporary folder so that a test can fill it and watch a
 * save fail for lack of space. The constructor records in m_reason why mounting failed, the
 * destructor detaches the mount, enche() fills it, and arquivos() lists what is left beside the
 * filler.
 */
#include "DiscoCheio.h"

#include <sys/mount.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace karvo::test {
namespace {
const QString kEnchimento = QStringLiteral("enchimento.bin");
}

DiscoCheio::DiscoCheio(int kilobytes) {
    // For the default 64 this gives "size=64k", the tmpfs mount option that caps the file system
    // at 64 KiB.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_reason = QStringLiteral("cannot mount a small file system here: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

DiscoCheio::~DiscoCheio() {
    // MNT_DETACH unmounts even while a file inside is still open, and it runs before m_dir removes
    // the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void DiscoCheio::enche() {
    QFile filler(filePath(kEnchimento));
    // Unbuffered, so each write reaches the file system and a short write shows at once that the
    // disk is full.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block: byte by byte, until nothing more fits.
    while (filler.write("x", 1) == 1) {
    }
}

QStringList DiscoCheio::arquivos() const {
    QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(kEnchimento);
    return names;
}

}  // namespace karvo::test
