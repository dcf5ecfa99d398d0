/*
 * Prints the cash conference term for one month. The constructor declares the two fields of the
 * report's own one-row pipeline and lays out the designed report. SpeedButton1Click may replace
 * that design with the client's layout file, then fills the header texts and registers the handler
 * that fills the legal text's placeholders. It then reads the cash balance with leSaldo, turns it
 * into figures and words with extenso, binds the three pipelines and prints. The row is cleared
 * after printing, so the pipeline holds data only during a print.
 */
#include "reports/monthly/Mensal_Termo.h"

#include "platform/core/Extenso.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/monthly/FamiliaMensal.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "shell/BaseDados.h"
#include "shell/Paths.h"
#include "shell/ServicosRelatorio.h"

#include <QDir>
#include <QFileInfo>

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The report's own row pipeline; the layout names it and SpeedButton1Click binds m_dbpRelatorio
// under it.
const QString kPipelineRelatorio = QStringLiteral("DbpRelatorio");
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineAssinatura = QStringLiteral("DBPAssinatura");
// The name ppMemo1 carries as its print handler. SpeedButton1Click registers the handler under
// this name, so a loaded layout that keeps the name gets the same placeholder filling.
const QString kHandlerMemo = QStringLiteral("ppMemo1Print");

// A4 portrait less margins of 10 mm.
constexpr double kLargura = 190;

// A null value gives no number. A value that already holds a Decimal is used as is. Anything else
// is read from its text, and a text that does not parse also gives no number.
std::optional<Decimal> decimal(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::parseLenient(v.toString());
}

Label* texto(Band& band, const QString& nome, const QRectF& rect, double pontos, bool negrito,
             HAlign alinhamento, const QString& conteudo = QString()) {
    auto* l = elementoTexto<Label>(band, nome, rect, fonteRelatorio(pontos, negrito), alinhamento);
    l->text = conteudo;
    return l;
}

}  // namespace

// Only the row fields are declared here; the row itself is added on each print.
TFrmMen_Termo::TFrmMen_Termo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                             QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner) {
    m_dbpRelatorio.setFields({QStringLiteral("SALDO"), QStringLiteral("EXTENSO")});
    montaLayout();
}

TFrmMen_Termo::~TFrmMen_Termo() = default;

QString TFrmMen_Termo::titulo() {
    return QStringLiteral("TCE MS - TERMO DE CONFERÊNCIA DE CAIXA");
}

QString TFrmMen_Termo::textoTermo() {
    return QStringLiteral(
        "Nesta data, em cumprimento à exigências legais do Egrégio Tribunal de Contas do Estado de Mato "
        "Grosso do Sul, o abaixo assinado, que o presente subscreve designado <nome>, do período contábil de "
        "<mes> de <ano>, tendo encontrado em moeda corrente do País, a quantia equivalente ao valor de :");
}

QString TFrmMen_Termo::arquivoLayout() {
    return QStringLiteral("TERMO.LAY");
}

QString TFrmMen_Termo::extenso(const Decimal& valor) {
    // Rounded to cents first, so figures and words describe the same amount.
    const Decimal v = valor.rounded(2);
    // Figures use the absolute value and the sign is put before "R$", so -10 gives "-R$10,00". The
    // words receive the signed value.
    const QString figuras = QStringLiteral("R$") + v.abs().format(2, u',', u'.');
    return (v.isNegative() ? QStringLiteral("-") : QString()) + figuras + QStringLiteral(" (") +
           valorPorExtenso(v) + u')';
}

// Copies plain text into frase and, at each known placeholder, moves frase plus the value into
// linha. Example: "de <mes> de <ano>" with "Março" and "2014" gives "de Março de 2014".
QString TFrmMen_Termo::preencheTermo(const QString& texto, const QString& ano, const QString& mes,
                                     const QString& nome) {
    QString linha;
    QString frase;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) != u'<') {
            frase += texto.at(i);
            continue;
        }
        const qsizetype fim = texto.indexOf(u'>', i + 1);
        if (fim < 0)
            break;  // a placeholder never closed is not one: dropped with the rest of the text
        const QString palavra = texto.mid(i + 1, fim - i - 1);
        // Jumps to the '>' so the loop's increment resumes just after the placeholder.
        i = fim;
        QString valor;
        if (palavra == QLatin1String("ano"))
            valor = ano;
        else if (palavra == QLatin1String("mes"))
            valor = mes;
        else if (palavra == QLatin1String("nome"))
            valor = nome;
        else
            continue;  // an unknown placeholder disappears, the phrase goes on
        linha += frase + valor;
        frase.clear();
    }
    // Adds the plain text after the last placeholder.
    return linha + frase;
}

