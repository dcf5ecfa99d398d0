#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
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

    Ref append(const QByteArray& utf8);
    QString text(const Ref& ref) const;
    QByteArray bytes(const Ref& ref) const;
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

    std::vector<Block> m_blocks;
    QString m_folder;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_fileSize = 0;
    bool m_fileFailed = false;
    // The last few kilobytes read from the file: texts read in the order written cost one read
    // for many.
    mutable QByteArray m_window;
    mutable qint64 m_windowPos = -1;
};

}  // namespace karvo::generator
