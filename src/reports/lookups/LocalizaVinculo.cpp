/*
 * Shows the link groups and codes as a tree and keeps the dataset's current record on the code the
 * user moves to. The tree is rebuilt from VINCODIGO joined with VINGRUPO at each show. Moving to a
 * code node locates its record, and the getters read fields of that current record, so the caller
 * reads them after the dialog is accepted.
 */
#include "reports/lookups/LocalizaVinculo.h"

#include "forms/ArvoreVinculo.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace karvo::reports {

TFrmPesquisaVinculo::TFrmPesquisaVinculo(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    forms::estiloArvoreVinculos(TreeView1);
    TreeView1->installEventFilter(this);
    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setDefault(true);
    BtnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(botoes);
    resize(520, 480);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // A click on a group selects its first code.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0)
            TreeView1->setCurrentItem(item->child(0));
    });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { TreeView1Change(current); });
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reconstroi();
    TreeView1->setFocus();
}

bool TFrmPesquisaVinculo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPesquisaVinculo::reconstroi() {
    // The flag keeps TreeView1Change idle while clear() and the build move the current item;
    // otherwise it would show the prompt for a null item and locate codes mid-build.
    m_reconstruindo = true;
    TreeView1->clear();
    m_cds.close();
    // A filter left from earlier use is dropped before the reread.
    m_cds.clearFilter();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(QStringLiteral(
        "SELECT VINCODIGO.*,VINGRUPO.VINGRUPONOME FROM VINCODIGO LEFT JOIN VINGRUPO ON "
        "VINGRUPO.VINGRUPO=VINCODIGO.VINGRUPO ORDER BY VINCODIGO.VINGRUPO,VINCODIGO.VINCODIGO"));
    m_cds.open();
    m_cds.setSort(QStringLiteral("VINGRUPO;VINCODIGO"));

    // The walk leaves the last code current, as the list shows it before any choice.
    forms::montaArvoreVinculos(TreeView1, m_cds);
    m_reconstruindo = false;
}

void TFrmPesquisaVinculo::TreeView1Change(QTreeWidgetItem* item) {
    if (m_reconstruindo)
        return;
    // A null current item only brings up the prompt and returns focus to the tree.
    if (!item) {
        ui::MessageBox::show({QMessageBox::NoIcon,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
        TreeView1->setFocus();
        return;
    }
    if (!item->parent())
        return;  // a group node moves nothing
    // The group is the first three characters of the item just above, which is the group node for
    // a first child. The code is characters 4 to 6 counted from 0: text "ABC DEF ..." gives DEF.
    // The locate runs only when both are non-empty.
    QTreeWidgetItem* acima = TreeView1->itemAbove(item);
    const QString grupo = acima ? acima->text(0).left(3) : QString();
    const QString codigo = item->text(0).mid(4, 3);
    if (!grupo.isEmpty() && !codigo.isEmpty())
        m_cds.locate(QStringLiteral("VINGRUPO;VINCODIGO"), {grupo, codigo});
}

QString TFrmPesquisaVinculo::texto(const QString& campo) const {
    // Empty when the dataset is closed or has no rows; otherwise the field of the current record,
    // which is the one the last move located or the one the build left current.
    if (!m_cds.isActive() || m_cds.isEmpty())
        return QString();
    return m_cds.asString(campo);
}

QString TFrmPesquisaVinculo::vingrupo() const {
    return texto(QStringLiteral("VINGRUPO"));
}
QString TFrmPesquisaVinculo::vincodigo() const {
    return texto(QStringLiteral("VINCODIGO"));
}
QString TFrmPesquisaVinculo::vinGRUPONOME() const {
    return texto(QStringLiteral("VINGRUPONOME"));
}
QString TFrmPesquisaVinculo::vinCODIGONOME() const {
    return texto(QStringLiteral("VINCODIGONOME"));
}

}  // namespace karvo::reports
