#pragma once

#include "config/lookups/UPesqReceitasTCE.h"
#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// "Config. Receitas": every revenue ficha of the budget (RECDIS rows of extra 'N') with the court's
// revenue rubric it maps to (RECDIS.COD_MS, without dots). F3 opens the court's rubric pick list, DEL
// clears the current row's rubric, "Confirmar" saves. The first opening proposes the rubrics from the
// court's table. Opened as the main window's single child.
class TFrmConfigReceita : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    // tableFolder: CaminhoDB "TD" when empty.
    explicit TFrmConfigReceita(shell::TDM& dm, QWidget* parent = nullptr, QString tableFolder = {});
    ~TFrmConfigReceita() override;

    forms::TDataGrid* DbgFichas = nullptr;
    QLabel* LblRodape = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    // The mapping rows (FICHA, CODRE, COD_MS and the revenue name NOMRE), applied to RECDIS.
    dataset::DataSet& CdsConfigRec() { return m_rows; }
    // The pick list last opened with F3 (null once closed).
    TFrmPesqReceitasTCE* pesquisa() const { return m_pesquisa; }

    void FormShow();
    // The court rubric proposed for an accounting revenue code (with dots), or empty.
    QString RETORNA_RECEITA(const QString& codre);
    void DbgFichasKeyDown(int key);
    void BtnConfirmaClick();
    void BtnFecharClick();

  protected:
    void primeiraExibicao() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void carregaTabelaTribunal();

    shell::TDM& m_dm;
    QString m_tableFolder;
    dataset::DataSet m_rows;
    // The court's rubrics by their code without dots, read once per opening.
    QHash<QString, QString> m_tribunal;
    bool m_tribunalLido = false;
    QPointer<TFrmPesqReceitasTCE> m_pesquisa;
};

}  // namespace karvo::config
