/*
 * Loads the generation log from the program folder and builds the error report's layout in code.
 * monta only binds the pipeline, so the caller loads the log with carregaLog and runs the report
 * afterwards. The page header holds the client data, the page counter, the title and the
 * generation date. Three nested groups on ARQUIVO, REGISTRO and DESCRICAO carry all the row text
 * in their headers, the detail band has zero height, and the footer shows the print date and time.
 * Every position is in millimetres measured from the page body width.
 */
#include "menu/RelatorioErro.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/FileNames.h"

namespace karvo::menu {

using namespace karvo::report;

bool RelatorioErro::carregaLog(dataset::DataSet& log, const QString& programFolder) {
    // Closed first, so a dataset reused from an earlier call drops its old rows even when the file
    // is now missing and false is returned.
    log.close();
    // The search ignores case, so the file is also found when its name is in lowercase on a
    // case-sensitive file system.
    const QString caminho = dataset::findFileNoCase(programFolder, arquivo());
    if (caminho.isEmpty())
        return false;
    log.loadFromFile(caminho);
    // Clears any filter left from earlier use and moves to the first row, so the report starts at
    // the top and sees every row.
    log.clearFilter();
    log.first();
    return true;
}

std::unique_ptr<Report> RelatorioErro::monta(DataPipeline* linhas, const forms::DadosCliente& cliente,
                                             const forms::RodapeRelatorio& rodape) {
    auto r = std::make_unique<Report>(QStringLiteral("RelatorioERRO"));
    r->documentTitle = QStringLiteral("Log de Erros");
    r->page.paper = Paper::A4;
    r->page.orientation = Orientation::Portrait;
    r->page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r->setDataPipeline(linhas);
    // Every x position and width below derives from this value, so a change of paper or margins
    // moves them all together.
    const double largura = r->page.bodyWidthMm();
    const FontSpec dez{QStringLiteral("DejaVu Sans"), 10.0};
    const FontSpec dezNegrito{QStringLiteral("DejaVu Sans"), 10.0, true};
    const FontSpec dozeNegrito{QStringLiteral("DejaVu Sans"), 12.0, true};
    const FontSpec oito{QStringLiteral("DejaVu Sans"), 8.0};

    Band& cabecalho = r->pageHeader();
    cabecalho.name = QStringLiteral("Cabecalho");
    // The client header takes the width less 40 mm on the left and returns the height it used. The
    // page counter fills the last 40 mm at the top, and the title and date lines are placed below
    // y.
    const double y = forms::montaCabecalhoCliente(cabecalho, cliente, largura - 40);
    auto* pagina = cabecalho.add<SystemField>(QStringLiteral("SvPagina"), QRectF(largura - 40, 0, 40, 4));
    pagina->variable = SystemVariable::PageOfPages;
    pagina->format = QStringLiteral("Página: {N}/{M}");
    pagina->hAlign = HAlign::Right;
    pagina->font = oito;
    auto* titulo = cabecalho.add<Label>(QStringLiteral("LbTitulo"), QRectF(0, y + 1, largura, 6));
    titulo->text = QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS");
    titulo->font = dozeNegrito;
    titulo->hAlign = HAlign::Center;
    auto* geracao =
        cabecalho.add<Expression>(QStringLiteral("LbDataHoraGeracao"), QRectF(0, y + 7.5, largura, 6));
    geracao->font = dozeNegrito;
    geracao->hAlign = HAlign::Center;
    // The text is built at print time from the current row's DATA and HORA. An invalid QDate or
    // QTime turns into empty text, leaving only the fixed prefix and a space.
    geracao->onPrint = [](ElementEvent& e) {
        const QDate data = e.context.value(QStringLiteral("DATA")).toDate();
        const QTime hora = e.context.value(QStringLiteral("HORA")).toTime();
        e.text = QStringLiteral("DATA/HORA DA GERAÇÃO: ") + data.toString(QStringLiteral("dd/MM/yyyy")) +
                 u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
    };
    // Covers the date line, which ends at y + 7.5 + 6 = y + 13.5, plus 1 mm below it.
    cabecalho.height = y + 14.5;

    // Groups are added outermost first: file, then line, then description, each keyed on its
    // field. Each one gets keepTogether.
    Group& porArquivo = r->addGroup(QStringLiteral("GrupoArquivo"), QStringLiteral("ARQUIVO"));
    porArquivo.keepTogether = true;
    Band& arquivo = porArquivo.header();
    arquivo.name = QStringLiteral("CabecalhoArquivo");
    auto* faixa = arquivo.add<Box>(QStringLiteral("BxArquivo"), QRectF(0, 1, largura, 6));
    faixa->fill = QColor(0xD8, 0xD8, 0xD8);
    // No sides leaves only the grey fill behind the file name, with no border.
    faixa->border.sides = 0;
    auto* nomeArquivo = arquivo.add<Expression>(QStringLiteral("LbArquivo"), QRectF(1, 1.5, largura - 2, 5));
    nomeArquivo->font = dezNegrito;
    nomeArquivo->onPrint = [](ElementEvent& e) {
        e.text =
            QStringLiteral("Arquivo: ") + e.context.value(QStringLiteral("ARQUIVO")).toString().trimmed();
    };
    arquivo.height = 8;

    Group& porRegistro = r->addGroup(QStringLiteral("GrupoRegistro"), QStringLiteral("REGISTRO"));
    porRegistro.keepTogether = true;
    Band& registro = porRegistro.header();
    registro.name = QStringLiteral("CabecalhoRegistro");
    // The line number sits on the left half and STATUS, right-aligned, on the right half of the
    // same row.
    auto* numero = registro.add<Expression>(QStringLiteral("LbRegistro"), QRectF(0, 0.5, largura / 2, 5));
    numero->font = dezNegrito;
    numero->onPrint = [](ElementEvent& e) {
        e.text = QStringLiteral("Registro: ") + e.context.value(QStringLiteral("REGISTRO")).toString();
    };
    auto* status =
        registro.add<DataField>(QStringLiteral("DbStatus"), QRectF(largura / 2, 0.5, largura / 2, 5));
    status->field = QStringLiteral("STATUS");
    status->font = dezNegrito;
    status->hAlign = HAlign::Right;
    registro.height = 6;

    Group& porDescricao = r->addGroup(QStringLiteral("GrupoDescricao"), QStringLiteral("DESCRICAO"));
    porDescricao.keepTogether = true;
    Band& descricao = porDescricao.header();
    descricao.name = QStringLiteral("CabecalhoDescricao");
    // A fixed 22 mm label column; the problem and solution texts take the remaining width.
    const double col = 22;
    auto* problema = descricao.add<Label>(QStringLiteral("LbProblema"), QRectF(0, 0.5, col, 5));
    problema->text = QStringLiteral("Problema:");
    problema->font = dezNegrito;
    auto* textoProblema =
        descricao.add<DataField>(QStringLiteral("DbDescricao"), QRectF(col, 0.5, largura - col, 5));
    textoProblema->field = QStringLiteral("DESCRICAO");
    textoProblema->font = dez;
    textoProblema->wrap = WrapMode::Anywhere;
    textoProblema->autoStretch = true;
    auto* solucao = descricao.add<Label>(QStringLiteral("LbSolucao"), QRectF(0, 6, col, 5));
    solucao->text = QStringLiteral("Solução:");
    solucao->font = dezNegrito;
    auto* textoSolucao =
        descricao.add<DataField>(QStringLiteral("DbResolver"), QRectF(col, 6, largura - col, 5));
    textoSolucao->field = QStringLiteral("RESOLVER");
    textoSolucao->font = dez;
    textoSolucao->wrap = WrapMode::Anywhere;
    textoSolucao->autoStretch = true;
    // The dotted line at 11.5 mm separates one description from the next. The band height of 12.5
    // leaves 0.5 mm below its 0.5 mm rect.
    auto* pontilhado = descricao.add<Line>(QStringLiteral("LnPontilhado"), QRectF(0, 11.5, largura, 0.5));
    pontilhado->side = LineSide::Top;
    pontilhado->style = LineStyle::Dot;
    descricao.height = 12.5;

    r->detail().name = QStringLiteral("Detalhe");
    // All the text lives in the group headers, so each row adds only this zero-height band.
    r->detail().height = 0;

    Band& rodapeBanda = r->pageFooter();
    rodapeBanda.name = QStringLiteral("Rodape");
    // montaRodape returns the height it needs, which becomes the band height. The date and time
    // fields share the rightmost 70 mm, 35 mm each.
    const double h = forms::montaRodape(rodapeBanda, rodape, largura);
    auto* dataLabel =
        rodapeBanda.add<SystemField>(QStringLiteral("SvData"), QRectF(largura - 70, 1.5, 35, 4));
    dataLabel->variable = SystemVariable::PrintDate;
    dataLabel->format = QStringLiteral("'Data: 'dd/MM/yyyy");
    dataLabel->font = oito;
    auto* horaLabel =
        rodapeBanda.add<SystemField>(QStringLiteral("SvHora"), QRectF(largura - 35, 1.5, 35, 4));
    horaLabel->variable = SystemVariable::PrintTime;
    horaLabel->format = QStringLiteral("'Hora: 'HH:mm:ss");
    horaLabel->font = oito;
    horaLabel->hAlign = HAlign::Right;
    rodapeBanda.height = h;
    return r;
}

}  // namespace karvo::menu
