/*
 * Lets the user correct the document numbers and series sent to the court. In
 * TFrmControleDocumento the user picks an entity, a document type and a month. btnBuscarClick then
 * loads either the month's liquidations into m_liq or, for "NF ANULADA", the invoices of annulled
 * liquidations into m_not, and shows the matching grid of the stacked widget. BtnConfirmaClick
 * saves the list last loaded through gravaDocumentos, which commits a set's pending changes,
 * reports failures and refreshes on success. SpeedButton1 opens TFrmControleTce modally to edit
 * TCE_CONTROLE, the table whose distinct TIPO_CONTROLE values fill the document-type combo.
 */
#include "config/codes/UControleDocumento.h"

#include "forms/Botoes.h"
#include "forms/CicloCadastro.h"
#include "forms/GradeCorrelacao.h"
#include "forms/ListaEntidades.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/DataEntryTransaction.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace karvo::config {

using dataset::DataSet;
using karvo::ui::MessageBox;
using shell::ui::guarded;

namespace {

// Choosing this type switches the search to annulled invoices. The same text is added to the type
// combo by the union in FormShow.
const QString kNfAnulada = QStringLiteral("NF ANULADA");

// The liquidations of the month with a document of their own; the commitment number comes with them.
const QString kLiquidacoes = QStringLiteral(
    "SELECT A.PKEMP, A.NUMSUB, A.DATAE, A.DOC, A.NUMERODOC, A.SERIEDOC, B.NEMPG FROM VIEWLIQ A "
    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "WHERE C.EMPRESA = ?    AND C.EXTRA = 'N'    AND A.DOC IN ('CONTRATO','DIÁRIA','RECIBO','OUTROS' ) "
    "   AND EXTRACT(MONTH FROM A.DATAE) = ?    AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM "
    "cadcli)    AND CAST(A.VADEM AS NUMERIC(14,2)) > 0   ORDER BY A.DATAE,B.NEMPG ");

// The invoices of the month's annulled liquidations.
const QString kNotasAnuladas = QStringLiteral(
    "SELECT NOTA.PKEMP, NOTA.NUMSUB, NOTA.NOTA, NOTA.SERIE, NOTA.DTLAN, NOTA.NUMERODOC_TCE, "
    "NOTA.SERIEDOC_TCE, "
    "DESPES.NEMPG FROM NOTA INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP = NOTA.PKEMP AND VIEWLIQ.NUMSUB = "
    "NOTA.NUMSUB "
    "INNER JOIN DESPES ON DESPES.PKEMP = NOTA.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
    "WHERE DESDIS.EMPRESA = ? AND EXTRACT(MONTH FROM VIEWLIQ.DATAE) = ? AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) "
    "= "
    "(SELECT CADCLI.MEXER FROM cadcli) AND CAST(VIEWLIQ.VADEM AS NUMERIC(14,2)) < 0  AND VIEWLIQ.DOC = "
    "'NOTA FISCAL' ");

// btnBuscarClick reads the month number from the two leading digits.
const char* const kMeses[] = {"01-Janeiro",  "02-Fevereiro", "03-Março",    "04-Abril",
                              "05-Maio",     "06-Junho",     "07-Julho",    "08-Agosto",
                              "09-Setembro", "10-Outubro",   "11-Novembro", "12-Dezembro"};

// Odd records RGB(239, 239, 230), even ones RGB(247, 247, 239): the striped look with its pair
// the other way round.
forms::CellColors coresControle(const DataSet&, int row, int, bool selected) {
    // Selected cells get one fixed colour. Other rows alternate by parity, with row 0 taking the
    // first colour.
    if (selected)
        return {QColor(247, 222, 156), Qt::black};
    return {row % 2 == 0 ? QColor(239, 239, 230) : QColor(247, 247, 239), Qt::black};
}

// No entity is preselected, so the code read from the combo starts absent: it becomes 0 in
// btnBuscarClick and means no filter in abre.
void preencheEntidadesSemPosicao(QComboBox* combo, shell::TDM& dm) {
    combo->clear();
    combo->addItems(forms::itensEntidades(dm));
    combo->setCurrentIndex(-1);
}

}  // namespace

