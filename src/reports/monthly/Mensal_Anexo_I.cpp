/*
 * Builds and prints the monthly financial balance as one Letter report. Its detail holds two
 * section subreports, receipts then expenses, each with its own header, three nested groups,
 * detail, footer and summary. The constructor lays everything out once. SpeedButton1Click fills
 * the header labels and signature regions, has BalanceteFinanceiro compute both line lists, and
 * loads them into the two row pipelines. It then binds every pipeline by name, prints, and clears
 * the rows. The balancete helpers are shared with the other balance report.
 */
#include "reports/monthly/Mensal_Anexo_I.h"

#include "reports/monthly/FamiliaMensal.h"

#include "platform/report/Calc.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The layout's elements refer to these pipeline names, and SpeedButton1Click binds the same
// strings, so both sides must use identical names.
const QString kPipelineImp = QStringLiteral("DbpImp");
const QString kPipelineImpDes = QStringLiteral("DbpImpDes");
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineAssinatura = QStringLiteral("DBPAssinatura");
const QString kPipelineCliente = QStringLiteral("DbpCliente");

// Letter portrait less its margins.
constexpr double kLargura = 203.2;

struct Coluna {
    const char* campo;
    double x;
    double largura;
};
// The three amount columns. TOTAL ends at 167 + 36 = 203, the printable width.
const Coluna kValores[] = {{"ANTERIOR", 95, 35}, {"MES", 131, 35}, {"TOTAL", 167, 36}};

