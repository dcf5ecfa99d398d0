/*
 * Reads a month's liquidations into a spool of encoded records, keeping only a 32-byte key for
 * each in memory, fills those keys from the commitments and invoices read range by range, and
 * gives them back in the file's order. The calls go leLiquidacoes (which leaves the keys sorted by
 * commitment and sub-liquidation), faixas for the key ranges to query, leEmpenhos and leNotas for
 * each range, ordena, then proxima until it returns false. leEmpenhos and leNotas find entries by
 * binary search over the key sort; ordena replaces that sort with the file's, after which only
 * proxima fits. Every spooled record is read back field by field in the order it was written.
 */
#include "generator/budget/LiquidacoesDoMes.h"

#include "generator/budget/Empenhos.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/engine/ValorGuardado.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace karvo::generator::lqd {

namespace {

// Puts a record aside and tells where.
Lugar lugar(TextSpool& spool, const QByteArray& registro) {
    const TextSpool::Ref r = spool.append(registro);
    // The limits are the bit widths Lugar packs: block into 16 bits, offset into 20, size into 12
    // (at most 4095 bytes); a record beyond them could not be packed, so it throws instead.
    if (r.block > 0xffff || r.offset >= (1u << 20) || r.size > 0xfff)
        throw std::logic_error("LQD: registro do mês fora do lugar previsto");
    return Lugar(r);
}

bool antes(const Entrada& a, const Entrada& b) {
    // Kind 0 sorts before '1' and '2', which is what lets ordena drop those entries from the
    // front.
    if (a.tipo != b.tipo)
        return a.tipo < b.tipo;
    // An entry without a commitment number comes before every numbered one.
    if (a.semEmpenho() != b.semEmpenho())
        return a.semEmpenho();
    if (a.nroEmpenho != b.nroEmpenho)
        return a.nroEmpenho < b.nroEmpenho;
    if (a.pkemp != b.pkemp)
        return a.pkemp < b.pkemp;
    if (a.numsub != b.numsub)
        return a.numsub < b.numsub;
    // Last, by where the record sits: block first, then offset, which holds the high bits of the
    // packed field.
    return a.registro() < b.registro();
}
bool antesPorChave(const Entrada& a, const Entrada& b) {
    // Key order only; the same order serves the sort in leLiquidacoes, the lookup in leNotas and
    // the search in daChave.
    return a.pkemp != b.pkemp ? a.pkemp < b.pkemp : a.numsub < b.numsub;
}

// Texts as the database orders them; a null before any text.
int comparaTexto(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    return textoDaBase::compara(a.toString(), b.toString());
}
bool notaAntes(const std::array<QVariant, ColunasNota>& a, const std::array<QVariant, ColunasNota>& b) {
    // The value column is left out, so invoices alike in these four keep their read order under
    // the stable sort in proxima.
    for (const ColunaNota c : {Nota, Serie, Chave, SerieNota})
        if (const int r = comparaTexto(a[c], b[c]); r != 0)
            return r < 0;
    return false;
}

}  // namespace

QHash<qint64, Ficha> leFichas(db::Statement& q) {
    std::array<int, Colunas> col;
    for (size_t i = 0; i < kNomes.size(); ++i)
        col[i] = empenhos::coluna(q, kNomes[i]);
    const int exercicio = empenhos::coluna(q, "EXERCICIO"), anterior = empenhos::coluna(q, "ANTERIOR");
    QHash<qint64, Ficha> fichas;
    while (q.next()) {
        Ficha f;
        // Only the value 1 counts as true.
        f.exercicio = q.value(exercicio).toInt() == 1;
        f.anterior = q.value(anterior).toInt() == 1;
        for (size_t i = 0; i < col.size(); ++i)
            if (col[i] >= 0)
                f.colunas[i] = q.value(col[i]);
        // The ficha number is column 0; a repeated number replaces the earlier ficha.
        fichas.insert(q.value(0).toLongLong(), std::move(f));
    }
    return fichas;
}

