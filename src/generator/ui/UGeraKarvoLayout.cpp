// The widgets of the generation window.
#include "generator/engine/FileLists.h"
#include "generator/ui/ColunasLog.h"
#include "generator/ui/Solucoes.h"
#include "generator/ui/StateIcons.h"
#include "generator/ui/UGeraKarvo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace karvo::generator {

// Tabs are added in the order of the Tab enum (TabGeracao to TabSolucoes), so the enum values used
// as tab indices stay correct only while this order is kept; the tab widget gets stretch 1 so the
// banner and the bottom bar keep their natural height.
void TFrmGeraKarvo::buildLayout() {
    setWindowTitle(QStringLiteral("Gerar TXT"));
    auto* root = new QVBoxLayout(this);

    auto* banner =
        new QLabel(QStringLiteral("Gerador de Arquivos Texto (KARVO) 2014 - Finalização do Diário por "
                                  "Entidade "));
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.4);
    banner->setFont(bannerFont);
    banner->setWordWrap(true);  // within the main window's work area
    root->addWidget(banner);

    Paginas = new QTabWidget;
    Paginas->addTab(buildOptionsTab(), QStringLiteral("Geração de Arquivos"));
    Paginas->addTab(buildFilesTab(), QStringLiteral("Escolha os Arquivos"));
    Paginas->addTab(buildLogTab(), QStringLiteral("Log de Erros"));

    // The balance grid is read-only and sortable; no model is set here, so it stays empty until
    // one is given.
    DBGrid2 = new QTableView;
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSortingEnabled(true);
    Paginas->addTab(DBGrid2, QStringLiteral("Erros dos Saldos"));

    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    // No wrapping, so each SQL line stays one line and long ones scroll sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Paginas->addTab(Memo1, QStringLiteral("SQL do Arquivo"));

    MemoSolucoes = new QPlainTextEdit;
    MemoSolucoes->setReadOnly(true);
    MemoSolucoes->setPlainText(solucoesText());
    Paginas->addTab(MemoSolucoes, QStringLiteral("Soluções"));
    root->addWidget(Paginas, 1);

    root->addWidget(buildBottomBar());
}

