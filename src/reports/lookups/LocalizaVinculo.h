#pragma once

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// The vínculo pick list "Pesquisa de Vínculos": a tree of the codes of application, one root per
// vínculo group ("001   NAME") with its codes under it ("001 002   NAME"). Rebuilt from the database
// every time it is shown; choosing a code node makes that code the current row of CdsLocVinculo.
// "Ok", a double click or Enter accept; the caller then reads vingrupo() and the others. Right after
// the rebuild the current row is the last code of the list.
class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPesquisaVinculo(shell::TDM& dm, QWidget* owner = nullptr);

    QTreeWidget* TreeView1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancela = nullptr;

    dataset::DataSet& CdsLocVinculo() { return m_cds; }
    QString vingrupo() const;
    QString vincodigo() const;
    QString vinGRUPONOME() const;
    QString vinCODIGONOME() const;

    // Reads the codes and rebuilds the tree; done on show.
    void reconstroi();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TreeView1Change(QTreeWidgetItem* item);
    QString texto(const QString& campo) const;

    shell::TDM& m_dm;
    dataset::DataSet m_cds;
    bool m_reconstruindo = false;
};

}  // namespace karvo::reports
