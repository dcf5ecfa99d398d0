#pragma once

// The supplier search "PESQUISA FORNECEDOR": suppliers by name (";" before a word looks for it
// anywhere in the name), CNPJ/CPF, code, trade name, activity, kind (contract, agreement, CRC), kind
// of company and block state. The list is empty until the first search; the caller reads codif()
// after "&Confirmar" (null when the list holds no row).

#include "platform/dataset/DataSet.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace karvo::shell {
class TDM;
}

namespace karvo::reports {

// A CNPJ/CPF the supplier grid marks: more than 13 digits that are no valid CNPJ, or 11 or 12
// digits that are no valid CPF.
bool cnpjCpfInvalido(const QString& documento);

class TFrmpesqFor : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmpesqFor(shell::TDM& dm, QWidget* owner = nullptr);

    QLineEdit* ednome = nullptr;
    QLineEdit* EDTCNPJ = nullptr;
    QLineEdit* EDCODIGO = nullptr;
    QLineEdit* EDFANT = nullptr;
    QLineEdit* edDescAtiv = nullptr;
    QRadioButton* CheckTipo[4] =
        {};                        // "Todos", "Apenas com Contrato", "Apenas com Convênio", "Apenas com CRC"
    QRadioButton* rgBloq[3] = {};  // "Não Bloqueados", "Bloqueados", "Ambos"
    QComboBox* cbTipoEmpresa = nullptr;
    QPushButton* BTNPROCURA = nullptr;
    QTableView* gridpesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;  // "Atividades do Fornecedor"
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    dataset::DataSet& QueryFor() { return m_queryFor; }
    dataset::DataSet& CdsDesfor_Atividades() { return m_atividades; }
    QVariant codif() const;

    void btnprocuraClick();
    void EDTCNPJExit();
    void CheckTipoClick();

  private:
    void mostraAtividades();

    shell::TDM& m_dm;
    dataset::DataSet m_queryFor;
    dataset::DataSet m_atividades;
};

}  // namespace karvo::reports
