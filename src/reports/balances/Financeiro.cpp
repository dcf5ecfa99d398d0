/*
 * Builds and runs the dialog that prints the financial trial balance of one month, with revenue on
 * the left and expense on the right, each side a subreport fed by its own pipeline. The
 * constructor lays out the controls (montaTela) and then the report (montaLayout), once per
 * dialog. BitBtn1Click checks the month and scope, fills m_filtros, lets BalanceteFinanceiro
 * compute the revenue and expense lines, loads them into the two pipelines, sets the titles and
 * prints. The field exits and lookups guard themselves with m_saindo, the same flag handed to
 * BuscaEscopo, and the pipelines are emptied after each print, so every OK reads the database
 * again.
 */
#include "reports/balances/Financeiro.h"

#include "forms/CabecalhoRelatorio.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/EscopoEntidade.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/common/SaidaCodigo.h"
#include "reports/lookups/LocalizaVinculo.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/uAppException.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::reports {

using namespace karvo::report;
using ui::MessageBox;

namespace {

// The report's elements and bindPipeline in BitBtn1Click refer to these pipelines by name, so the
// same constant must serve both places or a side prints blank.
const QString kPipelineReceitas = QStringLiteral("ppDBPipeline1");
const QString kPipelineDespesas = QStringLiteral("ppDBPipeline2");
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineCliente = QStringLiteral("DbpCliente");

// Letter is 215.9 wide; less the two 6.35 margins set in montaLayout this gives 203.2, the width
// every page-wide element uses.
constexpr double kLargura = 203.2;  // Letter portrait less its margins
// The revenue side spans 0 to 100, so the expense side starting at 102 leaves a gap of 2; with its
// width of 89.4 it ends at 191.4, inside kLargura.
constexpr double kXDespesas = 102;

// Index i of the combo is month i + 1; relatorioPreviewFormCreate cuts the month name out of this
// text for the title, so the "NN - " prefix must keep its length.
const char* const kMeses[] = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                              "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                              "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};

// Modal warning with a single OK button; the caller decides afterwards whether to go on or return.
void aviso(const QString& texto, QWidget* parent) {
    MessageBox::show(
        {QMessageBox::Warning, QStringLiteral("Atenção"), texto, QMessageBox::Ok, QMessageBox::Ok, {}},
        parent);
}

// Where the columns of one side stand: the side's left edge and its code, name, period and total.
struct Lado {
    // Absolute left edge of the side on the page; montaLayout uses it for the column titles in the
    // page header, while montaLado does not read it.
    double x;
    double codigo, nome, periodo, total;  // left edges inside the side
    double wCodigo, wNome, wValor;
};
// Period 54 plus width 23 ends at 77, where the total begins, and 77 plus 23 ends at 100, the
// revenue subreport's width.
const Lado kReceitas{0, 0, 13, 54, 77, 13, 41, 23};
// Total 67.4 plus width 22 ends at 89.4, the expense subreport's width and the width of its title
// box.
const Lado kDespesas{kXDespesas, 0, 10, 45, 67.4, 10, 35, 22};

