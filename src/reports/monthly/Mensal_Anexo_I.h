#pragma once

// "TCE MS - ANEXO I - BALANCETE FINANCEIRO", the chooser's monthly financial balance: receipts and
// expenses computed line by line (BalanceteFinanceiro, FormaBalancete::Anexo) and printed in two
// sections, receipts first, each on its own pages with its own header and footer. The chooser gives
// the month in Tag and runs SpeedButton1Click once.
//
// Entity scope: one entity filters every statement on its code; a group, on the group's entities
// (its name printed at the right of the period line); consolidated sums every entity.

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/DataSetPipeline.h"
#include "reports/monthly/BalanceteFinanceiro.h"

#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class TFrmMen_Anexo_I {
  public:
    TFrmMen_Anexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Anexo_I();
    TFrmMen_Anexo_I(const TFrmMen_Anexo_I&) = delete;
    TFrmMen_Anexo_I& operator=(const TFrmMen_Anexo_I&) = delete;

    static QString titulo();  // "TCE MS - ANEXO I - BALANCETE FINANCEIRO"

    // The month, 1 to 12.
    int Tag = 0;
    // The print action.
    void SpeedButton1Click();

    report::Report& Relatorio() { return m_relatorio; }
    // The lines of the last print.
    const ListasBalancete& listas() const { return m_listas; }

  private:
    void montaLayout();

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_relatorio;
    report::RowsPipeline m_dbpImp;
    report::RowsPipeline m_dbpImpDes;
    std::unique_ptr<DataSetPipeline> m_dadosCabecalho;
    std::unique_ptr<DataSetPipeline> m_dbpAssinatura;
    std::unique_ptr<DataSetPipeline> m_dbpCliente;
    ListasBalancete m_listas;
};

// The pieces both balance reports draw alike.
namespace balancete {
// Group header hidden when its value is empty or "->".
bool cabecalhoVisivel(const QVariant& valor);
// The three signature regions (line, name, post, CPF over DBPAssinatura) at y in a band of width
// largura, hidden until the print shows them; sufixos ESQ, CEN, DIR.
void regioesAssinatura(report::Band& band, double y, double largura);
void mostraRegioes(report::Report& r, const ContextoImpressao& c);
// The entity filter of the chooser's scope (none for consolidated).
QList<int> empresasDoContexto(shell::ServicosRelatorio& servicos, const ContextoImpressao& c);
}  // namespace balancete

}  // namespace karvo::reports
