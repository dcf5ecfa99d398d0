// The generation window during a run: "Confirmar", and what the run shows through RunObserver.
#include "generator/ui/StateIcons.h"
#include "generator/ui/UGeraKarvo.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace karvo::generator {

namespace {

// Maps the run's own icon kinds onto Qt message-box icons; None, and any value not listed here,
// falls through to NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Repaints at most this often while a run pumps events.
constexpr qint64 kPumpIntervalMs = 40;

}  // namespace

// The driver call below returns only with the run's outcome, and the window can still handle
// events during it through processEvents, so a second click may arrive here; isRunning turns it
// away.
void TFrmGeraKarvo::BtnConfirmaClick() {
    if (isRunning())
        return;
    const RunOutcome outcome = m_driver->BtnConfirmaClick(request());
    // The run may have attached anew after a dropped connection; the window's lists read through it.
    m_env.connection = m_driver->environment().connection;
    applyOutcome(outcome);
    // A close asked for while the run was going is carried out only now, after the outcome has
    // been applied; the flag is cleared before close() so it does not linger.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        close();
    }
}

// Redraws the log grid if the run marked it stale, then sends focus to the field the outcome
// names, first making hidden or disabled fields usable: Filter shows Edit1, Month enables
// ComboMes, and FolderDialog opens the folder chooser through SbClick. Entity also clears the
// progress labels and the organ and unit fields before focusing the entity kind.
void TFrmGeraKarvo::applyOutcome(const RunOutcome& outcome) {
    refreshLogGrid();
    switch (outcome.focus) {
        case RunOutcome::Focus::None:
            break;
        case RunOutcome::Focus::Kind:
            ComboTipo->setFocus();
            break;
        case RunOutcome::Focus::FolderDialog:
            SbClick();
            break;
        case RunOutcome::Focus::Filter:
            Edit1->setVisible(true);
            Edit1->setFocus();
            break;
        case RunOutcome::Focus::Month:
            ComboMes->setEnabled(true);
            ComboMes->setFocus();
            break;
        case RunOutcome::Focus::Entity:
            LabArqATU->clear();
            LabRegAtu->clear();
            EdtOrgao->clear();
            EdtUnidade->clear();
            ComboTipoENT->setFocus();
            break;
        case RunOutcome::Focus::Orgao:
            EdtOrgao->setFocus();
            break;
        case RunOutcome::Focus::Unidade:
            EdtUnidade->setFocus();
            break;
    }
}

// ComboTipoENT and ComboMes are touched only when the kind index is 1; for any other kind they
// keep whatever enabled state they already had, whether locking or unlocking.
void TFrmGeraKarvo::lockOptions(bool locked) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ComboTipo, ComboDescrExtra, Sb, CheckZipar, CheckDotacao2012, CheckFazReg93, CheckGerarLicitacao,
             CheckGerarPlanoConta, CheckFornecedorContrato, CheckCnpjCpf, CheckGerarUoc, CheckDetalhamento,
             CheckBoxTXT, CheckTXT, Edit1})
        w->setEnabled(!locked);
    if (ComboTipo->currentIndex() == 1) {
        ComboTipoENT->setEnabled(!locked);
        ComboMes->setEnabled(!locked);
    }
    BtnConfirma->setEnabled(!locked);
}

// Pairs with logChanged, which only sets the flag: many findings logged in a row cost one model
// refresh when the grid is next needed. The flag is cleared before the refresh.
void TFrmGeraKarvo::refreshLogGrid() {
    if (!m_logDirty)
        return;
    m_logDirty = false;
    m_logModel->refresh();
}

// The status text stored under Qt::UserRole is preferred when the cell has one, otherwise its
// display text; an invalid index empties the memo.
void TFrmGeraKarvo::showLogCell(const QModelIndex& index) {
    if (!index.isValid()) {
        MemoCelula->clear();
        return;
    }
    const QVariant status = index.data(Qt::UserRole);
    MemoCelula->setPlainText(status.isValid() ? status.toString() : index.data().toString());
}

// ---- RunObserver ---------------------------------------------------------------------------

void TFrmGeraKarvo::fileStarted(int row, const FileRow& content) {
    // An existing row's item is reused, so fileFinished repaints the line that fileStarted made; a
    // row at or past the item count appends one new item at the end, whatever the row number.
    auto* item =
        row < LstArqs->topLevelItemCount() ? LstArqs->topLevelItem(row) : new QTreeWidgetItem(LstArqs);
    item->setText(0, content.arquivo);
    item->setText(1, content.tipo);
    item->setText(2, content.linhas);
    item->setText(3, content.data);
    item->setText(4, content.tamanho);
    item->setText(5, content.status);
    item->setIcon(0, stateIcon(content.state));
    // rowColor derives the colour from the status text; an invalid colour gives every column the
    // default brush, so a reused row loses the colour of its earlier state.
    const QColor colour = rowColor(content.status);
    for (int c = 0; c < LstArqs->columnCount(); ++c)
        item->setBackground(c, colour.isValid() ? QBrush(colour) : QBrush());
    LstArqs->scrollToItem(item);
}

