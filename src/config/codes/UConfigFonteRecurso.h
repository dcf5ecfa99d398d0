#pragma once

#include "forms/DataGrid.h"
#include "platform/dataset/DataSet.h"
#include "shell/ui/Janela.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace karvo::shell {
class TDM;
}

namespace karvo::config {

// " Fonte Recurso": every expense ficha, bank account and revenue ficha whose source-of-funds code
// the court refuses, its failed parts marked "X", "XX", "XXX". F2 (group), F3 (code within the group) and F4
// (detail group and code of application) pick a replacement; "Confirmar" writes every correction in
// one transaction and checks again. The findings and the pending corrections are kept in the data
// folder's ERROS_FONTERECURSO.XML until the next check. Opened as the main window's single child.
class TFrmConfigFonteRecurso : public shell::ui::Janela<QWidget> {
    Q_OBJECT
  public:
    // tableFolder, dataFolder: CaminhoDB "TD" and "D" when empty.
    explicit TFrmConfigFonteRecurso(shell::TDM& dm, QWidget* parent = nullptr, QString tableFolder = {},
                                    QString dataFolder = {});
    ~TFrmConfigFonteRecurso() override;

    QLabel* LblTitulo = nullptr;
    QLineEdit* CampoPesq = nullptr;
    forms::TDataGrid* DbgFichas = nullptr;
    QLabel* LblLegenda = nullptr;
    QLabel* LblRodape = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

    dataset::DataSet& CdsFonteRecurso() { return m_achados; }
    QString arquivoAchados() const;

    // The check (the findings rebuilt and saved).
    void FormShow();
    void DbgFichasKeyDown(int key);
    void BtnConfirmaClick();
    void BtnFecharClick();
    void CampoPesqChange();

  protected:
    void primeiraExibicao() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void salvaAchados();
    void corrige(const QString& campo, const QString& valor);

    shell::TDM& m_dm;
    QString m_tableFolder;
    QString m_dataFolder;
    dataset::DataSet m_achados;
};

}  // namespace karvo::config
