/*
 * Two pick-list dialogs over source-of-funds data: TFrmPesqFonteRecurso lists the groups or the
 * codes of a fund source in a grid backed by m_lista, and TFrmPesqVinculo shows the codes of
 * application as a tree built from m_codigos. Each dialog reloads its data every time it is shown,
 * with FormShow or FormActivate run inside guarded. The quoted criterion string (vsCriterio) is
 * split by the fonterecurso helpers into items, and each item is bound as its own parameter of an
 * IN list. After exec returns accepted, the caller reads the choice: codigo() from the grid's
 * current row, or vingrupo() and vincodigo() from the tree's current node.
 */
#include "config/codes/UPesqFonteRecurso.h"

#include "config/codes/ValidaFonteRecurso.h"
#include "config/registers/UCadVinculo.h"
#include "forms/ArvoreVinculo.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/SqlFilters.h"
#include "shell/ui/uAppException.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace karvo::config {

using karvo::ui::MessageBox;
using shell::ui::guarded;
namespace fr = fonterecurso;

namespace {

// Builds the header label that both dialogs share; the object name PnTitulo and the fixed style
// sheet give both headers the same look.
QLabel* titulo(const QString& texto, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(QStringLiteral("PnTitulo"));
    l->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #336273; font: bold; padding: 4px; }"));
    return l;
}

}  // namespace

// ---------------------------------------------------------------- groups and their codes

TFrmPesqFonteRecurso::TFrmPesqFonteRecurso(shell::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesqFonteRecurso"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    LblTitulo = titulo(QString(), this);
    DbgPesquisa = new forms::TDataGrid(&m_lista, this);
    DbgPesquisa->setObjectName(QStringLiteral("DbgPesquisa"));
    // The selected row is filled with its own color and black text, and every other row uses the
    // grid's standard colors for its row number.
    DbgPesquisa->setCellStyle([](const dataset::DataSet&, int row, int, bool selected) {
        return selected ? forms::CellColors{QColor(0xF7, 0xDE, 0x9C), Qt::black}
                        : forms::TDataGrid::standardColors(row, false);
    });
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(DbgPesquisa, 1);
    layout->addLayout(botoes);
    resize(560, 420);

    // Confirmar and a double click both accept without checking anything; the choice is whatever
    // row is current in m_lista, which codigo() reads.
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgPesquisa, &forms::TDataGrid::rowDoubleClicked, this, &QDialog::accept);
}

// FormShow runs after the base showEvent on every show, so vsTipoPesquisa and vsCriterio must be
// set before the dialog is shown; changing them later takes effect only after another show or a
// direct FormShow call.
void TFrmPesqFonteRecurso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] { FormShow(); }, this);
}

void TFrmPesqFonteRecurso::FormShow() {
    QString sql;
    QVariantList params;
    // Any value other than "FONGRUPO", including an empty one, selects the FONCODIGO branch.
    if (vsTipoPesquisa == u"FONGRUPO") {
        LblTitulo->setText(QStringLiteral("Pesquisa Fonte de Recurso - Grupo"));
        sql = QStringLiteral("SELECT FonGrupo as Codigo, FonGrupoDesc as Descricao FROM FONGRUPO ");
    } else {
        LblTitulo->setText(QStringLiteral("Pesquisa Fonte de Recurso - Especificação"));
        sql = QStringLiteral("SELECT FonCodigo as Codigo, FonCodigoDesc as Descricao FROM FONCODIGO ");
        // The court's allowed codes, each bound on its own.
        // An item longer than the column matches nothing (and would not fit the parameter).
        QStringList itens;
        // Example: a criterion of "'101', '102', 'ABCDE'" gives the items 101, 102 and ABCDE;
        // ABCDE is dropped here, so the query gets "WHERE FonCodigo IN (?, ?) " with the
        // parameters 101 and 102.
        for (const QString& i : fr::itensCriterio(vsCriterio))
            if (i.size() <= 4)
                itens << i;
        if (!itens.isEmpty()) {
            sql += QStringLiteral("WHERE FonCodigo") + fr::emLista(itens.size()) + u' ';
            for (const QString& i : itens)
                params << i;
        } else if (!vsCriterio.trimmed().isEmpty()) {
            // A non-blank criterion whose items are all longer than four characters leaves no
            // items, and this clause then returns no rows; a blank criterion lists every code.
            sql += QStringLiteral("WHERE 1 = 0 ");
        }
    }
    // The dataset is closed before it is reconfigured, so each show can run with new SQL and new
    // parameters.
    m_lista.close();
    m_lista.setConnection(&m_dm.Conexao());
    m_lista.setCommandText(sql);
    m_lista.setParams(params);
    m_lista.open();
    m_lista.first();
    // Both SELECTs alias their columns to CODIGO and DESCRICAO, so one column set fits either
    // table.
    DbgPesquisa->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    DbgPesquisa->showCurrentRow();
    DbgPesquisa->setFocus();
}