// One section: receipts (sufixo "") or expenses (sufixo "1").
void montaSecao(Subreport& sub, const QString& pipeline, const QString& sufixo, const QString& legenda,
                bool assinaturas) {
    sub.mode = SubreportMode::Section;
    Report& r = sub.report();
    r.pipeline = pipeline;
    r.blankWhenEmpty = true;
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};

    Band& cab = r.pageHeader();
    // Both sections sit in one report, so component names carry sufixo to stay distinct for
    // findElement.
    cab.name = QStringLiteral("ppHeaderBand") + sufixo;
    // Header rows, top to bottom: title at 1, entity name at 6.5, period at 13 with the group name
    // on its right, legend at 19, and the silver column-title box at 24.5. All of them fit within
    // the 30 mm height.
    cab.height = 30;
    elementoTexto<Label>(cab, QStringLiteral("ppTitulo") + sufixo, {0, 1, kLargura, 5},
                         fonteRelatorio(10, true), HAlign::Center)
        ->text = TFrmMen_Anexo_I::titulo();
    auto* entidade =
        elementoTexto<DataField>(cab, QStringLiteral("ppNomeEntidade") + sufixo, {0, 6.5, kLargura, 6},
                                 fonteRelatorio(11, true), HAlign::Center);
    entidade->pipeline = kPipelineCabecalho;
    entidade->field = QStringLiteral("NOME_ENTIDADE");
    elementoTexto<Label>(cab, sufixo.isEmpty() ? QStringLiteral("Periodo") : QStringLiteral("Periodo1"),
                         {0, 13, kLargura, 5}, fonteRelatorio(9, false, true), HAlign::Center);
    // Left empty here; SpeedButton1Click writes the group's name into it, or nothing outside group
    // scope.
    elementoTexto<Label>(cab, QStringLiteral("TipoRelatorio") + sufixo, {kLargura - 70, 13.5, 70, 4},
                         fonteRelatorio(7, false, true), HAlign::Right);
    elementoTexto<Label>(cab, QStringLiteral("ppLegenda") + sufixo, {0, 19, kLargura, 5},
                         fonteRelatorio(10, true), HAlign::Center)
        ->text = legenda;
    auto* quadro = cab.add<Box>(QStringLiteral("ppQuadroTitulos") + sufixo, {0, 24.5, kLargura, 5});
    quadro->fill = corSilver();
    const char* const titulos[] = {"Acumulado Anterior", "Movimento do Mes", "Total"};
    for (int i = 0; i < 3; ++i)
        elementoTexto<Label>(cab, QStringLiteral("ppTituloColuna%1").arg(i + 1) + sufixo,
                             {kValores[i].x, 25, kValores[i].largura, 4}, fonteRelatorio(8, true),
                             HAlign::Right)
            ->text = QString::fromLatin1(titulos[i]);

    // Groups, outermost first: the value as heading; the footer "Total " + value with the sums.
    const char* const campos[] = {"GRUPO", "GRUPO2", "GRUPO3"};
    // Three nested groups on GRUPO, GRUPO2 and GRUPO3, each indented 2 mm further (x 0, 2 and 4).
    for (int n = 0; n < 3; ++n) {
        const QString campo = QString::fromLatin1(campos[n]);
        Group& g = r.addGroup(QStringLiteral("Grupo%1").arg(n + 1) + sufixo, campo);
        Band& gh = g.header();
        gh.name = QStringLiteral("ppGroupHeaderBand%1").arg(n + 1) + sufixo;
        gh.height = 5;
        auto* valor = elementoTexto<DataField>(gh, QStringLiteral("ppCabGrupo%1").arg(n + 1) + sufixo,
                                               {2.0 * n, 0.5, 120, 4}, fonteRelatorio(8, true), HAlign::Left);
        valor->field = campo;
        // campo is captured by value so that each group's handler reads its own field.
        gh.beforePrint = [campo](BandEvent& e) {
            e.visible = balancete::cabecalhoVisivel(e.context.value(campo));
        };

        Band& gf = g.footer();
        gf.name = QStringLiteral("ppGroupFooterBand%1").arg(n + 1) + sufixo;
        gf.height = 5;
        auto* rotulo = elementoTexto<Label>(gf, QStringLiteral("ppRotGrupo%1").arg(n + 1) + sufixo,
                                            {2.0 * n, 0.5, 90, 4}, fonteRelatorio(8, true), HAlign::Left);
        for (const Coluna& c : kValores) {
            auto* soma = elementoTexto<Calc>(
                gf, QStringLiteral("ppSoma%1").arg(n + 1) + QString::fromLatin1(c.campo) + sufixo,
                {c.x, 0.5, c.largura, 4}, fonteRelatorio(8, true), HAlign::Right);
            soma->field = QString::fromLatin1(c.campo);
            soma->format = mascaraValor();
        }
        // The label is rewritten on every footer print, so a value of Receitas Correntes prints
        // Total Receitas Correntes. An empty value hides the footer together with its sums.
        gf.beforePrint = [campo, rotulo](BandEvent& e) {
            const QString v = e.context.value(campo).toString();
            e.visible = !v.isEmpty();
            rotulo->text = QStringLiteral("Total ") + v;
        };
    }

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand") + sufixo;
    det.height = 4.5;
    elementoTexto<DataField>(det, QStringLiteral("ppCodigo") + sufixo, {6, 0.25, 24, 4}, fonteRelatorio(8),
                             HAlign::Left)
        ->field = QStringLiteral("CODIGO");
    // A long account name wraps and its row grows rather than losing its end.
    auto* campoNome = elementoTexto<DataField>(det, QStringLiteral("ppNome") + sufixo, {31, 0.25, 63, 4},
                                               fonteRelatorio(8), HAlign::Left);
    campoNome->field = QStringLiteral("NOME");
    campoNome->wrap = WrapMode::Word;
    campoNome->autoStretch = true;
    for (const Coluna& c : kValores) {
        const QString campo = QString::fromLatin1(c.campo);
        // Names are pp plus the field with only its first letter capitalised: ANTERIOR gives
        // ppAnterior and MES gives ppMes.
        auto* f = elementoTexto<DataField>(
            det, QStringLiteral("pp") + campo.left(1) + campo.mid(1).toLower() + sufixo,
            {c.x, 0.25, c.largura, 4}, fonteRelatorio(8), HAlign::Right);
        f->field = campo;
        f->format = mascaraValor();
        // Zero amounts print blank rather than as formatted zeros.
        f->blankWhenZero = true;
    }

    Band& rod = r.pageFooter();
    rod.name = QStringLiteral("ppFooterBand") + sufixo;
    rod.height = 5;
    elementoTexto<SystemField>(rod, QStringLiteral("ppDataRodape") + sufixo, {0, 1, 80, 4}, fonteRelatorio(8),
                               HAlign::Left)
        ->variable = SystemVariable::PrintDateTime;
    elementoTexto<SystemField>(rod, QStringLiteral("ppPagina") + sufixo, {kLargura - 60, 1, 60, 4},
                               fonteRelatorio(8), HAlign::Right)
        ->variable = SystemVariable::PageOfPages;

    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand") + sufixo;
    // The expense section's summary grows to 48 to hold the date line at 12 and the signature
    // regions at 28. The receipt section keeps 7, enough for its total alone.
    sum.height = assinaturas ? 48 : 7;
    // Only the TOTAL column gets a grand total, placed under its own column and summed over the
    // whole section.
    auto* total = elementoTexto<Calc>(sum, QStringLiteral("ppTotalGeral") + sufixo,
                                      {kValores[2].x, 1.5, kValores[2].largura, 4}, fonteRelatorio(8, true),
                                      HAlign::Right);
    total->field = QStringLiteral("TOTAL");
    total->scope = CalcScope::Report;
    total->format = mascaraValor();
    if (assinaturas) {
        // Named without sufixo, so only the expense section has it, and SpeedButton1Click finds it
        // there.
        elementoTexto<Label>(sum, QStringLiteral("ppDataAssinatura"), {0, 12, kLargura, 4}, fonteRelatorio(8),
                             HAlign::Center);
        balancete::regioesAssinatura(sum, 28, kLargura);
    }
}

}  // namespace

