#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

class QTemporaryFile;

namespace karvo::generator {

// Texts appended once and read back by reference. They are gathered in blocks of about a megabyte;
// each full block goes to a temporary file, so that hundreds of thousands of texts keep the
// process's memory flat. When the file cannot be created or written, the blocks stay in memory:
// a text is never lost.
class TextSpool {
  public:
    struct Ref {
        quint32 block = 0;
        quint32 offset = 0;
        quint32 size = 0;
    };

    // `folder`: where the temporary file goes (the system's temporary folder by default).
    explicit TextSpool(QString folder = {});
    ~TextSpool();
    TextSpool(const TextSpool&) = delete;
    TextSpool& operator=(const TextSpool&) = delete;

    Ref append(QByteArrayView utf8);
    QString text(const Ref& ref) const;
    QByteArray bytes(const Ref& ref) const;
    // The same into `out`, whose buffer is reused (a reading of whole blocks one after the other).
    void bytesInto(const Ref& ref, QByteArray& out) const;
    // The text's bytes (UTF-8) equal these.
    bool equals(const Ref& ref, const QByteArray& utf8) const;
    // Forgets every text and the temporary file.
    void clear();

    // Bytes held in memory (for the tests: a full block leaves memory).
    qsizetype bytesInMemory() const;

    static constexpr qsizetype kBlockSize = 1 << 20;
    static constexpr qsizetype kWindowSize = 4096;

    // Blocks started so far; all but the last are full and never change.
    qsizetype blockCount() const { return static_cast<qsizetype>(m_blocks.size()); }

  private:
    struct Block {
        QByteArray memory;    // the bytes while in memory
        qint64 filePos = -1;  // where they are in the file once written there
        qsizetype size = 0;
    };
    void seal();
    QByteArray readAt(qint64 pos, qint64 size) const;
    // The same into `out`, whose buffer is reused.
    void readInto(qint64 pos, qint64 size, QByteArray& out) const;
    // Where the bytes at `pos` lie whole in the window read last, their place in it; else -1.
    qsizetype naJanela(qint64 pos, qint64 size) const;

    std::vector<Block> m_blocks;
    QByteArray m_livre;  // the buffer of the last block written to the file, for the next one
    QString m_folder;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_fileSize = 0;
    bool m_fileFailed = false;
    // The last few kilobytes read from the file: texts read in the order written cost one read
    // for many.
    mutable QByteArray m_window;
    mutable qint64 m_windowPos = -1;
};

// Records of a fixed size appended in order and read back by number, kept as TextSpool keeps texts
// (a block holds a whole number of them, so record n sits at a known place).
template <typename T>
class RecordSpool {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    explicit RecordSpool(QString folder = {}) : m_spool(std::move(folder)) {}

    void append(const T& record) {
        m_spool.append(QByteArrayView(reinterpret_cast<const char*>(&record), qsizetype(sizeof(T))));
    }
    // Record n; `inOrder`: part of a reading in order, where a full block is read once whole.
    T at(qsizetype n, bool inOrder = false) const {
        const qsizetype block = n / kPerBlock;
        const qsizetype offset = (n % kPerBlock) * qsizetype(sizeof(T));
        T record{};
        // Full blocks never change; the last one grows, so it is read a record at a time.
        if (inOrder && block + 1 < m_spool.blockCount()) {
            if (m_cachedBlock != block) {
                m_spool.bytesInto({quint32(block), 0, quint32(kPerBlock * qsizetype(sizeof(T)))}, m_cache);
                m_cachedBlock = block;
            }
            if (m_cache.size() >= offset + qsizetype(sizeof(T))) {
                std::memcpy(&record, m_cache.constData() + offset, sizeof(T));
                return record;
            }
        }
        const QByteArray bytes = m_spool.bytes({quint32(block), quint32(offset), quint32(sizeof(T))});
        if (bytes.size() == qsizetype(sizeof(T)))
            std::memcpy(&record, bytes.constData(), sizeof(T));
        return record;
    }
    void clear() {
        m_spool.clear();
        m_cachedBlock = -1;
        m_cache = QByteArray();
    }

  private:
    static constexpr qsizetype kPerBlock = TextSpool::kBlockSize / qsizetype(sizeof(T));
    TextSpool m_spool;
    mutable qsizetype m_cachedBlock = -1;
    mutable QByteArray m_cache;
};

}  // namespace karvo::generator
