#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "PCASP": every account of the court chart table CONPLA_TCE with the court's code of the account
// (CODIGO_TCE) and the month in which it was first sent (ENVIADO_TCE), both typed in the grid and
// saved by "Gravar". "Padrão CódigoTCE" writes the codes of the court's table PLANO_CONTAS_MS.XML at
// once, in one transaction: every account takes the code of the longest court prefix it begins with,
// or none of them when a statement fails. Opened modally.
class TFrmPcasp : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    // tableFolder: CaminhoDB "TD" when empty.
    explicit TFrmPcasp(shell::TDM& dm, QWidget* parent = nullptr, QString tableFolder = {});
    ~TFrmPcasp() override;

    forms::TDataGrid* Dbxml = nullptr;
    QProgressBar* Progresso = nullptr;
    QPushButton* BtnPadrao = nullptr;
    QLineEdit* EdtMes = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The accounts (CdsCon), written to CONPLA_TCE by BALCO.
    dataset::DataSet& CdsCon() { return m_con; }

    static QString arquivoPlano() { return QStringLiteral("PLANO_CONTAS_MS.XML"); }
    // The accounts a court code stands for: the code's digits, a nine-digit code (or longer) without
    // the zeros that end its first nine digits.
    static QString ObterParametro(const QString& balco);

    void FormShow();
    void AbreTabela();
    void BtnPadraoClick();
    // "OK": the typed month into every account without one.
    void BtnOkClick();
    void BtnConfirmaClick();
    void BtnFecharClick();

  protected:
    void primeiraExibicao() override { FormShow(); }

  private:
    shell::TDM& m_dm;
    QString m_tableFolder;
    dataset::DataSet m_con;
};

}  // namespace karvo::config
