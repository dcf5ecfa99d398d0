#include "generator/engine/GenerationLog.h"

#include "platform/dataset/DataSetError.h"

#include <QDateTime>

namespace karvo::generator {

using dataset::FieldDef;

namespace {

size_t key(const LogRow& row) {
    return qHashMulti(0, row.status, row.tipoArquivo, row.arquivo, row.descricao);
}

bool sameFinding(const LogRow& a, const LogRow& b) {
    return a.status == b.status && a.tipoArquivo == b.tipoArquivo && a.arquivo == b.arquivo &&
           a.descricao == b.descricao;
}

}  // namespace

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
    m_cds.close();
    m_cds.clearFields();
    m_cds.createDataSet(fields());
    m_keys.clear();
    m_rows.clear();
    m_duplicates = 0;
}

bool GenerationLog::add(const QString& status, const QString& tipoArquivo, const QString& arquivo,
                        const QString& descricao, const QString& resolver, int registro,
                        const QDateTime& when) {
    LogRow row;
    row.status = status.left(11);
    row.tipoArquivo = tipoArquivo.left(50);
    row.arquivo = arquivo.left(50);
    row.descricao = descricao.left(5000);
    row.resolver = resolver.left(5000);
    row.registro = registro;
    row.data = when.date();
    row.hora = QTime(when.time().hour(), when.time().minute(), when.time().second());
    const size_t k = key(row);
    for (auto it = m_keys.constFind(k); it != m_keys.cend() && it.key() == k; ++it) {
        if (sameFinding(m_rows.at(it.value()), row)) {
            ++m_duplicates;
            return false;
        }
    }
    m_keys.insert(k, m_rows.size());
    m_rows.append(row);
    m_cds.append();
    m_cds.setValue(QStringLiteral("STATUS"), row.status);
    m_cds.setValue(QStringLiteral("TIPOARQUIVO"), row.tipoArquivo);
    m_cds.setValue(QStringLiteral("ARQUIVO"), row.arquivo);
    m_cds.setValue(QStringLiteral("REGISTRO"), row.registro);
    m_cds.setValue(QStringLiteral("DESCRICAO"), row.descricao);
    m_cds.setValue(QStringLiteral("RESOLVER"), row.resolver);
    m_cds.setValue(QStringLiteral("DATA"), row.data);
    m_cds.setValue(QStringLiteral("HORA"), row.hora);
    m_cds.post();
    return true;
}

QList<LogRow> GenerationLog::rows() const {
    return m_rows;
}

bool GenerationLog::save(const QString& path, QString* errorText) const {
    try {
        m_cds.saveToFile(path);
        return true;
    } catch (const dataset::DataSetError& error) {
        if (errorText)
            *errorText = error.text();
        return false;
    }
}

}  // namespace karvo::generator
