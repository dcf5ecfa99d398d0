#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace karvo::config {

// "Pesquisar Receitas TCE": the court's revenue rubrics (MS_Receitas_2014.XML of the tables folder),
// searched by code or description. Enter or a double click writes the chosen rubric, without dots,
// into the current row of the mapping rows (field COD_MS) and closes; summary rubrics are refused.
// A window of its own beside the mapping window, which owns it.
class TFrmPesqReceitasTCE : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    TFrmPesqReceitasTCE(dataset::DataSet& mapeamento, const QString& tableFolder, QWidget* owner);
    ~TFrmPesqReceitasTCE() override;

    static QString arquivo() { return QStringLiteral("MS_Receitas_2014.XML"); }

    QLineEdit* EdPesquisa = nullptr;
    forms::TDataGrid* DBREC = nullptr;
    QLabel* LblRodape = nullptr;

    dataset::DataSet& receitas() { return m_receitas; }

    void FormShow();
    void EdPesquisaChange();
    void PegaCodigo();

    // The colours of a cell: summary rubrics teal with light text, the code of the others light red.
    static forms::CellColors cores(const dataset::DataSet& receitas, int row, int column, bool selected);

  protected:
    void primeiraExibicao() override { FormShow(); }
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    dataset::DataSet& m_mapeamento;
    QString m_tableFolder;
    dataset::DataSet m_receitas;
};

// Whether a rubric type is a summary one ("Sintética").
bool ehSintetica(const QString& tipo);

}  // namespace karvo::config
