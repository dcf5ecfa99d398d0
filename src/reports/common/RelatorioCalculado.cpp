/*
 * Drives the print of a report whose rows a subclass computes. SpeedButton1Click fills the header
 * labels, signature regions and period line, builds the entity filter, asks calcula() for the rows
 * of CdsRelatorio, binds four dataset pipelines to the report's named pipelines and previews
 * through RBPrint. montaFiltro rebuilds m_entidades on each print, and condicaoEntidade reads it,
 * so subclasses must build their statements inside calcula(), after the filter exists. paraRetrato
 * rescales the shared layout for a portrait page.
 */
#include "reports/common/RelatorioCalculado.h"

#include "platform/ui/MessageBox.h"
#include "reports/common/RBPrint.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

RelatorioCalculado::~RelatorioCalculado() = default;

// mid(4, 20) drops the first four characters of the month edit's text and keeps up to twenty more,
// which are upper-cased before the exercise year is appended.
QString RelatorioCalculado::linhaPeriodo() const {
    return QStringLiteral("MÊS/ANO: ") + contexto().EdtMes.mid(4, 20).toUpper() + QStringLiteral(" DE ") +
           servicos().dm().ExercicioAtual;
}

// Returns false only when a single entity is chosen with an empty company edit, after telling the
// user. A group without entities still returns true with an empty list, which condicaoEntidade
// reads as every entity, and so does any other choice. The list is cleared first so that a
// previous print's entities never carry over.
bool RelatorioCalculado::montaFiltro() {
    m_entidades.clear();
    const ContextoImpressao& c = contexto();
    if (c.RgEntidade == kEntidade) {
        if (c.EdtEmpresa.isEmpty()) {
            ui::MessageBox::show({QMessageBox::NoIcon,
                                  QStringLiteral("Atenção"),
                                  QStringLiteral("Empresa deve ser informada!"),
                                  QMessageBox::Ok,
                                  QMessageBox::Ok,
                                  {}},
                                 owner());
            return false;
        }
        // The code of the header and of the signatures, not the text as typed.
        m_entidades << shell::codigoEntidade(c.EdtEmpresa).toInt();
    } else if (c.RgEntidade == kGrupo) {
        m_entidades = servicos().EmpresasDoGrupo(c.EdtGrupo);
        if (m_entidades.isEmpty())
            ui::MessageBox::information(QStringLiteral("Atenção"),
                                        QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo!"),
                                        owner());
    }
    return true;
}

// Builds one placeholder per code and binds the codes in the same order: codes 3 and 7 on column X
// give " and X IN (?,?) " with params [3, 7]. The column name is concatenated as given. An empty
// list gives an empty condition with no params.
shell::SqlCondition RelatorioCalculado::condicaoEntidade(const QString& coluna) const {
    shell::SqlCondition c;
    if (m_entidades.isEmpty())
        return c;
    QStringList marcas;
    for (int e : m_entidades) {
        marcas << QStringLiteral("?");
        c.params << e;
    }
    c.sql =
        QStringLiteral(" and ") + coluna + QStringLiteral(" IN (") + marcas.join(u',') + QStringLiteral(") ");
    return c;
}

// Only x and width scale, so bands keep their heights. For example, A4 with margin 10 gives a
// printable width of 190 and f = 190 / kLarguraRelatorio. Any paper other than Letter is taken as
// 210 wide.
void RelatorioCalculado::paraRetrato(Paper papel, double margem) {
    Report& r = Relatorio();
    r.page.paper = papel;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins{margem, margem, margem, margem};
    const double largura = (papel == Paper::Letter ? 215.9 : 210.0) - 2 * margem;
    const double f = largura / kLarguraRelatorio;
    for (Band* b : r.bands()) {
        for (const auto& e : b->elements())
            e->rect = QRectF(e->rect.x() * f, e->rect.y(), e->rect.width() * f, e->rect.height());
        // Only the detail band's text elements get fonteRelatorio(7); the other bands keep their
        // fonts.
        if (b != &r.detail())
            continue;
        for (const auto& e : b->elements()) {
            if (auto* t = dynamic_cast<TextElement*>(e.get()))
                t->font = fonteRelatorio(7);
        }
    }
}

void RelatorioCalculado::SpeedButton1Click() {
    Report& r = Relatorio();
    shell::TDM& dm = servicos().dm();
    const ContextoImpressao& c = contexto();

    // antesDoCabecalho runs before any header text is set, so whatever it asks can shape titulo()
    // and linhaPeriodo().
    antesDoCabecalho();
    servicos().Retorna_Entidade(c.codEmpresa());
    const bool regioes[] = {c.RegiaoESQ, c.RegiaoCEN, c.RegiaoDIR};
    const QString sufixos[] = {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")};
    // Each region shows or hides its four elements together, named by prefix plus suffix; the
    // report must contain all twelve names, because findElement's result is used directly.
    for (int i = 0; i < 3; ++i) {
        for (const QString& nome : {QStringLiteral("ppLinha"), QStringLiteral("ppNome"),
                                    QStringLiteral("ppCargo"), QStringLiteral("ppCpf")})
            r.findElement(nome + sufixos[i])->visible = regioes[i];
    }
    r.find<Label>(QStringLiteral("Periodo"))->text = linhaPeriodo();
    r.find<Label>(QStringLiteral("ppTitulo1"))->text = titulo();
    r.findElement(QStringLiteral("ppDataRodape"))->visible = c.CheckData;
    r.find<Label>(QStringLiteral("ppDataAssinatura"))->text = c.vsDataAssinatura;
    r.find<Label>(QStringLiteral("TipoRelatorio"))->text = c.grupo() ? c.NomeGrupo : QString();

    // The header texts are already set when the filter stops the print here.
    if (!montaFiltro())
        return;
    // Closing before calcula makes it start from no rows; the dataset is closed again on failure
    // and after the preview.
    CdsRelatorio().close();
    if (!calcula()) {
        CdsRelatorio().close();
        return;
    }

    CdsRelatorio().first();
    // The pipelines are owned here and replaced on each print, so the report's bindings stay valid
    // until the next print replaces them.
    m_dbpRelatorio = std::make_unique<DataSetPipeline>(CdsRelatorio());
    m_dadosCabecalho = std::make_unique<DataSetPipeline>(servicos().Cabecalho());
    m_dbpAssinatura = std::make_unique<DataSetPipeline>(servicos().CdsAssinatura());
    m_dbpCliente = std::make_unique<DataSetPipeline>(dm.CdsCliente());
    r.bindPipeline(QStringLiteral("DbpRelatorio"), m_dbpRelatorio.get());
    r.bindPipeline(QStringLiteral("Dados_Cabecalho"), m_dadosCabecalho.get());
    r.bindPipeline(QStringLiteral("DBPAssinatura"), m_dbpAssinatura.get());
    r.bindPipeline(QStringLiteral("DbpCliente"), m_dbpCliente.get());
    ligaPipelines();
    // The row box starts money green so that the first row prints white.
    if (auto* quadro = r.find<Box>(QStringLiteral("ppQuadro")); quadro && corInicial().isValid())
        quadro->fill = corInicial();
    // Set before RBPrint, so impresso() is true once the preview was reached, whatever the preview
    // does.
    m_impresso = true;
    RBPrint(r, owner());
    CdsRelatorio().close();
}

}  // namespace karvo::reports
