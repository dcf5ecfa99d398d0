/*
 * Lists the budget-credit entries of the exercise year for a chosen entity and month, and lets the
 * user type only the court's type of budget change, TIPO_MS, for each one. The two combos feed the
 * query that AbreTabela builds into the dataset m_des. The grid edits m_des, whose update table
 * limits writes to TIPO_MS keyed by NLANC. BtnConfirmaClick hands the pending edits to
 * gravaCorrelacao and reloads on success. FormShow must run before the combos react: they stay
 * disabled until the first load, and their change handler ignores a disabled combo.
 */
#include "config/codes/UDotacao.h"

#include "forms/Botoes.h"
#include "forms/GradeCorrelacao.h"
#include "shell/BaseDados.h"
#include "shell/GridSort.h"
#include "shell/Paths.h"
#include "shell/ui/uAppException.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace karvo::config {

using shell::ui::guarded;

namespace {

// %1: the conditions on the entity and the month.
const QString kLancamentos = QStringLiteral(
    "SELECT   A.nlanc,   a.ficha,   a.decreto,   a.ie,   a.valor,   a.dtlan,   a.tipo_ms,   b.programa AS "
    "Programa,   b.funcao AS Funcao,   b.subfuncao AS Subfuncao,   b.projativ AS ProjAtiv,   b.catec AS "
    "Catec FROM   DESALD A   INNER JOIN DESDIS B ON B.FICHA = A.FICHA   INNER JOIN TABEMPRESA C ON "
    "C.EMPRESA = B.EMPRESA WHERE   EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) %1ORDER "
    "BY  1,2,3,4 ");

// The columns the ficha lends the entries: shown, never sorted on.
const QStringList kDaFicha{QStringLiteral("PROGRAMA"), QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                           QStringLiteral("PROJATIV"), QStringLiteral("CATEC")};

}  // namespace

