#pragma once

// What OPS reads of a month once, on its transaction: the month's splits of the entity's
// commitments (and from them each order's liquidations, movements and total, the cash and cheque
// totals), the corrected carried-over liquidations, the numbers given for refused extra-budgetary
// numbers and the retentions. The queries' texts are OPS's own (OPS.cpp); this is how their rows
// are read, kept compactly and handed to the records.

#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/TextoDaBase.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace karvo::db {
class Statement;
class Transaction;
}  // namespace karvo::db

namespace karvo::generator::ops {

// --- the queries (OPS.cpp) ---------------------------------------------------------------------

// Keys looked up at a time when a row the splits need lies outside the month's read.
constexpr int kChavesPorConsulta = 16;
// The month's splits of the entity's commitments, with their commitment (`dotacaoAntiga`: the
// element of a commitment of 2013 or before from its older classification).
QString mesSql(bool dotacaoAntiga);
// The columns of mesSql from the commitment on, and from its carried-over classification on.
constexpr int kColunaEmpenho = 12;
constexpr int kColunaRestos = 17;
constexpr int kRestos = 8;
// The splits' sub-liquidations and orders: the month's, or by key (a batch of kChavesPorConsulta).
QString subLiquidacoesSql(bool porChave);
QString ordensSql(bool porChave);
// The entity's fichas, the kinds each falls in and what record 10 takes of it.
QString fichasSql();
// The bank and cash accounts as the movements write them.
QString contasSql(const GenerationRun& run);
// The creditors of the month's orders, a group of them at a time.
constexpr int kCredoresPorConsulta = 16;
QString credoresSql();
// The register of corrected carried-over liquidations of the entity.
extern const QString kLiquidacoesCorrigidas;
// The retentions of the orders of a range of numbers (`faixa`) or of a list.
QString retencoesSql(bool faixa);

// --- the rows kept -----------------------------------------------------------------------------

using empenhos::Linha;
using liquidacoes::Detalhe;

// A corrected carried-over liquidation (ZOZAV_LIQRESTOS).
struct LiquidacaoCorrigida {
    QVariant numLiq, dataLiq;
    Decimal valorLiq;
};
// The texts of a month's rows one after the other, in UTF-8: a row keeps no string of its own. Texts
// read from the base (Windows-1252) come back as they were.
class Textos {
  public:
    struct Ref {
        quint32 inicio = 0;
        quint32 tamanho = kNulo;
    };
    Ref guarda(const QString& t) {
        if (t.isNull())
            return {};
        const QByteArray bytes = t.toUtf8();
        const Ref ref{quint32(m_bytes.size()), quint32(bytes.size())};
        m_bytes.append(bytes);
        return ref;
    }
    QString texto(const Ref& ref) const {
        if (ref.tamanho == kNulo)
            return {};
        return QString::fromUtf8(m_bytes.constData() + ref.inicio, qsizetype(ref.tamanho));
    }
    void fecha() { m_bytes.squeeze(); }

