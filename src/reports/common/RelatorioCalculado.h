#pragma once

#include "reports/common/RelatorioAnexo.h"

#include <QList>
#include <memory>

namespace karvo::reports {

// The chooser's reports whose rows are computed in memory (the trial balances, the execution
// analysis) or gathered from several statements (the fiscal simple data). The print action keeps
// the skeleton of RelatorioAnexo (header record, signature regions, period line, title, footer
// date, date line, group name, entity filter), then calcula() fills CdsRelatorio and the report
// previews through RBPrint.
//
// The entity filter is one list of codes, used for every statement of the report: one entity (its
// normalised code, the code of the header), a group (its entities), or every entity (consolidated,
// and a group without entities, after its message).
class RelatorioCalculado : public RelatorioAnexo {
  public:
    using RelatorioAnexo::RelatorioAnexo;
    ~RelatorioCalculado() override;

    void SpeedButton1Click() override;

    // The print reached RBPrint.
    bool impresso() const { return m_impresso; }
    // The entities of the filter; empty for every entity.
    const QList<int>& entidades() const { return m_entidades; }

  protected:
    // Runs before the header (the trial balances ask their kind here).
    virtual void antesDoCabecalho() {}
    // The period line; by default "MÊS/ANO: " + the month's name + " DE " + the exercise year.
    virtual QString linhaPeriodo() const;
    // Fills CdsRelatorio (and any data of its own); false stops the print, the user told why.
    virtual bool calcula() = 0;
    // Binds the report's further pipelines before the print.
    virtual void ligaPipelines() {}

    // The entity condition on a column, with its leading " and ": " and CONDIA_TCE.UG IN (?,?)",
    // every code bound; empty for every entity.
    shell::SqlCondition condicaoEntidade(const QString& coluna) const;

    // Moves the common landscape layout to a portrait page: every element keeps its place and width
    // in proportion to the printable width.
    void paraRetrato(report::Paper papel, double margem);

    Instrucao instrucao(const shell::SqlCondition&) const override { return {}; }
    QString prefixoEntidade() const override { return {}; }

  private:
    bool montaFiltro();

    QList<int> m_entidades;
    bool m_impresso = false;
    std::unique_ptr<DataSetPipeline> m_dbpRelatorio;
    std::unique_ptr<DataSetPipeline> m_dadosCabecalho;
    std::unique_ptr<DataSetPipeline> m_dbpAssinatura;
    std::unique_ptr<DataSetPipeline> m_dbpCliente;
};

}  // namespace karvo::reports
