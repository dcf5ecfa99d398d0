#include "generator/registries/ChaveLnc.h"

#include "generator/engine/GenerationRun.h"
#include "generator/engine/PacoteDeLinha.h"
#include "platform/core/SaveFile.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FileNames.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace karvo::generator {
namespace {

const QString kSequencia = QStringLiteral("Sequencia");
const QString kChaveArquivo = QStringLiteral("ChaveArquivo");
constexpr int kLarguraChave = 152;
// The days of a month, as the links keep them (a day outside it, which the read never brings, goes
// with the last).
constexpr int kDias = 32;

// The day of the month of a journal row, from the month's first day.
quint8 diaDoMes(const QDate& primeiro, const QVariant& data) {
    return quint8(std::clamp<qint64>(primeiro.daysTo(data.toDate()), 0, kDias - 1));
}

QString keyText(const QVariant& v) {
    return v.toString().trimmed();
}

// The key fields the writers look journal rows up by, in the order of the month's piles.
const QStringList& camposChave() {
    static const QStringList campos{QStringLiteral("RECEIT"), QStringLiteral("DESALD"),
                                    QStringLiteral("PKEMP"), QStringLiteral("ORDPGSEQ"),
                                    QStringLiteral("CONTA")};
    return campos;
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
    return {QStringLiteral("PKEMP"), pkemp, Tipo::Empenho};
}

CriterioLnc CriterioLnc::liquidacao(const QVariant& pkemp, const QVariant& numsub) {
    CriterioLnc c{QStringLiteral("PKEMP"), pkemp, Tipo::Liquidacao};
    c.m_chave = keyText(pkemp) + u'.' + keyText(numsub);
    return c;
}

CriterioLnc CriterioLnc::anulacaoLiquidacao(const QVariant& pkemp, const QVariant& numsuba) {
    CriterioLnc c{QStringLiteral("PKEMP"), pkemp, Tipo::AnulacaoLiquidacao};
    c.m_chave = keyText(pkemp) + u'.' + keyText(numsuba);
    return c;
}

CriterioLnc CriterioLnc::ordemPagamento(const QVariant& ordpgseq) {
    return {QStringLiteral("ORDPGSEQ"), ordpgseq};
}

CriterioLnc CriterioLnc::transferencia(const QVariant& conta) {
    return {QStringLiteral("CONTA"), conta, Tipo::Transferencia};
}

bool CriterioLnc::aceita(Tipo tipo, const QString& parteDaChave, const QString& evento,
                         const QString& chave) {
    static const QStringList eventosDaLiquidacao{
        QStringLiteral("3.R.004"),   QStringLiteral("3.R.009"), QStringLiteral("3.R.009.1"),
        QStringLiteral("3.R.013"),   QStringLiteral("3.R.014"), QStringLiteral("3.R.015"),
        QStringLiteral("3.R.016"),   QStringLiteral("3.R.018"), QStringLiteral("3.R.020"),
        QStringLiteral("3.R.020.1"), QStringLiteral("3.R.021"), QStringLiteral("3.R.023"),
        QStringLiteral("3.R.025"),   QStringLiteral("3.R.030")};
    switch (tipo) {
        case Tipo::Campo:
            return true;
        case Tipo::Empenho:
            return evento.startsWith(QLatin1String("2.R"));
        case Tipo::Liquidacao:
            return eventosDaLiquidacao.contains(evento) && chaveContem(chave, parteDaChave);
        case Tipo::AnulacaoLiquidacao:
            return evento.startsWith(QLatin1String("3.R")) && chaveContem(chave, parteDaChave);
        case Tipo::Transferencia:
            return evento == QLatin1String("3.R.058");
    }
    return false;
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

namespace {

// The events some criterion of a key field can take: by commitment only 2.R... and 3.R..., by
// account only 3.R.058; any for the other fields.
struct EventosPossiveis {
    QString campo;
    QStringList comecos;  // events starting so
    QString igual;        // or this event only
};

const EventosPossiveis* eventosPossiveis(const QString& campo) {
    static const EventosPossiveis tabela[] = {
        {QStringLiteral("PKEMP"), {QStringLiteral("2.R"), QStringLiteral("3.R")}, {}},
        {QStringLiteral("CONTA"), {}, QStringLiteral("3.R.058")},
    };
    for (const EventosPossiveis& e : tabela)
        if (e.campo == campo)
            return &e;
    return nullptr;
}

}  // namespace

QString CriterioLnc::eventosPossiveisSql(const QString& campo) {
    const EventosPossiveis* e = eventosPossiveis(campo);
    if (!e)
        return {};
    // The table's own constants: nothing typed reaches this text.
    if (!e->igual.isEmpty())
        return QStringLiteral(" AND Evento = '") + e->igual + u'\'';
    QStringList partes;
    for (const QString& comeco : e->comecos)
        partes << QStringLiteral("Evento STARTING WITH '") + comeco + u'\'';
    return QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + u')';
}

bool CriterioLnc::eventoPossivel(const QString& campo, const QString& evento) {
    const EventosPossiveis* e = eventosPossiveis(campo);
    if (!e)
        return true;
    if (!e->igual.isEmpty())
        return evento == e->igual;
    return std::any_of(e->comecos.begin(), e->comecos.end(),
                       [&](const QString& comeco) { return evento.startsWith(comeco); });
}

// --- the registry --------------------------------------------------------------------------

// The month's journal rows one key field finds: per row the field's value, its Sequencia, event and
// key text, sorted by value (row order kept among equal values). Only the field the writers ask
// for is held (REC, AOC, the commitments, the orders and the transfers each ask for their own), and
// only rows whose event one of the field's criteria can accept.
struct ChaveLnc::Diario {
    static constexpr qint64 kNulo = std::numeric_limits<qint64>::min();
    struct Linha {
        qint64 valor;  // the integer key, or for CONTA the account's text in `textos`
        qint64 sequencia;
        quint32 evento;  // in `textos`
        quint32 chaveInicio;
        quint16 chaveTamanho;
        quint8 dia;  // of the month, from its first
    };
    QString campo;
    bool nulos = false;  // the rows whose field is null (a criterion of null value)
    std::vector<Linha> linhas;
    QByteArray chaves;  // the KEY texts one after the other, UTF-8
    // Events and accounts repeat: each distinct text once.
    QStringList textos;
    QHash<QString, quint32> indiceTextos;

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

    // Reads the field's rows of the month (the whole month's journal, in its order): the rows
    // without a value, which the one read of the month does not put aside.
    void carrega(db::Connection& base, const QVariantList& periodo) {
        const bool conta = campo == u"CONTA";
        db::Transaction tx(base, db::Transaction::Mode::ReadOnly);
        // The rows no criterion of the field can take stay in the base; those read come in the
        // journal's own order, as without the conditions.
        const QString nulidade =
            conta ? QString()
                  : QStringLiteral(" AND ") + campo +
                        (nulos ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
        db::Statement q(
            base, QStringLiteral("SELECT ") + campo +
                      QStringLiteral(", Evento, Chave, Sequencia, DATAE FROM ConDia_TCE WHERE UG = ? AND "
                                     "DATAE BETWEEN ? AND ?") +
                      nulidade + CriterioLnc::eventosPossiveisSql(campo));
        q.execute(tx, periodo);
        const QDate primeiro = periodo.value(1).toDate();
        while (q.next()) {
            if (!conta && q.isNull(0) != nulos)
                continue;
            const QString evento = q.isNull(1) ? QString() : q.value(1).toString();
            if (!CriterioLnc::eventoPossivel(campo, evento))
                continue;
            Linha l{};
            l.valor = conta ? qint64(texto(q.isNull(0) ? QString() : q.value(0).toString()))
                            : (nulos ? kNulo : q.value(0).toLongLong());
            l.evento = texto(evento);
            const QByteArray chave = q.isNull(2) ? QByteArray() : q.value(2).toString().toUtf8();
            l.chaveInicio = static_cast<quint32>(chaves.size());
            l.chaveTamanho = static_cast<quint16>(std::min<qsizetype>(chave.size(), 0xFFFF));
            chaves.append(chave.constData(), l.chaveTamanho);
            l.sequencia = q.isNull(3) ? kNulo : q.value(3).toLongLong();
            l.dia = diaDoMes(primeiro, q.value(4));
            linhas.push_back(l);
        }
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const Linha& a, const Linha& b) { return a.valor < b.valor; });
        linhas.shrink_to_fit();
        chaves.squeeze();
    }

    // The field's rows put aside by ChaveLnc::leMes, in the month's order.
    void carregaDe(const PilhasEmDisco& mes, int pilha) {
        const bool conta = campo == u"CONTA";
        // Events and accounts repeat: each text's bytes looked up without decoding them again.
        QHash<QByteArray, quint32> porBytes;
        const auto textoDe = [&](QByteArrayView bytes) {
            const auto it = porBytes.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (it != porBytes.cend())
                return it.value();
            const quint32 i = texto(QString::fromUtf8(bytes));
            porBytes.insert(bytes.toByteArray(), i);
            return i;
        };
        linhas.reserve(size_t(mes.registros(pilha)));
        mes.le(pilha, [&](const QByteArray& pedaco) {
            // A record as ChaveLnc::leMes packs it.
            Desempacota d(pedaco);
            while (!d.fim()) {
                Linha l{};
                l.valor = conta ? qint64(textoDe(d.bytes<qint32>())) : d.numero<qint64>();
                l.sequencia = d.numero<qint64>();
                l.dia = d.numero<quint8>();
                l.evento = textoDe(d.bytes<qint32>());
                const QByteArrayView chave = d.bytes<qint32>();
                l.chaveInicio = static_cast<quint32>(chaves.size());
                l.chaveTamanho = static_cast<quint16>(std::min<qsizetype>(chave.size(), 0xFFFF));
                chaves.append(chave.data(), l.chaveTamanho);
                linhas.push_back(l);
            }
        });
        // The month's rows often come by value already (numbered as they were made).
        const auto porValor = [](const Linha& a, const Linha& b) { return a.valor < b.valor; };
        if (!std::is_sorted(linhas.begin(), linhas.end(), porValor))
            std::stable_sort(linhas.begin(), linhas.end(), porValor);
        linhas.shrink_to_fit();
        chaves.squeeze();
    }

    // The rows of the value, in row order.
    // The rows of the value (CONTA: the account's text; else the integer, or the null rows), in
    // row order.
    template <typename Visit>
    void encontra(bool nulo, qint64 valor, const QString& conta, Visit visit) const {
        qint64 v = kNulo;
        if (campo == u"CONTA") {
            const auto t = indiceTextos.constFind(conta);
            if (t == indiceTextos.cend())
                return;
            v = t.value();
        } else if (!nulo) {
            v = valor;
        }
        auto it = std::lower_bound(linhas.begin(), linhas.end(), v,
                                   [](const Linha& l, qint64 x) { return l.valor < x; });
        for (; it != linhas.end() && it->valor == v; ++it)
            visit(*it);
    }
};

const QStringList& ChaveLnc::colunasDoMes() {
    static const QStringList colunas{QStringLiteral("EVENTO"), QStringLiteral("CHAVE"),
                                     QStringLiteral("SEQUENCIA"), QStringLiteral("DATAE")};
    return colunas;
}

QList<dataset::FieldDef> ChaveLnc::fields() {
    return {dataset::FieldDef::fixedString(kChaveArquivo, kLarguraChave),
            dataset::FieldDef::integer(kSequencia)};
}

ChaveLnc::ChaveLnc() {
    iniciar();
}

ChaveLnc::~ChaveLnc() = default;

void ChaveLnc::iniciar() {
    m_textos = std::make_unique<TextSpool>();
    m_vinculos = {};
    m_dias = {};
    m_refs = std::make_unique<RecordSpool<TextSpool::Ref>>();
    m_porSequencia = {};
    m_porDia.reset();
    m_pedidos = std::make_unique<RecordSpool<Pedido>>();
    m_partes = std::make_unique<TextSpool>();
    m_registrados = m_casados = 0;
    m_camposPedidos = 0;
}

void ChaveLnc::carregarDiario(GenerationRun& run) {
    fecharDiario();
    m_periodo = {run.ctx().entidade(), run.ctx().dataIni, run.ctx().dataFim};
    m_base = &run.db();
    m_diarioAberto = true;
}

void ChaveLnc::fecharDiario() {
    m_diario.reset();
    m_diarioNulos.reset();
    m_mes.reset();
    m_camposLidos = 0;
    m_leitor.reset();
    m_leitorAlimentado = false;
    m_diarioAberto = false;
    m_base = nullptr;
    // The criteria not matched are forgotten with the journal.
    m_pedidos = std::make_unique<RecordSpool<Pedido>>();
    m_partes = std::make_unique<TextSpool>();
    m_registrados = m_casados = 0;
    m_camposPedidos = 0;
    // The texts put aside by day are made again if a link is asked for later.
    m_porSequencia = {};
    m_porDia.reset();
}

void ChaveLnc::juntaLeitor(std::unique_ptr<LeitorDoDiario> leitor) {
    m_leitor = std::move(leitor);
    m_leitorAlimentado = false;
}

std::unique_ptr<LeitorDoDiario> ChaveLnc::leitorAlimentado() {
    casaPedidos();
    std::unique_ptr<LeitorDoDiario> leitor = std::move(m_leitor);
    return m_leitorAlimentado ? std::move(leitor) : nullptr;
}

void ChaveLnc::leMes() {
    const QStringList& campos = camposChave();
    auto mes = std::make_unique<PilhasEmDisco>(int(campos.size()));
    db::Transaction tx(*m_base, db::Transaction::Mode::ReadOnly);
    // Only the key fields criteria asked for, and the rows some of them can take, leave the base.
    std::vector<int> lidos;
    QStringList algumCampo, colunas = colunasDoMes();
    for (int c = 0; c < int(campos.size()); ++c) {
        if (!(m_camposPedidos & (1u << c)))
            continue;
        const QString& campo = campos[c];
        lidos.push_back(c);
        colunas << campo;
        algumCampo << QStringLiteral("(") +
                          (campo == u"CONTA" ? QStringLiteral("1 = 1")
                                             : campo + QStringLiteral(" IS NOT NULL")) +
                          CriterioLnc::eventosPossiveisSql(campo) + QStringLiteral(")");
    }
    // The other reader's rows come in the same read (the first only): the rows of either, in the
    // table's order. Its condition is tested first: it takes most rows, and the base stops at the
    // first term that holds.
    LeitorDoDiario* const leitor = m_leitorAlimentado ? nullptr : m_leitor.get();
    QString colunasDoLeitor, condicao = algumCampo.join(QStringLiteral(" OR "));
    if (leitor) {
        const QString outras = leitor->colunas();
        colunasDoLeitor = outras.isEmpty() ? QString() : QStringLiteral(", ") + outras;
        const QString outra = leitor->condicao();
        condicao = outra.isEmpty()      ? QString()
                   : condicao.isEmpty() ? outra
                                        : QStringLiteral("(") + outra + QStringLiteral(") OR ") + condicao;
    }
    db::Statement q(*m_base,
                    QStringLiteral("SELECT C.") + colunas.join(QStringLiteral(", C.")) + colunasDoLeitor +
                        QStringLiteral(" FROM ConDia_TCE C WHERE UG = ? AND DATAE BETWEEN ? AND ?") +
                        (condicao.isEmpty() ? QString() : QStringLiteral(" AND (") + condicao + u')'));
    constexpr int cEvento = 0, cChave = 1, cSequencia = 2, cData = 3, cCampos = 4;
    const int cLeitor = cCampos + int(lidos.size());
    const QDate primeiro = m_periodo.value(1).toDate();
    if (leitor)
        leitor->comeca(tx);
    // The events repeat: each one's UTF-8 and the fields that can take it, worked out once.
    struct Evento {
        QByteArray utf8;
        std::vector<char> possivel;  // by the fields read
    };
    QHash<QString, Evento> eventos;
    q.execute(tx, m_periodo);
    while (q.next()) {
        if (leitor)
            leitor->linha(q, cLeitor);
        const QString evento = q.isNull(cEvento) ? QString() : q.value(cEvento).toString();
        auto e = eventos.constFind(evento);
        if (e == eventos.cend()) {
            Evento novo{evento.toUtf8(), std::vector<char>(lidos.size())};
            for (size_t k = 0; k < lidos.size(); ++k)
                novo.possivel[k] = CriterioLnc::eventoPossivel(campos[lidos[k]], evento);
            e = eventos.insert(evento, std::move(novo));
        }
        QByteArray chave;
        bool chaveLida = false;
        char dia = 0;
        for (size_t k = 0; k < lidos.size(); ++k) {
            const int coluna = cCampos + int(k), c = lidos[k];
            const bool conta = campos[c] == u"CONTA";
            // As Diario::carrega would read them: the rows with a value (any account for CONTA)
            // whose event some criterion of the field can take. This test is the field's condition
            // of the query, so the rows brought for the other reader only are left out here.
            if ((!conta && q.isNull(coluna)) || !e->possivel[k])
                continue;
            if (!chaveLida) {
                chave = q.isNull(cChave) ? QByteArray() : q.value(cChave).toString().toUtf8();
                dia = char(diaDoMes(primeiro, q.value(cData)));
                chaveLida = true;
            }
            // The field's value (CONTA's text), Sequencia, day, event and key.
            Empacota p(mes->pilha(c));
            if (conta)
                p.bytes<qint32>(q.isNull(coluna) ? QByteArray() : q.value(coluna).toString().toUtf8());
            else
                p.numero(qint64(q.value(coluna).toLongLong()));
            p.numero(q.isNull(cSequencia) ? Diario::kNulo : qint64(q.value(cSequencia).toLongLong()));
            p.numero(dia);
            p.bytes<qint32>(e->utf8);
            p.bytes<qint32>(chave);
            mes->guardou(c);
        }
    }
    m_mes = std::move(mes);
    m_camposLidos = m_camposPedidos;
    if (leitor)
        m_leitorAlimentado = true;
}

const ChaveLnc::Diario* ChaveLnc::diario(const QString& campo, bool nulos) {
    const qsizetype pilha = camposChave().indexOf(campo);
    if (pilha < 0)
        return nullptr;
    if (campo == u"CONTA")
        nulos = false;  // a null account is looked up as the empty text
    // Another field: the rows of the last one are dropped.
    for (auto* d : {&m_diario, &m_diarioNulos})
        if (*d && (*d)->campo != campo) {
            m_diario.reset();
            m_diarioNulos.reset();
        }
    std::unique_ptr<Diario>& d = nulos ? m_diarioNulos : m_diario;
    if (!d) {
        auto novo = std::make_unique<Diario>();
        novo->campo = campo;
        novo->nulos = nulos;
        // The rows with a value come from the one read of the month; those without (a criterion
        // of null value, rare) are read apart.
        if (nulos) {
            novo->carrega(*m_base, m_periodo);
        } else {
            if (!m_mes || !(m_camposLidos & (1u << pilha)))
                leMes();
            novo->carregaDe(*m_mes, int(pilha));
        }
        d = std::move(novo);
    }
    return d.get();
}

void ChaveLnc::GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo,
                        int tamanho) {
    if (!m_diarioAberto)
        return;
    const qsizetype pilha = camposChave().indexOf(criterio.campo());
    if (pilha < 0)
        return;
    Pedido p{};
    p.pilha = quint8(pilha);
    p.tipo = criterio.tipo();
    const QVariant& valor = criterio.valor();
    if (criterio.campo() == u"CONTA") {
        p.conta = m_partes->append(valor.isNull() ? QByteArray() : valor.toString().toUtf8());
    } else {
        p.nulo = valor.isNull();
        p.valor = p.nulo ? 0 : valor.toLongLong();
    }
    if (!criterio.parteDaChave().isEmpty())
        p.parte = m_partes->append(criterio.parteDaChave().toUtf8());
    p.texto =
        m_textos->append((arquivo + run.VsLinha().left(std::max(tamanho, 0))).left(kLarguraChave).toUtf8());
    m_pedidos->append(p);
    ++m_registrados;
    m_camposPedidos |= 1u << pilha;
}

