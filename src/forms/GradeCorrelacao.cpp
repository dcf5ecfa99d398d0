/*
 * Helpers shared by the correlation windows. They cover the title band, an entity combo filled
 * from TABEMPRESA and positioned from the generation window's saved settings, reading the chosen
 * code back, and saving the rows' pending changes followed by a success message.
 */
#include "forms/GradeCorrelacao.h"

#include "forms/ListaEntidades.h"
#include "platform/core/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "shell/DataEntryTransaction.h"
#include "shell/GeraKarvoSettings.h"
#include "shell/Paths.h"
#include "shell/ui/FormHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace karvo::forms {

// Styled like the title of the register windows, with the same object name, PnTitulo.
QLabel* faixaTitulo(const QString& titulo, QWidget* parent) {
    auto* faixa = new QLabel(titulo, parent);
    faixa->setObjectName(QStringLiteral("PnTitulo"));
    faixa->setMinimumHeight(36);
    faixa->setIndent(12);
    faixa->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 13pt; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4f7a, stop:1 #7fa7c9); }"));
    return faixa;
}

int posicaoEntidadeSalva(const QString& dataFolder) {
    // A planning run of an older version saved no entity (-1): the first one, as when none was saved.
    return qMax(0, shell::GeraKarvoSettings::load(dataFolder).comboTipoEnt);
}

// The ZOZAV/COMBOMES key is checked in the INI file itself, because a missing key must give 0; a
// saved -1 is returned as it is.
int posicaoMesSalva(const QString& dataFolder) {
    const QString arquivo = QDir(dataFolder).filePath(shell::GeraKarvoSettings::fileName());
    if (!IniFile::load(arquivo).contains(QStringLiteral("ZOZAV"), QStringLiteral("COMBOMES")))
        return 0;
    return shell::GeraKarvoSettings::load(dataFolder).comboMes;
}

void preencheEntidades(QComboBox* combo, shell::TDM& dm) {
    combo->clear();
    combo->addItems(itensEntidades(dm));
    const int posicao = posicaoEntidadeSalva(shell::CaminhoDB(QStringLiteral("D")));
    // A saved position outside the list chooses nothing: a saved 5 with 3 items gives -1.
    combo->setCurrentIndex(posicao >= 0 && posicao < combo->count() ? posicao : -1);
}

// The code is read back from the item's first four characters; text that does not parse also gives
// nothing.
std::optional<int> entidadeEscolhida(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return codigoDoItem(combo->currentText());
}

// An information box with an OK button only and no title.
void avisaSalvo(QWidget* janela) {
    karvo::ui::MessageBox::show({QMessageBox::Information,
                                 QString(),
                                 QStringLiteral("Salvo com sucesso!"),
                                 QMessageBox::Ok,
                                 QMessageBox::Ok,
                                 {}},
                                janela);
}

bool gravaCorrelacao(shell::TDM& dm, dataset::DataSet& linhas, QWidget* janela) {
    // Confirmar gets the table's pending changes. On a failed commit nothing more is shown here
    // and false is returned; only a commit shows the success message.
    const shell::ConfirmResult r = shell::ui::Confirmar(dm, shell::pendingChangesOf(linhas), janela);
    if (!r.committed)
        return false;
    avisaSalvo(janela);
    return true;
}

}  // namespace karvo::forms
