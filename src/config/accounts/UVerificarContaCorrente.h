#pragma once

#include "config/accounts/ExercicioAnterior.h"
#include "forms/DataGrid.h"
#include "generator/treasury/SaldosCtb.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// An account of the entity as the comparison sees it: the bank and cash account file's identity
// (the generator's rule, also for classes 4 and 5 and for an account without class), its joined
// source of funds and its opening balance.
struct ContaComparada {
    QString conta;
    QString fonte;
    Decimal saldoInicial;
    generator::ctb::ContaCtb id;
};

// One line of the comparison: the file's side, the database's side, or both.
struct LinhaComparacao {
    bool temArquivo = false, temBanco = false;
    QString banco1, agencia1, conta1, dv1, tipo1, fr1;
    Decimal saldoFinal;
    Decimal saldoInicial;
    QString fr2, tipo2, dv2, conta2, agencia2, banco2, conta;
};

// The file's records 11 in their order, each completed by the account with the same bank, agency,
// account, check digit, type and source; the accounts that match none follow, one line each.
QList<LinhaComparacao> comparaContas(const QList<anterior::LinhaCtb>& arquivo,
                                     const QList<ContaComparada>& contas);

// "Verificar Contas" ("Verificar Conta Corrente enviada ao KARVO com o GALM"): last December's
// CTB1213.TXT beside the entity's accounts and opening balances, per source of funds. Read only;
// modal.
class TFrmVerificarContaCorrente : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmVerificarContaCorrente(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmVerificarContaCorrente() override;

    QComboBox* ComboTipoENT = nullptr;
    QLineEdit* edtLocal = nullptr;
    QToolButton* BtnLocal = nullptr;
    QPushButton* BtnVerificar = nullptr;
    QPushButton* BtnFechar = nullptr;
    forms::TDataGrid* DBGrid1 = nullptr;

    dataset::DataSet& CdsTemp1() { return m_temp; }

    void FormShow();
    void BtnLocalClick();
    void BtnVerificarClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_temp;
};

}  // namespace karvo::config
