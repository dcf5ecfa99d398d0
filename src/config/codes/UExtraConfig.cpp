/*
 * Lists the extra-budgetary fichas with the court's type code each one carries, and lets a double
 * click open TFrmCadTipoExtra to link a code to the selected ficha. ComboTipoENTChange rebuilds
 * the query for the chosen entity and reopens m_extra. MostraDescricao mirrors the current ficha's
 * description in LabExtra whenever the row changes or is clicked. After the code window closes,
 * the list is read again; after a double click, the cursor is also put back on the same ficha,
 * because reopening loses the position. m_mostraCodigos decides how the code window is shown and
 * defaults to a modal exec.
 */
#include "config/codes/UExtraConfig.h"

#include "config/registers/UCadTipoExtra.h"
#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using shell::ui::guarded;

namespace {

// %1: the entity condition.
const QString kFichas = QStringLiteral(
    "SELECT E.EMPRESA, E.EXTRA, E.BALCO, E.DESCRICAO AS DESCRICAO_EXTRA, E.VINGRUPO, E.VINCODIGO, "
    "TE.CODTIPO, "
    "TE.CODSUBTIPO, TE.CODDESDSUBTIPO, E.COD_TIPOEXTRA AS CODIGO, Coalesce(TE.descr_subtipo, "
    "'')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') AS DESCRICAO_TIPO FROM EXTRA E LEFT JOIN TIPO_EXTRA TE ON "
    "TE.CODIGO = E.COD_TIPOEXTRA WHERE e.BALCO NOT LIKE '3211%' %1ORDER BY 7,8,9,11,2 ");

}  // namespace

