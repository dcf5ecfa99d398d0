/*
 * Reads, edits and writes INI files while keeping every line. parse turns the bytes into a list of
 * Line records, each keeping its raw text along with the section it belongs to and, for key lines,
 * the key and value. Lookups scan that list in order. setValue either rewrites a matching line or
 * inserts a new one, and toBytes writes every line's text back with CRLF endings in Windows-1252.
 * Unchanged lines therefore come back as they were read.
 */
#include "IniFile.h"

#include "Cp1252.h"
#include "SaveFile.h"

#include <QFile>

namespace karvo {
namespace {

// Strips only one pair of quotes, and only when both ends have one.
QString unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty file, the same as one with no keys.
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    return parse(f.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    QByteArray data = bytes;
    // Drops a three-byte leading marker so that it does not become part of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = cp1252::decode(data);
    QString section;
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF line ends.
    const QStringList rawLines = text.split(u'\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        // The empty piece after the last line end is not kept, so a read and save does not add a
        // blank line each time.
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break;  // the final line end
        Line line;
        line.text = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            // A header without ']' takes the rest of the line as its name.
            section = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            line.header = true;
            line.section = section;
        } else {
            line.section = section;
            const qsizetype eq = t.indexOf(u'=');
            // A key needs a non-empty name before '=', so "=x" is kept only as text. Lines before
            // any header belong to the empty section.
            if (!t.startsWith(u';') && eq > 0) {
                line.key = t.left(eq).trimmed();
                line.value = unquote(t.mid(eq + 1));
            }
        }
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

const IniFile::Line* IniFile::find(const QString& section, const QString& key) const {
    // The first match wins, which is what makes the first of two equal keys the one read.
    for (const Line& l : m_lines) {
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0 &&
            l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const Line* l = find(section, key);
    return l ? l->value : defaultValue;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return find(section, key);
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : m_lines) {
        if (l.header && !out.contains(l.section, Qt::CaseInsensitive))
            out << l.section;
    }
    return out;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // find is const, but the line belongs to this object's m_lines, so writing through it is
    // allowed here. The text is rebuilt as key=value, dropping the original spacing and quotes.
    if (auto* l = const_cast<Line*>(find(section, key))) {
        l->value = value;
        l->text = l->key + u'=' + value;
        return;
    }
    // Append after the last line of the section, or add the section at the end.
    qsizetype insertAt = -1;
    // Tracks the last header or non-blank line of the section, so blank lines that separate it
    // from the next section stay after the new key.
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_lines.size()); ++i) {
        if (m_lines[i].section.compare(section, Qt::CaseInsensitive) == 0 &&
            (m_lines[i].header || !m_lines[i].text.trimmed().isEmpty()))
            insertAt = i + 1;
    }
    Line line;
    line.section = section;
    line.key = key;
    line.value = value;
    line.text = key + u'=' + value;
    // With no such section, a header and the key are appended at the end of the file.
    if (insertAt < 0) {
        Line header;
        header.header = true;
        header.section = section;
        header.text = u'[' + section + u']';
        m_lines.push_back(header);
        m_lines.push_back(line);
    } else {
        m_lines.insert(m_lines.begin() + insertAt, line);
    }
}

QByteArray IniFile::toBytes() const {
    QString out;
    for (const Line& l : m_lines) {
        out += l.text;
        out += QStringLiteral("\r\n");
    }
    // Characters with no Windows-1252 byte come out as '?'.
    return cp1252::encode(out);
}

bool IniFile::save(const QString& path, QString* errorText) const {
    return gravaArquivo(path, toBytes(), errorText);
}

}  // namespace karvo
