#pragma once

#include "forms/UCadastroBase.h"

namespace karvo::config {

// The decree register "Decreto Pregão": per entity, the municipal decrees that regulate the reverse
// auction and the price registration (table CADDECRETOPREGAO, through the data module's
// CdsCadDecretoPregao, every entity's rows). The monthly procurement file takes from it the decrees
// issued in the month. Opened modally from the main menu.
class TFrmCadDecretoPregao : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    explicit TFrmCadDecretoPregao(shell::TDM& dm, QWidget* parent = nullptr);

    QLineEdit* DbNumero = nullptr;
    QComboBox* DbTipo = nullptr;
    forms::TDateEdit* DbDataEmissao = nullptr;
    forms::TDateEdit* DbDataPublicacao = nullptr;

  protected:
    void abreTabela() override;
};

}  // namespace karvo::config
