#pragma once

// The entity search of the expense listing, "PESQUISA DE ENTIDADES": the entities with expense or
// revenue records (or every one, "Mostrar Entidades sem Fichas"), by name; the search panel shows only
// when the list holds more than 12 entities. The caller reads empresa() and nome() after "&Confirmar".

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesquisaEmpresa(shell::TDM& dm, QWidget* owner = nullptr);

    QWidget* PanelPesquisa = nullptr;
    QLineEdit* edempresa = nullptr;
    QLineEdit* ednome = nullptr;
    QPushButton* BtnProcura = nullptr;
    QTableView* gridpesquisa = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* btncancel = nullptr;
    QCheckBox* chsemficha = nullptr;

    dataset::DataSet& cdsLocEmpresa() { return m_cds; }
    QVariant empresa() const;
    QString nome() const;

    void FormShow();
    void chsemfichaClick();
    void BtnProcuraClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void abre(bool pesquisa);
    int linhaAtual() const;

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
};

}  // namespace karvo::reports
