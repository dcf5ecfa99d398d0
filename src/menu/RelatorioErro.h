#pragma once

#include "forms/CabecalhoRelatorio.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <memory>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::menu {

// "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS" (RelatorioERRO): the findings of the last generation,
// grouped by file, line and description (each group kept on one page), with the problem and its
// solution. A4 portrait, margins 6.35 mm. The detail band is empty, so a row repeating the previous
// row's file, line and description adds nothing.
class RelatorioErro {
  public:
    static QString arquivo() { return QStringLiteral("LOG_ERROS.XML"); }

    // CdsLOG1: loads the program folder's LOG_ERROS.XML into `log`; false when the file is missing.
    static bool carregaLog(dataset::DataSet& log, const QString& programFolder);

    // The layout over `linhas` (which must outlive the report): STATUS, ARQUIVO, REGISTRO,
    // DESCRICAO, RESOLVER, DATA, HORA.
    static std::unique_ptr<report::Report> monta(report::DataPipeline* linhas,
                                                 const forms::DadosCliente& cliente,
                                                 const forms::RodapeRelatorio& rodape = {});
};

}  // namespace karvo::menu
