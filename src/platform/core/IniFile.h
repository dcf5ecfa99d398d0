#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace karvo {

// A Windows INI file as the product family writes it: Windows-1252 text, section and key names
// compared without regard to letter case, values trimmed of surrounding blanks and of one pair of
// surrounding double quotes, the first of two equal keys winning, ';' starting a comment line.
// Lines that are not understood are kept as they stand when the file is saved again.
class IniFile {
  public:
    IniFile() = default;
    // A missing or unreadable file gives an empty IniFile (every key then reads as its default).
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& bytes);

    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool contains(const QString& section, const QString& key) const;
    QStringList sections() const;

    void setValue(const QString& section, const QString& key, const QString& value);
    QByteArray toBytes() const;
    // Written whole or not at all (a failed write leaves the old file in place). Returns false and
    // sets errorText on failure.
    bool save(const QString& path, QString* errorText = nullptr) const;

  private:
    struct Line {
        QString text;     // the raw line as read, for lines we do not rewrite
        QString section;  // owning section (empty before the first header)
        QString key;      // non-empty for key=value lines
        QString value;
        bool header = false;
    };
    const Line* find(const QString& section, const QString& key) const;

    std::vector<Line> m_lines;
};

}  // namespace karvo