// Same painting as fileStarted: the finished state, status and sizes overwrite the started ones in
// the same row.
void TFrmGeraKarvo::fileFinished(int row, const FileRow& content) {
    fileStarted(row, content);
}

void TFrmGeraKarvo::fileListCleared() {
    LstArqs->clear();
}

// The maximum is set before the value, so a value above the old maximum is not rejected by
// QProgressBar as out of range.
void TFrmGeraKarvo::totalProgress(int value, int maximum) {
    ProgTotal->setMaximum(maximum);
    ProgTotal->setValue(value);
}

void TFrmGeraKarvo::partialProgress(int value, int maximum) {
    ProgParcial->setMaximum(maximum);
    ProgParcial->setValue(value);
}

void TFrmGeraKarvo::currentFileText(const QString& text) {
    LabArqATU->setText(text);
}
void TFrmGeraKarvo::currentRecordText(const QString& text) {
    LabRegAtu->setText(text);
}
void TFrmGeraKarvo::errorCountText(const QString& text) {
    LabContaErros->setText(text);
}
void TFrmGeraKarvo::duplicateCountText(const QString& text) {
    LabErroIgnorado->setText(text);
}

// Each line becomes its own paragraph; runningChanged clears the memo when a run starts, so it
// holds only the current run's statements.
void TFrmGeraKarvo::sqlEcho(const QStringList& lines) {
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
}

// The box is built from the run's message with its icon mapped by boxIcon; no answer is returned.
void TFrmGeraKarvo::message(const RunMessage& message) {
    ui::Box box;
    box.icon = boxIcon(message.icon);
    box.caption = message.caption;
    box.text = message.text;
    ui::MessageBox::show(box, this);
}

// Entry i of `buttons` is given the i-th standard button of buttonOrder, labelled through
// buttonTexts, and the answer is mapped back through the same order. With an order starting Yes,
// No and buttons {"Sim", "Não"}, a click on the second gives No, index 1. Labels past the order's
// length get no button; an answer outside the first buttons.size() entries gives -1.
int TFrmGeraKarvo::choose(const RunMessage& message, const QStringList& buttons) {
    ui::Box box;
    box.icon = boxIcon(message.icon);
    box.caption = message.caption;
    box.text = message.text;
    const QList<QMessageBox::StandardButton> order = ui::MessageBox::buttonOrder();
    QMessageBox::StandardButtons standard;
    for (int i = 0; i < buttons.size() && i < order.size(); ++i)
        standard |= order[i];
    box.buttons = standard;
    box.buttonTexts = buttons;
    const QMessageBox::StandardButton answer = ui::MessageBox::show(box, this);
    const int index = order.indexOf(answer);
    return index >= 0 && index < buttons.size() ? index : -1;
}

// The grid is refreshed before the tab appears so it does not show stale rows; with activate false
// the tab becomes visible without being selected.
void TFrmGeraKarvo::showLogTab(bool activate) {
    refreshLogGrid();
    setTabShown(TabLog, true);
    if (activate)
        Paginas->setCurrentIndex(TabLog);
}

void TFrmGeraKarvo::showBalanceTab(bool activate) {
    setTabShown(TabSaldos, true);
    if (activate)
        Paginas->setCurrentIndex(TabSaldos);
}

void TFrmGeraKarvo::showFirstTab() {
    Paginas->setCurrentIndex(TabGeracao);
}

// Only marks the grid stale; the reload happens in refreshLogGrid, when the run ends, an outcome
// is applied or the log tab is shown.
void TFrmGeraKarvo::logChanged() {
    m_logDirty = true;
}

// On start the options lock, the SQL echo empties and the pump timer is invalidated; on end the
// progress labels clear and the grid refreshes so findings logged during the run appear.
void TFrmGeraKarvo::runningChanged(bool running) {
    lockOptions(running);
    if (running) {
        Memo1->clear();
        m_sincePump.invalidate();  // the first call lets the window catch up at once
    } else {
        LabArqATU->clear();
        LabRegAtu->clear();
        refreshLogGrid();
    }
}

// Throttles the run's frequent calls: events are processed at most once every kPumpIntervalMs, and
// at once while the timer is invalid. Calls at 0, 10 and 45 ms pump at 0 and 45.
void TFrmGeraKarvo::processEvents() {
    if (m_sincePump.isValid() && m_sincePump.elapsed() < kPumpIntervalMs)
        return;
    QApplication::processEvents();
    m_sincePump.start();
}

}  // namespace karvo::generator
