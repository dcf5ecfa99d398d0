/*
 * Lists the entity groups so the user can pick one. The grid shows the dataset through a
 * DataSetModel. Each show reruns the query and selects the first row, and grupo() and descricao()
 * read the row under the grid's current index.
 */
#include "reports/lookups/LocalizaEmpGrupo.h"

#include "platform/dataset/DataSetModel.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->verticalHeader()->hide();
    gridpesquisa->setWordWrap(false);
    gridpesquisa->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(51, 98, 115); color: white; }"));
    auto* model = new dataset::DataSetModel(&m_cds, this);
    model->setColumns({{QStringLiteral("GRUPO"), {}}, {QStringLiteral("DESCRICAO"), {}}});
    model->setRowStyle(corLinhaGrade);
    gridpesquisa->setModel(model);
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setDefault(true);
    BtnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridpesquisa, 1);
    layout->addLayout(botoes);
    resize(420, 360);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QTableView::doubleClicked, this, &QDialog::accept);
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    abrir();
}

void TFLocalizaEmpGrupo::abrir() {
    // Closed before the command is set, so a second show rereads the table.
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO"));
    m_cds.open();
    // Group names whole, on one line.
    gridpesquisa->resizeColumnsToContents();
    // Selecting row 0 lets Ok choose the first group without a click; an empty table leaves no
    // current index.
    if (m_cds.recordCount() > 0)
        gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(0, 0));
}

// Returns -1 when the dataset is closed or empty, so the getters give null and empty; an invalid
// current index counts as row 0.
int TFLocalizaEmpGrupo::linhaAtual() const {
    if (!m_cds.isActive() || m_cds.recordCount() == 0)
        return -1;
    const QModelIndex i = gridpesquisa->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QVariant TFLocalizaEmpGrupo::grupo() const {
    const int linha = linhaAtual();
    // The column is looked up by name on each call, so it does not depend on the field order of
    // the query.
    return linha < 0 ? QVariant() : m_cds.valueAt(linha, m_cds.fieldIndex(QStringLiteral("GRUPO")));
}

QString TFLocalizaEmpGrupo::descricao() const {
    const int linha = linhaAtual();
    return linha < 0 ? QString()
                     : m_cds.valueAt(linha, m_cds.fieldIndex(QStringLiteral("DESCRICAO"))).toString();
}

}  // namespace karvo::reports
