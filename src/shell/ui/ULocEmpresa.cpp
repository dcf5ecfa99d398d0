/*
 * Entity pick dialog. The constructor builds a read-only, single-row-selection grid of code and
 * name plus two buttons. Every show refills the grid from tabempresa in a read-only transaction.
 * After acceptance, EMPRESA and NOME read the current row, returning 0 and an empty string when
 * there is none.
 */
#include "shell/ui/ULocEmpresa.h"

#include "platform/db/Statement.h"
#include "shell/BaseDados.h"
#include "shell/ui/uAppException.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace karvo::shell::ui {

TFrmLocEmpresa::TFrmLocEmpresa(TDM& dm, QWidget* owner)
    : QDialog(owner), m_dm(dm), m_grid(new QTableWidget(0, 2, this)) {
    setObjectName(QStringLiteral("FrmLocEmpresa"));
    setWindowTitle(QStringLiteral("TCE - MT"));
    auto* title = new QLabel(QStringLiteral("Pesquisa Entidades"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);

    m_grid->setObjectName(QStringLiteral("GridLocEmpresa"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Entidade"), QStringLiteral("Nome")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStyleSheet(
        QStringLiteral("QTableWidget::item:selected { color: black; background: rgb(247, 222, 156); }"));
    // The double click has already made its row current, so accept hands that row to EMPRESA and
    // NOME.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    m_confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    // As the default button, Confirmar is pressed by Enter.
    m_confirmar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(m_confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_confirmar);
    buttons->addWidget(m_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(520, 420);
}

void TFrmLocEmpresa::reload() {
    // Clearing the rows first keeps repeated shows from appending the entities again.
    m_grid->setRowCount(0);
    db::Connection& c = m_dm.Conexao();
    // The commit runs only after every row was read. If execute or next throws, the commit is
    // skipped.
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, QStringLiteral("select empresa, nome from tabempresa"));
    s.execute(tr);
    while (s.next()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto* code = new QTableWidgetItem;
        // The code is stored as an int under DisplayRole, and EMPRESA reads it back with toInt.
        code->setData(Qt::DisplayRole, s.value(0).toInt());
        m_grid->setItem(row, 0, code);
        m_grid->setItem(row, 1, new QTableWidgetItem(s.value(1).toString()));
    }
    tr.commit();
    // Making the first row current lets an immediate Confirmar return the first entity. With no
    // rows, the current row stays -1.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
}

void TFrmLocEmpresa::showEvent(QShowEvent* event) {
    // reload runs before the base show. A failure goes to AppException with this dialog as parent,
    // and the dialog still opens, possibly with only some rows.
    guarded([this] { reload(); }, this);
    QDialog::showEvent(event);
}

int TFrmLocEmpresa::EMPRESA() const {
    const int row = m_grid->currentRow();
    // No current row (-1) yields 0. Otherwise the code comes from column 0's DisplayRole.
    return row < 0 ? 0 : m_grid->item(row, 0)->data(Qt::DisplayRole).toInt();
}

QString TFrmLocEmpresa::NOME() const {
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : m_grid->item(row, 1)->text();
}

}  // namespace karvo::shell::ui
