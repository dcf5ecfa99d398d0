/*
 * Builds SUBANEXO XVII: instrucao selects the month's contracts and stores the entity filter,
 * montaCorpo lays out each contract's block, four lists and a section subreport, and imprime opens
 * the five list statements before printing. The lists and the section link to the contract's
 * NUMLIC through each statement's CHAVE column, and kPipelines[i] names the pipeline that
 * m_listas[i] feeds. imprime rebuilds the lists from the filter that instrucao last stored in
 * m_filtro. It also copies texts and visibility from the main header, footer and summary onto the
 * section's copies, whose names end in 1.
 */
#include "reports/annual/Prest_Anexo_XVII.h"

#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// Pipeline names in the order of m_listas and of the sql array in imprime: enabled, classified,
// proposals, result, then the section's contracted bidders at index 4.
const char* const kPipelines[] = {"DbpProLic", "DbpProLic2", "DbpCadPro", "DbpProLic4", "DbpProLic3"};

// A date as day/month/year text; empty for no date.
QString dataTexto(const QString& coluna) {
    // Returns SQL text, not a value: day 5 and month 3 print as 05/03/ followed by the year; a
    // null date makes the concatenation null, and coalesce gives ''.
    return QStringLiteral(
               "coalesce(lpad(cast(extract(day from %1) as varchar(2)), 2, '0')||'/'||"
               "lpad(cast(extract(month from %1) as varchar(2)), 2, '0')||'/'||"
               "cast(extract(year from %1) as varchar(4)), '')")
        .arg(coluna);
}

// T must have a font member; the element is added to the band before its font is set.
template <class T>
T* texto(Band& band, const QString& nome, const QRectF& rect, double pontos, bool negrito = false) {
    T* e = band.add<T>(nome, rect);
    e->font = fonteRelatorio(pontos, negrito);
    return e;
}

// A list under a contract: a silver title bar, then one entry per row of its statement.
Subreport* lista(Band& band, const QString& nome, const QString& pipeline, const QString& titulo, double y) {
    // The subreport starts 5 units tall at y; keepTogether keeps its entries with its title; the
    // link matches the contract's NUMLIC against the list's CHAVE.
    auto* sub = band.add<Subreport>(nome, {0, y, kLarguraRelatorio, 5});
    sub->keepTogether = true;
    sub->links.push_back({QStringLiteral("NUMLIC"), QStringLiteral("CHAVE")});
    Report& r = sub->report();
    r.pipeline = pipeline;
    r.blankWhenEmpty = true;  // the title bar prints even without entries
    // A 6 unit title band holds the 5 unit bar at y 0.5, leaving half a unit above and below.
    r.title().height = 6;
    auto* barra = r.title().add<Box>(nome + QStringLiteral("Barra"), {0, 0.5, kLarguraRelatorio, 5});
    barra->fill = corSilver();
    texto<Label>(r.title(), nome + QStringLiteral("Titulo"), {2, 1, 150, 4}, 8, true)->text = titulo;
    r.detail().height = 5;
    return sub;
}

}  // namespace

