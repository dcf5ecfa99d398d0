/*
 * Builds two fixed report layouts, one for revenue and one for expense, once at construction, and
 * prints the chosen one on demand. Both layouts read from the same row pipeline. SpeedButton1Click
 * asks for the kind and sets up the frame for that layout. It then sums each budget line's values
 * from January up to the context month of the stored exercise year, and replaces each sum with its
 * twelve-month projection before printing. Because the pipeline is shared, its fields and rows are
 * reset on every run before the matching layout prints.
 */
#include "reports/monthly/UMediaFicha.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/monthly/FamiliaMensal.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/FormHelpers.h"

namespace karvo::reports {

using namespace karvo::report;

// Empty until the first click; afterwards it keeps the last answer for every instance.
QString TFrmMediaFicha::VarTIPO;

namespace {

// One column of a layout. The same entry places the header title and the detail field, and campo
// must equal a field name the pipeline is given in SpeedButton1Click.
struct Coluna {
    const char* titulo;
    const char* campo;
    double x;
    double largura;
    HAlign alinhamento;
};

// Revenue columns; their field names are the five set at the revenue branch, with VALOR holding
// the projected sum.
const Coluna kReceita[] = {{"Ficha", "FICHA", 0, 14, HAlign::Right},
                           {"Receita", "CODRE", 16, 28, HAlign::Left},
                           {"Descrição", "NOMRE", 45, 100, HAlign::Left},
                           {"Ent.", "EMPRESA", 146, 10, HAlign::Right},
                           {"Valor", "VALOR", 157, 40, HAlign::Right}};
// Expense columns, narrower so that seven fit across the page; their field names are the seven set
// at the expense branch.
const Coluna kDespesa[] = {
    {"Ficha", "FICHA", 0, 12, HAlign::Right},     {"Categ. Econ.", "CATEC", 14, 24, HAlign::Left},
    {"Descrição", "NOME", 39, 62, HAlign::Left},  {"Ent.", "EMPRESA", 102, 8, HAlign::Right},
    {"Valor", "VALOR", 111, 30, HAlign::Right},   {"Funcional", "CFPRO", 143, 38, HAlign::Left},
    {"Unid.Orç.", "CODLO", 182, 15, HAlign::Left}};

// Fills one report: a page header with the title and a silver bar of column titles, a detail band
// with one field per column, the common footer, and a summary with the report-wide total of VALOR,
// a date line and signatures. sufixo keeps the component names of the two reports apart: empty for
// revenue, "1" for expense.
template <std::size_t N>
void monta(Report& r, const QString& titulo, const QString& sufixo, const Coluna (&colunas)[N],
           RowsPipeline* linhas) {
    r.name = titulo;
    analise::paginaA4(r);
    r.setDataPipeline(linhas);
    r.blankWhenEmpty = true;
    const double L = analise::kLarguraA4;
    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand") + sufixo;
    // cabecalho returns the height its title lines use, so the title bar starts below them.
    const double y = analise::cabecalho(cab, titulo, L, sufixo);
    auto* quadro = cab.add<Box>(QStringLiteral("ppQuadroTitulos") + sufixo, {0, y, L, 5});
    quadro->fill = corSilver();
    for (const Coluna& c : colunas)
        elementoTexto<Label>(cab, QStringLiteral("ppTit") + QString::fromLatin1(c.campo) + sufixo,
                             {c.x, y + 0.5, c.largura, 4}, fonteRelatorio(8, true), c.alinhamento)
            ->text = QString::fromUtf8(c.titulo);
    // The 5-high title bar plus one unit of space under it.
    cab.height = y + 6;

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand") + sufixo;
    det.height = 4.5;
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        auto* f = elementoTexto<DataField>(det, campo + sufixo, {c.x, 0.25, c.largura, 4}, fonteRelatorio(8),
                                           c.alinhamento);
        f->field = campo;
        // Only the money column gets the currency mask.
        if (campo == QLatin1String("VALOR"))
            f->format = mascaraValor();
    }

