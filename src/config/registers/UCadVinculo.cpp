/*
 * Registers the vinculação codes (table VINCODIGO) and their groups (table VINGRUPO) in two
 * dialogs, each driving one dataset through a CicloCadastro and a DataBinder that copies between
 * the dataset's current row and the edits. The codes dialog shows every code in a tree grouped by
 * group, with a text search over the tree; choosing a node locates that group and code pair in the
 * dataset and reloads the fields. Each state change of the cycle reaches mostraEstado through
 * estadoMudou, which switches between browsing (tree, search and buttons on) and editing (fields,
 * Ok and Cancel on). On showing, the control pair is seeded, the dataset opened, the tree built
 * and the cycle put in query, in that order. Group and code edits are left-padded to three digits,
 * and leaving the group edit with an unknown group opens the groups dialog modally. The groups
 * dialog pairs a grid with two fields and refuses to delete a group any code still uses.
 */
#include "config/registers/UCadVinculo.h"

#include "config/registers/RelatorioVinculos.h"
#include "forms/ArvoreVinculo.h"
#include "forms/DataGrid.h"
#include "platform/db/Database.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Column names, used both as field names in the datasets and as key columns in the update tables.
const QString kVinGrupo = QStringLiteral("VINGRUPO");
const QString kVinCodigo = QStringLiteral("VINCODIGO");
// Group and code of the control pair that semente seeds into an empty database; BtnAlterarClick
// locks most fields when this pair is edited.
const QString kControle = QStringLiteral("001");

// Group and code edits: digits and the comma.
QLineEdit* editCodigo(const QString& nome, QWidget* parent) {
    // The validator accepts an empty text, so an edit can still be left blank and is caught by the
    // Ok checks.
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    return e;
}

// Enables or disables an input and paints its base white when editable or the shell's disabled
// color otherwise, so read-only fields stand out in query mode.
void pinta(QWidget* campo, bool edicao) {
    campo->setEnabled(edicao);
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, edicao ? QColor(Qt::white) : shell::ui::disabledInputColor());
    campo->setPalette(p);
}

// Enter or Down moves to the next control, Up to the previous one.
class Navegacao : public QObject {
  public:
    using QObject::QObject;
    // Installed here only on the group and code line edits; only key presses are handled, every
    // other event passes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            // Returning true consumes the key, so Enter does not also reach the dialog's default
            // button and Down does not reach the edit.
            w->nextInFocusChain()->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            w->previousInFocusChain()->setFocus();
            return true;
        }
        return false;
    }
};

// Wraps a database error as a result with one error so the shell's usual save-failure warning can
// report it, with no dataset attached.
void avisaFalhaDoBanco(const db::Error& e, QWidget* janela) {
    shell::ConfirmResult r;
    r.erros = 1;
    r.error = e;
    shell::ui::AvisaFalhaAoGravar(r, nullptr, janela);
}

}  // namespace

// Trims, keeps an empty text empty, and left-pads with zeros to three characters: "7" gives "007",
// " 12 " gives "012"; rightJustified does not truncate, so "1234" stays "1234".
QString tresDigitosVinculo(const QString& texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? t : t.rightJustified(3, u'0');
}

// ================================================================ codes

