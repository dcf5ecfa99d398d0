#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

class TFrmConfigDevolucaoDuodecimo;

// A pick list of the movements a refund of a transfer between entities may cancel, loaded from the
// refund that is current in the configuration window when it is shown. ENTER or a double click
// links the current movement to the refund when its value and account allow it; otherwise the
// reason is shown and the list stays open. ESC closes. Non-modal, beside the configuration window.
class TFrmPesqMovimentoExtra : public QDialog {
    Q_OBJECT
  public:
    enum class Lado {
        Transferencia,  // the payment at the origin entity (RATEIO_PAGAMENTO), IDEXTRAANULADO_MS
        Arrecadacao,    // the receipt at the destination entity (RECEIT), IDEXTRAANULADO_MS2
    };
    TFrmPesqMovimentoExtra(Lado lado, shell::TDM& dm, TFrmConfigDevolucaoDuodecimo& config);

    Lado lado() const { return m_lado; }
    QLabel* PnTitulo = nullptr;
    forms::TDataGrid* DbgMovimentos = nullptr;
    QLabel* LblRodape = nullptr;

    dataset::DataSet& movimentos() { return m_rows; }

    void FormShow();
    // Links the current movement to the configuration window's current refund; false (the reason
    // shown) when the test refuses it.
    bool Transferir();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Lado m_lado;
    shell::TDM& m_dm;
    TFrmConfigDevolucaoDuodecimo& m_config;
    dataset::DataSet m_rows;
};

// F3: "Pesquisar Transferências Realizadas".
class TFrmPesqTransfDuodecimo : public TFrmPesqMovimentoExtra {
    Q_OBJECT
  public:
    TFrmPesqTransfDuodecimo(shell::TDM& dm, TFrmConfigDevolucaoDuodecimo& config)
        : TFrmPesqMovimentoExtra(Lado::Transferencia, dm, config) {}
};

// F4: "Pesquisar Receitas Extras Realizadas".
class TFrmPesqArrecExtra : public TFrmPesqMovimentoExtra {
    Q_OBJECT
  public:
    TFrmPesqArrecExtra(shell::TDM& dm, TFrmConfigDevolucaoDuodecimo& config)
        : TFrmPesqMovimentoExtra(Lado::Arrecadacao, dm, config) {}
};

// "Devolução Duod./Transf." ("Configurar Devolução de Duodécimo"): every refund of a transfer between
// entities (TRANSFENTIDADE rows with a negative VALOR) with the payment (F3) and the receipt (F4) it
// cancels, which the extra-budgetary annulment file reports. DEL clears both links. "Confirmar"
// saves the links in one transaction, the accounting lock date lifted and restored inside it.
// Opened as the main window's single child.
class TFrmConfigDevolucaoDuodecimo : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    explicit TFrmConfigDevolucaoDuodecimo(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmConfigDevolucaoDuodecimo() override;

    QLabel* PnTitulo = nullptr;
    forms::TDataGrid* DbgFichas = nullptr;
    QLabel* LblRodape = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    dataset::DataSet& CdsTransfEntidade() { return m_rows; }
    // The pick list last opened (null once closed and freed).
    TFrmPesqMovimentoExtra* pesquisa() const { return m_pesquisa; }

    void FormShow();
    void DbgFichasKeyDown(int key);
    // Saves the links; true when committed.
    bool BtnConfirmaClick();
    void BtnFecharClick();

  protected:
    void primeiraExibicao() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    shell::TDM& m_dm;
    dataset::DataSet m_rows;
    QPointer<TFrmPesqMovimentoExtra> m_pesquisa;
};

}  // namespace karvo::config
