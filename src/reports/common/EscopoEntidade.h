#pragma once

// The "Consolidado / Entidade / Grupo" box of the report windows that print one entity, a group of
// entities or all of them: three radio buttons, the entity panel (code, search button, name) shown
// for "Entidade" and the group panel shown for "Grupo". The window wires the edits and buttons.

#include <QGroupBox>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace karvo::reports {

class EscopoEntidade : public QGroupBox {
    Q_OBJECT
  public:
    enum Item { Consolidado = 0, Entidade = 1, Grupo = 2 };

    // itens: the captions of the three radio buttons, as each window writes them.
    EscopoEntidade(const QString& titulo, const std::array<QString, 3>& itens, QWidget* parent);

    int itemIndex() const;
    // Checks the item and shows its panel.
    void setItemIndex(int item);

    // Hands the box's controls to the window's own names.
    void expoe(QRadioButton* (&radios)[3], QWidget*& painelEmpresa, QLineEdit*& empresa,
               QToolButton*& buscaEmpresa, QLabel*& nomeEmpresa, QWidget*& painelGrupo, QLineEdit*& grupo,
               QToolButton*& buscaGrupo, QLabel*& nomeGrupo) const;

    QRadioButton* REntidade[3] = {};
    QWidget* PAINELEMPRESA = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* botaoEmpresa = nullptr;
    QLabel* LABELEMPRESA = nullptr;
    QWidget* PAINELGRUPO = nullptr;
    QLineEdit* edgrupo = nullptr;
    QToolButton* spGrupo = nullptr;
    QLabel* LBLGRUPO = nullptr;

  private:
    void mostraPainel();
};

}  // namespace karvo::reports
