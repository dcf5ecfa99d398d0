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
#include "reports/ContextoImpressao.h"
#include "reports/DataSetPipeline.h"
#include "shell/SqlFilters.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

// One column of a report: its title, the field it prints and its place on the row (mm from the left
// margin). Wrapped columns grow the row to show every line.
struct ColunaAnexo {
    QString titulo;
    QString campo;
    double x = 0;
    double largura = 0;
    report::HAlign alinhamento = report::HAlign::Left;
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
    // The statement with the entity filter placed in it.
    virtual Instrucao instrucao(const shell::SqlCondition& filtroEntidade) const = 0;
    // The column compared with the entity codes, with its leading " and ": " and B.EMPRESA".
    virtual QString prefixoEntidade() const = 0;
    // The colour of the row box before the first row; invalid for a report without shading. The box
    // switches colour before every row, so a money-green start prints the first row white.
    virtual QColor corInicial() const { return corMoneyGreen(); }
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
    // Builds what the column description cannot (a grid, a table of labels, a card per row) once the
    // common bands stand; the detail band is empty of columns when colunas() is empty.
    virtual void montaCorpo() {}

    // Builds the bands from the virtual description; derived constructors call it.
    void montaLayout();

    shell::ServicosRelatorio& servicos() const { return m_servicos; }
    const ContextoImpressao& contexto() const { return m_contexto; }
    QWidget* owner() const { return m_owner; }

  private:
    bool semInformacao() const;
    // Steps 8 and 9: false when the print must stop (an entity print without an entity).
    bool filtroEntidade(shell::SqlCondition& filtro);
    void RelatorioBeforePrint();
    void PpDetailBand2BeforePrint();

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
