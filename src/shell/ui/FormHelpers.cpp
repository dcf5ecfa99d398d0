#include "shell/ui/FormHelpers.h"
#include "shell/ui/WindowSize.h"

#include "platform/dataset/DataSetModel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetTags.h"
#include "shell/BaseDados.h"
#include "shell/DbHelpers.h"
#include "shell/GridSort.h"
#include "shell/ui/TrataErros.h"
#include "shell/ui/uAppException.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace karvo::shell::ui {

namespace {

// Qt's own guess for a dialog's frame before the window manager has told it (QDialog's placement).
constexpr int kTitleBarGuess = 40;
constexpr int kBorderGuess = 10;

QSize frameOf(const QWidget* window) {
    return window->frameGeometry().size() - window->geometry().size();
}

// Moved up and left when it would run past the edges, and smaller when it is larger than the screen.
void keepWithin(QWidget* window, const QRect& available) {
    const QSize frame = frameOf(window);
    const QSize most = available.size() - frame;
    if (window->width() > most.width() || window->height() > most.height())
        window->resize(window->size().boundedTo(most));
    QRect g = window->frameGeometry();
    g.moveRight(qMin(g.right(), available.right()));
    g.moveBottom(qMin(g.bottom(), available.bottom()));
    g.moveLeft(qMax(g.left(), available.left()));
    g.moveTop(qMax(g.top(), available.top()));
    window->move(g.topLeft());
}

// Once shown (the frame is known only then), the window is kept on its screen.
class KeepWithinOnShow : public QObject {
  public:
    explicit KeepWithinOnShow(QWidget* window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            QWidget* window = m_window;
            QTimer::singleShot(0, window, [window] {
                if (const QScreen* screen = window->screen())
                    keepWithin(window, screen->availableGeometry());
            });
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* m_window;
};

}  // namespace

QSize frameAround(const QWidget* window) {
    if (window->isVisible())
        return frameOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->isWindow())
            continue;
        const QSize frame = frameOf(other);
        if (frame.height() > 0)
            return frame;
    }
    return {2 * kBorderGuess, kTitleBarGuess + kBorderGuess};
}

QSize sizeShowingEveryControl(QWidget* window, const QRect& screen) {
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    QSize size = window->size().expandedTo(window->sizeHint());
    int extraWidth = 0, extraHeight = 0;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        const QWidget* content = area->widget();
        if (!content)
            continue;
        // Laid out at the window's size (also before it is shown), the area lacks what its content
        // asks beyond the room inside its frame.
        const QSize wanted = content->sizeHint().expandedTo(content->minimumSizeHint());
        const QSize shown = area->contentsRect().size();
        extraWidth = qMax(extraWidth, wanted.width() - shown.width());
        extraHeight = qMax(extraHeight, wanted.height() - shown.height());
    }
    size += QSize(qMax(0, extraWidth), qMax(0, extraHeight));
    // The frame of the window takes its share of the screen (also before the window is shown, when
    // Qt does not know it yet: a window as tall as the screen ran its frame past the bottom edge).
    return size.boundedTo(screen.size() - frameAround(window));
}

void openWhole(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->resize(sizeShowingEveryControl(window, available));
    // A window not shown yet is placed by Qt (a dialog centred over its owner), then checked.
    if (!window->isVisible()) {
        window->installEventFilter(new KeepWithinOnShow(window));
        return;
    }
    keepWithin(window, available);
}

using karvo::ui::isDataAware;
using karvo::ui::ModeRole;
using karvo::ui::modeRole;

QColor disabledInputColor() {
    return {232, 232, 232};
}
QColor gridColor() {
    return {239, 239, 230};
}

namespace {

QColor windowColor() {
    return QApplication::palette().color(QPalette::Base);
}
QColor buttonFaceColor() {
    return QApplication::palette().color(QPalette::Button);
}

void paint(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// A widget that is a part of another control of the window (the line edit of a combo box or date
// edit, the editor or header of a grid, the calendar of a date edit).
bool isPartOfAnotherControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    }
    return false;
}

