#pragma once

// What the ten annex data-entry windows ("Digitação" of the annex chooser) share, on top of the
// register window: the annex's dataset of DadosAnexos, the month edit (digits only, stored with two
// digits, "3" as "03", with the exercise year of CADCLI.MEXER written into ANO at every save), the
// focus on the month (or the entity) at "Incluir" and "Alterar", and, for VII, VIII and XXXII, the
// button "Preencher Valores Automaticamente" that runs the automatic filling (PreencheAnexos.h) for
// the typed entity and month and leaves the window in browse mode on the filled row.

#include "forms/UCadastroBase.h"
#include "reports/entry/DadosAnexos.h"

class QPushButton;

namespace karvo::reports {

class TFrmDigAnexo : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    TFrmDigAnexo(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo, QWidget* parent = nullptr);

    AnexoDigitado anexo() const { return m_anexo; }
    DadosAnexos& dados() const { return m_dados; }

    // The month edit (null in the windows without a month).
    QLineEdit* DBEdit1 = nullptr;
    // "Preencher Valores Automaticamente" (null where the annex has no automatic filling).
    QPushButton* btnPreencheAuto = nullptr;

    void BtnPreencheAutoClick();

  protected:
    // ---- configuration, in screen order
    // "Mês": required, checked before the entity.
    QLineEdit* addMes();
    // "Entidade" with its pick button; the name beside it only where mostraNome.
    QLineEdit* addEntidade(bool mostraNome);
    QLineEdit* addTexto(const QString& label, const QString& field, const QString& objectName,
                        const QString& requiredMessage = {});
    // An amount, shown as the grid shows it and typed as the user writes it ("1.234,56", "1234,56").
    QLineEdit* addValor(const QString& label, const QString& field, const QString& objectName,
                        const QString& requiredMessage = {});
    // The automatic filling; emEdicaoTambem: also usable while a row is being typed.
    void addPreenchimento(bool emEdicaoTambem);

    // Checks after the required fields of the panel, in their own order (a required field whose
    // message comes out of screen order): return false having told the user.
    virtual bool validaCampos() { return true; }
    // Shows `message` (caption "Atenção") and puts the focus on `control`; false.
    bool recusa(QWidget* control, const QString& message);

    bool validaRegistro() final;
    // A new row gets code 0: the database numbers it when it is saved.
    void novoRegistro() override;

  private:
    void focaPrimeiroCampo();

    DadosAnexos& m_dados;
    AnexoDigitado m_anexo;
    bool m_preencheEmEdicao = false;
};

}  // namespace karvo::reports
