#pragma once

// The report window skeleton of the annex chooser's reports (SUBANEXO IV is its first user).
//
// A report "window" is an object the user never sees: the chooser creates it over its print context,
// runs its print action SpeedButton1Click once and discards it. The print action, in this order:
//  1. fills the header record (ServicosRelatorio::Retorna_Entidade with CodEMP);
//  2. shows the signature regions the context asks for;
//  3. writes the period line "MÊS/ANO: " + the month's name + " DE " + the exercise year;
//  4. the title; 5. the footer's print date only when CheckData; 6. the date line;
//  7. the group name (TipoRelatorio) for a group print;
//  8. builds the entity filter: one entity (its normalised code bound), a group (its entity codes
//     bound) or none (consolidated);
//  9. runs the report's statement, the month and the filter values bound;
// 10. previews through RBPrint, unless the report refuses an empty result (recusaSemDados: no row,
//     or every sum of camposSoma absent), which only tells the user where to type the values
//     ("Sem Registros"); 11. closes its data.
//
// A report derives from RelatorioAnexo, describes its columns (colunas), its statement (instrucao),
// the column its entity filter compares (prefixoEntidade) and the start colour of its row shading,
// and calls montaLayout() in its constructor; the chooser's catalogue (CatalogoAnexos.cpp) names it:
//
//   class TFrmPrest_Anexo_V : public RelatorioAnexo {
//     public:
//       TFrmPrest_Anexo_V(shell::ServicosRelatorio& s, const ContextoImpressao& c, QWidget* owner)
//           : RelatorioAnexo(s, c, owner) { montaLayout(); }
//       QString titulo() const override { return "TCE MS - SUBANEXO V - ..."; }
//     protected:
//       QList<ColunaAnexo> colunas() const override { ... }
//       QString campoTotal() const override { return "VALOR"; }
//       Instrucao instrucao(const shell::SqlCondition& filtro) const override { ... }
//       QString prefixoEntidade() const override { return " and R.EMPRESA"; }
//   };
//
// The layout's components keep the designer's names: ppTitulo1, ppNomeEntidade (NOME_ENTIDADE of the
// header pipeline Dados_Cabecalho), Periodo, TipoRelatorio, ppQuadro (the row box), ppDataRodape,
// ppPagina, ppRotuloTotal, ppTotal, ppDataAssinatura and, per signature region (ESQ, CEN, DIR),
// ppLinhaESQ and the texts ppNomeESQ, ppCargoESQ, ppCpfESQ over the pipeline DBPAssinatura.

#include "platform/dataset/DataSet.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/DataSetPipeline.h"
#include "shell/SqlFilters.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

// One column of a report: its title (a "\n" starts its second line), the field it prints and its place
// on the row (mm from the left margin). Wrapped columns grow the row to show every line.
struct ColunaAnexo {
    QString titulo;
    QString campo;
    double x = 0;
    double largura = 0;
    report::HAlign alinhamento = report::HAlign::Left;
    QString formato;
    bool quebra = false;
};

// A title over several columns, on a line of the title box above the columns' own titles (line 0 is
// the top one): "Saldo Final R$" over three amount columns.
struct TituloFaixa {
    QString texto;
    double x = 0;
    double largura = 0;
    int linha = 0;
};

// One line of a card (a report that prints each row as a block of labelled values): the label, an
// optional note under it, an optional caption before the value, and the value: a field of the row or
// a text composed from the row when it prints (named after the component).
struct LinhaCartao {
    QString rotulo;
    QString nota;
    QString prefixo;
    QString nome;   // the value's component: the field's name, or the composed label's
    QString campo;  // empty for a composed value or for a line without value
    std::function<QString(const report::PrintContext&)> composto;
    QString formato;
    bool quebra = false;
};

// A statement and its bound values ('?' markers, in order).
struct Instrucao {
    QString sql;
    QVariantList parametros;
};

// The colours of the row box and of the column-title box.
QColor corMoneyGreen();  // red 192, green 220, blue 192
QColor corSilver();      // red 192, green 192, blue 192
// The number mask of the amounts, "#,0.00;-#,0.00".
QString mascaraValor();
// The one fixed-pitch font of the reports, at a size.
report::FontSpec fonteRelatorio(double pontos, bool negrito = false, bool italico = false);
// An element of kind T (label, field, calc) on a band, with its font and alignment.
template <class T>
T* elementoTexto(report::Band& band, const QString& nome, const QRectF& rect, const report::FontSpec& f,
                 report::HAlign alinhamento) {
    T* e = band.template add<T>(nome, rect);
    e->font = f;
    e->hAlign = alinhamento;
    return e;
}
// The width the title lines, the column titles and the row box span, from the left margin (mm).
inline constexpr double kLarguraRelatorio = 280.988;