bool isMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void clearMemo(QWidget* w) {
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

bool isEditModeButtonName(const QWidget* w) {
    const QString name = w->objectName().toUpper();
    return name == QLatin1String("BTNOK") || name == QLatin1String("BTNCANCELAR") ||
           name == QLatin1String("BTNCANCEL");
}

// Whether a button is enabled in a mode: its role, else its name, says which mode it belongs to.
bool buttonEnabled(const QWidget* button, ModeRole role, bool browse) {
    const bool okOrCancel = isEditModeButtonName(button);
    if (okOrCancel && role == ModeRole::Untouched)
        return true;
    bool editButton = okOrCancel;
    if (role == ModeRole::EditMode)
        editButton = true;
    else if (role == ModeRole::BrowseMode)
        editButton = false;
    return editButton ? !browse : browse;
}

// browse: true for Desabilita, false for Abilita.
void switchMode(QWidget* window, bool browse) {
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (isPartOfAnotherControl(w, window))
            continue;
        const ModeRole role = modeRole(w);
        const bool bound = isDataAware(w);
        const QColor inputColor = browse ? disabledInputColor() : windowColor();

        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setEnabled(!browse);
            paint(edit, inputColor);
            if (!bound)
                edit->clear();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setEnabled(!browse);
            paint(combo, inputColor);
            if (browse && !bound)
                combo->setCurrentIndex(-1);
        } else if (isMemo(w)) {
            if (bound) {
                w->setEnabled(!browse);
                paint(w, inputColor);
            } else if (role != ModeRole::Untouched) {
                w->setEnabled(!browse);
                paint(w, inputColor);
                clearMemo(w);
            }
        } else if (qobject_cast<QDateTimeEdit*>(w)) {
            w->setEnabled(!browse);
            paint(w, inputColor);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                   qobject_cast<QToolButton*>(w) || (bound && qobject_cast<QGroupBox*>(w))) {
            w->setEnabled(!browse);
        } else if (auto* grid = qobject_cast<QTableView*>(w)) {
            const bool active = (role == ModeRole::EditMode) ? !browse : browse;
            grid->setEnabled(active);
            QColor color = active ? gridColor() : buttonFaceColor();
            if (role == ModeRole::SwappedColours)
                color = active ? buttonFaceColor() : gridColor();
            paint(grid, color);
        } else if (qobject_cast<QPushButton*>(w)) {
            w->setEnabled(buttonEnabled(w, role, browse));
        }
    }
}

}  // namespace

void Desabilita(QWidget* window) {
    switchMode(window, true);
}

void Abilita(QWidget* window) {
    switchMode(window, false);
}

QMessageBox::StandardButton ShowMessageEspecial(const QString& message, MsgDlgType kind,
                                                QMessageBox::StandardButtons buttons, const QString& caption,
                                                const QStringList& buttonTexts,
                                                QMessageBox::StandardButton defaultButton, QWidget* parent) {
    karvo::ui::Box box;
    box.text = message;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    for (const QString& t : buttonTexts)
        box.buttonTexts << t.left(20);
    QString defaultCaption;
    switch (kind) {
        case MsgDlgType::Warning:
            box.icon = QMessageBox::Warning;
            defaultCaption = QStringLiteral("Atenção");
            break;
        case MsgDlgType::Error:
            box.icon = QMessageBox::Critical;
            defaultCaption = QStringLiteral("Erro");
            break;
        case MsgDlgType::Information:
            box.icon = QMessageBox::Information;
            defaultCaption = QStringLiteral("Informação");
            break;
        case MsgDlgType::Confirmation:
            box.icon = QMessageBox::Question;
            defaultCaption = QStringLiteral("Confirmação");
            break;
        case MsgDlgType::Custom:
            box.icon = QMessageBox::NoIcon;
            break;  // the application title
    }
    box.caption = caption.isEmpty() ? defaultCaption : caption;
    QApplication::beep();
    return karvo::ui::MessageBox::show(box, parent);
}

