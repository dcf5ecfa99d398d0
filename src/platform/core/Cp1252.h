#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Windows-1252, the code page of the database connection and of the court files.
// Own table rather than ICU so that the bytes never depend on the machine's locale or Qt build.
namespace karvo::cp1252 {

QString decode(QByteArrayView bytes);
// The same, written into `out` (resized to the bytes' length), so that a text's buffer can be reused.
void decodeInto(QByteArrayView bytes, QString& out);
// Characters without a Windows-1252 byte become '?'.
QByteArray encode(QStringView text);
// The same, written into `out` (resized to the text's length), so that a buffer can be reused.
void encodeInto(QStringView text, QByteArray& out);
// Whether every character of text has a Windows-1252 byte.
bool canEncode(QStringView text);
// The first character of text without a Windows-1252 byte (a surrogate pair whole), if any.
std::optional<QString> firstUnencodable(QStringView text);

}  // namespace karvo::cp1252
