#pragma once

#include "generator/engine/Driver.h"
#include "generator/engine/RunObserver.h"
#include "generator/ui/LogModel.h"
#include "platform/dataset/DataSetModel.h"
#include "shell/ui/Janela.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QAbstractProxyModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QToolButton;
class QWidget;

namespace karvo::shell {
class TDM;
}

namespace karvo::generator {

// TFrmGeraKarvo, "Gerar TXT": the user chooses planning or monthly, the entity, the month, the
// folder and the files; "Confirmar" hands a RunRequest to the driver, which runs in this window's
// thread and calls back through RunObserver (event pumping: the window repaints and "Fechar" is
// answered while files are written). "Fechar" during a run asks the run to stop starting files;
// the window closes once the run has ended.
class TFrmGeraKarvo : public shell::ui::Janela<QWidget>, private RunObserver {
    Q_OBJECT
  public:
    // The run environment of the program: the data module's connection, the program folder, the
    // data folder and the court table folder (CaminhoDB "D" and "TD"), the operating-system user.
    static RunEnvironment environment(shell::TDM& dm);

    explicit TFrmGeraKarvo(RunEnvironment environment, RunHooks hooks = RunHooks::standard(),
                           QWidget* parent = nullptr);
    ~TFrmGeraKarvo() override;

    // The controls, named as the system names them (for the main window and for tests).
    QComboBox* ComboTipo = nullptr;
    QComboBox* ComboMes = nullptr;
    QLabel* LabDiario = nullptr;
    QComboBox* ComboDescrExtra = nullptr;
    QComboBox* ComboTipoENT = nullptr;
    QLineEdit* EdtLocal = nullptr;
    QToolButton* Sb = nullptr;
    QCheckBox* CheckZipar = nullptr;
    QCheckBox* CheckDotacao2012 = nullptr;
    QCheckBox* CheckFazReg93 = nullptr;
    QCheckBox* CheckOrgao = nullptr;
    QWidget* PanelOrgao = nullptr;
    QLineEdit* EdtOrgao = nullptr;
    QLineEdit* EdtUnidade = nullptr;
    QCheckBox* CheckGerarLicitacao = nullptr;
    QCheckBox* CheckGerarPlanoConta = nullptr;
    QCheckBox* CheckFornecedorContrato = nullptr;
    QCheckBox* CheckCnpjCpf = nullptr;
    QCheckBox* CheckGerarUoc = nullptr;
    QCheckBox* CheckDetalhamento = nullptr;
    QTreeWidget* LstArqs = nullptr;
    QLabel* LabArqATU = nullptr;
    QLabel* LabRegAtu = nullptr;
    QProgressBar* ProgTotal = nullptr;
    QProgressBar* ProgParcial = nullptr;
    QLabel* LabContaErros = nullptr;
    QCheckBox* CheckBoxTXT = nullptr;
    QListWidget* CheckTXT = nullptr;
    QTableView* DBGrid1 = nullptr;         // the log
    QPlainTextEdit* MemoCelula = nullptr;  // the whole text of the log cell last chosen
    QTableView* DBGrid2 = nullptr;         // the balance divergences (filled by the registry)
    QPlainTextEdit* Memo1 = nullptr;       // the SQL echo
    QPlainTextEdit* MemoSolucoes = nullptr;
    QLabel* LabErroIgnorado = nullptr;
    QLabel* LabDiag1 = nullptr;
    QLabel* LabDiag2 = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPushButton* RzBitBtn1 = nullptr;  // "Reload no MS_Receitas.XML" (developer)
    QPushButton* RzBitBtn2 = nullptr;  // "Reload no MS_PCASP.XML" (developer)
    QLineEdit* Edit1 = nullptr;
    QTabWidget* Paginas = nullptr;

    // Tabs, in order.
    enum Tab { TabGeracao, TabEscolha, TabLog, TabSaldos, TabSql, TabSolucoes };

    Driver& driver() { return *m_driver; }
    bool isRunning() const { return m_driver->isRunning(); }

    // Handlers (public so that the main window and tests can drive them as the user would).
    void FormShow();
    void BtnConfirmaClick();
    void BtnFecharClick();
    void ComboTipoChange();
    void ComboTipoENTChange();
    void ComboMesExit();
    void Habilita_MesReferencia();
    void PreencheEscolheArq();
    void CheckBoxTXTClick();
    void CheckDetalhamentoClick();
    void CheckOrgaoClick();
    void SbClick();
    void lstArqsDblClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    // The request the controls make now.
    RunRequest request() const;

    // Month item texts, "01 - JANEIRO" .. "12 - DEZEMBRO".
    static QString monthItem(int month);

  protected:
    void primeiraExibicao() override { FormShow(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void showBalanceComparison();
    QWidget* buildOptionsTab();
    QWidget* buildFilesTab();
    QWidget* buildLogTab();
    QWidget* buildBottomBar();
    void connectSignals();
    void setTabShown(Tab tab, bool shown);
    void refreshLogGrid();
    void showLogCell(const QModelIndex& index);
    void applyOutcome(const RunOutcome& outcome);
    void lockOptions(bool locked);
    void toggleEdit1();
    void toggleSqlTab();

    // RunObserver
    void fileStarted(int row, const FileRow& content) override;
    void fileFinished(int row, const FileRow& content) override;
    void fileListCleared() override;
    void totalProgress(int value, int maximum) override;
    void partialProgress(int value, int maximum) override;
    void currentFileText(const QString& text) override;
    void currentRecordText(const QString& text) override;
    void errorCountText(const QString& text) override;
    void duplicateCountText(const QString& text) override;
    void sqlEcho(const QStringList& lines) override;
    void message(const RunMessage& message) override;
    int choose(const RunMessage& message, const QStringList& buttons) override;
    void showLogTab(bool activate) override;
    void showBalanceTab(bool activate) override;
    void showFirstTab() override;
    void logChanged() override;
    void runningChanged(bool running) override;
    void processEvents() override;

    RunEnvironment m_env;
    std::unique_ptr<Driver> m_driver;
    // Destroyed before the driver, whose registry owns the table it shows.
    std::unique_ptr<dataset::DataSetModel> m_saldos;
    std::unique_ptr<QAbstractProxyModel> m_saldosGrade;  // the same with the CTB and ERRO columns coloured
    std::unique_ptr<LogModel> m_logModel;                // over the driver's log
    bool m_closeAfterRun = false;
    bool m_logDirty = false;
    QElapsedTimer m_sincePump;
};

}  // namespace karvo::generator
