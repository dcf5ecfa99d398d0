#include "generator/engine/TextSpool.h"

#include <QDir>
#include <QTemporaryFile>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace karvo::generator {

TextSpool::TextSpool(QString folder) : m_folder(folder.isEmpty() ? QDir::tempPath() : std::move(folder)) {}
TextSpool::~TextSpool() = default;

TextSpool::Ref TextSpool::append(QByteArrayView utf8) {
    if (m_blocks.empty() || (m_blocks.back().size > 0 && m_blocks.back().size + utf8.size() > kBlockSize)) {
        if (!m_blocks.empty())
            seal();
        m_blocks.emplace_back();
        // The buffer of the block just written, if any: new memory for each block would cost a
        // page fault every few kilobytes.
        m_blocks.back().memory = std::exchange(m_livre, QByteArray());
        m_blocks.back().memory.reserve(std::max(kBlockSize, utf8.size()));
    }
    Block& block = m_blocks.back();
    const Ref ref{quint32(m_blocks.size() - 1), quint32(block.size), quint32(utf8.size())};
    block.memory.append(utf8);
    block.size += utf8.size();
    return ref;
}

void TextSpool::seal() {
    Block& block = m_blocks.back();
    if (m_fileFailed) {
        block.memory.squeeze();
        return;
    }
    if (!m_file) {
        m_file =
            std::make_unique<QTemporaryFile>(QDir(m_folder).filePath(QStringLiteral("karvo-log-XXXXXX")));
        // Unbuffered: blocks are written whole and texts read one at a time, anywhere in the file.
        QFile& file = *m_file;
        if (!QDir(m_folder).exists() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            m_file.reset();
            m_fileFailed = true;
            block.memory.squeeze();
            return;
        }
    }
    // A block that does not reach the file whole stays in memory, and so do all after it.
    if (!m_file->seek(m_fileSize) || m_file->write(block.memory) != block.size || !m_file->flush()) {
        m_fileFailed = true;
        block.memory.squeeze();
        return;
    }
    block.filePos = m_fileSize;
    m_fileSize += block.size;
    // Its buffer serves the next block; one wider than a block (a long text) goes.
    block.memory.truncate(0);
    if (block.memory.capacity() <= kBlockSize)
        m_livre = std::move(block.memory);
    block.memory = QByteArray();
}

QByteArray TextSpool::bytes(const Ref& ref) const {
    if (ref.block >= m_blocks.size() || ref.size == 0)
        return {};
    const Block& block = m_blocks[ref.block];
    if (block.filePos < 0)
        return block.memory.mid(ref.offset, ref.size);
    const qint64 pos = block.filePos + ref.offset;
    if (naJanela(pos, ref.size) < 0) {
        if (ref.size > kWindowSize)
            return readAt(pos, ref.size);
        m_windowPos = -1;
        readInto(pos, std::min<qint64>(kWindowSize, m_fileSize - pos), m_window);
        if (m_window.size() < qsizetype(ref.size))
            return {};
        m_windowPos = pos;
    }
    return m_window.mid(naJanela(pos, ref.size), ref.size);
}

void TextSpool::bytesInto(const Ref& ref, QByteArray& out) const {
    if (ref.block >= m_blocks.size() || ref.size == 0) {
        out.truncate(0);
        return;
    }
    const Block& block = m_blocks[ref.block];
    if (block.filePos < 0)
        out = block.memory.mid(ref.offset, ref.size);
    else
        readInto(block.filePos + ref.offset, ref.size, out);
}

qsizetype TextSpool::naJanela(qint64 pos, qint64 size) const {
    if (m_windowPos < 0 || pos < m_windowPos || pos + size > m_windowPos + m_window.size())
        return -1;
    return qsizetype(pos - m_windowPos);
}

QByteArray TextSpool::readAt(qint64 pos, qint64 size) const {
    QByteArray out;
    readInto(pos, size, out);
    return out;
}

void TextSpool::readInto(qint64 pos, qint64 size, QByteArray& out) const {
#ifdef Q_OS_UNIX
    // One call, where a seek and a read would be two: lookups read here a text at a time.
    out.resize(size);
    const ssize_t n = ::pread(m_file->handle(), out.data(), size_t(size), off_t(pos));
    out.truncate(n < 0 ? 0 : n);
#else
    out = m_file->seek(pos) ? m_file->read(size) : QByteArray();
#endif
}

QString TextSpool::text(const Ref& ref) const {
    // Read from the window where it lies there: no copy of its bytes on the way.
    if (ref.block < m_blocks.size() && ref.size > 0 && m_blocks[ref.block].filePos >= 0) {
        const qsizetype lugar = naJanela(m_blocks[ref.block].filePos + ref.offset, ref.size);
        if (lugar >= 0)
            return QString::fromUtf8(QByteArrayView(m_window).sliced(lugar, ref.size));
    }
    return QString::fromUtf8(bytes(ref));
}

bool TextSpool::equals(const Ref& ref, const QByteArray& utf8) const {
    return ref.size == quint32(utf8.size()) && bytes(ref) == utf8;
}

void TextSpool::clear() {
    m_blocks.clear();
    m_livre = QByteArray();
    m_file.reset();
    m_fileSize = 0;
    m_fileFailed = false;
    m_window = QByteArray();
    m_windowPos = -1;
}

qsizetype TextSpool::bytesInMemory() const {
    qsizetype total = 0;
    for (const Block& block : m_blocks)
        total += block.memory.capacity();
    return total + m_livre.capacity();
}

}  // namespace karvo::generator
