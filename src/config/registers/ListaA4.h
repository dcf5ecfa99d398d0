#pragma once

// The printed lists of the registers (sendings, codes of application): an A4 portrait page with the
// same margins, over the rows of one pipeline, blank when there are none.

#include "platform/report/Report.h"

#include <memory>

namespace karvo::config {

inline std::unique_ptr<report::Report> novaListaA4(const QString& nome, const QString& titulo,
                                                   report::DataPipeline* linhas) {
    auto r = std::make_unique<report::Report>(nome);
    r->documentTitle = titulo;
    r->page.paper = report::Paper::A4;
    r->page.orientation = report::Orientation::Portrait;
    r->page.margins = report::Margins{6.35, 6.35, 6.35, 6.35};
    r->setDataPipeline(linhas);
    r->blankWhenEmpty = true;
    return r;
}

}  // namespace karvo::config
