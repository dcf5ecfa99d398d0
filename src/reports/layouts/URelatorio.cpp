/*
 * A dialog that lists the stored layouts of one report for one form, previews the selected one and
 * lets the user add, edit, delete, rename, copy, export, import and mark a default layout.
 * PreencheRelatorios opens the dataset m_cdsItem on RB_RELATORIOS, filtered by Formulario and the
 * upper-cased report name, and fills the tree; each item keeps its row's CODIGO so that handlers
 * can move the dataset cursor back onto that row through posicionaSelecionado. Changes are first
 * posted to the dataset and then written by Salvar, which either commits them or cancels them all
 * and reports the errors. The preview runs Relatorio into m_doc and shows it in a PageView inside
 * the scroll area, scaled by m_zoom. Because the list is refilled from showEvent, Formulario and
 * Relatorio are read each time the dialog is shown.
 */
#include "reports/layouts/URelatorio.h"

#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Report.h"
#include "platform/report/ui/LayoutDesigner.h"
#include "platform/report/ui/PageView.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "reports/layouts/UdmRelatorios.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ui/TrataErros.h"
#include "shell/ui/uAppException.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace karvo::reports {

namespace {

// Points at the most recently constructed dialog and is returned by FRelatorio(); the destructor
// clears it only while it still points at that instance, so destroying an older dialog leaves a
// newer one registered.
TFRelatorio* g_FRelatorio = nullptr;

// Preset answers that PerguntaNome::pergunta consumes before it shows any input dialog; a nullopt
// entry acts as a cancel. The function-local static is created on first use.
QQueue<std::optional<QString>>& respostasNome() {
    static QQueue<std::optional<QString>> fila;
    return fila;
}

const QString kTitulo = QStringLiteral("   GERENCIADOR DE RELATÓRIOS");
// Appended to the refusal messages for locked rows, since copying is the one action those rows
// still allow.
const QString kTravadoCopiar = QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");

// Message box with a single Ok button.
void caixa(QMessageBox::Icon icone, const QString& titulo, const QString& texto, QWidget* parent) {
    ui::MessageBox::show({icone, titulo, texto, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

// True only for Yes; No is the default button, so Enter answers No.
bool pergunta(const QString& titulo, const QString& texto, QWidget* parent) {
    return ui::MessageBox::show({QMessageBox::Question,
                                 titulo,
                                 texto,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No,
                                 {}},
                                parent) == QMessageBox::Yes;
}

// Runs a control's event; what it throws is explained by the application's handler.
template <class F>
auto evento(TFRelatorio* janela, F f) {
    // The returned lambda keeps the window and the member pointer by value, so it remains valid as
    // a Qt slot after this call returns.
    return [janela, f] { shell::ui::guarded([&] { (janela->*f)(); }, janela); };
}

}  // namespace

// ---------------------------------------------------------------- PerguntaNome

std::optional<QString> PerguntaNome::pergunta(QWidget* parent, const QString& titulo, const QString& rotulo,
                                              const QString& inicial) {
    // Queued answers come first: after setNextAnswer("A") and setNextAnswer(nullopt), the first
    // call returns "A", the second returns nullopt, and the third shows the dialog.
    if (!respostasNome().isEmpty())
        return respostasNome().dequeue();
    bool ok = false;
    const QString texto = QInputDialog::getText(parent, titulo, rotulo, QLineEdit::Normal, inicial, &ok);
    // Cancel gives nullopt; an accepted empty text comes back as an empty string, and rejecting it
    // is left to the caller.
    if (!ok)
        return std::nullopt;
    return texto;
}

void PerguntaNome::setNextAnswer(std::optional<QString> resposta) {
    respostasNome().enqueue(std::move(resposta));
}

// Drops every queued answer, so the next call shows the real dialog.
void PerguntaNome::clearNextAnswers() {
    respostasNome().clear();
}

// ---------------------------------------------------------------- TFRelatorio

TFRelatorio* FRelatorio() {
    return g_FRelatorio;
}

TFRelatorio::TFRelatorio(shell::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("GALM 8.0"));
    // The default designer opens maximized and modal and reports true only when it is accepted;
    // BtnAlterarClick treats an empty m_designer the same way as a cancelled designer.
    m_designer = [](report::Report& relatorio, QWidget* pai) {
        report::LayoutDesigner designer(relatorio, pai);
        designer.setWindowState(Qt::WindowMaximized);
        return designer.exec() == QDialog::Accepted;
    };
    buildUi();
    // Registered only after the widgets exist.
    g_FRelatorio = this;
}

TFRelatorio::~TFRelatorio() {
    if (g_FRelatorio == this)
        g_FRelatorio = nullptr;
}

void TFRelatorio::buildUi() {
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 4);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    auto* topo = new QHBoxLayout;
    // Takes the member pointer by reference, so each call both creates the button and assigns it
    // to that member.
    auto botao = [this, topo](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        topo->addWidget(b);
    };
    botao(BtnNovo, "BtnNovo", QStringLiteral("Incluir"));
    botao(BtnAlterar, "BtnAlterar", QStringLiteral("Alterar"));
    botao(BtnExcluir, "BtnExcluir", QStringLiteral("Excluir"));
    botao(btnFerramentas, "btnFerramentas", QStringLiteral("Opções"));
    botao(BtnPadrao, "BtnPadrao", QStringLiteral("Padrão"));
    botao(btnOriginal, "btnOriginal", QStringLiteral("Original"));
    topo->addStretch();
    raiz->addLayout(topo);

    // The "Opções" menu; the btnFerramentas handler pops it up just below the button.
    popFerramentas = new QMenu(this);
    popFerramentas->setObjectName(QStringLiteral("popFerramentas"));
    Renomear1 = popFerramentas->addAction(QStringLiteral("Renomear"));
    popFerramentas->addSeparator();
    Copiar1 = popFerramentas->addAction(QStringLiteral("Copiar"));
    popFerramentas->addSeparator();
    SalvaremArquivo1 = popFerramentas->addAction(QStringLiteral("Salvar em Arquivo"));
    CarregardeArquivo1 = popFerramentas->addAction(QStringLiteral("Carregar de Arquivo"));

    auto* subtitulo = new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this);
    raiz->addWidget(subtitulo);

