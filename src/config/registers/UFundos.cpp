/*
 * Runs the special-funds register over CADFUNDO. The dataset m_fundos is shown in the grid and,
 * through the binder, in the three edits; the register cycle drives it and emits estadoMudou,
 * which mostraEstado turns into browse or edit mode. Each button reaches its handler through
 * guarded. Saving validates the edits, flushes them into the row, confirms through the cycle, then
 * reopens the list and returns to the saved fund. Both reports are assembled by static builders
 * and reach the screen through mostra, which hands a preview window to the replaceable
 * m_mostraPreview.
 */
#include "config/registers/UFundos.h"

#include "forms/Botoes.h"
#include "forms/CabecalhoRelatorio.h"
#include "forms/FormKeys.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWindow.h"
#include "platform/ui/Icones.h"
#include "platform/ui/MessageBox.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ui/FormHelpers.h"
#include "shell/ui/uAppException.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace karvo::config {

using karvo::ui::MessageBox;
using shell::ui::guarded;
using namespace karvo::report;

namespace {

// Caption shared by every information and question box of this dialog.
const QString kAviso = QStringLiteral("Aviso");

// The colours of the pick lists: two alternating row colours, another for the selected cell.
forms::CellColors coresLista(const dataset::DataSet&, int row, int, bool selected) {
    // Selection overrides the stripe. Otherwise even rows take the first background and odd rows
    // the second, so row 3 gets the second colour. Text is black in every case.
    if (selected)
        return {QColor(0xF7, 0xDE, 0x9C), Qt::black};
    return {row % 2 == 0 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF), Qt::black};
}

// The dot-matrix fonts of the printed list, as the Debian fonts of the same size.
FontSpec fonteRoman(double pontos, bool negrito = false) {
    return FontSpec{QStringLiteral("DejaVu Serif"), pontos, negrito};
}
FontSpec fonteDraft(double pontos, bool negrito = false) {
    return FontSpec{QStringLiteral("DejaVu Sans Mono"), pontos, negrito};
}

// Both reports share this page setup: Letter, portrait, the same margin on all four sides. Every
// band's width comes from bodyWidthMm over these margins.
void paginaCarta(Report& r) {
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
}

// A half-unit-high rectangle spanning the full body width whose top edge is drawn dotted; it
// serves as the separator in headers and footers.
void regraPontilhada(Band& band, const QString& nome, double y, double largura) {
    auto* linha = band.add<Line>(nome, QRectF(0, y, largura, 0.5));
    linha->side = LineSide::Top;
    linha->style = LineStyle::Dot;
}

// The page number sits in a 30-wide box that ends at the right edge of the band. With a body 200
// wide, the box spans 170 to 200.
void numeroPagina(Band& band, double largura) {
    auto* pagina = band.add<SystemField>(QStringLiteral("ppSystemVariable1"), QRectF(largura - 30, 0, 30, 4));
    pagina->variable = SystemVariable::PageNumber;
    pagina->format = QStringLiteral("Pag #00");
    pagina->hAlign = HAlign::Right;
    pagina->font = fonteRoman(8);
}

