#include "generator/registries/ChaveLnc.h"

#include "generator/engine/GenerationRun.h"
#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FileNames.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <deque>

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

// The month's journal rows: per row its Sequencia, which of the four integer keys are null, the
// account, event and key texts (null read as empty, as a text comparison takes it), and per key
// field an index of (value, row) in row order.
struct ChaveLnc::Diario {
    static constexpr qint64 kNulo = std::numeric_limits<qint64>::min();
    enum Campo { Receit, DesAld, PKEmp, OrdPgSeq, kCamposInteiros };
    // The integer keys live in the indexes; a row keeps only which of them are null.
    struct Linha {
        qint64 sequencia;
        quint32 conta;   // in `textos`
        quint32 evento;  // in `textos`
        quint32 chaveInicio;
        quint16 chaveTamanho;
        quint8 nulos;  // bit c: integer key c is null
    };
    std::deque<Linha> linhas;  // grows without copying itself
    QByteArray chaves;         // the KEY texts one after the other, UTF-8
    // Events and accounts repeat: each distinct text once.
    QStringList textos;
    QHash<QString, quint32> indiceTextos;
    std::vector<std::pair<qint64, quint32>> indice[kCamposInteiros];
    QHash<quint32, std::vector<quint32>> porConta;  // text of the account -> rows

    quint32 texto(const QString& t) {
        const auto it = indiceTextos.constFind(t);
        if (it != indiceTextos.cend())
            return it.value();
        textos << t;
        indiceTextos.insert(t, static_cast<quint32>(textos.size() - 1));
        return static_cast<quint32>(textos.size() - 1);
    }
    QString chave(const Linha& l) const {
        return QString::fromUtf8(chaves.constData() + l.chaveInicio, l.chaveTamanho);
    }
    // The rows the criterion's key field and value find, in row order.
    template <typename Visit>
    void encontra(const QString& campo, const QVariant& valor, Visit visit) const {
        if (campo == u"CONTA") {
            const auto t = indiceTextos.constFind(valor.isNull() ? QString() : valor.toString());
            if (t == indiceTextos.cend())
                return;
            const auto it = porConta.constFind(t.value());
            if (it != porConta.cend())
                for (const quint32 i : it.value())
                    visit(linhas[i]);
            return;
        }
        int c = Receit;
        if (campo == u"DESALD")
            c = DesAld;
        else if (campo == u"PKEMP")
            c = PKEmp;
        else if (campo == u"ORDPGSEQ")
            c = OrdPgSeq;
        else if (campo != u"RECEIT")
            return;
        if (valor.isNull()) {  // a null value finds the rows whose field is null
            for (const Linha& l : linhas)
                if (l.nulos & (1u << c))
                    visit(l);
            return;
        }
        const qint64 v = valor.toLongLong();
        const auto& idx = indice[c];
        for (auto it = std::lower_bound(idx.begin(), idx.end(), std::make_pair(v, quint32(0)));
             it != idx.end() && it->first == v; ++it)
            visit(linhas[it->second]);
    }
};

QList<dataset::FieldDef> ChaveLnc::fields() {
    return {dataset::FieldDef::fixedString(kChaveArquivo, kLarguraChave),
            dataset::FieldDef::integer(kSequencia)};
}

ChaveLnc::ChaveLnc() {
    iniciar();
}

ChaveLnc::~ChaveLnc() = default;

void ChaveLnc::iniciar() {
    m_textoVinculos = QByteArray();
    m_vinculos = {};
    m_primeiroVinculo = {};
    m_vinculosIndexados = 0;
}

qsizetype ChaveLnc::linhasDiario() const {
    return m_diario ? static_cast<qsizetype>(m_diario->linhas.size()) : 0;
}

