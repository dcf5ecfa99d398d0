#pragma once

// The court's record layouts, described once as data: each record type is a table of fields (name,
// kind, width), from which the line's width and the closing record's width come. A writer gives
// values in the table's order; the record writer formats them (GenerationRun::GravaRegistro) and
// names a value that does not fit after its field.
//
//   const RecordLayout kReg10{"10", {campo("Código do Município", N, 4), emBranco(20)}};
//   const FileLayout kIde{"IDE", {&kReg10}, FileLayout::Closing::None};
//
//   if (!run.Criar_Arquivo(kIde)) return;
//   run.GravaRegistro(kReg10, {ctx.codMunic});
//   run.Fechar_Arquivo();
//
// Layouts are built at start-up: a table that contradicts itself (records of one file with other
// widths, a field without width) throws std::logic_error there, so no run ever starts with it.
// A layout shared by several files (a key block) is reached through a function that returns a
// static, so that it exists before the tables that use it.

#include "generator/engine/Ret.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace karvo::generator {

struct LayoutField;
using Campos = QList<LayoutField>;

// One field of a record.
struct LayoutField {
    enum class Rule {
        Ret,          // the kind's own rule (formatField); a value that does not fit is a finding
        Fixed,        // a text the layout fixes (a code inside the record, blanks): takes no value
        DateOrZeros,  // DSBarra, but zeros when there is no date (the court's "no date")
        LastDigits,   // the value's digits, zero-padded, its last `width` kept (`StrZero`)
        Leading,      // the value's first `width` characters, then the kind's rule (never a finding)
        Block,        // a group of fields formatted once beforehand (GenerationRun::formata)
    };

    QString name;  // the field's caption in the log ("Número do Empenho")
    RetKind kind = RetKind::S;
    int width = 0;
    Rule rule = Rule::Ret;
    QString fixed;                  // Rule::Fixed
    const Campos* block = nullptr;  // Rule::Block
};

// A field formatted by its kind's rule.
LayoutField campo(const QString& name, RetKind kind, int width);
// A text that the layout fixes, written as it stands (its width is its length).
LayoutField fixo(const QString& name, const QString& text);
// Blanks that fill the record up to its width.
LayoutField emBranco(int width);
// A DSBarra date of 8 positions written "00000000" when there is none.
LayoutField dataOuZeros(const QString& name);
// A code kept as its last `width` digits, zero-padded, without a finding (`StrZero`).
LayoutField ultimosDigitos(const QString& name, int width);
// A field whose value is cut to its first `width` characters before the kind's rule (a postal code,
// a coordinate: the kind alone would keep the last characters and report the rest).
LayoutField inicio(const QString& name, RetKind kind, int width);
// A block of fields shared by several records (a key); its value is a BlocoFormatado.
LayoutField bloco(const Campos& fields);

// The width of a group of fields.
int largura(const Campos& fields);

// A block already formatted by GenerationRun::formata, so that its findings are reported once
// however many records repeat it.
struct BlocoFormatado {
    const Campos* fields = nullptr;
    QString text;
};

// A value of a field: nothing, text, an integer, an exact amount, a date, a database value (see
// fieldValue) or a formatted block.
class Valor {
  public:
    Valor() = default;
    Valor(const QString& text) : m_value(text) {}
    Valor(const char* text) : m_value(QString::fromUtf8(text)) {}
    Valor(int number) : m_value(qint64(number)) {}
    Valor(qint64 number) : m_value(number) {}
    Valor(const Decimal& amount) : m_value(amount) {}
    Valor(const QDate& date) : m_value(date) {}
    Valor(const QVariant& value) : m_value(fieldValue(value)) {}
    Valor(const FieldValue& value) : m_value(value) {}
    Valor(BlocoFormatado block) : m_block(std::move(block)) {}

    const FieldValue& value() const { return m_value; }
    // The block, or null for a plain value.
    const BlocoFormatado* block() const { return m_block.fields ? &m_block : nullptr; }
    bool isEmpty() const;

  private:
    FieldValue m_value;
    BlocoFormatado m_block;
};
using Valores = QList<Valor>;

// One record type: its two-digit type, its fields, then the line number (N of 6) that ends every
// line.
class RecordLayout {
  public:
    RecordLayout(const QString& type, Campos fields);

    const QString& type() const { return m_type; }
    const Campos& fields() const { return m_fields; }
    // The whole line: type, fields and line number.
    int width() const { return m_width; }
    // How many values a record takes (its fields less the fixed ones).
    int valueCount() const { return m_valueCount; }

  private:
    QString m_type;
    Campos m_fields;
    int m_width = 0;
    int m_valueCount = 0;
};

// A court file: its code, its record types (all of one width) and its closing record.
class FileLayout {
  public:
    enum class Closing {
        LineWidth,  // "99", blanks and the line number, as wide as the other lines
        None,       // no closing record (IDE)
    };
    FileLayout(const QString& code, std::initializer_list<const RecordLayout*> records,
               Closing closing = Closing::LineWidth);
    // A closing record `closingWidth` wide, when the layout makes it wider than the lines.
    FileLayout(const QString& code, std::initializer_list<const RecordLayout*> records, int closingWidth);
    // A file the court asks for without detail records: only its closing record, `width` wide
    // (or, with Closing::None, lines of `width` written whole by GravaLinha).
    FileLayout(const QString& code, int width, Closing closing = Closing::LineWidth);

    const QString& code() const { return m_code; }
    int width() const { return m_width; }
    // The blanks between "99" and the line number; 0: no closing record.
    int closingBlanks() const { return m_closingBlanks; }
    bool has(const RecordLayout& record) const { return m_records.contains(&record); }

  private:
    QString m_code;
    QList<const RecordLayout*> m_records;
    int m_width = 0;
    int m_closingBlanks = 0;
};

}  // namespace karvo::generator
