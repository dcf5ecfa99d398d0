/*
 * Builds and prints the monthly minimum-application reports for health, education and FUNDEB, and
 * supplies the layout helpers of namespace analise that other analyses share. Each derived
 * constructor calls montaLayout, which uses iniciaLayout and cabecalho for the page header, adds a
 * group band on GRUPO and a detail line per row, then finishes with fechaLayout and assinaturas.
 * At print time, SpeedButton1Click has the Moldura fill the header, period and signature texts and
 * bind their pipelines. It then runs the subclass's stored procedure over the month's first and
 * last day into m_linhas, which the report reads as its rows.
 */
#include "reports/monthly/Mensal_Saude_I.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/monthly/FamiliaMensal.h"
#include "reports/monthly/Mensal_Anexo_I.h"
#include "reports/monthly/Mensal_Ensino_Fundef.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace analise {

namespace {
// The entity name field in cabecalho names this pipeline, and prepara binds the header dataset
// under the same name, so a rename must change both places.
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineAssinatura = QStringLiteral("DBPAssinatura");
}  // namespace

void paginaCarta(Report& r) {
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
}

void paginaA4(Report& r) {
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
}

// Stacks three lines: the title at y 1 to 6, the entity name at 6.5 to 12.5, and the period at 13
// to 18, with the group name on the period line at the right edge. That is why it returns 19. The
// suffix keeps element names unique when one report holds several such headers.
double cabecalho(Band& cab, const QString& titulo, double largura, const QString& sufixo) {
    elementoTexto<Label>(cab, QStringLiteral("ppTitulo") + sufixo, {0, 1, largura, 5},
                         fonteRelatorio(10, true), HAlign::Center)
        ->text = titulo;
    auto* entidade = elementoTexto<DataField>(cab, QStringLiteral("ppNomeEntidade") + sufixo,
                                              {0, 6.5, largura, 6}, fonteRelatorio(11, true), HAlign::Center);
    // The entity name is the one element read from the header pipeline rather than from the
    // report's rows.
    entidade->pipeline = kPipelineCabecalho;
    entidade->field = QStringLiteral("NOME_ENTIDADE");
    // Period and group name start empty; Moldura::prepara finds them by name and fills them at
    // print time.
    elementoTexto<Label>(cab, QStringLiteral("Periodo") + sufixo, {0, 13, largura, 5},
                         fonteRelatorio(9, false, true), HAlign::Center);
    elementoTexto<Label>(cab, QStringLiteral("TipoRelatorio") + sufixo, {largura - 70, 13.5, 70, 4},
                         fonteRelatorio(7, false, true), HAlign::Right);
    return 19;
}

void rodape(Band& rod, double largura, const QString& sufixo) {
    // Both footer fields sit at y 1 with height 4, so 5 just holds them.
    rod.height = 5;
    elementoTexto<SystemField>(rod, QStringLiteral("ppDataRodape") + sufixo, {0, 1, 80, 4}, fonteRelatorio(8),
                               HAlign::Left)
        ->variable = SystemVariable::PrintDateTime;
    elementoTexto<SystemField>(rod, QStringLiteral("ppPagina") + sufixo, {largura - 60, 1, 60, 4},
                               fonteRelatorio(8), HAlign::Right)
        ->variable = SystemVariable::PageOfPages;
}

// The date line sits at y, the signature regions 16 below it, and the returned bottom is y + 36.
// Called with 6 from montaLayout, this returns 42 as the summary height.
double assinaturas(Band& band, double y, double largura, const QString& sufixo) {
    elementoTexto<Label>(band, QStringLiteral("ppDataAssinatura") + sufixo, {0, y, largura, 4},
                         fonteRelatorio(8), HAlign::Center);
    // Only the unsuffixed band gets signature regions, so a report with several suffixed headers
    // draws them once.
    if (sufixo.isEmpty())
        balancete::regioesAssinatura(band, y + 16, largura);
    return y + 36;
}

QString linhaPeriodo(const ContextoImpressao& c, const QString& ano) {
    // Keeps the month text from its fifth character on, at most 20 characters, upper-cased, then
    // adds the year as given.
    return QStringLiteral("MÊS/ANO: ") + c.EdtMes.mid(4, 20).toUpper() + QStringLiteral(" DE ") + ano;
}

