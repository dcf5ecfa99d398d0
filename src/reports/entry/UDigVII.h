#pragma once

// The data-entry windows of annexes VII (own social-security regime) and VIII (general regime, INSS):
// per entity and month, the employer's and the employees' contributions of four areas, each area on
// a tab with its groups "Patronal" (VALOR1 to VALOR4) and "Servidores" (VALOR5 to VALOR8). Both fill
// themselves from the month's liquidations, also while a row is being typed.

#include "reports/entry/UDigAnexo.h"

class QTabWidget;

namespace karvo::reports {

class TFrmDigPrevidencia : public TFrmDigAnexo {
    Q_OBJECT
  public:
    QTabWidget* PageControl1 = nullptr;
    // The amount edits, named as their fields (ED_VALOR1 .. DE_VALOR8).
    QLineEdit* valor(const QString& campo) const;

  protected:
    TFrmDigPrevidencia(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo, QWidget* parent);
};

class TFrmDigVII final : public TFrmDigPrevidencia {
    Q_OBJECT
  public:
    explicit TFrmDigVII(DadosAnexos& dados, QWidget* parent = nullptr);
};

class TFrmDigVIII final : public TFrmDigPrevidencia {
    Q_OBJECT
  public:
    explicit TFrmDigVIII(DadosAnexos& dados, QWidget* parent = nullptr);
};

}  // namespace karvo::reports