TFrmCadVinculo::TFrmCadVinculo(shell::TDM& dm, QWidget* parent)
    : TFormBase(QStringLiteral("   CADASTRO DE VINCULOS"), parent),
      m_dm(dm),
      m_ciclo(dm, m_codigos),
      m_binder(&m_codigos) {
    // The binder and cycle both work on m_codigos, the single dataset behind the fields; the tree
    // is built from the separate m_arvore query.
    setObjectName(QStringLiteral("FrmCadVinculo"));
    setWindowTitle(QStringLiteral("Cadastro de Vínculo..."));
    // "Im&primir" prints the list of the codes by group; the search has its own panel.
    BtnLocalizar()->setVisible(false);
    // Printing goes through this callable rather than calling exec directly, so the way the
    // preview is shown can be replaced without touching BtnImprimirClick.
    m_mostraPreview = [](report::PreviewWindow& preview) { preview.exec(); };

    // The group and code key are the update table's identifying columns; the other listed columns
    // are the ones written back on save.
    m_codigos.setCommandText(QStringLiteral("select * from VINCODIGO ORDER BY VINGRUPO,VINCODIGO"));
    m_codigos.setUpdateTable({QStringLiteral("VINCODIGO"),
                              {kVinGrupo, kVinCodigo},
                              {kVinGrupo, kVinCodigo, QStringLiteral("VINCODIGONOME"),
                               QStringLiteral("CLASSE"), QStringLiteral("TIPO"), QStringLiteral("EMPRESA"),
                               QStringLiteral("VINCODIGO_TCE"), QStringLiteral("DETALHAMENTO")},
                              {}});

    TreeView1 = new QTreeWidget(body());
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    forms::estiloArvoreVinculos(TreeView1);
    EdtLocalizar = new QLineEdit(body());
    EdtLocalizar->setObjectName(QStringLiteral("EdtLocalizar"));
    CbTipoFiltro = new QComboBox(body());
    CbTipoFiltro->setObjectName(QStringLiteral("CbTipoFiltro"));
    CbTipoFiltro->addItems({QStringLiteral("Grupo e Código"), QStringLiteral("Código")});
    SbLoc = new QPushButton(QStringLiteral("Localizar"), body());
    SbLoc->setObjectName(QStringLiteral("SbLoc"));
    SbLoc->setToolTip(QStringLiteral("Consulta tabela do TCE"));
    SbLoc->setAutoDefault(false);

    // One filter object, parented to the dialog, serves both code edits.
    auto* nav = new Navegacao(this);
    DBEdit1 = editCodigo(QStringLiteral("DBEdit1"), body());
    BTNVINGRUPO = new QPushButton(QStringLiteral("..."), body());
    BTNVINGRUPO->setObjectName(QStringLiteral("BTNVINGRUPO"));
    BTNVINGRUPO->setToolTip(QStringLiteral("Consulta tabela da Receita"));
    BTNVINGRUPO->setAutoDefault(false);
    LblGrupoNome = new QLabel(body());
    LblGrupoNome->setObjectName(QStringLiteral("LblGrupoNome"));
    DBEdit2 = editCodigo(QStringLiteral("DBEdit2"), body());
    DBEdit3 = new QLineEdit(body());
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    CbTipo = new QComboBox(body());
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItem(QStringLiteral("Rec. Próprios"), QStringLiteral("R"));
    CbTipo->addItem(QStringLiteral("Fundos"), QStringLiteral("U"));
    CbTipo->addItem(QStringLiteral("Outros Vinculos"), QStringLiteral("O"));
    CbClasse = new QComboBox(body());
    CbClasse->setObjectName(QStringLiteral("CbClasse"));
    CbClasse->addItem(QStringLiteral("Direta"), QStringLiteral("D"));
    CbClasse->addItem(QStringLiteral("Indireta"), QStringLiteral("A"));
    EdtVinculoTce = new QLineEdit(body());
    EdtVinculoTce->setObjectName(QStringLiteral("EdtVinculoTce"));
    EdtDetalhamento = new QLineEdit(body());
    EdtDetalhamento->setObjectName(QStringLiteral("EdtDetalhamento"));
    // Only the group and code edits get Enter/Down/Up navigation; the name and combo boxes keep
    // their default key handling.
    for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit2)})
        w->installEventFilter(nav);

    m_binder.bind(DBEdit1, kVinGrupo);
    m_binder.bind(DBEdit2, kVinCodigo);
    m_binder.bind(DBEdit3, QStringLiteral("VINCODIGONOME"));
    m_binder.bind(CbTipo, QStringLiteral("TIPO"));
    m_binder.bind(CbClasse, QStringLiteral("CLASSE"));
    m_binder.bind(EdtVinculoTce, QStringLiteral("VINCODIGO_TCE"));
    m_binder.bind(EdtDetalhamento, QStringLiteral("DETALHAMENTO"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Tipo do filtro"), body()));
    busca->addWidget(CbTipoFiltro);
    busca->addWidget(EdtLocalizar, 1);
    busca->addWidget(SbLoc);
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(DBEdit1);
    grupo->addWidget(BTNVINGRUPO);
    grupo->addWidget(LblGrupoNome, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Grupo"), grupo);
    campos->addRow(QStringLiteral("Código"), DBEdit2);
    campos->addRow(QStringLiteral("Nome"), DBEdit3);
    campos->addRow(QStringLiteral("Tipo Vinculação"), CbTipo);
    campos->addRow(QStringLiteral("ADMINISTRAÇÃO"), CbClasse);
    campos->addRow(QStringLiteral("Vínculo TCE"), EdtVinculoTce);
    campos->addRow(QStringLiteral("Descrição Detalhada do Vínculo"), EdtDetalhamento);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(busca);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(campos);
    resize(640, 600);

    connect(BtnIncluir(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnIncluirClick(); }, this); });
    connect(BtnAlterar(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnExcluir(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnExcluirClick(); }, this); });
    connect(BtnOk(), &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }, this); });
    connect(BtnCancel(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnCancelClick(); }, this); });
    connect(BtnImprimir(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnImprimirClick(); }, this); });
    // The search and the code edit's exit run without the guarded wrapper, unlike the other
    // handlers.
    connect(SbLoc, &QPushButton::clicked, this, [this] { SbLocClick(); });
    connect(BTNVINGRUPO, &QPushButton::clicked, this,
            [this] { guarded([this] { BTNVINGRUPOClick(); }, this); });
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { guarded([this] { DBEdit1Exit(); }, this); });
    connect(DBEdit2, &QLineEdit::editingFinished, this, [this] { DBEdit2Exit(); });
    // Selecting any node, by mouse, keyboard or setCurrentItem, loads the matching row into the
    // fields through PEGA.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { PEGA(item); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // A click on a node with children moves the selection to its first child, which in turn
        // loads that child's pair through PEGA.
        if (item && item->childCount() > 0)
            TreeView1->setCurrentItem(item->child(0));
    });
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmCadVinculo::~TFrmCadVinculo() = default;

