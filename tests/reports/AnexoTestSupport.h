#pragma once

// What the annex tests share: a factory of an annex report as the chooser makes it, and the
// chooser's print context for a month of 2014.

#include "ReportsTestSupport.h"

#include "reports/ContextoImpressao.h"
#include "reports/RelatorioAnexo.h"

#include <functional>
#include <memory>

namespace karvo::reports::test {

using Fabrica =
    std::function<std::unique_ptr<RelatorioAnexo>(shell::ServicosRelatorio&, const ContextoImpressao&)>;

template <class T>
Fabrica fabrica() {
    return [](shell::ServicosRelatorio& s, const ContextoImpressao& c) -> std::unique_ptr<RelatorioAnexo> {
        return std::make_unique<T>(s, c, nullptr);
    };
}

// textoMes as the chooser lists it ("03 - MARÇO"); consolidated or of one entity.
inline ContextoImpressao contextoDoMes(const QString& textoMes, const QString& dataAssinatura,
                                       int rgEntidade = kConsolidado, const QString& empresa = QString()) {
    ContextoImpressao c;
    c.EdtMes = textoMes;
    c.MesATU = textoMes.left(2);
    c.EdtMesIndex = c.MesATU.toInt() - 1;
    c.DataIni = primeiroDiaMes(c.MesATU, QStringLiteral("2014"));
    c.DataFim = ultimoDiaMes(c.MesATU, QStringLiteral("2014"));
    c.vsDataAssinatura = dataAssinatura;
    c.RgEntidade = rgEntidade;
    c.EdtEmpresa = empresa;
    if (rgEntidade == kEntidade)
        c.CodEMP = shell::codigoEntidade(empresa);
    return c;
}

}  // namespace karvo::reports::test
