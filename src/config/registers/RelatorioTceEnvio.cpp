/*
 * Builds the "sendings to the court" list. leLinhas fills a RowsPipeline with the sendings of the
 * entities in the client's state, and monta lays out a report over that pipeline. The page header
 * holds the client header, the title, the print time and the page count. There is a group per
 * EMPRESA holding the entity name and column titles, a detail line per month sent, and the
 * standard footer. leLinhas must fill the pipeline before the report prints.
 */
#include "config/registers/RelatorioTceEnvio.h"

#include "config/registers/ListaA4.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"

namespace karvo::config {

using namespace karvo::report;

void RelatorioTceEnvio::leLinhas(shell::TDM& dm, RowsPipeline& linhas) {
    // Clearing first makes a repeated call replace the rows rather than add to them. The fields
    // are listed in the SELECT's column order because addRow is positional.
    linhas.clear();
    linhas.setFields({QStringLiteral("EMPRESA"), QStringLiteral("NOME"), QStringLiteral("ANO"),
                      QStringLiteral("MES"), QStringLiteral("DTENVIO")});
    db::Connection& c = dm.Conexao();
    // The query runs in a read-only transaction, which is committed once every row has been
    // copied.
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    // The rows are ordered by entity first, so that each entity's rows are contiguous for the
    // EMPRESA group, then by name, year and month.
    db::Statement s(
        c, QStringLiteral("SELECT E.EMPRESA,E.NOME,T.ANO,T.MES,T.DTENVIO FROM TCE_ENVIO T INNER JOIN "
                          "TABEMPRESA E ON E.EMPRESA = T.EMPRESA WHERE T.uf = ( SELECT EST FROM "
                          "CADCLI ) ORDER BY 1,2,3,4"));
    s.execute(tx);
    while (s.next())
        linhas.addRow({s.value(0), s.value(1), s.value(2), s.value(3), s.value(4)});
    tx.commit();
}

std::unique_ptr<Report> RelatorioTceEnvio::monta(DataPipeline* linhas, const forms::DadosCliente& cliente,
                                                 const forms::RodapeRelatorio& rodape) {
    std::unique_ptr<Report> r =
        novaListaA4(QStringLiteral("RelatorioTce"), QStringLiteral("Controle de Envios"), linhas);
    // Positions and sizes are in millimetres, inside the page margins.
    const double largura = r->page.bodyWidthMm();
    const FontSpec normal{QStringLiteral("DejaVu Sans"), 9.0};
    const FontSpec negrito{QStringLiteral("DejaVu Sans"), 9.0, true};

    Band& cabecalho = r->pageHeader();
    cabecalho.name = QStringLiteral("Cabecalho");
    // y is the height taken by the client header. For example, y = 20 puts the title at 21 to 27
    // mm and the date and page line at 28 to 32 mm, giving a band height of 33.
    const double y = forms::montaCabecalhoCliente(cabecalho, cliente, largura);
    auto* titulo = cabecalho.add<Label>(QStringLiteral("LbTitulo"), QRectF(0, y + 1, largura, 6));
    titulo->text = QStringLiteral("CONTROLE DE ENVIO AO TCE");
    titulo->font = FontSpec{QStringLiteral("DejaVu Sans"), 12.0, true};
    titulo->hAlign = HAlign::Center;
    auto* dataHora = cabecalho.add<Label>(QStringLiteral("LbDataHora"), QRectF(0, y + 8, 48, 4));
    dataHora->text = QStringLiteral("DATA/HORA DA IMPRESSÃO:");
    dataHora->font = normal;
    auto* agora = cabecalho.add<SystemField>(QStringLiteral("SvDataHora"), QRectF(48, y + 8, 50, 4));
    agora->variable = SystemVariable::PrintDateTime;
    agora->format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    agora->font = normal;
    auto* pagina = cabecalho.add<SystemField>(QStringLiteral("SvPagina"), QRectF(largura - 50, y + 8, 50, 4));
    pagina->variable = SystemVariable::PageOfPages;
    pagina->format = QStringLiteral("Página: {N}/{M}");
    pagina->hAlign = HAlign::Right;
    pagina->font = normal;
    cabecalho.height = y + 13;

    // A new group header prints whenever EMPRESA changes, and keepTogether keeps a group on one
    // page where it fits.
    Group& entidade = r->addGroup(QStringLiteral("GrupoEmpresa"), QStringLiteral("EMPRESA"));
    entidade.keepTogether = true;
    Band& grupo = entidade.header();
    grupo.name = QStringLiteral("CabecalhoEmpresa");
    auto* nome = grupo.add<Expression>(QStringLiteral("LbEntidade"), QRectF(0, 1, largura, 5));
    nome->font = negrito;
    // The text is built from the current row at print time, e.g. "Entidade: 3 - " followed by
    // NOME.
    nome->onPrint = [](ElementEvent& e) {
        e.text = QStringLiteral("Entidade: ") + e.context.value(QStringLiteral("EMPRESA")).toString() +
                 QStringLiteral(" - ") + e.context.value(QStringLiteral("NOME")).toString();
    };
    // The title and detail columns share these offsets, so each value prints centred under its
    // title.
    const double colPeriodo = 20, larguraPeriodo = 40, colData = 70, larguraData = 40;
    auto* acima = grupo.add<Line>(QStringLiteral("LnTitulosAcima"), QRectF(0, 6.5, largura, 0.5));
    acima->side = LineSide::Top;
    auto* periodo = grupo.add<Label>(QStringLiteral("LbPeriodo"), QRectF(colPeriodo, 7, larguraPeriodo, 4.5));
    periodo->text = QStringLiteral("Período");
    periodo->font = negrito;
    periodo->hAlign = HAlign::Center;
    auto* envio = grupo.add<Label>(QStringLiteral("LbDataEnvio"), QRectF(colData, 7, larguraData, 4.5));
    envio->text = QStringLiteral("Data de Envio");
    envio->font = negrito;
    envio->hAlign = HAlign::Center;
    auto* abaixo = grupo.add<Line>(QStringLiteral("LnTitulosAbaixo"), QRectF(0, 11.5, largura, 0.5));
    abaixo->side = LineSide::Top;
    grupo.height = 12.5;

    Band& detalhe = r->detail();
    detalhe.name = QStringLiteral("Detalhe");
    auto* mesAno =
        detalhe.add<Expression>(QStringLiteral("DbPeriodo"), QRectF(colPeriodo, 0.5, larguraPeriodo, 4));
    mesAno->font = normal;
    mesAno->hAlign = HAlign::Center;
    // For example, MES 3 and ANO 2021 print as "3 /2021".
    mesAno->onPrint = [](ElementEvent& e) {
        e.text = e.context.value(QStringLiteral("MES")).toString() + QStringLiteral(" /") +
                 e.context.value(QStringLiteral("ANO")).toString();
    };
    auto* data = detalhe.add<DataField>(QStringLiteral("DbDtEnvio"), QRectF(colData, 0.5, larguraData, 4));
    data->field = QStringLiteral("DTENVIO");
    data->format = QStringLiteral("dd/MM/yyyy");
    data->font = normal;
    data->hAlign = HAlign::Center;
    detalhe.height = 5;

    Band& rodapeBanda = r->pageFooter();
    rodapeBanda.name = QStringLiteral("Rodape");
    // The footer band takes whatever height montaRodape reports for its contents.
    rodapeBanda.height = forms::montaRodape(rodapeBanda, rodape, largura);
    return r;
}

}  // namespace karvo::config
