/*
 * Builds the layout tables: each helper makes one LayoutField and throws std::logic_error on a
 * width of zero or less or an empty text, and the record and file constructors add up widths and
 * check that a file's record types agree. These checks run when the tables are built.
 */
#include "generator/engine/RecordLayout.h"

#include <stdexcept>

namespace karvo::generator {
namespace {

// Every line ends in a six-digit line number; a closing record starts with its two-character type.
constexpr int kLineNumberWidth = 6;
constexpr int kClosingTypeWidth = 2;

[[noreturn]] void badLayout(const QString& what) {
    throw std::logic_error(("court layout: " + what).toStdString());
}

}  // namespace

LayoutField campo(const QString& name, RetKind kind, int width) {
    if (width <= 0)
        badLayout(name + QStringLiteral(" without width"));
    return {name, kind, width, LayoutField::Rule::Ret, {}, nullptr};
}

LayoutField fixo(const QString& name, const QString& text) {
    if (text.isEmpty())
        badLayout(name + QStringLiteral(" without text"));
    return {name, RetKind::S, int(text.size()), LayoutField::Rule::Fixed, text, nullptr};
}

LayoutField emBranco(int width) {
    if (width <= 0)
        badLayout(QStringLiteral("blanks without width"));
    return {QStringLiteral("Brancos"), RetKind::S,           width,
            LayoutField::Rule::Fixed,  QString(width, u' '), nullptr};
}

LayoutField dataOuZeros(const QString& name) {
    return {name, RetKind::DSBarra, 8, LayoutField::Rule::DateOrZeros, {}, nullptr};
}

LayoutField ultimosDigitos(const QString& name, int width) {
    if (width <= 0)
        badLayout(name + QStringLiteral(" without width"));
    return {name, RetKind::N, width, LayoutField::Rule::LastDigits, {}, nullptr};
}

LayoutField inicio(const QString& name, RetKind kind, int width) {
    LayoutField f = campo(name, kind, width);
    f.rule = LayoutField::Rule::Leading;
    return f;
}

LayoutField bloco(const Campos& fields) {
    const int width = largura(fields);
    if (width <= 0)
        badLayout(QStringLiteral("empty block"));
    // Keeps the address of fields, not a copy, so that Campos must outlive this field.
    return {QStringLiteral("Bloco"), RetKind::S, width, LayoutField::Rule::Block, {}, &fields};
}

int largura(const Campos& fields) {
    int width = 0;
    for (const LayoutField& f : fields)
        width += f.width;
    return width;
}

// A block is never empty; among plain values only nothing or a text of blanks is, so a zero number
// or amount counts as given.
bool Valor::isEmpty() const {
    if (m_block.fields)
        return false;
    if (std::holds_alternative<std::monostate>(m_value))
        return true;
    if (const auto* text = std::get_if<QString>(&m_value))
        return text->trimmed().isEmpty();
    return false;
}

RecordLayout::RecordLayout(const QString& type, Campos fields) : m_type(type), m_fields(std::move(fields)) {
    if (m_type.size() != 2)
        badLayout(QStringLiteral("record type \"%1\" is not two characters").arg(m_type));
    // Type, fields and line number: "10" with fields of 4 and 20 gives 2 + 24 + 6 = 32.
    m_width = int(m_type.size()) + largura(m_fields) + kLineNumberWidth;
    // Fixed fields take no value: a campo and an emBranco make one value.
    for (const LayoutField& f : m_fields)
        m_valueCount += f.rule != LayoutField::Rule::Fixed;
}

FileLayout::FileLayout(const QString& code, std::initializer_list<const RecordLayout*> records,
                       Closing closing)
    : m_code(code), m_records(records) {
    if (m_records.isEmpty())
        badLayout(code + QStringLiteral(" without records"));
    // The first record sets the width that every other record must match.
    m_width = m_records.first()->width();
    for (const RecordLayout* record : m_records) {
        if (record->width() != m_width)
            badLayout(QStringLiteral("%1: record %2 is %3 wide, the file's lines %4")
                          .arg(code, record->type())
                          .arg(record->width())
                          .arg(m_width));
    }
    if (closing == Closing::LineWidth)
        m_closingBlanks = m_width - kClosingTypeWidth - kLineNumberWidth;
}

FileLayout::FileLayout(const QString& code, std::initializer_list<const RecordLayout*> records,
                       int closingWidth)
    : FileLayout(code, records, Closing::None) {
    // Built with None first, so this closing width alone sets the blanks: 100 gives 92.
    m_closingBlanks = closingWidth - kClosingTypeWidth - kLineNumberWidth;
    if (m_closingBlanks <= 0)
        badLayout(code + QStringLiteral(": closing record too narrow"));
}

FileLayout::FileLayout(const QString& code, int width, Closing closing) : m_code(code), m_width(width) {
    // With None the width is only the lines' width, and no blanks are set.
    if (closing == Closing::None)
        return;
    m_closingBlanks = width - kClosingTypeWidth - kLineNumberWidth;
    if (m_closingBlanks <= 0)
        badLayout(code + QStringLiteral(": closing record too narrow"));
}

}  // namespace karvo::generator