// The explanation page, paragraph by paragraph.
const char* const kEsclarecimentos[] = {
    "Fundos especiais são o produto de receitas especificadas que, por lei, se vinculam à realização de "
    "determinados objetivos ou serviços, facultada a adoção de normas peculiares de aplicação (art. 71 da "
    "Lei Federal 4.320/64). A aplicação das receitas vinculadas a fundos especiais far-se-á por dotação "
    "consignada na Lei de Orçamento ou em créditos adicionais (art. 56 da mesma lei, princípio da unidade "
    "de tesouraria, ressalvadas as vinculações legais).",
    "Cabe à lei complementar estabelecer as condições para a instituição e o funcionamento de fundos "
    "(inciso II do § 9º do art. 165 da Constituição Federal), e a escrituração contábil deve identificar de "
    "forma individualizada os recursos vinculados a órgão, fundo ou despesa obrigatória (inciso I do art. 50 "
    "da Lei Complementar 101/00 - Lei de Responsabilidade Fiscal).",
    "FUNDOS CRIADOS PELA CONSTITUIÇÃO FEDERAL",
    "O Fundo de Manutenção e Desenvolvimento da Educação Básica e de Valorização dos Profissionais da "
    "Educação - FUNDEB, criado pela Emenda Constitucional 53/2006 e regulamentado pela Lei 11.494/2007 e "
    "pelo "
    "Decreto 6.253/2007, substituiu o Fundef. Seus recursos são registrados em fundo próprio, de forma que "
    "as receitas recebidas e as despesas realizadas possam ser demonstradas separadamente.",
    "FUNDO DE SAÚDE",
    "As Leis 8.080/90 e 8.142/90 determinam que os recursos financeiros do Sistema Único de Saúde sejam "
    "depositados em conta especial e movimentados sob a fiscalização do Conselho de Saúde, por meio do "
    "Fundo Municipal de Saúde.",
    "Cadastre cada fundo especial com um código de até dois caracteres, o seu nome e o seu nome reduzido; "
    "o código é o que se informa nas fichas de despesa do fundo.",
};

}  // namespace

