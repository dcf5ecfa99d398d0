#pragma once

// What the annex tests share: a factory of an annex report as the chooser makes it, and the
// chooser's print context for a month of 2014.

#include "ReportsTestSupport.h"

#include "reports/common/ContextoImpressao.h"
#include "reports/common/RelatorioAnexo.h"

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

// The chooser's text of a month of the year ("03 - MARÇO").
inline QString textoDoMes(int mes) {
    static const char* const nomes[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                        "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                        "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    return QStringLiteral("%1 - ").arg(mes, 2, 10, QChar(u'0')) + QString::fromUtf8(nomes[mes - 1]);
}

// The monthly windows' context (their month comes from Tag), signed at the end of March.
inline ContextoImpressao contextoDoMes(int mes, int rgEntidade = kConsolidado,
                                       const QString& empresa = QString()) {
    return contextoDoMes(textoDoMes(mes), QStringLiteral("31 de Marco de 2014"), rgEntidade, empresa);
}

}  // namespace karvo::reports::test
