/*
 * A searchable window over the court's revenue rubrics, read from an XML file in the tables
 * folder. On first showing, FormShow loads the file sorted by CODIGO. Each change to the search
 * text filters the loaded rows in memory. Enter or a double click on the grid runs PegaCodigo,
 * which refuses summary rubrics and two named codes and otherwise writes the code, without dots,
 * into COD_MS of the mapping's current row and closes. cores paints each cell, and the window
 * deletes itself on close.
 */
#include "config/lookups/UPesqReceitasTCE.h"

#include "platform/ui/MessageBox.h"
#include "shell/ui/uAppException.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::Criterion;
using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {
// Summary rows are drawn in teal with light text; the code column of the other rows is drawn in
// light red.
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kClaro(0xF7, 0xDE, 0x9C);
const QColor kVermelhoClaro(0xFF, 0x80, 0x80);
}  // namespace

// The type is trimmed before comparing, but the match is exact and case-sensitive, accent
// included.
bool ehSintetica(const QString& tipo) {
    return tipo.trimmed() == QStringLiteral("Sintética");
}

// Qt::Window makes this a top-level window. WA_DeleteOnClose destroys it on close, so a pointer to
// it must not be used after it closes.
TFrmPesqReceitasTCE::TFrmPesqReceitasTCE(DataSet& mapeamento, const QString& tableFolder, QWidget* owner)
    : Janela(owner, Qt::Window), m_mapeamento(mapeamento), m_tableFolder(tableFolder) {
    setObjectName(QStringLiteral("FrmPesqReceitasTCE"));
    setWindowTitle(QStringLiteral("Pesquisar Receitas TCE"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* rotulo = new QLabel(QStringLiteral("Localizar pelo código ou descrição da Rúbrica"), this);
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    DBREC = new forms::TDataGrid(&m_receitas, this);
    DBREC->setObjectName(QStringLiteral("DBREC"));
    DBREC->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBREC->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Rúbrica da Receita")},
                       {QStringLiteral("ESPECIFICACAO"), QStringLiteral("Descrição da Receita")}});
    DBREC->setCellStyle(&TFrmPesqReceitasTCE::cores);
    // The event filter intercepts Enter on the grid before the grid handles the key itself.
    DBREC->installEventFilter(this);
    LblRodape = new QLabel(
        QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(EdPesquisa);
    layout->addWidget(DBREC, 1);
    layout->addWidget(LblRodape);
    resize(700, 480);
    // Over the window it was opened from (a bare X server would put it in the screen's corner).
    if (owner)
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());

    connect(EdPesquisa, &QLineEdit::textChanged, this,
            [this] { guarded([this] { EdPesquisaChange(); }, this); });
    connect(DBREC, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { PegaCodigo(); }, this); });
}

TFrmPesqReceitasTCE::~TFrmPesqReceitasTCE() = default;

void TFrmPesqReceitasTCE::FormShow() {
    // The file is read from the tables folder, e.g. the folder path joined with
    // MS_Receitas_2014.XML.
    m_receitas.loadFromFile(QDir(m_tableFolder).filePath(arquivo()));
    m_receitas.setSort(QStringLiteral("CODIGO"));
    m_receitas.first();
    DBREC->showCurrentRow();
}

void TFrmPesqReceitasTCE::EdPesquisaChange() {
    // Typing before FormShow has loaded the rows does nothing.
    if (!m_receitas.isActive())
        return;
    const QString texto = EdPesquisa->text();
    // Both conditions are case-insensitive. The code is matched against the text as typed and the
    // description against its upper-cased form. For example, "agua" gives CODIGO LIKE "%agua%" OR
    // ESPECIFICACAO LIKE "%AGUA%".
    if (texto.isEmpty())
        m_receitas.clearFilter();
    else
        m_receitas.setFilter(
            Criterion::like(QStringLiteral("CODIGO"), u'%' + texto + u'%', Qt::CaseInsensitive) ||
            Criterion::like(QStringLiteral("ESPECIFICACAO"), u'%' + texto.toUpper() + u'%',
                            Qt::CaseInsensitive));
    // After a filter change, the first matching row becomes current.
    m_receitas.first();
    DBREC->showCurrentRow();
}

void TFrmPesqReceitasTCE::PegaCodigo() {
    if (!m_receitas.isActive() || m_receitas.recNo() < 0)
        return;
    // A refused rubric leaves the window open and the mapping unchanged.
    if (ehSintetica(m_receitas.asString(QStringLiteral("TIPO")))) {
        MessageBox::showMessage(QStringLiteral("Somente Selecione Contas Analíticas. Processo Cancelado!"),
                                this);
        return;
    }
    const QString codigo = m_receitas.asString(QStringLiteral("CODIGO")).trimmed();
    // These two codes are refused with their own message even when their TIPO is not "Sintética".
    if (codigo == QStringLiteral("90000.00.00") || codigo == QStringLiteral("91722.01.00")) {
        MessageBox::show({QMessageBox::Information,
                          QStringLiteral("ATENÇÃO"),
                          QStringLiteral("A Conta de Receita ") + codigo +
                              QStringLiteral(" é uma conta sintética e não pode ser utilizada."),
                          QMessageBox::Ok,
                          QMessageBox::Ok,
                          {}},
                         this);
        return;
    }
    // The dots are dropped before storing, e.g. "1112.04.10" becomes "11120410".
    QString semPontos = codigo;
    semPontos.remove(u'.');
    // The value is posted at once to the row that is current in the mapping dataset; the window
    // does not move that dataset.
    m_mapeamento.edit();
    m_mapeamento.setValue(QStringLiteral("COD_MS"), semPontos);
    m_mapeamento.post();
    close();
}

// Precedence: a summary row keeps its colours even when selected; a selected row gets the standard
// selected background with black text; then column 0 is light red; everything else is standard.
// Without a TIPO field, no row counts as summary.
forms::CellColors TFrmPesqReceitasTCE::cores(const DataSet& receitas, int row, int column, bool selected) {
    const int tipo = receitas.fieldIndex(QStringLiteral("TIPO"));
    const bool sintetica = tipo >= 0 && ehSintetica(receitas.valueAt(row, tipo).toString());
    if (sintetica)
        return {kTeal, kClaro};
    if (selected)
        return {forms::TDataGrid::standardColors(row, true).background, Qt::black};
    if (column == 0)
        return {kVermelhoClaro, Qt::black};
    return forms::TDataGrid::standardColors(row, false);
}

void TFrmPesqReceitasTCE::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window, which also deletes it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFrmPesqReceitasTCE::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBREC && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both pick the row. Returning true consumes the key so the
        // grid does not act on it; every other event goes on to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { PegaCodigo(); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace karvo::config
