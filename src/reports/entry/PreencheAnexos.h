#pragma once

// The automatic filling of annexes VII, VIII and XXXII from the month's liquidations (MontaDadosAnexos).
// No window: the data-entry windows of those annexes call it and show its message.
//
// VII (own regime, element 3.1.91.13) and VIII (general regime, 3.1.90.13): for every entity and each
// of the four areas (education, health, FUNDEB, other insured), the employer's contribution (kind 1:
// commitments of the element) and the contribution withheld from the employees (kind 2: extra-budgetary
// records) give four values: the balance brought forward (the previous month's liquidations still
// unpaid, or, when they net to zero, the previous month's stored balance brought forward), liquidated,
// paid, and the balance carried (brought forward plus what stays unpaid). January looks at December
// of the year before. XXXII: the month's liquidated amounts of pensions, other benefits,
// administration and financial investments.
//
// One row per entity, month and exercise year (CADCLI.MEXER) is written, found again by those three
// on a second run. Every value reaches SQL as a bound parameter and every amount stays exact.
//
// The run is one transaction: it commits only when every row was accepted. A failed query or a refused
// row rolls it all back and drops the run's rows from the dataset, which is left as it was.

#include "reports/entry/DadosAnexos.h"

#include <QString>

#include <functional>

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

struct ResultadoPreenchimento {
    bool sucesso = false;
    // The success message, or what failed (for the error box).
    QString mensagem;
    int linhas = 0;  // rows written
    // Stored rows with typed values that the month's source left without anything: kept as typed.
    int mantidas = 0;
    bool cancelado = false;  // the user did not let typed values be replaced: nothing written
};

// "Preenchimento Automático da Entidade/Periodo: <entidade>/<mes> Efetuado com Sucesso!"
QString mensagemPreenchimento(const QString& entidade, const QString& mes);

// Fills `anexo` (VII, VIII or XXXII) for one entity (its code as typed; empty for every entity) and a
// month of one or two digits, writing through `tabela`, the annex's dataset (opened when closed). The
// dataset must hold no pending change.
// A stored row whose amounts are not all zero holds typed values: when the month's source gives
// nothing (every amount zero) it is kept; before other values replace such rows
// `confirmaSubstituicao` is asked with their number (no function: they are replaced).
ResultadoPreenchimento MontaDadosAnexos(shell::TDM& dm, dataset::DataSet& tabela, AnexoDigitado anexo,
                                        const QString& entidade, const QString& mes,
                                        const std::function<bool(int)>& confirmaSubstituicao = {});

}  // namespace karvo::reports
