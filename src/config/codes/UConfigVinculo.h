#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Vínculo com o Balanço Geral": for the chosen balance annex ("ANEXO 13" or "ANEXO 14C"), every
// source-of-funds group and code (FONGRUPO, FONCODIGO) of the budget's revenue and expense fichas,
// each linked to a line of that annex chosen from the annex's list (table CADVINCULO_FR_BG_MS).
// "Gravar" replaces the annex's links as a whole in one transaction; a refused row rolls all of it
// back and the links stay as they were. Opened modally.
class TFrmConfigVinculo : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmConfigVinculo(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmConfigVinculo() override;

    QComboBox* ComboTipoBalanco = nullptr;
    forms::TDataGrid* Dbxml = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The source pairs with their link (CdsFonte).
    dataset::DataSet& CdsFonte() { return m_fonte; }

    // The lines of an annex offered for the link (empty for any other text).
    static QStringList vinculos(const QString& balanco);

    void AbreTabela();
    void ComboTipoBalancoChange();
    void BtnConfirmaClick();
    void BtnFecharClick();

  private:
    QString balanco() const;

    shell::TDM& m_dm;
    dataset::DataSet m_fonte;
};

}  // namespace karvo::config