// Builds one side: three nested groups on GRUPO, GRUPO2 and GRUPO3, each header showing the group
// value with MES and TOTAL sums, a footer with totals only for the outermost group, a detail row
// per account and a summary of the whole side. The suffix s ("" for revenue, "1" for expense)
// keeps the element names of the two sides apart.
void montaLado(Subreport& sub, const QString& pipeline, const Lado& l, const QString& s, bool receitas) {
    Report& r = sub.report();
    r.pipeline = pipeline;
    r.blankWhenEmpty = true;
    const char* const campos[] = {"GRUPO", "GRUPO2", "GRUPO3"};
    for (int n = 0; n < 3; ++n) {
        const QString campo = QString::fromLatin1(campos[n]);
        Group& g = r.addGroup(QStringLiteral("Grupo%1").arg(n + 1) + s, campo);
        Band& gh = g.header();
        gh.name = QStringLiteral("ppGroupHeaderBand%1").arg(n + 1) + s;
        gh.height = 4.5;
        // Each nesting level indents by 1.5, so the third level's text starts at codigo + 3.
        double x = l.codigo + n * 1.5;
        // Only the outermost revenue header carries the "=>" marker, which pushes its text right
        // by 4: on the revenue side the text then starts at 4 and is 54 - 4 = 50 wide.
        if (receitas && n == 0) {
            elementoTexto<Label>(gh, QStringLiteral("ppMarca"), {0, 0.25, 4, 4}, fonteRelatorio(7, true),
                                 HAlign::Left)
                ->text = QStringLiteral("=>");
            x += 4;
        }
        // The width runs up to the period column, so a long group name never overlaps the sums.
        elementoTexto<DataField>(gh, QStringLiteral("ppCabGrupo%1").arg(n + 1) + s,
                                 {x, 0.25, l.periodo - x, 4}, fonteRelatorio(7, true), HAlign::Left)
            ->field = campo;
        const struct {
            const char* campo;
            double x;
        } valores[] = {{"MES", l.periodo}, {"TOTAL", l.total}};
        for (const auto& v : valores) {
            auto* soma = elementoTexto<Calc>(
                gh, QStringLiteral("ppCabSoma%1").arg(n + 1) + QString::fromLatin1(v.campo) + s,
                {v.x, 0.25, l.wValor, 4}, fonteRelatorio(7, true), HAlign::Right);
            soma->field = QString::fromLatin1(v.campo);
            soma->format = mascaraValor();
        }
        // campo is captured by value, so each level's header tests its own field; the header hides
        // when balancete::cabecalhoVisivel rejects the row's group value.
        gh.beforePrint = [campo](BandEvent& e) {
            e.visible = balancete::cabecalhoVisivel(e.context.value(campo));
        };

        Band& gf = g.footer();
        gf.name = QStringLiteral("ppGroupFooterBand%1").arg(n + 1) + s;
        // Inner groups keep a named footer band with no content and no height set here; only the
        // outermost group prints a total line.
        if (n != 0)
            continue;
        gf.height = 5;
        auto* rotulo = elementoTexto<Label>(gf, QStringLiteral("ppRotGrupo") + s,
                                            {l.codigo, 0.5, l.periodo - l.codigo, 4}, fonteRelatorio(7, true),
                                            HAlign::Left);
        for (const auto& v : valores) {
            auto* soma =
                elementoTexto<Calc>(gf, QStringLiteral("ppRodSoma") + QString::fromLatin1(v.campo) + s,
                                    {v.x, 0.5, l.wValor, 4}, fonteRelatorio(7, true), HAlign::Right);
            soma->field = QString::fromLatin1(v.campo);
            soma->format = mascaraValor();
        }
        // The revenue footer hides when GRUPO is empty. The expense footer always prints and only
        // renames its label when GRUPO is non-empty, so an empty group repeats the label text of
        // the group before it.
        if (receitas) {
            gf.beforePrint = [rotulo](BandEvent& e) {
                const QString v = e.context.value(QStringLiteral("GRUPO")).toString();
                e.visible = !v.isEmpty();
                rotulo->text = QStringLiteral("Total ") + v;
            };
        } else {
            gf.beforePrint = [rotulo](BandEvent& e) {
                const QString v = e.context.value(QStringLiteral("GRUPO")).toString();
                if (!v.isEmpty())
                    rotulo->text = QStringLiteral("Total ") + v;
            };
        }
    }

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand") + s;
    det.height = 4;
    // The code starts 3 past the side's code edge, the same place as the third group level's text.
    elementoTexto<DataField>(det, QStringLiteral("ppCodigo") + s, {l.codigo + 3, 0, l.wCodigo, 4},
                             fonteRelatorio(7), HAlign::Left)
        ->field = QStringLiteral("CODIGO");
    // A long account name wraps and its row grows rather than losing its end.
    auto* campoNome = elementoTexto<DataField>(
        det, QStringLiteral("ppNome") + s, {l.nome + 3, 0, l.wNome - 3, 4}, fonteRelatorio(7), HAlign::Left);
    campoNome->field = QStringLiteral("NOME");
    campoNome->wrap = WrapMode::Word;
    campoNome->autoStretch = true;
    auto* mes = elementoTexto<DataField>(det, QStringLiteral("ppMes") + s, {l.periodo, 0, l.wValor, 4},
                                         fonteRelatorio(7), HAlign::Right);
    mes->field = QStringLiteral("MES");
    auto* total = elementoTexto<DataField>(det, QStringLiteral("ppTotal") + s, {l.total, 0, l.wValor, 4},
                                           fonteRelatorio(7), HAlign::Right);
    total->field = QStringLiteral("TOTAL");
    // In detail rows a zero period or total prints blank rather than as a formatted zero.
    for (TextElement* f : {static_cast<TextElement*>(mes), static_cast<TextElement*>(total)}) {
        f->format = mascaraValor();
        f->blankWhenZero = true;
    }

    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand") + s;
    sum.height = 6;
    elementoTexto<Label>(sum, QStringLiteral("ppRotTotal") + s, {l.codigo, 1.5, l.periodo - l.codigo, 4},
                         fonteRelatorio(7, true), HAlign::Left)
        ->text = receitas ? QStringLiteral("TOTAL DA RECEITA") : QStringLiteral("TOTAL DA DESPESA");
    const struct {
        const char* campo;
        double x;
    } valores[] = {{"MES", l.periodo}, {"TOTAL", l.total}};
    for (const auto& v : valores) {
        auto* soma = elementoTexto<Calc>(sum, QStringLiteral("ppSumSoma") + QString::fromLatin1(v.campo) + s,
                                         {v.x, 1.5, l.wValor, 4}, fonteRelatorio(7, true), HAlign::Right);
        soma->field = QString::fromLatin1(v.campo);
        // Report scope makes these sums cover every row of the side, giving the TOTAL DA RECEITA
        // and TOTAL DA DESPESA line.
        soma->scope = CalcScope::Report;
        soma->format = mascaraValor();
    }
}

}  // namespace

