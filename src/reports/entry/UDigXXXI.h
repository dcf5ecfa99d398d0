#pragma once

// The data-entry windows of annexes XXXI to XXXIV, one row per entity and month: the origins (XXXI)
// and uses (XXXII, which also fills itself from the month's liquidations) of the social-security
// resources, the remuneration that is the contribution base (XXXIII) and the contribution rates with
// their legal grounds (XXXIV).

#include "reports/entry/UDigAnexo.h"

#include <QList>

namespace karvo::reports {

// A window of amounts per month: "Mês", "Entidade", then its amount (or text) fields.
class TFrmDigMensal : public TFrmDigAnexo {
    Q_OBJECT
  public:
    // The edit of a field (null when the window has none).
    QLineEdit* campo(const QString& nome) const;

  protected:
    struct Campo {
        const char* rotulo;
        const char* campo;
        bool texto = false;  // a text, not an amount
    };
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    TFrmDigMensal(DadosAnexos& dados, AnexoDigitado anexo, const QString& titulo, const QList<Campo>& campos,
                  const QList<Coluna>& grade, QWidget* parent);
};

class TFrmDigXXXI final : public TFrmDigMensal {
    Q_OBJECT
  public:
    explicit TFrmDigXXXI(DadosAnexos& dados, QWidget* parent = nullptr);

    // The code of a new row: the highest stored code plus one (1 for an empty table).
    int AchaProxRegistro();

  protected:
    void novoRegistro() override;
};

class TFrmDigXXXII final : public TFrmDigMensal {
    Q_OBJECT
  public:
    explicit TFrmDigXXXII(DadosAnexos& dados, QWidget* parent = nullptr);
};

class TFrmDigXXXIII final : public TFrmDigMensal {
    Q_OBJECT
  public:
    explicit TFrmDigXXXIII(DadosAnexos& dados, QWidget* parent = nullptr);
};

class TFrmDigXXXIV final : public TFrmDigMensal {
    Q_OBJECT
  public:
    explicit TFrmDigXXXIV(DadosAnexos& dados, QWidget* parent = nullptr);
};

}  // namespace karvo::reports
