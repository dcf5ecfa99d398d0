#pragma once

// The pipelines that every print of the budget follow-up and the financial balance windows binds.

#include "reports/common/DataSetPipeline.h"

#include <memory>

namespace karvo::report {
class Report;
}
namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

// The header ("Dados_Cabecalho"), signature ("DBPAssinatura") and installation ("DbpCliente")
// pipelines of one print.
struct PipelinesCabecalho {
    std::unique_ptr<DataSetPipeline> cabecalho, assinatura, cliente;

    // Reads them anew from the services and binds them to r.
    void vincula(report::Report& r, shell::ServicosRelatorio& servicos);
};

}  // namespace karvo::reports