    analise::rodape(r.pageFooter(), L, sufixo);
    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand") + sufixo;
    // The total is aligned under the VALOR column. For revenue (x 157, width 40), the "Total:"
    // label spans 127 to 156 and the sum spans 157 to 197.
    double valorX = 0, valorW = 0;
    for (const Coluna& c : colunas)
        if (QLatin1String(c.campo) == QLatin1String("VALOR")) {
            valorX = c.x;
            valorW = c.largura;
        }
    elementoTexto<Label>(sum, QStringLiteral("ppRotuloTotal") + sufixo, {valorX - 30, 1.5, 29, 4},
                         fonteRelatorio(8, true), HAlign::Right)
        ->text = QStringLiteral("Total:");
    auto* total = elementoTexto<Calc>(sum, QStringLiteral("ppTotal") + sufixo, {valorX, 1.5, valorW, 4},
                                      fonteRelatorio(8, true), HAlign::Right);
    total->field = QStringLiteral("VALOR");
    // Report scope sums every row of the print, not just one page.
    total->scope = CalcScope::Report;
    total->format = mascaraValor();
    // The date line and the signatures (the second report's regions end in "1").
    elementoTexto<Label>(
        sum, QStringLiteral("ppDataAssinatura") + (sufixo.isEmpty() ? QStringLiteral("1") : sufixo),
        {0, 10, L, 4}, fonteRelatorio(8), HAlign::Center);
    // Signature regions start at 26 inside the 46-high summary.
    balancete::regioesAssinatura(sum, 26, L);
    sum.height = 46;
}

}  // namespace

// Building both layouts here means each click only prepares the frame and loads rows.
TFrmMediaFicha::TFrmMediaFicha(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                               QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner), m_moldura(servicos, contexto) {
    montaReceita();
    montaDespesa();
}

TFrmMediaFicha::~TFrmMediaFicha() = default;

QString TFrmMediaFicha::tituloReceita() {
    return QStringLiteral(
        "TCE MS - BALANCETE ANALÍTICO DA RECEITA - Média Anual dos Valores Arrecadados até o Mês");
}

QString TFrmMediaFicha::tituloDespesa() {
    return QStringLiteral(
        "TCE MS - BALANCETE ANALÍTICO DA DESPESA - Média Anual dos Valores Empenhados até o Mês");
}

void TFrmMediaFicha::montaReceita() {
    monta(m_receita, tituloReceita(), QString(), kReceita, &m_linhas);
}

void TFrmMediaFicha::montaDespesa() {
    monta(m_despesa, tituloDespesa(), QStringLiteral("1"), kDespesa, &m_linhas);
}

// The month is bounded to 1..12, so a context month of 0 divides by 1 (soma * 12), 13 divides by
// 12, and there is never a division by zero.
Decimal TFrmMediaFicha::projecao(const Decimal& soma, int mes) {
    // Multiplied first, rounded once: 100,00 in March gives 400,00.
    return (soma * Decimal::fromInt(12)).divided(Decimal::fromInt(qBound(1, mes, 12)), 2);
}

