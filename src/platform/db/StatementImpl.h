#pragma once

// The state of a prepared statement, shared by the layer's statement sources (running and the
// cursor in Statement.cpp, values both ways in StatementValues.cpp, columns by name in
// StatementNames.cpp); nothing outside platform/db includes this.

#include "platform/db/Internal.h"
#include "platform/db/Statement.h"

#include <ibase.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <vector>

namespace karvo::db {

struct Statement::Impl {
    Connection::Impl* conn = nullptr;
    QString sql;
    QStringList names;
    QByteArray preparedText;  // positional, encoded
    Firebird::IStatement* handle = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    bool hasCursorFlag = false;
    QVariantList params;

    QVector<Column> columns;
    QHash<QString, int> columnByName;  // upper-cased alias -> first column of that alias
    // The same for ASCII names, open addressing on asciiNameHash: rows are read by name many times
    // each, and this spares the string hash per value read.
    struct NameSlot {
        QString name;
        int index = -1;
        quint32 hash = 0;
    };
    std::vector<NameSlot> nameTable;
    void buildNameTable();
    // The column of an ASCII name, -1 when none; -2 for a name the table does not cover.
    int findAscii(QStringView name) const;
    struct OutField {
        unsigned type, offset, nullOffset, length, charset;
        int scale, subType;
        std::uint64_t salt;  // the column's place, for rowHash
    };
    std::vector<OutField> outFields;
    std::vector<qsizetype> blobColumns;      // read with each row, while the transaction is at hand
    std::vector<unsigned char> outBuffer;    // the current row as fetched
    std::vector<unsigned char> fetchBuffer;  // the next fetch, swapped in when it gives a row
    // The current row's values, each decoded the first time it is read (a writer reads a few of
    // a wide row's columns, and a value read several times is decoded once): column i holds the
    // current row while decodedAt[i] is rowStamp.
    QVector<QVariant> row;
    std::vector<quint64> decodedAt;
    quint64 rowStamp = 0;

    Firebird::IResultSet* cursor = nullptr;
    Transaction::Impl* cursorTx = nullptr;
    bool singletonPending = false;
    // The open cursor's values, the rows it gave and a hash of them (raw), so that a cursor ended by
    // a lock conflict can be opened again after the rows it gave already.
    QVariantList cursorParams;
    qint64 delivered = 0;
    size_t deliveredHash = 0;

    Status& status() { return *conn->status; }

    // Prepares preparedText on the connection's attachment and describes it anew; the values bound stay
    // when the parameters are the same in number.
    void prepare();
    void describe();
    // A new current row in outBuffer: its BLOBs are read now (they need the transaction), the
    // other values when asked for.
    void decodeRow(Firebird::ITransaction* tra);
    void decodeColumn(qsizetype i, Firebird::ITransaction* tra);
    const QVariant& value(qsizetype i) {
        if (decodedAt[size_t(i)] != rowStamp)
            decodeColumn(i, nullptr);
        return row[i];
    }
    void decodeAll() {
        for (qsizetype i = 0; i < row.size(); ++i)
            value(i);
    }
    // A hash of the fetched row's values as they came (the bytes that hold them, nothing else).
    size_t rowHash(size_t seed) const;
    QVariant readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id, bool text);
    ISC_QUAD writeBlob(Firebird::ITransaction* tra, const QByteArray& bytes);
    // Builds the input message from values; returns its metadata (caller releases).
    Firebird::IMessageMetadata* buildInput(Firebird::ITransaction* tra, const QVariantList& values,
                                           std::vector<unsigned char>& buffer);
    // One attempt of Statement::execute.
    qint64 executeOnce(Transaction::Impl& tx);
    void openCursor(Transaction::Impl& tx, const QVariantList& values);
    // One fetch into outBuffer; false at the end (the cursor is then closed). A failed fetch closes
    // the cursor and throws.
    bool fetchRaw();
    // After a lock conflict ended the cursor: opens it again and passes the rows it gave. False
    // (cursor closed) when those rows are not found again in the same order; a lock conflict while
    // passing them waits like any other.
    bool reopenCursor(Transaction::Impl& tx, LockWait& wait);
    // Whether the statement and tx are still there after a lock-wait hook (which may have
    // reconnected, ending both).
    bool usable(Transaction::Impl& tx) const {
        return conn && conn->transactions.count(&tx) != 0 && tx.handle;
    }
    void closeCursor();
    void release();
};

}  // namespace karvo::db