void TFrmMen_Termo::montaLayout() {
    Report& r = m_relatorio;
    r.name = titulo();
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{10, 10, 10, 10};
    // Names the pipeline only; the data is bound when printing, since the rows exist only then.
    r.pipeline = kPipelineRelatorio;
    r.blankWhenEmpty = true;

    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 24;
    texto(cab, QStringLiteral("ppTitulo1"), {0, 1, kLargura, 6}, 11, true, HAlign::Center, titulo());
    auto* entidade = elementoTexto<DataField>(cab, QStringLiteral("ppNomeEntidade"), {0, 8, kLargura, 6},
                                              fonteRelatorio(11, true), HAlign::Center);
    entidade->pipeline = kPipelineCabecalho;
    entidade->field = QStringLiteral("NOME_ENTIDADE");
    texto(cab, QStringLiteral("Periodo"), {0, 15, kLargura, 5}, 10, false, HAlign::Center);
    texto(cab, QStringLiteral("TipoRelatorio"), {kLargura - 80, 20, 80, 4}, 8, false, HAlign::Right);

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 30;
    // Holds the text with its placeholders unfilled. Word wrap and autoStretch let the long text
    // grow the detail band.
    auto* memo =
        texto(det, QStringLiteral("ppMemo1"), {0, 4, kLargura, 5}, 10, false, HAlign::Justify, textoTermo());
    memo->wrap = WrapMode::Word;
    memo->autoStretch = true;
    // The handler fills the placeholders at print time, so the design keeps the raw text and the
    // loaded layout can supply its own.
    memo->onPrintName = kHandlerMemo;
    // Starts at y 14, which assumes the memo's natural height; autoStretch lets it grow if the
    // amount in words is long.
    auto* valor = elementoTexto<DataField>(det, QStringLiteral("EXTENSO"), {0, 14, kLargura, 5},
                                           fonteRelatorio(9, true), HAlign::Left);
    valor->field = QStringLiteral("EXTENSO");
    valor->wrap = WrapMode::Word;
    valor->autoStretch = true;
    // The name put in place of <nome>: a hidden caption the client's layout may reword.
    texto(det, QStringLiteral("CONTA"), {0, 24, 40, 4}, 8, false, HAlign::Left, QStringLiteral("Caixa"))
        ->visible = false;

    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand1");
    sum.height = 90;
    auto* memo2 =
        texto(sum, QStringLiteral("ppMemo2"), {0, 4, kLargura, 5}, 10, false, HAlign::Justify,
              QStringLiteral("A importância acima foi contada por mim, na presença dos Senhores(as) "
                             "abaixo discriminados, que também assinam o presente, conferindo com o "
                             "livro caixa existente na tesouraria."));
    memo2->wrap = WrapMode::Word;
    memo2->autoStretch = true;
    texto(sum, QStringLiteral("ppFecho"), {0, 20, kLargura, 5}, 10, false, HAlign::Left,
          QStringLiteral("Por ser verdade, firmamos o presente."));
    // The client's city and state: bound to no data, blank as designed.
    texto(sum, QStringLiteral("CID"), {0, 32, 90, 5}, 10, false, HAlign::Right);
    texto(sum, QStringLiteral("EST"), {92, 32, 20, 5}, 10, false, HAlign::Left);
    texto(sum, QStringLiteral("ppDataAssinatura"), {0, 38, kLargura, 5}, 10, false, HAlign::Center);
    // The signature regions start below the date line at 38, leaving room for the signers' block
    // within the 90 mm summary.
    balancete::regioesAssinatura(sum, 60, kLargura);
}

// Sums credits minus debits of the cash accounts posted up to the month's last day, within the
// chooser's entity scope.
Decimal TFrmMen_Termo::leSaldo() {
    db::Connection& conexao = m_servicos.dm().Conexao();
    const PeriodoMes periodo = periodoDoMes(Tag, m_servicos.dm().ExercicioAtual.toInt());
    // The scope filter comes back as extra SQL and parameters, appended after the date condition.
    const shell::SqlCondition filtro = filtroMensal(m_servicos, m_contexto, QStringLiteral("DESCON"));
    // Each sum alone, an absent one counting zero: with no debit posted the balance is the credits.
    const QString sql = QStringLiteral(
                            "SELECT COALESCE(SUM(ORDCAI.CREDI), 0) - COALESCE(SUM(ORDCAI.DEBIT), 0) AS SALDO "
                            "FROM ORDCAI INNER JOIN DESCON ON DESCON.CONTA = ORDCAI.CONTA "
                            "WHERE DESCON.BALCO LIKE '3111%' AND ORDCAI.DTLAN <= ?") +
                        filtro.sql;
    // The date comes first because its '?' precedes the filter's placeholders in the SQL.
    QVariantList params{periodo.fim};
    params += filtro.params;
    db::Transaction tr(conexao, db::Transaction::Mode::ReadOnly);
    db::Statement s(conexao, sql);
    s.execute(tr, params);
    // Starts at zero, so an empty result or an unreadable value leaves a zero balance.
    Decimal saldo(0, 2);
    if (s.next()) {
        if (const auto v = decimal(s.value(0)))
            saldo = *v;
    }
    tr.commit();
    // Rounded to two places, matching the figures extenso prints.
    return saldo.rounded(2);
}

