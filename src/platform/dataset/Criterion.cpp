/*
 * Builds Criterion trees. Each factory fills a fresh Node and wraps it in a shared pointer to
 * const, so copies of a criterion share one node that nothing changes afterwards. The && and ||
 * operators fold chains of the same kind into one node with several children. The match-all
 * criterion is the identity of && and absorbs ||. keyEquals turns a ';' field list and a value
 * list into an && of equalities, and throws DataSetError when the two do not line up.
 */
#include "platform/dataset/Criterion.h"

#include "platform/dataset/DataSetError.h"

namespace karvo::dataset {

// SkipEmptyParts drops the gaps of ";;", and the trim-and-check drops parts that hold only blanks,
// so " A ; ;B" gives {"A", "B"}.
QStringList splitFieldList(const QString& fields) {
    QStringList out;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// A default Node has Kind::All, which matchesAll reads as "no condition".
Criterion::Criterion() : m_node(std::make_shared<const Node>()) {}

// Shared by the six comparison factories. The case flag is kept as a bool, true only for
// Qt::CaseInsensitive.
Criterion Criterion::compare(Op op, const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Compare;
    n->op = op;
    n->field = field;
    n->value = value;
    n->caseInsensitive = cs == Qt::CaseInsensitive;
    return Criterion(std::move(n));
}

Criterion Criterion::eq(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Eq, field, value, cs);
}
Criterion Criterion::ne(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Ne, field, value, cs);
}
Criterion Criterion::lt(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Lt, field, value, cs);
}
Criterion Criterion::le(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Le, field, value, cs);
}
Criterion Criterion::gt(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Gt, field, value, cs);
}
Criterion Criterion::ge(const QString& field, const QVariant& value, Qt::CaseSensitivity cs) {
    return compare(Op::Ge, field, value, cs);
}

Criterion Criterion::like(const QString& field, const QString& pattern, Qt::CaseSensitivity cs) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Like;
    n->field = field;
    n->pattern = pattern;
    n->caseInsensitive = cs == Qt::CaseInsensitive;
    return Criterion(std::move(n));
}

Criterion Criterion::in(const QString& field, const QVariantList& values, Qt::CaseSensitivity cs) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::In;
    n->field = field;
    n->values = values;
    n->caseInsensitive = cs == Qt::CaseInsensitive;
    return Criterion(std::move(n));
}

Criterion Criterion::isNull(const QString& field) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::IsNull;
    n->field = field;
    return Criterion(std::move(n));
}

Criterion Criterion::notNull(const QString& field) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::NotNull;
    n->field = field;
    return Criterion(std::move(n));
}

// keyEquals("ORGAO;UNIDADE", {"01", "02"}) gives eq(ORGAO, "01") && eq(UNIDADE, "02"), always
// case-sensitive. An empty list fails, and so do counts that differ: "A;B" with one value throws.
Criterion Criterion::keyEquals(const QString& fields, const QVariantList& values) {
    const QStringList names = splitFieldList(fields);
    if (names.isEmpty() || names.size() != values.size())
        throw DataSetError(
            QStringLiteral("A lista de campos \"%1\" não corresponde aos %2 valores informados.")
                .arg(fields)
                .arg(values.size()));
    // The first equality seeds the chain, and each && after it flattens into the same And node.
    Criterion c = eq(names[0], values[0]);
    for (qsizetype i = 1; i < names.size(); ++i)
        c = c && eq(names[i], values[i]);
    return c;
}

// For (x && y) && z, a is an And with children {x, y}, so those are spliced in and z is appended:
// one And of three. A child of another kind, such as an Or inside an And or a Not, is kept whole
// as one child.
Criterion Criterion::combine(Kind kind, const Criterion& a, const Criterion& b) {
    auto n = std::make_shared<Node>();
    n->kind = kind;
    // Flatten chains of the same operator so that a long && stays one level (and one index lookup).
    for (const Criterion* c : {&a, &b}) {
        if (c->node().kind == kind)
            n->children += c->node().children;
        else
            n->children << *c;
    }
    return Criterion(std::move(n));
}

// all() && c returns c itself with no new node, so a filter that starts from all() and gains one
// equality stays a plain Compare.
Criterion operator&&(const Criterion& a, const Criterion& b) {
    if (a.matchesAll())
        return b;
    if (b.matchesAll())
        return a;
    return Criterion::combine(Criterion::Kind::And, a, b);
}

// When either side matches every row the result does too, whatever the other side is.
Criterion operator||(const Criterion& a, const Criterion& b) {
    if (a.matchesAll() || b.matchesAll())
        return Criterion::all();
    return Criterion::combine(Criterion::Kind::Or, a, b);
}

// Not always wraps exactly one child, even all(); !all() is therefore a Not node, and matchesAll
// is false for it.
Criterion operator!(const Criterion& a) {
    auto n = std::make_shared<Criterion::Node>();
    n->kind = Criterion::Kind::Not;
    n->children << a;
    return Criterion(std::move(n));
}

}  // namespace karvo::dataset
