#pragma once

#include "forms/CabecalhoRelatorio.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <memory>

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "CONTROLE DE ENVIO AO TCE" (RelatorioTce): the sendings of every entity of the client's state, one
// group per entity kept on one page, one line per month sent ("month /year" and the date of sending).
// A4 portrait, margins 6.35 mm.
class RelatorioTceEnvio {
  public:
    // The rows of the list: EMPRESA, NOME, ANO, MES, DTENVIO in that order.
    static void leLinhas(shell::TDM& dm, report::RowsPipeline& linhas);

    // The layout over `linhas` (which must outlive the report).
    static std::unique_ptr<report::Report> monta(report::DataPipeline* linhas,
                                                 const forms::DadosCliente& cliente,
                                                 const forms::RodapeRelatorio& rodape = {});
};

}  // namespace karvo::config