void TFrmMen_Termo::SpeedButton1Click() {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();

    // The client's layout, read at every print, before anything is placed on it.
    const QString caminho = shell::CaminhoDB(QStringLiteral("D")) + arquivoLayout();
    // Without the file the designed layout is printed as built by montaLayout.
    if (QFileInfo::exists(caminho)) {
        try {
            // Loaded before any element is looked up, so the finds below and the handler act on
            // the client's components.
            loadLayoutFileInto(r, caminho);
        } catch (const LayoutError& e) {
            ui::MessageBox::warning(QStringLiteral("Atenção"),
                                    QStringLiteral("O arquivo de layout \"%1\" não pode ser lido: %2\r"
                                                   "Nada foi impresso.")
                                        .arg(QDir::toNativeSeparators(caminho), e.message()));
            // Nothing has been bound or printed at this point.
            return;
        }
    }

    // Header record, signatures, date line, period line, group name.
    m_servicos.Retorna_Entidade(m_contexto.codEmpresa());
    balancete::mostraRegioes(r, m_contexto);
    // From the fifth character on, at most 20 characters. The same text feeds both the period line
    // (upper-cased) and the <mes> placeholder (as is).
    const QString mesTexto = m_contexto.EdtMes.mid(4, 20);
    if (auto* l = r.find<Label>(QStringLiteral("Periodo")))
        l->text =
            QStringLiteral("MÊS/ANO: ") + mesTexto.toUpper() + QStringLiteral(" DE ") + dm.ExercicioAtual;
    if (auto* l = r.find<Label>(QStringLiteral("ppDataAssinatura")))
        l->text = m_contexto.vsDataAssinatura;
    // Only the group scope shows a name; any other scope clears the label.
    if (auto* l = r.find<Label>(QStringLiteral("TipoRelatorio")))
        l->text = m_contexto.RgEntidade == kGrupo ? m_contexto.NomeGrupo : QString();

    const QString ano = dm.ExercicioAtual;
    // Captures year and month by value because the handler runs later, inside RBPrint.
    r.setHandler(kHandlerMemo, [ano, mesTexto](ElementEvent& e) {
        // Only a Label carries text to fill; any other element the name is attached to is left
        // untouched.
        const auto* memo = dynamic_cast<const Label*>(&e.element);
        if (!memo)
            return;
        // CONTA is looked up at each print, so a layout that rewords the hidden caption changes
        // the name in the text. Without CONTA, <nome> becomes empty.
        const auto* conta = e.context.report().root().find<Label>(QStringLiteral("CONTA"));
        e.text = preencheTermo(memo->text, ano, mesTexto, conta ? conta->text : QString());
    });

    // The balance and its words.
    m_saldo = leSaldo();
    m_dbpRelatorio.clear();
    // One row, so the detail band and its term print once. SALDO holds the Decimal and EXTENSO the
    // text line.
    m_dbpRelatorio.addRow({QVariant::fromValue(m_saldo), extenso(m_saldo)});

    // New header and signature pipelines are built at each print, after Retorna_Entidade has set
    // the header record.
    m_dadosCabecalho = std::make_unique<DataSetPipeline>(m_servicos.Cabecalho());
    m_dbpAssinatura = std::make_unique<DataSetPipeline>(m_servicos.CdsAssinatura());
    r.bindPipeline(kPipelineRelatorio, &m_dbpRelatorio);
    r.bindPipeline(kPipelineCabecalho, m_dadosCabecalho.get());
    r.bindPipeline(kPipelineAssinatura, m_dbpAssinatura.get());
    RBPrint(r, m_owner);
    // Cleared after printing so the row does not carry over to the next call.
    m_dbpRelatorio.clear();
}

}  // namespace karvo::reports
