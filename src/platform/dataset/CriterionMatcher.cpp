/*
 * Compiles a Criterion into a private Node tree bound to one field list. compile turns field names
 * into indexes through the fieldIndex callback, converts Compare and In values to the field's kind
 * once, and case-folds Like patterns once. It also records each resolved index in m_fieldsUsed.
 * Row tests then walk the compiled tree against a vector of values in field order. The constructor
 * also derives the KeyPlan that lets a caller answer the criterion from a hash index.
 */
#include "platform/dataset/CriterionMatcher.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"

namespace karvo::dataset {
namespace {

// '%' any run of characters (also none), '_' exactly one.
bool wildcardMatch(QStringView text, QStringView pattern) {
    // A backtracking matcher. starP is the last '%' seen and starT the text position where it
    // started; on a mismatch that '%' takes one more character and matching resumes after it. For
    // text "ABC" and pattern "A%C": A matches, '%' is recorded with starT=1, B fails against C, so
    // starT becomes 2, C matches, and p ends at 3, which gives true.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Leftover '%'s match nothing, so "AB" matches "AB%%"; any other leftover pattern character
    // makes the match fail.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

// Trailing blanks of a fixed-width text are cut, so "JOSE    " in a FixedString field matches
// "%JOSE".
QString likeText(const FieldDef& f, const QVariant& v) {
    QString s = values::text(f, v);
    if (f.type == FieldType::FixedString) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == u' ')
            --n;
        s.truncate(n);
    }
    return s;
}

}  // namespace

CriterionMatcher::CriterionMatcher(const Criterion& criterion, const QList<FieldDef>& fields,
                                   const std::function<int(const QString&)>& fieldIndex)
    : m_fields(fields) {
    m_root = compile(criterion, fieldIndex);
    // Only a case-sensitive Eq whose value converted qualifies; any other leaf rules out the plan.
    auto addEquality = [this](const Node& n) {
        if (n.kind != Criterion::Kind::Compare || n.op != Criterion::Op::Eq || n.caseInsensitive || !n.valid)
            return false;
        m_keyPlan->fields.push_back(n.field);
        m_keyPlan->values << n.value;
        return true;
    };
    // A plan exists for a lone qualifying equality, or for an And whose children all qualify. An
    // Or, a Not, an All root or one failing child drops it.
    m_keyPlan.emplace();
    bool plan = false;
    if (m_root.kind == Criterion::Kind::Compare) {
        plan = addEquality(m_root);
    } else if (m_root.kind == Criterion::Kind::And) {
        plan = true;
        for (const Node& child : m_root.children)
            plan = plan && addEquality(child);
    }
    if (!plan)
        m_keyPlan.reset();
}

// An unknown field throws. An unconvertible Compare value does not throw: it leaves valid false,
// and compare decides from that.
CriterionMatcher::Node CriterionMatcher::compile(const Criterion& c,
                                                 const std::function<int(const QString&)>& fieldIndex) {
    const Criterion::Node& src = c.node();
    Node n;
    n.kind = src.kind;
    n.op = src.op;
    n.caseInsensitive = src.caseInsensitive;
    if (src.kind == Criterion::Kind::And || src.kind == Criterion::Kind::Or ||
        src.kind == Criterion::Kind::Not) {
        for (const Criterion& child : src.children)
            n.children.push_back(compile(child, fieldIndex));
        return n;
    }
    if (src.kind == Criterion::Kind::All)
        return n;
    n.field = fieldIndex(src.field);
    if (n.field < 0)
        throw DataSetError(QStringLiteral("Campo \"%1\" não encontrado.").arg(src.field));
    m_fieldsUsed.insert(n.field);
    const FieldDef& f = m_fields.at(n.field);
    switch (src.kind) {
        case Criterion::Kind::Compare: {
            const auto v = values::convert(f, src.value);
            n.valid = v.has_value();
            if (v)
                n.value = *v;
            break;
        }
        // Each In value is stored as a key built the way eval builds a row's key, so membership
        // costs one hash lookup. Values that fail to convert are simply not stored.
        case Criterion::Kind::In:
            for (const QVariant& raw : src.values) {
                const auto v = values::convert(f, raw);
                if (!v)
                    continue;  // a value of another kind matches nothing
                QString key;
                values::appendKey(key, f, *v, n.caseInsensitive);
                n.keys.insert(key);
            }
            break;
        case Criterion::Kind::Like:
            n.pattern = n.caseInsensitive ? src.pattern.toCaseFolded() : src.pattern;
            break;
        default:
            break;
    }
    return n;
}

// And stops at the first false child and Or at the first true one.
bool CriterionMatcher::eval(const Node& n, const std::vector<QVariant>& row) const {
    switch (n.kind) {
        case Criterion::Kind::All:
            return true;
        case Criterion::Kind::And:
            for (const Node& c : n.children) {
                if (!eval(c, row))
                    return false;
            }
            return true;
        case Criterion::Kind::Or:
            for (const Node& c : n.children) {
                if (eval(c, row))
                    return true;
            }
            return false;
        case Criterion::Kind::Not:
            // operator! builds every Not with exactly one child.
            return !eval(n.children.front(), row);
        case Criterion::Kind::Compare:
            return compare(n, row[static_cast<size_t>(n.field)]);
        case Criterion::Kind::Like:
            return like(n, row[static_cast<size_t>(n.field)]);
        case Criterion::Kind::In: {
            const FieldDef& f = m_fields.at(n.field);
            const QVariant& v = row[static_cast<size_t>(n.field)];
            // A null in a non-text field matches no In list; a text null still goes on to the key
            // comparison.
            if (values::isNull(v) && !f.isText())
                return false;
            QString key;
            values::appendKey(key, f, v, n.caseInsensitive);
            return n.keys.contains(key);
        }
        case Criterion::Kind::IsNull: {
            const QVariant& v = row[static_cast<size_t>(n.field)];
            return values::isNull(v);
        }
        case Criterion::Kind::NotNull:
            return !values::isNull(row[static_cast<size_t>(n.field)]);
    }
    return false;
}

// When the value could not be converted (eq on an integer field with "abc"), Eq fails for every
// row and Ne holds for every row.
bool CriterionMatcher::compare(const Node& n, const QVariant& v) const {
    const FieldDef& f = m_fields.at(n.field);
    if (!n.valid)
        return n.op == Criterion::Op::Ne;
    if (n.op == Criterion::Op::Eq)
        return values::equal(f, v, n.value, n.caseInsensitive);
    if (n.op == Criterion::Op::Ne)
        return !values::equal(f, v, n.value, n.caseInsensitive);
    // Ordering tests never hold for a null, as in SQL.
    if (values::isNull(v) || values::isNull(n.value))
        return false;
    const int c = values::compare(f, v, n.value, n.caseInsensitive);
    switch (n.op) {
        case Criterion::Op::Lt:
            return c < 0;
        case Criterion::Op::Le:
            return c <= 0;
        case Criterion::Op::Gt:
            return c > 0;
        case Criterion::Op::Ge:
            return c >= 0;
        default:
            return false;
    }
}

// The row text is case-folded per row when asked for; the pattern was already folded by compile.
bool CriterionMatcher::like(const Node& n, const QVariant& v) const {
    const FieldDef& f = m_fields.at(n.field);
    if (values::isNull(v) && !f.isText())
        return false;
    const QString s = likeText(f, v);
    return wildcardMatch(n.caseInsensitive ? s.toCaseFolded() : s, n.pattern);
}

}  // namespace karvo::dataset