// Returns an empty string when the query is not open or found no rows, so the caller gets no code
// after an empty search; the value is trimmed so surrounding blanks are not returned.
QString TFrmPesqFonteRecurso::codigo() const {
    if (!m_lista.isActive() || m_lista.isEmpty())
        return QString();
    return m_lista.asString(QStringLiteral("CODIGO")).trimmed();
}

// ---------------------------------------------------------------- codes of application

TFrmPesqVinculo::TFrmPesqVinculo(shell::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesqVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    LblTitulo = titulo(QStringLiteral("   PESQUISA CÓDIGO DE APLICAÇÃO (VÍNCULO)"), this);
    EdtPesquisa = new QLineEdit(this);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    // The event filter on the edit (and on the tree further down) decides what Enter does; see
    // eventFilter.
    EdtPesquisa->installEventFilter(this);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    // With autoDefault off, none of the buttons becomes the dialog's default button, so Enter does
    // not press one of them.
    BtnPesquisar->setAutoDefault(false);
    ChkSomenteUsados = new QCheckBox(QStringLiteral("Mostrar somente Vinculos com ficha ou conta"), this);
    ChkSomenteUsados->setObjectName(QStringLiteral("ChkSomenteUsados"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    forms::estiloArvoreVinculos(TreeView1);
    TreeView1->installEventFilter(this);
    BtnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    BtnIncluir->setAutoDefault(false);
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnConfirmar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);

    auto* busca = new QHBoxLayout;
    busca->addWidget(EdtPesquisa, 1);
    busca->addWidget(BtnPesquisar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnIncluir);
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addLayout(busca);
    layout->addWidget(ChkSomenteUsados);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(botoes);
    resize(560, 520);

    // Both the search button and the check box rebuild the tree through CARREGA, run inside
    // guarded.
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { guarded([this] { CARREGA(); }, this); });
    connect(ChkSomenteUsados, &QCheckBox::clicked, this, [this] { guarded([this] { CARREGA(); }, this); });
    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnIncluirClick(); }, this); });
    // Unlike the first dialog, Confirmar goes through confirma, which ignores a group node.
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { confirma(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a root (group) node does nothing, because only nodes with a parent
    // confirm.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            confirma();
    });
    // A click on a group selects its first code.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0)
            TreeView1->setCurrentItem(item->child(0));
    });
    // Every change of the current node moves m_codigos to the matching record through PEGA, except
    // while CARREGA is rebuilding the tree.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { PEGA(item); });
}

void TFrmPesqVinculo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] { FormActivate(); }, this);
}

