#pragma once

// The data-entry windows of annexes XXIX and XXX: the special account-taking processes started (by
// date) and concluded (by month), the concluded ones with the responsible person's CPF checked.

#include "reports/entry/UDigAnexo.h"

namespace karvo::forms {
class TDateEdit;
}

namespace karvo::reports {

class TFrmDigXXIX final : public TFrmDigAnexo {
    Q_OBJECT
  public:
    explicit TFrmDigXXIX(DadosAnexos& dados, QWidget* parent = nullptr);

    forms::TDateEdit* DbData = nullptr;
    QLineEdit* DbProcesso = nullptr;
    QLineEdit* DbResponsavel = nullptr;
    QLineEdit* DbMotivo = nullptr;
};

class TFrmDigXXX final : public TFrmDigAnexo {
    Q_OBJECT
  public:
    explicit TFrmDigXXX(DadosAnexos& dados, QWidget* parent = nullptr);

    QLineEdit* DbPeriodo = nullptr;
    QLineEdit* DbProcesso = nullptr;
    QLineEdit* DbMotivo = nullptr;
    QLineEdit* DbResponsavel = nullptr;
    QLineEdit* DBEdit7 = nullptr;  // CPF
    QLineEdit* DbEndResp = nullptr;
    QLineEdit* DbValor = nullptr;
    QLineEdit* DbProcessoTce = nullptr;
    QLineEdit* DbConclusao = nullptr;

    // Leaving the CPF: an invalid one (published check digits) is told and keeps the focus; empty
    // passes. False when refused.
    bool DBEdit7Exit();

  protected:
    bool validaCampos() override;
};

}  // namespace karvo::reports