void ChaveLnc::carregarDiario(GenerationRun& run) {
    m_diario.reset();
    auto diario = std::make_unique<Diario>();
    const QVariantList params{run.ctx().entidade(), run.ctx().dataIni, run.ctx().dataFim};
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement q(run.db(),
                    QStringLiteral("SELECT Receit, DesAld, PKEmp, OrdPgSeq, Evento, Chave, Conta, "
                                   "Sequencia FROM ConDia_TCE WHERE UG = ? AND DATAE BETWEEN ? AND ?"));
    q.execute(tx, params);
    const auto inteiro = [](const QVariant& v) { return v.isNull() ? Diario::kNulo : v.toLongLong(); };
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    while (q.next()) {
        Diario::Linha l{};
        qint64 inteiros[Diario::kCamposInteiros];
        for (int c = 0; c < Diario::kCamposInteiros; ++c) {
            inteiros[c] = inteiro(q.value(c));
            if (inteiros[c] == Diario::kNulo)
                l.nulos |= quint8(1u << c);
        }
        l.evento = diario->texto(texto(q.value(4)));
        const QByteArray chave = texto(q.value(5)).toUtf8();
        l.chaveInicio = static_cast<quint32>(diario->chaves.size());
        l.chaveTamanho = static_cast<quint16>(std::min<qsizetype>(chave.size(), 0xFFFF));
        diario->chaves.append(chave.constData(), l.chaveTamanho);
        l.conta = diario->texto(texto(q.value(6)));
        l.sequencia = inteiro(q.value(7));
        const auto linha = static_cast<quint32>(diario->linhas.size());
        for (int c = 0; c < Diario::kCamposInteiros; ++c)
            if (inteiros[c] != Diario::kNulo)
                diario->indice[c].emplace_back(inteiros[c], linha);
        diario->porConta[l.conta].push_back(linha);
        diario->linhas.push_back(l);
    }
    for (auto& idx : diario->indice) {
        std::sort(idx.begin(), idx.end());
        idx.shrink_to_fit();
    }
    diario->chaves.squeeze();
    m_diario = std::move(diario);
}

void ChaveLnc::fecharDiario() {
    m_diario.reset();
}

void ChaveLnc::GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo,
                        int tamanho) {
    if (!m_diario)
        return;
    QByteArray texto;
    m_diario->encontra(criterio.campo(), criterio.valor(), [&](const Diario::Linha& l) {
        if (!criterio.aceita(m_diario->textos.at(l.evento), m_diario->chave(l)))
            return;
        if (texto.isNull())
            texto = (arquivo + run.VsLinha().left(std::max(tamanho, 0))).left(kLarguraChave).toUtf8();
        m_vinculos.push_back({l.sequencia == Diario::kNulo ? kSemSequencia : l.sequencia,
                              static_cast<quint32>(m_textoVinculos.size()),
                              static_cast<quint32>(texto.size())});
        m_textoVinculos += texto;
    });
}

QString ChaveLnc::chave(const Vinculo& v) const {
    return QString::fromUtf8(m_textoVinculos.constData() + v.inicio, v.tamanho)
        .leftJustified(kLarguraChave, u' ', true);
}

QString ChaveLnc::Obter_Chave_Arquivo(const QVariant& sequencia) const {
    // The first link of each row, indexed once the links are asked for (LNC, after the writers).
    for (; m_vinculosIndexados < m_vinculos.size(); ++m_vinculosIndexados) {
        const qint64 s = m_vinculos[m_vinculosIndexados].sequencia;
        if (!m_primeiroVinculo.contains(s))
            m_primeiroVinculo.insert(s, static_cast<quint32>(m_vinculosIndexados));
    }
    const qint64 s = sequencia.isNull() ? kSemSequencia : sequencia.toLongLong();
    const auto it = m_primeiroVinculo.constFind(s);
    const QString chave = it == m_primeiroVinculo.cend() ? QString() : this->chave(m_vinculos[it.value()]);
    return chave.trimmed().isEmpty() ? QStringLiteral("00") : chave;
}

const dataset::DataSet& ChaveLnc::CdsChaveLnc() const {
    m_tabela = std::make_unique<dataset::DataSet>();
    m_tabela->createDataSet(fields());
    m_tabela->setLogChanges(false);
    for (const Vinculo& v : m_vinculos) {
        m_tabela->append();
        m_tabela->setValue(kChaveArquivo, chave(v));
        m_tabela->setValue(kSequencia, v.sequencia == kSemSequencia ? QVariant() : QVariant(v.sequencia));
        m_tabela->post();
    }
    return *m_tabela;
}

void ChaveLnc::salvar(const QString& folder) const {
    const QFileInfo info(QDir(folder).filePath(fileName()));
    const QString target = dataset::filePathNoCase(info.absolutePath(), info.fileName());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw dataset::DataPacketError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, file.errorString()));
    dataset::packet::write(file, fields(), static_cast<qsizetype>(m_vinculos.size()), [this](qsizetype i) {
        const Vinculo& v = m_vinculos[static_cast<size_t>(i)];
        return QVariantList{chave(v), v.sequencia == kSemSequencia ? QVariant() : QVariant(v.sequencia)};
    });
    QString motivo;
    if (!concluiGravacao(file, &motivo))
        throw dataset::DataPacketError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, motivo));
}

}  // namespace karvo::generator
