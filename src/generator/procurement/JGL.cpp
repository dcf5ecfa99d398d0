// JGL: the judgement of the procurements homologated in the month: every priced bid of the price
// map, winning or not, then the judgement date of each procurement.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::chave;
using licitacoes::texto;

namespace {

// Record 10: one priced bid of the price map.
const RecordLayout kReg10{"10",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Tipo do Documento"), N, 1),
                              campo(QStringLiteral("Número do Documento"), N, 14),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Descrição do Produto ou Serviço"), S, 250),
                              campo(QStringLiteral("Valor Unitário"), V, 13),
                              campo(QStringLiteral("Quantidade"), V, 13),
                              campo(QStringLiteral("Unidade de Medida"), N, 2),
                          }};
// Record 30: the judgement date of the procurement.
const RecordLayout kReg30{"30",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Data do Julgamento"), DSBarra, 8),
                              fixo(QStringLiteral("Presença dos Licitantes"), QStringLiteral("2")),
                              fixo(QStringLiteral("Renúncia ao Recurso"), QStringLiteral("2")),
                              emBranco(291),
                          }};
// Record 10s precede the record 30 that closes each procurement.
const FileLayout kJgl{"JGL", {&kReg10, &kReg30}};

// Every priced final row of the procurements homologated in the month, by procurement, bundle,
// item and supplier.
QString lances(bool agrupamento) {
    // Unlike vencedores, this has no vencedora() filter, so losing bids with a positive unit price
    // are included. dtJulgamento comes from CadLic, so grouping by it does not split a
    // procurement's rows. The closing logic in ANEXO_II_JGL relies on the ORDER BY delivering each
    // procurement's rows consecutively.
    return QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
           QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
           QStringLiteral(" AS nroProcessoLicitatorio, CadLic.NumLic, ") + licitacoes::nroLote() +
           QStringLiteral(" AS nroLote, ") + licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, DesFor.CodiF, DesFor.CodTip, DesFor.insmf, "
               "CadEst.Disc1 AS dscProdutoServico, CadPro_Final.VaUnf AS vlUnitario, "
               "CadUniMedida.tcemt_cod AS unidade, CadLic.dtReal AS dtJulgamento, "
               "SUM(CadProLic.Quan1) AS quantidade ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 WHERE ") +
           licitacoes::filtroHomologadas() +
           QStringLiteral(
               "AND CadPro_Final.VaUnf > 0 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ORDER BY 1, 2, 3, 4, 5, 6");
}

}  // namespace

// Writes the JGL file: record 10 for each priced bid, then one record 30 after the last bid of
// each procurement.
void ANEXO_II_JGL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kJgl))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        const bool agrupamento = licitacoes::FazAgrupamentoItens(run);
        const QString registro10 = QStringLiteral("10 – Detalhamento do Mapa de Preços");
        const QString registro30 = QStringLiteral("30 – Detalhamento da data do julgamento");
        run.setDescrREG(registro10);
        dataset::DataSet& q = run.ExecutaSQL(lances(agrupamento), licitacoes::homologadas(run));

        // The procurement whose records 10 are being written, closed by its record 30.
        QVariant atual;
        BlocoFormatado chaveAtual;
        // This holds the judgement date of the last row written, which fecha uses for the group it
        // closes.
        QVariant julgamento;
        // Writes record 30 for the procurement in atual, using its key and the judgement date last
        // stored.
        const auto fecha = [&] {
            run.setDescrREG(registro30);
            run.GravaRegistro(kReg30, {chaveAtual, julgamento});
        };
        run.percorre(q, [&] {
            const QVariant numLic = q.value(QStringLiteral("NUMLIC"));
            // The check runs before julgamento is overwritten, so the previous procurement is
            // closed with its own date. For example, rows with NumLic 7, 7, 9 produce 10, 10,
            // 30(7), 10, and then 30(9) after the loop.
            if (atual.isValid() && numLic != atual)
                fecha();
            run.setDescrREG(registro10);
            // A new group starts here; the key is formatted from its first row and reused for all
            // of its records.
            if (!atual.isValid() || numLic != atual) {
                atual = numLic;
                chaveAtual = licitacoes::formataChave(run, q);
            }
            const licitacoes::Documento doc =
                licitacoes::documento(q.value(QStringLiteral("CODTIP")), q.value(QStringLiteral("INSMF")),
                                      q.value(QStringLiteral("CODIF")));
            // The lot and item numbers are stripped to digits before writing, whereas HML passes
            // them as queried.
            run.GravaRegistro(
                kReg10, {chaveAtual, doc.tipo, doc.numero, funcoes::OnlyDigit(texto(q, "NROLOTE")),
                         funcoes::OnlyDigit(texto(q, "NROITEM")),
                         q.value(QStringLiteral("DSCPRODUTOSERVICO")), q.value(QStringLiteral("VLUNITARIO")),
                         q.value(QStringLiteral("QUANTIDADE")), q.value(QStringLiteral("UNIDADE"))});
            // This is stored after the record so that the next row's change check still sees this
            // procurement's date.
            julgamento = q.value(QStringLiteral("DTJULGAMENTO"));
        });
        // This closes the last procurement. When the query returns no rows, atual stays invalid
        // and no record 30 is written.
        if (atual.isValid())
            fecha();
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
