/*
 * Builds dataset column definitions and answers what kind of value a column holds. Each named
 * factory fills a FieldDef through one helper, which sets the name, type, size and scale and
 * leaves the other members at their defaults. isText and isNumeric group the types, so callers can
 * pick text or number rules without listing every FieldType.
 */
#include "platform/dataset/Field.h"

namespace karvo::dataset {
namespace {

// Shared by every factory. size carries a text width or a decimal's digit count, and scale carries
// decimal places; other types leave both at 0.
FieldDef make(const QString& name, FieldType type, int size = 0, int scale = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    return f;
}

}  // namespace

FieldDef FieldDef::string(const QString& name, int width) {
    return make(name, FieldType::String, width);
}
FieldDef FieldDef::fixedString(const QString& name, int width) {
    return make(name, FieldType::FixedString, width);
}
FieldDef FieldDef::smallInt(const QString& name) {
    return make(name, FieldType::SmallInt);
}
FieldDef FieldDef::integer(const QString& name) {
    return make(name, FieldType::Integer);
}
FieldDef FieldDef::bigInt(const QString& name) {
    return make(name, FieldType::BigInt);
}
// The caller passes scale before precision, but make takes size before scale, so precision goes
// into size.
FieldDef FieldDef::decimal(const QString& name, int scale, int precision) {
    return make(name, FieldType::Decimal, precision, scale);
}
FieldDef FieldDef::currency(const QString& name) {
    // 19 digits with 4 decimals, and money set, so a grid shows the value with 2 decimals.
    FieldDef f = make(name, FieldType::Decimal, 19, 4);
    f.money = true;
    return f;
}
FieldDef FieldDef::floating(const QString& name) {
    return make(name, FieldType::Double);
}
FieldDef FieldDef::date(const QString& name) {
    return make(name, FieldType::Date);
}
FieldDef FieldDef::time(const QString& name) {
    return make(name, FieldType::Time);
}
FieldDef FieldDef::dateTime(const QString& name) {
    return make(name, FieldType::DateTime);
}
FieldDef FieldDef::memo(const QString& name) {
    return make(name, FieldType::Memo);
}
FieldDef FieldDef::blob(const QString& name) {
    return make(name, FieldType::Blob);
}
FieldDef FieldDef::boolean(const QString& name) {
    return make(name, FieldType::Boolean);
}
// The children list is copied into the definition and describes each row's nested table.
FieldDef FieldDef::nested(const QString& name, const QList<FieldDef>& children) {
    FieldDef f = make(name, FieldType::Nested);
    f.children = children;
    return f;
}

// Blob is not text, so its bytes never go through text comparison or width rules.
bool FieldDef::isText() const {
    return type == FieldType::String || type == FieldType::FixedString || type == FieldType::Memo;
}

// Boolean and the date and time types count as non-numeric.
bool FieldDef::isNumeric() const {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Decimal:
        case FieldType::Double:
            return true;
        default:
            return false;
    }
}

}  // namespace karvo::dataset
