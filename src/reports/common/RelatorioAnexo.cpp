/*
 * Base class of the annex reports. montaLayout builds the header, detail, footer and summary bands
 * from the virtual description and then calls montaCorpo. SpeedButton1Click fills the texts and
 * visibility of those components by name, builds the entity filter, opens m_cdsRelatorio, binds
 * the four pipelines under the names the elements use, sets the start colour and prints through
 * imprime. The row shading is recomputed for each row by the detail band's beforePrint. Names set
 * in montaLayout must match the names looked up in SpeedButton1Click and RelatorioBeforePrint.
 */
#include "reports/common/RelatorioAnexo.h"

#include "platform/report/Calc.h"
#include "platform/report/TextMeasurer.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/RBPrint.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

#include <algorithm>

namespace karvo::reports {

using namespace karvo::report;

namespace {

// Every text of the reports prints in one fixed-pitch font (the reports were drawn for a draft
// printer font of ten characters per inch); fixed, so the layout is the same on every machine.
const QString kFonte = QStringLiteral("DejaVu Sans Mono");

// The region that the column titles, the row box and the title lines span, from the left margin.
constexpr double kLargura = kLarguraRelatorio;

// Elements refer to their data by these names, and SpeedButton1Click binds the pipeline objects
// under the same names, so both sides must agree.
const QString kPipelineRelatorio = QStringLiteral("DbpRelatorio");
const QString kPipelineCabecalho = QStringLiteral("Dados_Cabecalho");
const QString kPipelineAssinatura = QStringLiteral("DBPAssinatura");
const QString kPipelineCliente = QStringLiteral("DbpCliente");

// Every report font shares the one family; only the size, bold and italic vary.
FontSpec fonte(double pontos, bool negrito = false, bool italico = false) {
    FontSpec f;
    f.family = kFonte;
    f.pointSize = pontos;
    f.bold = negrito;
    f.italic = italico;
    return f;
}

// One signature region: the suffix of its component names, the suffix of its data fields and its
// left edge in mm.
struct Regiao {
    QString sufixo;   // of the component names
    QString posicao;  // of the signature fields
    double x;
};

// SpeedButton1Click indexes this array by position to pair it with RegiaoESQ, RegiaoCEN and
// RegiaoDIR, so the order matters. Spans: 15.6 to 96.0, 102.1 to 182.5, 188.1 to 268.5. The date
// line's 15.6 plus 252.9 ends at the same 268.5.
const Regiao kRegioes[] = {{QStringLiteral("ESQ"), QStringLiteral("ESQUERDA"), 15.6},
                           {QStringLiteral("CEN"), QStringLiteral("CENTRO"), 102.1},
                           {QStringLiteral("DIR"), QStringLiteral("DIREITA"), 188.1}};
constexpr double kLarguraRegiao = 80.4;

// The lines a column's title takes: its own lines, or more when one of them is wider than the column
// even at the legible size and breaks at blanks in its designed size (a single word that does not fit
// needs a wider column, not more lines).
int linhasDoTitulo(const ColunaAnexo& c) {
    // Titles are designed at 8 pt bold; the fit test uses the engine's legible size instead.
    const FontSpec designada = fonte(8, true);
    FontSpec legivel = designada;
    legivel.pointSize = kLegiblePointSize;
    const QStringList linhas = c.titulo.split(u'\n');
    // When every explicit line fits the column at the legible size, the title keeps its own line
    // count.
    const bool cabe = std::all_of(linhas.begin(), linhas.end(), [&](const QString& l) {
        return TextMeasurer::widthMm(l, legivel) <= c.largura;
    });
    if (cabe)
        return static_cast<int>(linhas.size());
    // Otherwise the whole title is wrapped by words at its designed size and the column's width.
    const TextMeasurer::Result quebrado = TextMeasurer::wrap(c.titulo, designada, c.largura, WrapMode::Word);
    QStringList partes;
    for (const TextLine& l : quebrado.lines)
        partes << l.text;
    // The words of the wrapped lines equal the title's words only when the wrap broke at blanks.
    // "Saldo Anterior" wrapped to "Saldo" and "Anterior" gives max(1, 2) = 2 lines; a single long
    // word cut in the middle makes the word lists differ, so the own count is kept.
    const bool emBrancos = partes.join(u' ').split(u' ', Qt::SkipEmptyParts) ==
                           QString(c.titulo).replace(u'\n', u' ').split(u' ', Qt::SkipEmptyParts);
    return static_cast<int>(emBrancos ? std::max(linhas.size(), quebrado.lines.size()) : linhas.size());
}

}  // namespace

QColor corMoneyGreen() {
    return QColor(192, 220, 192);
}

QColor corSilver() {
    return QColor(192, 192, 192);
}

QString mascaraValor() {
    // Two sections: the positive format, then after ';' the negative format with its leading
    // minus.
    return QStringLiteral("#,0.00;-#,0.00");
}

FontSpec fonteRelatorio(double pontos, bool negrito, bool italico) {
    return fonte(pontos, negrito, italico);
}

RelatorioAnexo::RelatorioAnexo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                               QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner), m_dbpRelatorio(m_cdsRelatorio) {}

