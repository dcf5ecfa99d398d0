#include "generator/engine/GenerationLog.h"

#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FileNames.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

namespace karvo::generator {

using dataset::FieldDef;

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

void GenerationLog::clear() {
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_slots.assign(1024, 0);
    m_shared.clear();
    m_sharedIds.clear();
    m_remedies.clear();
    m_texts.clear();
    m_duplicates = 0;
}

quint32 GenerationLog::shared(const QString& text) {
    const auto it = m_sharedIds.constFind(text);
    if (it != m_sharedIds.cend())
        return it.value();
    const auto id = quint32(m_shared.size());
    m_shared.append(text);
    m_sharedIds.insert(text, id);
    return id;
}

TextSpool::Ref GenerationLog::remedy(const QString& text) {
    const auto it = m_remedies.constFind(text);
    if (it != m_remedies.cend())
        return it.value();
    if (m_remedies.size() >= 256)  // a run has a few dozen; keep the table small if not
        m_remedies.clear();
    const TextSpool::Ref ref = m_texts.append(text.toUtf8());
    m_remedies.insert(text, ref);
    return ref;
}

void GenerationLog::growSlots() {
    m_slots.assign(m_slots.size() * 2, 0);
    const size_t mask = m_slots.size() - 1;
    for (size_t n = 0; n < m_entries.size(); ++n) {
        size_t i = m_entries[n].hash & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = quint32(n + 1);
    }
}

bool GenerationLog::add(const QString& status, const QString& tipoArquivo, const QString& arquivo,
                        const QString& descricao, const QString& resolver, int registro,
                        const QDateTime& when) {
    const QString s = status.left(11);
    const QString t = tipoArquivo.left(50);
    const QString a = arquivo.left(50);
    const QString d = descricao.left(5000);
    const QByteArray dUtf8 = d.toUtf8();
    Entry entry;
    entry.hash = quint32(qHashMulti(0, s, t, a, d));
    entry.status = shared(s);
    entry.tipoArquivo = shared(t);
    entry.arquivo = shared(a);

    if ((m_entries.size() + 1) * 2 > m_slots.size())
        growSlots();
    const size_t mask = m_slots.size() - 1;
    size_t i = entry.hash & mask;
    for (; m_slots[i] != 0; i = (i + 1) & mask) {
        const Entry& other = m_entries[m_slots[i] - 1];
        if (other.hash == entry.hash && other.status == entry.status &&
            other.tipoArquivo == entry.tipoArquivo && other.arquivo == entry.arquivo &&
            m_texts.equals(other.descricao, dUtf8)) {
            ++m_duplicates;
            return false;
        }
    }
    entry.registro = registro;
    entry.descricao = m_texts.append(dUtf8);
    entry.resolver = remedy(resolver.left(5000));
    entry.data = when.date();
    entry.hora = QTime(when.time().hour(), when.time().minute(), when.time().second());
    m_entries.push_back(entry);
    m_slots[i] = quint32(m_entries.size());
    return true;
}

LogRow GenerationLog::row(int i) const {
    const Entry& e = m_entries.at(size_t(i));
    LogRow row;
    row.status = m_shared.at(e.status);
    row.tipoArquivo = m_shared.at(e.tipoArquivo);
    row.arquivo = m_shared.at(e.arquivo);
    row.registro = e.registro;
    row.descricao = m_texts.text(e.descricao);
    row.resolver = m_texts.text(e.resolver);
    row.data = e.data;
    row.hora = e.hora;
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
    QSaveFile file(target);
    QString motivo;
    if (!file.open(QIODevice::WriteOnly)) {
        motivo = file.errorString();
    } else {
        try {
            // Row by row: the packet of a long log is never held whole.
            dataset::packet::write(file, fields(), size(), [this](qsizetype i) {
                const LogRow r = row(int(i));
                return QVariantList{r.status,    r.tipoArquivo, r.arquivo, r.registro,
                                    r.descricao, r.resolver,    r.data,    r.hora};
            });
            if (concluiGravacao(file, &motivo))
                return true;
        } catch (const dataset::DataSetError&) {
            motivo = motivoErroArquivo(file);
            file.cancelWriting();
        }
    }
    if (errorText)
        *errorText = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, motivo);
    return false;
}

}  // namespace karvo::generator