namespace {

// SUBSTRING(texto FROM inicio FOR tamanho) as the database gives it: null stays null.
QVariant parte(const QVariant& texto, int inicio, int tamanho) {
    if (texto.isNull())
        return {};
    // The start is 1-based as in SQL: parte("ABCDEFG", 4, 3) gives "DEF".
    return texto.toString().mid(inicio - 1, tamanho);
}

// The columns a liquidation's row gives of its own (those of kind 2 from its commitment).
enum Propria {
    NroEmpenhoProprio,
    DtEmpenhoProprio,
    DtLiquidacaoProprio,
    PkempProprio,
    NumsubProprio,
    CodifProprio,
    EspecificacaoPropria,
    ValorProprio,
    DocProprio,
    NumeroDocProprio,
    CfproAnterior,
    CatecAnterior,
    CodloAnterior,
    CodUniAnterior,
    FonteAnterior,
    Proprias
};
// Indexed by Propria, so the names must stay in the enum's order.
constexpr std::array<const char*, Proprias> kNomesProprias{"NROEMPENHO",
                                                           "DTEMPENHO",
                                                           "DTLIQUIDACAO",
                                                           "PKEMP",
                                                           "NUMSUB",
                                                           "CODIF",
                                                           "ESPECIFICACAOLIQUIDACAO",
                                                           "VLLIQUIDADO",
                                                           "DOC",
                                                           "NUMERODOC",
                                                           "CFPRO_ANT",
                                                           "CATEC_ANT",
                                                           "CODLO_ANT",
                                                           "CODUNI_MS",
                                                           "FONTEANTERIOR"};

// The columns of a liquidation written under kind `tipo` ('1' or '2') of its ficha.
void colunasDoTipo(char tipo, const Ficha& ficha, const std::array<QVariant, Proprias>& p,
                   std::array<QVariant, Colunas>& v) {
    v[Tipo] = QString(QLatin1Char(tipo));
    v[NroEmpenho] = p[NroEmpenhoProprio];
    v[DtEmpenho] = p[DtEmpenhoProprio];
    v[DtLiquidacao] = p[DtLiquidacaoProprio];
    v[Pkemp] = p[PkempProprio];
    v[Numsub] = p[NumsubProprio];
    v[Codif] = p[CodifProprio];
    v[Especificacao] = p[EspecificacaoPropria];
    v[Valor] = p[ValorProprio];
    v[Doc] = p[DocProprio];
    v[NumeroDoc] = p[NumeroDocProprio];
    // Kind 1 takes the classification and authoriser columns from the ficha and clears the unit;
    // kind 2 cuts them from the commitment's older classification and location texts.
    if (tipo == '1') {
        for (const Coluna c : {Programa, Funcao, SubFuncao, Natureza, NroProjAtiv, Elemento, SubElemento,
                               AutPoder, AutOrgao, AutUnidade})
            v[c] = ficha.colunas[c];
        v[CodUni] = QVariant();
    } else {
        const QVariant& cfpro = p[CfproAnterior];
        const QVariant& codlo = p[CodloAnterior];
        v[Programa] = parte(cfpro, 8, 4);
        v[Funcao] = parte(cfpro, 1, 2);
        v[SubFuncao] = parte(cfpro, 4, 3);
        v[Natureza] = parte(cfpro, 13, 1);
        v[NroProjAtiv] = parte(cfpro, 14, 3);
        v[Elemento] = p[CatecAnterior].isNull()
                          ? QVariant()
                          : QVariant(p[CatecAnterior].toString().left(9).remove(QLatin1Char('.')));
        v[SubElemento] = QStringLiteral("00");
        v[CodUni] = p[CodUniAnterior];
        v[AutPoder] = parte(codlo, 1, 2);
        v[AutOrgao] = parte(codlo, 3, 2);
        v[AutUnidade] = parte(codlo, 5, 2);
    }
    // Carried-over fichas take the commitment's own source of funds.
    v[Fonte] = ficha.anterior ? p[FonteAnterior] : ficha.colunas[Fonte];
}

// The columns of the liquidation's own record, and its commitment's of kind 2, in the order put
// aside.
constexpr std::array<Propria, 7> kDaLiquidacao{PkempProprio,         NumsubProprio, DtLiquidacaoProprio,
                                               EspecificacaoPropria, ValorProprio,  DocProprio,
                                               NumeroDocProprio};
// Also the order leEmpenhos writes these columns and proxima reads them back.
constexpr std::array<Propria, 5> kDoEmpenhoAnterior{CfproAnterior, CatecAnterior, CodloAnterior,
                                                    CodUniAnterior, FonteAnterior};

// Commitment keys this close are read in one range: the rows between cost less than a query more.
constexpr qint32 kSaltoFaixa = 64;

}  // namespace