RelatorioAnexo::~RelatorioAnexo() = default;

void RelatorioAnexo::montaLayout() {
    Report& r = m_relatorio;
    r.name = titulo();
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Landscape;
    r.page.margins = Margins{6.35, 6.35, 6.35, 6.35};
    r.pipeline = kPipelineRelatorio;
    // RBPrint sets this flag too; an empty result prints the header, titles, zero totals and
    // signatures.
    r.blankWhenEmpty = true;
    const QList<ColunaAnexo> cols = colunas();

    // Header: title (and the second title line), entity, period line with the group name at its
    // right end, column titles.
    const LinhaTitulo segundo = segundoTitulo();
    // A second title line pushes everything below it down by 5 mm.
    const double dy = segundo.texto.isEmpty() ? 0 : 5;
    Band& cab = r.pageHeader();
    cab.name = QStringLiteral("ppHeaderBand1");
    // With columns, the base 26 is later raised by alturaTitulos - 6, giving 20 + alturaTitulos +
    // dy. For 2 title lines that is 30 mm, with the box running from 19 to 29.
    cab.height = (cols.isEmpty() ? 19 : 26) + dy;
    elementoTexto<Label>(cab, QStringLiteral("ppTitulo1"), {0, 1, kLargura, 5}, fonte(10, true),
                         HAlign::Center);
    if (!segundo.texto.isEmpty())
        elementoTexto<Label>(cab, segundo.nome, {0, 6, kLargura, 5}, fonte(10, true), HAlign::Center)->text =
            segundo.texto;
    auto* entidade = elementoTexto<DataField>(cab, QStringLiteral("ppNomeEntidade"),
                                              {0, 6.5 + dy, kLargura, 6}, fonte(12, true), HAlign::Center);
    entidade->pipeline = kPipelineCabecalho;
    entidade->field = QStringLiteral("NOME_ENTIDADE");
    elementoTexto<Label>(cab, QStringLiteral("Periodo"), {0, 13 + dy, kLargura, 5}, fonte(10, false, true),
                         HAlign::Center);
    // The group name sits right-aligned in the last 100 mm of the period line, 0.5 mm lower and 4
    // mm tall.
    elementoTexto<Label>(cab, QStringLiteral("TipoRelatorio"), {kLargura - 100, 13.5 + dy, 100, 4},
                         fonte(8, false, true), HAlign::Right);
    // The title box holds the spanning titles' lines above the columns' own (two-line) titles.
    const QList<TituloFaixa> faixas = titulosFaixa();
    // At least one line. A spanning title on line L needs L + 2 lines, because the columns' own
    // two-line titles sit beneath it.
    int linhasTitulo = 1;
    for (const ColunaAnexo& c : cols)
        linhasTitulo = std::max(linhasTitulo, linhasDoTitulo(c));
    for (const TituloFaixa& f : faixas)
        linhasTitulo = std::max(linhasTitulo, f.linha + 2);
    // 2 mm of padding plus 4 mm per line: 3 lines give 14 mm.
    const double alturaTitulos = 2 + 4.0 * linhasTitulo;
    if (!cols.isEmpty()) {
        cab.height += alturaTitulos - 6;
        auto* quadroTitulos =
            cab.add<Box>(QStringLiteral("ppQuadroTitulos"), {0, 19 + dy, kLargura, alturaTitulos});
        quadroTitulos->fill = corSilver();
    }
    for (int i = 0; i < faixas.size(); ++i) {
        const TituloFaixa& f = faixas.at(i);
        elementoTexto<Label>(cab, QStringLiteral("ppTituloFaixa%1").arg(i + 1),
                             {f.x, 20 + dy + 4.0 * f.linha, f.largura, 4}, fonte(8, true), HAlign::Center)
            ->text = f.texto;
    }
    for (int i = 0; i < cols.size(); ++i) {
        const ColunaAnexo& c = cols.at(i);
        const int linhas = linhasDoTitulo(c);
        // Titles are aligned to the bottom of the box: a 1-line title in a 3-line box starts 8 mm
        // down, so every title ends on the same line.
        auto* t =
            elementoTexto<Label>(cab, QStringLiteral("ppTituloColuna%1").arg(i + 1),
                                 {c.x, 20 + dy + 4.0 * (linhasTitulo - linhas), c.largura, 4.0 * linhas},
                                 fonte(8, true), HAlign::Center);
        t->text = c.titulo;
        t->wrap = WrapMode::Word;
    }

    // Detail: the row box behind the fields.
    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand2");
    det.height = 5;
    // The row box spans the full width without borders and grows with the band, so wrapped fields
    // stay shaded.
    auto* quadro = det.add<Box>(QStringLiteral("ppQuadro"), {0, 0, kLargura, 5});
    quadro->border.sides = 0;
    quadro->stretch = StretchMode::ToBand;
    // Reports whose corInicial is invalid get no visible box, so no shading.
    quadro->visible = corInicial().isValid();
    for (const ColunaAnexo& c : cols) {
        if (c.campo.isEmpty())
            continue;  // a column the report prints empty
        auto* f = elementoTexto<DataField>(det, c.campo, {c.x, 0.5, c.largura, 4}, fonte(8), c.alinhamento);
        f->field = c.campo;
        f->format = c.formato;
        if (c.quebra) {
            f->wrap = WrapMode::Word;
            f->autoStretch = true;
        }
    }
    // The lambda captures this; the Report is a member, so it never outlives the object. The row
    // number is the one the detail handler takes as 1-based.
    det.beforePrint = [this](BandEvent& e) { PpDetailBand2BeforePrint(e.context.rowNumber()); };

    // Footer: print date at the left, "Página N de M" at the right.
    Band& rod = r.pageFooter();
    rod.name = QStringLiteral("ppFooterBand1");
    rod.height = 5;
    // Print date and time; SpeedButton1Click shows it only when CheckData is set.
    elementoTexto<SystemField>(rod, QStringLiteral("ppDataRodape"), {0, 1, 80, 4}, fonte(8), HAlign::Left)
        ->variable = SystemVariable::PrintDateTime;
    elementoTexto<SystemField>(rod, QStringLiteral("ppPagina"), {kLargura - 60, 1, 60, 4}, fonte(8),
                               HAlign::Right)
        ->variable = SystemVariable::PageOfPages;

    // Summary: total, date line, the three signature regions (hidden until the context shows them).
    Band& sum = r.summary();
    sum.name = QStringLiteral("ppSummaryBand1");
    sum.height = 40;
    const QStringList totais = camposTotal();
    // Each total field is matched case-insensitively against the column fields. A field with no
    // matching column adds no element; only the first total gets the caption, 22 mm left of its
    // column and 21 mm wide.
    for (int t = 0; t < totais.size(); ++t) {
        for (const ColunaAnexo& c : cols) {
            if (c.campo.compare(totais.at(t), Qt::CaseInsensitive) != 0)
                continue;
            if (t == 0)
                elementoTexto<Label>(sum, QStringLiteral("ppRotuloTotal"), {c.x - 22, 2, 21, 4},
                                     fonte(8, true), HAlign::Right)
                    ->text = rotuloTotal();
            // Names run ppTotal, ppTotal2, ppTotal3, following the position in camposTotal.
            const QString nome = t == 0 ? QStringLiteral("ppTotal") : QStringLiteral("ppTotal%1").arg(t + 1);
            auto* calc =
                elementoTexto<Calc>(sum, nome, {c.x, 2, c.largura, 4}, fonte(8, true), c.alinhamento);
            calc->field = c.campo;
            // Report scope sums over every row of the report, not per page.
            calc->scope = CalcScope::Report;
            calc->format = c.formato;
        }
    }
    elementoTexto<Label>(sum, QStringLiteral("ppDataAssinatura"), {15.6, 10, 252.9, 4}, fonte(8),
                         HAlign::Center);
    // For each region: a rule at 26 mm, then the name, office and CPF at 27, 31 and 35 mm, all
    // hidden until SpeedButton1Click applies the context.
    for (const Regiao& g : kRegioes) {
        auto* linha = sum.add<Line>(QStringLiteral("ppLinha") + g.sufixo, {g.x, 26, kLarguraRegiao, 0.5});
        linha->side = LineSide::Top;
        linha->widthPt = 1.0;
        linha->visible = false;
        // The field is prefix plus position, e.g. CPF_ + DIREITA gives CPF_DIREITA on
        // DBPAssinatura.
        const QStringList campos{QStringLiteral("NOME_"), QStringLiteral("CARGO_"), QStringLiteral("CPF_")};
        const QStringList nomes{QStringLiteral("ppNome"), QStringLiteral("ppCargo"), QStringLiteral("ppCpf")};
        for (int i = 0; i < campos.size(); ++i) {
            auto* f =
                elementoTexto<DataField>(sum, nomes.at(i) + g.sufixo, {g.x, 27.0 + 4 * i, kLarguraRegiao, 4},
                                         fonte(8), HAlign::Center);
            f->pipeline = kPipelineAssinatura;
            f->field = campos.at(i) + g.posicao;
            f->visible = false;
            // A long name or office wraps inside its region; what is under it moves down.
            f->wrap = WrapMode::Word;
            f->autoStretch = true;
        }
    }
    // Called last, so a derived body can find or extend the common bands that already stand.
    montaCorpo();
}

