#pragma once

#include "shell/ui/Janela.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace karvo::shell::ui {

// The base window of the register windows: a title panel, a top bar with "&Inserir", "&Alterar",
// "&Excluir", "&Localizar" and "Im&primir", a bottom bar with "&Confirmar" and "Cancela&r", and a
// hidden "Sair (Esc)" that closes the window (Esc, result Cancel). A derived window binds the other
// buttons and puts its own controls into body(). The buttons carry the names the mode switches
// (Desabilita/Abilita) know.
class TFormBase : public Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFormBase(const QString& title, QWidget* parent = nullptr);

    QLabel* PnTitulo() const { return m_title; }
    QWidget* body() const { return m_body; }
    QPushButton* BtnIncluir() const { return m_incluir; }
    QPushButton* BtnAlterar() const { return m_alterar; }
    QPushButton* BtnExcluir() const { return m_excluir; }
    QPushButton* BtnLocalizar() const { return m_localizar; }
    QPushButton* BtnImprimir() const { return m_imprimir; }
    QPushButton* BtnOk() const { return m_ok; }
    QPushButton* BtnCancel() const { return m_cancel; }
    QPushButton* BtnSair() const { return m_sair; }

  private:
    QPushButton* button(const QString& caption, const QString& name);

    QLabel* m_title;
    QWidget* m_body;
    QPushButton* m_incluir;
    QPushButton* m_alterar;
    QPushButton* m_excluir;
    QPushButton* m_localizar;
    QPushButton* m_imprimir;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_sair;
};

}  // namespace karvo::shell::ui
