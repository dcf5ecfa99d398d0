#pragma once

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::shell::ui {

// The entity pick list "Pesquisa Entidades": every entity (code and name, in the database's order),
// read anew each time it is shown. "Confirmar" or a double click accepts the current row, "Cancelar"
// or Esc rejects. After acceptance the caller reads EMPRESA() and NOME().
class TFrmLocEmpresa : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmLocEmpresa(TDM& dm, QWidget* owner = nullptr);

    int EMPRESA() const;
    QString NOME() const;
    QTableWidget* grid() const { return m_grid; }
    QPushButton* confirmar() const { return m_confirmar; }
    QPushButton* cancelar() const { return m_cancelar; }
    // Reads the entities ("select empresa, nome from tabempresa"); done on show.
    void reload();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TDM& m_dm;
    QTableWidget* m_grid;
    QPushButton* m_confirmar;
    QPushButton* m_cancelar;
};

}  // namespace karvo::shell::ui