QStringList RelatorioAnexo::camposTotal() const {
    const QString total = campoTotal();
    // An empty campoTotal yields no totals at all.
    return total.isEmpty() ? QStringList() : QStringList{total};
}

QString RelatorioAnexo::textoSemInformacao() const {
    return QStringLiteral(
        "Relatório sem Informação!\r\rObs.: Para cadastrar registros clique no botão \"Digitação\", mais "
        "acima.");
}

QColor RelatorioAnexo::corPorLinhas() const {
    // An inactive dataset counts like an empty one and gets money green.
    return m_cdsRelatorio.isActive() && !m_cdsRelatorio.isEmpty() ? QColor(Qt::white) : corMoneyGreen();
}

QColor RelatorioAnexo::corPorLinhasInvertida() const {
    return m_cdsRelatorio.isActive() && !m_cdsRelatorio.isEmpty() ? corMoneyGreen() : QColor(Qt::white);
}

QDate RelatorioAnexo::dataFim() const {
    // DataFim must read dd.MM.yyyy; any other text gives an invalid QDate.
    return QDate::fromString(m_contexto.DataFim, QStringLiteral("dd.MM.yyyy"));
}

void RelatorioAnexo::montaCartao(const QList<LinhaCartao>& linhas, double larguraRotulo, double larguraValor,
                                 double alturaLinha) {
    Band& det = m_relatorio.detail();
    // Centres the card in the report width: label 60 and value 120 give x0 = (280.988 - 180) / 2 =
    // 50.494.
    const double x0 = (kLargura - larguraRotulo - larguraValor) / 2;
    const double altura = linhas.size() * alturaLinha;
    // The band adds 4 mm below the card to separate consecutive cards.
    det.height = altura + 4;
    // The silver label background is added before the outline box that encloses both columns.
    auto* fundo = det.add<Box>(QStringLiteral("ppQuadroRotulos"), {x0, 0, larguraRotulo, altura});
    fundo->fill = corSilver();
    fundo->stretch = StretchMode::ToBand;
    auto* cartao =
        det.add<Box>(QStringLiteral("ppQuadroCartao"), {x0, 0, larguraRotulo + larguraValor, altura});
    cartao->stretch = StretchMode::ToBand;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaCartao& l = linhas.at(i);
        const double y = i * alturaLinha;
        const int n = i + 1;
        // Rules separate the lines; the first line needs none because the box's top edge is above
        // it.
        if (i > 0) {
            auto* regua = det.add<Line>(QStringLiteral("ppLinhaCartao%1").arg(n),
                                        {x0, y, larguraRotulo + larguraValor, 0.3});
            regua->side = LineSide::Top;
        }
        // Without a note the label is centred in its line (an 8 mm line puts it 2 mm down); with a
        // note it moves to the top and the 6 pt note goes 3.1 mm below it.
        const double yTexto = l.nota.isEmpty() ? y + (alturaLinha - 4) / 2 : y + 0.3;
        elementoTexto<Label>(det, QStringLiteral("ppRotulo%1").arg(n), {x0 + 1, yTexto, larguraRotulo - 2, 4},
                             fonte(8, true), HAlign::Left)
            ->text = l.rotulo;
        if (!l.nota.isEmpty())
            elementoTexto<Label>(det, QStringLiteral("ppNota%1").arg(n),
                                 {x0 + 1, yTexto + 3.1, larguraRotulo - 2, 2.7}, fonte(6), HAlign::Left)
                ->text = l.nota;
        double xValor = x0 + larguraRotulo + 1;
        double largura = larguraValor - 2;
        const double yValor = y + (alturaLinha - 4) / 2;
        if (!l.prefixo.isEmpty()) {
            // A prefix takes 2.2 mm per character plus a 1 mm gap: "R$" takes 4.4 mm and moves the
            // value 5.4 mm to the right.
            const double w = 2.2 * l.prefixo.size();
            elementoTexto<Label>(det, QStringLiteral("ppPrefixo%1").arg(n), {xValor, yValor, w, 4},
                                 fonte(8, true), HAlign::Left)
                ->text = l.prefixo;
            xValor += w + 1;
            largura -= w + 1;
        }
        // A composed value takes precedence over a field; a line with neither prints only its
        // label.
        if (l.composto) {
            auto* lab =
                elementoTexto<Label>(det, l.nome, {xValor, yValor, largura, 4}, fonte(8), HAlign::Left);
            // The lambda holds its own copy of the function, so it does not depend on the
            // LinhaCartao list after layout.
            lab->onPrint = [f = l.composto](ElementEvent& e) { e.text = f(e.context); };
        } else if (!l.campo.isEmpty()) {
            auto* f =
                elementoTexto<DataField>(det, l.nome, {xValor, yValor, largura, 4}, fonte(8), HAlign::Left);
            f->field = l.campo;
            f->format = l.formato;
            if (l.quebra) {
                f->wrap = WrapMode::Word;
                f->autoStretch = true;
            }
        }
    }
}