// Enter in the search field clicks Pesquisar, and Enter in the tree confirms; returning true
// consumes the key so the dialog never handles it. All other events go to QDialog::eventFilter.
bool TFrmPesqVinculo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdtPesquisa) {
                BtnPesquisar->click();
                return true;
            }
            if (watched == TreeView1) {
                confirma();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Also called after Incluir. The notice appears only when a non-blank criterion leaves the tree
// without any root node.
void TFrmPesqVinculo::FormActivate() {
    CARREGA();
    TreeView1->setFocus();
    if (!vsCriterio.trimmed().isEmpty() && TreeView1->topLevelItemCount() == 0)
        MessageBox::showMessage(
            QStringLiteral("Nenhum Vínculo Compatível com o Critério envolvido! \rIncluir "
                           "Vínculos abaixo conforme regra do TCE: \r") +
                vsCriterio,
            this);
}

// Repainting is turned off and m_carregando is set while the tree is rebuilt, so the node changes
// caused by the rebuild never reach PEGA's locate; the catch block restores both before
// rethrowing.
void TFrmPesqVinculo::CARREGA() {
    setUpdatesEnabled(false);
    m_carregando = true;
    QString sql;
    QVariantList params;
    // The criterion restricts nothing when it is blank or holds an X in any case; for example
    // "'5XX'" shows every group.
    const bool restringe = fr::criterioRestringe(vsCriterio);
    QStringList grupos;
    // Items longer than three characters are dropped; if a restriction applies and no item is
    // left, restricao writes "1 = 0", which returns no rows.
    for (const QString& g : restringe ? fr::itensCriterio(vsCriterio) : QStringList())
        if (g.size() <= 3)  // a longer item names no group
            grupos << g;
    // restricao appends the group parameters after whatever params already holds. In the search
    // branch, params is set to busca.params before restricao runs, so the parameters follow the
    // order of the placeholders in the SQL; calling restricao first would lose its values.
    const auto restricao = [&](const QString& ligacao) {
        if (!restringe)
            return QString();
        if (grupos.isEmpty())
            return ligacao + QStringLiteral("1 = 0 ");
        for (const QString& g : grupos)
            params << g;
        return ligacao + QStringLiteral("VINCODIGO.VINGRUPO") + fr::emLista(grupos.size()) + u' ';
    };
    // The search text takes priority over the check box: with text present, the check box is
    // ignored, and the result is ordered by group name and then code name.
    if (!EdtPesquisa->text().trimmed().isEmpty()) {
        const shell::SqlCondition busca =
            shell::PESQUISA(QStringLiteral("VINCODIGO.VINCODIGONOME"), EdtPesquisa->text());
        params = busca.params;
        sql = QStringLiteral(
                  "SELECT VINCODIGO.*, VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
                  "VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO WHERE ") +
              busca.sql;
        sql += restricao(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY VINGRUPO.VINGRUPONOME, VINCODIGO.VINCODIGONOME");
    } else if (ChkSomenteUsados->isChecked()) {
        // An INNER JOIN, unlike the other branches, drops codes whose group has no VINGRUPO row.
        // The EXISTS tests keep only the codes that RECDIS, DESDIS or DESCON refers to.
        sql = QStringLiteral(
            "SELECT VINCODIGO.*, VINGRUPO.VINGRUPONOME FROM VINCODIGO INNER JOIN VINGRUPO ON "
            "VINGRUPO.VINGRUPO = "
            "VINCODIGO.VINGRUPO WHERE (EXISTS (SELECT 1 FROM RECDIS WHERE RECDIS.VINGRUPO = "
            "VINCODIGO.VINGRUPO "
            "AND RECDIS.VINCODIGO = VINCODIGO.VINCODIGO) OR EXISTS (SELECT 1 FROM DESDIS WHERE "
            "DESDIS.VINGRUPO = "
            "VINCODIGO.VINGRUPO AND DESDIS.VINCODIGO = VINCODIGO.VINCODIGO) OR EXISTS (SELECT 1 FROM DESCON "
            "WHERE DESCON.VINGRUPO = VINCODIGO.VINGRUPO AND DESCON.VINCODIGO = VINCODIGO.VINCODIGO)) ");
        sql += restricao(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO");
    } else {
        sql = QStringLiteral(
            "SELECT VINCODIGO.*, VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
            "VINGRUPO.VINGRUPO = VINCODIGO.VINGRUPO ");
        sql += restricao(QStringLiteral(" WHERE "));
        sql += QStringLiteral(" ORDER BY VINCODIGO.VINGRUPO, VINCODIGO.VINCODIGO");
    }
    try {
        m_codigos.close();
        m_codigos.clearSort();
        m_codigos.setConnection(&m_dm.Conexao());
        m_codigos.setCommandText(sql);
        m_codigos.setParams(params);
        m_codigos.open();
        // The local sort by group and code is set after open, whatever ORDER BY the query used;
        // clearSort above stops the old sort from applying while the new query opens.
        m_codigos.setSort(QStringLiteral("VINGRUPO;VINCODIGO"));
        forms::montaArvoreVinculos(TreeView1, m_codigos);
    } catch (...) {
        m_carregando = false;
        setUpdatesEnabled(true);
        throw;
    }
    m_carregando = false;
    setUpdatesEnabled(true);
}

// With no current node the user is told to pick a code. Only a node that parDoNo maps to a group
// and code pair moves m_codigos; a group node leaves it where it is.
void TFrmPesqVinculo::PEGA(QTreeWidgetItem* item) {
    if (m_carregando)
        return;
    if (!item) {
        MessageBox::show({QMessageBox::NoIcon,
                          QStringLiteral("Atenção"),
                          QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
        return;
    }
    if (const auto par = forms::parDoNo(item))
        m_codigos.locate(QStringLiteral("VINGRUPO;VINCODIGO"), {par->grupo, par->codigo});
}

// Shared by the Confirmar button, a double click on a code and Enter in the tree.
void TFrmPesqVinculo::confirma() {
    // A group node is no choice.
    if (!forms::parDoNo(TreeView1->currentItem()))
        return;
    accept();
}

// The register dialog lives in its own scope, so it is destroyed before FormActivate rebuilds the
// tree; that lets newly registered codes appear, and the notice can show again.
void TFrmPesqVinculo::BtnIncluirClick() {
    {
        TFrmCadVinculo cadastro(m_dm, this);
        cadastro.exec();
    }
    FormActivate();
}

// vingrupo() and vincodigo() read the tree's current node, not m_codigos, and return empty for a
// group node or when there is no node.
QString TFrmPesqVinculo::vingrupo() const {
    const auto par = forms::parDoNo(TreeView1->currentItem());
    return par ? par->grupo : QString();
}

QString TFrmPesqVinculo::vincodigo() const {
    const auto par = forms::parDoNo(TreeView1->currentItem());
    return par ? par->codigo : QString();
}

}  // namespace karvo::config