// Abandons any pending insert or edit before the dialog closes, so Escape or the close box never
// leaves the dataset in edit mode.
void TFrmCadVinculo::reject() {
    guarded([this] { m_ciclo.abandona(); }, this);
    TFormBase::reject();
}

void TFrmCadVinculo::FormShow() {
    // Seeding comes first so that, on an empty database, the control pair is already in the table
    // when the dataset and the tree are read.
    semente();
    abreCodigos();
    Carrega();
    m_ciclo.consulta();
}

// On a database that already has any group nothing is written; the code row is inserted only when
// the pair is absent, and both inserts share one commit.
void TFrmCadVinculo::semente() {
    // The control pair: the group and its code are registered together or not at all.
    db::Transaction tx(m_dm.Conexao());
    try {
        if (tx.scalar(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO")).toLongLong() != 0)
            return;
        tx.execute(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES (?, ?)"),
                   {kControle, QStringLiteral("ORDINÁRIO")});
        if (tx.scalar(QStringLiteral("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = ? AND VINCODIGO = ?"),
                      {kControle, kControle})
                .toLongLong() == 0)
            tx.execute(
                QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, CLASSE, TIPO) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {kControle, kControle, QStringLiteral("Recurso Próprio Município"), QStringLiteral("E"),
                 QStringLiteral("R")});
        tx.commit();
    } catch (const db::Error& e) {
        // A lost connection propagates to the caller; any other database error rolls back both
        // inserts and is only reported, so the window still opens.
        if (e.isConnectionLost())
            throw;
        tx.rollback();
        avisaFalhaDoBanco(e, this);
    }
}

// Reopens from scratch after every save or delete so the rows and their order reflect the
// database; the first row becomes current and fills the fields.
void TFrmCadVinculo::abreCodigos() {
    m_codigos.close();
    m_codigos.setConnection(&m_dm.Conexao());
    m_codigos.open();
    m_codigos.setLogChanges(true);
    // Sorts by group then code, the same order the tree uses, so locate and the tree agree.
    m_codigos.setSort(QStringLiteral("VINGRUPO;VINCODIGO"));
    m_codigos.first();
    m_binder.refresh();
    mostraNomeGrupo();
}

// While the tree is rebuilt its current item changes repeatedly; m_carregando makes PEGA ignore
// those changes until the build is done.
void TFrmCadVinculo::Carrega() {
    m_carregando = true;
    m_arvore.close();
    m_arvore.setConnection(&m_dm.Conexao());
    // The left join keeps codes whose group row is missing, with an empty group name.
    m_arvore.setCommandText(QStringLiteral(
        "SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
        "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO"));
    m_arvore.open();
    forms::montaArvoreVinculos(TreeView1, m_arvore);
    m_carregando = false;
}

void TFrmCadVinculo::mostraEstado(forms::CicloCadastro::Estado estado) {
    // Every state other than Consulta counts as editing; the two sets of controls are always
    // toggled in opposite directions.
    const bool edicao = estado != forms::CicloCadastro::Estado::Consulta;
    for (QWidget* w :
         {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit3),
          static_cast<QWidget*>(CbTipo), static_cast<QWidget*>(CbClasse),
          static_cast<QWidget*>(EdtVinculoTce), static_cast<QWidget*>(EdtDetalhamento)})
        pinta(w, edicao);
    BTNVINGRUPO->setEnabled(edicao);
    for (QPushButton* b : {BtnIncluir(), BtnAlterar(), BtnExcluir(), BtnImprimir()})
        b->setEnabled(!edicao);
    BtnSair()->setEnabled(!edicao);
    BtnOk()->setEnabled(edicao);
    BtnCancel()->setEnabled(edicao);
    TreeView1->setEnabled(!edicao);
    for (QWidget* w : {static_cast<QWidget*>(EdtLocalizar), static_cast<QWidget*>(CbTipoFiltro),
                       static_cast<QWidget*>(SbLoc)})
        w->setEnabled(!edicao);
    // Back in query mode the search filter returns to its first option, "Grupo e Código".
    if (!edicao)
        CbTipoFiltro->setCurrentIndex(0);
    // Auto-edit is on only while editing, so typing in a field in query mode never starts an edit
    // of the dataset.
    m_binder.setAutoEdit(edicao);
}