// m_fundos is declared before m_binder and m_ciclo, so it already exists when both are handed a
// pointer or reference to it here. WA_DeleteOnClose is off, so closing the dialog does not destroy
// the object.
TFrmFundos::TFrmFundos(shell::TDM& dm, QWidget* parent)
    : Janela(parent), m_dm(dm), m_binder(&m_fundos), m_ciclo(dm, m_fundos) {
    setObjectName(QStringLiteral("FrmFundos"));
    setWindowTitle(QStringLiteral("Cadastro de Fundos para controle Contabil"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // By default the preview runs modally in its own loop. setMostraPreview replaces this, and the
    // name argument tells the caller which report is shown.
    m_mostraPreview = [](const QString&, PreviewWindow& preview) { preview.exec(); };
    // Gives the dataset CADFUNDO as its update table and FUNDO as its key column; the last two
    // lists stay empty.
    m_fundos.setUpdateTable({QStringLiteral("CADFUNDO"), {QStringLiteral("FUNDO")}, {}, {}});

    BitBtn1 =
        forms::botaoBarra(this, QStringLiteral("&Incluir"), QStringLiteral("BitBtn1"), QStyle::SP_FileIcon);
    BitBtn1->setToolTip(QStringLiteral("Inclui novo Fundo"));
    btnalterar = forms::botaoBarra(this, QStringLiteral("&Alterar"), QStringLiteral("btnalterar"),
                                   QStyle::SP_FileDialogDetailedView);
    btnalterar->setToolTip(QStringLiteral("Altera"));
    BitBtn3 =
        forms::botaoBarra(this, QStringLiteral("&Excluir"), QStringLiteral("BitBtn3"), QStyle::SP_TrashIcon);
    BitBtn3->setToolTip(QStringLiteral("Exclui"));
    BitBtn4 = forms::botaoBarra(this, QStringLiteral("Imprimir"), QStringLiteral("BitBtn4"),
                                QStyle::SP_DialogSaveButton);
    // The standard icon passed to botaoBarra is replaced by the printer icon.
    BitBtn4->setIcon(ui::iconeImpressora());
    BitBtn4->setToolTip(QStringLiteral("Imprimir"));
    btnOK =
        forms::botaoBarra(this, QStringLiteral("&Ok"), QStringLiteral("btnOK"), QStyle::SP_DialogApplyButton);
    btncancel = forms::botaoBarra(this, QStringLiteral("&Cancela"), QStringLiteral("btncancel"),
                                  QStyle::SP_DialogCancelButton);

    PG = new QTabWidget(this);
    PG->setObjectName(QStringLiteral("PG"));
    TabDados = new QWidget(PG);
    TabDados->setObjectName(QStringLiteral("TabDados"));
    DBCODIGO = new QLineEdit(TabDados);
    DBCODIGO->setObjectName(QStringLiteral("DBCODIGO"));
    DBCODIGO->setMaximumWidth(60);
    DBNOME = new QLineEdit(TabDados);
    DBNOME->setObjectName(QStringLiteral("DBNOME"));
    DBNOMEREDUZIDO = new QLineEdit(TabDados);
    DBNOMEREDUZIDO->setObjectName(QStringLiteral("DBNOMEREDUZIDO"));
    for (QLineEdit* campo : {DBCODIGO, DBNOME, DBNOMEREDUZIDO})
        forms::moveFocusWithKeys(campo);
    // The binder pairs each edit with a CADFUNDO column; refresh copies the current row into the
    // edits and flush copies them back.
    m_binder.bind(DBCODIGO, QStringLiteral("FUNDO"));
    m_binder.bind(DBNOME, QStringLiteral("NOMEFUNDO"));
    m_binder.bind(DBNOMEREDUZIDO, QStringLiteral("NOMEABREVIADO"));
    auto* campos = new QGridLayout(TabDados);
    campos->addWidget(new QLabel(QStringLiteral("CODIGO"), TabDados), 0, 0);
    campos->addWidget(DBCODIGO, 0, 1, Qt::AlignLeft);
    campos->addWidget(new QLabel(QStringLiteral("NOME DO FUNDO ESPECIAL"), TabDados), 1, 0);
    campos->addWidget(DBNOME, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("NOME REDUZIDO"), TabDados), 2, 0);
    campos->addWidget(DBNOMEREDUZIDO, 2, 1);
    campos->setColumnStretch(1, 1);
    PG->addTab(TabDados, QStringLiteral("Dados do Fundo"));

    // The grid works over the same dataset as the binder, so moving in the grid moves the row the
    // edits show.
    DBGrid1 = new forms::TDataGrid(&m_fundos, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setCellStyle(&coresLista);
    DBGrid1->setColumns({{QStringLiteral("FUNDO"), QStringLiteral("Fundo")},
                         {QStringLiteral("NOMEFUNDO"), QStringLiteral("Nome")},
                         {QStringLiteral("NOMEABREVIADO"), QStringLiteral("Nome Reduzido")}});

    auto* topo = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, btnalterar, BitBtn3, BitBtn4})
        topo->addWidget(b);
    topo->addStretch(1);
    auto* base = new QHBoxLayout;
    base->addStretch(1);
    base->addWidget(btnOK);
    base->addWidget(btncancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(PG);
    layout->addLayout(base);
    // The grid comes after the OK/Cancel bar and takes stretch 1, so it receives all the spare
    // height.
    layout->addWidget(DBGrid1, 1);
    resize(640, 480);

    // Every handler runs inside guarded, with this dialog passed as the parent.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }, this); });
    connect(btnalterar, &QPushButton::clicked, this,
            [this] { guarded([this] { btnalterarClick(); }, this); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn3Click(); }, this); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn4Click(); }, this); });
    connect(btnOK, &QPushButton::clicked, this, [this] { guarded([this] { btnOKClick(); }, this); });
    connect(btncancel, &QPushButton::clicked, this, [this] { guarded([this] { btncancelClick(); }, this); });
    // Both a row change and a sort by a column title re-read the edits, because either one can
    // change the current row.
    connect(DBGrid1, &forms::TDataGrid::rowChanged, this, [this] { m_binder.refresh(); });
    connect(DBGrid1, &forms::TDataGrid::titleClicked, this, [this] { m_binder.refresh(); });
    connect(DBGrid1, &forms::TDataGrid::rowDoubleClicked, this,
            [this] { guarded([this] { DBGrid1DblClick(); }, this); });
    // This is the only link from the cycle's state to the window; it fires on each state change.
    connect(&m_ciclo, &forms::CicloCadastro::estadoMudou, this,
            [this](forms::CicloCadastro::Estado estado) { mostraEstado(estado); });
}

