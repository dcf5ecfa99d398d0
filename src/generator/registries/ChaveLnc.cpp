#include "generator/registries/ChaveLnc.h"

#include "generator/engine/GenerationRun.h"

#include <QDir>

namespace karvo::generator {
namespace {

const QString kSequencia = QStringLiteral("Sequencia");
const QString kChaveArquivo = QStringLiteral("ChaveArquivo");
constexpr int kLarguraChave = 152;

QString keyText(const QVariant& v) {
    return v.toString().trimmed();
}

}  // namespace

// --- criteria ------------------------------------------------------------------------------

CriterioLnc CriterioLnc::receita(const QVariant& nlanc) {
    return {QStringLiteral("RECEIT"), nlanc};
}

CriterioLnc CriterioLnc::alteracaoOrcamentaria(const QVariant& nlanc) {
    return {QStringLiteral("DESALD"), nlanc};
}

CriterioLnc CriterioLnc::empenho(const QVariant& pkemp) {
    CriterioLnc c{QStringLiteral("PKEMP"), pkemp};
    c.m_eventoPrefixo = QStringLiteral("2.R");
    return c;
}

CriterioLnc CriterioLnc::liquidacao(const QVariant& pkemp, const QVariant& numsub) {
    CriterioLnc c{QStringLiteral("PKEMP"), pkemp};
    c.m_eventos = {QStringLiteral("3.R.004"),   QStringLiteral("3.R.009"), QStringLiteral("3.R.009.1"),
                   QStringLiteral("3.R.013"),   QStringLiteral("3.R.014"), QStringLiteral("3.R.015"),
                   QStringLiteral("3.R.016"),   QStringLiteral("3.R.018"), QStringLiteral("3.R.020"),
                   QStringLiteral("3.R.020.1"), QStringLiteral("3.R.021"), QStringLiteral("3.R.023"),
                   QStringLiteral("3.R.025"),   QStringLiteral("3.R.030")};
    c.m_chave = keyText(pkemp) + u'.' + keyText(numsub);
    return c;
}

CriterioLnc CriterioLnc::anulacaoLiquidacao(const QVariant& pkemp, const QVariant& numsuba) {
    CriterioLnc c{QStringLiteral("PKEMP"), pkemp};
    c.m_eventoPrefixo = QStringLiteral("3.R");
    c.m_chave = keyText(pkemp) + u'.' + keyText(numsuba);
    return c;
}

CriterioLnc CriterioLnc::ordemPagamento(const QVariant& ordpgseq) {
    return {QStringLiteral("ORDPGSEQ"), ordpgseq};
}

CriterioLnc CriterioLnc::transferencia(const QVariant& conta) {
    CriterioLnc c{QStringLiteral("CONTA"), conta};
    c.m_eventoIgual = QStringLiteral("3.R.058");
    return c;
}

bool CriterioLnc::aceita(const QString& evento, const QString& chave) const {
    if (!m_eventoIgual.isEmpty() && evento != m_eventoIgual)
        return false;
    if (!m_eventos.isEmpty() && !m_eventos.contains(evento))
        return false;
    if (!m_eventoPrefixo.isEmpty() && !evento.startsWith(m_eventoPrefixo))
        return false;
    if (!m_chave.isEmpty() && !chaveContem(chave, m_chave))
        return false;
    return true;
}

bool chaveContem(const QString& chave, const QString& parte) {
    if (parte.isEmpty())
        return false;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype at = chave.indexOf(parte); at >= 0; at = chave.indexOf(parte, at + 1)) {
        const qsizetype end = at + parte.size();
        const bool startOk = at == 0 || !isDigit(chave.at(at - 1));
        const bool endOk = end == chave.size() || !isDigit(chave.at(end));
        if (startOk && endOk)
            return true;
    }
    return false;
}

// --- the registry --------------------------------------------------------------------------

QList<dataset::FieldDef> ChaveLnc::fields() {
    return {dataset::FieldDef::fixedString(kChaveArquivo, kLarguraChave),
            dataset::FieldDef::integer(kSequencia)};
}

ChaveLnc::ChaveLnc() {
    iniciar();
}

void ChaveLnc::iniciar() {
    m_links.close();
    m_links.createDataSet(fields());
    m_links.setLogChanges(false);
}

void ChaveLnc::carregarDiario(GenerationRun& run) {
    m_journal.close();
    m_journal.clearFilter();
    m_journal.setConnection(&run.db());
    m_journal.setCommandText(QStringLiteral(
        "SELECT Receit, DesAld, PKEmp, Evento, Chave, OrdPgSeq, Banco, Sequencia, Extra, Conta "
        "FROM ConDia_TCE where UG = ?  and EXTRACT(MONTH FROM DATAE) = ?  AND EXTRACT(YEAR FROM "
        "DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "));
    m_journal.clearParams();
    m_journal.setParams({run.ctx().entidade(), run.ctx().mesNum()});
    m_journal.open();
}

void ChaveLnc::fecharDiario() {
    m_journal.close();
}

void ChaveLnc::GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo,
                        int tamanho) {
    if (!m_journal.isActive())
        return;
    const QString chave =
        (arquivo + run.VsLinha().left(std::max(tamanho, 0))).leftJustified(kLarguraChave, u' ', true);
    m_journal.setFilter(dataset::Criterion::eq(criterio.campo(), criterio.valor()));
    for (m_journal.first(); !m_journal.eof(); m_journal.next()) {
        if (!criterio.aceita(m_journal.asString(QStringLiteral("EVENTO")),
                             m_journal.asString(QStringLiteral("CHAVE"))))
            continue;
        m_links.append();
        m_links.setValue(kChaveArquivo, chave);
        m_links.setValue(kSequencia, m_journal.value(QStringLiteral("SEQUENCIA")));
        m_links.post();
    }
}

QString ChaveLnc::Obter_Chave_Arquivo(const QVariant& sequencia) const {
    const QString chave = m_links.lookup(kSequencia, {sequencia}, kChaveArquivo).toString();
    return chave.trimmed().isEmpty() ? QStringLiteral("00") : chave;
}

void ChaveLnc::salvar(const QString& folder) const {
    m_links.saveToFile(QDir(folder).filePath(fileName()));
}

}  // namespace karvo::generator
