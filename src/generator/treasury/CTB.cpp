// CTB: the bank and cash accounts of the entity in the reference month. Grouped reads of the
// movements and transfers are staged in memory; the records are written after the last one.
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/treasury/SaldosCtb.h"
#include "generator/treasury/TreasuryWriters.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <array>
#include <map>
#include <optional>

namespace karvo::generator {

using enum RetKind;
using ctb::ContaCtb;
using ctb::Saldos;

namespace {

// The run's organ and unit, at the head of every record.
Campos orgaoUnidade() {
    return {
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
    };
}
// The four amounts of an account, or of one of its sources.
Campos montantes(int larguraFinal) {
    return {
        campo(QStringLiteral("Saldo Inicial"), V, 13),
        campo(QStringLiteral("Valor das Entradas"), V, 13),
        campo(QStringLiteral("Valor das Saídas"), V, 13),
        campo(QStringLiteral("Saldo Final"), V, larguraFinal),
    };
}
// The six totals of the organ and unit, or of one source: start of the exercise, then end of the
// month, each as cash, bank and linked.
Campos totais() {
    return {
        campo(QStringLiteral("Saldo do Exercício Anterior - Caixa"), V, 13),
        campo(QStringLiteral("Saldo do Exercício Anterior - Banco"), V, 13),
        campo(QStringLiteral("Saldo do Exercício Anterior - Vinculado"), V, 13),
        campo(QStringLiteral("Saldo para o Mês Seguinte - Caixa"), V, 13),
        campo(QStringLiteral("Saldo para o Mês Seguinte - Banco"), V, 13),
        campo(QStringLiteral("Saldo para o Mês Seguinte - Vinculado"), V, 13),
    };
}

// The court identity of an account (ctb::ContaCtb, its codes already made digits by StrZero), which
// its record 10 and its records 11 repeat.
const Campos kConta{
    ultimosDigitos(QStringLiteral("Banco"), 3),           ultimosDigitos(QStringLiteral("Agência"), 4),
    ultimosDigitos(QStringLiteral("Conta Corrente"), 12), campo(QStringLiteral("Dígito Verificador"), S, 1),
    ultimosDigitos(QStringLiteral("Tipo da Conta"), 2),
};
const Campos kFonte{campo(QStringLiteral("Fonte de Recursos"), N, 6)};

// Record 10: a court account and its amounts in the month.
const RecordLayout kReg10{"10",
                          orgaoUnidade() + Campos{bloco(kConta)} + montantes(13) + Campos{emBranco(10)}};
// Record 11: one source of funds of the account; no filler, its final balance is wider instead.
const RecordLayout kReg11{"11", orgaoUnidade() + Campos{bloco(kConta)} + kFonte + montantes(17)};
// Record 90: the totals of the run's organ and unit.
const RecordLayout kReg90{"90", orgaoUnidade() + totais() + Campos{emBranco(6)}};
// Record 91: the same totals per source of funds.
const RecordLayout kReg91{"91", orgaoUnidade() + kFonte + totais()};
const FileLayout kCtb{"CTB", {&kReg10, &kReg11, &kReg90, &kReg91}};

const QString kColunasConta = QStringLiteral(
    "%1.conta, %1.agencia, %1.banco, %1.agencia_xml, %1.conta_xml, %1.DV_Conta_xml, %1.classpi, ");
const QString kAbertaEm = QStringLiteral(" AND ( (con.DATA_ENCERRA IS NULL) OR (con.DATA_ENCERRA >= ?) ) ");

// Balances of the movements of a period by detail (credit less debit, a missing side counting as
// zero). The base sorts the movements it sums: pass 1 sums the months before the month one at a
// time, a sort that stays within a month's movements, where every movement since 1 January at once
// was held in memory.
QString saldosSql(const char* periodo) {
    return QStringLiteral(
               "SELECT cai.contad, sum(CAST(COALESCE(cai.credi, 0) AS NUMERIC(14,2))) - "
               "sum(CAST(COALESCE(cai.Debit, 0) AS NUMERIC(14,2))) FROM ORDCAI cai WHERE cai.DTLAN ") +
           QString::fromLatin1(periodo) + QStringLiteral(" GROUP BY cai.contad");
}
// The entity's open account details, read once: the columns pass 1 groups its balances by (the
// account's seven and the source code), then the detail.
QString detalhesSql() {
    return QStringLiteral("SELECT ") + kColunasConta.arg(QStringLiteral("con")) +
           QStringLiteral(
               "cod.fongrupo||cod.foncodigo||cod.vingrupo as codFonteRecurso, cod.contad "
               "FROM DESCON_DETALHE cod INNER JOIN DESCON con ON con.conta = cod.conta "
               "WHERE con.empresa = ?") +
           kAbertaEm;
}

// The month's movements that count (pass 3), each with its entry and exit, in the order the base
// finds them: the program sums them by detail and account. Sorting the month's movements to sum
// them held them all in memory and took longer than reading them. A movement without description
// counts: only those whose description begins "Receita Desc." and the discount rows are left out.
const QString kMovimentosDoMes = QStringLiteral(
    "SELECT cai.contad, cai.conta, "
    "CAST(CASE WHEN cai.Credi > 0 THEN cai.Credi WHEN cai.Debit < 0 THEN -cai.Debit ELSE 0 END "
    "AS NUMERIC(14,2)) as vlEntradas, "
    "CAST(CASE WHEN cai.Credi < 0 THEN -cai.Credi WHEN cai.Debit > 0 THEN cai.Debit ELSE 0 END "
    "AS NUMERIC(14,2)) as vlSaidas FROM ORDCAI cai "
    "WHERE (cai.NOME IS NULL OR NOT (cai.NOME LIKE 'Receita Desc.%')) "
    "AND (cai.cheqn <> 'DESCON' or cai.cheqn is null) AND cai.DTLAN BETWEEN ? AND ?");
// The entity's open accounts and every detail's source, read once to join the month's sums to.
QString contasAbertasSql() {
    return QStringLiteral("SELECT ") + kColunasConta.arg(QStringLiteral("con")).chopped(2) +
           QStringLiteral(" FROM DESCON con WHERE con.empresa = ?") + kAbertaEm;
}
const QString kFontesDosDetalhes =
    QStringLiteral("SELECT cod.contad, cod.fongrupo||cod.foncodigo||cod.vingrupo FROM DESCON_DETALHE cod");

// Transfers of the month between accounts of the entity (passes 4 and 5), on the origin account
// with the destination's source.
QString transferenciaSql(const char* condicao) {
    return QStringLiteral("SELECT ") + kColunasConta.arg(QStringLiteral("O")) +
           QStringLiteral(
               "DL.fongrupo||DL.foncodigo||DL.vingrupo as codFonteRecurso, "
               "sum(CAST(t.Valor AS NUMERIC(14,2))) as vlEntradas, "
               "sum(CAST(t.Valor AS NUMERIC(14,2))) as vlSaidas "
               "FROM TRANSFERENCIA T LEFT JOIN DESCON_DETALHE OL ON OL.CONTAD = T.CONTADORIGEM "
               "LEFT JOIN DESCON O ON O.CONTA = OL.CONTA "
               "LEFT JOIN DESCON_DETALHE DL ON DL.CONTAD = T.CONTADDESTINO "
               "LEFT JOIN DESCON D ON D.CONTA = DL.CONTA "
               "WHERE O.EMPRESA = ? AND D.EMPRESA = ? AND T.DTLAN BETWEEN ? AND ? AND ") +
           QString::fromLatin1(condicao) + QStringLiteral(" group by 1,2,3,4,5,6,7,8 order by 1");
}

const char* const kMesmaContaEFonte =
    "(OL.fongrupo||OL.foncodigo||OL.vingrupo = DL.fongrupo||DL.foncodigo||DL.vingrupo) "
    "AND (o.conta_xml||O.dv_conta_xml = d.conta_xml||d.dv_conta_xml) AND (o.classpi = d.classpi)";
const char* const kOutraContaEFonte =
    "( ( O.CONTA_XML IS NULL OR D.CONTA_XML IS NULL ) OR (O.CONTA_XML <> D.CONTA_XML ) ) "
    "AND (OL.fongrupo||OL.foncodigo||OL.vingrupo <> DL.fongrupo||DL.foncodigo||DL.vingrupo)";

ContaCtb identidade(const dataset::DataSet& q, const QString& contaTce) {
    const auto t = [&q](const char* name) { return q.asString(QString::fromLatin1(name)); };
    return ctb::identidadeCtb({t("CLASSPI"), t("BANCO"), t("AGENCIA"), t("AGENCIA_XML"), t("CONTA"),
                               t("CONTA_XML"), t("DV_CONTA_XML")},
                              contaTce);
}

// Runs one pass: its query into CdsAux, then `row` for every grouped row.
template <typename Row>
void passe(GenerationRun& run, const QString& sql, const QVariantList& params, Row row) {
    dataset::DataSet& q = run.ExecutaSQL(sql, params);
    const QString& contaTce = run.ctx().contaTce;
    run.percorre(q, [&] { row(identidade(q, contaTce), q.asString(QStringLiteral("CODFONTERECURSO")), q); });
}

// The same change on the account's record 10 row and its record 11 row of the source.
template <typename Change>
void altera(ctb::SaldosCtb& saldos, const ContaCtb& conta, const QString& fonte, Change change) {
    change(saldos.conta(conta));
    change(saldos.fonte(conta, fonte));
}

// The columns passes 1 and 3 group by: the account's seven and the source code.
using ColunasDoGrupo = std::array<QVariant, 8>;

// Rows of equal columns are one group, their texts compared as the base does (blank-padded); null
// only equals null.
struct OrdemDoGrupo {
    bool operator()(const ColunasDoGrupo& a, const ColunasDoGrupo& b) const {
        for (size_t i = 0; i < a.size(); ++i) {
            const bool nuloA = a[i].isNull();
            const bool nuloB = b[i].isNull();
            if (nuloA || nuloB) {
                if (nuloA != nuloB)
                    return nuloA;
                continue;
            }
            if (const int c = textoDaBase::compara(a[i].toString(), b[i].toString()); c != 0)
                return c < 0;
        }
        return false;
    }
};

struct MovimentoDoGrupo {
    Decimal entradas, saidas;
};
using MovimentosDoMes = std::map<ColunasDoGrupo, MovimentoDoGrupo, OrdemDoGrupo>;

// Adds a period's balances by detail.
void somaPorDetalhe(db::Statement& q, QHash<qint32, Decimal>& somas) {
    while (q.next()) {
        const QVariant& detalhe = q.value(0);
        if (!detalhe.isNull())  // joins no detail
            somas[detalhe.toInt()] += q.value(1).value<Decimal>();
    }
}

// Pass 1's balances of a group: its movements before the month, and those of 1 January (none
// when none of its details moved on that day).
struct SaldoDoGrupo {
    Decimal inicial;
    std::optional<Decimal> anterior;
};
using SaldosIniciais = std::map<ColunasDoGrupo, SaldoDoGrupo, OrdemDoGrupo>;

// Runs `q`, whose text is `sql`, echoing it to the SQL tab first.
void ecoaEExecuta(GenerationRun& run, db::Transaction& tx, db::Statement& q, const QString& sql,
                  const QVariantList& params) {
    run.EcoSQL(sql, params);
    q.execute(tx, params);
}

// Passes 1 and 2: the balances before the month by detail, a month at a time, and of 1 January,
// then by the details' account and source.
SaldosIniciais saldosIniciais(GenerationRun& run, const QDate& abertura, const QDate& inicio,
                              const QVariant& entidade) {
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    QHash<qint32, Decimal> antes;
    QHash<qint32, Decimal> doDiaUm;
    {
        // The first month takes what is dated before it too.
        QDate ate = std::min(abertura.addMonths(1), inicio);
        const QString primeiro = saldosSql("< ?");
        db::Statement q(run.db(), primeiro);
        ecoaEExecuta(run, tx, q, primeiro, {ate});
        somaPorDetalhe(q, antes);
        const QString mes = saldosSql(">= ? AND cai.DTLAN < ?");
        db::Statement m(run.db(), mes);
        for (QDate de = ate; de < inicio; de = ate) {
            ate = std::min(de.addMonths(1), inicio);
            ecoaEExecuta(run, tx, m, mes, {de, ate});
            somaPorDetalhe(m, antes);
        }
        const QString dia = saldosSql("= ?");
        db::Statement d(run.db(), dia);
        ecoaEExecuta(run, tx, d, dia, {abertura});
        somaPorDetalhe(d, doDiaUm);
    }
    SaldosIniciais grupos;
    const QString sql = detalhesSql();
    db::Statement q(run.db(), sql);
    ecoaEExecuta(run, tx, q, sql, {entidade, inicio});
    while (q.next()) {
        const qint32 detalhe = q.value(8).toInt();
        const auto saldo = antes.constFind(detalhe);
        if (saldo == antes.cend())
            continue;  // no movement before the month
        ColunasDoGrupo colunas;
        for (size_t i = 0; i < colunas.size(); ++i)
            colunas[i] = q.value(int(i));
        SaldoDoGrupo& grupo = grupos.try_emplace(std::move(colunas)).first->second;
        grupo.inicial += *saldo;
        if (const auto doDia = doDiaUm.constFind(detalhe); doDia != doDiaUm.cend())
            grupo.anterior = grupo.anterior ? *grupo.anterior + *doDia : *doDia;
    }
    tx.commit();
    return grupos;
}

// The account and source of a group.
std::pair<ContaCtb, QString> contaEFonte(const ColunasDoGrupo& c, const QString& contaTce) {
    const auto t = [&c](size_t i) { return c[i].toString(); };
    return {ctb::identidadeCtb({t(6), t(2), t(1), t(3), t(0), t(4), t(5)}, contaTce), t(7)};
}

// Pass 3: the month's entries and exits by detail and account, joined to the entity's open accounts
// and the details' sources, then by account and source.
MovimentosDoMes movimentosDoMes(GenerationRun& run, const QDate& inicio, const QDate& fim,
                                const QVariant& entidade) {
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    // The account as the base matches it: trailing blanks aside.
    QHash<QPair<qint32, QString>, MovimentoDoGrupo> porDetalhe;
    {
        db::Statement q(run.db(), kMovimentosDoMes);
        ecoaEExecuta(run, tx, q, kMovimentosDoMes, {inicio, fim});
        while (q.next()) {
            const QVariant& detalhe = q.value(0);
            const QVariant& conta = q.value(1);
            if (detalhe.isNull() || conta.isNull())
                continue;  // joins no account
            MovimentoDoGrupo& soma =
                porDetalhe[{detalhe.toInt(), textoDaBase::semBrancosAoFim(conta.toString())}];
            soma.entradas += q.value(2).value<Decimal>();
            soma.saidas += q.value(3).value<Decimal>();
        }
    }
    QHash<QString, ColunasDoGrupo> contas;  // the seven columns of each account
    {
        const QString sql = contasAbertasSql();
        db::Statement q(run.db(), sql);
        ecoaEExecuta(run, tx, q, sql, {entidade, inicio});
        while (q.next()) {
            ColunasDoGrupo colunas;
            for (size_t i = 0; i < 7; ++i)
                colunas[i] = q.value(int(i));
            contas.insert(textoDaBase::semBrancosAoFim(q.value(0).toString()), colunas);
        }
    }
    QHash<qint32, QVariant> fontes;
    {
        db::Statement q(run.db(), kFontesDosDetalhes);
        ecoaEExecuta(run, tx, q, kFontesDosDetalhes, {});
        while (q.next())
            fontes.insert(q.value(0).toInt(), q.value(1));
    }
    tx.commit();

    MovimentosDoMes grupos;
    for (auto it = porDetalhe.cbegin(); it != porDetalhe.cend(); ++it) {
        const auto fonte = fontes.constFind(it.key().first);
        const auto conta = contas.constFind(it.key().second);
        if (fonte == fontes.cend() || conta == contas.cend())
            continue;
        ColunasDoGrupo colunas = *conta;
        colunas[7] = *fonte;
        MovimentoDoGrupo& grupo = grupos.try_emplace(std::move(colunas)).first->second;
        grupo.entradas += it->entradas;
        grupo.saidas += it->saidas;
    }
    return grupos;
}

Valores valores(const Saldos& s) {
    return {s.inicial, s.entradas, s.saidas, s.final};
}

Valores valores(const ctb::Totais& t) {
    return {t.anteriorCaixa, t.anteriorBanco, t.anteriorVinculado, t.mesCaixa, t.mesBanco, t.mesVinculado};
}

}  // namespace

void ANEXO_II_CTB(GenerationRun& run) {
    if (!run.Criar_Arquivo(kCtb))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(QStringLiteral("10 – Contas Bancárias/Caixa"));
    // January's first day carries the opening balances: the month then begins on the 2nd.
    const QDate inicio = ctx.mes == u"01" ? QDate(ctx.exercNum(), 1, 2) : ctx.dataIni;
    const QDate fim = ctx.dataFim;
    const QDate abertura(ctx.exercNum(), 1, 1);
    const QVariant entidade = ctx.entidade();
    ctb::SaldosCtb saldos;
    // Adds entries and exits to the account and its source (sinal -1 takes them off).
    const auto movimenta = [&saldos](const ContaCtb& conta, const QString& fonte, const Decimal& entradas,
                                     const Decimal& saidas, int sinal) {
        altera(saldos, conta, fonte, [&](Saldos& s) {
            s.entradas += sinal < 0 ? -entradas : entradas;
            s.saidas += sinal < 0 ? -saidas : saidas;
            s.recalcula();
        });
        saldos.atualizarMes(conta.tipoConta, fonte, entradas - saidas);
    };
    const auto transferencias = [&movimenta](int sinal) {
        return [&movimenta, sinal](const ContaCtb& conta, const QString& fonte, const dataset::DataSet& q) {
            movimenta(conta, fonte, q.asDecimal(QStringLiteral("VLENTRADAS")),
                      q.asDecimal(QStringLiteral("VLSAIDAS")), sinal);
        };
    };

    // 1 and 2. Balances at the start of the exercise (movements of 1 January: totals only) and
    // opening balance of the month.
    const SaldosIniciais iniciais = saldosIniciais(run, abertura, inicio, entidade);
    run.setTotalRegistros(int(iniciais.size()));
    for (const auto& [colunas, grupo] : iniciais) {
        const auto [conta, fonte] = contaEFonte(colunas, ctx.contaTce);
        if (grupo.anterior)
            saldos.atualizarAnterior(conta.tipoConta, fonte, *grupo.anterior);
        altera(saldos, conta, fonte, [&](Saldos& s) {
            s.inicial += grupo.inicial;
            s.entradas = Decimal();
            s.saidas = Decimal();
            s.recalcula();
        });
        saldos.atualizarMes(conta.tipoConta, fonte, grupo.inicial);
        run.avancaProgresso();
    }
    // 3. Entries and exits of the month.
    const MovimentosDoMes movimentos = movimentosDoMes(run, inicio, fim, entidade);
    run.setTotalRegistros(int(movimentos.size()));
    for (const auto& [colunas, grupo] : movimentos) {
        const auto [conta, fonte] = contaEFonte(colunas, ctx.contaTce);
        movimenta(conta, fonte, grupo.entradas, grupo.saidas, 1);
        run.avancaProgresso();
    }
    // 4. A transfer inside one court account and source is no entry nor exit of it.
    passe(run, transferenciaSql(kMesmaContaEFonte), {entidade, entidade, inicio, fim}, transferencias(-1));
    // 5. A transfer to another account and source passes through the origin account under the
    // destination's source.
    passe(run, transferenciaSql(kOutraContaEFonte), {entidade, entidade, inicio, fim}, transferencias(1));

    const Valores orgaoEUnidade{ctx.orgao, ctx.unidade};
    const QList<ctb::SaldosCtb::LinhaConta> contas = saldos.contas();
    for (const ctb::SaldosCtb::LinhaConta& linha : contas) {
        const ContaCtb& c = linha.conta;
        const BlocoFormatado conta =
            run.formata(kConta, {c.banco, c.agencia, c.conta, c.digVerif, c.tipoConta});
        run.setDescrREG(QStringLiteral("10 – Conta Bancária"));
        run.GravaRegistro(kReg10, orgaoEUnidade + Valores{conta} + valores(linha.saldos));
        run.setDescrREG(QStringLiteral("11 – Conta Bancária/Caixa Destino"));
        for (const ctb::SaldosCtb::LinhaFonte& fonte : linha.fontes) {
            run.GravaRegistro(kReg11, orgaoEUnidade + Valores{conta, fonte.codFonte} + valores(fonte.saldos));
            const QString banco = funcoes::StrZero(c.banco, 3);
            const QString agencia = funcoes::StrZero(c.agencia, 4);
            const QString numero = funcoes::StrZero(c.conta, 12);
            const QString classe = funcoes::StrZero(c.tipoConta, 1);
            const QString codFonte = funcoes::StrZero(fonte.codFonte, 6);
            run.registries().GravarARQ_FR_Comparativo(run, ctx.orgao, ctx.unidade, banco, agencia, numero,
                                                      c.digVerif, classe, codFonte, QStringLiteral("ENT"),
                                                      QStringLiteral("CTB"), fonte.saldos.entradas);
            run.registries().GravarARQ_FR_Comparativo(run, ctx.orgao, ctx.unidade, banco, agencia, numero,
                                                      c.digVerif, classe, codFonte, QStringLiteral("SAI"),
                                                      QStringLiteral("CTB"), fonte.saldos.saidas);
        }
    }

    if (const std::optional<ctb::Totais>& total = saldos.totais()) {
        run.setDescrREG(QStringLiteral("Registro 90 – Saldos do Balancete Financeiro"));
        run.GravaRegistro(kReg90, orgaoEUnidade + valores(*total));
        run.setDescrREG(QStringLiteral("91 – Conta Bancária/Caixa Destino"));
        const QList<QPair<QString, ctb::Totais>> porFonte = saldos.totaisPorFonte();
        for (const auto& [fonte, t] : porFonte)
            run.GravaRegistro(kReg91, orgaoEUnidade + Valores{fonte} + valores(t));
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