TFrmFundos::~TFrmFundos() = default;

// In browse mode the shell helper switches the controls off, auto-edit is turned off so typing
// cannot start an edit, and the grid scrolls to the current row. In edit mode the controls are
// enabled and auto-edit is turned on.
void TFrmFundos::mostraEstado(forms::CicloCadastro::Estado estado) {
    if (estado == forms::CicloCadastro::Estado::Consulta) {
        shell::ui::Desabilita(this);
        m_binder.setAutoEdit(false);
        m_binder.refresh();
        DBGrid1->showCurrentRow();
    } else {
        shell::ui::Abilita(this);
        m_binder.setAutoEdit(true);
        m_binder.refresh();
    }
}

// Closing first lets the dataset be reopened after a save, a refused save or a delete. The rows
// come back ordered by FUNDO, and the cursor is left on the first one.
void TFrmFundos::abreFundos() {
    m_fundos.close();
    m_fundos.setConnection(&m_dm.Conexao());
    m_fundos.setCommandText(QStringLiteral("select * from CADFUNDO order by FUNDO"));
    m_fundos.open();
    m_fundos.first();
}

void TFrmFundos::FormShow() {
    // Browse mode even when opening fails, so the window can still be closed.
    m_ciclo.consulta();
    // The second consulta call redraws browse mode over the rows just read.
    abreFundos();
    m_ciclo.consulta();
}

// The preview is continuous, at 100 % zoom and maximised; arquivo is given as its file name. The
// report is run here, and the result is passed into the preview before m_mostraPreview shows it.
void TFrmFundos::mostra(const QString& nome, Report& relatorio, const QString& arquivo) {
    PreviewOptions opcoes;
    opcoes.continuous = true;
    opcoes.zoomPercent = 100;
    opcoes.maximised = true;
    opcoes.fileName = arquivo;
    PreviewWindow preview(relatorio.run(), opcoes, this);
    m_mostraPreview(nome, preview);
}

void TFrmFundos::BitBtn1Click() {
    {
        // The explanation report lives only inside this block, so it is destroyed once its preview
        // returns and before the cycle enters insert mode.
        const std::unique_ptr<Report> ajuda = montaEsclarecimentos();
        mostra(QStringLiteral("PPHELPFUNDO"), *ajuda, QStringLiteral("FUNDOS ESPECIAIS"));
    }
    // Condicao is set before the cycle changes state, so it already reads "Incluindo" when the
    // mode switch happens.
    Condicao = QStringLiteral("Incluindo");
    m_ciclo.incluir();
    PG->setCurrentWidget(TabDados);
    m_binder.refresh();
    DBCODIGO->setFocus();
}

// Without a current row there is nothing to alter: a message is shown and the cycle is left
// untouched.
void TFrmFundos::btnalterarClick() {
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::information(kAviso, QStringLiteral("Não há Fundos para Alterar!"), this);
        return;
    }
    Condicao = QStringLiteral("Alterando");
    m_ciclo.alterar();
    PG->setCurrentWidget(TabDados);
    m_binder.refresh();
    DBCODIGO->setFocus();
}

// A double-click starts altering only while browsing. During an edit it is ignored, so it cannot
// restart an edit already in progress.
void TFrmFundos::DBGrid1DblClick() {
    if (!m_ciclo.emEdicao())
        btnalterarClick();
}

// Returns true when the edit holds text according to funcoes::Empty. Otherwise it shows the
// message, brings the data tab forward and focuses the empty edit, so the user lands on the field
// to fill.
bool TFrmFundos::exige(QLineEdit* campo, const QString& mensagem) {
    if (!funcoes::Empty(campo->text()))
        return true;
    MessageBox::information(kAviso, mensagem, this);
    PG->setCurrentWidget(TabDados);
    campo->setFocus();
    return false;
}

