/*
 * Wraps the report services' header, signature and client datasets in pipelines and binds them to
 * a report under the names its layouts use.
 */
#include "reports/balances/PipelinesCabecalho.h"

#include "platform/report/Report.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

void PipelinesCabecalho::vincula(report::Report& r, shell::ServicosRelatorio& servicos) {
    // Assigning frees any earlier pipeline, which r still points at until the bindings below
    // replace it.
    cabecalho = std::make_unique<DataSetPipeline>(servicos.Cabecalho());
    assinatura = std::make_unique<DataSetPipeline>(servicos.CdsAssinatura());
    cliente = std::make_unique<DataSetPipeline>(servicos.dm().CdsCliente());
    r.bindPipeline(QStringLiteral("Dados_Cabecalho"), cabecalho.get());
    r.bindPipeline(QStringLiteral("DBPAssinatura"), assinatura.get());
    r.bindPipeline(QStringLiteral("DbpCliente"), cliente.get());
}

}  // namespace karvo::reports
