/*
 * A pick list of special funds, reloaded from CADFUNDO each time the dialog is shown and after
 * "Incluir". The grid shows FUNDO and NOMEABREVIADO, and the caller reads fundo() for the current
 * row, or the first row when none is current, with null when the table is empty. "Incluir" opens
 * the funds register unless one is already visible, then reloads the list.
 */
#include "reports/lookups/UPesqFundo.h"

#include "config/registers/UFundos.h"
#include "platform/dataset/DataSetModel.h"
#include "reports/lookups/BotoesEscolha.h"
#include "reports/lookups/UPesquisar.h"
#include "shell/BaseDados.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace karvo::reports {

TFrmPesquisaFundo::TFrmPesquisaFundo(shell::TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("FrmPesquisaFundo"));
    setWindowTitle(QStringLiteral("Pesquisa de Fundos Especiais"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   PEQUISA DE FUNDOS ESPECIAIS"), this));
    auto* model = new dataset::DataSetModel(&m_cds, this);
    model->setColumns({{QStringLiteral("FUNDO"), {}}, {QStringLiteral("NOMEABREVIADO"), {}}});
    gridpesquisa = gradePesquisa(this, model, TituloGrade::Fixo);
    raiz->addWidget(gridpesquisa, 1);
    auto* botoes = new QHBoxLayout;
    BtnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    botoes->addWidget(BtnIncluir);
    // botoesEscolha returns the accept and cancel buttons it adds to the layout, in that order.
    std::tie(BtnOk, btncancel) = botoesEscolha(*this, *raiz, botoes, *gridpesquisa);
    resize(420, 360);

    connect(BtnIncluir, &QPushButton::clicked, this, [this] { btnincluirClick(); });
}

void TFrmPesquisaFundo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmPesquisaFundo::FormShow() {
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(QStringLiteral("SELECT * FROM CADFUNDO"));
    m_cds.open();
    // The first fund is made current so fundo() has a row to read right after loading.
    if (m_cds.recordCount() > 0)
        gridpesquisa->setCurrentIndex(gridpesquisa->model()->index(0, 0));
}

void TFrmPesquisaFundo::btnincluirClick() {
    // One funds register at a time (component names compare without case).
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(QLatin1String("frmFundos"), Qt::CaseInsensitive) == 0 && w->isVisible())
            return;
    }
    config::TFrmFundos fundos(m_dm, this);
    // When m_modal is set, the register is handed to it instead of running its own exec.
    if (m_modal)
        m_modal(fundos);
    else
        fundos.exec();
    // Reloads after the register closes so newly added funds appear in the list.
    FormShow();
}

QVariant TFrmPesquisaFundo::fundo() const {
    if (!m_cds.isActive() || m_cds.recordCount() == 0)
        return QVariant();
    const QModelIndex i = gridpesquisa->currentIndex();
    return m_cds.valueAt(i.isValid() ? i.row() : 0, m_cds.fieldIndex(QStringLiteral("FUNDO")));
}

}  // namespace karvo::reports
