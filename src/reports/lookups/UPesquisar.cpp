/*
 * Supplies the row colours and the grid shared by the pick lists, and the generic filtering pick
 * list. corLinhaGrade is installed as a model's row style, and gradePesquisa builds a read-only
 * grid that selects whole rows and can sort ascending on title clicks. TFrmPesquisar reopens
 * VarPesqSQL each time it is shown. It takes the filter column from the cell last clicked and
 * rebuilds its data set's filter on every change of the text. valor reads the grid's current row
 * once the dialog is accepted.
 */
#include "reports/lookups/UPesquisar.h"

#include "forms/DataGrid.h"
#include "platform/dataset/DataSetModel.h"
#include "shell/BaseDados.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

using dataset::Criterion;
using dataset::FieldType;

// Only the background and text roles get colours, taken from the unselected colours of the given
// row; any other role returns an empty QVariant.
QVariant corLinhaGrade(const dataset::DataSet&, int row, int role) {
    const forms::CellColors cores = forms::TDataGrid::standardColors(row, false);
    if (role == Qt::BackgroundRole)
        return cores.background;
    if (role == Qt::ForegroundRole)
        return cores.text;
    return {};
}

QTableView* gradePesquisa(QWidget* pai, dataset::DataSetModel* modelo, TituloGrade titulo) {
    auto* g = new QTableView(pai);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // The selected colours go into both the active and the inactive palette groups, so the
    // selected row keeps them when the dialog loses focus.
    const forms::CellColors selecionada = forms::TDataGrid::standardColors(0, true);
    QPalette cores = g->palette();
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Highlight, selecionada.background);
        cores.setColor(grupo, QPalette::HighlightedText, selecionada.text);
    }
    g->setPalette(cores);
    modelo->setRowStyle(corLinhaGrade);
    g->setModel(modelo);
    QHeaderView* h = g->horizontalHeader();
    // With Fixo the titles are not clickable and no sort handler is connected.
    h->setSectionsClickable(titulo != TituloGrade::Fixo);
    if (titulo == TituloGrade::Fixo)
        return g;
    QObject::connect(h, &QHeaderView::sectionClicked, g, [g, h, modelo, titulo](int coluna) {
        // Clicks on a column that maps to no field, or while the model has no open data set, are
        // ignored.
        if (modelo->fieldOfColumn(coluna) < 0 || !modelo->dataSet() || !modelo->dataSet()->isActive())
            return;
        // Always ascending: a second click on the same title does not reverse the order.
        modelo->sort(coluna, Qt::AscendingOrder);
        if (titulo == TituloGrade::OrdenaComMarca) {
            h->setSortIndicatorShown(true);
            h->setSortIndicator(coluna, Qt::AscendingOrder);
        }
        // After sorting, the current row goes back to the first one when there is any.
        if (modelo->rowCount() > 0)
            g->setCurrentIndex(modelo->index(0, 0));
    });
    return g;
}

TFrmPesquisar::TFrmPesquisar(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesquisar"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    LabTitulo = new QLabel(this);
    QFont f = LabTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    LabTitulo->setFont(f);
    auto* dica = new QLabel(
        QStringLiteral("Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna "
                       "desejada e digitar)"),
        this);
    dica->setWordWrap(true);
    EdtFiltro = new QLineEdit(this);
    EdtFiltro->setObjectName(QStringLiteral("EdtFiltro"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    DBGrid1->verticalHeader()->hide();
    m_model = new dataset::DataSetModel(&m_cds, this);
    m_model->setRowStyle(corLinhaGrade);
    DBGrid1->setModel(m_model);
    LabCampo = new QLabel(this);
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // No button becomes the default on focus, so Enter in the filter reaches returnPressed, which
    // accepts the dialog.
    BtnConfirmar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(LabCampo, 1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabTitulo);
    layout->addWidget(dica);
    layout->addWidget(EdtFiltro);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(620, 460);

    // Letters typed into the filter appear in capitals.
    connect(EdtFiltro, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so the position is restored; setText does not emit
        // textEdited, so this handler does not run again.
        const int pos = EdtFiltro->cursorPosition();
        EdtFiltro->setText(t.toUpper());
        EdtFiltro->setCursorPosition(pos);
    });
    // textChanged also fires for the capitalising setText above, so the last filtering sees the
    // upper-case text.
    connect(EdtFiltro, &QLineEdit::textChanged, this, [this] { EdtFiltroChange(); });
    connect(EdtFiltro, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { escolheColuna(i.column()); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmPesquisar::~TFrmPesquisar() = default;

void TFrmPesquisar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    abrir();
    EdtFiltro->setFocus();
}

// Clears any filter and reopens VarPesqSQL; a filter column set before showing is kept, otherwise
// the first grid column is chosen, and text already in the box is applied again.
void TFrmPesquisar::abrir() {
    m_cds.close();
    m_cds.clearFilter();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(VarPesqSQL);
    m_cds.open();
    if (VarCampoFiltro.isEmpty() && m_cds.fieldCount() > 0)
        escolheColuna(0);
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
    EdtFiltroChange();
}

void TFrmPesquisar::escolheColuna(int coluna) {
    const int campo = m_model->fieldOfColumn(coluna);
    if (campo < 0)
        return;
    const dataset::FieldDef& def = m_cds.field(campo);
    VarCampoFiltro = def.name;
    // Only integer fields get "I"; every other type, numeric or date ones included, is filtered as
    // text.
    VarTipoCampo = def.type == FieldType::Integer ? QStringLiteral("I") : QStringLiteral("S");
    LabCampo->setText(QStringLiteral("Pesquisando por ") + VarCampoFiltro);
}

void TFrmPesquisar::EdtFiltroChange() {
    // Does nothing until the data set is open and a filter column has been chosen.
    if (!m_cds.isActive() || VarCampoFiltro.isEmpty())
        return;
    const QString texto = EdtFiltro->text();
    // The old filter goes first, so an emptied box shows every row again.
    m_cds.clearFilter();
    if (texto.isEmpty())
        return;
    try {
        if (VarTipoCampo == QLatin1String("S")) {
            // Typing "AB" keeps the rows whose field contains "ab", "AB" or any other case of it.
            m_cds.setFilter(Criterion::like(VarCampoFiltro, u'%' + texto + u'%', Qt::CaseInsensitive));
            return;
        }
        bool ok = false;
        // "12" keeps the rows equal to 12; "12A" fails toInt, so no filter is set and every row
        // stays.
        const int numero = texto.toInt(&ok);
        // Letters in an integer column leave the list unfiltered.
        if (ok)
            m_cds.setFilter(Criterion::eq(VarCampoFiltro, numero));
    } catch (const dataset::DataSetError&) {
        // A filter the data set rejects leaves the list unfiltered instead of raising.
        m_cds.clearFilter();
    }
}

QVariant TFrmPesquisar::valor(const QString& campo) const {
    const QModelIndex atual = DBGrid1->currentIndex();
    // Without a current index the first row is read, and with no rows -1 makes the result null;
    // the bound check also covers a current row past the filtered row count.
    const int linha = atual.isValid() ? atual.row() : (m_model->rowCount() > 0 ? 0 : -1);
    const int f = m_cds.fieldIndex(campo);
    if (linha < 0 || f < 0 || linha >= m_model->rowCount())
        return {};
    return m_cds.valueAt(linha, f);
}

}  // namespace karvo::reports
