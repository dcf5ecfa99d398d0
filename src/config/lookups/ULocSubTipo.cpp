/*
 * A dialog for picking a TIPO_EXTRA code by its description. On first showing, and again on each
 * change to "Localizar", Filtra reopens the query: all rows when the text is blank, otherwise the
 * rows whose subtype or breakdown description contains the text. A grid title click reorders the
 * open rows through ORDENA_GRID. "Confirmar" or a double click stores CODIGO and accepts the
 * dialog. Each handler runs inside guarded, so an error from the query does not escape the signal.
 */
#include "config/lookups/ULocSubTipo.h"

#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "shell/BaseDados.h"
#include "shell/GridSort.h"
#include "shell/SqlFilters.h"
#include "shell/ui/uAppException.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using shell::ui::guarded;

namespace {

// In SQL, a NULL concatenated with text gives NULL, so the " - breakdown" suffix drops out when
// DESCR_DESDOBRA is null, and a null subtype becomes an empty string. For example, subtype "INSS"
// with no breakdown gives "INSS".
const QString kTodos = QStringLiteral(
    "SELECT te.*, Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as descricao FROM "
    "TIPO_EXTRA te ORDER BY te.CODTIPO, te.CODSUBTIPO, te.CODDESDSUBTIPO ASCENDING");
// %1: the pattern's length. The typed text matches literally, in the letter case typed.
const QString kContendo = QStringLiteral(
    "SELECT te.*, Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as descricao FROM "
    "TIPO_EXTRA te WHERE te.DESCR_SUBTIPO LIKE CAST(? AS VARCHAR(%1)) ESCAPE '\\' OR te.DESCR_DESDOBRA LIKE "
    "CAST(? AS VARCHAR(%1)) ESCAPE '\\' ORDER BY te.DESCR_SUBTIPO, te.DESCR_DESDOBRA ASCENDING");

}  // namespace

TFrmLocSubTipo::TFrmLocSubTipo(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmLocSubTipo"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    auto* titulo =
        forms::faixaTitulo(QStringLiteral("Pesquisa Tipo de Lançamento de Ficha Extra Orçamentária"), this);
    EdtLocalizar = new QLineEdit(this);
    EdtLocalizar->setObjectName(QStringLiteral("EdtLocalizar"));
    DbgSubTipo = new forms::TDataGrid(&m_loc, this);
    DbgSubTipo->setObjectName(QStringLiteral("DbgSubTipo"));
    DbgSubTipo->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgSubTipo->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                            {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
                            {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
                            {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desd. SubTipo")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    // The grid's own title-click sort is turned off; sorting is done by the titleClicked handler
    // below, which orders the dataset itself.
    DbgSubTipo->setSortOnTitleClick(false);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Confirmar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogApplyButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar"), this));
    busca->addWidget(EdtLocalizar, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(busca);
    layout->addWidget(DbgSubTipo, 1);
    layout->addLayout(botoes);
    resize(720, 480);

    // Each keystroke closes and reruns the query, so the grid always reflects the whole current
    // text.
    connect(EdtLocalizar, &QLineEdit::textChanged, this, [this] { guarded([this] { Filtra(); }, this); });
    connect(DbgSubTipo, &forms::TDataGrid::titleClicked, this, [this](int coluna) {
        // The description is computed: it has no order of its own.
        const QString campo = DbgSubTipo->fieldOfColumn(coluna);
        // There is no order to apply when the clicked column has no field or when nothing has been
        // read yet (before the first Filtra).
        if (campo.isEmpty() || campo.compare(QLatin1String("DESCRICAO"), Qt::CaseInsensitive) == 0 ||
            !m_loc.isActive())
            return;
        shell::ORDENA_GRID(m_loc, campo);
        DbgSubTipo->showCurrentRow();
    });
    connect(DbgSubTipo, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLocSubTipo::~TFrmLocSubTipo() = default;

void TFrmLocSubTipo::Filtra() {
    const QString texto = EdtLocalizar->text().trimmed();
    // The dataset is closed before its connection, command text and parameters are replaced, and
    // parameters left over from the previous search are cleared.
    m_loc.close();
    m_loc.setConnection(&m_dm.Conexao());
    m_loc.clearParams();
    if (texto.isEmpty()) {
        m_loc.setCommandText(kTodos);
    } else {
        // The typed text is escaped for LIKE, using the backslash the query declares as its escape
        // character, and then wrapped in wildcards. For example, "INSS" gives "%INSS%", which is 6
        // characters, so the parameter is cast as VARCHAR(6). The same pattern fills both
        // placeholders.
        const QString padrao = u'%' + shell::escapeLike(texto) + u'%';
        m_loc.setCommandText(kContendo.arg(padrao.size()));
        m_loc.setParams({padrao, padrao});
    }
    m_loc.open();
    // The first row is made current and scrolled into view, so "Confirmar" works right after a
    // search.
    m_loc.first();
    DbgSubTipo->showCurrentRow();
}

void TFrmLocSubTipo::BtnConfirmaClick() {
    // With no open rows, no current row, or a null CODIGO, nothing happens and the dialog stays
    // open.
    if (!m_loc.isActive() || m_loc.recNo() < 0 || m_loc.isNull(QStringLiteral("CODIGO")))
        return;
    // m_codigo is set only here, so codigo() stays empty when the dialog is closed with "Fechar".
    m_codigo = m_loc.asInt(QStringLiteral("CODIGO"));
    accept();
}

}  // namespace karvo::config
