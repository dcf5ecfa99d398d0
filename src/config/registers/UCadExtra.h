#pragma once

#include "forms/UCadastroBase.h"
#include "platform/dataset/DataSet.h"

#include <memory>

class QLabel;

namespace karvo::config {

// "Extras Inválidos" ("Configuração de Número Extra Inválido"): per entity, the extra-budgetary
// numbers the court refuses (NUMERODE) and the number reported in each one's place (NUMEROPARA),
// table KARVO_MS_EXTRA, always in category 1 (the one the payment-order file reads). Leaving the
// replacement at "0" or empty proposes the entity's highest commitment number below the refused one
// that is no extra-budgetary commitment and no replacement yet. A register on the register cycle;
// opened modally.
class TFrmCadExtra : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    explicit TFrmCadExtra(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadExtra() override;

    QLineEdit* DbNumeroDe = nullptr;
    QLineEdit* DbNumeroPara = nullptr;
    QLabel* LbDica = nullptr;

    dataset::DataSet& CdsCadExtra() { return *m_extra; }

    // Leaving "Número Extra Para..": the proposal of the replacement number.
    void DbNumeroParaExit();

  protected:
    void abreTabela() override;
    bool validaRegistro() override;

  private:
    // Made before the base, which shows it; freed after the window's controls.
    std::unique_ptr<dataset::DataSet> m_extra;
};

}  // namespace karvo::config
