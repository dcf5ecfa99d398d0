#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace karvo::db {
class Connection;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Categ. Econ de Restos a Pagar": every carried-over commitment of the chosen entity (DESPES rows
// of the years before the exercise on fichas whose ledger account begins with 3211, with a positive
// value) with the economic category valid under the current chart (CATEC_ANT2) beside the old one
// (CATEC_ANT), and the value at which the commitment was issued (VAORIGINAL), which "Valor Original"
// reads from the previous exercise's database. Nothing is written before "Gravar". Opened modally.
class TFrmCatec2012 : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmCatec2012(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCatec2012() override;

    QComboBox* ComboTipoENT = nullptr;
    forms::TDataGrid* Dbxml = nullptr;
    QProgressBar* Progresso = nullptr;
    QPushButton* BtnZerar = nullptr;
    QPushButton* BtnOriginal = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The commitments (CdsDes), written to DESPES by PKEMP.
    dataset::DataSet& CdsDes() { return m_des; }

    void FormShow();
    void AbreTabela();
    void ComboTipoENTChange();
    // "Zerar Sub Elementos": the sub-element of every category set to 00 in the grid.
    void BtnZerarClick();
    // "Valor Original": the issued value of every commitment read from the previous exercise.
    void BtnOriginalClick();
    void BtnConfirmaClick();
    void BtnFecharClick();

    // The previous exercise's database: the current location with every occurrence of the exercise
    // year replaced by the year before; empty when the year is no number.
    static QString localExercicioAnterior(const QString& database, const QString& exercicio);

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    // Attaches to the previous exercise's database once per window; a failure is told with the
    // location tried.
    bool conectaExercicioAnterior();

    shell::TDM& m_dm;
    dataset::DataSet m_des;
    std::unique_ptr<db::Connection> m_anterior;
};

// The category of a carried-over commitment with sub-element 00: a filled current category
// (catecAnt2, digits) keeps its first six digits followed by 00; an empty one takes the old category
// (catecAnt, "3.3.90.39.01") without its dots and with 00 as its last two digits. Nothing to derive
// from (both empty): empty.
QString zeraSubElemento(const QString& catecAnt, const QString& catecAnt2);

}  // namespace karvo::config