TFrmDotacao::TFrmDotacao(shell::TDM& dm, QWidget* parent) : Janela(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmDotacao"));
    setWindowTitle(QStringLiteral("TCE - MS"));
    // Only the court's type is ever written, and only by the entry's key.
    m_des.setUpdateTable(
        {QStringLiteral("DESALD"), {QStringLiteral("NLANC")}, {QStringLiteral("TIPO_MS")}, {}});

    auto* titulo =
        forms::faixaTitulo(QStringLiteral("Parametrizar Tipo de Alteração Orçamentária para Dotação"), this);
    // Disabled until FormShow has filled it, so that filling it does not fire a reload through the
    // handler below.
    ComboTipoENT = new QComboBox(this);
    ComboTipoENT->setObjectName(QStringLiteral("ComboTipoENT"));
    ComboTipoENT->setMinimumWidth(380);
    ComboTipoENT->setEnabled(false);
    ComboMes = new QComboBox(this);
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    ComboMes->addItems(
        {QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
         QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
         QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
         QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")});
    // With no month chosen, AbreTabela adds no month condition, so every month of the exercise is
    // listed until FormShow restores the saved month.
    ComboMes->setCurrentIndex(-1);
    ComboMes->setEnabled(false);

    Dbxml = new forms::TDataGrid(&m_des, this);
    Dbxml->setObjectName(QStringLiteral("Dbxml"));
    Dbxml->setColumns({{QStringLiteral("NLANC"), {}},
                       {QStringLiteral("FICHA"), {}},
                       {QStringLiteral("DECRETO"), {}},
                       {QStringLiteral("IE"), {}},
                       {QStringLiteral("VALOR"), {}},
                       {QStringLiteral("DTLAN"), {}},
                       {QStringLiteral("TIPO_MS"), {}},
                       {QStringLiteral("PROGRAMA"), QStringLiteral("Programa")},
                       {QStringLiteral("FUNCAO"), QStringLiteral("Funcao")},
                       {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfuncao")},
                       {QStringLiteral("PROJATIV"), QStringLiteral("ProjAtiv")},
                       {QStringLiteral("CATEC"), QStringLiteral("Catec")}});
    // Every shown column except TIPO_MS is read-only, so the grid can change only the one field
    // the update table writes.
    QStringList leitura{QStringLiteral("NLANC"), QStringLiteral("FICHA"), QStringLiteral("DECRETO"),
                        QStringLiteral("IE"),    QStringLiteral("VALOR"), QStringLiteral("DTLAN")};
    leitura << kDaFicha;
    Dbxml->setEditable(true, leitura);
    // Sorting goes through the title-click handler below instead, which keeps the ficha columns
    // out of the order.
    Dbxml->setSortOnTitleClick(false);

    auto* rodape = new QLabel(QStringLiteral("Esta correlação é referente ao arquivo AOC"), this);
    rodape->setObjectName(QStringLiteral("LbRodape"));
    BtnConfirma = forms::botaoBarra(this, QStringLiteral("Gravar"), QStringLiteral("BtnConfirma"),
                                    QStyle::SP_DialogSaveButton);
    BtnFechar = forms::botaoBarra(this, QStringLiteral("Fechar"), QStringLiteral("BtnFechar"),
                                  QStyle::SP_DialogCloseButton);

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    escolha->addWidget(ComboTipoENT, 1);
    escolha->addWidget(new QLabel(QStringLiteral("Período"), this));
    escolha->addWidget(ComboMes);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(rodape, 1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(escolha);
    layout->addWidget(Dbxml, 1);
    layout->addLayout(botoes);
    resize(980, 600);

    // Both combos reload on change, but only while enabled. FormShow changes them while they are
    // disabled, so its programmatic changes cost a single query.
    for (QComboBox* lista : {ComboTipoENT, ComboMes})
        connect(lista, &QComboBox::currentIndexChanged, this, [this, lista] {
            if (lista->isEnabled())
                guarded([this] { AbreTabela(); }, this);
        });
    connect(Dbxml, &forms::TDataGrid::titleClicked, this, [this](int coluna) {
        const QString campo = Dbxml->fieldOfColumn(coluna);
        // Ignored when the click maps to no field, hits a column that comes from the joined ficha,
        // or no list is open yet.
        if (campo.isEmpty() || kDaFicha.contains(campo.toUpper()) || !m_des.isActive())
            return;
        shell::ORDENA_GRID(m_des, campo);
        Dbxml->showCurrentRow();
    });
    connect(BtnConfirma, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnConfirmaClick(); }, this); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { guarded([this] { BtnFecharClick(); }, this); });
}

TFrmDotacao::~TFrmDotacao() = default;

void TFrmDotacao::FormShow() {
    ComboTipoENT->setEnabled(false);
    ComboMes->setEnabled(false);
    forms::preencheEntidades(ComboTipoENT, m_dm);
    // A saved position outside 0..11 leaves no month chosen; for example, both -1 and 12 give
    // index -1.
    const int mes = forms::posicaoMesSalva(shell::CaminhoDB(QStringLiteral("D")));
    ComboMes->setCurrentIndex(mes >= 0 && mes < ComboMes->count() ? mes : -1);
    AbreTabela();
    ComboTipoENT->setEnabled(true);
    ComboMes->setEnabled(true);
}

void TFrmDotacao::AbreTabela() {
    QString condicoes;
    QVariantList valores;
    // Each condition is appended together with its parameter, in the same order, so the ? marks
    // line up. With no entity chosen, every entity is listed.
    if (const std::optional<int> entidade = forms::entidadeEscolhida(ComboTipoENT)) {
        condicoes += QStringLiteral(" AND C.EMPRESA = ? ");
        valores << *entidade;
    }
    if (ComboMes->currentIndex() >= 0) {
        condicoes += QStringLiteral(" AND EXTRACT(MONTH FROM A.DTLAN) = ? ");
        // The combo is zero-based and its items run from January to December, so index 2 ("03 -
        // MARÇO") becomes month 3.
        valores << ComboMes->currentIndex() + 1;
    }
    // The connection, command and parameters are set anew on each call, so a change of filter
    // always reruns the query with the current combo values.
    m_des.close();
    m_des.setConnection(&m_dm.Conexao());
    // Each condition starts with AND and ends with a space, and the template has a space before
    // %1. With no conditions, the WHERE ends at the year test and ORDER BY still follows a space.
    m_des.setCommandText(kLancamentos.arg(condicoes));
    m_des.clearParams();
    m_des.setParams(valores);
    m_des.open();
    m_des.first();
    Dbxml->showCurrentRow();
}

void TFrmDotacao::BtnConfirmaClick() {
    // On a refused save the list is not reloaded, so the edits the user typed stay in the grid.
    if (!forms::gravaCorrelacao(m_dm, m_des, this))
        return;
    BtnFechar->setEnabled(true);
    AbreTabela();
}

void TFrmDotacao::BtnFecharClick() {
    close();
}

}  // namespace karvo::config
