// TRB: the month's transfers between different court accounts of the entity. One record 10 per
// origin account and destination source with the total sent, followed by its records 11, one per
// destination account with the total received. Both sides reach the bank-balance comparison; each
// record 11 is linked to the transfer entries of both accounts.
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/treasury/Transferencias.h"
#include "generator/treasury/TreasuryWriters.h"
#include "generator/validators/Validadores.h"

namespace karvo::generator {

using enum RetKind;
using namespace transferencias;

namespace {

// Record 10: an origin account and the destination source, with the total transferred out.
const RecordLayout kReg10{"10", orgaoUnidade() + conta(QStringLiteral("Origem")) +
                                    Campos{campo(QStringLiteral("Fonte de Recurso"), N, 6),
                                           campo(QStringLiteral("Valor Transferido"), V, 13), emBranco(24)}};
// Record 11: a destination account of the record 10, with the total it received.
const RecordLayout kReg11{"11", orgaoUnidade() + conta(QStringLiteral("Origem")) +
                                    Campos{campo(QStringLiteral("Fonte de Recurso"), N, 6),
                                           campo(QStringLiteral("Código da Unidade Destino"), N, 2)} +
                                    conta(QStringLiteral("Destino")) +
                                    Campos{campo(QStringLiteral("Valor Transferido Destino"), V, 13)}};
// The TRB file holds two record kinds; escreveArquivo writes each record 10 followed by its own
// records 11.
const FileLayout kTrb{"TRB", {&kReg10, &kReg11}};

// Shared description for escreveArquivo: the layout, the record 10 it writes itself, the two
// progress texts, the SQL condition that drops transfers inside one court account, and the columns
// of temporario1.XML and temporario2.XML. In each column pair the number is a text width, 0 an
// integer and -1 currency. The second list has 19 columns, matched one by one and in order by the
// 19 values the trabalho11 callback returns.
const Arquivo kArquivo{kTrb,
                       kReg10,
                       QStringLiteral("10 – Conta Bancária/Caixa Origem"),
                       QStringLiteral("11 – Conta Bancária/Caixa Destino"),
                       condicaoContasDiferentes(),
                       {{"CODORGAO", 2},
                        {"CODUNID", 2},
                        {"BANCOORIGEM", 3},
                        {"AGENCIAORIGEM", 4},
                        {"CONTAORIGEM", 12},
                        {"DIGVERIFORIGEM", 1},
                        {"TIPOCONTAORIGEM", 2},
                        {"FONTERECURSO", 6},
                        {"VALORTRANSFORIGEM", -1},
                        {"SEQUENCIA", 0}},
                       {{"CodOrgao", 2},
                        {"CodUnid", 2},
                        {"BancoOri", 3},
                        {"AgenciaOri", 4},
                        {"ContaCorOri", 12},
                        {"ContaOri", 12},
                        {"DigVerifOri", 1},
                        {"TipoContaOrigem", 2},
                        {"CodFonteRecurso", 6},
                        {"codUnidadeDestino", 2},
                        {"BancoDes", 3},
                        {"AgenciaDes", 4},
                        {"ContaCorDes", 12},
                        {"ContaDes", 12},
                        {"DigVerifDes", 1},
                        {"TipoContaDestino", 2},
                        {"vlTransfDestino", -1},
                        {"SEQUENCIA", 0},
                        {"SEQUE1", 0}}};
// The part of a record 11 before its amount: its journal-link key.
constexpr int kChaveLnc = 58;

}  // namespace

// Writes TRB through escreveArquivo with three callbacks: staging of each transfer row, the
// temporario2.XML row of each record 11, and the writing of each record 11 with its journal links.
void ANEXO_II_TRB(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    escreveArquivo(
        run, kArquivo,
        [&](const dataset::DataSet& q, Agrupamento& grupos) {
            // Both sides come from the same row of le, read by the column suffixes ORIGEM and
            // DESTINO.
            const Conta origem = contaDaLinha(q, QStringLiteral("ORIGEM"));
            const Conta destino = contaDaLinha(q, QStringLiteral("DESTINO"));
            // The same account on both sides: nothing moved between court accounts.
            if (origem.contaCorrente + origem.tipoConta == destino.contaCorrente + destino.tipoConta)
                return;
            const QString empresa = q.asString(QStringLiteral("EMPRESA"));
            // Every use below takes the destination's source.
            const QString fonte = q.asString(QStringLiteral("CODFONTERECURSODESTINO"));
            // Origin first, then destination, each verified before its source check; both source
            // checks use the destination's source, each against its own side's account.
            const IdentidadeConta idOrigem = verifica(run, origem, empresa);
            VerificaFonteRecurso(run, fonte, origem.contaCorrente);
            const IdentidadeConta idDestino = verifica(run, destino, empresa);
            VerificaFonteRecurso(run, fonte, destino.contaCorrente);
            // VLTRANSFERENCIA is COALESCE(T.VALOR, 0), so a transfer without a value still stages
            // its rows with a zero amount.
            const Decimal valor = q.asDecimal(QStringLiteral("VLTRANSFERENCIA"));
            // Each transfer row enters the bank-balance comparison twice with the same source and
            // amount: as SAI on the origin and as ENT on the destination, both tagged TRB. This
            // happens per row, before any grouping.
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), idOrigem, fonte,
                                                      QStringLiteral("SAI"), QStringLiteral("TRB"), valor);
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), idDestino, fonte,
                                                      QStringLiteral("ENT"), QStringLiteral("TRB"), valor);

            // The record 10 key is the origin identity with the destination's source appended.
            // Example: two transfers from one origin to sources 100 and 200 give two records 10;
            // two transfers from that origin to source 100 share one record 10, and its total adds
            // both values.
            const int o = grupos.origem(chave(idOrigem) << fonte, idOrigem, fonte);
            grupos.linha10(o).valor += valor;
            // The record 11 key is its record 10 position plus the destination identity, so one
            // destination reached under two records 10 gives two records 11. The reference is used
            // before the next staging call, which may move the vector. The last row staged sets
            // contaOri and contaDes.
            Linha11& d = grupos.destino(o, chave(idDestino));
            d.destino = idDestino;
            d.contaOri = origem.contaCorrente;
            d.contaDes = destino.contaCorrente;
            d.valor += valor;
        },
        [&](const Linha10& o, const Linha11& d) {
            // c is the record 10's origin identity, e the record 11's destination identity.
            const IdentidadeConta &c = o.conta, &e = d.destino;
            // ctx.unidade fills both the unit and the destination unit. d.sequencia goes to
            // SEQUENCIA and o.sequencia to SEQUE1, which matches the SEQUENCIA of the record 10's
            // row in temporario1.XML.
            return QVariantList{ctx.orgao,
                                ctx.unidade,
                                c.banco,
                                c.agencia,
                                c.contaCor,
                                d.contaOri,
                                c.digVerif,
                                c.tipoConta,
                                o.fonte,
                                ctx.unidade,
                                e.banco,
                                e.agencia,
                                e.contaCor,
                                d.contaDes,
                                e.digVerif,
                                e.tipoConta,
                                QVariant::fromValue(d.valor),
                                d.sequencia,
                                o.sequencia};
        },
        [&](const Linha10& o, const Linha11& d) {
            const IdentidadeConta &c = o.conta, &e = d.destino;
            // Fifteen values for kReg11's fields in order. The query's account numbers contaOri
            // and contaDes are kept out of the record and used only for the links below.
            run.GravaRegistro(kReg11, {ctx.orgao, ctx.unidade, c.banco, c.agencia, c.contaCor, c.digVerif,
                                       c.tipoConta, o.fonte, ctx.unidade, e.banco, e.agencia, e.contaCor,
                                       e.digVerif, e.tipoConta, d.valor});
            // Only with the chart-of-accounts option: one journal link per side, after
            // GravaRegistro, each found by the transfer criterion on that side's account as the
            // query gives it, with the same code and key length.
            if (ctx.options.gerarPlanoConta) {
                run.registries().GravaLNC(run, CriterioLnc::transferencia(d.contaOri), QStringLiteral("15"),
                                          kChaveLnc);
                run.registries().GravaLNC(run, CriterioLnc::transferencia(d.contaDes), QStringLiteral("15"),
                                          kChaveLnc);
            }
            run.clearVsLinha();
        });
}

}  // namespace karvo::generator
