#pragma once

// "TCE MS - DESPESA POR ELEMENTO CONSOLIDADO": at the month's end, the expense committed,
// liquidated, liquidated to pay, not liquidated to pay and paid, by category, group, modality and
// element of the economic classification, each level a heading with its sums, no detail line.
//
// The chooser's vínculo restricts it only with a group typed (a code alone is ignored), values bound;
// entity scope: one entity or a group's entities (the group's name printed), consolidated all.

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/monthly/Mensal_Saude_I.h"

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class TFRM_Mensal_DespElem {
  public:
    TFRM_Mensal_DespElem(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    ~TFRM_Mensal_DespElem();
    TFRM_Mensal_DespElem(const TFRM_Mensal_DespElem&) = delete;
    TFRM_Mensal_DespElem& operator=(const TFRM_Mensal_DespElem&) = delete;

    static QString titulo();  // "TCE MS - DESPESA POR ELEMENTO CONSOLIDADO"

    int Tag = 0;
    void SpeedButton1Click();

    report::Report& RepDespElem() { return m_relatorio; }
    // The rows of the last print, one per full classification code.
    const report::RowsPipeline& linhas() const { return m_linhas; }

  private:
    void montaLayout();

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_relatorio;
    report::RowsPipeline m_linhas;
    analise::Moldura m_moldura;
};

}  // namespace karvo::reports
