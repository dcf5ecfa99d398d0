// HML: the homologation of the procurements homologated in the month: the winner of each item,
// followed by the homologation of every winning supplier of that item.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::chave;
using licitacoes::texto;

namespace {

// Record 10: the winner of an item.
const RecordLayout kReg10{"10",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Tipo do Documento"), N, 1),
                              campo(QStringLiteral("Número do Documento"), N, 14),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Descrição do Item"), S, 250),
                              campo(QStringLiteral("Quantidade"), V, 13),
                              campo(QStringLiteral("Unidade de Medida"), N, 2),
                              campo(QStringLiteral("Valor Homologado"), V, 13),
                          }};
// Record 30: the homologation of a winning supplier of the item.
const RecordLayout kReg30{"30",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Tipo do Documento"), N, 1),
                              campo(QStringLiteral("Número do Documento"), N, 14),
                              campo(QStringLiteral("Data da Homologação"), DSBarra, 8),
                              emBranco(8),
                              emBranco(270),
                          }};
// No record width is given here, unlike the 911 passed for kHbl.
const FileLayout kHml{"HML", {&kReg10, &kReg30}};

// Selects the winning final rows (Subem = '1') of procurements homologated in the month, with
// Quan1 summed because one final row can join several CadProLic rows. The GROUP BY positions 1 to
// 11 cover every selected column except the sum, from the exercise through vlHomologacao. The
// ORDER BY sorts by procurement, lot, item and supplier. The two placeholders are those of
// filtroHomologadas.
QString vencedores(bool agrupamento) {
    return QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
           QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
           QStringLiteral(" AS nroProcessoLicitatorio, CadLic.NumLic, ") + licitacoes::nroLote() +
           QStringLiteral(" AS nroLote, ") + licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, DesFor.CodiF, DesFor.CodTip, DesFor.insmf, CadEst.Disc1 AS dscItem, "
               "CadUniMedida.TceMT_Cod AS unidade, CadPro_Final.Vatof AS vlHomologacao, "
               "SUM(CadProLic.Quan1) AS quantidade ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 WHERE ") +
           licitacoes::vencedora() + QStringLiteral("AND ") + licitacoes::filtroHomologadas() +
           QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ORDER BY 1, 2, 3, 4, 5, 6");
}

// The winning suppliers of one item of a procurement, found by the item number that record 10
// gives it (a null number finds the items without one).
QString homologacao(bool agrupamento) {
    // DISTINCT collapses the duplicate rows that the joins in cadeia produce for one supplier.
    // This query has no month filter: it relies on the NumLic bound from a row that already passed
    // it. The placeholders are NumLic and then the item number. The item expression must match the
    // one used in vencedores, which is why both are built with the same agrupamento flag.
    return QStringLiteral(
               "SELECT DISTINCT DesFor.CodiF, DesFor.CodTip, DesFor.insmf, CadLic.DtHom AS dtHomologacao ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "WHERE CadPro_Final.NumLic = ? AND ") +
           licitacoes::nroItem(agrupamento) + QStringLiteral(" IS NOT DISTINCT FROM ? AND ") +
           licitacoes::vencedora() + QStringLiteral("ORDER BY DesFor.CodiF");
}

}  // namespace

// Writes the HML file: each winning row as record 10, followed by record 30s for the winners of
// that item.
void ANEXO_II_HML(GenerationRun& run) {
    if (!run.Criar_Arquivo(kHml))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        // The grouping flag is read once so that the outer query and the per-item query use the
        // same item column.
        const bool agrupamento = licitacoes::FazAgrupamentoItens(run);
        const QString registro10 = QStringLiteral("10 – Detalhamento do Vencedor da Licitação");
        const QString registro30 = QStringLiteral("30 – Detalhamento da data de homologação");
        // The per-item SQL is built once here and then re-run for every record 10.
        const QString sqlHomologacao = homologacao(agrupamento);
        run.setDescrREG(registro10);
        dataset::DataSet& q = run.ExecutaSQL(vencedores(agrupamento), licitacoes::homologadas(run));
        // Auxiliary dataset 2 is refilled for each item, so it only ever holds the latest item's
        // suppliers.
        dataset::DataSet& fornecedores = run.CdsAux(2);
        run.percorre(q, [&] {
            // The description is reset on each row because the inner loop leaves it at record
            // 30's.
            run.setDescrREG(registro10);
            // The key is formatted once per row and shared by record 10 and all of its record 30s.
            const BlocoFormatado key = licitacoes::formataChave(run, q);
            const licitacoes::Documento doc =
                licitacoes::documento(q.value(QStringLiteral("CODTIP")), q.value(QStringLiteral("INSMF")),
                                      q.value(QStringLiteral("CODIF")));
            run.GravaRegistro(
                kReg10, {key, doc.tipo, doc.numero, texto(q, "NROLOTE"), q.value(QStringLiteral("NROITEM")),
                         q.value(QStringLiteral("DSCITEM")), q.value(QStringLiteral("QUANTIDADE")),
                         q.value(QStringLiteral("UNIDADE")), q.value(QStringLiteral("VLHOMOLOGACAO"))});

            run.setDescrREG(registro30);
            // NROITEM is bound as it stands, so a null item number matches through IS NOT DISTINCT
            // FROM.
            run.ExecutaSQL(sqlHomologacao,
                           {q.value(QStringLiteral("NUMLIC")), q.value(QStringLiteral("NROITEM"))},
                           fornecedores);
            // Each record 10 is followed by a record 30 for every winner of its item. For example,
            // item 5 won by suppliers A and B produces 10(A), 30(A), 30(B), 10(B), 30(A), 30(B).
            // An item whose lookup returns nothing leaves record 10 with no record 30.
            for (fornecedores.first(); !fornecedores.eof(); fornecedores.next()) {
                const licitacoes::Documento vencedor = licitacoes::documento(
                    fornecedores.value(QStringLiteral("CODTIP")), fornecedores.value(QStringLiteral("INSMF")),
                    fornecedores.value(QStringLiteral("CODIF")));
                run.GravaRegistro(kReg30, {key, vencedor.tipo, vencedor.numero,
                                           fornecedores.value(QStringLiteral("DTHOMOLOGACAO"))});
            }
        });
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