    auto* meio = new QHBoxLayout;
    // Column 0 also carries the row's CODIGO under Qt::UserRole; every handler that needs the
    // selected row reads it from there.
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setColumnCount(3);
    lvRelatorios->setHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    meio->addWidget(lvRelatorios, 2);

    auto* previa = new QVBoxLayout;
    ppVisualizar = new QScrollArea(this);
    ppVisualizar->setObjectName(QStringLiteral("ppVisualizar"));
    // Not resizable, so the page view keeps the size aplicaZoom gives it and the area scrolls
    // instead of squeezing the page.
    ppVisualizar->setWidgetResizable(false);
    ppVisualizar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    previa->addWidget(ppVisualizar, 1);
    auto* barra = new QHBoxLayout;
    ppStatus = new QLabel(this);
    ppStatus->setObjectName(QStringLiteral("ppStatus"));
    barra->addWidget(ppStatus, 1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    barra->addWidget(btnCancelar);
    previa->addLayout(barra);
    meio->addLayout(previa, 3);
    raiz->addLayout(meio, 1);

    auto* baixo = new QHBoxLayout;
    auto botaoBaixo = [this, baixo](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        baixo->addWidget(b);
    };
    botaoBaixo(btnZM, "btnZM", QStringLiteral("+"));
    botaoBaixo(btnZN, "btnZN", QStringLiteral("-"));
    baixo->addStretch();
    botaoBaixo(BtnOK, "BtnOK", QStringLiteral("Ok"));
    botaoBaixo(btnSair, "btnSair", QStringLiteral("Sair"));
    raiz->addLayout(baixo);
    btnZM->setToolTip(QStringLiteral("Aumentar"));
    btnZN->setToolTip(QStringLiteral("Diminuir"));

    connect(BtnNovo, &QPushButton::clicked, this, evento(this, &TFRelatorio::BtnNovoClick));
    connect(BtnAlterar, &QPushButton::clicked, this, evento(this, &TFRelatorio::BtnAlterarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, evento(this, &TFRelatorio::BtnExcluirClick));
    connect(BtnPadrao, &QPushButton::clicked, this, evento(this, &TFRelatorio::BtnPadraoClick));
    connect(btnOriginal, &QPushButton::clicked, this, evento(this, &TFRelatorio::btnOriginalClick));
    connect(btnFerramentas, &QPushButton::clicked, this, [this] {
        // The button's bottom-left corner, mapped to global coordinates.
        popFerramentas->popup(btnFerramentas->mapToGlobal(QPoint(0, btnFerramentas->height())));
    });
    connect(Renomear1, &QAction::triggered, this, evento(this, &TFRelatorio::Renomear1Click));
    connect(Copiar1, &QAction::triggered, this, evento(this, &TFRelatorio::Copiar1Click));
    connect(SalvaremArquivo1, &QAction::triggered, this, evento(this, &TFRelatorio::SalvaremArquivo1Click));
    connect(CarregardeArquivo1, &QAction::triggered, this,
            evento(this, &TFRelatorio::CarregardeArquivo1Click));
    connect(BtnOK, &QPushButton::clicked, this, evento(this, &TFRelatorio::BtnOKClick));
    // These four are connected directly rather than through evento, so their exceptions are not
    // passed to the guarded handler.
    connect(btnSair, &QPushButton::clicked, this, &TFRelatorio::btnSairClick);
    connect(btnZM, &QPushButton::clicked, this, &TFRelatorio::btnZMClick);
    connect(btnZN, &QPushButton::clicked, this, &TFRelatorio::btnZNClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFRelatorio::btnCancelarClick);
    // A single click only selects the row and loads its preview; a double click opens the designer
    // through BtnAlterarClick.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { shell::ui::guarded([&] { lvRelatoriosSelect(item); }, this); });
    connect(lvRelatorios, &QTreeWidget::itemDoubleClicked, this, evento(this, &TFRelatorio::BtnAlterarClick));

    resize(900, 600);
    // Starts outside edit mode: Cancelar enabled, Ok disabled.
    Desabilita();
}

void TFRelatorio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen; the list is filled once shown.
    if (QWidget* w = window(); w && w->screen())
        move(w->screen()->availableGeometry().center() - rect().center());
    // This runs on every show, so the list and the edit state are reset each time the dialog is
    // shown.
    shell::ui::guarded([this] { FormShow(); }, this);
}

void TFRelatorio::closeEvent(QCloseEvent* event) {
    // Closing the dialog closes the dataset; PreencheRelatorios opens it again on the next show.
    m_cdsItem.close();
    QDialog::closeEvent(event);
}

void TFRelatorio::FormShow() {
    m_dm.Erros = 0;
    PreencheRelatorios();
    Desabilita();
}

QString TFRelatorio::componente() const {
    // Used both as the query filter and as the value stored in new rows, so that rows added here
    // match the next query.
    return Relatorio ? Relatorio->name.toUpper() : QString();
}

// Steps run in a fixed order: clear the tree, close the dataset, set the query and its parameters,
// open it, then name the update table and sort. The query orders by CODIGO, but setSort puts the
// rows, and therefore the tree, in NOME order. PASTA and CODIGO identify the row to update; CODIGO
// is the field that new rows leave at 0 and that the table numbers.
void TFRelatorio::PreencheRelatorios() {
    lvRelatorios->clear();
    m_cdsItem.close();
    m_cdsItem.setConnection(&m_dm.Conexao());
    m_cdsItem.setCommandText(
        QStringLiteral("SELECT * FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO = :FORM "
                       "AND COMPONENTE = :REPORT ORDER BY CODIGO"));
    m_cdsItem.setParam(QStringLiteral("FORM"), Formulario.toUpper());
    m_cdsItem.setParam(QStringLiteral("REPORT"), componente());
    m_cdsItem.open();
    m_cdsItem.setUpdateTable({QStringLiteral("RB_RELATORIOS"),
                              {QStringLiteral("PASTA"), QStringLiteral("CODIGO")},
                              {},
                              QStringLiteral("CODIGO")});
    m_cdsItem.setSort(QStringLiteral("NOME"));
    const QIcon icone = style()->standardIcon(QStyle::SP_FileIcon);
    for (m_cdsItem.first(); !m_cdsItem.eof(); m_cdsItem.next()) {
        auto* item = new QTreeWidgetItem(lvRelatorios);
        item->setText(0, m_cdsItem.asString(QStringLiteral("NOME")));
        // MODIFICADO holds a day count that deDiasDesde1899 turns into a date and time;
        // acrescentaLinha writes it with paraDiasDesde1899.
        item->setText(1, deDiasDesde1899(m_cdsItem.asDouble(QStringLiteral("MODIFICADO")))
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(2, m_cdsItem.asString(QStringLiteral("PADRAO")));
        item->setData(0, Qt::UserRole, m_cdsItem.asInt(QStringLiteral("CODIGO")));
        item->setIcon(0, icone);
    }
    // Leaves the cursor on the first row once the loop has run to the end.
    m_cdsItem.first();
}

// Returns 0 when no item is current or the current item is not selected, so callers treat 0 as
// "nothing selected".
int TFRelatorio::codigoSelecionado() const {
    const QTreeWidgetItem* item = lvRelatorios->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return item->data(0, Qt::UserRole).toInt();
}

// Every handler that reads the selected row calls this first, because loops such as those in
// BtnPadraoClick leave the cursor on some other row. It returns false when nothing is selected,
// the dataset is closed or the code is not found.
bool TFRelatorio::posicionaSelecionado() {
    const int codigo = codigoSelecionado();
    if (codigo == 0 || !m_cdsItem.isActive())
        return false;
    return m_cdsItem.locate(QStringLiteral("CODIGO"), {codigo});
}

bool TFRelatorio::linhaTravada() const {
    // A row whose lock column is not null counts as locked: edit, delete and rename refuse it,
    // while copy is still allowed.
    return !m_cdsItem.isNull(QStringLiteral("CHAVE_DRANOTEK"));
}

// The selected row gets the apply icon and every other row the plain file icon, so exactly one row
// is marked, or none when nothing is current.
void TFRelatorio::marcaSelecionado() {
    const QIcon normal = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon escolhido = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvRelatorios->topLevelItem(i);
        it->setIcon(0, it == lvRelatorios->currentItem() ? escolhido : normal);
    }
}

// Linear search of the tree; returns false, leaving the selection unchanged, when no item carries
// that code.
bool TFRelatorio::selecionaCodigo(int codigo) {
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvRelatorios->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toInt() == codigo) {
            lvRelatoriosSelect(it);
            return true;
        }
    }
    return false;
}