void ChaveLnc::casaPedidos() {
    if (m_casados == m_registrados || !m_base)
        return;
    for (; m_casados < m_registrados; ++m_casados) {
        const Pedido p = m_pedidos->at(m_casados, true);
        const QString& campo = camposChave()[p.pilha];
        const Diario* d = diario(campo, p.nulo);
        if (!d)
            continue;
        const QString conta = p.conta.size ? QString::fromUtf8(m_partes->bytes(p.conta)) : QString();
        const QString parte = p.parte.size ? QString::fromUtf8(m_partes->bytes(p.parte)) : QString();
        const bool olhaChave = !parte.isEmpty();
        d->encontra(p.nulo, p.valor, conta, [&](const Diario::Linha& l) {
            // The row's key text is made only for a criterion that looks at it.
            if (!CriterioLnc::aceita(p.tipo, parte, d->textos.at(l.evento),
                                     olhaChave ? d->chave(l) : QString()))
                return;
            m_vinculos.push_back(l.sequencia == Diario::kNulo ? kSemSequencia : l.sequencia);
            m_dias.push_back(l.dia);
            m_refs->append(p.texto);
        });
    }
}

qsizetype ChaveLnc::vinculos() {
    casaPedidos();
    return static_cast<qsizetype>(m_vinculos.size());
}

