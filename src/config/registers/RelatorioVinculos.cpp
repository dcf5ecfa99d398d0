/*
 * Builds the "codes of application" list. leLinhas copies every VINCODIGO row, with its group
 * name, into a RowsPipeline ordered by group and code. monta lays out a report over that pipeline:
 * a page header with the client header, the exercise, the title and the page count; a header per
 * VINGRUPO with the group number and name; and an indented line per code. There is no page footer.
 */
#include "config/registers/RelatorioVinculos.h"

#include "config/registers/ListaA4.h"
#include "platform/db/Statement.h"
#include "shell/BaseDados.h"

namespace karvo::config {

using namespace karvo::report;

void RelatorioVinculos::leLinhas(shell::TDM& dm, RowsPipeline& linhas) {
    // Clearing first makes a repeated call replace the rows. The field order matches the SELECT,
    // since addRow is positional.
    linhas.clear();
    linhas.setFields({QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPONOME"), QStringLiteral("VINCODIGO"),
                      QStringLiteral("VINCODIGONOME")});
    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    // LEFT JOIN keeps codes whose group is absent from VINGRUPO; their group name comes back null.
    // Ordering by group keeps each group's codes together under one header.
    db::Statement s(c, QStringLiteral("SELECT C.VINGRUPO, G.VINGRUPONOME, C.VINCODIGO, C.VINCODIGONOME FROM "
                                      "VINCODIGO C LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO ORDER BY "
                                      "C.VINGRUPO, C.VINCODIGO"));
    s.execute(tx);
    while (s.next())
        linhas.addRow({s.value(0), s.value(1), s.value(2), s.value(3)});
    tx.commit();
}

std::unique_ptr<Report> RelatorioVinculos::monta(DataPipeline* linhas, const forms::DadosCliente& cliente,
                                                 const QString& exercicio) {
    std::unique_ptr<Report> r =
        novaListaA4(QStringLiteral("RelatorioVinculos"), QStringLiteral("Códigos de Aplicação"), linhas);
    const double largura = r->page.bodyWidthMm();
    const FontSpec normal{QStringLiteral("DejaVu Sans"), 9.0};
    const FontSpec negrito{QStringLiteral("DejaVu Sans"), 9.0, true};

    Band& cabecalho = r->pageHeader();
    cabecalho.name = QStringLiteral("Cabecalho");
    const double y = forms::montaCabecalhoCliente(cabecalho, cliente, largura);
    // The exercise sits at the top right, at y = 0, within the band the client header also uses.
    auto* ano = cabecalho.add<Label>(QStringLiteral("LbExercicio"), QRectF(largura - 50, 0, 50, 4));
    ano->text = QStringLiteral("Exercício: ") + exercicio;
    ano->font = normal;
    ano->hAlign = HAlign::Right;
    auto* titulo = cabecalho.add<Label>(QStringLiteral("LbTitulo"), QRectF(0, y + 1, largura, 6));
    titulo->text = QStringLiteral("CÓDIGOS DE APLICAÇÃO");
    titulo->font = FontSpec{QStringLiteral("DejaVu Sans"), 12.0, true};
    titulo->hAlign = HAlign::Center;
    auto* pagina = cabecalho.add<SystemField>(QStringLiteral("SvPagina"), QRectF(largura - 50, y + 8, 50, 4));
    pagina->variable = SystemVariable::PageOfPages;
    pagina->format = QStringLiteral("Página: {N}/{M}");
    pagina->hAlign = HAlign::Right;
    pagina->font = normal;
    cabecalho.height = y + 13;

    // The group number starts at 0 and its name at 16 mm. A code is indented by half that width,
    // to 8 mm, and its description starts at 24 mm.
    const double larguraCodigo = 16;
    Group& grupo = r->addGroup(QStringLiteral("GrupoVinculo"), QStringLiteral("VINGRUPO"));
    Band& titulos = grupo.header();
    titulos.name = QStringLiteral("CabecalhoGrupo");
    auto* acima = titulos.add<Line>(QStringLiteral("LnGrupo"), QRectF(0, 1, largura, 0.5));
    acima->side = LineSide::Top;
    auto* numero = titulos.add<DataField>(QStringLiteral("DbVinGrupo"), QRectF(0, 1.5, larguraCodigo, 4.5));
    numero->field = QStringLiteral("VINGRUPO");
    numero->font = negrito;
    auto* nome = titulos.add<DataField>(QStringLiteral("DbVinGrupoNome"),
                                        QRectF(larguraCodigo, 1.5, largura - larguraCodigo, 4.5));
    nome->field = QStringLiteral("VINGRUPONOME");
    nome->font = negrito;
    titulos.height = 6.5;

    Band& detalhe = r->detail();
    detalhe.name = QStringLiteral("Detalhe");
    auto* codigo = detalhe.add<DataField>(QStringLiteral("DbVinCodigo"),
                                          QRectF(larguraCodigo / 2, 0.5, larguraCodigo, 4));
    codigo->field = QStringLiteral("VINCODIGO");
    codigo->font = normal;
    auto* descricao =
        detalhe.add<DataField>(QStringLiteral("DbVinCodigoNome"),
                               QRectF(larguraCodigo * 1.5, 0.5, largura - larguraCodigo * 1.5, 4));
    descricao->field = QStringLiteral("VINCODIGONOME");
    descricao->font = normal;
    detalhe.height = 5;
    // The caller owns the returned report, and the pipeline must outlive it.
    return r;
}

}  // namespace karvo::config
