#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

// The signature window "Definições de Assinaturas para os Relatórios": the three signatures (left,
// centre, right) printed under the reports of one entity, kept in the signature store
// (ServicosRelatorio::CdsAssinatura, the file ASSINATURA_RELATORIO.XML of the data folder).
//
// The opener sets VarCodEMP (the entity as typed; empty for the consolidated and group prints, which
// keep their signatures under "0"), shows the window modally and deletes it. Each slot shows its
// stored switch, name, position and CPF; choosing an officer type fills the slot from the entity's
// officers (TABEMPRESA), the empty type brings the stored values back. "Confirmar" writes the row
// of the entity (one per entity) and saves the file; nothing is written before it.
class TFDefineAssina : public QDialog {
    Q_OBJECT
  public:
    explicit TFDefineAssina(shell::ServicosRelatorio& servicos, QWidget* owner = nullptr);

    QString VarCodEMP;

    // One signature slot: "ESQ", "CEN" or "DIR".
    struct Slot {
        QString posicao;  // ESQ, CEN, DIR
        QString campo;    // ESQUERDA, CENTRO, DIREITA (the store's field suffix)
        QGroupBox* painel = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* tipo = nullptr;
        QLineEdit* nome = nullptr;
        QLineEdit* cargo = nullptr;
        QLineEdit* cpf = nullptr;
    };
    Slot& slot(const QString& posicao);

    QLabel* LabEMP = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    // The controls of the three slots under their designer names.
    QCheckBox *CheckESQ = nullptr, *CheckCEN = nullptr, *CheckDIR = nullptr;
    QComboBox *ComboTipoESQ = nullptr, *ComboTipoCEN = nullptr, *ComboTipoDIR = nullptr;
    QLineEdit *EdtNomeESQ = nullptr, *EdtCargoESQ = nullptr, *EdtCpfESQ = nullptr;
    QLineEdit *EdtNomeCEN = nullptr, *EdtCargoCEN = nullptr, *EdtCpfCEN = nullptr;
    QLineEdit *EdtNomeDIR = nullptr, *EdtCargoDIR = nullptr, *EdtCpfDIR = nullptr;

    // The officer types of the "Redefinir para:" lists (row 0 empty).
    static const QStringList& tiposAssinatura();

    // The events of the window (run by showing it and by its controls; public for tests).
    void FormShow();
    void BtnConfirmaClick();
    // Fills one slot from the entity's officers of the type `Cargo` (the list's text).
    void Retorna_Assinatura(const QString& posicao, const QString& Cargo);
    // Loads one slot ("ESQ", "CEN", "DIR") or, with an empty posicao, all three from the store.
    void AchaAssinaturaManual(const QString& posicao);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QGroupBox* criaSlot(Slot& s, const QString& titulo);

    shell::ServicosRelatorio& m_servicos;
    Slot m_slots[3];
};

}  // namespace karvo::reports