void Mes::leLiquidacoes(db::Statement& q) {
    // kDaLiquidacao starts with PKEMP and NUMSUB, so col[0] and col[1] are the key read below.
    std::array<int, kDaLiquidacao.size()> col{};
    for (size_t i = 0; i < kDaLiquidacao.size(); ++i)
        col[i] = empenhos::coluna(q, kNomesProprias[kDaLiquidacao[i]]);
    QByteArray registro;
    while (q.next()) {
        Entrada e;
        e.pkemp = qint32(q.value(col[0]).toLongLong());
        e.numsub = qint32(q.value(col[1]).toLongLong());
        registro.clear();
        for (const int c : col)
            valorGuardado::grava(registro, q.value(c));
        // lugar throws if the record cannot be packed.
        e.setRegistro(lugar(m_spool, registro));
        m_entradas.push_back(e);
    }
    // Not stable: entries with the same key lose their read order here, which antes restores later
    // through the record's place.
    std::sort(m_entradas.begin(), m_entradas.end(), antesPorChave);
}

std::vector<std::pair<qint32, qint32>> Mes::faixas() const {
    std::vector<std::pair<qint32, qint32>> out;
    for (const Entrada& e : m_entradas) {
        // Extends the last range while the next key is within kSaltoFaixa of its end: keys 10, 50,
        // 200 give (10,50) and (200,200), since 50 - 10 = 40 and 200 - 50 = 150. The qint64 keeps
        // the subtraction from overflowing; no entries give no ranges.
        if (!out.empty() && qint64(e.pkemp) - out.back().second <= kSaltoFaixa)
            out.back().second = e.pkemp;
        else
            out.emplace_back(e.pkemp, e.pkemp);
    }
    return out;
}