// Returns true only when the changes were committed. On failure, the pending changes stay in the
// list.
bool gravaDocumentos(shell::TDM& dm, DataSet& lista, const QString& erro, const QString& sucesso,
                     QWidget* janela) {
    const shell::ConfirmResult r = shell::confirmChanges(dm, shell::pendingChangesOf(lista));
    if (!r.committed) {
        // A lost connection is reported through AvisaFalha. Any other failure shows the given
        // message, followed after "\r" by the reason when there is one.
        if (r.error && r.error->isConnectionLost()) {
            shell::ui::AvisaFalha(erro, r, janela);
            return false;
        }
        const QString motivo = forms::CicloCadastro::Falha{r, {}}.mensagem();
        MessageBox::critical(QStringLiteral("Erro"),
                             motivo.isEmpty() ? erro : erro + QStringLiteral("\r") + motivo, janela);
        return false;
    }
    // After the commit, the list is refreshed so the grid shows what was stored.
    lista.refresh();
    MessageBox::information(QStringLiteral("Informação"), sucesso, janela);
    return true;
}

// ---------------------------------------------------------------- TFrmControleDocumento

TFrmControleDocumento::TFrmControleDocumento(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmControleDocumento"));
    setWindowTitle(QStringLiteral("Controle de Documentos da Liquidação"));
    // Only NUMERODOC and SERIEDOC are written back, to the row identified by PKEMP and NUMSUB.
    m_liq.setUpdateTable({QStringLiteral("VIEWLIQ"),
                          {QStringLiteral("PKEMP"), QStringLiteral("NUMSUB")},
                          {QStringLiteral("NUMERODOC"), QStringLiteral("SERIEDOC")},
                          {}});
    // Invoice corrections go to NOTA, where a row is identified by PKEMP, NUMSUB and NOTA
    // together.
    m_not.setUpdateTable({QStringLiteral("NOTA"),
                          {QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"), QStringLiteral("NOTA")},
                          {QStringLiteral("NUMERODOC_TCE"), QStringLiteral("SERIEDOC_TCE")},
                          {}});

    auto* faixa = forms::faixaTitulo(QStringLiteral("Controle de Documentos"), this);
    SpeedButton1 = forms::botaoBarra(this, QStringLiteral("Controle"), QStringLiteral("SpeedButton1"),
                                     QStyle::SP_FileDialogListView);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Salvar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);
    ComboTipoEnt = new QComboBox(this);
    ComboTipoEnt->setObjectName(QStringLiteral("ComboTipoEnt"));
    ComboTipoEnt->setMinimumWidth(320);
    ComboTipoDoc = new QComboBox(this);
    ComboTipoDoc->setObjectName(QStringLiteral("ComboTipoDoc"));
    ComboMes = new QComboBox(this);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    for (const char* m : kMeses)
        ComboMes->addItem(QString::fromUtf8(m));
    // No month is preselected, so a search is refused until one is picked.
    ComboMes->setCurrentIndex(-1);
    btnBuscar = forms::botaoBarra(this, QStringLiteral("Buscar"), QStringLiteral("btnBuscar"),
                                  QStyle::SP_BrowserReload);

    // One grid per list; only the numbers sent to the court are corrected.
    Grades = new QStackedWidget(this);
    GradeLiq = new forms::TDataGrid(&m_liq, Grades);
    GradeLiq->setObjectName(QStringLiteral("Grade"));
    GradeLiq->setCellStyle(&coresControle);
    GradeLiq->setColumns({{QStringLiteral("NEMPG"), {}},
                          {QStringLiteral("PKEMP"), {}},
                          {QStringLiteral("NUMSUB"), {}},
                          {QStringLiteral("DATAE"), {}},
                          {QStringLiteral("DOC"), {}},
                          {QStringLiteral("NUMERODOC"), {}},
                          {QStringLiteral("SERIEDOC"), {}}});
    GradeLiq->setEditable(true, {QStringLiteral("NEMPG"), QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"),
                                 QStringLiteral("DATAE"), QStringLiteral("DOC")});
    GradeNot = new forms::TDataGrid(&m_not, Grades);
    GradeNot->setObjectName(QStringLiteral("GradeNot"));
    GradeNot->setCellStyle(&coresControle);
    GradeNot->setColumns({{QStringLiteral("NEMPG"), {}},
                          {QStringLiteral("PKEMP"), {}},
                          {QStringLiteral("NUMSUB"), {}},
                          {QStringLiteral("NOTA"), {}},
                          {QStringLiteral("SERIE"), {}},
                          {QStringLiteral("DTLAN"), {}},
                          {QStringLiteral("NUMERODOC_TCE"), {}},
                          {QStringLiteral("SERIEDOC_TCE"), {}}});
    GradeNot->setEditable(true, {QStringLiteral("NEMPG"), QStringLiteral("PKEMP"), QStringLiteral("NUMSUB"),
                                 QStringLiteral("NOTA"), QStringLiteral("SERIE"), QStringLiteral("DTLAN")});
    Grades->addWidget(GradeLiq);
    Grades->addWidget(GradeNot);
    // Grade always points to the grid on display; at the start, that is the liquidation grid.
    Grade = GradeLiq;

    auto* barra = new QHBoxLayout;
    barra->addWidget(SpeedButton1);
    barra->addStretch(1);
    barra->addWidget(BtnConfirma);
    barra->addWidget(BtnFechar);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    filtro->addWidget(ComboTipoEnt, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Tipo de Documento"), this));
    filtro->addWidget(ComboTipoDoc);
    filtro->addWidget(new QLabel(QStringLiteral("Período"), this));
    filtro->addWidget(ComboMes);
    filtro->addWidget(btnBuscar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faixa);
    layout->addLayout(barra);
    layout->addLayout(filtro);
    layout->addWidget(Grades, 1);
    resize(900, 560);

    connect(btnBuscar, &QPushButton::clicked, this, [this] { guarded([this] { btnBuscarClick(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { guarded([this] { SpeedButton1Click(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// Both lists are closed before the widgets that show them are destroyed.
TFrmControleDocumento::~TFrmControleDocumento() {
    m_liq.close();
    m_not.close();
}

void TFrmControleDocumento::FormShow() {
    // FormShow refills both combos and leaves them with no selection.
    preencheEntidadesSemPosicao(ComboTipoEnt, m_dm);
    ComboTipoDoc->clear();
    db::Connection& c = m_dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    // Gives the distinct control types, plus one "NF ANULADA" for each CADCLI row.
    db::Statement s(c, QStringLiteral("SELECT DISTINCT TIPO_CONTROLE FROM TCE_CONTROLE UNION ALL SELECT 'NF "
                                      "ANULADA' FROM CADCLI"));
    s.execute(tx);
    while (s.next())
        ComboTipoDoc->addItem(s.value(0).toString());
    tx.commit();
    ComboTipoDoc->setCurrentIndex(-1);
}

void TFrmControleDocumento::btnBuscarClick() {
    if (ComboMes->currentIndex() < 0) {
        MessageBox::showMessage(QStringLiteral("Escolher um período !"), this);
        ComboMes->setFocus();
        return;
    }
    // An entity whose text yields no code is searched as code 0.
    const QVariant entidade = forms::codigoDoItem(ComboTipoEnt->currentText()).value_or(0);
    // For example, "03-Março" gives month 3.
    const int mes = ComboMes->currentText().left(2).toInt();
    // Any other type, including none, loads the liquidations.
    const bool notas = ComboTipoDoc->currentText().trimmed() == kNfAnulada;
    DataSet& abrir = notas ? m_not : m_liq;
    DataSet& fechar = notas ? m_liq : m_not;
    // Both lists are closed, so only the one shown stays open; m_mostrada records which one it is.
    fechar.close();
    abrir.close();
    abrir.setConnection(&m_dm.Conexao());
    abrir.setCommandText(notas ? kNotasAnuladas : kLiquidacoes);
    abrir.clearParams();
    // Entity and month fill the two placeholders of either query. The year comes from CADCLI.MEXER
    // inside the SQL.
    abrir.setParams({entidade, mes});
    abrir.open();
    abrir.first();
    m_mostrada = &abrir;
    // An empty result still becomes the shown list, and its empty grid is displayed.
    if (abrir.isEmpty())
        MessageBox::showMessage(QStringLiteral("Nada a listar!"), this);

    Grade = notas ? GradeNot : GradeLiq;
    Grades->setCurrentWidget(Grade);
    Grade->showCurrentRow();
}

void TFrmControleDocumento::BtnConfirmaClick() {
    // The list shown is the one saved, whatever type is chosen now.
    if (!m_mostrada)
        return;
    if (m_mostrada == &m_not)
        gravaDocumentos(m_dm, m_not, QStringLiteral("Erro ao Gravar o Registro da NF !"),
                        QStringLiteral("Registro NF Gravado com Sucesso!!!"), this);
    else
        gravaDocumentos(m_dm, m_liq, QStringLiteral("Erro ao Gravar o Registro!"),
                        QStringLiteral("Registro Gravado com Sucesso!!!"), this);
    // Redraws the current row after the save and the refresh.
    Grade->showCurrentRow();
}

void TFrmControleDocumento::SpeedButton1Click() {
    // The dialog lives on the stack, so it is destroyed when exec returns.
    TFrmControleTce controle(m_dm, this);
    controle.exec();
}

// ---------------------------------------------------------------- TFrmControleTce

TFrmControleTce::TFrmControleTce(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmControleTce"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // A TCE_CONTROLE row is identified by UF, EMPRESA, ANO and TIPO_CONTROLE together.
    m_tce.setUpdateTable({QStringLiteral("TCE_CONTROLE"),
                          {QStringLiteral("UF"), QStringLiteral("EMPRESA"), QStringLiteral("ANO"),
                           QStringLiteral("TIPO_CONTROLE")},
                          {},
                          {}});
    auto* faixa = forms::faixaTitulo(QStringLiteral("Controle TCE"), this);
    ComboTipoEnt = new QComboBox(this);
    ComboTipoEnt->setObjectName(QStringLiteral("ComboTipoEnt"));
    ComboTipoEnt->setMinimumWidth(320);
    DBGrid1 = new forms::TDataGrid(&m_tce, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setCellStyle(&coresControle);
    // Every column of the control table can be edited.
    DBGrid1->setEditable(true);
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Salvar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Entidade"), this));
    filtro->addWidget(ComboTipoEnt, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faixa);
    layout->addLayout(filtro);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(640, 420);

    // activated fires only on a user's choice, so the index reset in FormShow does not load the
    // table.
    connect(ComboTipoEnt, &QComboBox::activated, this,
            [this] { guarded([this] { ComboTipoEntChange(); }, this); });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
}

TFrmControleTce::~TFrmControleTce() {
    m_tce.close();
}

void TFrmControleTce::FormShow() {
    preencheEntidadesSemPosicao(ComboTipoEnt, m_dm);
}

void TFrmControleTce::abre() {
    const auto entidade = forms::codigoDoItem(ComboTipoEnt->currentText());
    m_tce.close();
    m_tce.setConnection(&m_dm.Conexao());
    // Without an entity code, the WHERE clause and its parameter are both left out, and every
    // entity's rows are listed.
    m_tce.setCommandText(QStringLiteral("SELECT *   FROM TCE_CONTROLE    ") +
                         (entidade ? QStringLiteral("  WHERE EMPRESA = ? ") : QString()) +
                         QStringLiteral(" ORDER BY EMPRESA,ANO,TIPO_CONTROLE "));
    m_tce.clearParams();
    if (entidade)
        m_tce.setParams({*entidade});
    m_tce.open();
    m_tce.first();
    DBGrid1->showCurrentRow();
}

void TFrmControleTce::ComboTipoEntChange() {
    abre();
}

void TFrmControleTce::BtnConfirmaClick() {
    // Nothing is saved until an entity has been chosen and the table opened.
    if (!m_tce.isActive())
        return;
    gravaDocumentos(m_dm, m_tce, QStringLiteral("Erro ao Gravar o Registro!"),
                    QStringLiteral("Registro Gravado com Sucesso!!!"), this);
    DBGrid1->showCurrentRow();
}

}  // namespace karvo::config