// Returns the options page wrapped in a scroll area, so what the caller adds as the first tab is
// the QScrollArea, not the page.
QWidget* TFrmGeraKarvo::buildOptionsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* options = new QGridLayout;
    ComboTipo = new QComboBox;
    ComboTipo->addItems(
        {QStringLiteral("SUBANEXO I - PPA - LDO - LOA"), QStringLiteral("SUBANEXO II - BALANCETES")});
    ComboMes = new QComboBox;
    // The month and entity combos start disabled; nothing in this builder enables them.
    ComboMes->setEnabled(false);
    ComboMes->setToolTip(
        QStringLiteral("Somente Aparecerá os periodos em que foi finalizado o diario.\n\n< Sem "
                       "finalização do Diario > = Necessário entrar no modulo DIARIO e executar a "
                       "rotina Mensal."));
    // The window installs itself as the month combo's event filter, so its eventFilter sees the
    // combo's events before the combo does.
    ComboMes->installEventFilter(this);
    LabDiario = new QLabel;
    QFont diarioFont = LabDiario->font();
    diarioFont.setItalic(true);
    LabDiario->setFont(diarioFont);
    LabDiario->setStyleSheet(QStringLiteral("color: blue"));
    ComboDescrExtra = new QComboBox;
    ComboDescrExtra->addItems({QStringLiteral("PELO DESDOBRAMENTO DO SUBTIPO"),
                               QStringLiteral("PELO HISTORICO (FORMA ANTIGA)"),
                               QStringLiteral("PELA DESCRIÇÃO")});
    ComboTipoENT = new QComboBox;
    ComboTipoENT->setEnabled(false);
    EdtLocal = new QLineEdit;
    EdtLocal->setReadOnly(true);
    Sb = new QToolButton;
    Sb->setText(QStringLiteral("..."));

    // row advances only on the last widget of each line, so label and field share a row; the five
    // option rows use rows 0 to 4.
    int row = 0;
    options->addWidget(new QLabel(QStringLiteral("Tipo de Geração")), row, 0);
    options->addWidget(ComboTipo, row++, 1, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Mês de Referência")), row, 0);
    options->addWidget(ComboMes, row, 1);
    // On the month row column 2 holds LabDiario, which is why the other fields span columns 1 and
    // 2.
    options->addWidget(LabDiario, row++, 2);
    options->addWidget(new QLabel(QStringLiteral("Descrição das Fichas Extras")), row, 0);
    options->addWidget(ComboDescrExtra, row++, 1, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Tipo de Entidade")), row, 0);
    options->addWidget(ComboTipoENT, row++, 1, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Local onde o arquivo será gerado")), row, 0);
    auto* folder = new QHBoxLayout;
    folder->addWidget(EdtLocal, 1);
    folder->addWidget(Sb);
    options->addLayout(folder, row++, 1, 1, 2);
    layout->addLayout(options);

    auto* checks = new QGridLayout;
    CheckZipar = new QCheckBox(QStringLiteral("Zipar Arquivos Gerados?"));
    // Checked by default: zip, keep old allocation, register 93, supplier codes in contracts and
    // CNPJ/CPF; the other four start unchecked.
    CheckZipar->setChecked(true);
    CheckDotacao2012 = new QCheckBox(QStringLiteral("Preservar Dotação Antiga"));
    CheckDotacao2012->setToolTip(
        QStringLiteral("Preservar Dotação Antiga dos Periodos de 2012 e anteriores"));
    CheckDotacao2012->setChecked(true);
    CheckFazReg93 = new QCheckBox(QStringLiteral("Faz Registro 93 da AOC (Marcar somente p/ Prefeitura)"));
    CheckFazReg93->setChecked(true);
    CheckOrgao = new QCheckBox(QStringLiteral("Informar Orgão/Unid. Manual"));
    CheckOrgao->setVisible(false);
    CheckGerarLicitacao = new QCheckBox(QStringLiteral("Gerar Arquivos da Licitação ( Novo 2014 )"));
    CheckGerarPlanoConta = new QCheckBox(
        QStringLiteral("Gerar Arquivos do Plano de Contas ( Obrigatório a partir de JUL/2014 )"));
    CheckFornecedorContrato = new QCheckBox(QStringLiteral("Validar Códigos dos Fornecedores no Contrato"));
    CheckFornecedorContrato->setChecked(true);
    CheckCnpjCpf = new QCheckBox(QStringLiteral("Validar CNPJ/CPF dos Fornecedores"));
    CheckCnpjCpf->setChecked(true);
    CheckGerarUoc = new QCheckBox(QStringLiteral("Gerar UOC sem constar no Planejamento"));
    CheckDetalhamento =
        new QCheckBox(QStringLiteral("Adaptar movimentação bancária para Detalhamento por Fonte de Recurso"));
    // With these nine boxes, i = 0 to 7 fill rows 0 to 3 two by two, and i = 8 is last with i % 2
    // == 0, so it takes row 4 across both columns; with an even count the last box would sit in
    // column 1 with span 1.
    const QList<QCheckBox*> boxes{CheckZipar,          CheckDotacao2012,     CheckFazReg93,
                                  CheckGerarLicitacao, CheckGerarPlanoConta, CheckFornecedorContrato,
                                  CheckCnpjCpf,        CheckGerarUoc,        CheckDetalhamento};
    // Two to a row; the last, alone on its row, takes both columns (its long caption made the window
    // wider than the main window's work area of a 1366 screen).
    for (int i = 0; i < boxes.size(); ++i)
        checks->addWidget(boxes[i], i / 2, i % 2, 1, i == boxes.size() - 1 && i % 2 == 0 ? 2 : 1);
    layout->addLayout(checks);

    // The organ and unit edits and their labels live in one hidden panel, so a single setVisible
    // on PanelOrgao shows or hides all four.
    PanelOrgao = new QWidget;
    auto* organ = new QHBoxLayout(PanelOrgao);
    EdtOrgao = new QLineEdit;
    EdtUnidade = new QLineEdit;
    organ->addWidget(new QLabel(QStringLiteral("Cód. Orgão")));
    organ->addWidget(EdtOrgao);
    organ->addWidget(new QLabel(QStringLiteral("Cód. Unidade")));
    organ->addWidget(EdtUnidade);
    PanelOrgao->setVisible(false);
    layout->addWidget(PanelOrgao);

    LstArqs = new QTreeWidget;
    // The rows are flat, so no expand decoration is drawn in the first column.
    LstArqs->setRootIsDecorated(false);
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"),
                              QStringLiteral("Linhas"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                              QStringLiteral("Status")});
    // Every column as wide as its title and its texts (a run lists a few dozen files); the status,
    // last, takes the rest of the row.
    LstArqs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LstArqs->header()->setStretchLastSection(true);
    layout->addWidget(LstArqs, 1);

    auto* legendRow = new QHBoxLayout;
    // One legend entry per FileState: its 16x16 icon from stateIcon, its caption and a 12-pixel
    // gap; this list sets only the display order.
    for (const auto& [state, text] :
         QList<QPair<FileState, QString>>{{FileState::Errors, QStringLiteral("Dados incorretos")},
                                          {FileState::Success, QStringLiteral("Com Sucesso")},
                                          {FileState::Warnings, QStringLiteral("Com Advertência")},
                                          {FileState::Filling, QStringLiteral("Sendo Preenchido")},
                                          {FileState::NoInformation, QStringLiteral("Nenhuma Informação")}}) {
        auto* icon = new QLabel;
        icon->setPixmap(stateIcon(state).pixmap(16, 16));
        legendRow->addWidget(icon);
        legendRow->addWidget(new QLabel(text));
        legendRow->addSpacing(12);
    }
    // The stretch keeps the legend packed at the left.
    legendRow->addStretch();
    layout->addLayout(legendRow);

    auto* progress = new QGridLayout;
    LabArqATU = new QLabel;
    LabRegAtu = new QLabel;
    ProgTotal = new QProgressBar;
    ProgParcial = new QProgressBar;
    LabContaErros = new QLabel;
    progress->addWidget(new QLabel(QStringLiteral("Arquivo Atual")), 0, 0);
    progress->addWidget(LabArqATU, 0, 1);
    progress->addWidget(ProgTotal, 0, 2);
    progress->addWidget(new QLabel(QStringLiteral("Registro Atual")), 1, 0);
    progress->addWidget(LabRegAtu, 1, 1);
    progress->addWidget(ProgParcial, 1, 2);
    // The error count label spans all three columns of the progress grid, below the file and
    // record rows.
    progress->addWidget(LabContaErros, 2, 0, 1, 3);
    layout->addLayout(progress);
    // Scrolls rather than make the window larger than the main window's work area (a small screen,
    // large letters).
    auto* rolagem = new QScrollArea;
    // The name lets the scroll area be looked up by object name.
    rolagem->setObjectName(QStringLiteral("RolagemGeracao"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the page follows the viewport's size, and scroll bars appear only
    // when the viewport is smaller than the page needs.
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(page);
    return rolagem;
}

QWidget* TFrmGeraKarvo::buildFilesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Escolha os Arquivos a serem gerados. (Opcional)"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* note =
        new QLabel(QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que "
                                  "forem referentes ao Tipo escolhido."));
    note->setWordWrap(true);  // within the main window's work area
    layout->addWidget(note);
    CheckBoxTXT = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."));
    CheckBoxTXT->setChecked(true);
    layout->addWidget(CheckBoxTXT);
    CheckTXT = new QListWidget;
    // Items run top to bottom and wrap into further columns; Adjust lays them out again whenever
    // the list is resized.
    CheckTXT->setFlow(QListView::TopToBottom);
    CheckTXT->setWrapping(true);
    CheckTXT->setResizeMode(QListView::Adjust);
    layout->addWidget(CheckTXT, 1);
    return page;
}

QWidget* TFrmGeraKarvo::buildLogTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    DBGrid1 = new QTableView;
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The model wraps the driver's log, so m_driver must already exist when the layout is built,
    // or this dereference fails.
    m_logModel = std::make_unique<LogModel>(&m_driver->log());
    DBGrid1->setModel(m_logModel.get());
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no column shows as sorted at first, while setSortingEnabled still lets a
    // header click sort.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBGrid1->setSortingEnabled(true);
    new ColunasLog(DBGrid1);
    // Stretch 3 against the memo's 1 gives the grid three quarters of any extra height.
    layout->addWidget(DBGrid1, 3);
    MemoCelula = new QPlainTextEdit;
    MemoCelula->setReadOnly(true);
    layout->addWidget(MemoCelula, 1);
    // A log shown anew has no cell chosen yet (the grid forgets its current cell without a word).
    connect(m_logModel.get(), &QAbstractItemModel::modelReset, MemoCelula, &QPlainTextEdit::clear);
    return page;
}

