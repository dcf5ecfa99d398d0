#pragma once

#include "config/accounts/CadastroTabelaPropria.h"
#include "config/accounts/ExercicioAnterior.h"
#include "platform/dataset/DataSet.h"

#include <memory>

namespace karvo::db {
class Connection;
}

namespace karvo::config {

// What an import of LQD1213.TXT wrote.
struct ImportacaoLqd {
    int inseridas = 0;  // carried-over liquidations added
    int unidades = 0;   // commitments whose court unit was corrected
};

// Writes the liquidations of the file's records 11 for `empresa` in one transaction: the entity's
// rows deleted first when `excluiAnteriores`, then each liquidation of a processed carried-over
// commitment (ficha 8000 to 8999, RPROC 'S') that has a payment order and is not there yet, and the
// commitment's court unit taken from the file. A database error undoes all of it and is passed on.
ImportacaoLqd importaLiqRestos(db::Connection& conexao, int empresa, bool excluiAnteriores,
                               const QList<anterior::LinhaLqd>& linhas);

// "Liq.Restos" ("Configuração de Liquidação de Restos a Pagar Processados"): the liquidations of
// processed carried-over commitments (ZOZAV_LIQRESTOS) that the payment-order file reads, on the
// register cycle, with the import of last December's liquidation file. Opened modally.
class TFrmCadLiqRestos : public TFrmCadastroTabelaPropria {
    Q_OBJECT
  public:
    explicit TFrmCadLiqRestos(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadLiqRestos() override;

    QLineEdit* DbNumEmp = nullptr;
    QLineEdit* DbNumOp = nullptr;
    QLineEdit* DbNumLiq = nullptr;
    forms::TDateEdit* DbDataLiq = nullptr;
    QLineEdit* DbValorLiq = nullptr;
    QLineEdit* DbDotacaoOriginal = nullptr;
    QLineEdit* DbValorOriginal = nullptr;
    QLineEdit* DbValorBaixa = nullptr;
    // The import: the folder of LQD1213.TXT, the entity and "Importar".
    QLineEdit* EdImporta = nullptr;
    QLineEdit* EdEmpresa = nullptr;
    QPushButton* BtnImportar = nullptr;

    dataset::DataSet& CdsCadLiqRestos() { return linhas(); }

    void BtnImportarClick();

  private:
    void mostraImportacao(bool consulta);
};

}  // namespace karvo::config