namespace balancete {

bool cabecalhoVisivel(const QVariant& valor) {
    const QString v = valor.toString();
    return !v.isEmpty() && v != QLatin1String("->");
}

void regioesAssinatura(Band& band, double y, double largura) {
    const char* const sufixos[] = {"ESQ", "CEN", "DIR"};
    const char* const posicoes[] = {"ESQUERDA", "CENTRO", "DIREITA"};
    // Splits the width into three equal regions with a 4 mm gap. For largura 203.2 each region is
    // about 63.7 wide, starting at x 2, 69.7 and 137.5.
    const double w = largura / 3 - 4;
    for (int i = 0; i < 3; ++i) {
        const QString s = QString::fromLatin1(sufixos[i]);
        const double x = 2 + i * (largura / 3);
        auto* linha = band.add<Line>(QStringLiteral("ppLinha") + s, {x, y, w, 0.5});
        linha->side = LineSide::Top;
        linha->widthPt = 1.0;
        linha->visible = false;
        // Field names are a prefix plus the position, such as NOME_ESQUERDA, CARGO_CENTRO or
        // CPF_DIREITA. Name, office and CPF stack 4 mm apart under the line.
        const char* const campos[] = {"NOME_", "CARGO_", "CPF_"};
        const char* const nomes[] = {"ppNome", "ppCargo", "ppCpf"};
        for (int k = 0; k < 3; ++k) {
            auto* f = elementoTexto<DataField>(band, QString::fromLatin1(nomes[k]) + s,
                                               {x, y + 1 + 4 * k, w, 4}, fonteRelatorio(7), HAlign::Center);
            f->pipeline = kPipelineAssinatura;
            f->field = QString::fromLatin1(campos[k]) + QString::fromLatin1(posicoes[i]);
            f->visible = false;
            // A long name or office wraps inside its region; what is under it moves down.
            f->wrap = WrapMode::Word;
            f->autoStretch = true;
        }
    }
}

void mostraRegioes(Report& r, const ContextoImpressao& c) {
    const bool regioes[] = {c.RegiaoESQ, c.RegiaoCEN, c.RegiaoDIR};
    const char* const sufixos[] = {"ESQ", "CEN", "DIR"};
    for (int i = 0; i < 3; ++i) {
        // Looks up the names regioesAssinatura creates. A name that is not found is skipped, so a
        // layout without regions is left as it is.
        for (const char* nome : {"ppLinha", "ppNome", "ppCargo", "ppCpf"}) {
            if (Element* e = r.findElement(QString::fromLatin1(nome) + QString::fromLatin1(sufixos[i])))
                e->visible = regioes[i];
        }
    }
}

QList<int> empresasDoContexto(shell::ServicosRelatorio& servicos, const ContextoImpressao& c) {
    return empresasDoEscopo(servicos, c);
}

}  // namespace balancete

TFrmMen_Anexo_I::TFrmMen_Anexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner) {
    // The layout is built once per object; each print only fills values into it.
    montaLayout();
}

