#pragma once

#include <QString>
#include <QTemporaryDir>

namespace karvo::test {

// A real, tiny file system (tmpfs) in a temporary folder, for saves that meet a full disk. Mounting
// needs the administrator's right: where the test is not run with it, available() is false and
// the test skips with skipReason().
class DiscoCheio {
  public:
    explicit DiscoCheio(int kilobytes = 64);
    ~DiscoCheio();
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool available() const { return m_mounted; }
    QString skipReason() const { return m_reason; }
    // The mounted folder, without a trailing slash.
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Fills every free byte, so that the next write fails with "No space left on device".
    void enche();
    // The file names in the folder other than the filler (what a failed save may have left).
    QStringList arquivos() const;

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

}  // namespace karvo::test
