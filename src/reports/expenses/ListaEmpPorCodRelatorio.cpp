/*
 * Builds an expense listing report in code, configures it for each print, reads its rows into an
 * in-memory dataset and passes the report to the preview. The constructor lays out the bands and
 * binds the row pipeline. It also registers handlers that a stored layout can name by handler
 * name. imprime runs configuraGrupos, loads the stored default layout over the built one, then
 * calls leLinhas. leLinhas applies the options and entity filter, builds the statement, fills
 * m_query1 through abreQuery1, and sets the header entity, title and logo. After montaLayout, each
 * element is looked up by name and checked for null, because a stored layout may lack it. m_query1
 * stays open after preparaLinhas until fechaLinhas; imprime closes it after the preview.
 */
#include "reports/expenses/ListaEmpPorCodRelatorio.h"

#include "forms/CabecalhoRelatorio.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/layouts/UdmRelatorios.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

#include <QApplication>

namespace karvo::reports {

using namespace karvo::report;
using ui::MessageBox;

namespace {

// Name of the pipeline the report reads its rows from; the constructor binds it to
// m_ppDBPipeline1, which reads m_query1.
const QString kPipeline = QStringLiteral("ppDBPipeline1");
// Pipeline name of the header's exercise field; leLinhas binds it to a pipeline over
// dm.CdsCliente(), so that field has data only after leLinhas has run.
const QString kPipelineCliente = QStringLiteral("DbpCliente");
// Shared by the header band's beforePrintName and the constructor's setBandHandler, so both must
// use this same string.
const QString kCabecalho = QStringLiteral("ppHeaderBand4BeforePrint");
// Worked out as 210 mm of A4 width less two 6.35 margins (210 − 12.7 = 197.3); lines and
// right-aligned elements are placed against it.
constexpr double kLargura = 197.3;  // A4 portrait less its margins

// The six groups, outermost first; level k of "Agrupar por" configures the k-th.
const char* const kGrupos[] = {"ppGroup4", "ppGroup6", "ppGroup5", "ppGroup1", "ppGroup2", "ppGroup3"};
// Names of the name fields in each group header, index-aligned with kGrupos; configuraGrupos binds
// the k-th to the level's field plus "NOME".
const char* const kNomes[] = {"nome0", "NOME1", "NOME2", "NOME3", "NOME4", "NOME5"};

// Shows a box captioned "Atenção" with a single OK button; the icon defaults to none.
void atencao(const QString& texto, QWidget* parent, QMessageBox::Icon icone = QMessageBox::NoIcon) {
    MessageBox::show({icone, QStringLiteral("Atenção"), texto, QMessageBox::Ok, QMessageBox::Ok, {}}, parent);
}

// Looks up an element of type T by a Latin-1 name; callers check for null, except right after the
// element was created.
template <class T>
T* acha(Report& r, const char* nome) {
    return r.find<T>(QString::fromLatin1(nome));
}

// "EXTRA ORÇAMENTÁRIA" / "ORÇAMENTÁRIA" by the row's EXTRA, for a label of a stored layout.
ElementHandler rotuloExtra(const QString& extra, const QString& orcamentaria) {
    // The texts are captured by value, so the handler keeps them after this call returns.
    return [extra, orcamentaria](ElementEvent& e) {
        const QString v = e.context.value(QStringLiteral("EXTRA")).toString();
        QString texto;
        // Only "S" and "N" change the text; any other EXTRA value, null included, leaves the
        // element as it was.
        if (v == QLatin1String("S"))
            texto = extra;
        else if (v == QLatin1String("N"))
            texto = orcamentaria;
        else
            return;
        // The event text is always set; the element's own text changes only when it is a Label.
        if (auto* l = dynamic_cast<Label*>(&e.element))
            l->text = texto;
        e.text = texto;
    };
}

// Punctuates the first 11 characters, e.g. "12345678901" → "123.456.789-01". Shorter input keeps
// every separator, e.g. "12345" → "123.45.-".
QString formataCpf(const QString& cpf) {
    const QString c = cpf.left(11);
    return c.mid(0, 3) + u'.' + c.mid(3, 3) + u'.' + c.mid(6, 3) + u'-' + c.mid(9, 2);
}

}  // namespace

ListagemDespesa::ListagemDespesa(shell::ServicosRelatorio& servicos, const QString& nomeFormulario)
    : m_servicos(servicos),
      m_nomeFormulario(nomeFormulario),
      m_relatorio(QStringLiteral("RELATORIO")),
      m_ppDBPipeline1(m_query1) {
    montaLayout();
    m_relatorio.bindPipeline(kPipeline, &m_ppDBPipeline1);
    // montaLayout gives no element these handler names, so they act only in a stored layout that
    // names them.
    m_relatorio.setHandler(QStringLiteral("ppLabel9Print"),
                           rotuloExtra(QStringLiteral("EXTRA ORÇAMENTÁRIA"), QStringLiteral("ORÇAMENTÁRIA")));
    m_relatorio.setHandler(
        QStringLiteral("ppLabel11Print"),
        rotuloExtra(QStringLiteral("TOTAL EXTRA ORÇAMENTÁRIA"), QStringLiteral("TOTAL ORÇAMENTÁRIA")));
    // On each header print, fills entity name, address and CNPJ from m_entidadeCabecalho. leLinhas
    // sets that value, and it is 0 outside the Entidade scope. The labels are searched from the
    // root report.
    m_relatorio.setBandHandler(kCabecalho, [this](BandEvent& e) {
        Report& r = e.band.report()->root();
        const char* const rotulos[][2] = {
            {"Nome_Entidade", "NOME"}, {"Endereco_entidade", "ENDERECO"}, {"Cnpj_Entidade", "CNPJ"}};
        for (const auto& l : rotulos) {
            if (auto* label = acha<Label>(r, l[0]))
                label->text = m_servicos.Retorna_Entidade2(QString::fromLatin1(l[1]), m_entidadeCabecalho);
        }
    });
}

ListagemDespesa::~ListagemDespesa() = default;

void ListagemDespesa::montaLayout() {
    Report& r = m_relatorio;
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r.pipeline = kPipeline;
    r.blankWhenEmpty = true;

    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand4");
    // This name links the band to the handler registered in the constructor under kCabecalho.
    cab.beforePrintName = kCabecalho;
    cab.height = 33;
    auto* logo = cab.add<Picture>(QStringLiteral("ppDBImage3"), {0, 0, 22, 18});
    // Hidden until leLinhas finds a logo image.
    logo->visible = false;
    elementoTexto<Label>(cab, QStringLiteral("Nome_Entidade"), {24, 0, 140, 5}, fonteRelatorio(12, true),
                         HAlign::Left);
    elementoTexto<Label>(cab, QStringLiteral("Endereco_entidade"), {24, 6, 140, 4}, fonteRelatorio(8),
                         HAlign::Left);
    elementoTexto<Label>(cab, QStringLiteral("Cnpj_Entidade"), {24, 10, 140, 4}, fonteRelatorio(8),
                         HAlign::Left);
    elementoTexto<Label>(cab, QStringLiteral("ppExercicioRotulo"), {24, 14, 18, 4}, fonteRelatorio(8),
                         HAlign::Left)
        ->text = QStringLiteral("Exercício:");
    // Shows MEXER from the kPipelineCliente pipeline, beside the "Exercício:" label.
    auto* exercicio = elementoTexto<DataField>(cab, QStringLiteral("ppExercicio"), {42, 14, 15, 4},
                                               fonteRelatorio(8), HAlign::Left);
    exercicio->pipeline = kPipelineCliente;
    exercicio->field = QStringLiteral("MEXER");
    // Right-aligned against the right edge: x = 197.3 − 25 = 172.3.
    auto* pagina = elementoTexto<SystemField>(cab, QStringLiteral("ppPagina"), {kLargura - 25, 0, 25, 4},
                                              fonteRelatorio(8), HAlign::Right);
    pagina->variable = SystemVariable::PageNumber;
    pagina->format = QStringLiteral("pag 00");
    elementoTexto<Label>(cab, QStringLiteral("tit"), {0, 19, kLargura, 5}, fonteRelatorio(10, true),
                         HAlign::Center)
        ->text = QStringLiteral("LISTAGEM DE DESPESA POR FICHA");
    auto* grupo = elementoTexto<Label>(cab, QStringLiteral("ppLabel2"), {0, 24, 140, 4},
                                       fonteRelatorio(10, true), HAlign::Left);
    // Holds the entity group's description; aplicaOpcoes shows it only when the group filter found
    // entities.
    grupo->visible = false;
    auto* conc = elementoTexto<Label>(cab, QStringLiteral("LBLCONC"), {kLargura - 40, 24, 40, 4},
                                      fonteRelatorio(9, true), HAlign::Right);
    conc->text = QStringLiteral("CONSOLIDADO");
    // aplicaOpcoes shows it only for the consolidated scope.
    conc->visible = false;
    cab.add<Line>(QStringLiteral("ppLine1"), {0, 28, kLargura, 0.5});
    // Column titles whose x positions match the detail fields below. aplicaOpcoes replaces PPVA's
    // text with the stage and shows ppordpg only for payments.
    const struct {
        const char* nome;
        const char* texto;
        double x, w;
        HAlign a;
    } titulos[] = {
        {"ppTitEmp", "Emp. \\ Liq. \\ Pag.", 0, 28, HAlign::Left},
        {"ppTitTipo", "Tipo", 28, 11, HAlign::Left},
        {"ppTitNome", "Nome", 41, 57, HAlign::Left},
        {"ppTitRecurso", "Recurso", 100, 18, HAlign::Left},
        {"ppTitData", "Data", 120, 16, HAlign::Left},
        {"ppordpg", "Ord. Pagto", 137, 15, HAlign::Left},
        {"ppTitProcesso", "Processo", 152, 20, HAlign::Left},
        {"PPVA", "Valor", 172, 25.3, HAlign::Right},
    };
    for (const auto& t : titulos) {
        elementoTexto<Label>(cab, QString::fromLatin1(t.nome), {t.x, 28.5, t.w, 4}, fonteRelatorio(8, true),
                             t.a)
            ->text = QString::fromUtf8(t.texto);
    }
    cab.add<Line>(QStringLiteral("ppLine2"), {0, 32.5, kLargura, 0.5});

    // All six groups start breaking on EMPRESA with hidden headers; configuraGrupos later rebinds
    // or hides each one.
    for (int k = 0; k < 6; ++k) {
        Group& g = r.addGroup(QString::fromLatin1(kGrupos[k]), QStringLiteral("EMPRESA"));
        Band& gh = g.header();
        // Derives the band name from the group name, e.g. "ppGroup4".mid(7) = "4" gives
        // "ppGroupHeaderBand4".
        gh.name = QStringLiteral("ppGroupHeaderBand") + QString::fromLatin1(kGrupos[k]).mid(7);
        gh.height = 5;
        gh.visible = false;
        // Per-level names carry k (ppShape2, DESC2, COD2, ppSoma2), and configuraGrupos finds them
        // by the same pattern.
        auto* quadro = gh.add<Box>(QStringLiteral("ppShape%1").arg(k), {0, 0, kLargura, 5});
        quadro->fill = QColor(171, 192, 214);
        quadro->stretch = StretchMode::ToBand;
        elementoTexto<Label>(gh, QStringLiteral("DESC%1").arg(k), {1, 0.5, 24, 4}, fonteRelatorio(8, true),
                             HAlign::Left);
        elementoTexto<DataField>(gh, QStringLiteral("COD%1").arg(k), {26, 0.5, 30, 4},
                                 fonteRelatorio(8, true), HAlign::Left);
        auto* nome = elementoTexto<DataField>(gh, QString::fromLatin1(kNomes[k]), {57, 0.5, 110, 4},
                                              fonteRelatorio(7, true), HAlign::Left);
        nome->wrap = WrapMode::Word;
        nome->autoStretch = true;
        // Group sum of VA, filling the width right of x 168: 197.3 − 168 = 29.3.
        auto* soma = elementoTexto<Calc>(gh, QStringLiteral("ppSoma%1").arg(k), {168, 0.5, kLargura - 168, 4},
                                         fonteRelatorio(8, true), HAlign::Right);
        soma->field = QStringLiteral("VA");
        soma->format = mascaraValor();
        // The footer is only named; no element is placed in it.
        g.footer().name = QStringLiteral("ppGroupFooterBand") + QString::fromLatin1(kGrupos[k]).mid(7);
    }

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand4");
    // Field row at top 0, CPF row at 4, hidden description at 8; aplicaOpcoes changes the height
    // when the description shows.
    det.height = 11;
    const struct {
        const char* nome;
        const char* campo;
        double x, w;
        const char* formato;
        HAlign a;
    } campos[] = {
        {"ppNempg", "NEMPG", 0, 9, "00000", HAlign::Left},
        {"ppNumliq", "NUMLIQ", 9, 9, "\\0000", HAlign::Left},
        {"ppNumsub", "NUMSUB", 18, 9, "\\0000", HAlign::Left},
        {"ppTpem", "TPEM", 28, 5, "", HAlign::Left},
        {"ppTipo", "TIPO", 33, 6, "", HAlign::Right},
        {"ppNome", "NOME", 41, 58, "", HAlign::Left},
        {"ppCatec", "CATEC", 100, 16, "", HAlign::Left},
        {"ppFr", "FR", 116, 3, "", HAlign::Left},
        {"ppDt", "DT", 120, 16, "dd/MM/yyyy", HAlign::Left},
        {"ppvaordpg", "", 137, 14, "00000", HAlign::Left},
        {"ppProcesso", "PROCESSO", 152, 20, "", HAlign::Left},
        {"ppVa", "VA", 172, 25.3, "#,0.00;-#,0.00", HAlign::Right},
    };
    for (const auto& c : campos) {
        auto* f = elementoTexto<DataField>(det, QString::fromLatin1(c.nome), {c.x, 0, c.w, 4},
                                           fonteRelatorio(8), c.a);
        f->field = QString::fromLatin1(c.campo);
        f->format = QString::fromLatin1(c.formato);
    }
    // Cannot be null here: the loop above has just created it.
    acha<DataField>(r, "ppvaordpg")->visible = false;
    elementoTexto<Label>(det, QStringLiteral("ppLabelCpf"), {0, 4, 30, 4}, fonteRelatorio(8), HAlign::Left)
        ->text = QStringLiteral("CPF/NOME (Diária):");
    elementoTexto<DataField>(det, QStringLiteral("ppCpfDiaria"), {30, 4, 25, 4}, fonteRelatorio(8),
                             HAlign::Left)
        ->field = QStringLiteral("CPF_DIARIA");
    elementoTexto<DataField>(det, QStringLiteral("ppCpfDiariaNome"), {56, 4, 120, 4}, fonteRelatorio(8),
                             HAlign::Left)
        ->field = QStringLiteral("CPF_DIARIANOME");
    // The description memo is hidden; aplicaOpcoes shows it when discriminacao is set and enlarges
    // the band.
    auto* memo = elementoTexto<DataField>(det, QStringLiteral("ppDBMemo1"), {0, 8, kLargura, 4},
                                          fonteRelatorio(8), HAlign::Left);
    memo->field = QStringLiteral("PRODU");
    memo->wrap = WrapMode::Word;
    memo->autoStretch = true;
    memo->visible = false;

    Band& rod = r.pageFooter();
    rod.name = QStringLiteral("ppFooterBand4");
    rod.height = 3;
    rod.add<Line>(QStringLiteral("ppLine3"), {0, 1, kLargura, 0.5});

    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand4");
    sum.height = 6;
    elementoTexto<Label>(sum, QStringLiteral("ppTotalGeral"), {120, 1, 40, 4}, fonteRelatorio(8, true),
                         HAlign::Left)
        ->text = QStringLiteral("TOTAL GERAL");
    auto* total = elementoTexto<Calc>(sum, QStringLiteral("ppSomaGeral"), {160, 1, kLargura - 160, 4},
                                      fonteRelatorio(8, true), HAlign::Right);
    total->field = QStringLiteral("VA");
    // Report scope totals VA over the whole report, unlike the per-group sums.
    total->scope = CalcScope::Report;
    total->format = mascaraValor();
}

// For each group, maps the caption to a field with RetornaNomeLogicoCampo. An empty result hides
// the header; otherwise the group, its code and name fields, and its caption label are rebound.
// For example, niveis {"A"} configures group 0 and hides groups 1 to 5. An exception stops the
// loop, keeping the groups done so far, and is returned as text instead of thrown.
QString ListagemDespesa::configuraGrupos(const QStringList& niveis) {
    Report& r = m_relatorio;
    try {
        for (int k = 0; k < 6; ++k) {
            Group* g = r.findGroup(QString::fromLatin1(kGrupos[k]));
            if (!g)
                continue;  // a stored layout without this group: nothing to configure
            // A list shorter than six gives an empty caption for the remaining levels.
            const QString caption = k < niveis.size() ? niveis.at(k) : QString();
            const QString campo = RetornaNomeLogicoCampo(caption);
            if (campo.isEmpty()) {
                g->header().visible = false;
                continue;
            }
            g->header().visible = true;
            g->field = campo;
            if (auto* cod = r.find<DataField>(QStringLiteral("COD%1").arg(k)))
                cod->field = campo;
            if (auto* nome = r.find<DataField>(QString::fromLatin1(kNomes[k])))
                nome->field = campo + QStringLiteral("NOME");
            if (auto* desc = r.find<Label>(QStringLiteral("DESC%1").arg(k)))
                desc->text = caption;
        }
    } catch (const std::exception& e) {
        // The message is a fixed prefix followed by the exception's what() text.
        return QStringLiteral(
                   "Caso tenha alterado o layout restaure o layout padrão para que os novos recursos de "
                   "agrupamento, passem a funcionar! O seguinte erro ocorreu:") +
               QString::fromUtf8(e.what());
    }
    return QString();
}

void ListagemDespesa::aplicaOpcoes(EstagioDespesa tipo, EscopoListagem escopo, bool grupoFiltrou,
                                   const OpcoesListagem& o) {
    Report& r = m_relatorio;
    auto* memo = acha<DataField>(r, "ppDBMemo1");
    if (memo) {
        memo->visible = o.discriminacao;
        // The top is reset to 8 on every call, whatever a stored layout set.
        memo->rect.moveTop(8);
    }
    if (Band* det = r.findBand(u"ppDetailBand4")) {
        // The height makes room for the description; a stored layout whose detail holds no description
        // prints at the height it was designed (and previewed) with.
        if (memo && memo->band() == det)
            det->height = o.discriminacao ? 19 : 11;
        // Hiding the detail leaves the group headers and totals printing.
        det->visible = o.mostrarEmpenhos;
    }
    if (auto* conc = acha<Label>(r, "LBLCONC"))
        conc->visible = escopo == EscopoListagem::Consolidado;
    if (auto* grupo = acha<Label>(r, "ppLabel2")) {
        grupo->visible = grupoFiltrou;
        grupo->text = grupoFiltrou ? o.grupoDescricao : QString();
    }
    // Indexed by static_cast<int>(tipo), so the stages must map to 0, 1 and 2 in this order;
    // prefixos in leLinhas relies on the same order.
    const char* const titulos[] = {"EMPENHADA", "LIQUIDADA", "PAGA"};
    if (auto* va = acha<Label>(r, "PPVA"))
        va->text = QString::fromLatin1(titulos[static_cast<int>(tipo)]);
    const bool pago = tipo == EstagioDespesa::Pago;
    if (auto* t = acha<Label>(r, "ppordpg"))
        t->visible = pago;
    if (auto* c = acha<DataField>(r, "ppvaordpg")) {
        c->visible = pago;
        // Outside payments the field is also cleared, not only hidden.
        c->field = pago ? QStringLiteral("ORDPG") : QString();
    }
}

// Runs the statement, loads every SUBORD/ORDPAG pair, then copies each row into m_query1. Each
// copied row gets the payment order looked up and the allowance holder's name from DESFOR.
void ListagemDespesa::abreQuery1(const ConsultaListagem& consulta, const QString& ordem) {
    shell::TDM& dm = m_servicos.dm();
    db::Connection& c = dm.Conexao();
    dataset::DataSet lido;
    lido.setConnection(&c);
    lido.setCommandText(consulta.sql);
    lido.setParams(consulta.params);
    lido.open();

    dataset::DataSet ordens;
    ordens.setConnection(&c);
    ordens.setCommandText(
        QStringLiteral("SELECT A.PKEMP,A.NUMSUB, B.ORDPGSEQ AS ORDPG FROM SUBORD A INNER JOIN ORDPAG B ON "
                       "B.ORDPG = A.ORDPG"));
    ordens.open();

    // Closing and clearing the sort first keeps a previous print's rows and order from carrying
    // into the redefined dataset.
    m_query1.close();
    m_query1.clearSort();
    QList<dataset::FieldDef> campos = lido.fields();
    // The statement's fields come first, in their order, followed by the three added ones; the
    // copy by index below relies on that order.
    campos << dataset::FieldDef::integer(QStringLiteral("ORDPG"))
           << dataset::FieldDef::string(QStringLiteral("CPF_DIARIANOME"), 100)
           << dataset::FieldDef::string(QStringLiteral("FR"), 10);
    m_query1.createDataSet(campos);

    // One read-only transaction serves every name lookup in the loop and is committed after it.
    db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
    db::Statement nome(c, QStringLiteral("SELECT FIRST 1 NOME FROM DESFOR  WHERE INSMF  = ?"));
    const int n = lido.fieldCount();
    for (lido.first(); !lido.eof(); lido.next()) {
        m_query1.append();
        for (int i = 0; i < n; ++i)
            m_query1.setValue(i, lido.value(i));
        // Matches on the composite key PKEMP;NUMSUB; a row with no matching pair gets whatever the
        // lookup yields for a miss.
        m_query1.setValue(QStringLiteral("ORDPG"), ordens.lookup(QStringLiteral("PKEMP;NUMSUB"),
                                                                 {lido.value(QStringLiteral("PKEMP")),
                                                                  lido.value(QStringLiteral("NUMSUB"))},
                                                                 QStringLiteral("ORDPG")));
        const QString cpfDiaria = lido.asString(QStringLiteral("CPF_DIARIA"));
        if (!cpfDiaria.isEmpty()) {
            // DESFOR.INSMF is compared with the punctuated CPF, e.g. "123.456.789-01"; FIRST 1
            // keeps one name when several match.
            nome.execute(tr, {formataCpf(cpfDiaria)});
            if (nome.next()) {
                m_query1.setValue(QStringLiteral("CPF_DIARIANOME"), nome.value(0));
                nome.close();
            }
        }
        m_query1.post();
    }
    tr.commit();
    // The sort is applied after all rows are in; an empty ordem keeps the statement's row order.
    if (!ordem.isEmpty())
        m_query1.setSort(ordem);
    m_query1.first();
}

bool ListagemDespesa::imprime(EscolhasListagem escolhas, const OpcoesListagem& opcoes, QWidget* form,
                              QWidget* parent) {
    m_servicos.dm().ConexaoViva();  // the window may have stood open across a server restart
    // 1.-3. Groups, the stored default layout over them, the options.
    if (const QString erro = configuraGrupos(opcoes.niveis); !erro.isEmpty())
        MessageBox::showMessage(erro, parent);
    // Loaded after configuraGrupos and before leLinhas, so aplicaOpcoes acts on the loaded layout.
    // With no store, the built layout is kept.
    if (TdmRelatorios* store = dmRelatorios())
        store->CarregarLayoutPadrao(form, m_nomeFormulario, m_relatorio);
    if (!leLinhas(std::move(escolhas), opcoes, parent, true))
        return false;
    // The rows are closed only after the preview returns.
    RBPrint(m_relatorio, parent);
    m_query1.close();
    return true;
}

bool ListagemDespesa::preparaLinhas(EscolhasListagem escolhas, const OpcoesListagem& opcoes,
                                    QWidget* parent) {
    // Unlike imprime, this ignores configuraGrupos' error, loads no stored layout and shows no
    // box.
    configuraGrupos(opcoes.niveis);
    return leLinhas(std::move(escolhas), opcoes, parent, false);
}

void ListagemDespesa::fechaLinhas() {
    m_query1.close();
}

bool ListagemDespesa::leLinhas(EscolhasListagem escolhas, const OpcoesListagem& opcoes, QWidget* parent,
                               bool avisa) {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();

    // 4.-5. The entity filter and the conditions.
    bool grupoFiltrou = false;
    // The incoming list is always cleared and refilled from the trimmed group code. A blank code
    // leaves it empty, with grupoFiltrou false and no box.
    if (escolhas.escopo == EscopoListagem::Grupo) {
        escolhas.empresasDoGrupo.clear();
        if (!opcoes.grupoCodigo.trimmed().isEmpty()) {
            escolhas.empresasDoGrupo = m_servicos.EmpresasDoGrupo(opcoes.grupoCodigo.trimmed());
            grupoFiltrou = !escolhas.empresasDoGrupo.isEmpty();
            if (!grupoFiltrou && avisa)
                atencao(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                        parent, QMessageBox::Information);
        }
    }
    // Runs before montaConsulta, so the options stay applied even when the choices are then
    // refused.
    aplicaOpcoes(escolhas.tipo, escolhas.escopo, grupoFiltrou, opcoes);
    ConsultaListagem consulta;
    try {
        consulta = montaConsulta(escolhas);
    } catch (const EscolhaInvalida& e) {
        if (avisa)
            atencao(e.userText(), parent);
        return false;
    }

    // 6.-8. The rows, in the order of the levels.
    abreQuery1(consulta, ordemListagem(opcoes.niveis));
    if (m_query1.isEmpty()) {
        if (avisa)
            MessageBox::showMessage(QStringLiteral("Não existem dados para o periodo especificado"), parent);
        m_query1.close();
        return false;
    }
    if (!opcoes.cpf.isEmpty()) {
        // Only the allowances of that CPF, in memory: a CPF that matches nothing prints an empty report.
        m_query1.first();
        // remove() leaves the cursor on the following row, so next() runs only when a row is kept;
        // the comparison is exact with the CPF as typed.
        while (!m_query1.eof()) {
            if (m_query1.asString(QStringLiteral("CPF_DIARIA")) != opcoes.cpf)
                m_query1.remove();
            else
                m_query1.next();
        }
        m_query1.first();
    }

    // Only the Entidade scope sets a code; other scopes, and a code that is not a number, give 0.
    m_entidadeCabecalho =
        escolhas.escopo == EscopoListagem::Entidade ? shell::codigoEntidade(escolhas.empresa).toInt() : 0;
    m_servicos.Retorna_Entidade(m_entidadeCabecalho);
    m_dbpCliente = std::make_unique<DataSetPipeline>(dm.CdsCliente());
    r.bindPipeline(kPipelineCliente, m_dbpCliente.get());

    // The title and the logo, as the preview opens.
    if (auto* tit = acha<Label>(r, "tit")) {
        // Gives titles such as "EMPENHOS PAGOS DE <inicial> A <final>"; a typed title replaces it.
        const char* const prefixos[] = {"EMPENHOS DE ", "EMPENHOS LIQUIDADOS DE ", "EMPENHOS PAGOS DE "};
        tit->text = opcoes.titulo.isEmpty()
                        ? QString::fromLatin1(prefixos[static_cast<int>(escolhas.tipo)]) +
                              opcoes.dataInicialTexto + QStringLiteral(" A ") + opcoes.dataFinalTexto
                        : opcoes.titulo;
    }
    // The preview, the PDF and the spreadsheet are titled by the listing, not by the component's name.
    r.documentTitle = QStringLiteral("LISTAGEM DE DESPESA");
    // e.g. "LISTAGEM DE DESPESA - EMPENHOS PAGOS DE <inicial> A <final>"; a blank title leaves
    // only the prefix.
    if (auto* tit = acha<Label>(r, "tit"); tit && !tit->text.trimmed().isEmpty())
        r.documentTitle += QStringLiteral(" - ") + tit->text.trimmed();
    if (auto* logo = acha<Picture>(r, "ppDBImage3")) {
        logo->image = forms::leDadosCliente(dm).logo;
        // A logo with no image stays hidden.
        logo->visible = !logo->image.isNull();
    }
    return true;
}

}  // namespace karvo::reports