void TFrmFundos::btnOKClick() {
    if (!m_ciclo.emEdicao())
        return;
    // The checks run in this order: code, short name, name. The first empty field stops the save,
    // and only its message is shown.
    if (!exige(DBCODIGO, QStringLiteral("Digite o código do Fundo!")) ||
        !exige(DBNOMEREDUZIDO, QStringLiteral("Digite o nome Reduzido do Fundo!")) ||
        !exige(DBNOME, QStringLiteral("Digite o nome do Fundo!")))
        return;
    // flush must come before confirmar: it writes the edit texts into the row that confirmar
    // posts. The failure callback copies the result into recusa so that AvisaFalha can report it
    // afterwards.
    m_binder.flush();
    shell::ConfirmResult recusa;
    const bool gravou =
        m_ciclo.confirmar([&recusa](const forms::CicloCadastro::Falha& falha) { recusa = falha.resultado; });
    if (!gravou) {
        // Nothing of the refused row is kept: the window goes back to what is stored. A dropped
        // connection is attached anew by the handler before the list is read again; while the
        // database cannot be reached the list keeps the rows as they were read.
        m_ciclo.cancelar();
        Condicao.clear();
        if (shell::ui::AvisaFalha(QStringLiteral("Erro ao Gravar os Dados!"), recusa, this))
            abreFundos();
        // After a refusal the cursor returns to the fund the user was on, whether or not the list
        // was read again.
        m_ciclo.voltaAoRegistro();
        m_ciclo.consulta();
        return;
    }
    // The list is reopened so that it shows the stored rows in FUNDO order, new code included.
    // voltaAoRegistro then moves back to the saved fund before browse mode is shown.
    Condicao.clear();
    abreFundos();
    m_ciclo.voltaAoRegistro();
    m_ciclo.consulta();
}

// Drops the pending edit through the cycle. The cycle's state signal restores browse mode through
// mostraEstado.
void TFrmFundos::btncancelClick() {
    m_ciclo.cancelar();
    Condicao.clear();
}

void TFrmFundos::BitBtn3Click() {
    if (!m_ciclo.temRegistroAtual()) {
        MessageBox::information(kAviso, QStringLiteral("Não há Fundos para Excluir!"), this);
        return;
    }
    // No is the default button, so pressing Enter at the question does not delete.
    ui::Box pergunta;
    pergunta.icon = QMessageBox::Question;
    pergunta.caption = kAviso;
    pergunta.text = QStringLiteral("Deseja excluir esse Empresa ?");
    pergunta.buttons = QMessageBox::Yes | QMessageBox::No;
    pergunta.defaultButton = QMessageBox::No;
    if (MessageBox::show(pergunta, this) != QMessageBox::Yes)
        return;
    // A successful delete goes straight to consulta. A failed one warns, cancels, rereads the list
    // if AvisaFalha asks for it, and returns to the fund.
    const shell::ConfirmResult r = m_ciclo.excluir();
    if (!r.committed) {
        const bool responde = shell::ui::AvisaFalha(QStringLiteral("Erro ao Excluir o Fundo!"), r, this);
        m_ciclo.cancelar();
        if (responde)
            abreFundos();
        // The fund the user chose, not the list's first, stays current.
        m_ciclo.voltaAoRegistro();
    }
    m_ciclo.consulta();
}

// Reads the funds itself in a read-only transaction, in the same FUNDO order as the grid, and
// copies the values row by row into a pipeline. The inner block ends the statement and the
// transaction before the report is built.
void TFrmFundos::BitBtn4Click() {
    const shell::ClientRecord cliente = m_dm.Cliente();
    const forms::DadosCliente dados = forms::leDadosCliente(m_dm);
    RowsPipeline fundos(
        {QStringLiteral("FUNDO"), QStringLiteral("NOMEFUNDO"), QStringLiteral("NOMEABREVIADO")});
    {
        db::Connection& c = m_dm.Conexao();
        db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(
            c, QStringLiteral("select FUNDO, NOMEFUNDO, NOMEABREVIADO from CADFUNDO order by FUNDO"));
        s.execute(tx);
        while (s.next())
            fundos.addRow({s.value(0), s.value(1), s.value(2)});
        tx.commit();
    }
    // The client's CLNT1 becomes the header name. MEXER is appended to the fixed "ORÇAMENTO
    // PROGRAMA - EXERCÍCIO DE " prefix, and dados.logo may be null.
    const std::unique_ptr<Report> lista =
        montaLista(&fundos, cliente.CLNT1,
                   QStringLiteral("ORÇAMENTO PROGRAMA - EXERCÍCIO DE ") + cliente.MEXER, dados.logo);
    mostra(QStringLiteral("RELATORIO"), *lista, QStringLiteral("FUNDOS ESPECIAIS"));
}

