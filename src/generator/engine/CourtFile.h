#pragma once

#include "generator/engine/RunContext.h"
#include "platform/core/UserMessage.h"

#include <QIODevice>
#include <QString>
#include <memory>
#include <stdexcept>

namespace karvo::generator {

// A failure the run reports to the user in these words (a court file that cannot be written, a
// folder that cannot be made). Ends the run like a database error.
class RunError : public std::runtime_error, public UserMessage {
  public:
    explicit RunError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }
    QString userText() const override { return m_text; }

  private:
    QString m_text;
};

// One court file being written: Windows-1252 lines ending with CR LF, through a device that is
// committed only when the file is complete. A file abandoned half-way leaves nothing behind (the
// default device is a QSaveFile).
class CourtFile {
  public:
    // Opens the device for `path` (factory empty: QSaveFile). Throws RunError.
    CourtFile(const QString& path, const DeviceFactory& factory);
    ~CourtFile();  // abandons an uncommitted file
    CourtFile(const CourtFile&) = delete;
    CourtFile& operator=(const CourtFile&) = delete;

    // Writes the line and CR LF. Throws RunError when the device refuses.
    void writeLine(const QString& line);
    // Completes the file (a QSaveFile is moved into place). Throws RunError.
    void commit();
    void abandon();

    const QString& path() const { return m_path; }
    qint64 size() const { return m_size; }

  private:
    [[noreturn]] void fail(const QString& detail);
    // Hands the lines gathered so far to the device. Throws RunError.
    void escoaBloco();
    // Waits for the blocks handed over to be written. False, with the reason, when one failed.
    bool esperaGravacao(QString* motivo);

    class Gravador;

    QString m_path;
    std::unique_ptr<QIODevice> m_device;
    qint64 m_size = 0;
    QByteArray m_linha;  // the line being written, reused
    // The save file's lines gathered into blocks: a court file of a large month is hundreds of
    // megabytes, and a system call per few lines cost more than writing the bytes. Only the default
    // device: a device of the caller is given each line as it comes.
    QByteArray m_bloco;
    // Writes the blocks on a thread of its own while the next lines are made: copying hundreds of
    // megabytes into the system's cache is no longer part of the wait.
    std::unique_ptr<Gravador> m_gravador;
    bool m_emBlocos = false;
    bool m_done = false;
};

}  // namespace karvo::generator