void TFrmMediaFicha::SpeedButton1Click() {
    // Step 2: the kind; the first button is the expense, any other answer the revenue.
    const auto resposta = shell::ui::ShowMessageEspecial(
        QStringLiteral("Escolha que tipo de Ficha deseja Emitir Abaixo."),
        shell::ui::MsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
        QStringLiteral("Escolha um Tipo"), {QStringLiteral("&Despesa"), QStringLiteral("&Receita")},
        QMessageBox::Yes, m_owner);
    VarTIPO = resposta == QMessageBox::Yes ? QStringLiteral("DESPESA") : QStringLiteral("RECEITA");
    const bool despesa = VarTIPO == QLatin1String("DESPESA");

    shell::TDM& dm = m_servicos.dm();
    const bool grupo = m_contexto.RgEntidade == kGrupo;
    // The suffix passed here matches the one monta gave the chosen layout, so the frame finds its
    // regions; the group name is passed only in group scope.
    m_moldura.prepara(despesa ? m_despesa : m_receita, m_contexto.codEmpresa(),
                      grupo ? m_contexto.NomeGrupo : QString(), {despesa ? QStringLiteral("1") : QString()});

    // Same bounds as projecao, so the months queried and the divisor agree; this value binds the
    // first placeholder.
    const int mes = qBound(1, m_contexto.MesATU.toInt(), 12);
    // The entity condition refers to alias B, the distribution table in both queries, and brings
    // its own parameters.
    const shell::SqlCondition entidades =
        filtroEmpresas(empresasDoEscopo(m_servicos, m_contexto), grupo, QStringLiteral("B"));
    QString sql;
    // The field order must follow the SELECT's column order, because row values are taken by
    // position; VALOR is index 4 in both branches.
    if (despesa) {
        m_linhas.setFields({QStringLiteral("FICHA"), QStringLiteral("CATEC"), QStringLiteral("NOME"),
                            QStringLiteral("EMPRESA"), QStringLiteral("VALOR"), QStringLiteral("CFPRO"),
                            QStringLiteral("CODLO")});
        // One row per line and entity: expense committed in months up to mes of the year stored in
        // CADCLI.MEXER, skipping rows whose EXTRA is not 'N'.
        sql = QStringLiteral(
                  "SELECT A.FICHA, B.CATEC, C.NOME, B.EMPRESA, SUM(A.VADEM), B.CFPRO, B.CODLO "
                  "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                  "INNER JOIN TABCATEC C ON C.CATEC = B.CATEC "
                  "WHERE B.EXTRA = 'N' AND EXTRACT(MONTH FROM A.DATAE) <= ? "
                  "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)") +
              entidades.sql +
              QStringLiteral(
                  " GROUP BY A.FICHA, B.CATEC, C.NOME, B.EMPRESA, B.CFPRO, B.CODLO "
                  "ORDER BY A.FICHA, B.CFPRO");
    } else {
        m_linhas.setFields({QStringLiteral("FICHA"), QStringLiteral("CODRE"), QStringLiteral("NOMRE"),
                            QStringLiteral("EMPRESA"), QStringLiteral("VALOR")});
        sql = QStringLiteral(
                  "SELECT A.FICHA, B.CODRE, C.NOMRE, B.EMPRESA, SUM(A.VAREC) "
                  "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                  "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                  "WHERE B.EXTRA = 'N' AND EXTRACT(MONTH FROM A.DTLAN) <= ? "
                  "AND EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI)") +
              entidades.sql +
              QStringLiteral(" GROUP BY A.FICHA, B.CODRE, C.NOMRE, B.EMPRESA ORDER BY A.FICHA, B.CODRE");
    }
    // Rows left from an earlier run must not reach this print.
    m_linhas.clear();
    {
        db::Connection& c = dm.Conexao();
        db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, sql);
        // mes goes first, matching the month placeholder that comes before the entity condition's
        // own.
        QVariantList valores{mes};
        valores += entidades.params;
        s.execute(tx, valores);
        while (s.next()) {
            QVector<QVariant> linha;
            // 7 columns for expense, 5 for revenue: the counts given to setFields.
            for (int i = 0; i < (despesa ? 7 : 5); ++i)
                linha << s.value(i);
            const QVariant soma = linha[4];
            // A null sum becomes a default Decimal before projection. For example, 300,00 summed
            // by month 3 becomes 1200,00.
            const Decimal total = soma.isNull() ? Decimal() : soma.value<Decimal>();
            linha[4] = QVariant::fromValue(projecao(total, mes));
            m_linhas.addRow(linha);
        }
        tx.commit();
    }
    // Prints only the layout that matches the answer; the other keeps its layout untouched.
    RBPrint(despesa ? m_despesa : m_receita, m_owner);
    m_linhas.clear();
}

}  // namespace karvo::reports