double iniciaLayout(Report& r, const QString& titulo, DataPipeline& linhas, bool a4) {
    r.name = titulo;
    if (a4)
        paginaA4(r);
    else
        paginaCarta(r);
    // From here on the report iterates linhas. With blankWhenEmpty, a month whose procedure
    // returns no rows still prints a page.
    r.setDataPipeline(&linhas);
    r.blankWhenEmpty = true;
    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand1");
    // Returns the header lines' height, so callers place their own column titles below it.
    return cabecalho(cab, titulo, a4 ? kLarguraA4 : kLarguraCarta);
}

Band& fechaLayout(Report& r, double largura) {
    rodape(r.pageFooter(), largura);
    r.pageFooter().name = QStringLiteral("ppFooterBand1");
    // Returned so the caller sets its height and adds the signature block.
    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand1");
    return sum;
}

Moldura::Moldura(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto)
    : m_servicos(servicos), m_contexto(contexto) {}

Moldura::~Moldura() = default;

// Runs before every print. Retorna_Entidade is called first so the header dataset wrapped below
// reflects empresa.
void Moldura::prepara(Report& r, int empresa, const QString& grupo, const QStringList& sufixos) {
    m_servicos.Retorna_Entidade(empresa);
    balancete::mostraRegioes(r, m_contexto);
    const QString periodo = linhaPeriodo(m_contexto, m_servicos.dm().ExercicioAtual);
    // The default list holds one empty suffix, which addresses the unsuffixed elements. Any
    // element a layout lacks is simply skipped, since each find can return null.
    for (const QString& s : sufixos) {
        if (Element* e = r.findElement(QStringLiteral("ppDataRodape") + s))
            e->visible = m_contexto.CheckData;
        if (auto* l = r.find<Label>(QStringLiteral("TipoRelatorio") + s))
            l->text = grupo;
        if (auto* l = r.find<Label>(QStringLiteral("Periodo") + s))
            l->text = periodo;
        if (auto* l = r.find<Label>(QStringLiteral("ppDataAssinatura") + s))
            l->text = m_contexto.vsDataAssinatura;
    }
    // New pipelines are made on each call, so every print reads the current header and signature
    // datasets.
    m_cabecalho = std::make_unique<DataSetPipeline>(m_servicos.Cabecalho());
    m_assinatura = std::make_unique<DataSetPipeline>(m_servicos.CdsAssinatura());
    r.bindPipeline(kPipelineCabecalho, m_cabecalho.get());
    r.bindPipeline(kPipelineAssinatura, m_assinatura.get());
}

PeriodoMes Moldura::preparaMes(Report& r, int mes) {
    // Only the group scope prints a name beside the period; entity and consolidated scopes leave
    // it empty.
    prepara(r, m_contexto.codEmpresa(), m_contexto.RgEntidade == kGrupo ? m_contexto.NomeGrupo : QString());
    // A mes of 0 or below falls back to the chooser's MesATU. Example: preparaMes(r, 0) with
    // MesATU "3" gives March of the current exercise.
    return periodoDoMes(mes > 0 ? mes : m_contexto.MesATU.toInt(), m_servicos.dm().ExercicioAtual.toInt());
}

}  // namespace analise

AplicacaoMinima::AplicacaoMinima(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner), m_moldura(servicos, contexto) {}

AplicacaoMinima::~AplicacaoMinima() = default;