  private:
    static constexpr quint32 kNulo = 0xFFFFFFFF;
    QByteArray m_bytes;
};

// A date column's value kept as a date: null comes back null.
inline QVariant dataDe(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// Texts compared as the base orders and groups them; a null before any text.
inline int comparaTexto(const QString& a, const QString& b) {
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    return textoDaBase::compara(a, b);
}
// Dates likewise: a null date first.
inline int comparaData(const QDate& a, const QDate& b) {
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A liquidation an order pays.
struct LiquidacaoPaga {
    QString numLiq;
    QVariant data;
    Decimal liquidado, vinculado;
};
// The account, source and document kind of movements: a month repeats a few of them.
struct ContaFonte {
    QString empresa, banco, agencia, conta, tipoConta, fonte, tipoDocumento;
};
// A bank or cash account as the movements write it (class 3: a cash account).
struct Conta {
    QString banco, agencia, conta, tipoConta, fonte;
    bool caixa = false;
    // Its movements by entity and document kind.
    struct Fonte {
        QString empresa, tipoDocumento;
        const ContaFonte* c;
    };
    std::vector<Fonte> fontes;
};
// A bank movement of an order: the splits of one account, source and document.
struct Movimento {
    const ContaFonte* c = nullptr;
    QString nrDocumento;
    QVariant emissao;
    qint64 linhas = 0;
    Decimal associado;
};
// A retention of an order.
struct Retencao {
    QString tipo;
    Decimal valor;

    using Guardada = Retencao;  // few: kept as read
    static Retencao guarda(const Retencao& r, Textos&) { return r; }
    static Retencao le(const Retencao& r, const Textos&) { return r; }
};

// Order and commitment (0 where a kind reads by order only).
using Chave = QPair<qint64, qint64>;

// The rows of a month-wide query by order, in the order read: one store for all, each run of rows of
// one order kept compactly (T::guarda, T::le) and found through the runs sorted by order, so that a
// month of many orders costs no list, no string and no hash node per row or order.
template <typename T>
class PorOrdem {
  public:
    void append(const Chave& chave, const T& item) {
        const auto n = qint32(m_itens.size());
        m_itens.push_back(T::guarda(item, m_textos));
        if (m_faixas.empty() || m_faixas.back().chave != chave)
            m_faixas.push_back({chave, n, n + 1});
        else
            m_faixas.back().fim = n + 1;
    }
    // Every row read: before any value(). An order's runs keep the order they were read in.
    void fecha() {
        m_textos.fecha();
        std::stable_sort(m_faixas.begin(), m_faixas.end(), menor);
    }
    QList<T> value(const Chave& chave) const {
        QList<T> itens;
        const auto [de, ate] = std::equal_range(m_faixas.begin(), m_faixas.end(), Faixa{chave, 0, 0}, menor);
        for (auto f = de; f != ate; ++f)
            for (qint32 i = f->inicio; i < f->fim; ++i)
                itens.append(T::le(m_itens[size_t(i)], m_textos));
        return itens;
    }

  private:
    struct Faixa {
        Chave chave;
        qint32 inicio, fim;
    };
    static bool menor(const Faixa& a, const Faixa& b) { return a.chave < b.chave; }
    std::deque<decltype(T::guarda(std::declval<const T&>(), std::declval<Textos&>()))> m_itens;
    std::deque<Faixa> m_faixas;
    Textos m_textos;
};

constexpr qint64 kNempgNulo = std::numeric_limits<qint64>::min();
constexpr qint32 kDataNula = std::numeric_limits<qint32>::min();
// A split of the month's payments, with what the details ask of it (MARCAS of mesSql).
struct RateioMes {
    enum Marca : quint16 {
        Orcamentaria = 1,
        Restos = 2,
        Extra = 4,
        Desconto = 8,
        Positivo = 16,
        ComSubLiquidacao = 32,
        ComLiquidacao = 64,
        ComEntidade = 128,
        ComConta = 256,
        ContaCaixa = 512,
        ComOrdem = 1024,
        SemPkempr = 2048,
    };
    // Kept compact: a month holds one for each split.
    qint64 unidadesValor = 0, unidadesLiquidado = 0;
    const ContaFonte* c = nullptr;  // with the account, the entity, the order and the sub-liquidation
    Textos::Ref nrDocumento;
    qint32 ordpg = 0, nempg = 0;  // A.ORDPG, A.NEMPG (0 when null)
    qint32 pkemp = 0, pkempr = 0, numLiq = 0;
    qint32 jdEmissao = kDataNula, jdDataLiq = kDataNula;
    quint16 marcas = 0;
    qint8 escalaValor = 0, escalaLiquidado = 0;

    bool tem(quint16 m) const { return (marcas & m) == m; }
    Chave chave() const { return {ordpg, nempg}; }
    Decimal valor() const { return Decimal(unidadesValor, escalaValor); }
    Decimal liquidado() const { return Decimal(unidadesLiquidado, escalaLiquidado); }
    QDate emissao() const { return data(jdEmissao); }
    QDate dataLiq() const { return data(jdDataLiq); }
    void setValor(const Decimal& d) {
        unidadesValor = d.units();
        escalaValor = qint8(d.scale());
    }
    void setEmissao(const QDate& d) { jdEmissao = d.isValid() ? qint32(d.toJulianDay()) : kDataNula; }
    static QDate data(qint32 jd) { return jd == kDataNula ? QDate() : QDate::fromJulianDay(jd); }
};

// A group of the month's orders: the positive splits of one commitment number, order, date, kinds,
// commitment key and entity, their values summed, as record 10 writes them. What record 10 takes of
// the order and commitment is put aside on disk (`produ`, `restos`) until written.
struct GrupoDaOrdem {
    qint64 nempg = 0;  // null first
    qint32 ordpg = 0, data = 0, pkemp = 0, empresa = 0;
    quint16 marcas = 0;                      // the kinds
    qint32 ficha = 0, codif = 0, dataE = 0;  // the commitment's (dataE: kDataNula when null)
    Decimal valor;
    TextSpool::Ref produ;   // the order's description
    TextSpool::Ref restos;  // the commitment's carried-over classification, for that kind

    auto chave() const { return std::tie(nempg, ordpg, data, marcas, pkemp, empresa); }
};

// The kind's mark.
inline quint16 marcaDoTipo(const QString& tipo) {
    if (tipo == u"OR")
        return RateioMes::Orcamentaria;
    return tipo == u"RE" ? RateioMes::Restos : RateioMes::Extra;
}

// What the file reads once: the month's splits (and from them each order's liquidations, movements
// and total, the cash and cheque totals), the corrected carried-over liquidations, the numbers
// reported for refused extra-budgetary numbers and the retentions, each query prepared when first
// needed.
class Leituras {
  public:
    Leituras(GenerationRun& run, db::Transaction& tx) : m_run(run), m_tx(tx) {}

    // The month's orders, by commitment number, order, date, kinds, commitment key and entity.
    const std::vector<GrupoDaOrdem>& ordens() {
        leRateios();
        return m_grupos;
    }
    // What record 10 takes of a group's ficha (the budget classification and the order type) and
    // creditor (name, type and tax id), each read once a month.
    const std::array<QVariant, 8>& ficha(const GrupoDaOrdem& g) const {
        return m_fichas.find(g.ficha).value();
    }
    const std::array<QVariant, 3>& credor(const GrupoDaOrdem& g) const {
        return m_credores.find(g.codif).value();
    }
    // The order's description and, for a carried-over order, the classification and unit.
    std::array<QVariant, 1 + kRestos> colunasDaOrdem(const GrupoDaOrdem& g) const;

    QVariantList mes() const { return {m_run.ctx().dataIni, m_run.ctx().dataFim, m_run.ctx().entidade()}; }
    Detalhe& consulta(const QString& chave, const std::function<QString()>& sql) {
        auto it = m_consultas.find(chave);
        if (it == m_consultas.end())
            it = m_consultas.try_emplace(chave, m_run, sql()).first;
        return it->second;
    }

    Decimal totalCaixa() {
        leRateios();
        return m_caixa;
    }
    // The entities with their treasurer, read once: a handful, looked up by the month's rows
    // instead of joined to each.
    struct Entidade {
        QVariant nomeTesoureiro, cpfTesoureiro;
    };
    const QHash<qint64, Entidade>& entidades();
    Decimal totalCheque(const QString& tipo, const QString& cheque) {
        leRateios();
        const std::pair<Decimal, Decimal> totais = m_cheques.value(textoDaBase::semBrancosAoFim(cheque));
        return tipo == u"OR" ? totais.first : totais.second;
    }
    const QList<LiquidacaoCorrigida>* corrigidas(const QVariant& empenho, const QVariant& ordem);
    // The liquidations paid by an order of kind OR or RE, through the payment sub-liquidation of each
    // split: each with its own value liquidated, however many splits pay it. A carried-over
    // liquidation of an earlier exercise is numbered by the commitment's key of that exercise
    // (PKEMPR).
    QList<LiquidacaoPaga> liquidacoes(const QString& tipo, const Chave& chave);
    // The bank movements of an order of a kind: by account, source and document, with the number of
    // splits (`linhas`) and their value. An order whose splits are all discounts has its movements
    // with every split, discounts included, and no values; an extra-budgetary order is then read
    // whole, whatever the commitment.
    QList<Movimento> movimentos(const QString& tipo, const Chave& chave) {
        leRateios();
        QList<Movimento> lista = agrupaMovimentos(tipo, chave, false);
        return lista.isEmpty() ? agrupaMovimentos(tipo, chave, true) : lista;
    }
    // The total of an order (by commitment for an extra-budgetary order): of every split for a
    // budget order, of the positive ones for the others; discounts aside.
    Decimal totalOrdem(const QString& tipo, const Chave& ordem);
    // The retentions of the orders of a kind.
    const PorOrdem<Retencao>& retencoes(const QString& tipo) {
        if (!m_retencoesLidas)
            leRetencoes();
        return m_retencoes[tipo == u"OR" ? 0 : (tipo == u"RE" ? 1 : 2)];
    }
    // `NUMEROPARA` of the entity's refused extra-budgetary number `numero` (category 1), if any.
    std::optional<QVariant> numeroExtra(const QString& numero);

  private:
    using Iterador = std::deque<RateioMes>::const_iterator;

    // A split of the entity read, with its commitment; its order and sub-liquidations come from the
    // month's (or, for the few outside it, by key).
    struct Lido {
        RateioMes r;
        Conta* h = nullptr;
        qint32 numSub = 0, empresa = 0, ficha = 0, codif = 0, dataE = kDataNula;
        qint64 nempg = kNempgNulo;  // the commitment's
        bool semNumSub = false, semOrdpg = false, semCodif = false;
        QString cheque, tipoDocumento, nrDocumento;
        std::array<QVariant, kRestos> restos;  // of a carried-over commitment's group
    };
    // A sub-liquidation: of the month's payments, or of a commitment looked up.
    struct SubLida {
        qint32 pkemp = 0, numSub = 0, numLiq = 0, dataE = kDataNula;
        qint64 unidades = 0;
        qint8 escala = 0;
        bool semNumLiq = false;
        auto chave() const { return std::pair{pkemp, numSub}; }
    };
    // An order and its description put aside.
    struct OrdemLida {
        qint32 ordpg = 0;
        TextSpool::Ref produ;
    };

    // Rows by key, kChavesPorConsulta keys at a time (the last one repeated to fill the list).
    // The month's rows by date (`params`), or else the rows of `chaves` by key, each to `linha`.
    void doMesOuPorChaves(const QString& nome, const std::function<QString()>& sql,
                          const QVariantList& params, const std::vector<qint32>& chaves,
                          const std::function<void(db::Statement&)>& linha);
    void porChaves(const QString& nome, const std::function<QString()>& sql,
                   const std::vector<qint32>& chaves, const std::function<void(db::Statement&)>& linha,
                   const QVariantList& depois = {});
    // Rows by key (sorted, unique): runs of keys close together read as a range (the rows of the keys
    // between come too: the caller leaves them out), the others kChavesPorConsulta at a time.
    // `sql(true)` takes the range's two ends, `sql(false)` the list; `depois` follows either.
    void porFaixas(const QString& nome, const std::function<QString(bool)>& sql,
                   const std::vector<qint32>& chaves, const QVariantList& depois,
                   const std::function<void(db::Statement&)>& linha);
    static void ordenaUnicos(std::vector<qint32>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        v.shrink_to_fit();
    }
    static const SubLida* achaSub(const std::vector<SubLida>& subs, qint32 pkemp, qint32 numSub) {
        const auto it = std::lower_bound(
            subs.cbegin(), subs.cend(), std::pair{pkemp, numSub},
            [](const SubLida& a, const std::pair<qint32, qint32>& k) { return a.chave() < k; });
        return it != subs.cend() && it->chave() == std::pair{pkemp, numSub} ? &*it : nullptr;
    }
    static const OrdemLida* achaOrdem(const std::vector<OrdemLida>& lidas, qint32 ordpg) {
        const auto it = std::lower_bound(lidas.cbegin(), lidas.cend(), ordpg,
                                         [](const OrdemLida& a, qint32 k) { return a.ordpg < k; });
        return it != lidas.cend() && it->ordpg == ordpg ? &*it : nullptr;
    }
    // Sub-liquidations read (SUBLIQUIDACOES columns), by commitment and number.
    void leSubs(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                const std::vector<qint32>& chaves, std::vector<SubLida>& subs);
    // Orders read (ORDENS columns), by number, their descriptions put aside.
    void leOrdens(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                  const std::vector<qint32>& chaves, std::vector<OrdemLida>& lidas);
    // Whether the split's sub-liquidation, and the liquidation it belongs to, are among `subs`. Not
    // asked of a split no order's details take: one whose order (0 when it has none) is missing.
    bool subsAchadas(const Lido& l, const std::vector<SubLida>& subs,
                     const std::vector<OrdemLida>& ordens) const {
        if (l.semNumSub || !achaOrdem(ordens, l.r.ordpg))
            return true;
        const SubLida* c = achaSub(subs, l.r.pkemp, l.numSub);
        return c && (c->semNumLiq || achaSub(subs, l.r.pkemp, c->numLiq));
    }

    // The month's splits of the entity's commitments, once, with the month's orders and payments
    // (sub-liquidations) read through their date indexes; the few a split needs outside the month
    // looked up by key. The splits kept sorted by order and commitment; the cheque and cash totals
    // summed; the orders' groups made of them.
    void leRateios();
    // A split with its order and sub-liquidations: what the details ask of it kept, its group made.
    void guarda(Lido& l, const std::vector<OrdemLida>& ordensLidas, const std::vector<SubLida>& subs,
                const std::vector<qint64>& filtro);
    // The entity's fichas: their kinds, and what record 10 takes of each.
    void leFichas();
    // The accounts, by their number without trailing blanks.
    void leContas();
    // The creditors of the groups' commitments, each read once.
    void leCredores();
    // The splits of an order and commitment; of the whole order when not `porEmpenho`.
    std::pair<Iterador, Iterador> faixa(const Chave& chave, bool porEmpenho) const {
        if (porEmpenho)
            return std::equal_range(m_rateios.cbegin(), m_rateios.cend(), chave, MenorChave{});
        return std::equal_range(m_rateios.cbegin(), m_rateios.cend(), chave.first, MenorOrdem{});
    }
    struct MenorChave {
        bool operator()(const RateioMes& a, const Chave& k) const { return a.chave() < k; }
        bool operator()(const Chave& k, const RateioMes& a) const { return k < a.chave(); }
    };
    struct MenorOrdem {
        bool operator()(const RateioMes& a, qint64 k) const { return a.ordpg < k; }
        bool operator()(qint64 k, const RateioMes& a) const { return k < a.ordpg; }
    };
    QList<Movimento> agrupaMovimentos(const QString& tipo, const Chave& chave, bool semValores);
    // The month's retentions of the three kinds: a budget or carried-over order's by commitment, an
    // extra-budgetary order's whatever the commitment, each by type.
    void leRetencoes();
    // An account's movements of an entity and document kind: a month repeats a few of them.
    const ContaFonte* contaFonte(Conta& h, const QString& empresa, const QString& tipoDocumento);

    GenerationRun& m_run;
    db::Transaction& m_tx;
    std::map<QString, Detalhe> m_consultas;
    bool m_rateiosLidos = false;
    std::deque<RateioMes> m_rateios;
    Textos m_textos;
    std::vector<GrupoDaOrdem> m_grupos;
    TextSpool m_colunasDasOrdens;
    QHash<qint32, std::array<QVariant, 8>> m_fichas;
    QHash<qint32, std::array<QVariant, 3>> m_credores;
    Decimal m_caixa;
    QHash<QString, std::pair<Decimal, Decimal>> m_cheques;  // all, and the positive ones
    QHash<QPair<qint64, qint64>, QList<LiquidacaoCorrigida>> m_corrigidas;
    bool m_corrigidasLidas = false;
    QHash<qint64, QVariant> m_extras;
    bool m_extrasLidos = false;
    std::deque<ContaFonte> m_contaFonte;
    std::deque<Conta> m_conta;
    QHash<QString, Conta*> m_contas;
    QHash<qint32, quint16> m_marcasDaFicha;
    std::vector<qint32> m_ordensDoMes;  // paid in the month, whatever the entity
    Textos::Ref m_documentoCaixa;       // a cash account's document number, kept once
    std::pair<qint32, TextSpool::Ref> m_restosAnterior{std::numeric_limits<qint32>::min(), {}};
    bool m_retencoesLidas = false;
    PorOrdem<Retencao> m_retencoes[3];
    QHash<qint64, Entidade> m_entidades;
    bool m_entidadesLidas = false;
};

}  // namespace karvo::generator::ops
