/*
 * Funnels every message box of the program through show(), which first hides the wait boxes, then
 * lets answerWithoutShowing settle the box from test state, and only otherwise builds a modal
 * QMessageBox with Portuguese or caller-given button captions. All test state lives in one
 * SeamState: the application title, a queue of answers, the count of live Recorders and the boxes
 * recorded while any exists. The convenience functions only fill a Box and call show(). Recorders
 * nest: the first one alive starts a fresh record, and the last one destroyed clears both the
 * record and any answers still queued.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/AguardeVista.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

namespace karvo::ui {

namespace {

struct SeamState {
    QString title;
    QList<QMessageBox::StandardButton> nextAnswers;
    // A count rather than a flag, so nested Recorders keep recording until the outermost is gone.
    int recorders = 0;
    QList<RecordedBox> recorded;
};

SeamState& state() {
    static SeamState s;
    return s;
}

QString screenText(const QString& text) {
    QString s = text;
    // Pairs are replaced first; otherwise each "\r\n" would become two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

// The captions of a Portuguese Windows, whatever Qt translations are installed.
QString portugueseCaption(QMessageBox::StandardButton b) {
    // Covers exactly the buttons of buttonOrder(), so show() never reaches the empty default.
    switch (b) {
        case QMessageBox::Yes:
            return QStringLiteral("&Sim");
        case QMessageBox::No:
            return QStringLiteral("&Não");
        case QMessageBox::Ok:
            return QStringLiteral("OK");
        case QMessageBox::Cancel:
            return QStringLiteral("Cancelar");
        case QMessageBox::Abort:
            return QStringLiteral("&Anular");
        case QMessageBox::Retry:
            return QStringLiteral("&Repetir");
        case QMessageBox::Ignore:
            return QStringLiteral("&Ignorar");
        case QMessageBox::YesToAll:
            return QStringLiteral("Sim para &todos");
        case QMessageBox::NoToAll:
            return QStringLiteral("Nã&o para todos");
        case QMessageBox::Help:
            return QStringLiteral("Aj&uda");
        case QMessageBox::Close:
            return QStringLiteral("&Fechar");
        case QMessageBox::Save:
            return QStringLiteral("&Salvar");
        case QMessageBox::Discard:
            return QStringLiteral("&Descartar");
        case QMessageBox::Apply:
            return QStringLiteral("A&plicar");
        case QMessageBox::Reset:
            return QStringLiteral("&Restaurar");
        default:
            return {};
    }
}

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons) {
    for (QMessageBox::StandardButton b : MessageBox::buttonOrder())
        if (buttons.testFlag(b))
            return b;
    // Reached when buttons holds none of the listed flags, e.g. NoButton.
    return QMessageBox::Ok;
}

}  // namespace

void MessageBox::setApplicationTitle(const QString& title) {
    state().title = title;
}

QString MessageBox::applicationTitle() {
    // An empty title set here also falls back to the application's name.
    return state().title.isEmpty() ? QCoreApplication::applicationName() : state().title;
}

QList<QMessageBox::StandardButton> MessageBox::buttonOrder() {
    return {QMessageBox::Yes,     QMessageBox::No,    QMessageBox::Ok,     QMessageBox::Cancel,
            QMessageBox::Abort,   QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::YesToAll,
            QMessageBox::NoToAll, QMessageBox::Help,  QMessageBox::Close,  QMessageBox::Save,
            QMessageBox::Discard, QMessageBox::Apply, QMessageBox::Reset};
}

QMessageBox::StandardButton MessageBox::answerWithoutShowing(const Box& box, bool* answered) {
    SeamState& s = state();
    *answered = false;
    // No queued answer and no Recorder: the box is shown for real.
    if (s.recorders == 0 && s.nextAnswers.isEmpty())
        return QMessageBox::NoButton;
    QMessageBox::StandardButton answer;
    // A queued answer wins even over the default; without a Recorder it is consumed but not
    // recorded. E.g. Yes|No with default No, under a Recorder and with an empty queue, is answered
    // No.
    if (!s.nextAnswers.isEmpty())
        answer = s.nextAnswers.takeFirst();
    else if (box.defaultButton != QMessageBox::NoButton)
        answer = box.defaultButton;
    else
        answer = firstButton(box.buttons);
    if (s.recorders > 0) {
        RecordedBox r{box, answer};
        // The record carries the title the box would have had on screen.
        if (r.box.caption.isEmpty())
            r.box.caption = applicationTitle();
        s.recorded.append(r);
    }
    *answered = true;
    return answer;
}

QMessageBox::StandardButton MessageBox::show(const Box& box, QWidget* parent) {
    TfrmAguardeVista::hideAll();  // the box must not be covered
    bool answered = false;
    const QMessageBox::StandardButton seamAnswer = answerWithoutShowing(box, &answered);
    if (answered)
        return seamAnswer;

    const QString caption = box.caption.isEmpty() ? applicationTitle() : box.caption;
    QMessageBox dialog(box.icon, caption, screenText(box.text), box.buttons, parent);
    if (box.defaultButton != QMessageBox::NoButton)
        dialog.setDefaultButton(box.defaultButton);
    int next = 0;
    for (QMessageBox::StandardButton b : buttonOrder()) {
        QAbstractButton* button = dialog.button(b);
        if (!button)
            continue;
        // next advances only when a text is used: buttons Yes|No with buttonTexts {"Gravar"} give
        // "Gravar" and "&Não".
        button->setText(next < box.buttonTexts.size() ? box.buttonTexts.at(next++) : portugueseCaption(b));
    }
    // A short text makes a narrow box whose title bar cuts the caption: room for the caption, the
    // window's buttons and the frame.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        QFont bold = dialog.font();
        bold.setBold(true);
        // E.g. a caption 200 pixels wide in bold asks for a 340-pixel spacer, in a new row across
        // every column, which sets the box's minimum width.
        const int width = QFontMetrics(bold).horizontalAdvance(caption) + 140;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    // Brought to the front and given focus before exec.
    dialog.activateWindow();
    dialog.raise();
    dialog.exec();
    // standardButton gives NoButton when no button was clicked or the clicked one is not standard.
    const QMessageBox::StandardButton pressed = dialog.standardButton(dialog.clickedButton());
    // E.g. a Yes|No question closed with Esc returns No, so question() yields false.
    if (pressed != QMessageBox::NoButton)
        return pressed;
    // Closed by Esc or the title bar: the escape button's answer.
    return box.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
           : box.buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                     : firstButton(box.buttons);
}

void MessageBox::showMessage(const QString& text, QWidget* parent) {
    Box b;
    b.text = text;
    show(b, parent);
}

void MessageBox::information(const QString& caption, const QString& text, QWidget* parent) {
    show(Box{QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

void MessageBox::warning(const QString& caption, const QString& text, QWidget* parent) {
    show(Box{QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

void MessageBox::critical(const QString& caption, const QString& text, QWidget* parent) {
    show(Box{QMessageBox::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

bool MessageBox::question(const QString& caption, const QString& text,
                          QMessageBox::StandardButton defaultButton, QWidget* parent) {
    Box b{QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, defaultButton, {}};
    // Only Yes counts; No and closing the box both give false.
    return show(b, parent) == QMessageBox::Yes;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
    state().nextAnswers.append(answer);
}

void MessageBox::clearNextAnswers() {
    state().nextAnswers.clear();
}

MessageBox::Recorder::Recorder() {
    SeamState& s = state();
    // Only the first live Recorder clears what earlier ones left.
    if (s.recorders++ == 0)
        s.recorded.clear();
}

MessageBox::Recorder::~Recorder() {
    SeamState& s = state();
    // Queued answers are dropped too, so none left unused by a test can answer a later box.
    if (--s.recorders == 0) {
        s.recorded.clear();
        s.nextAnswers.clear();
    }
}

// A reference into the shared record: it changes as more boxes are answered or clear() is called.
const QList<RecordedBox>& MessageBox::Recorder::boxes() const {
    return state().recorded;
}

QStringList MessageBox::Recorder::texts() const {
    QStringList out;
    for (const RecordedBox& r : state().recorded)
        out << r.box.text;
    return out;
}

void MessageBox::Recorder::clear() {
    state().recorded.clear();
}

}  // namespace karvo::ui