void TFRelatorio::lvRelatoriosSelect(QTreeWidgetItem* item) {
    if (!item)
        return;
    {
        // Signals are blocked so that this selection made in code emits no selection-change
        // signals; the blocker is released at the end of the block.
        const QSignalBlocker bloqueio(lvRelatorios);
        lvRelatorios->setCurrentItem(item);
        item->setSelected(true);
    }
    marcaSelecionado();
    // No preview when the row cannot be located or there is no report to load it into.
    if (!posicionaSelecionado() || !Relatorio)
        return;
    QString erro;
    // The stored row name goes in as a label for the error text that is shown if the bytes cannot
    // be loaded.
    if (!carregaLayoutGuardado(*Relatorio, m_cdsItem.value(QStringLiteral("LAYOUT")).toByteArray(),
                               m_cdsItem.asString(QStringLiteral("NOME")), &erro)) {
        limpaVisualizacao();
        caixa(QMessageBox::Warning, QStringLiteral("Atenção"), erro, this);
        return;
    }
    mostraVisualizacao();
}

// Keeps asking until it gets a name that is not blank, or the user cancels. A queued "" followed
// by "  Vendas " gives one warning and then returns "Vendas". On cancel the user is told that
// nothing was saved.
std::optional<QString> TFRelatorio::perguntaNomeNovo() {
    for (;;) {
        const std::optional<QString> nome = PerguntaNome::pergunta(
            this, QStringLiteral("Gerador de Relatórios"), QStringLiteral("Nome do Relatório"));
        if (!nome) {
            caixa(QMessageBox::Information, QStringLiteral("Atenção"),
                  QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"), this);
            return std::nullopt;
        }
        if (!nome->trimmed().isEmpty())
            return nome->trimmed();
        caixa(QMessageBox::Warning, QStringLiteral("Validação"), QStringLiteral("Nome de Relatório Inválido"),
              this);
    }
}

bool TFRelatorio::Salvar() {
    // Commits every pending change of m_cdsItem through m_dm and m_dm.TD2; returns true only when
    // that commit succeeded.
    const shell::ConfirmResult r = shell::confirmChanges(m_dm, shell::pendingChangesOf(m_cdsItem), m_dm.TD2);
    if (r.committed)
        return true;
    // Nothing was written: the list goes back to what is stored.
    m_cdsItem.cancelUpdates();
    // Refusals are reported one at a time until one of them is a lost connection, which replaces
    // r.error as the final error. For example, refusals [duplicate, connection lost, other] report
    // the duplicate, stop at the lost connection, never report "other", and end in AppException.
    std::optional<db::Error> parada = r.error;
    for (const dataset::ApplyFailure& f : r.refused) {
        if (f.error.isConnectionLost()) {
            parada = f.error;
            break;
        }
        shell::ui::Tratar_Erro(f.error, this);
    }
    if (parada) {
        if (parada->isConnectionLost())
            shell::ui::AppException(std::make_exception_ptr(*parada), this);
        else
            shell::ui::Tratar_Erro(*parada, this);
    }
    return false;
}

// Opposite of Abilita: leaves edit mode, enables Cancelar and disables Ok.
void TFRelatorio::Desabilita() {
    m_modoEdicao = false;
    btnCancelar->setEnabled(true);
    BtnOK->setEnabled(false);
}

// Enters edit mode: Ok enabled and Cancelar disabled. Only BtnNovoClick calls it, and only a
// failure, Ok or the next show turns it off again.
void TFRelatorio::Abilita() {
    m_modoEdicao = true;
    btnCancelar->setEnabled(false);
    BtnOK->setEnabled(true);
}

void TFRelatorio::BtnNovoClick() {
    if (!Relatorio)
        return;
    Abilita();
    // Relatorio is first reset to Rel_Original's layout, so the new row starts from that layout
    // rather than from whichever stored layout was loaded last.
    if (Rel_Original && Rel_Original != Relatorio) {
        QString erro;
        if (!carregaLayoutGuardado(*Relatorio, report::saveLayout(*Rel_Original), QString(), &erro)) {
            Desabilita();
            caixa(QMessageBox::Critical, QStringLiteral("Erro"),
                  QStringLiteral("Falha ao Restaurar Layout Laser"), this);
            return;
        }
    }
    // Captured before the name prompt, so the queued or typed name has no effect on the layout
    // that is stored.
    const QByteArray layout = report::saveLayout(*Relatorio);
    const std::optional<QString> nome = perguntaNomeNovo();
    if (!nome) {
        Desabilita();
        return;
    }
    acrescentaLinha(layout, *nome);
    int novo = 0;
    // When the save fails, novo stays 0 and the loop below selects nothing.
    if (Salvar())
        novo = m_cdsItem.asInt(QStringLiteral("CODIGO"));  // numbered by the table
    PreencheRelatorios();
    // The new row is the one the report now holds.
    for (int i = 0; novo != 0 && i < lvRelatorios->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvRelatorios->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toInt() == novo) {
            const QSignalBlocker bloqueio(lvRelatorios);
            lvRelatorios->setCurrentItem(it);
            it->setSelected(true);
            marcaSelecionado();
        }
    }
}

