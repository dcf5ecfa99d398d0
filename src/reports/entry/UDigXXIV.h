#pragma once

// The data-entry windows of annexes XXIV (tax benefits granted) and XXV (their beneficiaries): one
// row per law, with its dates.

#include "reports/entry/UDigAnexo.h"

namespace karvo::forms {
class TDateEdit;
}

namespace karvo::reports {

class TFrmDigXXIV final : public TFrmDigAnexo {
    Q_OBJECT
  public:
    explicit TFrmDigXXIV(DadosAnexos& dados, QWidget* parent = nullptr);

    QLineEdit* DbLei = nullptr;
    forms::TDateEdit* DbData = nullptr;
    forms::TDateEdit* DbVigencia = nullptr;
    QLineEdit* DbSegmento = nullptr;
    QLineEdit* DbValor = nullptr;
    QLineEdit* DbTipoBeneficio = nullptr;
    QLineEdit* DbFinalidade = nullptr;
};

class TFrmDigXXV final : public TFrmDigAnexo {
    Q_OBJECT
  public:
    explicit TFrmDigXXV(DadosAnexos& dados, QWidget* parent = nullptr);

    QLineEdit* DbEmpresaCadastrada = nullptr;
    QLineEdit* DbLei = nullptr;
    forms::TDateEdit* DbData = nullptr;
    forms::TDateEdit* DbVigencia = nullptr;

  protected:
    // The registered company is checked last, after the dates.
    bool validaCampos() override;
};

}  // namespace karvo::reports