QVariant ChaveLnc::sequencia(qsizetype i) const {
    const qint64 s = m_vinculos[size_t(i)];
    return s == kSemSequencia ? QVariant() : QVariant(s);
}

QString ChaveLnc::chave(qsizetype i, bool emOrdem) const {
    return m_textos->text(m_refs->at(i, emOrdem)).leftJustified(kLarguraChave, u' ', true);
}

// Each Sequencia's first link text, put aside by the day of its journal row; the day LNC asks for is
// read back whole and sorted by Sequencia.
struct ChaveLnc::PorDia {
    PilhasEmDisco pilhas{kDias};
    int dia = -1;  // the day read back
    QByteArray textos;
    struct Texto {
        qint64 sequencia;
        qsizetype inicio, tamanho;
    };
    std::vector<Texto> porSequencia;

    void le(int outro) {
        porSequencia.clear();
        pilhas.leTudo(outro, textos);
        for (Desempacota d(textos); !d.fim();) {
            const qint64 sequencia = d.numero<qint64>();
            const QByteArrayView bytes = d.bytes<qint32>();
            porSequencia.push_back({sequencia, bytes.data() - textos.constData(), bytes.size()});
        }
        std::sort(porSequencia.begin(), porSequencia.end(),
                  [](const Texto& a, const Texto& b) { return a.sequencia < b.sequencia; });
        dia = outro;
    }
    // The text of a Sequencia put aside on the day read back last, as it was registered.
    std::optional<QString> doDiaLido(qint64 sequencia) const {
        const auto it = std::lower_bound(porSequencia.begin(), porSequencia.end(), sequencia,
                                         [](const Texto& t, qint64 s) { return t.sequencia < s; });
        if (it == porSequencia.end() || it->sequencia != sequencia)
            return std::nullopt;
        return QString::fromUtf8(textos.constData() + it->inicio, it->tamanho);
    }
    // The same for a Sequencia put aside on day `d`.
    QString texto(int d, qint64 sequencia) {
        if (d != dia)
            le(d);
        return doDiaLido(sequencia).value_or(QString());
    }
};

