#pragma once

#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QWidget;

namespace karvo::dataset {
class DataSet;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {

// What the correlation grids share: the windows in which the user completes accounting rows with
// the court's values (carried-over commitments, budget changes, the court's chart, the balance
// links, the extra-budgetary fichas).

// The title band at the top of the window.
QLabel* faixaTitulo(const QString& titulo, QWidget* parent);

// The entity list (ListaEntidades.h) put into `combo` and positioned where the generation window
// left its own list (COMBOTIPOENT of TCEMSPARAM.INI in the data folder; a position the list does not
// have chooses no entity).
void preencheEntidades(QComboBox* combo, shell::TDM& dm);
// The code of the chosen entity; nothing when none is chosen.
std::optional<int> entidadeEscolhida(const QComboBox* combo);

// The positions the generation window saved: its entity (0 when none was saved, or -1) and its month
// (0, January, when none was saved; -1 when it saved no month).
int posicaoEntidadeSalva(const QString& dataFolder);
int posicaoMesSalva(const QString& dataFolder);

// "Gravar" of a correlation grid: the rows' pending changes saved in the data-entry transaction (TD)
// with no refused row allowed. Saved: "Salvo com sucesso!" and true. Otherwise every refused row is
// explained, the transaction rolled back, "Erro ao Gravar o Registro!" shown and the edits stay.
bool gravaCorrelacao(shell::TDM& dm, dataset::DataSet& linhas, QWidget* janela);
void avisaSalvo(QWidget* janela);

}  // namespace karvo::forms