// Diagnostic labels sit at the left, then a stretch, then the hidden developer buttons and Edit1,
// then Confirmar and Fechar at the far right.
QWidget* TFrmGeraKarvo::buildBottomBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    LabErroIgnorado = new QLabel;
    LabDiag1 = new QLabel;
    LabDiag2 = new QLabel;
    Edit1 = new QLineEdit;
    // Edit1 starts hidden; its placeholder shows the expected entry form.
    Edit1->setVisible(false);
    Edit1->setPlaceholderText(QStringLiteral("Empenhos: 12, 15"));
    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"));
    RzBitBtn1 = new QPushButton(QStringLiteral("Reload no MS_Receitas.XML"));
    // Both reload buttons start hidden, so ordinary use never sees them.
    RzBitBtn1->setVisible(false);
    RzBitBtn2 = new QPushButton(QStringLiteral("Reload no MS_PCASP.XML"));
    RzBitBtn2->setVisible(false);
    layout->addWidget(LabErroIgnorado);
    layout->addWidget(LabDiag1);
    layout->addWidget(LabDiag2);
    layout->addStretch();
    layout->addWidget(RzBitBtn1);
    layout->addWidget(RzBitBtn2);
    layout->addWidget(Edit1);
    layout->addWidget(BtnConfirma);
    layout->addWidget(BtnFechar);
    return bar;
}

}  // namespace karvo::generator
