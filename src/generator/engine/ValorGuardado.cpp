#include "generator/engine/ValorGuardado.h"

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

#include <cstring>

namespace karvo::generator::valorGuardado {

namespace {

// The tag byte that opens each value. Nulo is a value of its own, with no bytes after it.
enum Tipo : char {
    Nulo = '\0',
    Texto = 't',
    Inteiro = 'i',
    Longo = 'l',
    ComCasas = 'v',
    Data = 'd',
    Real = 'f',
    Logico = 'b',
    Bytes = 'y',
};

// Copies x's object bytes as they lie in memory, in the host's byte order; le reads them back with
// memcpy into the same type.
template <typename T>
void bruto(QByteArray& b, T x) {
    b.append(reinterpret_cast<const char*>(&x), sizeof x);
}

// Text as its UTF-16 units: no conversion either way.
void texto(QByteArray& b, const QString& t) {
    // Layout: the tag, a qint32 count of units, then two bytes per unit, so "abc" takes 1 + 4 + 6
    // = 11 bytes.
    b.append(Texto);
    bruto(b, qint32(t.size()));
    b.append(reinterpret_cast<const char*>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
}

}  // namespace

void grava(QByteArray& b, const QVariant& v) {
    // A null QVariant of any type is stored as the bare tag, so it reads back as an untyped null.
    if (v.isNull()) {
        b.append(Nulo);
        return;
    }
    switch (v.typeId()) {
        case QMetaType::QString:
            texto(b, *static_cast<const QString*>(v.constData()));
            return;
        case QMetaType::Int:
            // An int is widened to eight bytes, like a qlonglong; only the tag tells le to narrow
            // it back to int.
            b.append(Inteiro);
            bruto(b, qint64(*static_cast<const int*>(v.constData())));
            return;
        case QMetaType::LongLong:
            b.append(Longo);
            bruto(b, qint64(*static_cast<const qlonglong*>(v.constData())));
            return;
        case QMetaType::QDate:
            // Stored as its Julian day number, which QDate::fromJulianDay turns back into the same
            // date.
            b.append(Data);
            bruto(b, qint64(v.toDate().toJulianDay()));
            return;
        case QMetaType::Double:
            b.append(Real);
            bruto(b, v.toDouble());
            return;
        case QMetaType::Bool:
            b.append(Logico);
            b.append(v.toBool() ? '\1' : '\0');
            return;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
            b.append(Bytes);
            bruto(b, qint32(bytes.size()));
            b.append(bytes);
            return;
        }
        default:
            break;
    }
    // Decimal has no fixed QMetaType id, so it is checked here, after the switch. Its units go as
    // eight bytes and its scale as a single byte.
    if (v.typeId() == qMetaTypeId<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        b.append(ComCasas);
        bruto(b, qint64(d.units()));
        b.append(char(d.scale()));
        return;
    }
    // Any other type keeps only its text and reads back as a QString.
    texto(b, v.toString());
}

QVariant le(const char*& p, const char* fim) {
    // A value cut short: the cursor jumps to the end, so the caller's loop stops, and the value is
    // null.
    const auto curto = [&] {
        p = fim;
        return QVariant();
    };
    const auto numero = [&]<typename T>(T& x) {
        if (fim - p < qsizetype(sizeof x))
            return false;
        std::memcpy(&x, p, sizeof x);
        p += sizeof x;
        return true;
    };
    // A length, then that many units of `tamanho` bytes.
    const auto pedaco = [&](qsizetype tamanho, qsizetype& n) {
        qint32 k = 0;
        // Dividing the bytes left by the unit size, instead of multiplying k, cannot overflow.
        // With 5 bytes left and 2-byte units, k = 3 is refused.
        if (!numero(k) || k < 0 || (fim - p) / tamanho < k)
            return false;
        n = k;
        return true;
    };
    if (p >= fim)
        return curto();
    qint64 n = 0;
    // The tag byte is consumed before its payload. An unknown tag ends the reading, like a short
    // value.
    switch (*p++) {
        case Nulo:
            return {};
        case Inteiro:
            return numero(n) ? QVariant(int(n)) : curto();
        case Longo:
            return numero(n) ? QVariant(qlonglong(n)) : curto();
        case Data:
            return numero(n) ? QVariant(QDate::fromJulianDay(n)) : curto();
        case ComCasas: {
            char casas = 0;
            if (!numero(n) || !numero(casas))
                return curto();
            return QVariant::fromValue(Decimal(n, casas));
        }
        case Real: {
            double x = 0;
            return numero(x) ? QVariant(x) : curto();
        }
        case Logico: {
            char x = 0;
            return numero(x) ? QVariant(x != 0) : curto();
        }
        case Texto: {
            qsizetype k = 0;
            if (!pedaco(qsizetype(sizeof(QChar)), k))
                return curto();
            QString t(k, Qt::Uninitialized);
            std::memcpy(t.data(), p, k * sizeof(QChar));
            p += k * qsizetype(sizeof(QChar));
            return t;
        }
        case Bytes: {
            qsizetype k = 0;
            if (!pedaco(1, k))
                return curto();
            QByteArray bytes(p, k);
            p += k;
            return bytes;
        }
        default:
            return curto();
    }
}

QVariantList todos(const QByteArray& b) {
    QVariantList valores;
    const char* p = b.constData();
    const char* const fim = p + b.size();
    // Each le consumes at least the tag byte or jumps to fim, so the loop ends; an empty buffer
    // gives an empty list.
    while (p < fim)
        valores.append(le(p, fim));
    return valores;
}

}  // namespace karvo::generator::valorGuardado
