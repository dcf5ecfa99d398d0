/*
 * Lets the user complete the bidding data of commitments issued by unenforceability, for one
 * entity and one month, and write it to DESPES by PKEMP. Activating either combo runs Lista, which
 * reopens the dataset and returns the window to browsing. "Alterar" or a double click enables the
 * data panel and puts the current row into edit. The lookup button fills the bidding fields from
 * TFrmPesqLicita, and "Confirmar" saves the pending change through confirmChanges, then rereads
 * the rows. While the panel is enabled the grid is disabled, so the row being edited cannot change
 * underneath it.
 */
#include "config/codes/UCompletarLicitacao.h"

#include "config/lookups/PesqLicita.h"
#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "forms/ListaEntidades.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/Funcoes.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// The commitments of unenforceable biddings; PKEMP (not shown) finds the row to write.
const QString kEmpenhos = QStringLiteral(
    "SELECT A.NEMPG, A.DATAE, A.TPEM, A.PROCLIC, A.VADEM, A.LICIT, A.NUMLIC, A.NUMLICMOD, A.FUNDLEGAL, "
    "A.PKEMP "
    "FROM DESPES A INNER JOIN desdis B ON B.ficha = A.ficha WHERE B.extra = 'N' AND (A.reforco = 'N' or "
    "A.REFORCO IS NULL) AND (CAST(coalesce(A.vadem,0) AS numeric(14,2)) > 0 ) AND (A.FUNDLEGAL LIKE "
    "'INEXIGIBILIDADE%' OR A.LICIT LIKE 'INEXIGIBILIDADE%') %1 AND EXTRACT(MONTH FROM A.DATAE) = ? "
    "ORDER BY  1,2,3,4 ");

// Each text starts with the two-digit month number, and Lista reads it from the first two
// characters.
const char* const kMeses[] = {"01 - JANEIRO",  "02 - FEVEREIRO", "03 - MARÇO",    "04 - ABRIL",
                              "05 - MAIO",     "06 - JUNHO",     "07 - JULHO",    "08 - AGOSTO",
                              "09 - SETEMBRO", "10 - OUTUBRO",   "11 - NOVEMBRO", "12 - DEZEMBRO"};

}  // namespace

