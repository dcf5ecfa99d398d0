#pragma once

// What the monthly budget annexes of "Balancetes Mensais" (III to VIII and the local revenue table)
// share: the month from Tag (FamiliaMensal), the chooser's vínculo and scope filters, every value
// bound, Letter paper without row shading, and the group bands that print a code, a name and sums.
//
// The print keeps the skeleton of RelatorioCalculado (header of the chosen scope, signatures, period
// line, footer date, date line, the group's name at the right of the period line); a report fills
// CdsRelatorio in calcula(). A group print covers only the group's entities. None of these reports
// refuses an empty month: it prints the blank report.

#include "platform/report/Report.h"
#include "reports/common/RelatorioCalculado.h"
#include "reports/monthly/FamiliaMensal.h"

#include <QStringList>

namespace karvo::reports {

class RelatorioMensal : public RelatorioCalculado {
  public:
    using RelatorioCalculado::RelatorioCalculado;
    ~RelatorioMensal() override;

    // The month's first and last day (Tag, 1 to 12, of the exercise year).
    PeriodoMes periodo() const;

  protected:
    // The vínculo filter on aliasVinculo, then the chooser's scope on aliasEscopo.EMPRESA (both bound).
    shell::SqlCondition filtro(const QString& aliasVinculo, const QString& aliasEscopo) const;
    shell::SqlCondition filtro(const QString& alias) const { return filtro(alias, alias); }
    // Runs a statement into CdsRelatorio.
    void abre(const QString& sql, const QVariantList& parametros);

    QColor corInicial() const override { return QColor(); }

    // Moves the landscape layout to a Letter page of the orientation; group bands and totals print
    // in the detail's size.
    void paraCarta(report::Orientation orientacao);

    // A group on campo whose header prints the code (campo) at x 0 and the name (campoNome) after
    // it; components ppCodGrupo<n>, ppNomeGrupo<n>. Without campoNome only the code prints.
    report::Group& grupoCodigoNome(int n, const QString& campo, const QString& campoNome,
                                   double larguraCodigo, double larguraNome);
    // Sums of the fields, each under its column, in a group band: ppSoma<n><FIELD>.
    void somas(report::Band& band, int n, const QString& grupo, const QStringList& campos);
    // The summary's caption before the totals (ppRotuloTotal), moved to x with width.
    void colocaRotuloTotal(double x, double largura);
};

// The revenue tables (ANEXO III and the local revenue table): RECEITA_NIVEL's rows of the budget
// fichas (EXTRA 'N') in rubric order; a line whose six amounts are all zero prints no detail, its
// group headers still print.
namespace receita_nivel {
// The six amounts, in print order.
QStringList valores();
// The columns: code, name, (ficha,) the six amounts.
QList<ColunaAnexo> colunas(bool ficha);
// A detail line with every amount zero is hidden.
bool linhaVisivel(const report::PrintContext& contexto);
// The statement's head: "SELECT A.* FROM RECEITA_NIVEL(?, ?) A INNER JOIN RECDIS ...".
QString selecao();
}  // namespace receita_nivel

// What both revenue tables do alike: the six amounts totalled under "TOTAL GERAL", the all-zero lines
// hidden, Letter portrait, RECEITA_NIVEL's rows of the month and scope in rubric order.
class RelatorioReceitaNivel : public RelatorioMensal {
  public:
    using RelatorioMensal::RelatorioMensal;
    ~RelatorioReceitaNivel() override;

  protected:
    QStringList camposTotal() const override { return receita_nivel::valores(); }
    QString rotuloTotal() const override { return QStringLiteral("TOTAL GERAL"); }
    // After the table's own groups: the all-zero lines hidden, the total's caption placed, Letter portrait.
    void fechaCorpo();
    // Opens the rows; rubricas narrows them (an SQL fragment without values, empty for all).
    void abreNiveis(const QString& rubricas);
};

}  // namespace karvo::reports