bool ExecSQL(TDM& dm, const QString& sql, const QVariantList& params, QWidget* parent) {
    try {
        execSql(dm, sql, params);
        return true;
    } catch (const db::Error& e) {
        if (e.isConnectionLost()) {
            AppException(std::current_exception(), parent);
            return false;
        }
        karvo::ui::MessageBox::show(
            {QMessageBox::Critical,
             QStringLiteral("Atenção"),
             QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
             QMessageBox::Ok,
             QMessageBox::Ok,
             {}},
            parent);
        return false;
    } catch (...) {
        AppException(std::current_exception(), parent);
        return false;
    }
}

ConfirmResult Confirmar(TDM& dm, const PendingChanges& changes, QWidget* parent) {
    ConfirmResult result;
    std::exception_ptr outside;
    try {
        result = confirmChanges(dm, changes);
    } catch (...) {
        // An error outside the database work (a dataset that refuses the post, no client library).
        dm.Rollback(dm.TD);
        result.erros = dm.Erros = qMax(dm.Erros, 1);
        outside = std::current_exception();
    }
    if (!result.committed)
        AvisaFalhaAoGravar(result, outside, parent);
    return result;
}

namespace {

// The dropped connection that stopped a save: a refused row's, else the stopping error's.
std::optional<db::Error> conexaoPerdida(const ConfirmResult& result) {
    for (const dataset::ApplyFailure& f : result.refused)
        if (f.error.isConnectionLost())
            return f.error;
    if (result.error && result.error->isConnectionLost())
        return result.error;
    return std::nullopt;
}

}  // namespace

bool AvisaFalha(const QString& falha, const ConfirmResult& result, QWidget* parent) {
    if (const std::optional<db::Error> perdida = conexaoPerdida(result)) {
        AppException(std::make_exception_ptr(*perdida), parent, falha);
        TDM* dm = TDM::instance();
        return !dm || !dm->Connected() || !dm->Conexao().isLost();
    }
    karvo::ui::MessageBox::show(
        {QMessageBox::Critical, QStringLiteral("Erro"), falha, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
    return true;
}

bool AvisaFalhaAoExcluir(const ConfirmResult& result, QWidget* parent) {
    const QString falha = QStringLiteral("Erro ao Excluir o Registro!");
    if (conexaoPerdida(result))
        return AvisaFalha(falha, result, parent);
    // The one row deleted: its reason, else the error that stopped the delete.
    const db::Error* motivo = !result.refused.empty() ? &result.refused.front().error
                              : result.error          ? &*result.error
                                                      : nullptr;
    if (!motivo || !Tratar_Erro(*motivo, parent))
        AvisaFalha(falha, result, parent);
    return true;
}

void AvisaFalhaAoGravar(const ConfirmResult& result, std::exception_ptr outside, QWidget* parent) {
    if (outside) {
        AppException(outside, parent);
        return;
    }
    // As the register datasets' error events do: each refused row is explained, up to a dropped
    // connection, which the failure's one box tells.
    const bool perdida = conexaoPerdida(result).has_value();
    for (const dataset::ApplyFailure& f : result.refused) {
        if (f.error.isConnectionLost())
            break;
        Tratar_Erro(f.error, parent);
    }
    if (result.error && !perdida)
        Tratar_Erro(*result.error, parent);
    if (perdida || result.erros != 0)
        AvisaFalha(QStringLiteral("Erro ao Gravar o Registro!"), result, parent);
}

void ORDENA_GRID(QTableView* grid, int column) {
    auto* model = qobject_cast<dataset::DataSetModel*>(grid->model());
    if (!model || !model->dataSet())
        return;
    const int field = model->fieldOfColumn(column);
    if (field < 0)
        return;
    shell::ORDENA_GRID(*model->dataSet(), model->dataSet()->field(field).name);
}

SqlCondition DEVOLVE_FILTRO_OU(QListWidget* list, const QString& campo) {
    QStringList checked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            checked << list->item(i)->text();
    return shell::DEVOLVE_FILTRO_OU(checked, campo);
}

}  // namespace karvo::shell::ui