TFrmPrest_Anexo_XVII::TFrmPrest_Anexo_XVII(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

TFrmPrest_Anexo_XVII::~TFrmPrest_Anexo_XVII() = default;

QString TFrmPrest_Anexo_XVII::titulo() const {
    return QStringLiteral(
        "TCE MS - SUBANEXO XVII - DEMONSTRATIVO / CONTRATOS / INSTRUMENTOS HÁBEIS / PROVENIENTES DE PROCESSO "
        "LICITATORIO");
}

void TFrmPrest_Anexo_XVII::montaCorpo() {
    Report& r = Relatorio();
    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    // The contract's block of labels and values.
    const struct {
        const char* rotulo;
        const char* campo;
        const char* formato;
    } bloco[] = {{"Órgão Licitante:", "ORGAOLICITANTE", ""},
                 {"Processo Administrativo:", "PROCESSOADM", ""},
                 {"Publicação Aviso Licitação:", "PUBLICACAOAVISO", "dd/MM/yyyy"},
                 {"Modalidade da Licitação/Dispensa/Inexigibilidade:", "MODALIDADE", ""},
                 {"Objeto:", "OBJETO", ""},
                 {"Valor da Licitação:", "VALORLICITACAO", "#,0.00;-#,0.00"}};
    // Six rows 5 units apart from y 1 leave y at 31 after the loop, the value every later position
    // is derived from.
    double y = 1;
    int n = 0;
    for (const auto& b : bloco) {
        // Label names are numbered from 1, ppRotuloContrato1 to ppRotuloContrato6; each value
        // field is named after its own column.
        ++n;
        texto<Label>(det, QStringLiteral("ppRotuloContrato%1").arg(n), {0, y, 100, 4}, 8, true)->text =
            QString::fromUtf8(b.rotulo);
        auto* f = texto<DataField>(det, QString::fromLatin1(b.campo), {101, y, 179.988, 4}, 8);
        f->field = QString::fromLatin1(b.campo);
        // An empty format leaves the text columns as they come.
        f->format = QString::fromLatin1(b.formato);
        y += 5;
    }

    // The four lists, one under the other.
    auto* habilitados = lista(det, QStringLiteral("ppSubHabilitados"), QString::fromLatin1(kPipelines[0]),
                              QStringLiteral("Concorrentes Habilitados"), y + 1);
    // Both this list and the classified one show NOME, but under different element names, so each
    // is found on its own.
    texto<DataField>(habilitados->report().detail(), QStringLiteral("HABILITADO"), {5, 0.5, 200, 4}, 8)
        ->field = QStringLiteral("NOME");
    auto* classificados = lista(det, QStringLiteral("ppSubClassificados"), QString::fromLatin1(kPipelines[1]),
                                QStringLiteral("Concorrentes Classificados"), y + 7);
    texto<DataField>(classificados->report().detail(), QStringLiteral("CLASSIFICADO"), {5, 0.5, 200, 4}, 8)
        ->field = QStringLiteral("NOME");
    auto* propostas = lista(det, QStringLiteral("ppSubPropostas"), QString::fromLatin1(kPipelines[2]),
                            QStringLiteral("Propostas / Lances"), y + 13);
    texto<DataField>(propostas->report().detail(), QStringLiteral("PROPOSTA"), {5, 0.5, 270, 4}, 8)->field =
        QStringLiteral("PROPOSTA");
    auto* resultado = lista(det, QStringLiteral("ppSubResultado"), QString::fromLatin1(kPipelines[3]),
                            QStringLiteral("Resultado da Licitação"), y + 19);
    Band& res = resultado->report().detail();
    // Two lines per entry, at y 0.5 and 5, fill the 10 unit height.
    res.height = 10;
    texto<Label>(res, QStringLiteral("ppRotuloConcorrenteRes"), {5, 0.5, 30, 4}, 8, true)->text =
        QStringLiteral("Concorrente:");
    texto<Label>(res, QStringLiteral("ppNotaConcorrenteRes"), {36, 0.5, 70, 4}, 6)->text =
        QStringLiteral("(Razão Social - Nome - CPF ou CNPJ)");
    texto<DataField>(res, QStringLiteral("CONCORRENTE"), {107, 0.5, 170, 4}, 8)->field =
        QStringLiteral("CONCORRENTE");
    texto<Label>(res, QStringLiteral("ppRotuloContratoRes"), {5, 5, 30, 4}, 8, true)->text =
        QStringLiteral("Contrato Nº.:");
    texto<DataField>(res, QStringLiteral("CODCONTRATO"), {36, 5, 60, 4}, 8)->field =
        QStringLiteral("CODCONTRATO");

    // The contracted bidders: a section on pages of their own, with its own footer, closed by the date
    // line and the signatures.
    auto* secao = det.add<Subreport>(QStringLiteral("ppSubConcorrentes"), {0, y + 25, kLarguraRelatorio, 5});
    // Section mode prints the subreport on pages of its own; it starts at y + 25, which is 56 with
    // the block above.
    secao->mode = SubreportMode::Section;
    secao->links.push_back({QStringLiteral("NUMLIC"), QStringLiteral("CHAVE")});
    Report& s = secao->report();
    s.pipeline = QString::fromLatin1(kPipelines[4]);
    s.blankWhenEmpty = true;
    // The section uses the main page setup, so the copied header keeps its positions.
    s.page = r.page;
    // The section's pages carry the report's own header (title, entity, period) above their bar.
    const double topo = r.pageHeader().height;
    // Only labels and data fields are copied, each at the same rect with 1 added to its name; data
    // fields keep their pipeline and field, labels get their text later in imprime.
    for (const auto& e : r.pageHeader().elements()) {
        auto* t = dynamic_cast<TextElement*>(e.get());
        if (!t)
            continue;
        TextElement* copia = nullptr;
        if (auto* f = dynamic_cast<DataField*>(t)) {
            auto* campo = s.pageHeader().add<DataField>(f->name + QStringLiteral("1"), f->rect);
            campo->pipeline = f->pipeline;
            campo->field = f->field;
            copia = campo;
        } else if (dynamic_cast<Label*>(t)) {
            copia = s.pageHeader().add<Label>(t->name + QStringLiteral("1"), t->rect);
        } else {
            continue;
        }
        copia->font = t->font;
        copia->hAlign = t->hAlign;
        copia->vAlign = t->vAlign;
        copia->wrap = t->wrap;
    }
    // The bar sits just under the copied header, at topo + 0.5 with height 5, inside a band of
    // topo + 7.
    s.pageHeader().height = topo + 7;
    auto* barra =
        s.pageHeader().add<Box>(QStringLiteral("ppBarraConcorrentes"), {0, topo + 0.5, kLarguraRelatorio, 5});
    barra->fill = corSilver();
    texto<Label>(s.pageHeader(), QStringLiteral("ppTituloConcorrentes"), {2, topo + 1, 150, 4}, 8, true)
        ->text = QStringLiteral("Concorrentes");
    Band& c = s.detail();
    // Five rows 5 apart from y 1 start at 1, 6, 11, 16 and 21; the last ends at 25, within 27.
    c.height = 27;
    const struct {
        const char* rotulo;
        const char* nota;
        const char* prefixo;
        const char* campo;
        const char* formato;
    } linhas[] = {
        {"Concorrente:", "(Razão Social - Nome - CPF ou CNPJ)", "Contratado:", "NOME", ""},
        {"Representante Legal Contratante:", "(Nome - CPF)", "Representante Legal Contratada:", "REPRESLEGAL",
         ""},
        {"Valor Contratado:", "", "", "VALORCONTRATO", "#,0.00;-#,0.00"},
        {"Prazo de Vigência:", "(Termo Inicial e Final do Contrato)", "", "PRAZOVIGENCIA", ""},
        {"Publicação Extrato do Contrato:", "(Nome Jornal - Data)", "", "PUBLICCONTRATO", ""},
    };
    double yc = 1;
    int m = 0;
    for (const auto& l : linhas) {
        ++m;
        texto<Label>(c, QStringLiteral("ppRotuloConcorrente%1").arg(m), {0, yc, 62, 4}, 8, true)->text =
            QString::fromUtf8(l.rotulo);
        texto<Label>(c, QStringLiteral("ppNotaConcorrente%1").arg(m), {63, yc, 55, 4}, 6)->text =
            QString::fromUtf8(l.nota);
        // The value starts at 119, or at 188 after a prefix label of width 68 plus a gap of 1, and
        // runs to the report's width.
        double x = 119;
        // An empty prefix string means no prefix label on that row.
        if (*l.prefixo) {
            texto<Label>(c, QStringLiteral("ppPrefixoConcorrente%1").arg(m), {x, yc, 68, 4}, 8, true)->text =
                QString::fromUtf8(l.prefixo);
            x += 69;
        }
        auto* f = texto<DataField>(c, QString::fromLatin1(l.campo), {x, yc, kLarguraRelatorio - x, 4}, 8);
        f->field = QString::fromLatin1(l.campo);
        f->format = QString::fromLatin1(l.formato);
        yc += 5;
    }
    s.pageFooter().height = 5;
    // The footer's copies take their visibility from the main footer in imprime.
    texto<SystemField>(s.pageFooter(), QStringLiteral("ppDataRodape1"), {0, 1, 80, 4}, 8)->variable =
        SystemVariable::PrintDateTime;
    auto* pagina = texto<SystemField>(s.pageFooter(), QStringLiteral("ppPagina1"),
                                      {kLarguraRelatorio - 60, 1, 60, 4}, 8);
    pagina->variable = SystemVariable::PageOfPages;
    pagina->hAlign = HAlign::Right;
    // The section's summary takes the date line and the signatures over from the hidden main summary.
    Band& fim = s.summary();
    // Copies from the main summary the date label (its text set in imprime), every data field and
    // every line, each renamed with 1 and centred; other element kinds are not copied.
    fim.height = r.summary().height;
    for (const auto& e : r.summary().elements()) {
        if (e->name == QStringLiteral("ppDataAssinatura")) {
            auto* d = texto<Label>(fim, QStringLiteral("ppDataAssinatura1"), e->rect, 8);
            d->hAlign = HAlign::Center;
        } else if (auto* f = dynamic_cast<DataField*>(e.get())) {
            auto* copia = texto<DataField>(fim, f->name + QStringLiteral("1"), f->rect, 8);
            copia->hAlign = HAlign::Center;
            copia->pipeline = f->pipeline;
            copia->field = f->field;
            copia->wrap = f->wrap;
            copia->autoStretch = f->autoStretch;
        } else if (auto* l = dynamic_cast<Line*>(e.get())) {
            auto* copia = fim.add<Line>(l->name + QStringLiteral("1"), l->rect);
            copia->side = l->side;
            copia->widthPt = l->widthPt;
        }
    }
    // The main summary is hidden, so the date line and signatures print only through the section's
    // copies.
    r.summary().visible = false;
    // The band ends with the section: a strip under it would open a page of its own, blank.
    det.height = y + 30;
}

void TFrmPrest_Anexo_XVII::imprime(Report& relatorio) {
    // The lists over the month's contracts, each opened once with the month and the entities bound.
    const QString contratos = QStringLiteral(
                                  "(select a.proclic from contratos a where extract(month from a.dtassi) = ? "
                                  "and extract(year from a.dtassi) = (select cadcli.mexer from cadcli) ") +
                              m_filtro.sql + QStringLiteral(")");
    // sql[i] feeds m_listas[i] and the pipeline kPipelines[i], so this order must match the
    // layout. Enabled bidders need status 'A'; classified ones subem > 0 and status 'C'; proposals
    // vato1 > 0 and a status other than 'N', ordered by process and subem; result and section rows
    // subem = 1.
    const QString sql[kListas] = {
        QStringLiteral("select d.proclic as chave, b.nome from prolic b "
                       "left join cadlicitacao d on d.numlic = b.numlic where d.proclic in ") +
            contratos + QStringLiteral(" and b.status = 'A'"),
        QStringLiteral("select distinct d.proclic as chave, c.nome from cadpro b "
                       "inner join prolic c on c.codif = b.codif and c.numlic = b.numlic "
                       "left join cadlicitacao d on d.numlic = b.numlic where d.proclic in ") +
            contratos + QStringLiteral(" and b.subem > 0 and b.status = 'C'"),
        QStringLiteral("select d.proclic as chave, "
                       "coalesce(c.nome,'')||' - '||coalesce(b.motivo,'')||' - '||"
                       "cast(b.vato1 as numeric(18,2)) as proposta from cadpro b "
                       "inner join desfor c on c.codif = b.codif "
                       "left join cadlicitacao d on d.numlic = b.numlic where d.proclic in ") +
            contratos + QStringLiteral(" and b.status <> 'N' and b.vato1 > 0 order by d.proclic, b.subem"),
        QStringLiteral("select distinct b.proclic as chave, "
                       "coalesce(c.nome, '')||' - '||coalesce(c.nom_fant, '')||' - '||coalesce(c.insmf, '') "
                       "as concorrente, b.codigo as codcontrato from contratos b "
                       "left join desfor c on c.codif = b.codif "
                       "left join cadpro e on e.codif = b.codif and e.numlic = b.numlic "
                       "where b.proclic in ") +
            contratos + QStringLiteral(" and e.subem = 1 and e.status = 'C'"),
        QStringLiteral("select distinct d.proclic as chave, b.nome, cast(sum(e.vato1) as numeric(18,2)) as "
                       "valorcontrato, ") +
            dataTexto(QStringLiteral("a.vigeni")) + QStringLiteral("||' até '||") +
            dataTexto(QStringLiteral("a.vigenf")) +
            QStringLiteral(" as prazovigencia, coalesce(a.veicpub,'')||' - '||") +
            dataTexto(QStringLiteral("a.dtpubl")) +
            QStringLiteral(
                " as publiccontrato, coalesce(c.contato,'')||' - '||coalesce(c.site,'') as represlegal "
                "from prolic b left join contratos a on a.numlic = b.numlic "
                "left join desfor c on c.codif = a.codif "
                "left join cadpro e on e.codif = b.codif and e.numlic = b.numlic "
                "left join cadlicitacao d on d.numlic = b.numlic where d.proclic in ") +
            contratos +
            QStringLiteral(
                " and e.subem = 1 group by d.proclic, b.nome, c.contato, c.site, a.vigeni, a.vigenf, "
                "a.veicpub, a.dtpubl"),
    };
    // Every statement holds contratos exactly once, so one list fits all five: the month for its
    // ?, then the filter's parameters.
    QVariantList parametros;
    parametros << mes();
    parametros += m_filtro.params;
    for (int i = 0; i < kListas; ++i) {
        dataset::DataSet& d = m_listas[i];
        // Closing first lets a second print reopen the set with new text and parameters; the new
        // pipeline replaces the previous one and is bound under the same name.
        d.close();
        d.setConnection(&servicos().dm().Conexao());
        d.setCommandText(sql[i]);
        d.setParams(parametros);
        d.open();
        m_pipelines[i] = std::make_unique<DataSetPipeline>(d);
        relatorio.bindPipeline(QString::fromLatin1(kPipelines[i]), m_pipelines[i].get());
    }

    // The section repeats the header, the print date, the date line and the signatures as the main
    // report shows them.
    for (const auto& e : relatorio.pageHeader().elements()) {
        // Each header label's section copy, named with 1 added, takes the label's text and
        // visibility; a label without a copy is passed over.
        auto* original = dynamic_cast<Label*>(e.get());
        if (!original)
            continue;
        if (auto* copia = relatorio.find<Label>(original->name + QStringLiteral("1"))) {
            copia->text = original->text;
            copia->visible = original->visible;
        }
    }
    // The elements named here must exist in both the main report and the section, as their lookups
    // are used without a check.
    relatorio.findElement(QStringLiteral("ppDataRodape1"))->visible =
        relatorio.findElement(QStringLiteral("ppDataRodape"))->visible;
    relatorio.find<Label>(QStringLiteral("ppDataAssinatura1"))->text =
        relatorio.find<Label>(QStringLiteral("ppDataAssinatura"))->text;
    // Each signature part's copy follows its original's visibility in each of the three regions:
    // ppNomeCEN1 follows ppNomeCEN.
    for (const QString& regiao : {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")}) {
        for (const QString& parte : {QStringLiteral("ppLinha"), QStringLiteral("ppNome"),
                                     QStringLiteral("ppCargo"), QStringLiteral("ppCpf")})
            relatorio.findElement(parte + regiao + QStringLiteral("1"))->visible =
                relatorio.findElement(parte + regiao)->visible;
    }
    // The lists stay open while the base class prints and are closed only afterwards.
    RelatorioAnexo::imprime(relatorio);
    for (dataset::DataSet& d : m_listas)
        d.close();
}

Instrucao TFrmPrest_Anexo_XVII::instrucao(const shell::SqlCondition& filtro) const {
    // Stored for imprime; m_filtro is mutable because this method is const.
    m_filtro = filtro;
    Instrucao i;
    // PROCLIC comes back as NUMLIC, the key the lists and the section link on; the ? is the
    // signing month.
    i.sql = QStringLiteral(
                "SELECT A.EMPRESA AS EMPRESA, A.PROCLIC AS NUMLIC, B.NOME AS ORGAOLICITANTE, "
                "A.nproli AS PROCESSOADM, A.dtpubl AS PUBLICACAOAVISO, COALESCE(A.modali, '') AS MODALIDADE, "
                "A.objeto AS OBJETO, CAST(A.valcon AS NUMERIC(18,2)) AS VALORLICITACAO "
                "FROM contratos A left JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                "WHERE EXTRACT(MONTH FROM A.dtassi) = ? "
                "AND EXTRACT(YEAR FROM A.dtassi) = (SELECT CADCLI.MEXER FROM CADCLI) ") +
            filtro.sql;
    // Parameters follow placeholder order: the month, then the filter's own.
    i.parametros << mes();
    i.parametros += filtro.params;
    return i;
}

}  // namespace karvo::reports