void Mes::leEmpenhos(db::Statement& q) {
    // Columns are looked up on the first call only; later ranges' statements must have the same
    // layout.
    if (m_colAnterior.empty()) {
        m_colFicha = empenhos::coluna(q, "FICHA");
        m_colPkemp = empenhos::coluna(q, "PKEMP");
        m_colNroEmpenho = empenhos::coluna(q, kNomesProprias[NroEmpenhoProprio]);
        m_colDtEmpenho = empenhos::coluna(q, kNomesProprias[DtEmpenhoProprio]);
        m_colCodif = empenhos::coluna(q, kNomesProprias[CodifProprio]);
        for (const Propria p : kDoEmpenhoAnterior)
            m_colAnterior.push_back(empenhos::coluna(q, kNomesProprias[p]));
    }
    QByteArray registro;
    while (q.next()) {
        const qint32 pkemp = qint32(q.value(m_colPkemp).toLongLong());
        auto [primeira, fim] = daChave(pkemp);
        // A commitment with none of the month's liquidations is skipped.
        if (primeira == fim)
            continue;
        const qint64 numeroFicha = q.value(m_colFicha).toLongLong();
        const auto f = m_fichas.constFind(numeroFicha);
        if (f == m_fichas.cend())
            continue;
        // Both flags give '3', exercise alone '1', carried-over alone '2'; neither leaves the
        // entries at 0, and they are dropped by ordena.
        const char tipo = f->exercicio && f->anterior ? '3' : f->exercicio ? '1' : f->anterior ? '2' : 0;
        if (tipo == 0)
            continue;
        // The columns of kind 2 only for the fichas of that kind.
        if (f->anterior) {
            registro.clear();
            for (const int c : m_colAnterior)
                valorGuardado::grava(registro, q.value(c));
            // One kind-2 record per commitment, stored with numsub 0 for the lookup in proxima.
            m_anteriores.push_back({pkemp, 0, lugar(m_spool, registro)});
        }
        const QVariant& nroEmpenho = q.value(m_colNroEmpenho);
        const QVariant& dtEmpenho = q.value(m_colDtEmpenho);
        const QVariant& codif = q.value(m_colCodif);
        for (; primeira != fim; ++primeira) {
            primeira->tipo = tipo;
            primeira->ficha = qint32(numeroFicha);
            // The flags let proxima restore nulls instead of writing the zeros stored below.
            primeira->nulos = quint8((nroEmpenho.isNull() ? Entrada::SemEmpenho : 0) |
                                     (dtEmpenho.isNull() ? Entrada::SemDtEmpenho : 0) |
                                     (codif.isNull() ? Entrada::SemCodif : 0));
            primeira->nroEmpenho = qint32(nroEmpenho.toLongLong());
            // The date is kept as a Julian day, with 0 standing for null only together with the
            // SemDtEmpenho flag.
            primeira->dtEmpenho = dtEmpenho.isNull() ? 0 : qint32(dtEmpenho.toDate().toJulianDay());
            primeira->codif = qint32(codif.toLongLong());
        }
    }
}

void Mes::leNotas(db::Statement& q) {
    if (m_colNota.empty()) {
        m_colPkempNota = empenhos::coluna(q, "PKEMP");
        m_colNumsubNota = empenhos::coluna(q, "NUMSUB");
        for (const char* nome : kNomesNota)
            m_colNota.push_back(empenhos::coluna(q, nome));
    }
    QByteArray registro;
    while (q.next()) {
        const qint32 pkemp = qint32(q.value(m_colPkempNota).toLongLong());
        const qint32 numsub = qint32(q.value(m_colNumsubNota).toLongLong());
        Entrada chave;
        chave.pkemp = pkemp;
        chave.numsub = numsub;
        // The binary search needs the key sort leLiquidacoes leaves, so this must run before
        // ordena.
        const auto e = std::lower_bound(m_entradas.begin(), m_entradas.end(), chave, antesPorChave);
        // Invoices of liquidations outside the month, or whose commitment gave no kind, are not
        // spooled.
        if (e == m_entradas.end() || e->pkemp != pkemp || e->numsub != numsub || e->tipo == 0)
            continue;
        registro.clear();
        for (const int c : m_colNota)
            valorGuardado::grava(registro, q.value(c));
        m_notas.push_back({pkemp, numsub, lugar(m_spool, registro)});
    }
}

void Mes::ordena() {
    const size_t lidas = m_entradas.size();
    // Only the entries there before the loop are visited, so the appended copies are not split
    // again.
    for (size_t i = 0; i < lidas; ++i) {
        if (m_entradas[i].tipo == '3') {
            m_entradas[i].tipo = '1';
            Entrada anterior = m_entradas[i];
            anterior.tipo = '2';
            // The kind-2 copy shares the original's record place, so both read the same spooled
            // columns.
            m_entradas.push_back(anterior);
        }
    }
    // Those written under no kind come first, and are dropped; each other is dropped as it is
    // given back, so that the memory of the month's keys goes to what the writing keeps (the
    // log's findings).
    std::sort(m_entradas.begin(), m_entradas.end(), antes);
    // Entries without a kind are the first ones after the sort, since antes puts kind 0 first.
    while (!m_entradas.empty() && m_entradas.front().tipo == 0)
        m_entradas.pop_front();
    // A liquidation's invoices together, in the order they were read.
    std::sort(m_notas.begin(), m_notas.end(), porChave);
    // Sorted by key so proxima can find a commitment's kind-2 record by binary search.
    std::sort(m_anteriores.begin(), m_anteriores.end(), porChave);
}