// Esc is consumed only during an edit. Otherwise it reaches QDialog, which rejects and closes the
// dialog.
void TFrmFundos::keyPressEvent(QKeyEvent* event) {
    // Esc is "&Cancela" while editing.
    if (event->key() == Qt::Key_Escape && m_ciclo.emEdicao()) {
        guarded([this] { btncancelClick(); }, this);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmFundos::reject() {
    // Closed while editing: nothing of the edit is kept.
    if (jaExibida() && m_ciclo.emEdicao())
        guarded([this] { btncancelClick(); }, this);
    QDialog::reject();
}

// No data pipeline is set: the text lies entirely in the title band, followed by the header and
// footer rules.
std::unique_ptr<Report> TFrmFundos::montaEsclarecimentos() {
    auto r = std::make_unique<Report>(QStringLiteral("PPHELPFUNDO"));
    r->documentTitle = QStringLiteral("Esclarecimentos sobre Fundos Especiais");
    paginaCarta(*r);
    r->blankWhenEmpty = true;
    const double largura = r->page.bodyWidthMm();

    Band& cabecalho = r->pageHeader();
    cabecalho.name = QStringLiteral("ppHeaderBand1");
    numeroPagina(cabecalho, largura);
    auto* titulo = cabecalho.add<Label>(QStringLiteral("ppLabel1"), QRectF(0, 6, largura, 7));
    titulo->text = QStringLiteral("ESCLARECIMENTOS SOBRE FUNDOS ESPECIAIS");
    titulo->font = fonteDraft(12, true);
    titulo->hAlign = HAlign::Center;
    regraPontilhada(cabecalho, QStringLiteral("ppLine1"), 14, largura);
    cabecalho.height = 16;

    Band& texto = r->title();
    texto.name = QStringLiteral("ppDetailBand1");
    double y = 2;
    int n = 0;
    // Each paragraph gets its own label placed 7 below the previous one and stretched to fit its
    // text. Seven paragraphs give y = 2 + 7 × 7 = 51, which becomes the band height. A paragraph
    // equal to its upper-case form, such as "FUNDO DE SAÚDE", is treated as a subtitle: bold and
    // left-aligned. The others are justified.
    for (const char* paragrafo : kEsclarecimentos) {
        const QString t = QString::fromUtf8(paragrafo);
        auto* p = texto.add<Label>(QStringLiteral("ppRichText%1").arg(++n), QRectF(0, y, largura, 5));
        p->text = t;
        const bool subtitulo = t == t.toUpper();
        p->font = FontSpec{QStringLiteral("DejaVu Serif"), 11.0, subtitulo};
        p->wrap = WrapMode::Word;
        p->autoStretch = true;
        p->hAlign = subtitulo ? HAlign::Left : HAlign::Justify;
        y += 7;
    }
    texto.height = y;

    Band& rodape = r->pageFooter();
    rodape.name = QStringLiteral("ppFooterBand1");
    regraPontilhada(rodape, QStringLiteral("ppLine2"), 1, largura);
    rodape.height = 3;
    return r;
}

// Takes the pipeline as given and sets it on the report; the report does not read the database.
// The caller keeps ownership of the pipeline, which must outlive any run of the report.
std::unique_ptr<Report> TFrmFundos::montaLista(DataPipeline* fundos, const QString& cliente,
                                               const QString& ano, const QImage& logo) {
    auto r = std::make_unique<Report>(QStringLiteral("RELATORIO"));
    r->documentTitle = QStringLiteral("Fundos Especiais");
    paginaCarta(*r);
    r->setDataPipeline(fundos);
    r->blankWhenEmpty = true;
    const double largura = r->page.bodyWidthMm();

    Band& cabecalho = r->pageHeader();
    cabecalho.name = QStringLiteral("ppHeaderBand1");
    numeroPagina(cabecalho, largura);
    double esquerda = 0;
    // With no logo the header text starts at 0. With a logo it starts at 25, to the right of the
    // 22-wide picture.
    if (!logo.isNull()) {
        auto* figura = cabecalho.add<Picture>(QStringLiteral("ppImage1"), QRectF(0, 0, 22, 18));
        figura->image = logo;
        esquerda = 25;
    }
    // The client label stops 32 short of the right edge, which leaves room for the 30-wide page
    // number.
    auto* cli = cabecalho.add<Label>(QStringLiteral("cli"), QRectF(esquerda, 4, largura - esquerda - 32, 7));
    cli->text = cliente;
    cli->font = fonteRoman(14, true);
    auto* tit = cabecalho.add<Label>(QStringLiteral("TIT"), QRectF(esquerda, 11, largura - esquerda, 5));
    tit->text = QStringLiteral("FUNDOS ESPECIAIS");
    tit->font = fonteDraft(11);
    auto* linhaAno = cabecalho.add<Label>(QStringLiteral("ano"), QRectF(esquerda, 16, largura - esquerda, 5));
    linhaAno->text = ano;
    linhaAno->font = fonteDraft(11, true);
    regraPontilhada(cabecalho, QStringLiteral("ppLine1"), 22, largura);
    // Column edges are shared by the titles and the detail fields: FUNDO from 0 to 20, the short
    // name from 20 to 70, the name from 70 to the body width. With a body 200 wide, the name
    // column is 130 wide.
    const double colNomeAbrev = 20, colNome = 70;
    const FontSpec titulos = fonteDraft(8, true);
    auto titulo = [&](const QString& nome, const QString& texto, double x, double w) {
        auto* l = cabecalho.add<Label>(nome, QRectF(x, 23, w, 4));
        l->text = texto;
        l->font = titulos;
    };
    titulo(QStringLiteral("ppLabel1"), QStringLiteral("FUNDO"), 0, colNomeAbrev);
    titulo(QStringLiteral("ppLabel2"), QStringLiteral("Nome Abreviado"), colNomeAbrev,
           colNome - colNomeAbrev);
    titulo(QStringLiteral("ppLabel3"), QStringLiteral("Nome"), colNome, largura - colNome);
    regraPontilhada(cabecalho, QStringLiteral("ppLine2"), 27.5, largura);
    cabecalho.height = 29;

    Band& detalhe = r->detail();
    detalhe.name = QStringLiteral("ppDetailBand1");
    // Each detail field is named after the pipeline column it prints, with the same x and width as
    // its title above.
    auto campo = [&](const QString& field, double x, double w) {
        auto* f = detalhe.add<DataField>(field, QRectF(x, 0.5, w, 4));
        f->field = field;
        f->font = fonteDraft(8);
    };
    campo(QStringLiteral("FUNDO"), 0, colNomeAbrev);
    campo(QStringLiteral("NOMEABREVIADO"), colNomeAbrev, colNome - colNomeAbrev);
    campo(QStringLiteral("NOMEFUNDO"), colNome, largura - colNome);
    detalhe.height = 5;

    Band& rodape = r->pageFooter();
    rodape.name = QStringLiteral("ppFooterBand1");
    regraPontilhada(rodape, QStringLiteral("ppLine3"), 1, largura);
    rodape.height = 3;
    return r;
}

}  // namespace karvo::config
