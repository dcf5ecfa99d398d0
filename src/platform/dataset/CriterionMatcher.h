#pragma once

// A Criterion bound to the fields of one dataset: names resolved to indexes and values converted
// once, so that testing a row does no lookup and no parsing.

#include "platform/dataset/Criterion.h"
#include "platform/dataset/Field.h"

#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace karvo::dataset {

class CriterionMatcher {
  public:
    // Matches every row.
    CriterionMatcher() = default;
    // Throws DataSetError when the criterion names a field that fields lacks.
    CriterionMatcher(const Criterion& criterion, const QList<FieldDef>& fields,
                     const std::function<int(const QString&)>& fieldIndex);

    bool matchesAll() const { return m_root.kind == Criterion::Kind::All; }
    bool matches(const std::vector<QVariant>& row) const { return eval(m_root, row); }

    // Set when the criterion is equalities (case-sensitive) joined by &&: rows can be found
    // through a hash index on these fields with these (converted) values.
    struct KeyPlan {
        std::vector<int> fields;
        QVariantList values;
    };
    const std::optional<KeyPlan>& keyPlan() const { return m_keyPlan; }
    // Indexes of every field the criterion reads.
    const QSet<int>& fieldsUsed() const { return m_fieldsUsed; }

  private:
    struct Node {
        Criterion::Kind kind = Criterion::Kind::All;
        Criterion::Op op = Criterion::Op::Eq;
        int field = -1;
        QVariant value;
        bool valid = true;  // the value converts to the field's kind
        QSet<QString> keys;
        QString pattern;
        bool caseInsensitive = false;
        std::vector<Node> children;
    };

    Node compile(const Criterion& c, const std::function<int(const QString&)>& fieldIndex);
    bool eval(const Node& n, const std::vector<QVariant>& row) const;
    bool compare(const Node& n, const QVariant& v) const;
    bool like(const Node& n, const QVariant& v) const;

    QList<FieldDef> m_fields;
    Node m_root;
    std::optional<KeyPlan> m_keyPlan;
    QSet<int> m_fieldsUsed;
};

}  // namespace karvo::dataset
