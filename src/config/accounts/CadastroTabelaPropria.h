#pragma once

#include "forms/UCadastroBase.h"
#include "platform/dataset/DataSet.h"

#include <memory>

namespace karvo::config {

// A register window of the account tools over a table of its own (not one of the data module's), read
// on the main connection.
class TFrmCadastroTabelaPropria : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    TFrmCadastroTabelaPropria(shell::TDM& dm, const QString& titulo, QWidget* parent);
    ~TFrmCadastroTabelaPropria() override;

  protected:
    dataset::DataSet& linhas() const { return *m_rows; }
    void abreTabela() override;

  private:
    std::unique_ptr<dataset::DataSet> m_rows;
};

}  // namespace karvo::config
