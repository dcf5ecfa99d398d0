#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>

class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// A pick list of the publication register: a title, the rows of one query in a grid, "Confirmar"
// (or a double click) returning OK with the chosen row current, "Cancelar" (or Esc) returning
// Cancel. The rows are read when the list is shown.
class TFrmLocLista : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    TFrmLocLista(shell::TDM& dm, const QString& titulo, const QString& sql,
                 const QList<dataset::DataSetModel::Column>& colunas, bool ordenaPeloTitulo, QWidget* parent);
    ~TFrmLocLista() override;

    // The rows; after OK the chosen one is current.
    dataset::DataSet& Cds() { return m_cds; }
    forms::TDataGrid* Grade = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    void abre();

  protected:
    void primeiraExibicao() override { abre(); }

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_cds;
};

// "Pesquisa Licitações": every bidding of CADLIC, of every entity.
class TFrmLocCadLic : public TFrmLocLista {
    Q_OBJECT
  public:
    explicit TFrmLocCadLic(shell::TDM& dm, QWidget* parent = nullptr);
};

// "Pesquisa Fornecedores": the suppliers of DESFOR; a title click sorts.
class TFrmLocCodif : public TFrmLocLista {
    Q_OBJECT
  public:
    explicit TFrmLocCodif(shell::TDM& dm, QWidget* parent = nullptr);
};

}  // namespace karvo::config
