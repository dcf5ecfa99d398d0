#pragma once

#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

namespace karvo::generator {

// One finding of a run (a row of `CdsLog`).
struct LogRow {
    QString status;       // STATUS: "ERRO" or "ADVERTENCIA"
    QString tipoArquivo;  // TIPOARQUIVO: the court file (`Arq`) or the group of a check
    QString arquivo;      // ARQUIVO: the field or subject
    int registro = 0;     // REGISTRO: line number, 0 before any file
    QString descricao;    // DESCRICAO
    QString resolver;     // RESOLVER
    QDate data;           // DATA
    QTime hora;           // HORA
};

// The generation log `CdsLog`: the findings of one run, in the order found.
//
// A finding with the same status, file, field and description as one already recorded is a
// duplicate: it is counted but not added (whatever its line). Texts are kept to the widths of the
// log's fields (11, 50, 50, 5000, 5000 characters) and duplicates are recognised on the kept
// texts, through a hash of the four, so a long run stays linear.
class GenerationLog {
  public:
    static inline const QString kErro = QStringLiteral("ERRO");
    static inline const QString kAdvertencia = QStringLiteral("ADVERTENCIA");

    GenerationLog();

    // The fields of `CdsLog`, in order, with their grid captions.
    static QList<dataset::FieldDef> fields();

    // Recreates the log empty.
    void clear();
    // Records a finding; false when it is a duplicate (then only the duplicate count rises).
    bool add(const QString& status, const QString& tipoArquivo, const QString& arquivo,
             const QString& descricao, const QString& resolver, int registro, const QDateTime& when);

    // The table itself, for the grid of "Log de Erros" (sorting it does not disturb the log).
    dataset::DataSet& CdsLog() { return m_cds; }
    const dataset::DataSet& CdsLog() const { return m_cds; }

    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int duplicates() const { return m_duplicates; }
    // The rows in the order they were found.
    QList<LogRow> rows() const;

    // Saves the log as a client-dataset XML packet (LOG_ERROS.XML); false with errorText when it
    // cannot be written (the file is then untouched).
    bool save(const QString& path, QString* errorText = nullptr) const;

  private:
    dataset::DataSet m_cds;
    // The rows by a hash of their four texts (the rows themselves are compared on a hit).
    QMultiHash<size_t, qsizetype> m_keys;
    QList<LogRow> m_rows;
    int m_duplicates = 0;
};

}  // namespace karvo::generator
