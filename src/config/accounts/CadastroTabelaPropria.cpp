/*
 * Gives the register base a dataset of its own and keeps ownership of it in a unique_ptr. On each
 * open, it points that dataset at the data module's main connection before the base opens it.
 */
#include "config/accounts/CadastroTabelaPropria.h"

#include "platform/dataset/DataSet.h"
#include "shell/BaseDados.h"

namespace karvo::config {

using dataset::DataSet;

TFrmCadastroTabelaPropria::TFrmCadastroTabelaPropria(shell::TDM& dm, const QString& titulo, QWidget* parent)
    : forms::TFrmCadastroBase(dm, *new DataSet, titulo, parent), m_rows(&table()) {}

TFrmCadastroTabelaPropria::~TFrmCadastroTabelaPropria() = default;

void TFrmCadastroTabelaPropria::abreTabela() {
    // Set before the base call, so the base's open runs on this connection.
    m_rows->setConnection(&dm().Conexao());
    forms::TFrmCadastroBase::abreTabela();
}

}  // namespace karvo::config
