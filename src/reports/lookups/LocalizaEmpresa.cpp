/*
 * Searches entities by code or name and returns the chosen one. For each query, abre rebuilds the
 * SQL text and its positional parameters, reopens the dataset behind the grid and moves to the
 * client's own entity when it is listed. The show, the checkbox and the search button differ only
 * in whether the typed filters apply. An event filter on the grid turns Enter into accept and
 * letters into a jump by name, and empresa() and nome() read the grid's current row.
 */
#include "reports/lookups/LocalizaEmpresa.h"

#include "platform/dataset/DataSetModel.h"
#include "platform/ui/MessageBox.h"
#include "reports/lookups/BotoesEscolha.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"
#include "shell/FileVersion.h"
#include "shell/SqlFilters.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("VORNIS (") + shell::GetBuildInfo() + u')');
    // These flags give a title bar without the system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   PESQUISA DE ENTIDADES"), this));

    PanelPesquisa = new QWidget(this);
    auto* lp = new QHBoxLayout(PanelPesquisa);
    lp->addWidget(new QLabel(QStringLiteral("Entidade"), PanelPesquisa));
    edempresa = new QLineEdit(PanelPesquisa);
    lp->addWidget(edempresa);
    lp->addWidget(new QLabel(QStringLiteral("Nome"), PanelPesquisa));
    ednome = new QLineEdit(PanelPesquisa);
    lp->addWidget(ednome, 1);
    BtnProcura = new QPushButton(QStringLiteral("&Pesquisar"), PanelPesquisa);
    lp->addWidget(BtnProcura);
    raiz->addWidget(PanelPesquisa);

    auto* model = new dataset::DataSetModel(&m_cds, this);
    model->setColumns({{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                       {QStringLiteral("NOME"), QStringLiteral("Nome")}});
    gridpesquisa = gradePesquisa(this, model, TituloGrade::Ordena);
    gridpesquisa->installEventFilter(this);
    raiz->addWidget(gridpesquisa, 1);

    auto* botoes = new QHBoxLayout;
    chsemficha = new QCheckBox(QStringLiteral("Mostrar Entidades sem Fichas"), this);
    botoes->addWidget(chsemficha);
    // chsemficha is already in botoes, so it stays at the left of Confirmar and Cancelar.
    std::tie(BtnOk, btncancel) = botoesEscolha(*this, *raiz, botoes, *gridpesquisa);
    resize(560, 420);

    connect(BtnProcura, &QPushButton::clicked, this, [this] { BtnProcuraClick(); });
    connect(edempresa, &QLineEdit::returnPressed, this, [this] { BtnProcuraClick(); });
    connect(ednome, &QLineEdit::returnPressed, this, [this] { BtnProcuraClick(); });
    connect(chsemficha, &QCheckBox::clicked, this, [this] { chsemfichaClick(); });
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The count comes from the unfiltered list, so the panel's visibility is decided once per show;
// later searches do not hide it.
void TFrmPesquisaEmpresa::FormShow() {
    abre(false);
    PanelPesquisa->setVisible(m_cds.recordCount() > 12);
}

// Ticking or unticking reruns the list without the code and name filters, even when they are
// typed.
void TFrmPesquisaEmpresa::chsemfichaClick() {
    abre(false);
}

void TFrmPesquisaEmpresa::BtnProcuraClick() {
    abre(true);
    gridpesquisa->setFocus();
}

void TFrmPesquisaEmpresa::abre(bool pesquisa) {
    QString sql = QStringLiteral("select A.EMPRESA, A.NOME from TABEMPRESA A WHERE EMPRESA>=0 ");
    QVariantList params;
    if (pesquisa) {
        // A code that is not a whole number warns and returns before the dataset is closed, so the
        // list on screen stays as it was.
        if (const QString e = edempresa->text().trimmed(); !e.isEmpty()) {
            bool ok = false;
            const int codigo = e.toInt(&ok);
            if (!ok) {
                ui::MessageBox::warning(
                    QStringLiteral("Atenção"),
                    QStringLiteral("Informe apenas números em \"Entidade\" (foi digitado \"%1\").").arg(e),
                    this);
                return;
            }
            // Parameters are appended in the order their placeholders appear in the text: the code
            // first, then those of the name condition.
            sql += QStringLiteral(" AND empresa=?");
            params << codigo;
        }
        if (const QString n = ednome->text().trimmed(); !n.isEmpty()) {
            const shell::SqlCondition c = shell::PESQUISA(QStringLiteral("NOME"), u';' + n);
            sql += QStringLiteral(" AND ") + c.sql;
            params << c.params;
        }
    }
    // Unless the box is ticked, only entities with a row in DESDIS or RECDIS are listed.
    if (!chsemficha->isChecked())
        sql += QStringLiteral(
            " AND (A.EMPRESA IN (SELECT EMPRESA FROM DESDIS) OR A.EMPRESA IN (SELECT EMPRESA FROM RECDIS))");
    sql += QStringLiteral(" order by A.NOME ");
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(sql);
    m_cds.setParams(params);
    m_cds.open();
    // The client record is opened on demand. Its EMPRESA picks the starting row, and row 0 is used
    // when it is null or not in the list.
    dataset::DataSet& cliente = m_dm.CdsCliente();
    if (!cliente.isActive())
        cliente.open();
    const QVariant propria = cliente.isEmpty() ? QVariant() : cliente.value(QStringLiteral("EMPRESA"));
    int linha = 0;
    if (!propria.isNull() && m_cds.locate(QStringLiteral("EMPRESA"), {propria}))
        linha = m_cds.recNo();
    if (m_cds.recordCount() > 0)
        gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(linha, 0));
}

bool TFrmPesquisaEmpresa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridpesquisa && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // A letter goes to the first name that begins with it.
        const QString t = k->text();
        // Each printable key re-sorts by NOME and scans from the top, ignoring case: with Alfa,
        // Maria and Mauro, typing m selects Maria. The key is consumed even with no match, while
        // keys without text, such as arrows, go on to the grid.
        if (!t.isEmpty() && t.at(0).isPrint() && m_cds.isActive()) {
            m_cds.setSort(QStringLiteral("NOME"));
            const int campo = m_cds.fieldIndex(QStringLiteral("NOME"));
            for (int i = 0; i < m_cds.recordCount(); ++i) {
                if (m_cds.valueAt(i, campo).toString().startsWith(t, Qt::CaseInsensitive)) {
                    gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(i, 0));
                    break;
                }
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// -1 for a closed or empty list; with no current index, row 0.
int TFrmPesquisaEmpresa::linhaAtual() const {
    if (!m_cds.isActive() || m_cds.recordCount() == 0)
        return -1;
    const QModelIndex i = gridpesquisa->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QVariant TFrmPesquisaEmpresa::empresa() const {
    const int l = linhaAtual();
    return l < 0 ? QVariant() : m_cds.valueAt(l, m_cds.fieldIndex(QStringLiteral("EMPRESA")));
}

QString TFrmPesquisaEmpresa::nome() const {
    const int l = linhaAtual();
    return l < 0 ? QString() : m_cds.valueAt(l, m_cds.fieldIndex(QStringLiteral("NOME"))).toString();
}

}  // namespace karvo::reports