TFrmCompletarLicitacao::TFrmCompletarLicitacao(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_binder(&m_cds) {
    setObjectName(QStringLiteral("FrmCompletarLicitacao"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // The lookup is shown through this function object, which by default runs the lookup modally
    // and returns its result code.
    m_mostraPesquisa = [](TFrmPesqLicita& pesquisa) { return pesquisa.exec(); };
    // Only the five bidding columns are written back; the other listed columns are for display
    // only.
    m_cds.setUpdateTable({QStringLiteral("DESPES"),
                          {QStringLiteral("PKEMP")},
                          {QStringLiteral("PROCLIC"), QStringLiteral("LICIT"), QStringLiteral("NUMLIC"),
                           QStringLiteral("NUMLICMOD"), QStringLiteral("FUNDLEGAL")},
                          {}});

    auto* faixa = forms::faixaTitulo(
        QStringLiteral("Configuração de Licitação Relacionada no Empenho - ( Inexigibilidade )"), this);
    ComboTipoENT = new QComboBox(this);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(360);
    ComboMes = new QComboBox(this);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    for (const char* m : kMeses)
        ComboMes->addItem(QString::fromUtf8(m));

    PainelDados = new QWidget(this);
    PainelDados->setObjectName(QStringLiteral("PainelDados"));
    // Each data field is a read-only line edit bound to a dataset column by m_binder. It shows the
    // current row only after m_binder.refresh().
    auto campo = [this](const char* nome, const char* field) {
        auto* e = new QLineEdit(PainelDados);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        m_binder.bind(e, QString::fromLatin1(field));
        return e;
    };
    DbTpem = campo("DbTpem", "TPEM");
    DbNempg = campo("DbNempg", "NEMPG");
    DbDatae = campo("DbDatae", "DATAE");
    DbVadem = campo("DbVadem", "VADEM");
    DbProclic = campo("DbProclic", "PROCLIC");
    DbProclic->setToolTip(QStringLiteral("Nº da Licitação"));
    sbPesq_Licitacao = new QToolButton(PainelDados);
    sbPesq_Licitacao->setObjectName(QStringLiteral("sbPesq_Licitacao"));
    sbPesq_Licitacao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sbPesq_Licitacao->setToolTip(QStringLiteral("Consulta tabela de licitações"));
    auto* processo = new QHBoxLayout;
    processo->addWidget(DbProclic);
    processo->addWidget(sbPesq_Licitacao);
    processo->addStretch(1);
    auto* dados = new QFormLayout(PainelDados);
    dados->addRow(QStringLiteral("Tipo"), DbTpem);
    dados->addRow(QStringLiteral("Número do Empenho"), DbNempg);
    dados->addRow(QStringLiteral("Data de Emissão"), DbDatae);
    dados->addRow(QStringLiteral("Valor do Empenho"), DbVadem);
    dados->addRow(QStringLiteral("Nº Proc. Licit."), processo);

    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Confirmar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogApplyButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);
    BtnAlterar = forms::botaoBarra(this, QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"),
                                   QStyle::SP_FileDialogDetailedView);

    Grade = new forms::TDataGrid(&m_cds, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setColumns({{QStringLiteral("NEMPG"), {}},
                       {QStringLiteral("DATAE"), {}},
                       {QStringLiteral("TPEM"), {}},
                       {QStringLiteral("PROCLIC"), {}},
                       {QStringLiteral("VADEM"), {}},
                       {QStringLiteral("LICIT"), {}},
                       {QStringLiteral("NUMLIC"), {}},
                       {QStringLiteral("NUMLICMOD"), {}},
                       {QStringLiteral("FUNDLEGAL"), {}}});

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    filtro->addWidget(ComboTipoENT, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Período"), this));
    filtro->addWidget(ComboMes);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAlterar);
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faixa);
    layout->addLayout(filtro);
    layout->addWidget(PainelDados);
    layout->addLayout(botoes);
    layout->addWidget(Grade, 1);
    resize(900, 600);
    // Starts in browsing: the panel and "Confirmar" are disabled and the grid is enabled.
    painel(false);

    // activated fires only on a user's choice, so FormShow's programmatic clearing and indexing do
    // not start a listing.
    connect(ComboTipoENT, &QComboBox::activated, this, [this] { guarded([this] { Lista(); }, this); });
    connect(ComboMes, &QComboBox::activated, this, [this] { guarded([this] { Lista(); }, this); });
    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnAlterarClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    // Closing drops any unconfirmed edit through the destructor.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(sbPesq_Licitacao, &QToolButton::clicked, this,
            [this] { guarded([this] { sbPesq_LicitacaoClick(); }, this); });
    connect(Grade, &forms::TDataGrid::rowChanged, this, [this] { m_binder.refresh(); });
    connect(Grade, &forms::TDataGrid::titleClicked, this, [this] { m_binder.refresh(); });
    // A double click enters editing only while browsing.
    connect(Grade, &forms::TDataGrid::rowDoubleClicked, this, [this] {
        if (!PainelDados->isEnabled())
            guarded([this] { BtnAlterarClick(); }, this);
    });
}

TFrmCompletarLicitacao::~TFrmCompletarLicitacao() {
    // An edit never confirmed is dropped with the window.
    m_cds.close();
}

// Editing and browsing exclude each other: the grid is disabled exactly while the panel and
// "Confirmar" are enabled.
void TFrmCompletarLicitacao::painel(bool habilitado) {
    PainelDados->setEnabled(habilitado);
    BtnConfirma->setEnabled(habilitado);
    Grade->setEnabled(!habilitado);
}

void TFrmCompletarLicitacao::FormShow() {
    ComboTipoENT->clear();
    ComboTipoENT->addItems(forms::itensEntidades(m_dm));
    // Starts with no entity shown and January selected. Nothing is listed until the user activates
    // a combo.
    ComboTipoENT->setCurrentIndex(-1);
    ComboMes->setCurrentIndex(0);
}

void TFrmCompletarLicitacao::Lista() {
    // Any unconfirmed edit of the previous listing is discarded before the dataset is reopened.
    m_cds.cancel();
    const auto entidade = forms::entidadeEscolhida(ComboTipoENT);
    QVariantList valores;
    if (entidade)
        valores << *entidade;
    // Parameters follow the placeholders in order: the optional entity clause comes before the
    // month, so with an entity chosen the list is {entity, month}, otherwise {month}.
    valores << ComboMes->currentText().left(2).toInt();
    m_cds.close();
    m_cds.setConnection(&m_dm.Conexao());
    m_cds.setCommandText(kEmpenhos.arg(entidade ? QStringLiteral(" AND B.EMPRESA = ? ") : QString()));
    m_cds.clearParams();
    m_cds.setParams(valores);
    m_cds.open();
    m_cds.first();
    painel(false);
    Grade->showCurrentRow();
    m_binder.refresh();
}

void TFrmCompletarLicitacao::BtnAlterarClick() {
    // An inactive dataset or one without a current record has nothing to edit.
    if (!m_cds.isActive() || m_cds.recNo() < 0) {
        MessageBox::warning(QStringLiteral("Atenção"), QStringLiteral("Não há Registros para Alterar!"),
                            this);
        return;
    }
    painel(true);
    m_cds.edit();
}

void TFrmCompletarLicitacao::sbPesq_LicitacaoClick() {
    if (!m_cds.isActive() || m_cds.recNo() < 0)
        return;
    if (m_cds.state() == DataSet::State::Browse)
        m_cds.edit();
    // The three bidding identifiers are cleared before the lookup, so cancelling it leaves them
    // empty on the edited row.
    for (const char* campo : {"NUMLIC", "PROCLIC", "NUMLICMOD"})
        m_cds.setValue(QString::fromLatin1(campo), QVariant());
    TFrmPesqLicita pesquisa(m_dm, this);
    dataset::DataSet& q = pesquisa.Query1();
    if (m_mostraPesquisa(pesquisa) == QDialog::Accepted && q.isActive() && q.recNo() >= 0) {
        const QString proclic = q.asString(QStringLiteral("PROCLIC"));
        m_cds.setValue(QStringLiteral("NUMLIC"), q.value(QStringLiteral("NLICITACAO")));
        m_cds.setValue(QStringLiteral("PROCLIC"), proclic);
        // Built from LICITACAO passed through StrZero with width 4, a slash, and the two
        // characters of PROCLIC from index 7.
        m_cds.setValue(QStringLiteral("NUMLICMOD"),
                       funcoes::StrZero(q.asString(QStringLiteral("LICITACAO")), 4) + QStringLiteral("/") +
                           proclic.mid(7, 2));
        m_cds.setValue(QStringLiteral("LICIT"), q.value(QStringLiteral("MODALIDADE")));
        // The fixed text starts with "INEXIGIBILIDADE", so the row still matches kEmpenhos' filter
        // when it is reread.
        m_cds.setValue(QStringLiteral("FUNDLEGAL"), QStringLiteral("INEXIGIBILIDADE (ART. 25)"));
    }
    m_binder.refresh();
}

void TFrmCompletarLicitacao::BtnConfirmaClick() {
    // Saves the pending change of the current row in one transaction. committed tells whether it
    // was kept.
    const shell::ConfirmResult r = shell::confirmChanges(m_dm, shell::pendingChangesOf(m_cds));
    if (!r.committed) {
        // Rolled back; the row stays as edited for another attempt.
        shell::ui::AvisaFalhaAoGravar(r, {}, this);
        m_binder.refresh();
        return;
    }
    // On success the rows are reread from the database, and the window returns to browsing.
    m_cds.refresh();
    painel(false);
    Grade->showCurrentRow();
    m_binder.refresh();
}

}  // namespace karvo::config