void TFrmCadVinculo::PEGA(QTreeWidgetItem* item) {
    if (m_carregando)
        return;
    if (!item) {
        // A null item reaches here when the tree loses its current item after a rebuild, or when
        // it is empty.
        MessageBox::show({QMessageBox::NoIcon,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
        return;
    }
    // Nodes that do not stand for a group and code pair leave the dataset and fields as they were.
    if (const auto par = forms::parDoNo(item)) {
        m_codigos.locate(QStringLiteral("VINGRUPO;VINCODIGO"), {par->grupo, par->codigo});
        m_binder.refresh();
        mostraNomeGrupo();
    }
}

// The name is read from the text in the edit, not from the dataset; an unknown group returns no
// row, so the label ends up empty.
void TFrmCadVinculo::mostraNomeGrupo() {
    const QString grupo = DBEdit1->text().trimmed();
    if (grupo.isEmpty()) {
        LblGrupoNome->clear();
        return;
    }
    db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
    LblGrupoNome->setText(
        tx.scalar(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = ?"), {grupo})
            .toString());
    tx.commit();
}

// An empty search does nothing; the first node in the tree's order that matches wins and the
// search stops there, and no match leaves the selection as it was.
void TFrmCadVinculo::SbLocClick() {
    const QString texto = EdtLocalizar->text().trimmed();
    if (texto.isEmpty())
        return;
    TreeView1->setFocus();
    const bool soCodigo = CbTipoFiltro->currentIndex() == 1;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        const QString no = (*it)->text(0);
        // "Código" compares the three characters starting at index 4 of the node text, the other
        // filter the first seven; the typed text is not padded, so it must match those characters
        // exactly.
        if ((soCodigo ? no.mid(4, 3) : no.left(7)) == texto) {
            TreeView1->setCurrentItem(*it);
            return;
        }
    }
}

void TFrmCadVinculo::BtnIncluirClick() {
    m_ciclo.incluir();
    m_binder.refresh();
    // A new row has no group yet, so the previous row's group name is cleared.
    LblGrupoNome->clear();
    DBEdit1->setFocus();
}

void TFrmCadVinculo::BtnAlterarClick() {
    // Without a current row (empty table) the edit is not started.
    if (!m_ciclo.temRegistroAtual())
        return;
    m_ciclo.alterar();
    DBEdit1->setFocus();
    // Runs after alterar, whose state change enables every field through mostraEstado, so the lock
    // must come afterwards to stick; the TCE link and detail edits stay editable.
    if (m_codigos.asString(kVinGrupo) == kControle && m_codigos.asString(kVinCodigo) == kControle) {
        MessageBox::showMessage(
            QStringLiteral(
                "Atenção esse vinculo não pode ser modificado devido ser um vínculo de controle interno "
                "do sistema!\rNo caso esta liberado apenas o campo \"Vínculo TCE\"!!!"),
            this);
        for (QWidget* w : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(BTNVINGRUPO),
                           static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit3),
                           static_cast<QWidget*>(CbTipo), static_cast<QWidget*>(CbClasse)})
            w->setEnabled(false);
        EdtVinculoTce->setFocus();
    }
}

