#pragma once

#include "forms/UCadastroBase.h"
#include "platform/dataset/DataSet.h"

#include <memory>
#include <optional>

namespace karvo::config {

// "Publicações Lic.": the publications of a bidding (official gazettes, newspapers, notice boards),
// table PUBLICLIC, every row. CODPUBL numbers a bidding's publications: a new one gets the highest
// number of its bidding plus one, when its bidding is typed or picked, and at the latest when it is
// confirmed. The procurement files take from here the notice's first publication and the vehicle.
// Opened modally from the main menu.
class TFrmCadPublicLic : public forms::TFrmCadastroBase {
    Q_OBJECT
  public:
    explicit TFrmCadPublicLic(shell::TDM& dm, QWidget* parent = nullptr);
    ~TFrmCadPublicLic() override;

    dataset::DataSet& CdsPublicLic() { return *m_publicLic; }

    QLineEdit* DbNumLic = nullptr;
    QToolButton* LocCadLic = nullptr;
    QLineEdit* DbCodif = nullptr;
    QToolButton* LocCodif = nullptr;
    QLabel* LbCodif = nullptr;
    QLineEdit* DbNumero = nullptr;
    QComboBox* DbTipoPubl = nullptr;
    QComboBox* DbEdital = nullptr;
    forms::TDateEdit* DbDataEmissao = nullptr;
    QLineEdit* DbHora = nullptr;
    QLineEdit* DbNomPubl = nullptr;

    // The next publication number of a bidding: its highest CODPUBL plus one (1 for the first).
    static int proximaPublicacao(shell::TDM& dm, int numlic);

    void DbNumLicExit();
    void DbCodifExit();
    void LocCadLicClick();
    void LocCodifClick();

  protected:
    void abreTabela() override;
    void novoRegistro() override;
    bool validaRegistro() override;
    // The supplier's name of the current row ("???" when it has none or it is not registered).
    void mostraNomes() override;

  private:
    TFrmCadPublicLic(shell::TDM& dm, std::unique_ptr<dataset::DataSet> tabela, QWidget* parent);
    QWidget* campoComBotao(QLineEdit*& edit, QToolButton*& botao, const char* nomeEdit, const char* nomeBotao,
                           const QString& dica);
    // CODPUBL of the row being inserted, from its bidding number.
    void numeraPublicacao();
    // The name of the supplier whose code is typed in `codigo`; nothing when there is none.
    std::optional<QString> nomeFornecedor(const QString& codigo);

    std::unique_ptr<dataset::DataSet> m_publicLic;
};

}  // namespace karvo::config
