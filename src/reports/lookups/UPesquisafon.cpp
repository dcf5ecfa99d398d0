/*
 * Implements the generic table search and a small list chooser. Tfrmpesquisa lays out a text box,
 * a search button and a sortable grid over its own data set. btnprocuraClick runs from the button,
 * from Enter, or on show when Tag is 8. It composes a select from MostraCampos, TABELA and CAMPO,
 * adds the condition shell::PESQUISA builds from the typed words, reopens the data set on the TDM
 * connection and selects the first row. valor then reads a column of the grid's current row. TRzID
 * lists the given entries and reports the chosen position.
 */
#include "reports/lookups/UPesquisafon.h"

#include "platform/dataset/DataSetModel.h"
#include "reports/lookups/BotoesEscolha.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"
#include "shell/SqlFilters.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

Tfrmpesquisa::Tfrmpesquisa(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("frmpesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa..."));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   PESQUISA..."), this));
    raiz->addWidget(new QLabel(
        QStringLiteral("Descrição (Pesquisa avançada digite ponto e virgula antes da palavra\";\")"), this));
    auto* linha = new QHBoxLayout;
    Editnome = new QLineEdit(this);
    BTNPROCURA = new QPushButton(QStringLiteral("&Pesquisar"), this);
    linha->addWidget(Editnome, 1);
    linha->addWidget(BTNPROCURA);
    raiz->addLayout(linha);
    m_model = new dataset::DataSetModel(&m_query1, this);
    gridpesquisa = gradePesquisa(this, m_model, TituloGrade::Ordena);
    raiz->addWidget(gridpesquisa, 1);
    auto* botoes = new QHBoxLayout;
    std::tie(BtnOk, btncancel) = botoesEscolha(*this, *raiz, botoes, *gridpesquisa);
    resize(560, 420);

    connect(BTNPROCURA, &QPushButton::clicked, this, [this] { btnprocuraClick(); });
    connect(Editnome, &QLineEdit::returnPressed, this, [this] { btnprocuraClick(); });
}

void Tfrmpesquisa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Any Tag other than 8 waits for a search; with Tag 8 the caller must set TABELA and CAMPO before
// showing, since the search runs at once.
void Tfrmpesquisa::FormShow() {
    if (Tag == 8)
        btnprocuraClick();
}

void Tfrmpesquisa::btnprocuraClick() {
    // A blank or whitespace-only MostraCampos selects every column; otherwise its text goes into
    // the select as given.
    const QString campos = MostraCampos.trimmed().isEmpty() ? QStringLiteral(" * ") : MostraCampos;
    QString sql = QStringLiteral("select ") + campos + QStringLiteral(" from ") + TABELA;
    QVariantList params;
    // The typed text is trimmed and put in capitals; with nothing typed there is no where clause
    // and every row of TABELA is listed, still ordered by CAMPO.
    if (const QString t = Editnome->text().trimmed().toUpper(); !t.isEmpty()) {
        const shell::SqlCondition c = shell::PESQUISA(CAMPO, t);
        sql += QStringLiteral(" where ") + c.sql;
        params = c.params;
    }
    sql += QStringLiteral(" order by ") + CAMPO;
    // Closed before the new command and parameters are set, so each search reopens the data set
    // from scratch.
    m_query1.close();
    m_query1.setConnection(&m_dm.Conexao());
    m_query1.setCommandText(sql);
    m_query1.setParams(params);
    m_query1.open();
    m_model->setColumns({});
    // Only a non-empty result has a first row to select; the grid takes focus either way so the
    // arrow keys and Enter act on the list.
    if (m_query1.recordCount() > 0)
        gridpesquisa->setCurrentIndex(m_model->index(0, 0));
    gridpesquisa->setFocus();
}

// Null when the data set is not open, has no rows or has no such field; without a current grid
// index the first row is read.
QVariant Tfrmpesquisa::valor(const QString& campo) const {
    if (!m_query1.isActive() || m_query1.recordCount() == 0 || m_query1.fieldIndex(campo) < 0)
        return QVariant();
    const QModelIndex i = gridpesquisa->currentIndex();
    return m_query1.valueAt(i.isValid() ? i.row() : 0, m_query1.fieldIndex(campo));
}

TRzID::TRzID(const QString& caption, const QString& prompt, const QStringList& itens, QWidget* owner)
    : QDialog(owner) {
    setWindowTitle(caption);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(prompt, this));
    m_lista = new QListWidget(this);
    m_lista->addItems(itens);
    // Preselecting the first entry makes an immediate OK return 0; an empty list leaves escolha()
    // at -1.
    if (!itens.isEmpty())
        m_lista->setCurrentRow(0);
    raiz->addWidget(m_lista, 1);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    raiz->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TRzID::escolha() const {
    return m_lista->currentRow();
}

void TRzID::setEscolha(int item) {
    m_lista->setCurrentRow(item);
}

}  // namespace karvo::reports