// Both the controls and the report layout are built here once; later runs only change texts,
// visibility and pipeline contents.
TFrmFinanceiro::TFrmFinanceiro(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                               QWidget* owner)
    : QDialog(owner), m_servicos(servicos), m_contexto(contexto), m_mesInicial(mes) {
    setWindowTitle(QStringLiteral("Financeiro"));
    montaTela();
    montaLayout();
}

TFrmFinanceiro::~TFrmFinanceiro() = default;

// The dialog lives on the stack for this call only; the given runner, when set, is stored in the
// window and also runs it, otherwise exec does.
void TFrmFinanceiro::abre(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int mes,
                          QWidget* owner, const ExecutaModal& modal) {
    TFrmFinanceiro janela(servicos, contexto, mes, owner);
    janela.setModalRunner(modal);
    if (modal)
        modal(janela);
    else
        janela.exec();
}

void TFrmFinanceiro::montaTela() {
    auto* raiz = new QVBoxLayout(this);

    auto* mes = new QGroupBox(QStringLiteral("Mês"), this);
    auto* lm = new QHBoxLayout(mes);
    cbMesRef = new QComboBox(mes);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    for (const char* m : kMeses)
        cbMesRef->addItem(QString::fromUtf8(m));
    // No month is chosen until FormShow applies m_mesInicial.
    cbMesRef->setCurrentIndex(-1);
    lm->addWidget(cbMesRef);
    auto* reserva = new QGroupBox(QStringLiteral("  EMPENHOS RESERVA  "), mes);
    auto* lr = new QHBoxLayout(reserva);
    che = new QCheckBox(QStringLiteral("Entra no Balancete"), reserva);
    che->setChecked(true);
    lr->addWidget(che);
    lm->addWidget(reserva);
    raiz->addWidget(mes);

    // The item order fixes the scope indices that BitBtn1Click and relatorioPreviewFormCreate
    // test: 0 consolidated, 1 entity, 2 group. expoe fills the listed members with the scope
    // widget's inner controls.
    m_escopo = new EscopoEntidade(
        QString(),
        {QStringLiteral("Consolidado"), QStringLiteral("Entidade   "), QStringLiteral("Grupo      ")}, this);
    m_escopo->expoe(REntidade, PAINELEMPRESA, editempresa, SpeedButton1, LABELEMPRESA, PAINELGRUPO, edgrupo,
                    spGrupo, LBLGRUPO);
    LABELEMPRESA->setText(QStringLiteral("???"));
    raiz->addWidget(m_escopo);
    // Built after expoe because it works on the entity and group controls that expoe has just
    // filled in.
    m_busca = std::make_unique<BuscaEscopo>(m_servicos.dm(), *m_escopo, this, m_modal, m_saindo);

    chvinculo = new QCheckBox(QStringLiteral("Especificar vinculo"), this);
    raiz->addWidget(chvinculo);
    pvinc = new QGroupBox(QStringLiteral("  Vinc Receita/Despesa  "), this);
    auto* lv = new QGridLayout(pvinc);
    editvincpre = new QLineEdit(pvinc);
    editvincpre->setMaxLength(3);
    editvinccod = new QLineEdit(pvinc);
    editvinccod->setMaxLength(3);
    btnconsultaPre = new QToolButton(pvinc);
    btnconsultaPre->setText(QStringLiteral("..."));
    LGRUPO = new QLabel(pvinc);
    LCODIGO = new QLabel(pvinc);
    lv->addWidget(editvincpre, 0, 0);
    lv->addWidget(btnconsultaPre, 0, 1);
    lv->addWidget(LGRUPO, 0, 2);
    lv->addWidget(editvinccod, 1, 0);
    lv->addWidget(LCODIGO, 1, 2);
    // Shown only while chvinculo is checked; see chvinculoClick.
    pvinc->hide();
    raiz->addWidget(pvinc);

    EV = new QProgressBar(this);
    Ev2 = new QProgressBar(this);
    Ev2->setMaximum(100);
    raiz->addWidget(EV);
    raiz->addWidget(Ev2);

    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    raiz->addLayout(botoes);

    connect(editempresa, &QLineEdit::editingFinished, this, [this] { editempresaExit(); });
    connect(edgrupo, &QLineEdit::editingFinished, this, [this] { edgrupoExit(); });
    connect(editvincpre, &QLineEdit::editingFinished, this, [this] { editvincpreExit(); });
    connect(editvinccod, &QLineEdit::editingFinished, this, [this] { editvinccodExit(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(spGrupo, &QToolButton::clicked, this, [this] { spGrupoClick(); });
    connect(btnconsultaPre, &QToolButton::clicked, this, [this] { btnconsultaPreClick(); });
    connect(chvinculo, &QCheckBox::clicked, this, [this] { chvinculoClick(); });
    // OK goes through shell::ui::guarded with this dialog as parent, while Cancel closes the
    // dialog directly.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { shell::ui::guarded([this] { BitBtn1Click(); }, this); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs on every show, so showing the dialog again resets the month to m_mesInicial.
void TFrmFinanceiro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFrmFinanceiro::FormShow() {
    // A month of 3 selects index 2, "03 - Março"; 0 or 13 leaves no selection, and OK then asks
    // for the month.
    cbMesRef->setCurrentIndex(m_mesInicial >= 1 && m_mesInicial <= 12 ? m_mesInicial - 1 : -1);
}

int TFrmFinanceiro::REntidadeItemIndex() const {
    return m_escopo->itemIndex();
}

void TFrmFinanceiro::setREntidadeItemIndex(int item) {
    m_escopo->setItemIndex(item);
}

void TFrmFinanceiro::editempresaExit() {
    m_busca->saidaEmpresa();
}

void TFrmFinanceiro::edgrupoExit() {
    m_busca->saidaGrupo();
}

void TFrmFinanceiro::SpeedButton1Click() {
    m_busca->pesquisaEmpresa();
}

void TFrmFinanceiro::spGrupoClick() {
    m_busca->pesquisaGrupo();
}

// Unchecking and checking again both clear the two codes, so a hidden panel never carries an old
// filter; BitBtn1Click reads them only while the box is checked.
void TFrmFinanceiro::chvinculoClick() {
    pvinc->setVisible(chvinculo->isChecked());
    editvincpre->clear();
    editvinccod->clear();
}

// The fields and the name labels change only when the lookup is accepted; focus returns to the
// group field either way.
void TFrmFinanceiro::btnconsultaPreClick() {
    TFrmPesquisaVinculo pesquisa(m_servicos.dm(), this);
    if (executaModal(pesquisa) == QDialog::Accepted) {
        editvincpre->setText(pesquisa.vingrupo());
        editvinccod->setText(pesquisa.vincodigo());
        LGRUPO->setText(pesquisa.vinGRUPONOME());
        LCODIGO->setText(pesquisa.vinCODIGONOME());
    }
    editvincpre->setFocus();
}

void TFrmFinanceiro::editvincpreExit() {
    // The lookup these exits may open is modal and moves focus, which can end editing of a field
    // again; the flag makes such a nested exit return at once.
    if (m_saindo)
        return;
    m_saindo = true;
    const QString grupo = editvincpre->text();
    if (!grupo.isEmpty()) {
        // The typed text matches literally, as the beginning of the group code.
        const QVariantMap row = primeiraLinha(
            m_servicos.dm(),
            QStringLiteral("select * FROM VINGRUPO WHERE VINGRUPO LIKE cast(? as varchar(20)) ESCAPE '\\'"),
            {shell::escapeLike(grupo) + u'%'});
        if (row.isEmpty()) {
            MessageBox::show({QMessageBox::NoIcon,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Não existem vinculos iniciando com ") + grupo,
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
            // When nothing matches, the lookup opens so a valid group can be picked; if it is
            // cancelled the typed text stays.
            btnconsultaPreClick();
        }
    }
    m_saindo = false;
}

void TFrmFinanceiro::editvinccodExit() {
    if (m_saindo)
        return;
    m_saindo = true;
    const QString grupo = editvincpre->text();
    const QString codigo = editvinccod->text();
    if (!codigo.isEmpty()) {
        // Both codes match as prefixes; an empty group becomes a lone "%", so the code is then
        // searched under every group.
        const QVariantMap row = primeiraLinha(
            m_servicos.dm(),
            QStringLiteral(
                "select * FROM VINCODIGO WHERE VINGRUPO LIKE cast(? as varchar(20)) ESCAPE '\\' and "
                "VINCODIGO like cast(? as varchar(20)) ESCAPE '\\'"),
            {shell::escapeLike(grupo) + u'%', shell::escapeLike(codigo) + u'%'});
        if (row.isEmpty()) {
            MessageBox::show({QMessageBox::NoIcon,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                                  QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
            btnconsultaPreClick();
        }
    }
    m_saindo = false;
}

// Returns false when the entity has no row, so the title label stays visible for it.
bool TFrmFinanceiro::cabecalhoNomeiaEntidade(int entidade) {
    // The header names the entity itself unless the entity prints under the installation's name
    // (MNOME "T") or does not exist.
    const QVariantMap row = primeiraLinha(
        m_servicos.dm(), QStringLiteral("SELECT MNOME FROM TABEMPRESA WHERE EMPRESA = ?"), {entidade});
    // A row with MNOME "T" gives false; any other value, blank included, gives true.
    return !row.isEmpty() && row.value(QStringLiteral("MNOME")).toString() != QLatin1String("T");
}

void TFrmFinanceiro::BitBtn1Click() {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();
    dm.ConexaoViva();  // the window may have stood open across a server restart
    // 0 consolidated, 1 entity, 2 group, in the order set up in montaTela.
    const int escopo = REntidadeItemIndex();

    // 1.-3. Date line, header of the scope's entity, signatures.
    r.find<Label>(QStringLiteral("ppDataAssinatura"))->text = m_contexto.vsDataAssinatura;
    // Only the entity scope has a header entity; consolidated and group scopes pass 0 to
    // Retorna_Entidade.
    m_entidadeCabecalho = escopo == 1 ? shell::codigoEntidade(editempresa->text()).toInt() : 0;
    m_servicos.Retorna_Entidade(m_entidadeCabecalho);
    balancete::mostraRegioes(r, m_contexto);

    // 4. Revenue titles missing from the revenue table: a warning, the print goes on.
    const QStringList ausentes = BalanceteFinanceiro::titulosReceitaAusentes(dm.Conexao());
    if (!ausentes.isEmpty()) {
        QString texto = QStringLiteral(
            "Foram encontradas receitas que o título não foi encontrado na tabela da receita! Isso poderá "
            "causar problemas no relatório!SOLUÇÃO: Entre nos cadastros auxíliares - tabela da receita e "
            "cadastre os seguintes Títulos de receita: ");
        for (const QString& c : ausentes)
            texto += u'\r' + c;
        aviso(texto, this);
    }
    // 5. The month.
    const int i = cbMesRef->currentIndex();
    if (i < 0) {
        aviso(QStringLiteral("Especifique o mês de referencia!"), this);
        return;
    }
    // 6.-8. Filters of the scope and the vínculo; reserves.
    m_filtros = {};
    if (chvinculo->isChecked()) {
        m_filtros.vinGrupo = editvincpre->text();
        m_filtros.vinCodigo = editvinccod->text();
    }
    m_filtros.reservas = che->isChecked();
    if (escopo == 1) {
        if (editempresa->text().isEmpty()) {
            aviso(QStringLiteral("Selecione uma Entidade!"), this);
            return;
        }
        // Entity scope filters on the single code read from editempresa above.
        m_filtros.empresas = {m_entidadeCabecalho};
    } else if (escopo == 2) {
        if (edgrupo->text().isEmpty()) {
            aviso(QStringLiteral("Selecione um Grupo de Entidades!"), this);
            return;
        }
        // An empty list only informs the user; the print still goes on with that list.
        m_filtros.empresas = m_servicos.EmpresasDoGrupo(edgrupo->text());
        if (m_filtros.empresas.isEmpty())
            MessageBox::information(
                QStringLiteral("Atenção"),
                QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"), this);
    }

    // 9.-11. The lines, under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every exit from here on, including an exception thrown
    // while building or printing.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } restaura;
    // The month passed is index + 1, so index 0 is January; the year comes from the open exercise.
    BalanceteFinanceiro balancete(dm.Conexao(), FormaBalancete::Janela, m_filtros, dm.ExercicioAtual.toInt(),
                                  i + 1);
    // monta reports its progress through this callback into the EV bar.
    m_listas = balancete.monta([this](int p) { EV->setValue(p); });
    preencheLinhas(m_ppDBPipeline1, m_listas.receitas);
    preencheLinhas(m_ppDBPipeline2, m_listas.despesas);

    // 12. Print; the dialog stays open.
    relatorioPreviewFormCreate();
    auto* logo = r.find<Picture>(QStringLiteral("ppLogo"));
    logo->image = forms::leDadosCliente(dm).logo;
    // Without a client logo the picture stays hidden instead of printing an empty frame.
    logo->visible = !logo->image.isNull();
    // The title line shows for consolidated and group scopes, and for an entity only when
    // cabecalhoNomeiaEntidade returns false.
    r.find<Label>(QStringLiteral("tit"))->visible =
        !(escopo == 1 && cabecalhoNomeiaEntidade(m_entidadeCabecalho));
    r.bindPipeline(kPipelineReceitas, &m_ppDBPipeline1);
    r.bindPipeline(kPipelineDespesas, &m_ppDBPipeline2);
    m_cabecalho.vincula(r, m_servicos);
    RBPrint(r, this);
    // The pipelines hold rows only while RBPrint runs; the next OK fills them again from a new
    // computation.
    m_ppDBPipeline1.clear();
    m_ppDBPipeline2.clear();
}

void TFrmFinanceiro::relatorioPreviewFormCreate() {
    Report& r = m_relatorio;
    // The month name is the combo text from position 4 on, uppercased, and the year is the open
    // exercise.
    r.find<Label>(QStringLiteral("Tit2"))->text = QStringLiteral("BALANCETE FINANCEIRO DE ") +
                                                  cbMesRef->currentText().mid(4, 20).toUpper() +
                                                  QStringLiteral(" DE ") + m_servicos.dm().ExercicioAtual;
    const int escopo = REntidadeItemIndex();
    // The title follows the scope: the entity's label, the group's label, or CONSOLIDADO.
    r.find<Label>(QStringLiteral("tit"))->text = escopo == 1   ? LABELEMPRESA->text()
                                                 : escopo == 2 ? LBLGRUPO->text()
                                                               : QStringLiteral("CONSOLIDADO");
}

// Sets up the page, the page header with its boxes and titles, the detail band holding both sides
// and the signature footer; BitBtn1Click later finds elements by the names given here.
void TFrmFinanceiro::montaLayout() {
    Report& r = m_relatorio;
    r.name = QStringLiteral("BALANCETE FINANCEIRO");
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    // These four margins of 6.35 are what kLargura is derived from; changing them shifts every
    // page-wide element.
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r.pipeline = kPipelineCliente;
    r.blankWhenEmpty = true;

    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 40;
    elementoTexto<Label>(cab, QStringLiteral("Tit2"), {0, 1, kLargura, 5}, fonteRelatorio(11, true),
                         HAlign::Center)
        ->text = QStringLiteral("BALANCETE FINANCEIRO");
    auto* pagina = elementoTexto<SystemField>(cab, QStringLiteral("ppPagina"), {kLargura - 40, 1, 40, 4},
                                              fonteRelatorio(7), HAlign::Right);
    pagina->variable = SystemVariable::PageOfPages;
    pagina->format = QStringLiteral("Pag. {N:00} de {M:00}");
    cab.add<Box>(QStringLiteral("ppQuadroCabecalho"), {0, 7, kLargura, 19});
    elementoTexto<Label>(cab, QStringLiteral("ppRotExercicio"), {2, 8, 18, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("Exercício:");
    auto* exercicio = elementoTexto<DataField>(cab, QStringLiteral("ppExercicio"), {20, 8, 12, 4},
                                               fonteRelatorio(7, true), HAlign::Left);
    exercicio->pipeline = kPipelineCliente;
    exercicio->field = QStringLiteral("MEXER");
    auto* logo = cab.add<Picture>(QStringLiteral("ppLogo"), {kLargura - 24, 7.5, 22, 18});
    logo->visible = false;
    elementoTexto<Label>(cab, QStringLiteral("tit"), {35, 8, kLargura - 70, 4}, fonteRelatorio(8, true),
                         HAlign::Center);
    const char* const campos[] = {"NOME_ENTIDADE", "ENDERECO_ENTIDADE", "CNPJ_ENTIDADE"};
    const char* const nomes[] = {"ppNomeEntidade", "ppEnderecoEntidade", "ppCnpjEntidade"};
    for (int k = 0; k < 3; ++k) {
        // The name line uses size 9 bold and the other two size 7, stacked at 12.5, 16.7 and 20.9
        // inside the header box.
        auto* f =
            elementoTexto<DataField>(cab, QString::fromLatin1(nomes[k]), {2, 12.5 + 4.2 * k, kLargura - 4, 4},
                                     fonteRelatorio(k == 0 ? 9 : 7, k == 0), HAlign::Center);
        f->pipeline = kPipelineCabecalho;
        f->field = QString::fromLatin1(campos[k]);
    }
    const struct {
        const char* legenda;
        const Lado* lado;
        double largura;
    } lados[] = {{"R E C E I T A", &kReceitas, 100}, {"D E S P E S A", &kDespesas, 89.4}};
    for (int k = 0; k < 2; ++k) {
        const Lado& l = *lados[k].lado;
        const QString s = k == 0 ? QString() : QStringLiteral("1");
        auto* quadro = cab.add<Box>(QStringLiteral("ppQuadroTitulos") + s, {l.x, 27, lados[k].largura, 12});
        quadro->fill = corSilver();
        elementoTexto<Label>(cab, QStringLiteral("ppLegenda") + s, {l.x, 28, lados[k].largura, 5},
                             fonteRelatorio(9, true), HAlign::Center)
            ->text = QString::fromLatin1(lados[k].legenda);
        // The titles are placed at the side's edge plus the column offset, so they line up over
        // the subreport columns, which start at the same l.x.
        elementoTexto<Label>(cab, QStringLiteral("ppTituloPeriodo") + s, {l.x + l.periodo, 34, l.wValor, 4},
                             fonteRelatorio(7, true), HAlign::Right)
            ->text = QStringLiteral("PERIODO");
        elementoTexto<Label>(cab, QStringLiteral("ppTituloTotal") + s, {l.x + l.total, 34, l.wValor, 4},
                             fonteRelatorio(7, true), HAlign::Right)
            ->text = QStringLiteral("TOTAL");
    }

    // The two sides, side by side.
    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 5;
    // Both subreports sit in one detail band 5 high, so the revenue and expense lists print side
    // by side.
    montaLado(*det.add<Subreport>(QStringLiteral("SubReceitas"), {kReceitas.x, 0, 100, 5}), kPipelineReceitas,
              kReceitas, QString(), true);
    // montaLado reads only the offsets inside the side, so the expense side is placed by its
    // subreport's own position at kXDespesas.
    montaLado(*det.add<Subreport>(QStringLiteral("SubDespesas"), {kDespesas.x, 0, 89.4, 5}),
              kPipelineDespesas,
              Lado{0, kDespesas.codigo, kDespesas.nome, kDespesas.periodo, kDespesas.total, kDespesas.wCodigo,
                   kDespesas.wNome, kDespesas.wValor},
              QStringLiteral("1"), false);

    // Signatures in the page footer, which skips the first page.
    Band& rod = r.pageFooter();
    rod.name = QStringLiteral("ppFooterBand1");
    rod.height = 30;
    // The date line is filled in BitBtn1Click from the print context before each print.
    rod.printOnFirstPage = false;
    elementoTexto<Label>(rod, QStringLiteral("ppDataAssinatura"), {0, 2, kLargura, 4}, fonteRelatorio(8),
                         HAlign::Center);
    balancete::regioesAssinatura(rod, 14, kLargura);
}

}  // namespace karvo::reports
