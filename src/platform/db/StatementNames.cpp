#include "platform/db/StatementImpl.h"

// A statement's columns looked up by name: ASCII names through a small open-addressed table, so
// that a row read by name many times spares the string hash per value read.
namespace karvo::db {
namespace {

// The upper-case hash of an ASCII column name; false for any other name.
inline bool asciiNameHash(QStringView name, quint32& hash) {
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - (u'a' - u'A'));
        h = (h ^ u) * 16777619u;
    }
    hash = h;
    return true;
}

// Whether an ASCII name equals an upper-cased one, letter case ignored (sizes already equal).
inline bool sameAsciiName(const QString& upper, QStringView name) {
    const QChar* a = upper.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t u = name[i].unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - (u'a' - u'A'));
        if (a[i].unicode() != u)
            return false;
    }
    return true;
}

}  // namespace

void Statement::Impl::buildNameTable() {
    nameTable.clear();
    size_t size = 8;
    while (size < size_t(columnByName.size()) * 2)
        size *= 2;
    std::vector<NameSlot> table(size);
    for (auto it = columnByName.cbegin(); it != columnByName.cend(); ++it) {
        quint32 h = 0;
        if (!asciiNameHash(it.key(), h))
            continue;
        size_t i = h & (size - 1);
        while (table[i].index >= 0)
            i = (i + 1) & (size - 1);
        table[i] = {it.key(), it.value(), h};
    }
    nameTable = std::move(table);
}

int Statement::Impl::findAscii(QStringView name) const {
    quint32 h = 0;
    if (nameTable.empty() || !asciiNameHash(name, h))
        return -2;
    const size_t mask = nameTable.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const NameSlot& slot = nameTable[i];
        if (slot.index < 0)
            return -1;
        if (slot.hash == h && slot.name.size() == name.size() && sameAsciiName(slot.name, name))
            return slot.index;
    }
}

}  // namespace karvo::db