void TFrmCadVinculo::BtnOkClick() {
    // The group and code checks apply in any state; the type check only while editing.
    if (DBEdit1->text().trimmed().isEmpty()) {
        MessageBox::showMessage(QStringLiteral("Grupo deve ser preenchido! Verifique!"), this);
        DBEdit1->setFocus();
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty()) {
        MessageBox::showMessage(QStringLiteral("Código deve ser preenchido! Verifique!"), this);
        DBEdit2->setFocus();
        return;
    }
    if (m_ciclo.emEdicao() && CbTipo->currentIndex() < 0) {
        MessageBox::show({QMessageBox::NoIcon,
                          QStringLiteral("Atenção"),
                          QStringLiteral("O Tipo deve ser informado.!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
        return;
    }
    // Typed without leaving the edits: padded all the same.
    for (QLineEdit* e : {DBEdit1, DBEdit2}) {
        if (e->isEnabled() && tresDigitosVinculo(e->text()) != e->text()) {
            e->setText(tresDigitosVinculo(e->text()));
            // Writes the padded text into the dataset's field right away, so the following flush
            // cannot save the unpadded value.
            m_binder.commitControl(e);
        }
    }
    // Moves every bound control's value into the current row before the cycle posts it.
    m_binder.flush();
    // A refused save is told (the database's reason) and the edit stays for another attempt.
    if (!m_ciclo.confirmar(this)) {
        // Reloads the fields from the row still being edited, keeping the user's values for a
        // corrected retry.
        m_binder.refresh();
        return;
    }
    // After a save the dataset and the tree are rebuilt from the database, then voltaAoRegistro
    // brings the saved row back as current.
    abreCodigos();
    Carrega();
    m_ciclo.voltaAoRegistro();
    m_binder.refresh();
    mostraNomeGrupo();
}

void TFrmCadVinculo::BtnExcluirClick() {
    if (!m_ciclo.temRegistroAtual())
        return;
    if (MessageBox::show({QMessageBox::NoIcon,
                          QStringLiteral("Confirma"),
                          QStringLiteral("Excluir Vinculo?"),
                          QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Cancel,
                          {}},
                         this) != QMessageBox::Ok)
        return;
    {
        // The existence check runs before the cycle is touched: "FIRST 1 1" returns null when no
        // DESPES row uses this group and code pair.
        db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
        const QVariant empenho =
            tx.scalar(QStringLiteral("SELECT FIRST 1 1 FROM DESPES WHERE VINGRUPO = ? AND VINCODIGO = ?"),
                      {m_codigos.asString(kVinGrupo), m_codigos.asString(kVinCodigo)});
        tx.commit();
        if (!empenho.isNull()) {
            MessageBox::showMessage(
                QStringLiteral("Não pode ser eliminado! Esse Vinculo possui empenhos cadastrados"), this);
            return;
        }
    }
    // Refused: the code is still the current row, in the fields as in the tree.
    const shell::ConfirmResult r = m_ciclo.excluir();
    // On a refused delete the failure is reported and the fields are reloaded from the
    // still-current row; the tree is not rebuilt.
    if (!r.committed) {
        shell::ui::AvisaFalhaAoExcluir(r, this);
        m_binder.refresh();
        return;
    }
    abreCodigos();
    Carrega();
}

// Cancelling restores the row as it was before the edit, so the fields and the group name are
// reread from it.
void TFrmCadVinculo::BtnCancelClick() {
    m_ciclo.cancelar();
    m_binder.refresh();
    mostraNomeGrupo();
}

void TFrmCadVinculo::BTNVINGRUPOClick() {
    {
        // Scoped so the groups dialog is destroyed before the name is read; any group added or
        // renamed there is visible to mostraNomeGrupo.
        TfrmcadVingrupo grupos(m_dm, this);
        grupos.exec();
    }
    mostraNomeGrupo();
    DBEdit1->setFocus();
}

// Opening the groups dialog moves the focus away and fires editingFinished again; m_saindoGrupo
// blocks that nested call, and the scope guard clears it even if an exception escapes.
void TFrmCadVinculo::DBEdit1Exit() {
    // The group register it opens takes the focus: that leaving is not another exit.
    if (m_saindoGrupo || !m_ciclo.emEdicao() || DBEdit1->text().trimmed().isEmpty())
        return;
    m_saindoGrupo = true;
    const auto fim = qScopeGuard([this] { m_saindoGrupo = false; });
    // Typing "1" becomes "001" and is committed into the row before the lookup, so the lookup uses
    // the padded key.
    const QString grupo = tresDigitosVinculo(DBEdit1->text());
    if (grupo != DBEdit1->text()) {
        DBEdit1->setText(grupo);
        m_binder.commitControl(DBEdit1);
    }
    db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
    const QVariant existe =
        tx.scalar(QStringLiteral("SELECT VINGRUPO FROM VINGRUPO WHERE VINGRUPO = ?"), {grupo});
    tx.commit();
    // An unknown group opens the groups register so it can be created; a known one just shows its
    // name.
    if (existe.isNull())
        BTNVINGRUPOClick();
    else
        mostraNomeGrupo();
}

// Same padding as the group edit, without any lookup: "5" becomes "005" in the edit and in the
// row.
void TFrmCadVinculo::DBEdit2Exit() {
    if (!m_ciclo.emEdicao() || DBEdit2->text().trimmed().isEmpty())
        return;
    const QString codigo = tresDigitosVinculo(DBEdit2->text());
    if (codigo != DBEdit2->text()) {
        DBEdit2->setText(codigo);
        m_binder.commitControl(DBEdit2);
    }
}

void TFrmCadVinculo::BtnImprimirClick() {
    // The rows are read into the pipeline first, then the report is built over it with the
    // client's data and setting.
    report::RowsPipeline linhas;
    RelatorioVinculos::leLinhas(m_dm, linhas);
    const std::unique_ptr<report::Report> relatorio =
        RelatorioVinculos::monta(&linhas, forms::leDadosCliente(m_dm), m_dm.Cliente().MEXER);
    report::PreviewOptions opcoes;
    opcoes.continuous = true;
    opcoes.zoomPercent = 100;
    opcoes.fileName = QStringLiteral("CODIGOS DE APLICACAO");
    // The preview takes the finished run of the report; the options ask for a continuous view at
    // 100% zoom with that file name for saving.
    report::PreviewWindow preview(relatorio->run(), opcoes, this);
    m_mostraPreview(preview);
}

// ================================================================ groups

TfrmcadVingrupo::TfrmcadVingrupo(shell::TDM& dm, QWidget* parent)
    : TFormBase(QStringLiteral("   GRUPO DE VINCULOS"), parent),
      m_dm(dm),
      m_ciclo(dm, m_grupos),
      m_binder(&m_grupos) {
    // The groups dialog has no print or search, so both buttons are hidden.
    setObjectName(QStringLiteral("frmcadVingrupo"));
    setWindowTitle(QStringLiteral("Cadastro de Grupos de Vínculos"));
    BtnImprimir()->setVisible(false);
    BtnLocalizar()->setVisible(false);
    m_grupos.setCommandText(QStringLiteral("select * from VINGRUPO"));
    // The group is the only key column; the name is the other written column.
    m_grupos.setUpdateTable(
        {QStringLiteral("VINGRUPO"), {kVinGrupo}, {kVinGrupo, QStringLiteral("VINGRUPONOME")}, {}});

    DBGrid1 = new forms::TDataGrid(&m_grupos, body());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {{kVinGrupo, QStringLiteral("Grupo")}, {QStringLiteral("VINGRUPONOME"), QStringLiteral("Nome")}});
    EdtGrupo = editCodigo(QStringLiteral("EdtGrupo"), body());
    EdtNome = new QLineEdit(body());
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    // The filter is parented to the dialog and lives as long as it does.
    EdtGrupo->installEventFilter(new Navegacao(this));
    m_binder.bind(EdtGrupo, kVinGrupo);
    m_binder.bind(EdtNome, QStringLiteral("VINGRUPONOME"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Grupo"), EdtGrupo);
    campos->addRow(QStringLiteral("Nome"), EdtNome);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(campos);
    resize(520, 460);

    connect(BtnIncluir(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnIncluirClick(); }, this); });
    connect(BtnAlterar(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnExcluir(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnExcluirClick(); }, this); });
    connect(BtnOk(), &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }, this); });
    connect(BtnCancel(), &QPushButton::clicked, this,
            [this] { guarded([this] { BtnCancelClick(); }, this); });
    // Each row change in the grid reloads the two fields from the new current row.
    connect(DBGrid1, &forms::TDataGrid::rowChanged, this, [this] { m_binder.refresh(); });
    connect(DBGrid1, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { BtnOkClick(); }, this); });
    // Same three-digit padding as the codes dialog, applied only while editing and only to a
    // non-empty text.
    connect(EdtGrupo, &QLineEdit::editingFinished, this, [this] {
        if (!m_ciclo.emEdicao() || EdtGrupo->text().trimmed().isEmpty())
            return;
        const QString grupo = tresDigitosVinculo(EdtGrupo->text());
        if (grupo != EdtGrupo->text()) {
            EdtGrupo->setText(grupo);
            m_binder.commitControl(EdtGrupo);
        }
    });
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TfrmcadVingrupo::~TfrmcadVingrupo() = default;