void ChaveLnc::ordenaVinculos() {
    const size_t n = m_vinculos.size();
    m_porSequencia.resize(n);
    std::iota(m_porSequencia.begin(), m_porSequencia.end(), quint32(0));
    std::sort(m_porSequencia.begin(), m_porSequencia.end(), [this](quint32 a, quint32 b) {
        const qint64 sa = m_vinculos[a], sb = m_vinculos[b];
        return sa != sb ? sa < sb : a < b;
    });
    // Only a Sequencia's first link is looked up. The texts are read in the order registered, which
    // is the spool's: one read for many.
    std::vector<bool> primeiro(n);
    for (size_t k = 0; k < n; ++k)
        primeiro[m_porSequencia[k]] =
            k == 0 || m_vinculos[m_porSequencia[k - 1]] != m_vinculos[m_porSequencia[k]];
    m_porDia = std::make_unique<PorDia>();
    for (size_t i = 0; i < n; ++i) {
        if (!primeiro[i])
            continue;
        const int dia = m_dias[i];
        Empacota(m_porDia->pilhas.pilha(dia))
            .numero(m_vinculos[i])
            .bytes<qint32>(m_textos->bytes(m_refs->at(qsizetype(i), true)));
        m_porDia->pilhas.guardou(dia);
    }
}