TFrmMen_Anexo_I::~TFrmMen_Anexo_I() = default;

QString TFrmMen_Anexo_I::titulo() {
    return QStringLiteral("TCE MS - ANEXO I - BALANCETE FINANCEIRO");
}

void TFrmMen_Anexo_I::montaLayout() {
    Report& r = m_relatorio;
    r.name = titulo();
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r.pipeline = kPipelineCliente;
    r.blankWhenEmpty = true;
    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 10;
    montaSecao(*det.add<Subreport>(QStringLiteral("SubReceita"), {0, 0, kLargura, 5}), kPipelineImp,
               QString(), QStringLiteral("R E C E I T A"), false);
    montaSecao(*det.add<Subreport>(QStringLiteral("SubDespesa"), {0, 5, kLargura, 5}), kPipelineImpDes,
               QStringLiteral("1"), QStringLiteral("D E S P E S A"), true);
}

void TFrmMen_Anexo_I::SpeedButton1Click() {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();
    db::Connection& conexao = dm.Conexao();

    // 1. Header record, signatures, footer dates, date line, period labels, group name.
    m_servicos.Retorna_Entidade(m_contexto.codEmpresa());
    balancete::mostraRegioes(r, m_contexto);
    // Drops the first four characters of EdtMes, upper-cases up to the next 20, and appends the
    // exercise year after DE.
    const QString periodo = QStringLiteral("MÊS/ANO: ") + m_contexto.EdtMes.mid(4, 20).toUpper() +
                            QStringLiteral(" DE ") + dm.ExercicioAtual;
    const QString grupo = m_contexto.RgEntidade == kGrupo ? m_contexto.NomeGrupo : QString();
    // The same labels exist once per section, with sufixo empty and 1.
    for (const QString& s : {QString(), QStringLiteral("1")}) {
        r.findElement(QStringLiteral("ppDataRodape") + s)->visible = m_contexto.CheckData;
        r.find<Label>(QStringLiteral("TipoRelatorio") + s)->text = grupo;
    }
    r.find<Label>(QStringLiteral("Periodo"))->text = periodo;
    r.find<Label>(QStringLiteral("Periodo1"))->text = periodo;
    r.find<Label>(QStringLiteral("ppDataAssinatura"))->text = m_contexto.vsDataAssinatura;

    // 2.-5. The two lists.
    FiltrosBalancete filtros;
    filtros.vinGrupo = m_contexto.EdVingrupo;
    filtros.vinCodigo = m_contexto.EdVinCodigo;
    filtros.empresas = balancete::empresasDoContexto(m_servicos, m_contexto);
    // Tag is clamped, so an unset Tag of 0 prints January.
    const int mes = qBound(1, Tag, 12);
    BalanceteFinanceiro balancete(conexao, FormaBalancete::Anexo, filtros, dm.ExercicioAtual.toInt(), mes);
    // The result is kept in m_listas, so listas() still returns the last print's lines after the
    // pipelines are cleared.
    m_listas = balancete.monta();
    preencheLinhas(m_dbpImp, m_listas.receitas);
    preencheLinhas(m_dbpImpDes, m_listas.despesas);

    // 6. Print.
    m_dadosCabecalho = std::make_unique<DataSetPipeline>(m_servicos.Cabecalho());
    m_dbpAssinatura = std::make_unique<DataSetPipeline>(m_servicos.CdsAssinatura());
    m_dbpCliente = std::make_unique<DataSetPipeline>(dm.CdsCliente());
    r.bindPipeline(kPipelineImp, &m_dbpImp);
    r.bindPipeline(kPipelineImpDes, &m_dbpImpDes);
    r.bindPipeline(kPipelineCabecalho, m_dadosCabecalho.get());
    r.bindPipeline(kPipelineAssinatura, m_dbpAssinatura.get());
    r.bindPipeline(kPipelineCliente, m_dbpCliente.get());
    // Every pipeline must be bound before this call, since the layout refers to them only by name.
    RBPrint(r, m_owner);

    // 7. Close the lists: nothing of one print survives into the next.
    m_dbpImp.clear();
    m_dbpImpDes.clear();
}

}  // namespace karvo::reports