void RelatorioAnexo::imprime(Report& relatorio) {
    RBPrint(relatorio, m_owner);
}

bool RelatorioAnexo::semInformacao() const {
    if (m_cdsRelatorio.isEmpty())
        return true;
    // Without declared sums, any row counts as data.
    const QStringList somas = camposSoma();
    if (somas.isEmpty())
        return false;
    // Empty only when every sum is null on the current row; a zero sum is not null, so it counts
    // as data.
    for (const QString& campo : somas) {
        if (!m_cdsRelatorio.isNull(campo))
            return false;
    }
    return true;
}

bool RelatorioAnexo::filtroEntidade(shell::SqlCondition& filtro) {
    // Cleared first, so a consolidated print leaves empty SQL and no parameters.
    filtro = {};
    if (m_contexto.RgEntidade == kEntidade) {
        if (m_contexto.EdtEmpresa.isEmpty()) {
            ui::MessageBox::show({QMessageBox::NoIcon,
                                  QStringLiteral("Atenção"),
                                  QStringLiteral("Empresa deve ser informada!"),
                                  QMessageBox::Ok,
                                  QMessageBox::Ok,
                                  {}},
                                 m_owner);
            return false;
        }
        // The code of the header and of the signatures, not the text as typed.
        filtro.sql = prefixoEntidade() + QStringLiteral(" = ?");
        // The typed text is turned into the entity's normalised code and bound as an integer.
        filtro.params << shell::codigoEntidade(m_contexto.EdtEmpresa).toInt();
    } else if (m_contexto.RgEntidade == kGrupo) {
        const QList<int> empresas = m_servicos.EmpresasDoGrupo(m_contexto.EdtGrupo);
        // An empty group shows a notice only; the filter stays empty and the method still returns
        // true.
        if (empresas.isEmpty()) {
            ui::MessageBox::information(QStringLiteral("Atenção"),
                                        QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo!"),
                                        m_owner);
        } else {
            // One '?' per code, with the values pushed in the same order: codes 3 and 7 give
            // prefixoEntidade() + " IN (?,?) ".
            QStringList marcas;
            for (int e : empresas) {
                marcas << QStringLiteral("?");
                filtro.params << e;
            }
            filtro.sql =
                prefixoEntidade() + QStringLiteral(" IN (") + marcas.join(u',') + QStringLiteral(") ");
        }
    }
    return true;
}