// Lays out on Letter width. Bands are named as fixed strings, and the detail fields read the
// columns CODIGO, NOME and ATUAL that SpeedButton1Click loads.
void AplicacaoMinima::montaLayout() {
    Report& r = m_relatorio;
    const double L = analise::kLarguraCarta;
    double y = analise::iniciaLayout(r, titulo(), m_linhas, false);
    Band& cab = r.pageHeader();
    // Example: y is 19 from cabecalho. FUNDEB adds its labels at 19 and 23 and raises y to 27.5,
    // so the header is 28.5 high against 20 otherwise.
    if (colunasFundeb()) {
        elementoTexto<Label>(cab, QStringLiteral("ppLabelValor"), {L - 40, y, 40, 4}, fonteRelatorio(8, true),
                             HAlign::Right)
            ->text = QStringLiteral("VALOR R$");
        elementoTexto<Label>(cab, QStringLiteral("ppLabelLiquidada"), {L - 40, y + 4, 40, 4},
                             fonteRelatorio(8, true), HAlign::Right)
            ->text = QStringLiteral("Liquidada");
        y += 8.5;
    }
    cab.height = y + 1;

    // A new group header prints at each GRUPO value, and keepTogether keeps a group on one page
    // where it fits.
    Group& g = r.addGroup(QStringLiteral("Grupo"), QStringLiteral("GRUPO"));
    g.keepTogether = true;
    Band& gh = g.header();
    gh.name = QStringLiteral("ppGroupHeaderBand1");
    gh.height = 7;
    auto* box = gh.add<Box>(QStringLiteral("ppQuadroGrupo"), {0, 0.5, L, 6});
    box->fill = corSilver();
    elementoTexto<DataField>(gh, QStringLiteral("NGRUPO"), {1, 1.5, 120, 4}, fonteRelatorio(8, true),
                             HAlign::Left)
        ->field = QStringLiteral("NGRUPO");
    elementoTexto<DataField>(gh, QStringLiteral("DADOS"), {L - 81, 1.5, 80, 4}, fonteRelatorio(8, true),
                             HAlign::Right)
        ->field = QStringLiteral("DADOS");

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 4.5;
    elementoTexto<DataField>(det, QStringLiteral("CODIGO"), {1, 0.25, 40, 4}, fonteRelatorio(8), HAlign::Left)
        ->field = QStringLiteral("CODIGO");
    elementoTexto<DataField>(det, QStringLiteral("NOME"), {42, 0.25, 110, 4}, fonteRelatorio(8), HAlign::Left)
        ->field = QStringLiteral("NOME");
    auto* atual = elementoTexto<DataField>(det, QStringLiteral("ATUAL"), {L - 46, 0.25, 40, 4},
                                           fonteRelatorio(8), HAlign::Right);
    atual->field = QStringLiteral("ATUAL");
    // ATUAL is printed through the shared money mask.
    atual->format = mascaraValor();
    if (colunasFundeb()) {
        auto* perce = elementoTexto<Label>(det, QStringLiteral("PPerce"), {L - 5, 0.25, 5, 4},
                                           fonteRelatorio(8), HAlign::Left);
        perce->text = QStringLiteral("%");
        // Runs before each detail row is printed, showing "%" only on the row the percentage test
        // accepts, and hiding it again on every other row.
        det.beforePrint = [perce](BandEvent& e) {
            perce->visible =
                TFrm_Ensino_FUNDEF::linhaPercentual(e.context.value(QStringLiteral("CODIGO")).toString(),
                                                    e.context.value(QStringLiteral("NOME")).toString());
        };
    }

    Band& sum = analise::fechaLayout(r, L);
    sum.height = analise::assinaturas(sum, 6, L);
}

// The month comes from Tag, which the caller must set to 1 to 12 before this runs.
void AplicacaoMinima::SpeedButton1Click() {
    shell::TDM& dm = m_servicos.dm();
    // The procedures sum the whole database: the header is the consolidated one.
    m_moldura.prepara(m_relatorio, 0, QString());

    const PeriodoMes p = periodoDoMes(Tag, dm.ExercicioAtual.toInt());
    m_inicio = p.inicio;
    m_fim = p.fim;
    // Emptied first so a second print does not append onto the previous month's rows.
    m_linhas.clear();
    m_linhas.setFields({QStringLiteral("GRUPO"), QStringLiteral("NGRUPO"), QStringLiteral("DADOS"),
                        QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ATUAL")});
    {
        db::Connection& c = dm.Conexao();
        db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
        // Only procedimento() is concatenated into the SQL; the two dates travel as bound
        // parameters.
        db::Statement s(c, QStringLiteral("SELECT GRUPO, NGRUPO, DADOS, CODIGO, NOME, ATUAL FROM ") +
                               procedimento() + QStringLiteral("(?, ?)"));
        s.execute(tx, {p.inicio, p.fim});
        while (s.next())
            m_linhas.addRow({s.value(0), s.value(1), s.value(2), s.value(3), s.value(4), s.value(5)});
        // The transaction and statement end with this block, before the print dialog opens.
        tx.commit();
    }
    RBPrint(m_relatorio, m_owner);
}

TFrmMen_Saude_I::TFrmMen_Saude_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 QWidget* owner)
    : AplicacaoMinima(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmMen_Saude_I::titulo() const {
    return QStringLiteral("TCE MS - APLICAÇÃO NA SAÚDE - E.C. 29");
}

}  // namespace karvo::reports