QString ChaveLnc::Obter_Chave_Arquivo(const QVariant& sequencia) {
    casaPedidos();
    // The links by Sequencia, ordered once they are asked for (LNC, after the writers).
    if (m_porSequencia.size() != m_vinculos.size() || !m_porDia)
        ordenaVinculos();
    const qint64 s = sequencia.isNull() ? kSemSequencia : sequencia.toLongLong();
    // LNC asks day by day: most texts are in the day read back last, and only a Sequencia's first
    // link is put aside.
    std::optional<QString> texto = m_porDia->doDiaLido(s);
    if (!texto) {
        const auto it = std::lower_bound(m_porSequencia.begin(), m_porSequencia.end(), s,
                                         [this](quint32 i, qint64 x) { return m_vinculos[i] < x; });
        if (it != m_porSequencia.end() && m_vinculos[*it] == s)
            texto = m_porDia->texto(m_dias[*it], s);
    }
    const QString chave = texto ? texto->leftJustified(kLarguraChave, u' ', true) : QString();
    // trimmed().isEmpty(), without the copy.
    return std::all_of(chave.cbegin(), chave.cend(), [](QChar c) { return c.isSpace(); })
               ? QStringLiteral("00")
               : chave;
}

dataset::DataSet& ChaveLnc::CdsChaveLnc() {
    casaPedidos();
    m_tabela = std::make_unique<dataset::DataSet>();
    m_tabela->createDataSet(fields());
    m_tabela->setLogChanges(false);
    for (qsizetype i = 0; i < qsizetype(m_vinculos.size()); ++i) {
        m_tabela->append();
        m_tabela->setValue(kChaveArquivo, chave(i, true));
        m_tabela->setValue(kSequencia, sequencia(i));
        m_tabela->post();
    }
    return *m_tabela;
}

void ChaveLnc::salvar(const QString& folder) {
    casaPedidos();
    const QFileInfo info(QDir(folder).filePath(fileName()));
    const QString target = dataset::filePathNoCase(info.absolutePath(), info.fileName());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw dataset::DataPacketError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                           .arg(target, motivoErroArquivo(file)));
    dataset::packet::write(file, fields(), static_cast<qsizetype>(m_vinculos.size()), [this](qsizetype i) {
        return QVariantList{chave(i, true), sequencia(i)};
    });
    QString motivo;
    if (!concluiGravacao(file, &motivo))
        throw dataset::DataPacketError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(target, motivo));
}

}  // namespace karvo::generator
