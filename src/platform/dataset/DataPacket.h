#pragma once

// Client-dataset XML data packets, the format of the court's code tables and of the program's
// local files:
//   <?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>
//   <FIELD attrname="CODIGO" fieldtype="string" WIDTH="20"/>...</FIELDS><PARAMS/></METADATA>
//   <ROWDATA><ROW CODIGO="..."/>...</ROWDATA></DATAPACKET>
//
// Field types: string (WIDTH; SUBTYPE="FixedChar" also read), fixedChar, i1/i2/ui1/ui2 (small
// integer), i4/ui4, i8, fixed and fixedFMT (DECIMALS, WIDTH), r4/r8 (SUBTYPE="Money": a currency
// amount read exactly), date (yyyymmdd), time (hh:mm:ss followed by milliseconds), dateTime
// (yyyymmddThh:mm:ss...), boolean (TRUE/FALSE), bin.hex (SUBTYPE="Text": a memo; otherwise
// binary, base64), nested (its own FIELDS; each row holds an element named after the field whose
// children are the nested rows; a ROWDATA wrapper there is accepted too).
//
// Text: the encoding the declaration names (UTF-8, ISO-8859-1, windows-1252...); without one,
// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise (what the original files hold).
// Saving writes the declaration the packet was loaded with (new packets: version and
// standalone="yes", no encoding, Windows-1252 text) and character references for anything the
// encoding cannot hold, so accented text survives either way. A load followed by a save of a
// file this writer made gives the same bytes. Null values are left out of a ROW.
//
// Where older files were binary packets, the program reads and writes this XML form instead.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class QIODevice;

namespace karvo::dataset {

class DataSet;
struct FieldDef;

// The XML declaration of a packet, kept from loading to saving.
struct PacketProlog {
    QString encoding;                            // as declared; empty when the declaration names none
    QString standalone = QStringLiteral("yes");  // empty when the declaration has none
};

namespace packet {

// Reads a packet into a new table definition and rows; throws DataPacketError.
void read(QIODevice& in, const QString& sourceName, DataSet& target);
void write(QIODevice& out, const DataSet& source);
// Writes a new packet (as a new DataSet of `fields` saves it) row by row, so that a large table is
// never held in full: `row(i)` gives row i's values in field order (null values are left out).
void write(QIODevice& out, const QList<FieldDef>& fields, qsizetype rowCount,
           const std::function<QVariantList(qsizetype)>& row);

}  // namespace packet
}  // namespace karvo::dataset