bool Mes::proxima(Liquidacao& l) {
    if (m_entradas.empty())
        return false;
    // Copied and then removed, so the deque frees its blocks as the file is written.
    const Entrada e = m_entradas.front();
    m_entradas.pop_front();
    std::array<QVariant, Proprias> proprias;
    const QByteArray liquidacao = m_spool.bytes(e.registro().ref());
    const char* p = liquidacao.constData();
    for (const Propria c : kDaLiquidacao)
        proprias[c] = valorGuardado::le(p, liquidacao.constData() + liquidacao.size());
    if (!(e.nulos & Entrada::SemEmpenho))
        proprias[NroEmpenhoProprio] = int(e.nroEmpenho);
    if (!(e.nulos & Entrada::SemDtEmpenho))
        proprias[DtEmpenhoProprio] = QDate::fromJulianDay(e.dtEmpenho);
    if (!(e.nulos & Entrada::SemCodif))
        proprias[CodifProprio] = int(e.codif);
    // Any entry left here has a kind, and leEmpenhos sets the kind only after finding the ficha.
    const Ficha& ficha = *m_fichas.constFind(e.ficha);
    if (ficha.anterior) {
        // The key with numsub 0 matches the record leEmpenhos stored for a carried-over ficha's
        // commitment.
        const auto a =
            std::lower_bound(m_anteriores.begin(), m_anteriores.end(), Nota{e.pkemp, 0, {}}, porLiquidacao);
        const QByteArray anterior = m_spool.bytes(a->registro.ref());
        p = anterior.constData();
        for (const Propria c : kDoEmpenhoAnterior)
            proprias[c] = valorGuardado::le(p, anterior.constData() + anterior.size());
    }
    colunasDoTipo(e.tipo, ficha, proprias, l.v);

    // Without invoices, one row of the invoice columns as the outer join gave it.
    l.notas.clear();
    const auto notas =
        std::equal_range(m_notas.begin(), m_notas.end(), Nota{e.pkemp, e.numsub, {}}, porLiquidacao);
    if (notas.first == notas.second)
        l.notas.push_back({QStringLiteral("0"), QStringLiteral("U"), QVariant(), QVariant(), QVariant()});
    for (auto n = notas.first; n != notas.second; ++n) {
        const QByteArray b = m_spool.bytes(n->registro.ref());
        const char* q = b.constData();
        auto& nota = l.notas.emplace_back();
        // Each value is read in kNomesNota order, one per invoice column.
        for (QVariant& valor : nota)
            valor = valorGuardado::le(q, b.constData() + b.size());
    }
    // Stable, so invoices equal under notaAntes keep the order they were read in.
    std::stable_sort(l.notas.begin(), l.notas.end(), notaAntes);
    return true;
}

std::pair<std::deque<Entrada>::iterator, std::deque<Entrada>::iterator> Mes::daChave(qint32 pkemp) {
    // Needs the entries sorted by commitment key, which holds only between leLiquidacoes and
    // ordena; a key with no entries gives an empty pair.
    const auto primeira = std::partition_point(m_entradas.begin(), m_entradas.end(),
                                               [pkemp](const Entrada& e) { return e.pkemp < pkemp; });
    auto fim = primeira;
    while (fim != m_entradas.end() && fim->pkemp == pkemp)
        ++fim;
    return {primeira, fim};
}

}  // namespace karvo::generator::lqd