void RelatorioAnexo::RelatorioBeforePrint() {
    auto* quadro = m_relatorio.find<Box>(QStringLiteral("ppQuadro"));
    const QColor inicial = corInicial();
    // Nothing is done without the row box or for a report without shading.
    if (!quadro || !inicial.isValid())
        return;
    quadro->fill = inicial;
}

void RelatorioAnexo::PpDetailBand2BeforePrint(int linha) {
    auto* quadro = m_relatorio.find<Box>(QStringLiteral("ppQuadro"));
    const QColor inicial = corInicial();
    if (!quadro || !inicial.isValid())
        return;
    // The colour comes from the row's number, not from the last print: the engine may lay a row out
    // more than once.
    const QColor outra = inicial == QColor(Qt::white) ? corMoneyGreen() : QColor(Qt::white);
    // Example with a money-green start: by default row 1 is odd and prints white, row 2 prints
    // green; with sombraDepoisDaLinha, row 1 prints green.
    const bool primeira = linha % 2 == 1;
    if (sombraDepoisDaLinha())
        quadro->fill = primeira ? inicial : outra;
    else
        quadro->fill = primeira ? outra : inicial;
}

void RelatorioAnexo::SpeedButton1Click() {
    Report& r = m_relatorio;
    shell::TDM& dm = m_servicos.dm();

    // 1. Header record.
    m_servicos.Retorna_Entidade(m_contexto.codEmpresa());
    // 2. Signature regions.
    const bool regioes[] = {m_contexto.RegiaoESQ, m_contexto.RegiaoCEN, m_contexto.RegiaoDIR};
    for (int i = 0; i < 3; ++i) {
        const QString s = kRegioes[i].sufixo;
        // The rule and all three texts of a region are shown or hidden together.
        for (const QString& nome : {QStringLiteral("ppLinha"), QStringLiteral("ppNome"),
                                    QStringLiteral("ppCargo"), QStringLiteral("ppCpf")})
            r.findElement(nome + s)->visible = regioes[i];
    }
    // 3. Period line: the month's name is the combo text from its fifth character.
    r.find<Label>(QStringLiteral("Periodo"))->text = QStringLiteral("MÊS/ANO: ") +
                                                     m_contexto.EdtMes.mid(4, 20).toUpper() +
                                                     QStringLiteral(" DE ") + dm.ExercicioAtual;
    // 4. Title; 5. footer date; 6. date line; 7. group name.
    r.find<Label>(QStringLiteral("ppTitulo1"))->text = titulo();
    r.findElement(QStringLiteral("ppDataRodape"))->visible = m_contexto.CheckData;
    r.find<Label>(QStringLiteral("ppDataAssinatura"))->text = m_contexto.vsDataAssinatura;
    r.find<Label>(QStringLiteral("TipoRelatorio"))->text =
        m_contexto.grupo() ? m_contexto.NomeGrupo : QString();

    // 8. Entity filter.
    shell::SqlCondition filtro;
    // Stops before any statement runs: m_ultima keeps its previous value and m_fechado stays
    // false.
    if (!filtroEntidade(filtro))
        return;

    // 9. The statement.
    m_ultima = instrucao(filtro);
    // Closed before the connection, command and parameters change, then reopened with them.
    m_cdsRelatorio.close();
    m_cdsRelatorio.setConnection(&dm.Conexao());
    m_cdsRelatorio.setCommandText(m_ultima.sql);
    m_cdsRelatorio.setParams(m_ultima.parametros);
    m_cdsRelatorio.open();

    // 10. Preview, or, for an empty result of a report that refuses it, where to type the values.
    if (recusaSemDados() && semInformacao()) {
        ui::MessageBox::show({QMessageBox::Information,
                              QStringLiteral("Sem Registros"),
                              textoSemInformacao(),
                              QMessageBox::Ok,
                              QMessageBox::Ok,
                              {}},
                             m_owner);
        m_cdsRelatorio.close();
        m_fechado = true;
        return;
    }
    // New pipeline objects on each print; bindPipeline below points the report at them, replacing
    // any earlier binding.
    m_dadosCabecalho = std::make_unique<DataSetPipeline>(m_servicos.Cabecalho());
    m_dbpAssinatura = std::make_unique<DataSetPipeline>(m_servicos.CdsAssinatura());
    m_dbpCliente = std::make_unique<DataSetPipeline>(dm.CdsCliente());
    r.bindPipeline(kPipelineRelatorio, &m_dbpRelatorio);
    r.bindPipeline(kPipelineCabecalho, m_dadosCabecalho.get());
    r.bindPipeline(kPipelineAssinatura, m_dbpAssinatura.get());
    r.bindPipeline(kPipelineCliente, m_dbpCliente.get());
    // Sets the start colour once; the detail handler then overwrites it for each row.
    RelatorioBeforePrint();
    imprime(r);

    // 11. Close.
    m_cdsRelatorio.close();
    m_fechado = true;
}

}  // namespace karvo::reports
