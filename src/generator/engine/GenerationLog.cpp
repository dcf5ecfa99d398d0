/*
 * Keeps the run's error log as compact records: the three short columns become ids into a shared
 * string table, while description and remedy go into a text spool. An open-addressing hash table
 * over the records drops any entry whose status, file kind, field and description repeat an
 * earlier one. Entries come in through add and leave as LogRow through row and rows; save streams
 * those rows into a packet file laid out by fields(). A version counter, raised by clear and by
 * each accepted add, lets save skip rewriting a file that already holds the same contents.
 */
#include "generator/engine/GenerationLog.h"

#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FileNames.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

namespace karvo::generator {

using dataset::FieldDef;

// The columns of the saved packet and of the grid, in the order save writes a row's values; the
// widths match the cuts made in add.
QList<FieldDef> GenerationLog::fields() {
    return {
        FieldDef::fixedString(QStringLiteral("STATUS"), 11).withLabel(QStringLiteral("STATUS")),
        FieldDef::fixedString(QStringLiteral("TIPOARQUIVO"), 50).withLabel(QStringLiteral("Arquivo")),
        FieldDef::fixedString(QStringLiteral("ARQUIVO"), 50).withLabel(QStringLiteral("Campo")),
        FieldDef::integer(QStringLiteral("REGISTRO")).withLabel(QStringLiteral("Nrº Linha")),
        FieldDef::fixedString(QStringLiteral("DESCRICAO"), 5000)
            .withLabel(QStringLiteral("Descrição do Erro")),
        FieldDef::fixedString(QStringLiteral("RESOLVER"), 5000).withLabel(QStringLiteral("Como Resolver")),
        FieldDef::date(QStringLiteral("DATA")).withLabel(QStringLiteral("Data de Geração")),
        FieldDef::time(QStringLiteral("HORA")).withLabel(QStringLiteral("Hora")),
    };
}

GenerationLog::GenerationLog() {
    clear();
}

// Resets to 1024 empty slots; the version still rises, so a later save writes the emptied log
// again.
void GenerationLog::clear() {
    m_hashes = {};
    m_slots.assign(1024, 0);
    m_shared.clear();
    m_sharedIds.clear();
    for (Ultimo<quint32>& r : m_recentes)
        r = {};
    m_remedies.clear();
    m_ultimoRemedio = {};
    m_remediesRead.clear();
    m_texts.clear();
    m_records.clear();
    m_duplicates = 0;
    ++m_versao;
}

// Returns the id of text in m_shared, adding it on first sight; ultimo remembers the last text of
// one column, so runs of the same value skip the hash lookup. Ids are positions in m_shared and
// stay fixed until clear.
quint32 GenerationLog::shared(const QString& text, Ultimo<quint32>& ultimo) {
    if (const quint32* id = ultimo.para(text))
        return *id;
    quint32 id;
    const auto it = m_sharedIds.constFind(text);
    if (it != m_sharedIds.cend()) {
        id = it.value();
    } else {
        id = quint32(m_shared.size());
        m_shared.append(text);
        m_sharedIds.insert(text, id);
    }
    ultimo.lembra(text, id);
    return id;
}

// Each distinct remedy is stored once while the table holds it; once it is emptied at 256 entries,
// a repeated text is appended to the spool again, so equal remedies may then have separate refs.
TextSpool::Ref GenerationLog::remedy(const QString& text) {
    if (const TextSpool::Ref* ref = m_ultimoRemedio.para(text))
        return *ref;
    const auto it = m_remedies.constFind(text);
    if (it != m_remedies.cend()) {
        m_ultimoRemedio.lembra(text, it.value());
        return it.value();
    }
    if (m_remedies.size() >= 256)  // a run has a few dozen; keep the table small if not
        m_remedies.clear();
    const TextSpool::Ref ref = m_texts.append(text.toUtf8());
    m_remedies.insert(text, ref);
    m_ultimoRemedio.lembra(text, ref);
    return ref;
}

// Doubles the table and reinserts every record by linear probing; a slot holds record index plus
// one, so zero marks it empty. The size stays a power of two, so masking stands in for modulo:
// 2048 slots give mask 2047.
void GenerationLog::growSlots() {
    m_slots.assign(m_slots.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (size_t n = 0; n < m_hashes.size(); ++n) {
        size_t i = m_hashes[n] & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = quint32(n + 1);
    }
}

// Fields are cut to the packet widths before hashing, so descriptions differing only past 5000
// characters count as duplicates. A duplicate returns false and is only counted; registro,
// resolver and when take no part in the match.
bool GenerationLog::add(const QString& status, const QString& tipoArquivo, const QString& arquivo,
                        const QString& descricao, const QString& resolver, int registro,
                        const QDateTime& when) {
    const QString s = status.left(11);
    const QString t = tipoArquivo.left(50);
    const QString a = arquivo.left(50);
    const QString d = descricao.left(5000);
    const QByteArray dUtf8 = d.toUtf8();
    const auto hash = quint32(qHashMulti(0, s, t, a, d));
    Record r;
    r.status = shared(s, m_recentes[0]);
    r.tipoArquivo = shared(t, m_recentes[1]);
    r.arquivo = shared(a, m_recentes[2]);

    // Keeps the table at most half full, so probing always reaches an empty slot: with 512
    // records, the 513th grows 1024 slots to 2048.
    if ((m_hashes.size() + 1) * 2 > m_slots.size())
        growSlots();
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    // Probes from the hash's home slot until an empty one; i ends on that slot, where a new record
    // goes when nothing matches.
    for (; m_slots[i] != 0; i = (i + 1) & mask) {
        const size_t n = m_slots[i] - 1;
        // Equal hashes are required before the full comparison of ids and description bytes.
        if (m_hashes[n] != hash)
            continue;
        const Record other = m_records.at(qsizetype(n));
        if (other.status == r.status && other.tipoArquivo == r.tipoArquivo && other.arquivo == r.arquivo &&
            m_texts.equals(other.descricao, dUtf8)) {
            ++m_duplicates;
            return false;
        }
    }
    r.registro = registro;
    r.descricao = m_texts.append(dUtf8);
    r.resolver = remedy(resolver.left(5000));
    const QDate data = when.date();
    // An invalid date is kept as the smallest qint64, which row turns back into a null date; the
    // time keeps whole seconds only, and -1 marks no time.
    r.diaJuliano = data.isValid() ? data.toJulianDay() : std::numeric_limits<qint64>::min();
    const QTime hora = when.time();
    r.msDoDia = hora.isValid() ? QTime(hora.hour(), hora.minute(), hora.second()).msecsSinceStartOfDay() : -1;
    m_records.append(r);
    m_hashes.push_back(hash);
    m_slots[i] = quint32(m_hashes.size());
    ++m_versao;
    return true;
}

LogRow GenerationLog::row(int i) const {
    const Record r = m_records.at(i, true);
    LogRow row;
    row.status = m_shared.value(r.status);
    row.tipoArquivo = m_shared.value(r.tipoArquivo);
    row.arquivo = m_shared.value(r.arquivo);
    row.registro = r.registro;
    row.descricao = m_texts.text(r.descricao);
    // Remedy texts read back are cached by spool position, block in the high 32 bits and offset in
    // the low; the cache empties at 256 entries. A zero-size ref leaves resolver empty.
    if (r.resolver.size > 0) {  // two texts of some length never start at one place
        const quint64 onde = (quint64(r.resolver.block) << 32) | r.resolver.offset;
        auto lido = m_remediesRead.constFind(onde);
        if (lido == m_remediesRead.cend()) {
            if (m_remediesRead.size() >= 256)
                m_remediesRead.clear();
            lido = m_remediesRead.insert(onde, m_texts.text(r.resolver));
        }
        row.resolver = lido.value();
    }
    row.data = QDate::fromJulianDay(r.diaJuliano);
    row.hora = r.msDoDia < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(r.msDoDia);
    return row;
}

QList<LogRow> GenerationLog::rows() const {
    QList<LogRow> all;
    all.reserve(size());
    for (int i = 0; i < size(); ++i)
        all.append(row(i));
    return all;
}

bool GenerationLog::save(const QString& path, QString* errorText) const {
    const QFileInfo info(path);
    const QString target = dataset::filePathNoCase(info.absolutePath(), info.fileName());
    // Skips the write when nothing was added or cleared since the last save to this path and the
    // file still has the size and modification time recorded then.
    if (m_salvo.versao == m_versao && m_salvo.caminho == target) {
        const QFileInfo atual(target);
        if (atual.exists() && atual.size() == m_salvo.tamanho && atual.lastModified() == m_salvo.modificado)
            return true;
    }
    // QSaveFile writes aside and replaces the target only on commit, so a failed save leaves any
    // earlier file as it was.
    QSaveFile file(target);
    QString motivo;
    if (!file.open(QIODevice::WriteOnly)) {
        motivo = motivoErroArquivo(file);
    } else {
        try {
            // Row by row: the packet of a long log is never held whole.
            dataset::packet::write(file, fields(), size(), [this](qsizetype i) {
                const LogRow r = row(int(i));
                return QVariantList{r.status,    r.tipoArquivo, r.arquivo, r.registro,
                                    r.descricao, r.resolver,    r.data,    r.hora};
            });
            if (concluiGravacao(file, &motivo)) {
                const QFileInfo escrito(target);
                m_salvo = {target, m_versao, escrito.size(), escrito.lastModified()};
                return true;
            }
        } catch (const dataset::DataSetError&) {
            motivo = motivoErroArquivo(file);
            file.cancelWriting();
        }
    }
    // Every failing path ends here, naming the target and the reason.
    if (errorText)
        *errorText = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, motivo);
    return false;
}

}  // namespace karvo::generator
