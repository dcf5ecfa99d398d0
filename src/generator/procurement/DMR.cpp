// DMR: the decrees regulating the pregão and the price registration issued in the run's month.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/ProcurementWriters.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: one decree, its kind, number and dates.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Código do Órgão"), N, 2),
                              campo(QStringLiteral("Tipo do Decreto"), N, 1),
                              campo(QStringLiteral("Número do Decreto Municipal"), N, 8),
                              campo(QStringLiteral("Data do Decreto Municipal"), DSBarra, 8),
                              campo(QStringLiteral("Data de Publicação do Decreto"), DSBarra, 8),
                          }};
// A single record layout with no key block, so each decree row stands alone.
const FileLayout kDmr{"DMR", {&kReg10}};

}  // namespace

void ANEXO_II_DMR(GenerationRun& run) {
    if (!run.Criar_Arquivo(kDmr))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        run.setDescrREG(QStringLiteral("10 – Dados do Decreto"));
        // The parameters bind entity, year and month in that order. The year and month are taken
        // from the issue date, so a decree issued in the month but published later still counts.
        // Rows come ordered by type, then by number.
        dataset::DataSet& q = run.ExecutaSQL(
            QStringLiteral("SELECT Tipo, Numero, DataEmissao, DataPublicacao FROM CadDecretoPregao "
                           "WHERE Empresa = ? AND EXTRACT(YEAR FROM DataEmissao) = ? "
                           "AND EXTRACT(MONTH FROM DataEmissao) = ? ORDER BY Tipo, Numero"),
            {ctx.entidade(), ctx.exercNum(), ctx.mesNum()});
        run.percorre(q, [&] {
            // Each decree gives one record 10, with the run's órgão code in front and the values
            // in campo order.
            run.GravaRegistro(
                kReg10, {ctx.orgao, q.value(QStringLiteral("TIPO")), q.value(QStringLiteral("NUMERO")),
                         q.value(QStringLiteral("DATAEMISSAO")), q.value(QStringLiteral("DATAPUBLICACAO"))});
        });
    }
    // Called whether or not gerarLicitacao is on, so the file always closes; it is empty when the
    // option is off.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
