/*
 * Generic list lookup dialog, with two preset lists: CADLIC biddings and DESFOR suppliers. The
 * constructor only stores the SQL and builds the grid, so the rows appear only after abre() opens
 * the query on the data module's connection. Confirmar or a double click accepts with the chosen
 * row current in m_cds.
 */
#include "config/lookups/ULocCadLic.h"

#include "forms/GradeCorrelacao.h"
#include "shell/BaseDados.h"
#include "shell/ui/uAppException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

namespace {

// Selected cells get a light yellow background and black text. Other cells get empty CellColors,
// leaving the grid's own colours.
forms::CellColors coresPesquisa(const dataset::DataSet&, int, int, bool selected) {
    if (selected)
        return {QColor(247, 222, 156), Qt::black};
    return {};
}

}  // namespace

// ordenaPeloTitulo turns on sorting by a click on a column title. The query is not opened here.
TFrmLocLista::TFrmLocLista(shell::TDM& dm, const QString& titulo, const QString& sql,
                           const QList<dataset::DataSetModel::Column>& colunas, bool ordenaPeloTitulo,
                           QWidget* parent)
    : Janela(parent), m_dm(dm) {
    setWindowTitle(QStringLiteral("TCE - MS"));
    m_cds.setCommandText(sql);
    auto* faixa = forms::faixaTitulo(titulo, this);
    Grade = new forms::TDataGrid(&m_cds, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setColumns(colunas);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSortOnTitleClick(ordenaPeloTitulo);
    Grade->setCellStyle(&coresPesquisa);
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faixa);
    layout->addWidget(Grade, 1);
    layout->addLayout(botoes);
    resize(620, 420);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &forms::TDataGrid::rowDoubleClicked, this, &QDialog::accept);
}

TFrmLocLista::~TFrmLocLista() {
    m_cds.close();
}

// The connection is set again on each call. Reopening reruns the SQL and leaves the first row
// current.
void TFrmLocLista::abre() {
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.open();
    m_cds.first();
    Grade->showCurrentRow();
}

// Biddings of CADLIC, with no sorting by title.
TFrmLocCadLic::TFrmLocCadLic(shell::TDM& dm, QWidget* parent)
    : TFrmLocLista(dm, QStringLiteral("Pesquisa Licitações"),
                   QStringLiteral("SELECT EMPRESA,NUMLIC,DATAE,DTPUB,DTENC FROM CADLIC"),
                   {{QStringLiteral("EMPRESA"), {}},
                    {QStringLiteral("NUMLIC"), {}},
                    {QStringLiteral("DATAE"), {}},
                    {QStringLiteral("DTPUB"), {}},
                    {QStringLiteral("DTENC"), {}}},
                   false, parent) {
    setObjectName(QStringLiteral("FrmLocCadLic"));
}

// Suppliers of DESFOR, sortable by a click on a column title.
TFrmLocCodif::TFrmLocCodif(shell::TDM& dm, QWidget* parent)
    : TFrmLocLista(
          dm, QStringLiteral("Pesquisa Fornecedores"), QStringLiteral("SELECT CODIF,NOME,INSMF FROM DESFOR"),
          {{QStringLiteral("CODIF"), {}}, {QStringLiteral("NOME"), {}}, {QStringLiteral("INSMF"), {}}}, true,
          parent) {
    setObjectName(QStringLiteral("FrmLocCodif"));
}

}  // namespace karvo::config