void TfrmcadVingrupo::reject() {
    guarded([this] { m_ciclo.abandona(); }, this);
    TFormBase::reject();
}

void TfrmcadVingrupo::FormShow() {
    abre();
    m_ciclo.consulta();
}

// Reopens the groups dataset and puts the grid on its first row, so the grid and the fields show
// the same row.
void TfrmcadVingrupo::abre() {
    m_grupos.close();
    m_grupos.setConnection(&m_dm.Conexao());
    m_grupos.open();
    m_grupos.setLogChanges(true);
    m_grupos.first();
    DBGrid1->showCurrentRow();
    m_binder.refresh();
}

// Same split as the codes dialog: fields and Ok/Cancel on while editing, grid and the other
// buttons off.
void TfrmcadVingrupo::mostraEstado(forms::CicloCadastro::Estado estado) {
    const bool edicao = estado != forms::CicloCadastro::Estado::Consulta;
    pinta(EdtGrupo, edicao);
    pinta(EdtNome, edicao);
    for (QPushButton* b : {BtnIncluir(), BtnAlterar(), BtnExcluir()})
        b->setEnabled(!edicao);
    BtnSair()->setEnabled(!edicao);
    BtnOk()->setEnabled(edicao);
    BtnCancel()->setEnabled(edicao);
    DBGrid1->setEnabled(!edicao);
    m_binder.setAutoEdit(edicao);
}

