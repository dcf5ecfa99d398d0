#pragma once

// "TCE MS - TERMO DE CONFERÊNCIA DE CAIXA": the signed statement that the cash counted at the end of
// the month equals the cash book's balance (the cash accounts, plan codes "3111", up to the month's
// last day), in figures and in words inside a legal text whose placeholders <nome>, <mes> and <ano>
// are filled when it prints. The chooser gives the month in Tag and runs SpeedButton1Click once.
//
// A layout file TERMO.LAY in the data folder replaces the designed layout; it is a layout of our
// report engine (LayoutFile.h) that keeps the component names ppMemo1 (the legal text, its print
// handler ppMemo1Print), CONTA, Periodo, ppDataAssinatura, the signature regions and the field
// EXTENSO. A file that is not such a layout prints nothing and says which file it is.
//
// Entity scope: one entity sums its cash accounts; a group, its entities' (the group's name printed
// beside the period line); consolidated, every entity's.

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/common/DataSetPipeline.h"

#include <memory>

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class TFrmMen_Termo {
  public:
    TFrmMen_Termo(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMen_Termo();
    TFrmMen_Termo(const TFrmMen_Termo&) = delete;
    TFrmMen_Termo& operator=(const TFrmMen_Termo&) = delete;

    static QString titulo();  // "TCE MS - TERMO DE CONFERÊNCIA DE CAIXA"
    // The legal text as designed, with its placeholders.
    static QString textoTermo();
    // The name of the layout file in the data folder, "TERMO.LAY".
    static QString arquivoLayout();

    // The month, 1 to 12.
    int Tag = 0;
    // The print action.
    void SpeedButton1Click();

    report::Report& Relatorio() { return m_relatorio; }
    // The balance of the last print (zero when no cash posting).
    const Decimal& saldo() const { return m_saldo; }

    // The amount line: "R$1.234,56 (mil, duzentos e trinta e quatro reais e cinquenta e seis
    // centavos)"; a negative amount "-R$10,00 (menos dez reais)".
    static QString extenso(const Decimal& valor);
    // The placeholders of a term text filled: <ano> the year, <mes> the month text, <nome> the
    // account's name; any other <word> is dropped.
    static QString preencheTermo(const QString& texto, const QString& ano, const QString& mes,
                                 const QString& nome);

  private:
    void montaLayout();
    Decimal leSaldo();

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_relatorio;
    report::RowsPipeline m_dbpRelatorio;
    std::unique_ptr<DataSetPipeline> m_dadosCabecalho;
    std::unique_ptr<DataSetPipeline> m_dbpAssinatura;
    Decimal m_saldo{0, 2};
};

}  // namespace karvo::reports
