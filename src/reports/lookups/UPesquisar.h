#pragma once

#include "platform/dataset/DataSet.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace karvo::dataset {
class DataSetModel;
}
namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// The row colours of the pick lists' grids: the striped rows of the data grids.
QVariant corLinhaGrade(const dataset::DataSet& dataSet, int row, int role);

// What a click on a column title of a pick list's grid does.
enum class TituloGrade {
    Fixo,           // nothing
    Ordena,         // sorts the list by that column and returns to its first row
    OrdenaComMarca  // the same, and the title of the sorted column is marked
};

// The grid of a pick list over modelo: whole rows, read only, the rows of corLinhaGrade and the
// selected row in the data grids' selected colours.
QTableView* gradePesquisa(QWidget* pai, dataset::DataSetModel* modelo, TituloGrade titulo);

// The generic pick list "TCE - MS": the rows of a query the caller gives, filtered as the user types.
// The filter applies to the column of the cell last clicked (the first column at the start): a text
// column shows the rows that contain the typed text anywhere, in any letter case; an integer column
// the rows equal to the typed number, and every row while the text is no number. "Confirmar", Enter
// or a double click accept the current row; "Cancelar" or Esc reject. After acceptance the caller
// reads valor("EMPRESA").
class TFrmPesquisar : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesquisar(shell::TDM& dm, QWidget* owner = nullptr);
    ~TFrmPesquisar() override;

    // The query to list; a fixed statement of the program (never typed text).
    QString VarPesqSQL;
    // The field the filter applies to, and "I" (integer field) or "S" (any other).
    QString VarCampoFiltro;
    QString VarTipoCampo = QStringLiteral("S");

    QLabel* LabTitulo = nullptr;
    QLineEdit* EdtFiltro = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel* LabCampo = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    dataset::DataSet& CdsPesquisa() { return m_cds; }
    // A field of the current row (the grid's current row); null when there is none.
    QVariant valor(const QString& campo) const;
    // Reads the query; done on show.
    void abrir();
    // The filter column: field of the grid column.
    void escolheColuna(int coluna);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void EdtFiltroChange();

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
    dataset::DataSetModel* m_model = nullptr;
};

}  // namespace karvo::reports
