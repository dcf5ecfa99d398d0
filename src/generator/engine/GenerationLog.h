#pragma once

#include "generator/engine/TextSpool.h"
#include "platform/dataset/Field.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <vector>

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
//
// A run can log a finding per line of a large file: each finding is a fixed record of a few dozen
// bytes and its texts, all kept in TextSpools (a temporary file once past a megabyte), with only
// the hash of each finding in memory, so memory stays flat however many findings there are.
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

    int size() const { return static_cast<int>(m_hashes.size()); }
    bool isEmpty() const { return m_hashes.empty(); }
    int duplicates() const { return m_duplicates; }
    // Row i, in the order found.
    LogRow row(int i) const;
    // The rows in the order they were found.
    QList<LogRow> rows() const;

    // Saves the log as a client-dataset XML packet (LOG_ERROS.XML); false with errorText when it
    // cannot be written (the file is then untouched).
    bool save(const QString& path, QString* errorText = nullptr) const;

  private:
    // A finding as kept in m_records: fixed size, so finding n sits at a known place.
    struct Record {
        quint32 status = 0;
        quint32 tipoArquivo = 0;
        quint32 arquivo = 0;
        qint32 registro = 0;
        TextSpool::Ref descricao;
        TextSpool::Ref resolver;
        qint64 diaJuliano = 0;  // QDate::toJulianDay(); out of range for no date
        qint32 msDoDia = -1;    // -1 for no time
        qint32 livre = 0;       // fills what would be padding: the bytes written are all set
    };
    // The last text looked up in one of the tables below and what it gave: a run passes the same
    // texts (its file, a field's name, the status, the remedy) finding after finding, most often
    // the very same characters, so most need no lookup.
    template <typename T>
    struct Ultimo {
        QString text;
        T valor{};
        bool valido = false;
        const T* para(const QString& t) const {
            return valido && (text.isSharedWith(t) || text == t) ? &valor : nullptr;
        }
        void lembra(const QString& t, const T& v) { *this = {t, v, true}; }
    };
    quint32 shared(const QString& text, Ultimo<quint32>& ultimo);
    TextSpool::Ref remedy(const QString& text);
    void growSlots();

    std::vector<quint32> m_hashes;  // of each finding, in order
    // Open addressing over the hashes: finding index + 1, 0 for a free slot.
    std::vector<quint32> m_slots;
    // The short texts (status, file, field), each kept once.
    QList<QString> m_shared;
    QHash<QString, quint32> m_sharedIds;
    Ultimo<quint32> m_recentes[3];  // status, file, field
    // Remedies repeat from finding to finding: the last ones seen, by text.
    QHash<QString, TextSpool::Ref> m_remedies;
    Ultimo<TextSpool::Ref> m_ultimoRemedio;
    // ...and their texts as read back, by place in m_texts: reading them from the file between
    // the descriptions would cost two reads a finding.
    mutable QHash<quint64, QString> m_remediesRead;
    TextSpool m_texts;
    RecordSpool<Record> m_records;
    int m_duplicates = 0;
    // Changes with each finding added and each clear. The run's summary saves the log once for each
    // message it shows: a log saved already, unchanged since, to a file still as it was written, is
    // not written again (a long log takes a while to write).
    quint64 m_versao = 0;
    struct Salvo {
        QString caminho;
        quint64 versao = 0;
        qint64 tamanho = -1;
        QDateTime modificado;
    };
    mutable Salvo m_salvo;
};

}  // namespace karvo::generator
