#pragma once

#include "forms/GALMDBGridConsulta.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// The court's modality codes of a bidding and their names, both ways ("" when unknown).
QString nomeModalidade(const QString& codigo);
QString codigoModalidade(const QString& nome);

// A process number as the search takes it: the digits of its first six characters as six digits,
// "/", and the two digits of its year (characters 8 and 9), or of the exercise year `mexer` when
// none is typed. Nothing to normalise (empty or the bare "/"): the text as it is. A year typed
// without a number: nothing.
std::optional<QString> normalizaProcesso(const QString& texto, const QString& mexer);

// " Pesquisa de Licitações (Integrada / Avulsa)": the biddings of CADLICITACAO, with their integrated
// bidding of CADLIC when there is one, filtered by process number, year, modality, number within the
// modality, entity, administrative process, object and situation. Every filter value travels as a
// bound value; the object is searched as typed ("%" and "_" are no wildcards). "&Confirmar" (or
// Enter or a double click on a row) returns OK with the chosen bidding current.
class TFrmPesqLicita : public shell::ui::Janela<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmPesqLicita(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmPesqLicita() override;

    dataset::DataSet& Query1() { return m_query; }

    QLineEdit* edtlicitacao = nullptr;
    QLineEdit* edAno = nullptr;
    QLineEdit* editempresa = nullptr;
    QComboBox* cboModalidade = nullptr;
    QLineEdit* edModalidade = nullptr;
    QComboBox* cboSituacao = nullptr;
    QLineEdit* edProcAdm = nullptr;
    QLineEdit* edDesc = nullptr;
    QPushButton* BtnPesquisa = nullptr;
    forms::TGALMDBGridConsulta* Grade = nullptr;
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QLabel* StatusBar = nullptr;

    void FormShow();
    // Normalises the process number typed; false (told) when it cannot be.
    bool edtlicitacaoExit();
    void BtnPesquisaClick();

  protected:
    void primeiraExibicao() override { FormShow(); }
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString mexer();
    void mostraPosicao();

    shell::TDM& m_dm;
    dataset::DataSet m_query;
    QString m_mexer;
};

}  // namespace karvo::config
