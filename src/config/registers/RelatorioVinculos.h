#pragma once

#include "forms/CabecalhoRelatorio.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <memory>

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "CÓDIGOS DE APLICAÇÃO": the codes of application by group, a header line per group (VINGRUPO and
// VINGRUPONOME) and a line per code (VINCODIGO and VINCODIGONOME), under the installation's name,
// address, tax id, logo and exercise. A4 portrait, margins 6.35 mm.
class RelatorioVinculos {
  public:
    // The rows of the list: VINGRUPO, VINGRUPONOME, VINCODIGO, VINCODIGONOME, by group and code.
    static void leLinhas(shell::TDM& dm, report::RowsPipeline& linhas);

    // The layout over `linhas` (which must outlive the report).
    static std::unique_ptr<report::Report> monta(report::DataPipeline* linhas,
                                                 const forms::DadosCliente& cliente,
                                                 const QString& exercicio);
};

}  // namespace karvo::config
