#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Controle de Documentos da Liquidação": per entity and month, the document number and series of
// the liquidations whose document is a contract, a daily allowance, a receipt or another document
// (VIEWLIQ), or the court number and series of the annulled invoices (NOTA), corrected in the grid.
// "Salvar" saves the list shown, in one transaction: a row the database refuses keeps the whole save
// from being written and stays edited with its reason. Opened modally from the main menu; opens the
// counters ("Controle").
class TFrmControleDocumento : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmControleDocumento(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmControleDocumento() override;

    dataset::DataSet& CdsLiq() { return m_liq; }
    dataset::DataSet& CdsNot() { return m_not; }
    // The list "Buscar" last opened (null before the first search).
    dataset::DataSet* listaMostrada() const { return m_mostrada; }

    QPushButton* SpeedButton1 = nullptr;  // "Controle"
    QPushButton* BtnConfirma = nullptr;   // "Salvar"
    QPushButton* BtnFechar = nullptr;
    QComboBox* ComboTipoEnt = nullptr;
    QComboBox* ComboTipoDoc = nullptr;
    QComboBox* ComboMes = nullptr;
    QPushButton* btnBuscar = nullptr;
    // The grid of the list shown (GradeLiq or GradeNot).
    forms::TDataGrid* Grade = nullptr;
    forms::TDataGrid* GradeLiq = nullptr;
    forms::TDataGrid* GradeNot = nullptr;
    QStackedWidget* Grades = nullptr;

    void FormShow();
    void btnBuscarClick();
    void BtnConfirmaClick();
    void SpeedButton1Click();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_liq;
    dataset::DataSet m_not;
    dataset::DataSet* m_mostrada = nullptr;
};

// "Controle TCE": the document-number counters of TCE_CONTROLE per entity, year and kind, corrected
// in the grid and saved in one transaction.
class TFrmControleTce : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmControleTce(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmControleTce() override;

    dataset::DataSet& CdsTce() { return m_tce; }

    QComboBox* ComboTipoEnt = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    void FormShow();
    void ComboTipoEntChange();
    void BtnConfirmaClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    void abre();

    shell::TDM& m_dm;
    dataset::DataSet m_tce;
};

// "Salvar" of a document grid: the list's pending changes written in one transaction (TD). Saved:
// `sucesso` in an information box, true. Refused: rolled back, the edits stay pending, `erro` and
// the database's reason in an error box, false.
bool gravaDocumentos(shell::TDM& dm, dataset::DataSet& lista, const QString& erro, const QString& sucesso,
                     QWidget* janela);

}  // namespace karvo::config
