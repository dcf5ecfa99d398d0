/*
 * Base dialog for register windows. It builds the title, the cycle buttons, a field panel and a
 * grid over the table. Subclasses add fields through the add*Field methods; each binds a control
 * to a table field through m_binder, joins the focus order and may be required. Button and grid
 * handlers run inside guarded and delegate to m_ciclo, whose estadoMudou signal switches between
 * browse and edit mode. Subclasses supply novoRegistro, validaRegistro and mostraNomes. The
 * optional entity field looks up its name on exit or opens the entity picker.
 */
#include "forms/UCadastroBase.h"

#include "forms/Botoes.h"
#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "forms/ListaEntidades.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/ULocEmpresa.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::forms {

using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFechar = QStringLiteral("Fechar");
const QString kCancelar = QStringLiteral("Cancelar");

}  // namespace

TFrmCadastroBase::TFrmCadastroBase(shell::TDM& dm, dataset::DataSet& table, const QString& titulo,
                                   QWidget* parent)
    : Janela(parent), m_dm(dm), m_table(table), m_binder(&table), m_ciclo(dm, table) {
    setWindowTitle(QStringLiteral("TCE - MS"));

    PnTitulo = new QLabel(titulo, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setMinimumHeight(36);
    PnTitulo->setIndent(12);
    PnTitulo->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 13pt; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d4f7a, stop:1 #7fa7c9); }"));

    // The close button starts with the "Fechar" caption; edit mode changes it to "Cancelar".
    const BotoesCiclo botoes = botoesCiclo(this, kFechar);
    BtnIncluir = botoes.incluir;
    BtnAlterar = botoes.alterar;
    BtnExcluir = botoes.excluir;
    BtnConfirma = botoes.confirma;
    BtnFechar = botoes.fechar;
    BtnConfirma->setEnabled(false);

    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("PnCampos"));
    m_campos = new QGridLayout(m_painel);
    // Column 2 stretches, so the controls that span columns 1 and 2 get the extra width while
    // staying left-aligned.
    m_campos->setColumnStretch(2, 1);

    DBGrid1 = new TDataGrid(&m_table, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir})
        topo->addWidget(b);
    topo->addStretch(1);
    auto* base = new QHBoxLayout;
    base->addStretch(1);
    base->addWidget(BtnConfirma);
    base->addWidget(BtnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addLayout(topo);
    layout->addWidget(m_painel);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(base);  // the bottom bar, under the grid
    resize(760, 560);

    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnIncluirClick(); }, this); });
    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnExcluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnExcluirClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
    connect(DBGrid1, &TDataGrid::rowChanged, this, [this] { guarded([this] { mostraRegistro(); }, this); });
    connect(DBGrid1, &TDataGrid::titleClicked, this, [this] { guarded([this] { mostraRegistro(); }, this); });
    connect(DBGrid1, &TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { DBGrid1DblClick(); }, this); });
    connect(&m_ciclo, &CicloCadastro::estadoMudou, this,
            [this](CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmCadastroBase::~TFrmCadastroBase() = default;

// ---------------------------------------------------------------- configuration

void TFrmCadastroBase::addRow(const QString& label, QWidget* control) {
    // Each row goes below the previous one, and the label's buddy gives it a mnemonic. m_ordem
    // keeps the insertion order that focaPrimeiro uses.
    const int row = m_campos->rowCount();
    auto* l = new QLabel(label, m_painel);
    l->setBuddy(control);
    m_campos->addWidget(l, row, 0);
    m_campos->addWidget(control, row, 1, 1, 2, Qt::AlignLeft);
    m_ordem << control;
}

// Required controls are checked in the order they were added, so that order decides which message
// comes first.
void TFrmCadastroBase::addControl(const QString& label, QWidget* control, const QString& requiredMessage) {
    control->setParent(m_painel);
    addRow(label, control);
    if (!requiredMessage.isEmpty())
        m_required.append({control, requiredMessage});
}

QLineEdit* TFrmCadastroBase::addEntityField(const QString& label, const QString& field,
                                            const QString& requiredMessage) {
    // One grid cell holds the code edit, the search button and the name label. The focus proxy
    // sends focus on the line to the edit.
    auto* line = new QWidget(m_painel);
    DbEmpresa = new QLineEdit(line);
    DbEmpresa->setObjectName(QStringLiteral("DbEmpresa"));
    DbEmpresa->setMaximumWidth(90);
    acceptDigitsOnly(DbEmpresa);
    moveFocusWithKeys(DbEmpresa);
    LocEmpresa = new QToolButton(line);
    LocEmpresa->setObjectName(QStringLiteral("LocEmpresa"));
    LocEmpresa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    LocEmpresa->setToolTip(QStringLiteral("Pesquisar Entidades"));
    // NoFocus keeps the button out of the Tab chain, so Enter on the code goes to the next field.
    LocEmpresa->setFocusPolicy(Qt::NoFocus);
    LbEmpresa = new QLabel(QStringLiteral("???"), line);
    LbEmpresa->setObjectName(QStringLiteral("LbEmpresa"));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(DbEmpresa);
    h->addWidget(LocEmpresa);
    h->addWidget(LbEmpresa, 1);
    line->setMinimumWidth(420);
    line->setFocusProxy(DbEmpresa);

    const int row = m_campos->rowCount();
    auto* l = new QLabel(label, m_painel);
    l->setBuddy(DbEmpresa);
    m_campos->addWidget(l, row, 0);
    m_campos->addWidget(line, row, 1, 1, 2);
    m_ordem << DbEmpresa;
    // Only the code edit is bound to the field; the name label is filled by lookup.
    m_binder.bind(DbEmpresa, field);
    // Empty: the window checks the entity itself (after its other fields).
    if (!requiredMessage.isEmpty())
        m_required.append({DbEmpresa, requiredMessage});

    // A disabled edit runs no lookup on focus loss.
    onExit(DbEmpresa, [this] {
        if (DbEmpresa->isEnabled())
            guarded([this] { DbEmpresaExit(); }, this);
    });
    connect(LocEmpresa, &QToolButton::clicked, this,
            [this] { guarded([this] { LocEmpresaClick(); }, this); });
    return DbEmpresa;
}

QLineEdit* TFrmCadastroBase::addTextField(const QString& label, const QString& field,
                                          const QString& requiredMessage, const QString& objectName,
                                          bool digitsOnly) {
    auto* edit = new QLineEdit(m_painel);
    edit->setObjectName(objectName);
    // A digit-only field is also kept narrow.
    if (digitsOnly) {
        acceptDigitsOnly(edit);
        edit->setMaximumWidth(120);
    }
    moveFocusWithKeys(edit);
    addControl(label, edit, requiredMessage);
    m_binder.bind(edit, field);
    return edit;
}

QComboBox* TFrmCadastroBase::addListField(const QString& label, const QString& field,
                                          const QList<QPair<QString, QString>>& items,
                                          const QString& requiredMessage, const QString& objectName) {
    auto* combo = new QComboBox(m_painel);
    combo->setObjectName(objectName);
    for (const auto& item : items)
        combo->addItem(item.first, item.second);
    // Each item carries its text and a data value. No item is chosen at first, so an untouched
    // combo counts as empty.
    combo->setCurrentIndex(-1);
    addControl(label, combo, requiredMessage);
    m_binder.bind(combo, field);
    return combo;
}

TDateEdit* TFrmCadastroBase::addDateField(const QString& label, const QString& field,
                                          const QString& requiredMessage, const QString& objectName,
                                          bool focusKeysMove) {
    auto* edit = new TDateEdit(m_painel);
    edit->setObjectName(objectName);
    // Without focus movement, Enter and the arrows in the date edit are swallowed.
    if (focusKeysMove)
        moveFocusWithKeys(edit->edit());
    else
        keepFocusOnKeys(edit->edit());
    addControl(label, edit, requiredMessage);
    m_binder.bind(edit, field);
    return edit;
}

void TFrmCadastroBase::setGridColumns(const QList<dataset::DataSetModel::Column>& columns) {
    DBGrid1->setColumns(columns);
}

// ---------------------------------------------------------------- modes

bool TFrmCadastroBase::emEdicao() const {
    return m_ciclo.emEdicao();
}

void TFrmCadastroBase::mostraEstado(CicloCadastro::Estado estado) {
    // Only Consulta is browse mode; every other state shows edit mode.
    if (estado == CicloCadastro::Estado::Consulta)
        modoConsulta();
    else
        modoEdicao();
}

void TFrmCadastroBase::modoConsulta() {
    shell::ui::Desabilita(this);
    // "Fechar" carries the edit-mode mark: browse mode enables it again at once.
    BtnFechar->setEnabled(true);
    BtnFechar->setText(kFechar);
    // Browse mode stops automatic editing and shows the current row again.
    m_binder.setAutoEdit(false);
    m_binder.refresh();
    DBGrid1->showCurrentRow();
}

void TFrmCadastroBase::modoEdicao() {
    shell::ui::Abilita(this);
    BtnFechar->setText(kCancelar);
    m_binder.setAutoEdit(true);
    m_binder.refresh();
}

void TFrmCadastroBase::focaPrimeiro() {
    // The entity field comes first when present, otherwise the first added control; a disabled one
    // is not focused.
    QWidget* first = DbEmpresa ? DbEmpresa : (m_ordem.isEmpty() ? nullptr : m_ordem.first());
    if (first && first->isEnabled())
        first->setFocus();
}

void TFrmCadastroBase::mostraRegistro() {
    m_binder.refresh();
    mostraNomeEntidade();
    mostraNomes();
}

void TFrmCadastroBase::mostraNomeEntidade() {
    if (!DbEmpresa)
        return;
    const auto nome =
        funcoes::Empty(DbEmpresa->text()) ? std::nullopt : nomeEntidade(m_dm, DbEmpresa->text());
    LbEmpresa->setText(nome.value_or(QStringLiteral("???")));
}

// ---------------------------------------------------------------- handlers

void TFrmCadastroBase::abreTabela() {
    // Closing first makes open re-run the query even when the table was already open.
    m_table.close();
    m_table.open();
}

void TFrmCadastroBase::releTabela() {
    if (m_table.isActive())
        m_table.refresh();  // stays on the current row's key
    else
        abreTabela();
    DBGrid1->showCurrentRow();
    mostraRegistro();
}

// Both mode calls and the first row are needed before mostraRegistro fills the controls and names.
void TFrmCadastroBase::FormShow() {
    // Browse mode even when opening fails, so the window can still be closed.
    m_ciclo.consulta();
    abreTabela();
    m_table.first();
    // Browse mode again now that the table is open and on its first row.
    m_ciclo.consulta();
    mostraRegistro();
}

void TFrmCadastroBase::BtnIncluirClick() {
    // Order: the cycle enters insert mode, the subclass fills the new record, the controls show
    // it, and the first field takes the focus.
    m_ciclo.incluir();
    novoRegistro();
    mostraRegistro();
    focaPrimeiro();
}

void TFrmCadastroBase::BtnAlterarClick() {
    // Without a current record the mode does not change.
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::warning(kAtencao, QStringLiteral("Não há Registros para Alterar!"), this);
        return;
    }
    m_ciclo.alterar();
    mostraRegistro();
    focaPrimeiro();
}

bool TFrmCadastroBase::vazio(QWidget* control) {
    // A date edit counts as blank from isBlank, because its text keeps the separators; other
    // control types are never blank.
    if (auto* date = qobject_cast<TDateEdit*>(control))
        return date->isBlank();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return funcoes::Empty(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return funcoes::Empty(combo->currentText());
    return false;
}

bool TFrmCadastroBase::camposObrigatorios() {
    // Stops at the first empty control in insertion order, warns with its message and focuses it.
    for (const Required& r : m_required) {
        if (vazio(r.control)) {
            MessageBox::warning(kAtencao, r.message, this);
            r.control->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmCadastroBase::BtnConfirmaClick() {
    // Required fields, then the subclass check, then the controls are written to the table, and
    // only then does the cycle save.
    if (!camposObrigatorios() || !validaRegistro())
        return;
    m_binder.flush();
    if (!m_ciclo.confirmar(this)) {
        // Reported; the edit stays for another attempt.
        m_binder.refresh();
        return;
    }
    // Read again from the database; the saved row stays current.
    m_table.refresh();
    // The cycle is returned to the saved record after the refresh re-read the rows.
    m_ciclo.voltaAoRegistro();
    DBGrid1->showCurrentRow();
    mostraRegistro();
}

void TFrmCadastroBase::BtnExcluirClick() {
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::warning(kAtencao, QStringLiteral("Não há Registros para Excluir!"), this);
        return;
    }
    if (!confirmaExclusao(this))
        return;
    const shell::ConfirmResult r = m_ciclo.excluir();
    // The row was not deleted in the table: it is back in the list, the current one again. While the
    // database cannot be reached its names, read with it before, are not read again.
    const bool responde =
        r.committed || shell::ui::AvisaFalha(QStringLiteral("Erro ao Excluir o Registro!"), r, this);
    // Whatever the outcome, the grid shows the current row; the names are looked up again only
    // when the database answered.
    DBGrid1->showCurrentRow();
    if (responde)
        mostraRegistro();
    else
        m_binder.refresh();
}

// cancelaOuFecha returns whether the window stays open with a row to show again.
void TFrmCadastroBase::BtnFecharClick() {
    // Cancel: the edit in progress and whatever a failed save left pending are discarded; the row
    // the user was on is shown again.
    if (m_ciclo.cancelaOuFecha(this))
        mostraRegistro();
}

void TFrmCadastroBase::reject() {
    // Esc or the title bar while editing: nothing of the edit is kept.
    guarded([this] { m_ciclo.abandona(); }, this);
    QDialog::reject();
}

void TFrmCadastroBase::DbEmpresaExit() {
    // Empty code: nothing happens. An unknown code opens the picker instead of showing a name.
    if (!DbEmpresa || funcoes::Empty(DbEmpresa->text()))
        return;
    if (const auto nome = nomeEntidade(m_dm, DbEmpresa->text()))
        LbEmpresa->setText(*nome);
    else
        LocEmpresaClick();
}

void TFrmCadastroBase::LocEmpresaClick() {
    // Accepting writes the picked code and name, and commitControl writes the code to the bound
    // field. The focus goes back to the code either way when it is enabled.
    shell::ui::TFrmLocEmpresa pick(m_dm, this);
    if (pick.exec() == QDialog::Accepted) {
        DbEmpresa->setText(QString::number(pick.EMPRESA()));
        LbEmpresa->setText(pick.NOME());
        m_binder.commitControl(DbEmpresa);
    }
    if (DbEmpresa->isEnabled())
        DbEmpresa->setFocus();
}

void TFrmCadastroBase::DBGrid1DblClick() {
    // A double click edits only from browse mode; during an edit it does nothing.
    if (!m_ciclo.emEdicao())
        BtnAlterarClick();
}

}  // namespace karvo::forms