// The stored layout is loaded into Relatorio and the designer is opened on it; the result is
// written back only if the designer is accepted and the user confirms. If the user declines, the
// stored row keeps its old layout, but the edited one stays in Relatorio and is what the preview
// shows.
void TFRelatorio::BtnAlterarClick() {
    if (!posicionaSelecionado() || !Relatorio)
        return;
    if (linhaTravada()) {
        caixa(QMessageBox::Information, QString(),
              QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r") + kTravadoCopiar +
                  QStringLiteral(" e Salve com outro nome!"),
              this);
        return;
    }
    // Kept so the row can be found again after the designer and the question have run.
    const int codigo = codigoSelecionado();
    QString erro;
    if (!carregaLayoutGuardado(*Relatorio, m_cdsItem.value(QStringLiteral("LAYOUT")).toByteArray(),
                               m_cdsItem.asString(QStringLiteral("NOME")), &erro)) {
        limpaVisualizacao();
        caixa(QMessageBox::Warning, QStringLiteral("Atenção"), erro, this);
        return;
    }
    // "Cancelar" in the designer leaves the layout as it was: nothing to save then.
    if (!m_designer || !m_designer(*Relatorio, this)) {
        mostraVisualizacao();
        return;
    }
    // The locate only runs after a Yes, and it puts the cursor back on the edited row before the
    // edit.
    if (pergunta(QStringLiteral("Salvar alterações"),
                 QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"), this) &&
        m_cdsItem.locate(QStringLiteral("CODIGO"), {codigo})) {
        m_cdsItem.edit();
        m_cdsItem.setValue(QStringLiteral("LAYOUT"), report::saveLayout(*Relatorio));
        m_cdsItem.post();
        Salvar();
    }
    mostraVisualizacao();
}

// The row is removed from the dataset and saved. Only on success is the tree item deleted directly
// instead of refilling the list; on failure Salvar's cancelUpdates restores the row and the list
// is left as it was.
void TFRelatorio::BtnExcluirClick() {
    if (!posicionaSelecionado())
        return;
    if (linhaTravada()) {
        caixa(QMessageBox::Information, QString(),
              QStringLiteral("Esse Relatório não Pode ser Excluído\r") + kTravadoCopiar, this);
        return;
    }
    const int codigo = codigoSelecionado();
    if (!pergunta(QStringLiteral("Excluir Relatório"),
                  QStringLiteral("Confirma Exclusão do Relatório Selecionado?"), this))
        return;
    if (!m_cdsItem.locate(QStringLiteral("CODIGO"), {codigo})) {
        caixa(QMessageBox::Warning, QStringLiteral("Falha Excluir"),
              QStringLiteral("Falha ao Tentar Excluir Relatório"), this);
        return;
    }
    m_cdsItem.remove();
    if (Salvar()) {
        // Deleting a QTreeWidgetItem also removes it from the tree.
        delete lvRelatorios->currentItem();
        lvRelatorios->setCurrentItem(nullptr);
        lvRelatorios->clearSelection();
        marcaSelecionado();
        limpaVisualizacao();
    }
}

// Sets PADRAO to "S" on the selected row and "N" on every other row, and posts only the rows whose
// value changes. With rows 3, 7 and 9, row 7 selected and row 3 currently "S", rows 3 and 7 are
// edited and row 9 is skipped. With nothing selected escolhido is 0, so each row whose CODIGO is
// not 0 gets "N".
void TFRelatorio::BtnPadraoClick() {
    if (!m_cdsItem.isActive() || m_cdsItem.isEmpty())
        return;
    const int escolhido = codigoSelecionado();
    for (m_cdsItem.first(); !m_cdsItem.eof(); m_cdsItem.next()) {
        const QString valor = m_cdsItem.asInt(QStringLiteral("CODIGO")) == escolhido ? QStringLiteral("S")
                                                                                     : QStringLiteral("N");
        if (m_cdsItem.asString(QStringLiteral("PADRAO")) == valor)
            continue;
        m_cdsItem.edit();
        m_cdsItem.setValue(QStringLiteral("PADRAO"), valor);
        m_cdsItem.post();
    }
    // The edit state is reset and the list reloaded whether or not the save succeeded.
    Salvar();
    Desabilita();
    PreencheRelatorios();
}

// Sets PADRAO to "N" on every row, so that no stored layout is marked as the default; the success
// message appears only when the save committed.
void TFRelatorio::btnOriginalClick() {
    if (!m_cdsItem.isActive() || m_cdsItem.isEmpty())
        return;
    if (!pergunta(QStringLiteral("Atenção"),
                  QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"), this))
        return;
    for (m_cdsItem.first(); !m_cdsItem.eof(); m_cdsItem.next()) {
        if (m_cdsItem.asString(QStringLiteral("PADRAO")) == QLatin1String("N"))
            continue;
        m_cdsItem.edit();
        m_cdsItem.setValue(QStringLiteral("PADRAO"), QStringLiteral("N"));
        m_cdsItem.post();
    }
    const bool ok = Salvar();
    PreencheRelatorios();
    if (ok)
        ui::MessageBox::showMessage(
            QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."),
            this);
}

void TFRelatorio::Renomear1Click() {
    if (!posicionaSelecionado())
        return;
    if (linhaTravada()) {
        caixa(QMessageBox::Information, QString(),
              QStringLiteral("Esse Relatório não Pode Sofre Alteração\r") + kTravadoCopiar, this);
        return;
    }
    const int codigo = codigoSelecionado();
    // The prompt is prefilled with the current name; a blank answer is rejected once, with no
    // second prompt as in perguntaNomeNovo.
    const std::optional<QString> nome = PerguntaNome::pergunta(this, QStringLiteral("Gerador de Relatórios"),
                                                               QStringLiteral("Novo nome do Relatório"),
                                                               m_cdsItem.asString(QStringLiteral("NOME")));
    if (!nome)
        return;
    if (nome->trimmed().isEmpty()) {
        caixa(QMessageBox::Warning, QStringLiteral("Validação"), QStringLiteral("Nome de Relatório Inválido"),
              this);
        return;
    }
    if (!m_cdsItem.locate(QStringLiteral("CODIGO"), {codigo}))
        return;
    m_cdsItem.edit();
    m_cdsItem.setValue(QStringLiteral("NOME"), nome->trimmed());
    m_cdsItem.post();
    if (Salvar()) {
        // Only the item text is updated; the list is not sorted again until the next refill.
        if (QTreeWidgetItem* it = lvRelatorios->currentItem())
            it->setText(0, m_cdsItem.asString(QStringLiteral("NOME")));
    }
}

void TFRelatorio::Copiar1Click() {
    if (!posicionaSelecionado())
        return;
    // Copies the stored bytes unchanged; acrescentaLinha sets nothing in the lock column, so
    // locked rows can be duplicated under a new name.
    const QByteArray layout = m_cdsItem.value(QStringLiteral("LAYOUT")).toByteArray();
    const std::optional<QString> nome = perguntaNomeNovo();
    if (!nome)
        return;
    acrescentaLinha(layout, *nome);
    // The list is reloaded whether or not the save succeeded.
    Salvar();
    PreencheRelatorios();
}

// Drops each listed character and appends ".RTM": "Vendas/Mês (2)" becomes "VendasMês 2.RTM".
QString TFRelatorio::nomeArquivoProposto(const QString& nome) {
    static const QString tirar = QStringLiteral(",.:/\\*-´\"()[]{}|");
    QString r;
    for (const QChar c : nome) {
        if (!tirar.contains(c))
            r += c;
    }
    return r + QStringLiteral(".RTM");
}

void TFRelatorio::SalvaremArquivo1Click() {
    if (!posicionaSelecionado()) {
        caixa(QMessageBox::Warning, QStringLiteral("Validação"), QStringLiteral("Selecione um Relatório"),
              this);
        return;
    }
    // Name and bytes are read while the cursor is still on the selected row, before the file
    // dialog opens.
    const QString nome = m_cdsItem.asString(QStringLiteral("NOME"));
    const QByteArray bytes = m_cdsItem.value(QStringLiteral("LAYOUT")).toByteArray();
    QString caminho =
        ui::FileDialog::getSaveFileName(this, QStringLiteral("Salvar em Arquivo"), nomeArquivoProposto(nome),
                                        QStringLiteral("Dranotek Relatorio (*.RTM)"));
    if (caminho.isEmpty() || !Relatorio)
        return;
    // ".RTM" is added only when the chosen name has no suffix: "layout" becomes "layout.RTM",
    // while "layout.txt" is kept as it is.
    if (QFileInfo(caminho).suffix().isEmpty())
        caminho += QStringLiteral(".RTM");
    QString erro;
    // The file is written from Relatorio after the stored bytes are loaded into it, not by copying
    // the raw bytes; as a side effect the preview shows that layout.
    if (!carregaLayoutGuardado(*Relatorio, bytes, nome, &erro)) {
        caixa(QMessageBox::Warning, QStringLiteral("Atenção"), erro, this);
        return;
    }
    mostraVisualizacao();
    try {
        report::saveLayoutFile(*Relatorio, caminho);
    } catch (const report::LayoutError& e) {
        caixa(QMessageBox::Critical, QStringLiteral("Erro"), e.message(), this);
    }
}

void TFRelatorio::CarregardeArquivo1Click() {
    if (!Relatorio)
        return;
    const QString caminho = ui::FileDialog::getOpenFileName(
        this, QStringLiteral("Carregar de Arquivo"), QString(),
        QStringLiteral("Dranotek Relatórios (RTM,EMP) (*.RTM *.rtm *.EMP *.emp);;Todos (*.*) (*)"));
    if (caminho.isEmpty())
        return;
    // The name is asked for before the file is opened, so a file that cannot be read is reported
    // only after naming.
    const std::optional<QString> nome = perguntaNomeNovo();
    if (!nome)
        return;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        caixa(QMessageBox::Warning, QStringLiteral("Atenção"),
              QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()),
              this);
        return;
    }
    const QByteArray bytes = arquivo.readAll();
    QString erro;
    // A file that is no layout of this program stops here, before anything is stored.
    if (!carregaLayoutGuardado(*Relatorio, bytes, QFileInfo(caminho).fileName(), &erro)) {
        caixa(QMessageBox::Warning, QStringLiteral("Atenção"), erro, this);
        return;
    }
    // The raw file bytes are stored, and the result of Salvar is not checked before the list is
    // reloaded.
    acrescentaLinha(bytes, *nome);
    Salvar();
    PreencheRelatorios();
    mostraVisualizacao();
}

void TFRelatorio::BtnOKClick() {
    // A closed dataset counts as success; otherwise anything still pending is committed through
    // Salvar.
    const bool ok = !m_cdsItem.isActive() || Salvar();
    if (ok)
        ui::MessageBox::showMessage(QStringLiteral("Informações salvas com sucesso!"), this);
    else
        ui::MessageBox::showMessage(QStringLiteral("Ocorreu algum erro! O layout não foi salvo!"), this);
    Desabilita();
}

void TFRelatorio::btnSairClick() {
    close();
}

void TFRelatorio::btnZMClick() {
    // Each step adds 5 percent, with no upper bound.
    m_zoom += 5;
    aplicaZoom();
}

void TFRelatorio::btnZNClick() {
    // Each step removes 5 percent, but never goes below 5: from 7 the result is 5.
    m_zoom = qMax(5, m_zoom - 5);
    aplicaZoom();
}

void TFRelatorio::btnCancelarClick() {
    // Clearing the preview also blanks the status line, which is then set afterwards.
    limpaVisualizacao();
    ppStatus->setText(QStringLiteral("Visualização Cancelada"));
}

QString TFRelatorio::statusText() const {
    return ppStatus->text();
}

void TFRelatorio::limpaVisualizacao() {
    if (m_view) {
        // takeWidget returns the view from the scroll area so it can be deleted here; this must
        // happen before m_doc is replaced, because the view holds a pointer to m_doc.
        delete ppVisualizar->takeWidget();
        m_view = nullptr;
    }
    m_doc = report::Document();
    ppStatus->clear();
}

void TFRelatorio::mostraVisualizacao() {
    limpaVisualizacao();
    if (!Relatorio)
        return;
    try {
        // Rebuilds the preview from whatever layout Relatorio currently holds.
        m_doc = Relatorio->run();
    } catch (const std::exception& e) {
        // A report whose data are bound only while its window prints: the layout shows without rows.
        m_doc = report::Document();
        ppStatus->setText(QString::fromUtf8(e.what()));
        return;
    }
    // The view keeps a pointer to the member m_doc, which is why limpaVisualizacao deletes the
    // view before resetting the document. Only page 0 is shown.
    m_view = new report::PageView(&m_doc);
    m_view->setContinuous(false);
    m_view->setSinglePage(0);
    ppVisualizar->setWidget(m_view);
    // Called after setWidget so the viewport width it reads is the one in use.
    aplicaZoom();
    ppStatus->setText(m_doc.pageCount() > 0 ? QStringLiteral("Página 1 de %1").arg(m_doc.pageCount())
                                            : QStringLiteral("Nenhuma página"));
}

void TFRelatorio::aplicaZoom() {
    if (!m_view || m_doc.pageCount() == 0)
        return;
    // Page width at 100 percent.
    const double larguraMm = m_doc.pages.front().setup.sizeMm().width();
    const int disponivel = qMax(100, ppVisualizar->viewport()->width() - 24);
    // Scale that makes the page fill the available width at 100 percent. A viewport of 824 px
    // leaves 800 px; for a page 200 mm wide at zoom 100 that gives 4 px/mm, and at zoom 150 it
    // gives 6 px/mm. The available width is never taken as less than 100 px.
    m_view->setPxPerMm(disponivel / larguraMm * m_zoom / 100.0);
    // The scroll area does not resize its widget, so the view is resized to its own size hint
    // here.
    m_view->resize(m_view->sizeHint());
}

// A new row of this report (numbered by the table), not yet saved.
void TFRelatorio::acrescentaLinha(const QByteArray& layout, const QString& nome) {
    // CODIGO 0 is a placeholder for the table to number. PASTA 0, FORMULARIO and COMPONENTE are
    // filled exactly as the query in PreencheRelatorios filters them, so the saved row appears
    // when the list is reloaded. The row is only posted, and the caller must still call Salvar.
    m_cdsItem.append();
    m_cdsItem.setValue(QStringLiteral("CODIGO"), 0);
    m_cdsItem.setValue(QStringLiteral("PASTA"), 0);
    m_cdsItem.setValue(QStringLiteral("TIPO"), 1);
    m_cdsItem.setValue(QStringLiteral("MODIFICADO"), paraDiasDesde1899(QDateTime::currentDateTime()));
    m_cdsItem.setValue(QStringLiteral("LAYOUT"), layout);
    m_cdsItem.setValue(QStringLiteral("NOME"), nome);
    m_cdsItem.setValue(QStringLiteral("FORMULARIO"), Formulario.toUpper());
    m_cdsItem.setValue(QStringLiteral("COMPONENTE"), componente());
    m_cdsItem.setValue(QStringLiteral("PADRAO"), QStringLiteral("N"));
    m_cdsItem.post();
}

}  // namespace karvo::reports
