/*
 * Loads one month's payment splits into memory, together with the orders, sub-liquidations,
 * entities, accounts, fichas, creditors and retentions they depend on, and answers the order
 * writers from those tables. Leituras loads lazily: each reader checks its own flag before
 * querying. The first caller that needs splits runs leRateios, which fills m_rateios sorted by key
 * and m_grupos merged by key. liquidacoes, totalOrdem and agrupaMovimentos then walk the ranges
 * that faixa gives. Queries for many keys are batched by porChaves, and porFaixas reads long dense
 * runs of keys with one range query. Order columns are kept serialized in m_colunasDasOrdens and
 * decoded by colunasDaOrdem on demand.
 */
#include "generator/budget/PagamentosDoMes.h"

#include "generator/budget/OrdensPagamento.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/ValorGuardado.h"
#include "platform/db/Statement.h"

namespace karvo::generator::ops {

// The order's own column (produ) is always decoded into v[0]. The kRestos carried-over columns are
// decoded only for a group marked Restos; otherwise they stay null QVariants. The loop calls le on
// the same cursor p, in the order guarda wrote the values.
std::array<QVariant, 1 + kRestos> Leituras::colunasDaOrdem(const GrupoDaOrdem& g) const {
    std::array<QVariant, 1 + kRestos> v;
    const QByteArray produ = m_colunasDasOrdens.bytes(g.produ);
    const char* p = produ.constData();
    v[0] = valorGuardado::le(p, p + produ.size());
    if (g.marcas & RateioMes::Restos) {
        const QByteArray b = m_colunasDasOrdens.bytes(g.restos);
        p = b.constData();
        for (size_t i = 1; i < v.size(); ++i)
            v[i] = valorGuardado::le(p, b.constData() + b.size());
    }
    return v;
}

// Runs the query once per Leituras and returns the cached map on later calls. The map is keyed by
// EMPRESA and holds the treasurer's name and CPF columns.
const QHash<qint64, Leituras::Entidade>& Leituras::entidades() {
    if (!m_entidadesLidas) {
        db::Statement& s = consulta(QStringLiteral("entidades"), [] {
                               return QStringLiteral("SELECT EMPRESA, NOME_TESOU, CPF_TESOU FROM TABEMPRESA");
                           }).executa(m_tx, {});
        while (s.next())
            m_entidades.insert(s.value(0).toLongLong(), {s.value(1), s.value(2)});
        s.close();
        m_entidadesLidas = true;
    }
    return m_entidades;
}

// The first call loads every corrected liquidation of the run's entity into lists keyed by
// (commitment, order). Each call returns a pointer to the list for the pair asked, or nullptr when
// the pair has none.
const QList<LiquidacaoCorrigida>* Leituras::corrigidas(const QVariant& empenho, const QVariant& ordem) {
    if (!m_corrigidasLidas) {
        db::Statement& s = consulta(QStringLiteral("corrigidas"), [] {
                               return kLiquidacoesCorrigidas;
                           }).executa(m_tx, {m_run.ctx().entidade()});
        while (s.next())
            m_corrigidas[{s.value(0).toLongLong(), s.value(1).toLongLong()}].append(
                {s.value(2), s.value(3), Linha(s).decimal("VALORLIQ")});
        m_corrigidasLidas = true;
    }
    const auto it = m_corrigidas.constFind({empenho.toLongLong(), ordem.toLongLong()});
    return it == m_corrigidas.cend() ? nullptr : &it.value();
}

// Returns the liquidations an order pays, one entry per run of alike splits with their values
// summed. "RE" (carried-over) needs the Restos and Positivo marks. Any other tipo needs a budget
// split that has an account. Both need a sub-liquidation, a liquidation and an entity.
QList<LiquidacaoPaga> Leituras::liquidacoes(const QString& tipo, const Chave& chave) {
    leRateios();
    const bool restos = tipo == u"RE";
    const quint16 exige = restos ? RateioMes::ComSubLiquidacao | RateioMes::ComLiquidacao |
                                       RateioMes::ComEntidade | RateioMes::Positivo | RateioMes::Restos
                                 : RateioMes::ComSubLiquidacao | RateioMes::ComLiquidacao |
                                       RateioMes::ComEntidade | RateioMes::ComConta | RateioMes::Orcamentaria;
    struct Paga {
        const RateioMes* r;
        QString numero;
    };
    std::vector<Paga> pagas;
    const int exercicio = m_run.ctx().exercNum();
    for (auto [it, fim] = faixa(chave, true); it != fim; ++it) {
        if (!it->tem(exige))
            continue;
        QString numero;
        // The number is the commitment key followed by the liquidation number as text; for
        // example, pkemp 120 and numLiq 3 give "1203". A carried-over liquidation that is undated
        // or dated outside the run's year uses pkempr instead. It stays empty when pkempr was
        // null.
        if (!restos || (it->dataLiq().isValid() && it->dataLiq().year() == exercicio))
            numero = QString::number(it->pkemp) + QString::number(it->numLiq);
        else if (!(it->marcas & RateioMes::SemPkempr))
            numero = QString::number(it->pkempr) + QString::number(it->numLiq);
        pagas.push_back({&*it, numero});
    }
    // A budget order's by commitment key and liquidation; a carried-over order's by date and
    // number, as the base groups them (by the number's text).
    const auto compara = [restos](const Paga& a, const Paga& b) {
        if (!restos) {
            if (a.r->pkemp != b.r->pkemp)
                return a.r->pkemp < b.r->pkemp ? -1 : 1;
            return a.r->numLiq == b.r->numLiq ? 0 : (a.r->numLiq < b.r->numLiq ? -1 : 1);
        }
        if (const int c = comparaData(a.r->dataLiq(), b.r->dataLiq()))
            return c;
        if (const int c = comparaTexto(a.numero, b.numero))
            return c;
        return a.r->liquidado().compare(b.r->liquidado());
    };
    // stable_sort keeps equal splits in faixa's order. Only the first split of each run supplies
    // the number, the date and the liquidated value.
    std::stable_sort(pagas.begin(), pagas.end(),
                     [&](const Paga& a, const Paga& b) { return compara(a, b) < 0; });
    QList<LiquidacaoPaga> lista;
    // j stops at the end of the run of splits equal to pagas[i], and i jumps there, so each split
    // is summed once. For example, values 10 and 5 with the same pkemp and numLiq give one entry
    // with vinculado 15.
    for (size_t i = 0; i < pagas.size();) {
        Decimal vinculado;
        size_t j = i;
        for (; j < pagas.size() && compara(pagas[i], pagas[j]) == 0; ++j)
            vinculado += pagas[j].r->valor();
        lista.append({pagas[i].numero, dataDe(pagas[i].r->dataLiq()), pagas[i].r->liquidado(), vinculado});
        i = j;
    }
    return lista;
}

// Sums an order's split values, leaving out discounts. "OR" accepts every split because exige is
// 0; other types take only positive ones. The second argument to faixa is true only for "EX".
Decimal Leituras::totalOrdem(const QString& tipo, const Chave& ordem) {
    leRateios();
    Decimal total;
    const quint16 exige = tipo == u"OR" ? 0 : RateioMes::Positivo;
    for (auto [it, fim] = faixa(ordem, tipo == u"EX"); it != fim; ++it)
        if (it->tem(exige) && !(it->marcas & RateioMes::Desconto))
            total += it->valor();
    return total;
}

// Maps a number to its NUMEROPARA for category 1 of the run's entity; the table is read on the
// first call. A text that is not a whole number, or one with no row, gives nullopt. If NUMERODE
// repeats, QHash::insert keeps the last row read.
std::optional<QVariant> Leituras::numeroExtra(const QString& numero) {
    if (!m_extrasLidos) {
        db::Statement& s = consulta(QStringLiteral("extras"), [] {
                               return QStringLiteral(
                                   "SELECT NUMERODE, NUMEROPARA FROM KARVO_MS_EXTRA WHERE EMPRESA = ? "
                                   "AND CATEGORIA = 1");
                           }).executa(m_tx, {m_run.ctx().entidade()});
        while (s.next())
            m_extras.insert(s.value(0).toLongLong(), s.value(1));
        m_extrasLidos = true;
    }
    bool ok = false;
    const qint64 n = numero.toLongLong(&ok);
    const auto it = m_extras.constFind(n);
    if (!ok || it == m_extras.cend())
        return std::nullopt;
    return it.value();
}

// Empty params means the rows are read by key through porChaves. Otherwise one query runs with
// params, and chaves is ignored.
void Leituras::doMesOuPorChaves(const QString& nome, const std::function<QString()>& sql,
                                const QVariantList& params, const std::vector<qint32>& chaves,
                                const std::function<void(db::Statement&)>& linha) {
    if (params.isEmpty()) {
        porChaves(nome, sql, chaves, linha);
        return;
    }
    db::Statement& s = consulta(nome, sql).executa(m_tx, params);
    while (s.next())
        linha(s);
    s.close();
}

// Each execution binds exactly kChavesPorConsulta keys, followed by depois. The last batch is
// padded by repeating its final key; with 10 per query and 23 keys, the third batch binds keys 21
// to 23, then key 23 seven more times. With no keys, nothing is queried.
void Leituras::porChaves(const QString& nome, const std::function<QString()>& sql,
                         const std::vector<qint32>& chaves, const std::function<void(db::Statement&)>& linha,
                         const QVariantList& depois) {
    if (chaves.empty())
        return;
    Detalhe& q = consulta(nome, sql);
    for (size_t i = 0; i < chaves.size(); i += kChavesPorConsulta) {
        QVariantList params;
        for (size_t j = i; j < i + kChavesPorConsulta; ++j)
            params << chaves[std::min(j, chaves.size() - 1)];
        db::Statement& s = q.executa(m_tx, params + depois);
        while (s.next())
            linha(s);
        s.close();
    }
}

// chaves must be ascending, because runs are found by comparing neighbours. For example, keys
// 1,2,4,8,9,10,12,15 have gaps of at most 4, so these 8 keys form one run, read with bounds 1 and
// 15. The range can return keys that are not in the list, so the row callback has to filter them.
void Leituras::porFaixas(const QString& nome, const std::function<QString(bool)>& sql,
                         const std::vector<qint32>& chaves, const QVariantList& depois,
                         const std::function<void(db::Statement&)>& linha) {
    // Keys at most kSalto apart make a run; a run of fewer than kMinimo keys is looked up.
    constexpr qint64 kSalto = 4;
    constexpr size_t kMinimo = 8;
    std::vector<qint32> soltas;
    for (size_t i = 0; i < chaves.size();) {
        size_t j = i + 1;
        // The difference is taken in qint64 so subtracting two qint32 keys cannot overflow.
        while (j < chaves.size() && qint64(chaves[j]) - chaves[j - 1] <= kSalto)
            ++j;
        if (j - i >= kMinimo) {
            // A separate name keeps the range statement apart from the per-key statement
            // registered under nome.
            db::Statement& s = consulta(nome + QStringLiteral(" (faixa)"), [&sql] {
                                   return sql(true);
                               }).executa(m_tx, QVariantList{chaves[i], chaves[j - 1]} + depois);
            while (s.next())
                linha(s);
            s.close();
        } else {
            soltas.insert(soltas.end(), chaves.begin() + qsizetype(i), chaves.begin() + qsizetype(j));
        }
        i = j;
    }
    // Keys that were left out of long runs are read in padded batches; with none, porChaves
    // returns at once.
    porChaves(
        nome, [&sql] { return sql(false); }, soltas, linha, depois);
}

// Columns 0 to 2 are ints and column 3 is a date stored as a Julian day, or kDataNula when
// invalid. Column 4 is a decimal kept as units and scale, and the last field records whether
// column 2 was null. subs is appended to, then sorted by chave and deduplicated, keeping the first
// copy. A sub read both in the month pass and by key therefore stays once.
void Leituras::leSubs(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                      const std::vector<qint32>& chaves, std::vector<SubLida>& subs) {
    const auto linha = [&subs](db::Statement& s) {
        const QDate dataE = s.value(3).toDate();
        const Decimal vadem = empenhos::decimalDe(s.value(4));
        subs.push_back({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(),
                        dataE.isValid() ? qint32(dataE.toJulianDay()) : kDataNula, vadem.units(),
                        qint8(vadem.scale()), s.isNull(2)});
    };
    doMesOuPorChaves(nome, sql, params, chaves, linha);
    std::sort(subs.begin(), subs.end(),
              [](const SubLida& a, const SubLida& b) { return a.chave() < b.chave(); });
    subs.erase(std::unique(subs.begin(), subs.end(),
                           [](const SubLida& a, const SubLida& b) { return a.chave() == b.chave(); }),
               subs.end());
}

// Only a reference to each order's serialized column 1 is kept. Rows are appended to lidas, which
// is then re-sorted by ordpg.
void Leituras::leOrdens(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                        const std::vector<qint32>& chaves, std::vector<OrdemLida>& lidas) {
    const auto linha = [&](db::Statement& s) {
        QByteArray b;
        valorGuardado::grava(b, s.value(1));
        lidas.push_back({s.value(0).toInt(), m_colunasDasOrdens.append(b)});
    };
    doMesOuPorChaves(nome, sql, params, chaves, linha);
    std::sort(lidas.begin(), lidas.end(),
              [](const OrdemLida& a, const OrdemLida& b) { return a.ordpg < b.ordpg; });
}

// Runs once per Leituras. Entities, fichas and accounts are read first, because the marks of each
// split row are built from them.
void Leituras::leRateios() {
    if (m_rateiosLidos)
        return;
    m_rateiosLidos = true;
    entidades();
    leFichas();
    leContas();
    const RunContext& ctx = m_run.ctx();
    // The commitment filter is sorted so that guarda can use binary_search on it.
    std::vector<qint64> filtro(ctx.options.filtroEmpenhos.cbegin(), ctx.options.filtroEmpenhos.cend());
    std::sort(filtro.begin(), filtro.end());
    const QVariantList datas{ctx.dataIni, ctx.dataFim};

    std::vector<OrdemLida> ordensLidas;
    leOrdens(
        QStringLiteral("ordens do mês"), [] { return ordensSql(false); }, datas, {}, ordensLidas);
    m_ordensDoMes.reserve(ordensLidas.size());
    for (const OrdemLida& o : ordensLidas)
        m_ordensDoMes.push_back(o.ordpg);
    ordenaUnicos(m_ordensDoMes);
    // A split without order stands with the order numbered 0, should there be one.
    if (!achaOrdem(ordensLidas, 0))
        leOrdens(
            QStringLiteral("ordens"), [] { return ordensSql(true); }, {}, {0}, ordensLidas);
    std::vector<SubLida> subs;
    leSubs(
        QStringLiteral("sub-liquidações do mês"), [] { return subLiquidacoesSql(false); }, datas, {}, subs);

    std::vector<Lido> pendentes;
    {
        // A split whose order or sub-liquidation was not in the month's reads is set aside in
        // pendentes. All the missing ones are then fetched in batched queries, not row by row.
        db::Statement& s = consulta(QStringLiteral("mês"), [this] {
                               return mesSql(m_run.ctx().options.dotacao2012);
                           }).executa(m_tx, mes());
        Lido l;
        while (s.next()) {
            // l is reset on each row because the previous one may have been moved into pendentes.
            l = Lido();
            RateioMes& r = l.r;
            l.semOrdpg = s.isNull(0);
            r.ordpg = s.value(0).toInt();
            r.nempg = s.value(1).toInt();
            r.pkemp = s.value(2).toInt();
            l.semNumSub = s.isNull(3);
            l.numSub = s.value(3).toInt();
            r.setValor(empenhos::decimalDe(s.value(4)));
            r.setEmissao(s.value(6).toDate());
            const int e = kColunaEmpenho;
            r.pkempr = s.value(e).toInt();
            l.ficha = s.value(e + 1).toInt();
            // The marks combine the row's own (column 7), the marks leFichas read for its ficha,
            // and SemPkempr when the carried-over commitment column is null.
            r.marcas = quint16(s.value(7).toInt() | m_marcasDaFicha.value(l.ficha) |
                               (s.isNull(e) ? RateioMes::SemPkempr : 0));
            const QVariant& empresa = s.value(8);
            l.empresa = empresa.toInt();
            if (!empresa.isNull() && entidades().contains(l.empresa))
                r.marcas |= RateioMes::ComEntidade;
            // The account joined by its number, as the base compares texts: trailing blanks aside.
            const QVariant& conta = s.value(9);
            // Both here and in leContas, the key has its trailing blanks removed, so "12 " and
            // "12" meet. An unknown number gives nullptr through QHash::value.
            l.h = conta.isNull() ? nullptr : m_contas.value(textoDaBase::semBrancosAoFim(conta.toString()));
            if (l.h) {
                r.marcas |= RateioMes::ComConta;
                if (l.h->caixa)
                    r.marcas |= RateioMes::ContaCaixa;
                // Discount splits keep an empty cheque text, and guarda never adds them to the
                // cheque totals.
                if (!(r.marcas & RateioMes::Desconto))
                    l.cheque = textoDaBase::semBrancosAoFim(s.value(5).toString());
                // Document type and number are read only for a known entity on a non-cash account.
                // Cash splits get the constants in guarda.
                if ((r.marcas & RateioMes::ComEntidade) && !l.h->caixa) {
                    l.tipoDocumento = s.value(10).toString().trimmed();
                    l.nrDocumento = s.value(11).toString().trimmed();
                }
            }
            if (!s.isNull(e + 2))
                l.nempg = s.value(e + 2).toLongLong();
            l.semCodif = s.isNull(e + 3);
            l.codif = s.value(e + 3).toInt();
            const QDate dataE = s.value(e + 4).toDate();
            l.dataE = dataE.isValid() ? qint32(dataE.toJulianDay()) : kDataNula;
            if (r.marcas & RateioMes::Restos)
                for (int i = 0; i < kRestos; ++i)
                    l.restos[size_t(i)] = s.value(kColunaRestos + i);
            // An order or a payment outside the month's: the split waits for them.
            if ((!l.semOrdpg && !achaOrdem(ordensLidas, r.ordpg)) || !subsAchadas(l, subs, ordensLidas))
                pendentes.push_back(std::move(l));
            else
                guarda(l, ordensLidas, subs, filtro);
        }
        s.close();
    }
    // Missing orders are fetched first, because the second check passes the enlarged ordensLidas
    // to subsAchadas. Every pending split is then stored whether it was found or not; guarda
    // leaves the marks of what is missing unset.
    if (!pendentes.empty()) {
        std::vector<qint32> faltam;
        for (const Lido& l : pendentes)
            if (!l.semOrdpg && !achaOrdem(ordensLidas, l.r.ordpg))
                faltam.push_back(l.r.ordpg);
        ordenaUnicos(faltam);
        leOrdens(
            QStringLiteral("ordens"), [] { return ordensSql(true); }, {}, faltam, ordensLidas);
        faltam.clear();
        for (const Lido& l : pendentes)
            if (!subsAchadas(l, subs, ordensLidas))
                faltam.push_back(l.r.pkemp);
        ordenaUnicos(faltam);
        leSubs(
            QStringLiteral("sub-liquidações"), [] { return subLiquidacoesSql(true); }, {}, faltam, subs);
        for (Lido& l : pendentes)
            guarda(l, ordensLidas, subs, filtro);
    }
    // The temporary vectors are released and m_textos is closed once every document number has
    // been stored.
    ordensLidas = {};
    subs = {};
    m_textos.fecha();
    // An order whose commitment's creditor is missing makes no group.
    leCredores();
    // A creditor that no query returned takes the group out.
    std::erase_if(m_grupos, [this](const GrupoDaOrdem& g) { return !m_credores.contains(g.codif); });
    // The groups in the file's order, those of one key summed.
    std::sort(m_grupos.begin(), m_grupos.end(),
              [](const GrupoDaOrdem& a, const GrupoDaOrdem& b) { return a.chave() < b.chave(); });
    // Groups with equal keys sit next to each other after the sort and are merged in place. For
    // example, values 30 and 20 under one key become a single group worth 50, and the other fields
    // are kept from the first group.
    size_t unidos = 0;
    for (size_t i = 0; i < m_grupos.size(); ++i) {
        if (unidos > 0 && m_grupos[unidos - 1].chave() == m_grupos[i].chave())
            m_grupos[unidos - 1].valor += m_grupos[i].valor;
        else
            m_grupos[unidos++] = m_grupos[i];
    }
    m_grupos.resize(unidos);
    m_grupos.shrink_to_fit();
    // Splits of one order and commitment give the same details in any order: sorted in place.
    std::sort(m_rateios.begin(), m_rateios.end(),
              [](const RateioMes& a, const RateioMes& b) { return a.chave() < b.chave(); });
}

// Follows the split's numSub to its sub-liquidation, and from that sub's numLiq to the
// liquidation, which supplies the date and the liquidated value. ComSubLiquidacao and
// ComLiquidacao are added only when each step is found.
void Leituras::guarda(Lido& l, const std::vector<OrdemLida>& ordensLidas, const std::vector<SubLida>& subs,
                      const std::vector<qint64>& filtro) {
    constexpr quint16 kParaMovimento =
        RateioMes::ComOrdem | RateioMes::ComSubLiquidacao | RateioMes::ComEntidade | RateioMes::ComConta;
    constexpr quint16 kCaixa = kParaMovimento | RateioMes::Positivo | RateioMes::ContaCaixa;
    RateioMes& r = l.r;
    if (const SubLida* c = l.semNumSub ? nullptr : achaSub(subs, r.pkemp, l.numSub)) {
        r.marcas |= RateioMes::ComSubLiquidacao;
        r.numLiq = c->numLiq;
        if (const SubLida* z = c->semNumLiq ? nullptr : achaSub(subs, r.pkemp, c->numLiq)) {
            r.marcas |= RateioMes::ComLiquidacao;
            r.jdDataLiq = z->dataE;
            r.unidadesLiquidado = z->unidades;
            r.escalaLiquidado = z->escala;
        }
    }
    const OrdemLida* o = l.semOrdpg ? nullptr : achaOrdem(ordensLidas, r.ordpg);
    Conta* h = l.h;
    // A split gets ComOrdem unless it is on a cash account and has no order read. A non-cash split
    // gets ComOrdem even when its order is missing.
    if (!(h && h->caixa && !o))
        r.marcas |= RateioMes::ComOrdem;
    const bool desconto = r.marcas & RateioMes::Desconto;
    // Cheque totals are keyed by cheque text: first sums every non-discount split with an account,
    // and second sums only the positive ones.
    if (r.tem(RateioMes::ComConta) && !desconto) {
        std::pair<Decimal, Decimal>& cheque = m_cheques[l.cheque];
        cheque.first += r.valor();
        if (r.marcas & RateioMes::Positivo)
            cheque.second += r.valor();
    }
    if (r.tem(kCaixa) && !desconto)
        m_caixa += r.valor();
    // kParaMovimento includes ComConta, so h is non-null here.
    if (r.tem(kParaMovimento)) {
        const QString empresa = QString::number(l.empresa);
        if (h->caixa) {
            r.c = contaFonte(*h, empresa, QStringView(ordens::kTipoDocumentoCaixa).toString());
            // While m_documentoCaixa still has a default Ref's tamanho, the cash number has not
            // been stored yet. After the first store, every cash split shares that one Ref.
            if (m_documentoCaixa.tamanho == Textos::Ref().tamanho)
                m_documentoCaixa = m_textos.guarda(QStringView(ordens::kNumeroDocumentoCaixa).toString());
            r.nrDocumento = m_documentoCaixa;
        } else {
            r.c = contaFonte(*h, empresa, l.tipoDocumento);
            r.nrDocumento = m_textos.guarda(l.nrDocumento);
        }
    }
    // A positive split of some kind makes its order's group: not when its order, entity or
    // creditor is missing, nor a commitment the filter leaves out.
    const quint16 tipos = r.marcas & (RateioMes::Orcamentaria | RateioMes::Restos | RateioMes::Extra);
    // A group needs a budget, carried-over or extra kind, a positive value, an entity, an order
    // read, and a creditor code. When a filter is set, the commitment number must also be non-null
    // and listed in it.
    if (tipos && (r.marcas & RateioMes::Positivo) && (r.marcas & RateioMes::ComEntidade) && o &&
        !l.semCodif &&
        (filtro.empty() ||
         (l.nempg != kNempgNulo && std::binary_search(filtro.cbegin(), filtro.cend(), l.nempg)))) {
        GrupoDaOrdem g;
        g.nempg = l.nempg;
        g.ordpg = r.ordpg;
        g.data = r.jdEmissao;
        g.pkemp = r.pkemp;
        g.empresa = l.empresa;
        g.marcas = tipos;
        g.valor = r.valor();
        g.ficha = l.ficha;
        g.codif = l.codif;
        g.dataE = l.dataE;
        g.produ = o->produ;
        if (tipos & RateioMes::Restos) {
            // The splits of one commitment mostly come together: its columns are put aside once.
            if (m_restosAnterior.first == r.pkemp) {
                g.restos = m_restosAnterior.second;
            } else {
                QByteArray b;
                for (const QVariant& v : l.restos)
                    valorGuardado::grava(b, v);
                g.restos = m_colunasDasOrdens.append(b);
                m_restosAnterior = {r.pkemp, g.restos};
            }
        }
        m_grupos.push_back(g);
    }
    // Every split is kept, including those that make no group.
    m_rateios.push_back(r);
}

// For each ficha, column 1 holds its marks and columns 2 to 9 its eight stored values. A repeated
// ficha overwrites the earlier row.
void Leituras::leFichas() {
    db::Statement& s = consulta(QStringLiteral("fichas"), [] {
                           return fichasSql();
                       }).executa(m_tx, {m_run.ctx().entidade()});
    while (s.next()) {
        const qint32 ficha = s.value(0).toInt();
        m_marcasDaFicha.insert(ficha, quint16(s.value(1).toInt()));
        std::array<QVariant, 8>& f = m_fichas[ficha];
        for (int i = 0; i < 8; ++i)
            f[size_t(i)] = s.value(2 + i);
    }
    s.close();
}

// Linha is bound once before the loop and read by column name on each row. m_contas maps the
// trimmed column-0 number to the element just added.
void Leituras::leContas() {
    db::Statement& s =
        consulta(QStringLiteral("contas"), [this] { return contasSql(m_run); }).executa(m_tx, {});
    const Linha l(s);
    while (s.next()) {
        Conta& c = m_conta.emplace_back(Conta{l.texto("BANCO"),
                                              l.texto("AGENCIA"),
                                              l.texto("CONTACORRENTE"),
                                              l.texto("TIPOCONTA"),
                                              l.texto("FONTERECURSO"),
                                              s.value(u"CAIXA").toInt() == 1,
                                              {}});
        m_contas.insert(textoDaBase::semBrancosAoFim(s.value(0).toString()), &c);
    }
    s.close();
}

// Reads the creditors of the distinct codif values of the groups, in batches padded the same way
// as porChaves. With no groups, no query runs.
void Leituras::leCredores() {
    std::vector<qint32> codigos;
    codigos.reserve(m_grupos.size());
    for (const GrupoDaOrdem& g : m_grupos)
        codigos.push_back(g.codif);
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    Detalhe& q = consulta(QStringLiteral("credores"), [] { return credoresSql(); });
    for (size_t i = 0; i < codigos.size(); i += kCredoresPorConsulta) {
        QVariantList params;
        for (size_t j = i; j < i + kCredoresPorConsulta; ++j)
            params << codigos[std::min(j, codigos.size() - 1)];
        db::Statement& s = q.executa(m_tx, params);
        while (s.next())
            m_credores.insert(s.value(0).toInt(), {s.value(1), s.value(2), s.value(3)});
        s.close();
    }
}

// Groups the qualifying splits of a key into movements. Each split needs an order,
// sub-liquidation, entity, account and the mark of tipo, and a positive value unless tipo is "OR".
// With semValores, discounts are kept, and the count and total are left at zero.
QList<Movimento> Leituras::agrupaMovimentos(const QString& tipo, const Chave& chave, bool semValores) {
    quint16 exige = RateioMes::ComOrdem | RateioMes::ComSubLiquidacao | RateioMes::ComEntidade |
                    RateioMes::ComConta | marcaDoTipo(tipo);
    if (tipo != u"OR")
        exige |= RateioMes::Positivo;
    struct Parte {
        const RateioMes* r;
        QString nrDocumento;
    };
    std::vector<Parte> partes;
    for (auto [it, fim] = faixa(chave, !semValores || tipo != u"EX"); it != fim; ++it)
        if (it->tem(exige) && (semValores || !(it->marcas & RateioMes::Desconto)))
            partes.push_back({&*it, m_textos.texto(it->nrDocumento)});
    // By account, source, document and date; where those are alike, by entity, account class and
    // document type, as the base groups them.
    const auto compara = [](const Parte& a, const Parte& b) {
        const ContaFonte& x = *a.r->c;
        const ContaFonte& y = *b.r->c;
        for (const auto& [p, q] :
             {std::pair{&x.banco, &y.banco}, std::pair{&x.agencia, &y.agencia}, std::pair{&x.conta, &y.conta},
              std::pair{&x.fonte, &y.fonte}, std::pair{&a.nrDocumento, &b.nrDocumento}})
            if (const int c = comparaTexto(*p, *q))
                return c;
        if (const int c = comparaData(a.r->emissao(), b.r->emissao()))
            return c;
        const qint64 ex = x.empresa.toLongLong(), ey = y.empresa.toLongLong();
        if (ex != ey)
            return ex < ey ? -1 : 1;
        if (const int c = comparaTexto(x.tipoConta, y.tipoConta))
            return c;
        return comparaTexto(x.tipoDocumento, y.tipoDocumento);
    };
    std::stable_sort(partes.begin(), partes.end(),
                     [&](const Parte& a, const Parte& b) { return compara(a, b) < 0; });
    QList<Movimento> lista;
    for (size_t i = 0; i < partes.size();) {
        Decimal associado;
        size_t j = i;
        for (; j < partes.size() && compara(partes[i], partes[j]) == 0; ++j)
            associado += partes[j].r->valor();
        const RateioMes& r = *partes[i].r;
        // j - i is the number of splits merged into this movement.
        lista.append({r.c, partes[i].nrDocumento, dataDe(r.emissao()), semValores ? 0 : qint64(j - i),
                      semValores ? Decimal() : associado});
        i = j;
    }
    return lista;
}

// The flag is set before reading. An entity missing from the register still closes every PorOrdem,
// so the lists are left empty.
void Leituras::leRetencoes() {
    m_retencoesLidas = true;
    leRateios();
    // An entity missing from the register has no retentions.
    if (!entidades().contains(m_run.ctx().entidade().toLongLong())) {
        for (PorOrdem<Retencao>& r : m_retencoes)
            r.fecha();
        return;
    }
    // The retentions of the liquidations each order of the month pays.
    struct Retida {
        qint32 ordpg;
        qint64 nempg;  // kNempgNulo: null, first
        QString tipo;
        int marcas;
        Decimal valor;
    };
    std::vector<Retida> linhas;
    porFaixas(
        QStringLiteral("retenções"), [](bool faixa) { return retencoesSql(faixa); }, m_ordensDoMes,
        {m_run.ctx().entidade()},
        [&](db::Statement& s) {
            const qint32 ordpg = s.value(0).toInt();
            // A range query can return orders outside the month; those rows are dropped.
            if (!std::binary_search(m_ordensDoMes.cbegin(), m_ordensDoMes.cend(), ordpg))
                return;
            linhas.push_back({ordpg, s.isNull(1) ? kNempgNulo : s.value(1).toLongLong(),
                              s.value(2).toString().trimmed(), s.value(3).toInt(),
                              empenhos::decimalDe(s.value(4))});
        });
    // By order, commitment, type and kinds, as the base groups and orders them, those alike summed.
    const auto compara = [](const Retida& a, const Retida& b) {
        if (a.ordpg != b.ordpg)
            return a.ordpg < b.ordpg ? -1 : 1;
        if (a.nempg != b.nempg)
            return a.nempg < b.nempg ? -1 : 1;
        if (const int c = comparaTexto(a.tipo, b.tipo))
            return c;
        return a.marcas == b.marcas ? 0 : (a.marcas < b.marcas ? -1 : 1);
    };
    std::sort(linhas.begin(), linhas.end(),
              [&](const Retida& a, const Retida& b) { return compara(a, b) < 0; });
    struct Pendente {
        Chave chave;
        Retencao r;
        bool tem = false;
    };
    // Bit k of marks sends a retention to m_retencoes[k]; rows that follow with the same key and
    // type add into the pending one. For example, (order 5, commitment 7, "01", marks 1, 10) then
    // the same with marks 3 and value 4 leaves 14 pending in slot 0 and 4 pending in slot 1. Extra
    // retentions are summed per type for each order and flushed under {order, 0} when the order
    // changes.
    Pendente pendentes[2];
    std::map<QString, Decimal> extra;
    qint64 ordemExtra = 0;
    const auto fechaPendente = [&](int k) {
        if (pendentes[k].tem)
            m_retencoes[k].append(pendentes[k].chave, pendentes[k].r);
        pendentes[k].tem = false;
    };
    const auto fechaExtra = [&] {
        for (const auto& [tipo, valor] : extra)
            m_retencoes[2].append({ordemExtra, 0}, {tipo, valor});
        extra.clear();
    };
    for (size_t i = 0; i < linhas.size();) {
        const Retida& l = linhas[i];
        Decimal valor;
        size_t j = i;
        for (; j < linhas.size() && compara(l, linhas[j]) == 0; ++j)
            valor += linhas[j].valor;
        i = j;
        // A null commitment is written as 0 in the key.
        const Chave chave{l.ordpg, l.nempg == kNempgNulo ? 0 : l.nempg};
        const QString& tipo = l.tipo;
        const int marcas = l.marcas;
        for (int k = 0; k < 2; ++k) {
            if (!(marcas & (1 << k)))
                continue;
            Pendente& p = pendentes[k];
            if (p.tem && p.chave == chave && p.r.tipo == tipo) {
                p.r.valor += valor;
                continue;
            }
            fechaPendente(k);
            p = {chave, {tipo, valor}, true};
        }
        if (marcas & RateioMes::Extra) {
            if (!extra.empty() && ordemExtra != chave.first)
                fechaExtra();
            ordemExtra = chave.first;
            extra[tipo] += valor;
        }
    }
    // Flushes what the last rows left pending, before every list is closed.
    fechaPendente(0);
    fechaPendente(1);
    fechaExtra();
    for (PorOrdem<Retencao>& r : m_retencoes)
        r.fecha();
}

// Returns the ContaFonte already made for this account, entity and document type. Otherwise it
// creates one in m_contaFonte and records it on the account, so equal combinations share one
// pointer.
const ContaFonte* Leituras::contaFonte(Conta& h, const QString& empresa, const QString& tipoDocumento) {
    for (const Conta::Fonte& f : h.fontes)
        if (f.empresa == empresa && f.tipoDocumento == tipoDocumento)
            return f.c;
    const ContaFonte* nova = &m_contaFonte.emplace_back(
        ContaFonte{empresa, h.banco, h.agencia, h.conta, h.tipoConta, h.fonte, tipoDocumento});
    h.fontes.push_back({empresa, tipoDocumento, nova});
    return nova;
}

}  // namespace karvo::generator::ops
