#pragma once

// The rows of the annex chooser's three lists and what "Imprimir" does with each.

#include "reports/common/ExecutaModal.h"
#include "reports/common/RelatorioAnexo.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QDialog;

namespace karvo::reports {

enum class AcaoLinha {
    Relatorio,     // a report window: created over the print context, printed, discarded
    Qubren,        // served by the payroll system: refused
    Torvel,        // served by the budget module: refused
    Vornis,        // served by the treasury module: refused
    Indisponivel,  // a report of this list not built yet: "not available" box
    Janela,        // a window of its own, opened over the print context and the chosen month
};

using FabricaRelatorio = std::function<std::unique_ptr<RelatorioAnexo>(
    shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner)>;

// Opens the row's own window (or runs its own print) with the month (1 to 12) and returns when it ends.
using AbreJanela = std::function<void(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                      int mes, QWidget* owner, const ExecutaModal& modal)>;

struct LinhaAnexo {
    QString caption;
    AcaoLinha acao = AcaoLinha::Indisponivel;
    FabricaRelatorio fabrica;   // AcaoLinha::Relatorio
    bool tag = false;           // the window gets the month or bimester in its Tag
    bool desabilitada = false;  // shown grey, its tick cannot be toggled (it can still be selected)
    QString digitacao;          // the data-entry window of "Digitação" (empty: none)
    AbreJanela janela;          // AcaoLinha::Janela
};

// The tabs of the chooser, in order.
enum AbaAnexos { kAbaAnexos = 0, kAbaBalancetes = 1, kAbaLrf = 2 };

const QList<LinhaAnexo>& linhasAnexos();      // "Anexos (I.N. 35/2011)", 40 rows
const QList<LinhaAnexo>& linhasBalancetes();  // "Balancetes Mensais", 19 rows
const QList<LinhaAnexo>& linhasLrf();         // "LRF - Simples", 2 rows
const QList<LinhaAnexo>& linhasDaAba(int aba);

// The refusal texts of the rows served by other modules, and of the reports not built yet.
QString textoQubren();  // "Este Relatório esta disponivel no Sistema QUBREN!" CR "Impressão Cancelada!"
QString textoTorvel();
QString textoVornis();
QString textoIndisponivel();

}  // namespace karvo::reports