TFrmExtraConfig::TFrmExtraConfig(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmExtraConfig"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // By default exec blocks until the code window closes, which the reload that follows
    // abreCodigos relies on.
    m_mostraCodigos = [](TFrmCadTipoExtra& janela) { janela.exec(); };

    auto* titulo = forms::faixaTitulo(
        QStringLiteral("Configuração do Tipo de Lançamento da Ficha Extra Orçamentária"), this);
    ComboTipoENT = new QComboBox(this);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(380);
    // Disabled until FormShow has filled it, so that filling it does not trigger a reload.
    ComboTipoENT->setEnabled(false);
    DbgExtra = new forms::TDataGrid(&m_extra, this);
    DbgExtra->setObjectName(QStringLiteral("DbgExtra"));
    DbgExtra->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgExtra->setColumns(
        {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
         {QStringLiteral("EXTRA"), QStringLiteral("Extra")},
         {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
         {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desdobr.")},
         {QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Descrição do SubTipo e do Desdobramento")},
         {QStringLiteral("CODIGO"), QStringLiteral("Código")},
         {QStringLiteral("BALCO"), QStringLiteral("Balco")},
         {QStringLiteral("VINGRUPO"), QStringLiteral("VinGrupo")},
         {QStringLiteral("VINCODIGO"), QStringLiteral("VinCodigo")}});
    LabExtra = new QLabel(QStringLiteral("..."), this);
    LabExtra->setObjectName(QStringLiteral("LabExtra"));
    auto* rodape =
        new QLabel(QStringLiteral("Clique 2 vezes na grade acima para ABRIR uma janela para vincular um "
                                  "Tipo de Lançamento a ficha selecionada."),
                   this);
    rodape->setObjectName(QStringLiteral("LabRodape"));
    BtnAdicionar = forms::botaoBarra(this, QStringLiteral("Adicionar/Alterar"),
                                     QStringLiteral("BtnAdicionar"), QStyle::SP_FileDialogNewFolder);
    // Hidden, so the register mode of BtnAdicionarClick is reached only by code that calls it
    // directly.
    BtnAdicionar->setVisible(false);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* entidade = new QHBoxLayout;
    entidade->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    entidade->addWidget(ComboTipoENT, 1);
    auto* base = new QHBoxLayout;
    base->addWidget(rodape, 1);
    base->addWidget(BtnAdicionar);
    base->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(entidade);
    layout->addWidget(DbgExtra, 1);
    layout->addWidget(LabExtra);
    layout->addLayout(base);
    resize(1000, 600);

    // The isEnabled check keeps the reload from running while FormShow fills the combo.
    connect(ComboTipoENT, &QComboBox::currentIndexChanged, this, [this] {
        if (ComboTipoENT->isEnabled())
            guarded([this] { ComboTipoENTChange(); }, this);
    });
    // Both row changes and plain clicks refresh the description under the grid.
    connect(DbgExtra, &forms::TDataGrid::rowChanged, this, [this] { MostraDescricao(); });
    connect(DbgExtra, &QAbstractItemView::clicked, this, [this] { MostraDescricao(); });
    connect(DbgExtra, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { DbgExtraDblClick(); }, this); });
    connect(BtnAdicionar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAdicionarClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmExtraConfig::~TFrmExtraConfig() = default;

void TFrmExtraConfig::FormShow() {
    ComboTipoENT->setEnabled(false);
    forms::preencheEntidades(ComboTipoENT, m_dm);
    // Loads the list once for the entity the filled combo ends on, then enables the combo so that
    // later choices reload it.
    ComboTipoENTChange();
    ComboTipoENT->setEnabled(true);
}

void TFrmExtraConfig::ComboTipoENTChange() {
    const std::optional<int> entidade = forms::entidadeEscolhida(ComboTipoENT);
    m_extra.close();
    m_extra.setConnection(&m_dm.Conexao());
    // With no entity chosen, the condition is empty and no parameter is set, so the fichas of
    // every entity are listed. The ledger 3211 exclusion in the query applies either way.
    m_extra.setCommandText(kFichas.arg(entidade ? QStringLiteral(" and e.empresa = ? ") : QString()));
    m_extra.clearParams();
    if (entidade)
        m_extra.setParams({*entidade});
    m_extra.open();
    m_extra.first();
    DbgExtra->resizeColumnsToContents();
    DbgExtra->showCurrentRow();
    MostraDescricao();
}

void TFrmExtraConfig::MostraDescricao() {
    // The label falls back to "..." when the list is closed, when it has no current row (recNo
    // below zero, as with an empty result), or when the description is blank.
    const QString descricao = m_extra.isActive() && m_extra.recNo() >= 0
                                  ? m_extra.asString(QStringLiteral("DESCRICAO_EXTRA"))
                                  : QString();
    LabExtra->setText(funcoes::Empty(descricao) ? QStringLiteral("...")
                                                : QStringLiteral("Descr. Ficha Extra: ") + descricao);
}

void TFrmExtraConfig::abreCodigos(bool vinculo) {
    // The code window lives on the stack and is destroyed when this method returns, so it must be
    // shown and closed entirely inside m_mostraCodigos.
    TFrmCadTipoExtra codigos(m_dm, this);
    if (vinculo) {
        // Link mode receives the current row's ficha and entity; register mode (vinculo false)
        // receives neither.
        codigos.modoVinculo();
        codigos.Ficha = m_extra.asString(QStringLiteral("EXTRA"));
        codigos.Empresa = m_extra.asInt(QStringLiteral("EMPRESA"));
    }
    m_mostraCodigos(codigos);
}

void TFrmExtraConfig::DbgExtraDblClick() {
    // Nothing can be linked without an open list and a current row.
    if (!m_extra.isActive() || m_extra.recNo() < 0)
        return;
    // The key is read before the window opens, because the reload below closes and reopens the
    // dataset and loses the current row.
    const QVariant empresa = m_extra.value(QStringLiteral("EMPRESA"));
    const QVariant ficha = m_extra.value(QStringLiteral("EXTRA"));
    abreCodigos(true);
    ComboTipoENTChange();
    // The list is ordered by type code, so linking a code can move the ficha. Locating by entity
    // and ficha number (for example entity 2, ficha 15) returns the cursor to it wherever it now
    // sits.
    m_extra.locate(QStringLiteral("EMPRESA;EXTRA"), {empresa, ficha});
    DbgExtra->showCurrentRow();
    MostraDescricao();
}

void TFrmExtraConfig::BtnAdicionarClick() {
    abreCodigos(false);
    // Reread so that codes changed in the window show in the grid.
    ComboTipoENTChange();
}

void TFrmExtraConfig::BtnFecharClick() {
    close();
}

}  // namespace karvo::config
