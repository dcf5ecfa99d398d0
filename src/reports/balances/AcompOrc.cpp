/*
 * Runs a dialog for printing budget follow-up by ficha. It takes a reference date, an optional
 * unit code and an entity scope of consolidated, one entity or a group. On Imprimir, it reads each
 * budget ficha of that unit and scope together with eight per-ficha sums as of the date.
 * FichaAcompanhamento combines those sums into three balances, and each ficha becomes a row of the
 * m_dbpFichas pipeline. m_relatorio, laid out once in the constructor and grouped by unit and then
 * by project or activity, is then printed. BuscaEscopo handles the entity and group lookups.
 */
#include "reports/balances/AcompOrc.h"

#include "forms/DateEdit.h"
#include "forms/FormKeys.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/EscopoEntidade.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/common/SaidaCodigo.h"
#include "reports/lookups/Localizadespesa.h"
#include "reports/monthly/FamiliaMensal.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/uAppException.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace karvo::reports {

using namespace karvo::report;
using ui::MessageBox;

namespace {

// Only the fichas pipeline is bound in this file, at print time. The header's entity lines read
// Dados_Cabecalho, and the exercise field reads DbpCliente.
const QString kPipelineFichas = QStringLiteral("DbpFichas");
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineCliente = QStringLiteral("DbpCliente");

constexpr double kLargura = 266.7;  // Letter landscape less its margins
// Used by the detail rows; the unit footer sums use mascaraValor() instead.
const QString kMascaraDetalhe = QStringLiteral("#,##0.00");

// The amount columns: field, first and second title line, left edge.
struct ColunaValor {
    const char* campo;
    const char* titulo1;
    const char* titulo2;
    double x;
};
constexpr double kLarguraValor = 21.5;
// Each column is 21.5 wide and starts 22 after the previous one, leaving a gap of 0.5. PAGO at
// 245.2 ends at 245.2 + 21.5 = 266.7, the right edge kLargura.
const ColunaValor kValores[] = {
    {"DOTAC", "DOTAÇÃO", "INICIAL", 72},   {"ALTERMAIS", "ALTER (+)", "", 94},
    {"ALTERMENOS", "ALTER (-)", "", 116},  {"SALDODOT", "SALDO", "DOTAÇÃO", 138},
    {"TOTRESERVA", "RESERVA", "", 160},    {"EMPENHO", "EMPENHO", "", 182},
    {"SALDO", "SALDO", "DA DOTAÇÃO", 204}, {"LIQUIDADO", "LIQUIDADO", "", 226},
    {"PAGO", "PAGO", "", 245.2},
};

// These are the pipeline's field names, and their order must match the order of values passed to
// addRow in BtnImprimirClick: eighteen fields, ending with the three computed balances.
const QStringList kCampos{
    QStringLiteral("FICHA"),     QStringLiteral("NOME"),       QStringLiteral("DOTAC"),
    QStringLiteral("CODLO"),     QStringLiteral("UNIDADE"),    QStringLiteral("NOMEACAO"),
    QStringLiteral("PROJATIV"),  QStringLiteral("ALTERMAIS"),  QStringLiteral("ALTERMENOS"),
    QStringLiteral("RESERVA"),   QStringLiteral("RESERVAEMP"), QStringLiteral("EMPENHO"),
    QStringLiteral("EMPENHORD"), QStringLiteral("LIQUIDADO"),  QStringLiteral("PAGO"),
    QStringLiteral("SALDODOT"),  QStringLiteral("TOTRESERVA"), QStringLiteral("SALDO")};

// The value each absent sum falls back to in the balance arithmetic.
Decimal zero() {
    return Decimal(0, 2);
}

Decimal ou0(const std::optional<Decimal>& v) {
    return v ? *v : zero();
}

// Absent sums become a null QVariant instead of zero, so the row keeps "no movement" apart from a
// summed zero.
QVariant valor(const std::optional<Decimal>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Returns nothing for NULL. A value that is already a Decimal is used as is. Any other value is
// parsed from its text.
std::optional<Decimal> decimal(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::parseLenient(v.toString());
}

void informa(const QString& texto, QWidget* parent) {
    MessageBox::information(QStringLiteral("Atenção"), texto, parent);
}

// The eight sums by ficha on the date, each with the date bound once.
const char* const kSomaAlterMais =
    "SELECT DESALD.FICHA, SUM(DESALD.VALOR) AS TOTAL FROM DESALD "
    "WHERE DESALD.VALOR > 0 AND DESALD.DTLAN <= ? GROUP BY DESALD.FICHA";
const char* const kSomaAlterMenos =
    "SELECT DESALD.FICHA, SUM(DESALD.VALOR) AS TOTAL FROM DESALD "
    "WHERE DESALD.VALOR < 0 AND DESALD.DTLAN <= ? GROUP BY DESALD.FICHA";
const char* const kSomaReserva =
    "SELECT RESERVA.FICHA, SUM(RESERVA.VALOR) AS TOTAL FROM RESERVA WHERE RESERVA.DATA <= ? "
    "GROUP BY RESERVA.FICHA";
const char* const kSomaReservaEmpenhada =
    "SELECT A.FICHA, SUM(A.VADEM) AS TOTAL FROM CALCULA_SITUACAO(?) A "
    "INNER JOIN DESPES ON DESPES.PKEMP = A.PKEMP WHERE DESPES.RESERVA IS NOT NULL GROUP BY A.FICHA";
// RD commitments are summed apart. They count toward totReserva, while commitment, liquidated and
// paid all exclude them.
const char* const kSomaEmpenhoRD =
    "SELECT FICHA, SUM(VADEM) AS TOTAL FROM CALCULA_SITUACAO(?) WHERE TPEM = 'RD' GROUP BY FICHA";
const char* const kSomaEmpenho =
    "SELECT FICHA, SUM(VADEM) AS TOTAL FROM CALCULA_SITUACAO(?) WHERE TPEM <> 'RD' GROUP BY FICHA";
const char* const kSomaLiquidado =
    "SELECT FICHA, SUM(VALIQ) AS TOTAL FROM CALCULA_SITUACAO(?) WHERE TPEM <> 'RD' GROUP BY FICHA";
const char* const kSomaPago =
    "SELECT FICHA, SUM(VAPAG) AS TOTAL FROM CALCULA_SITUACAO(?) WHERE TPEM <> 'RD' GROUP BY FICHA";

}  // namespace

// Allocation changes are added as summed, so the negative changes already subtract. For example,
// 1000 + 200 + (-50) = 1150.
Decimal FichaAcompanhamento::saldoDot() const {
    return dotac + ou0(alterMais) + ou0(alterMenos);
}

// For example, reserved 300, reserve already committed 100 and RD commitments 40 give 300 - 100 +
// 40 = 240.
Decimal FichaAcompanhamento::totReserva() const {
    return ou0(reserva) - ou0(reservaEmp) + ou0(empenhoRD);
}

// Continuing the example with a commitment of 500: 1150 - 240 - 500 = 410.
Decimal FichaAcompanhamento::saldo() const {
    return saldoDot() - totReserva() - ou0(empenho);
}

TFrmAcompOrc::TFrmAcompOrc(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                           QWidget* owner)
    : QDialog(owner), m_servicos(servicos), m_contexto(contexto) {
    setWindowTitle(QStringLiteral("Acompanhamento Orçamentário"));
    // The pipeline gets its field list before any rows can be added.
    m_dbpFichas.setFields(kCampos);
    montaTela();
    // The layout is built once here. Every later print only fills rows and sets the few labels
    // found by name.
    montaLayout();
}

TFrmAcompOrc::~TFrmAcompOrc() = default;

// Builds the dialog on the stack. It runs it through the given modal runner when one is set,
// otherwise through exec. The dialog is destroyed when this returns.
void TFrmAcompOrc::abre(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, int,
                        QWidget* owner, const ExecutaModal& modal) {
    TFrmAcompOrc janela(servicos, contexto, owner);
    janela.setModalRunner(modal);
    if (modal)
        modal(janela);
    else
        janela.exec();
}

void TFrmAcompOrc::montaTela() {
    auto* raiz = new QVBoxLayout(this);

    auto* linha = new QHBoxLayout;
    auto* caixaData = new QGroupBox(QStringLiteral("Data de Referência"), this);
    auto* ld = new QHBoxLayout(caixaData);
    Dataref = new forms::TDateEdit(caixaData);
    ld->addWidget(Dataref);
    linha->addWidget(caixaData);
    auto* unidade = new QGroupBox(QStringLiteral("Unidade"), this);
    auto* lu = new QHBoxLayout(unidade);
    Editlocal = new QLineEdit(unidade);
    // Seven digits with '_' as the blank, which filtroUnidade strips out again.
    Editlocal->setInputMask(QStringLiteral("9999999;_"));
    btnpesqsubuni = new QToolButton(unidade);
    btnpesqsubuni->setText(QStringLiteral("..."));
    btnpesqsubuni->setToolTip(QStringLiteral("Consulta tabela de Unidade/SubUnidade"));
    lu->addWidget(Editlocal);
    lu->addWidget(btnpesqsubuni);
    linha->addWidget(unidade);
    raiz->addLayout(linha);

    // EscopoEntidade builds the scope panel, and expoe hands its inner widgets back into the named
    // members used by the handlers and by BtnImprimirClick.
    m_escopo = new EscopoEntidade(
        QStringLiteral("  Escolha o Tipo de Filtro para Entidade   "),
        {QStringLiteral("Consolidado"), QStringLiteral("Entidade"), QStringLiteral("Grupo")}, this);
    m_escopo->expoe(REntidade, PAINELEMPRESA, Editempresa, SpeedButton4, LABELEMPRESA, PAINELGRUPO, Edgrupo,
                    spGrupo, LBLGRUPO);
    LABELEMPRESA->setText(QStringLiteral("???"));
    raiz->addWidget(m_escopo);
    // Created after the scope panel exists, since it works on that panel. It shares m_modal and
    // m_saindo with this dialog.
    m_busca = std::make_unique<BuscaEscopo>(m_servicos.dm(), *m_escopo, this, m_modal, m_saindo);

    auto* botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btncancel = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    raiz->addLayout(botoes);
    // Fixed to the size the layout asks for once all widgets are in.
    setFixedSize(sizeHint());

    for (QLineEdit* e : {Editlocal, Edgrupo, Editempresa})
        forms::moveFocusWithKeys(e);
    connect(Editempresa, &QLineEdit::editingFinished, this, [this] { editempresaExit(); });
    connect(Edgrupo, &QLineEdit::editingFinished, this, [this] { edgrupoExit(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(spGrupo, &QToolButton::clicked, this, [this] { spGrupoClick(); });
    // The unit lookup and the print run inside shell::ui::guarded, unlike the scope handlers
    // above.
    connect(btnpesqsubuni, &QToolButton::clicked, this,
            [this] { shell::ui::guarded([this] { btnpesqsubuniClick(); }, this); });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { shell::ui::guarded([this] { BtnImprimirClick(); }, this); });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFrmAcompOrc::REntidadeItemIndex() const {
    return m_escopo->itemIndex();
}

void TFrmAcompOrc::setREntidadeItemIndex(int item) {
    m_escopo->setItemIndex(item);
}

void TFrmAcompOrc::editempresaExit() {
    m_busca->saidaEmpresa();
}

void TFrmAcompOrc::edgrupoExit() {
    m_busca->saidaGrupo();
}

void TFrmAcompOrc::SpeedButton4Click() {
    m_busca->pesquisaEmpresa();
}

void TFrmAcompOrc::spGrupoClick() {
    m_busca->pesquisaGrupo();
}

// Opens the unit lookup and copies the chosen CODLO into Editlocal only when the lookup is
// accepted.
void TFrmAcompOrc::btnpesqsubuniClick() {
    TFrmLocalizadespesa pesquisa(m_servicos.dm(), 3, this);
    const QVariantMap param =
        primeiraLinha(m_servicos.dm(), QStringLiteral("SELECT TAMORGAO FROM PARAMORC"), {});
    // A TAMORGAO below 3 (including a missing value, which reads as 0) selects the six-digit mask;
    // anything else selects seven digits.
    const bool curto = param.value(QStringLiteral("TAMORGAO")).toInt() < 3;
    pesquisa.setMascaraCodigo(curto ? QStringLiteral("999999") : QStringLiteral("9999999"));
    pesquisa.setComando(QStringLiteral("SELECT * FROM TABUNIDADE ORDER BY PODER,ORGAO,UNIDADE"));
    if (executaModal(pesquisa) == QDialog::Accepted)
        Editlocal->setText(pesquisa.valor(QStringLiteral("CODLO")).toString());
}

// For example, "123____" becomes "123" and adds " AND DESDIS.CODLO = ?" bound to "123". An
// all-blank "_______" becomes empty and adds no condition, so every unit prints.
shell::SqlCondition TFrmAcompOrc::filtroUnidade(const QString& unidade) {
    shell::SqlCondition c;
    QString codigo = unidade;
    codigo.remove(u'_');
    codigo = codigo.trimmed();
    if (codigo.isEmpty())
        return c;
    c.sql = QStringLiteral(" AND DESDIS.CODLO = ?");
    c.params << codigo;
    return c;
}

// Each sum runs in its own read-only transaction, bound only to the reference date. Rows whose
// ficha or total is NULL are skipped, so a missing ficha later reads as no movement.
QHash<int, Decimal> TFrmAcompOrc::somas(const QString& sql, const QDate& referencia) {
    db::Connection& c = m_servicos.dm().Conexao();
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement s(c, sql);
    s.execute(tr, {referencia});
    QHash<int, Decimal> out;
    while (s.next()) {
        const QVariant ficha = s.value(0);
        if (ficha.isNull())
            continue;
        if (const auto v = decimal(s.value(1)))
            out.insert(ficha.toInt(), *v);
    }
    tr.commit();
    return out;
}

// The order of steps matters. The entity and date checks can return before anything is read, and
// the labels are set before the rows are loaded.
void TFrmAcompOrc::BtnImprimirClick() {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();
    dm.ConexaoViva();  // the window may have stood open across a server restart
    const int escopo = REntidadeItemIndex();

    // 1. The scope's condition; an entity print needs its entity.
    shell::SqlCondition entidade;
    m_entidadeCabecalho = 0;
    // Only the entity scope refuses an empty code. A group scope with an empty group adds no
    // condition and prints like consolidated. A group with no companies shows the notice and then
    // also goes on without an entity condition.
    if (escopo == kEntidade) {
        if (Editempresa->text().trimmed().isEmpty()) {
            MessageBox::show({QMessageBox::Warning,
                              QStringLiteral("Atenção"),
                              QStringLiteral("Empresa deve ser informada!"),
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             this);
            return;
        }
        // m_entidadeCabecalho stays 0 unless the scope is a single entity, and it is passed to
        // Retorna_Entidade for the header.
        m_entidadeCabecalho = shell::codigoEntidade(Editempresa->text()).toInt();
        entidade = filtroEmpresas({m_entidadeCabecalho}, false, QStringLiteral("DESDIS"));
    } else if (escopo == kGrupo && !Edgrupo->text().trimmed().isEmpty()) {
        const QList<int> empresas = m_servicos.EmpresasDoGrupo(Edgrupo->text().trimmed());
        if (empresas.isEmpty())
            informa(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"), this);
        else
            entidade = filtroEmpresas(empresas, true, QStringLiteral("DESDIS"));
    }

    // 2. The date.
    const std::optional<QDate> referencia = Dataref->date();
    // Without a date nothing is read; focus returns to the date editor.
    if (!referencia) {
        informa(QStringLiteral("Informe a data de Referência!!!"), this);
        Dataref->edit()->setFocus();
        return;
    }

    // 3. Header of the chosen scope, signatures, date line, group name.
    m_servicos.Retorna_Entidade(m_entidadeCabecalho);
    balancete::mostraRegioes(r, m_contexto);
    // These labels are found by the names montaLayout gave them, and the constructor always runs
    // montaLayout, so renaming them there must be mirrored here.
    r.find<Label>(QStringLiteral("ppDataAssinatura"))->text = m_contexto.vsDataAssinatura;
    auto* grupo = r.find<Label>(QStringLiteral("ppLabel20"));
    grupo->visible = escopo == kGrupo;
    grupo->text = escopo == kGrupo ? LBLGRUPO->text() : QString();
    r.find<Label>(QStringLiteral("ppLbData"))->text = Dataref->text();

    // 4. The budget fichas of the unit and scope: an extra-budgetary ficha may be classified like a
    // budget line (the carried-over commitments'), but it has no allocation to follow.
    shell::SqlCondition condicoes = filtroUnidade(Editlocal->text());
    condicoes.sql += entidade.sql;
    condicoes.params += entidade.params;
    // The unit condition comes first and the entity condition second, in the same order as
    // condicoes.params. The ORDER BY leads with DESDIS.CODLO, which is the unit group's break
    // field in the layout.
    const QString sql =
        QStringLiteral(
            "SELECT DESDIS.FICHA, DESDIS.PROJATIV || ' ' || TABACAO.NOME AS NOMEACAO, DESDIS.PROJATIV, "
            "TABCATEC.NOME, DESDIS.DOTAC, DESDIS.CODLO, TABUNIDADE.NOME AS UNIDADE FROM DESDIS "
            "INNER JOIN TABCATEC ON TABCATEC.CATEC = DESDIS.CATEC "
            "INNER JOIN TABUNIDADE ON DESDIS.PODER = TABUNIDADE.PODER AND DESDIS.ORGAO = TABUNIDADE.ORGAO "
            "AND DESDIS.UNIDADE = TABUNIDADE.UNIDADE "
            "INNER JOIN TABACAO ON TABACAO.PROJATIV = DESDIS.PROJATIV AND TABACAO.ACAO = DESDIS.ACAO "
            "WHERE DESDIS.FICHA IS NOT NULL AND DESDIS.EXTRA = 'N'") +
        condicoes.sql + QStringLiteral(" ORDER BY DESDIS.CODLO, DESDIS.CFPRO, DESDIS.FICHA, DESDIS.CATEC");

    // 5. The sums on the date, read anew at every print.
    const QHash<int, Decimal> alterMais = somas(QString::fromLatin1(kSomaAlterMais), *referencia);
    const QHash<int, Decimal> alterMenos = somas(QString::fromLatin1(kSomaAlterMenos), *referencia);
    const QHash<int, Decimal> reserva = somas(QString::fromLatin1(kSomaReserva), *referencia);
    const QHash<int, Decimal> reservaEmp = somas(QString::fromLatin1(kSomaReservaEmpenhada), *referencia);
    const QHash<int, Decimal> empenhoRD = somas(QString::fromLatin1(kSomaEmpenhoRD), *referencia);
    const QHash<int, Decimal> empenho = somas(QString::fromLatin1(kSomaEmpenho), *referencia);
    const QHash<int, Decimal> liquidado = somas(QString::fromLatin1(kSomaLiquidado), *referencia);
    const QHash<int, Decimal> pago = somas(QString::fromLatin1(kSomaPago), *referencia);
    // Returns nothing when the ficha has no entry in the given sum.
    auto busca = [](const QHash<int, Decimal>& h, int ficha) {
        const auto it = h.constFind(ficha);
        return it == h.constEnd() ? std::optional<Decimal>() : std::optional<Decimal>(*it);
    };

    // Both lists are cleared so that a second print from the same open dialog starts empty.
    m_fichas.clear();
    m_dbpFichas.clear();
    {
        db::Connection& c = dm.Conexao();
        db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, sql);
        s.execute(tr, condicoes.params);
        while (s.next()) {
            const QVariantMap row = shell::rowValues(s);
            FichaAcompanhamento f;
            f.ficha = row.value(QStringLiteral("FICHA")).toInt();
            // A NULL or unreadable allocation counts as zero, so the ficha still prints with its
            // balances.
            f.dotac = ou0(decimal(row.value(QStringLiteral("DOTAC"))));
            f.alterMais = busca(alterMais, f.ficha);
            f.alterMenos = busca(alterMenos, f.ficha);
            f.reserva = busca(reserva, f.ficha);
            f.reservaEmp = busca(reservaEmp, f.ficha);
            f.empenho = busca(empenho, f.ficha);
            f.empenhoRD = busca(empenhoRD, f.ficha);
            f.liquidado = busca(liquidado, f.ficha);
            f.pago = busca(pago, f.ficha);
            m_fichas << f;
            // The values follow kCampos exactly; the last three come from the FichaAcompanhamento
            // methods.
            m_dbpFichas.addRow({f.ficha, row.value(QStringLiteral("NOME")), QVariant::fromValue(f.dotac),
                                row.value(QStringLiteral("CODLO")), row.value(QStringLiteral("UNIDADE")),
                                row.value(QStringLiteral("NOMEACAO")), row.value(QStringLiteral("PROJATIV")),
                                valor(f.alterMais), valor(f.alterMenos), valor(f.reserva),
                                valor(f.reservaEmp), valor(f.empenho), valor(f.empenhoRD), valor(f.liquidado),
                                valor(f.pago), QVariant::fromValue(f.saldoDot()),
                                QVariant::fromValue(f.totReserva()), QVariant::fromValue(f.saldo())});
        }
        tr.commit();
    }

    // 6. Print, or say there is nothing; the window stays open.
    if (m_fichas.isEmpty()) {
        informa(QStringLiteral("Nada a imprimir!"), this);
        return;
    }
    // The pipeline is bound and the header data linked just before printing. Afterwards the rows
    // are cleared, while m_fichas keeps its contents until the next print.
    r.bindPipeline(kPipelineFichas, &m_dbpFichas);
    m_cabecalho.vincula(r, m_servicos);
    RBPrint(r, this);
    m_dbpFichas.clear();
}

void TFrmAcompOrc::montaLayout() {
    Report& r = m_relatorio;
    r.name = QStringLiteral("ACOMPANHAMENTO ORÇAMENTÁRIO");
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Landscape;
    // Letter landscape is 279.4 wide, and 279.4 - 2 * 6.35 gives the 266.7 of kLargura.
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r.pipeline = kPipelineFichas;

    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 26;
    elementoTexto<Label>(cab, QStringLiteral("ppTitulo"), {0, 1, kLargura, 5}, fonteRelatorio(11, true),
                         HAlign::Center)
        ->text = QStringLiteral("ACOMPANHAMENTO ORÇAMENTÁRIO");
    // Sits at the left on the same line as the centred title.
    elementoTexto<Label>(cab, QStringLiteral("ppRotExercicio"), {0, 1, 20, 4}, fonteRelatorio(8, true),
                         HAlign::Left)
        ->text = QStringLiteral("Exercício:");
    auto* exercicio = elementoTexto<DataField>(cab, QStringLiteral("ppExercicio"), {20, 1, 14, 4},
                                               fonteRelatorio(8, true), HAlign::Left);
    exercicio->pipeline = kPipelineCliente;
    exercicio->field = QStringLiteral("MEXER");
    const char* const campos[] = {"NOME_ENTIDADE", "ENDERECO_ENTIDADE", "CNPJ_ENTIDADE"};
    const char* const nomes[] = {"ppNomeEntidade", "ppEnderecoEntidade", "ppCnpjEntidade"};
    // The three entity lines sit at y 7, 11.5 and 16. The first is 10 pt bold and the other two 8
    // pt.
    for (int k = 0; k < 3; ++k) {
        auto* f = elementoTexto<DataField>(cab, QString::fromLatin1(nomes[k]), {0, 7 + 4.5 * k, kLargura, 4},
                                           fonteRelatorio(k == 0 ? 10 : 8, k == 0), HAlign::Center);
        f->pipeline = kPipelineCabecalho;
        f->field = QString::fromLatin1(campos[k]);
    }
    // Right-aligned over the last 100 of the width and hidden until a group print sets its text
    // and makes it visible.
    auto* grupo = elementoTexto<Label>(cab, QStringLiteral("ppLabel20"), {kLargura - 100, 20.5, 100, 4},
                                       fonteRelatorio(8, false, true), HAlign::Right);
    grupo->visible = false;

    // Each unit on a page of its own, its totals at its end.
    Group& unidade = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODLO"));
    unidade.startOnNewPage = true;
    Band& gh = unidade.header();
    gh.name = QStringLiteral("ppGroupHeaderBand1");
    gh.height = 21;
    elementoTexto<Label>(gh, QStringLiteral("ppRotData"), {0, 1, 36, 4}, fonteRelatorio(8, true),
                         HAlign::Left)
        ->text = QStringLiteral("Data de Referência:");
    elementoTexto<Label>(gh, QStringLiteral("ppLbData"), {36, 1, 30, 4}, fonteRelatorio(8), HAlign::Left);
    elementoTexto<Label>(gh, QStringLiteral("ppRotUnidade"), {0, 5.5, 42, 4}, fonteRelatorio(8, true),
                         HAlign::Left)
        ->text = QStringLiteral("Unidade Orçamentária:");
    elementoTexto<DataField>(gh, QStringLiteral("ppCodlo"), {42, 5.5, 18, 4}, fonteRelatorio(8, true),
                             HAlign::Left)
        ->field = QStringLiteral("CODLO");
    elementoTexto<DataField>(gh, QStringLiteral("ppUnidade"), {60, 5.5, 150, 4}, fonteRelatorio(8, true),
                             HAlign::Left)
        ->field = QStringLiteral("UNIDADE");
    // A grey box from y 11 to 20.5 behind the column titles, just inside the band's height of 21.
    auto* quadro = gh.add<Box>(QStringLiteral("ppQuadroTitulos"), {0, 11, kLargura, 9.5});
    quadro->fill = corSilver();
    elementoTexto<Label>(gh, QStringLiteral("ppTitFicha"), {0.5, 11.5, 11, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("FICHA");
    elementoTexto<Label>(gh, QStringLiteral("ppTitProjeto"), {12, 11.5, 59, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("PROJETO / ATIVIDADE");
    elementoTexto<Label>(gh, QStringLiteral("ppTitElemento"), {12, 15.5, 59, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("ELEMENTO DE DESPESA");
    for (const ColunaValor& c : kValores) {
        const QString campo = QString::fromLatin1(c.campo);
        elementoTexto<Label>(gh, QStringLiteral("ppTit1") + campo, {c.x, 11.5, kLarguraValor, 4},
                             fonteRelatorio(7, true), HAlign::Right)
            ->text = QString::fromUtf8(c.titulo1);
        // The second title line is only added when it is non-empty, for example not for "ALTER
        // (+)".
        if (*c.titulo2)
            elementoTexto<Label>(gh, QStringLiteral("ppTit2") + campo, {c.x, 15.5, kLarguraValor, 4},
                                 fonteRelatorio(7, true), HAlign::Right)
                ->text = QString::fromUtf8(c.titulo2);
    }
    Band& gf = unidade.footer();
    gf.name = QStringLiteral("ppGroupFooterBand1");
    gf.height = 6;
    gf.add<Line>(QStringLiteral("ppLinhaTotal"), {0, 0.5, kLargura, 0.5})->side = LineSide::Top;
    elementoTexto<Label>(gf, QStringLiteral("ppRotTotal"), {12, 1, 59, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("TOTAL DA UNIDADE");
    // One Calc per amount column on that column's field, giving the unit's totals in its footer.
    for (const ColunaValor& c : kValores) {
        auto* soma = elementoTexto<Calc>(gf, QStringLiteral("ppSoma") + QString::fromLatin1(c.campo),
                                         {c.x, 1, kLarguraValor, 4}, fonteRelatorio(7, true), HAlign::Right);
        soma->field = QString::fromLatin1(c.campo);
        soma->format = mascaraValor();
    }

    // The project or activity, kept together.
    Group& acao = r.addGroup(QStringLiteral("ppGroup2"), QStringLiteral("PROJATIV"));
    acao.keepTogether = true;
    Band& ah = acao.header();
    ah.name = QStringLiteral("ppGroupHeaderBand2");
    ah.height = 5;
    elementoTexto<DataField>(ah, QStringLiteral("ppNomeAcao"), {12, 0.5, 200, 4}, fonteRelatorio(7, true),
                             HAlign::Left)
        ->field = QStringLiteral("NOMEACAO");
    // The footer is named but gets no elements.
    acao.footer().name = QStringLiteral("ppGroupFooterBand2");

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 4.5;
    elementoTexto<DataField>(det, QStringLiteral("ppFicha"), {0.5, 0.25, 11, 4}, fonteRelatorio(7),
                             HAlign::Left)
        ->field = QStringLiteral("FICHA");
    auto* nome = elementoTexto<DataField>(det, QStringLiteral("ppNome"), {12, 0.25, 59, 4}, fonteRelatorio(7),
                                          HAlign::Left);
    nome->field = QStringLiteral("NOME");
    nome->wrap = WrapMode::Word;
    nome->autoStretch = true;
    // Detail fields take their element name from their field, with the same x and width as the
    // titles above them.
    for (const ColunaValor& c : kValores) {
        auto* f = elementoTexto<DataField>(det, QString::fromLatin1(c.campo), {c.x, 0.25, kLarguraValor, 4},
                                           fonteRelatorio(7), HAlign::Right);
        f->field = QString::fromLatin1(c.campo);
        f->format = kMascaraDetalhe;
    }

    // Signatures and date line in the page footer, from the second page on.
    Band& rod = r.pageFooter();
    rod.name = QStringLiteral("ppFooterBand1");
    rod.height = 30;
    // The page footer is left off the first page.
    rod.printOnFirstPage = false;
    elementoTexto<Label>(rod, QStringLiteral("ppDataAssinatura"), {0, 2, kLargura, 4}, fonteRelatorio(8),
                         HAlign::Center);
    // The signature regions start at y 14, below the date line, across the full width.
    balancete::regioesAssinatura(rod, 14, kLargura);
}

}  // namespace karvo::reports