class RelatorioAnexo {
  public:
    RelatorioAnexo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    virtual ~RelatorioAnexo();
    RelatorioAnexo(const RelatorioAnexo&) = delete;
    RelatorioAnexo& operator=(const RelatorioAnexo&) = delete;

    // The printed title (also the window caption).
    virtual QString titulo() const = 0;

    // The print action (the chooser's click of SpeedButton1). Reports whose rows are computed in
    // memory replace it (RelatorioCalculado).
    virtual void SpeedButton1Click();

    // The month or bimester the chooser gives the monthly and fiscal windows.
    int Tag = 0;

    report::Report& Relatorio() { return m_relatorio; }
    dataset::DataSet& CdsRelatorio() { return m_cdsRelatorio; }
    // The statement of the last print, as run (empty before one).
    const Instrucao& ultimaInstrucao() const { return m_ultima; }
    // Step 11 ran: the print is over and the data closed.
    bool fechado() const { return m_fechado; }

  protected:
    // The columns, in print order.
    virtual QList<ColunaAnexo> colunas() const = 0;
    // The field summed under "Total:" (one of the columns); empty for a report without a total.
    virtual QString campoTotal() const { return QString(); }
    // The fields summed on the total line, each under its column: the first prints as ppTotal, the
    // next as ppTotal2, ppTotal3... By default campoTotal() alone.
    virtual QStringList camposTotal() const;
    // The caption before the first total.
    virtual QString rotuloTotal() const { return QStringLiteral("Total:"); }
    // Titles spanning several columns above the column titles.
    virtual QList<TituloFaixa> titulosFaixa() const { return {}; }
    // The statement with the entity filter placed in it.
    virtual Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const = 0;
    // The column compared with the entity codes, with its leading " and ": " and B.EMPRESA".
    virtual QString prefixoEntidade() const = 0;
    // The colour of the row box before the first row; invalid for a report without shading. The box
    // switches colour before every row, so a money-green start prints the first row white.
    virtual QColor corInicial() const { return corMoneyGreen(); }
    // The box switches after each row instead of before it: the first row prints in the start colour.
    virtual bool sombraDepoisDaLinha() const { return false; }
    // A start colour that depends on the result: white when it has rows (so they print money green
    // first), money green otherwise.
    QColor corPorLinhas() const;
    // The other way round: money green when the result has rows (so they print white first), white
    // otherwise.
    QColor corPorLinhasInvertida() const;
    // A second title line under the title (its component name and text); empty text: none.
    struct LinhaTitulo {
        QString nome;
        QString texto;
    };
    virtual LinhaTitulo segundoTitulo() const { return {}; }
    // The reports of the typed annexes print nothing for an empty result: true to show the box
    // "Sem Registros" instead of the blank report.
    virtual bool recusaSemDados() const { return false; }
    // The sums of a one-row summing statement, in the statement's order: the result counts as empty
    // when every one is absent (a zero is not absent).
    virtual QStringList camposSoma() const { return {}; }
    // The text of the box "Sem Registros" of a refused empty result; by default where to type the
    // values of a typed annex.
    virtual QString textoSemInformacao() const;
    // Builds what the column description cannot (a grid, a table of labels, a card per row) once the
    // common bands stand; the detail band is empty of columns when colunas() is empty.
    virtual void montaCorpo() {}

    // Step 10's preview: the common print routine RBPrint; a report with settings of its own replaces it.
    virtual void imprime(report::Report& relatorio);

    // Lays the detail band out as a card centred on the page: a silver label column beside the value
    // column, the lines separated by rules (the components ppRotuloN, ppNotaN, ppPrefixoN per line).
    void montaCartao(const QList<LinhaCartao>& linhas, double larguraRotulo, double larguraValor,
                     double alturaLinha);

    // Builds the bands from the virtual description; derived constructors call it.
    void montaLayout();

    // The chosen month (1 to 12) and its last day in the exercise year, as the statements bind them.
    int mes() const { return m_contexto.MesATU.toInt(); }
    QDate dataFim() const;

    shell::ServicosRelatorio& servicos() const { return m_servicos; }
    const ContextoImpressao& contexto() const { return m_contexto; }
    QWidget* owner() const { return m_owner; }

  private:
    bool semInformacao() const;
    // Steps 8 and 9: false when the print must stop (an entity print without an entity).
    bool filtroEntidade(shell::SqlCondition& filtro);
    void RelatorioBeforePrint();
    // Sets the row box's colour for the row about to print (1-based).
    void PpDetailBand2BeforePrint(int linha);

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;

    dataset::DataSet m_cdsRelatorio;
    DataSetPipeline m_dbpRelatorio;
    std::unique_ptr<DataSetPipeline> m_dadosCabecalho;
    std::unique_ptr<DataSetPipeline> m_dbpAssinatura;
    std::unique_ptr<DataSetPipeline> m_dbpCliente;
    report::Report m_relatorio;
    Instrucao m_ultima;
    bool m_fechado = false;
};

}  // namespace karvo::reports
