// TFR: the month's transfers between different sources of funds. One record 10 per origin account
// and origin source with the total by which the source decreased, followed by its records 11, one
// per destination source with the total by which it increased, both inside the origin account.
// Both movements reach the bank-balance comparison on the origin account.
#include "generator/engine/GenerationRun.h"
#include "generator/treasury/Transferencias.h"
#include "generator/treasury/TreasuryWriters.h"
#include "generator/validators/Validadores.h"

namespace karvo::generator {

using enum RetKind;
using namespace transferencias;

namespace {

// Record 10: an origin account and source, with the total by which the source decreased.
const RecordLayout kReg10{"10", orgaoUnidade() + conta(QStringLiteral("Origem")) +
                                    Campos{campo(QStringLiteral("Fonte de Recurso Origem"), N, 6),
                                           campo(QStringLiteral("Valor Decrescido"), V, 13), emBranco(6)}};
// Record 11: a destination source of the record 10, with the total by which it increased.
const RecordLayout kReg11{"11", orgaoUnidade() + conta(QStringLiteral("Origem")) +
                                    Campos{campo(QStringLiteral("Fonte de Recurso Origem"), N, 6),
                                           campo(QStringLiteral("Fonte de Recurso Destino"), N, 6),
                                           campo(QStringLiteral("Valor Acrescido"), V, 13)}};
// Lists both record layouts the file holds.
const FileLayout kTfr{"TFR", {&kReg10, &kReg11}};

// Bundles the file layout, the record 10 layout, the two section headings, the condition that
// selects transfers between different sources, and two column lists of name and number: one for
// record 10 rows and one for record 11 rows.
const Arquivo kArquivo{kTfr,
                       kReg10,
                       QStringLiteral("10 – Detalhamento da Fonte de Recurso Origem"),
                       QStringLiteral("11 – Conta Bancária/Caixa Destino"),
                       condicaoFontesDiferentes(),
                       {{"CODORGAO", 2},
                        {"CODUNID", 2},
                        {"BancoOri", 3},
                        {"AgenciaOri", 4},
                        {"ContaCorOri", 12},
                        {"DigVerifOri", 1},
                        {"TipoContaOrigem", 2},
                        {"CodFonteRecursoOrigem", 6},
                        {"vlDecrescido", -1},
                        {"SEQUENCIA", 0}},
                       {{"CodOrgao", 2},
                        {"codUnid", 2},
                        {"BancoOri", 3},
                        {"AgenciaOri", 4},
                        {"ContaCorOri", 12},
                        {"DigVerifOri", 1},
                        {"TipoContaOrigem", 2},
                        {"CodFonteRecursoOrigem", 6},
                        {"CodFonteRecursoDestino", 6},
                        {"vlAcrescido", -1},
                        {"SEQUENCIA", 0},
                        {"SEQUE1", 0}}};

}  // namespace

void ANEXO_II_TFR(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    escreveArquivo(
        run, kArquivo,
        [&](const dataset::DataSet& q, Agrupamento& grupos) {
            // Every transfer is read on its origin account. The destination source is kept only as
            // a code.
            const Conta origem = contaDaLinha(q, QStringLiteral("ORIGEM"));
            const QString fonteOrigem = q.asString(QStringLiteral("CODFONTERECURSOORIGEM"));
            const QString fonteDestino = q.asString(QStringLiteral("CODFONTERECURSODESTINO"));
            const IdentidadeConta id = verifica(run, origem, q.asString(QStringLiteral("EMPRESA")));
            // Both sources are checked against the origin account's `contaCorrente`, because
            // record 11 also sits inside the origin account.
            VerificaFonteRecurso(run, fonteOrigem, origem.contaCorrente);
            VerificaFonteRecurso(run, fonteDestino, origem.contaCorrente);
            const Decimal valor = q.asDecimal(QStringLiteral("VLTRANSFERENCIA"));
            // The same value is written twice on the same account identity: as SAI under the
            // origin source and as ENT under the destination source.
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), id, fonteOrigem,
                                                      QStringLiteral("SAI"), QStringLiteral("TFR"), valor);
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), id, fonteDestino,
                                                      QStringLiteral("ENT"), QStringLiteral("TFR"), valor);

            // Rows that share an account key and an origin source fall into one record 10. For
            // example, transfers of 100 and 50 from source A of one account give one record 10 of
            // 150. If they go to sources B and C, they give two records 11 of 100 and 50; if both
            // go to B, they give one record 11 of 150.
            const int o = grupos.origem(chave(id) << fonteOrigem, id, fonteOrigem);
            grupos.linha10(o).valor += valor;
            Linha11& d = grupos.destino(o, {fonteDestino});
            // The destination code is also the key of this record 11, so assigning it on every row
            // stores the same value.
            d.fonteDestino = fonteDestino;
            d.valor += valor;
        },
        [&](const Linha10& o, const Linha11& d) {
            const IdentidadeConta& c = o.conta;
            // Positions follow the record 11 column list in `kArquivo`, so `d.sequencia` fills
            // SEQUENCIA and `o.sequencia` fills SEQUE1.
            return QVariantList{
                ctx.orgao,   ctx.unidade, c.banco, c.agencia,      c.contaCor,
                c.digVerif,  c.tipoConta, o.fonte, d.fonteDestino, QVariant::fromValue(d.valor),
                d.sequencia, o.sequencia};
        },
        [&](const Linha10& o, const Linha11& d) {
            const IdentidadeConta& c = o.conta;
            // The fields follow `kReg11` in order. The sequences are not part of the written
            // record.
            run.GravaRegistro(kReg11, {ctx.orgao, ctx.unidade, c.banco, c.agencia, c.contaCor, c.digVerif,
                                       c.tipoConta, o.fonte, d.fonteDestino, d.valor});
        });
}

}  // namespace karvo::generator
