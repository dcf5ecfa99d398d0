#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace karvo::dataset {

// A row condition built in code, for DataSet::setFilter. There is no filter text: callers combine
// criteria with &&, || and !, and values are compared as the field's kind (a text "12" matches the
// integer 12). Examples:
//   using C = Criterion;
//   ds.setFilter(C::eq("CODORGAO", orgao) && C::eq("CODMUNICIPIO", municipio));
//   ds.setFilter(C::like("NOME", "JOSE%", Qt::CaseInsensitive) || C::in("TIPO", {"1", "2"}));
//   ds.setFilter(C::eq("ERRO", "ERRO"));
// A criterion that is one equality, or equalities joined by &&, is answered from a hash index.
class Criterion {
  public:
    enum class Kind { All, Compare, Like, In, IsNull, NotNull, And, Or, Not };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    struct Node {
        Kind kind = Kind::All;
        Op op = Op::Eq;
        QString field;
        QVariant value;       // Compare
        QVariantList values;  // In
        QString pattern;      // Like: % any run of characters, _ one character
        bool caseInsensitive = false;
        QList<Criterion> children;  // And, Or (two or more), Not (one)
    };

    // Matches every row.
    Criterion();
    static Criterion all() { return Criterion(); }

    static Criterion eq(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion ne(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion lt(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion le(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion gt(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion ge(const QString& field, const QVariant& value,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion like(const QString& field, const QString& pattern,
                          Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion in(const QString& field, const QVariantList& values,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static Criterion isNull(const QString& field);
    static Criterion notNull(const QString& field);
    // Equality on every field of a ';'-separated list: keyEquals("SEQUE1", {seq}),
    // keyEquals("ORGAO;UNIDADE", {"01", "02"}).
    static Criterion keyEquals(const QString& fields, const QVariantList& values);

    const Node& node() const { return *m_node; }
    bool matchesAll() const { return m_node->kind == Kind::All; }

    friend Criterion operator&&(const Criterion& a, const Criterion& b);
    friend Criterion operator||(const Criterion& a, const Criterion& b);
    friend Criterion operator!(const Criterion& a);

  private:
    explicit Criterion(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    static Criterion compare(Op op, const QString& field, const QVariant& value, Qt::CaseSensitivity cs);
    static Criterion combine(Kind kind, const Criterion& a, const Criterion& b);

    std::shared_ptr<const Node> m_node;
};

// Splits "A;B;C" into field names (blanks around names ignored).
QStringList splitFieldList(const QString& fields);

}  // namespace karvo::dataset