void TfrmcadVingrupo::BtnIncluirClick() {
    m_ciclo.incluir();
    m_binder.refresh();
    EdtGrupo->setFocus();
}

void TfrmcadVingrupo::BtnAlterarClick() {
    if (!m_ciclo.temRegistroAtual())
        return;
    m_ciclo.alterar();
    EdtGrupo->setFocus();
}

// The empty group check applies only while editing; outside an edit the method returns before any
// save.
void TfrmcadVingrupo::BtnOkClick() {
    if (m_ciclo.emEdicao() && EdtGrupo->text().trimmed().isEmpty()) {
        MessageBox::show({QMessageBox::Warning,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Digite o Códito do Grupo!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
        EdtGrupo->setFocus();
        return;
    }
    if (!m_ciclo.emEdicao())
        return;
    m_binder.flush();
    // A refused save keeps the edit and reloads the fields from the row being edited.
    if (!m_ciclo.confirmar(this)) {
        m_binder.refresh();
        return;
    }
    // After a save the grid is reopened and voltaAoRegistro brings the saved group back as the
    // current row before the grid is realigned.
    abre();
    m_ciclo.voltaAoRegistro();
    DBGrid1->showCurrentRow();
    m_binder.refresh();
}

void TfrmcadVingrupo::BtnExcluirClick() {
    if (!m_ciclo.temRegistroAtual())
        return;
    // Unlike the codes dialog, this confirmation uses Yes and No, with No as the default.
    if (MessageBox::show({QMessageBox::NoIcon,
                          QStringLiteral("Confirma"),
                          QStringLiteral("Excluir Grupo de Vinculo?"),
                          QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No,
                          {}},
                         this) != QMessageBox::Yes)
        return;
    {
        db::Transaction tx(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
        // A group used by any code is refused before the delete is attempted; "FIRST 1 1" returns
        // null only when no code uses it.
        const QVariant codigo =
            tx.scalar(QStringLiteral("SELECT FIRST 1 1 FROM VINCODIGO WHERE VINGRUPO = ?"),
                      {m_grupos.asString(kVinGrupo)});
        tx.commit();
        if (!codigo.isNull()) {
            MessageBox::showMessage(
                QStringLiteral("Não pode ser eliminado! Essa Grupo de Vínculo esta sendo usado !"), this);
            return;
        }
    }
    const shell::ConfirmResult r = m_ciclo.excluir();
    // Whether the delete succeeded or not, the grid is realigned to whichever row is now current
    // and the fields reloaded from it.
    if (!r.committed)
        shell::ui::AvisaFalhaAoExcluir(r, this);
    DBGrid1->showCurrentRow();
    m_binder.refresh();
}

// Cancelling restores the row as it was; the grid and the fields then follow the current row
// again.
void TfrmcadVingrupo::BtnCancelClick() {
    m_ciclo.cancelar();
    DBGrid1->showCurrentRow();
    m_binder.refresh();
}

}  // namespace karvo::config
