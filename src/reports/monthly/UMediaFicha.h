#pragma once

// The annual average of the chooser's "Balancetes Mensais": per budget line (ficha), what was
// committed ("TCE MS - BALANCETE ANALÍTICO DA DESPESA - ...") or collected ("... DA RECEITA - ...")
// in the exercise up to the chooser's month, projected over the year: the sum times 12 divided by
// the month, rounded once to the cent. The kind is asked first ("Escolha um Tipo").
//
// Entity scope: one entity or a group's entities (the group's name printed), consolidated all.

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "reports/common/ContextoImpressao.h"
#include "reports/monthly/Mensal_Saude_I.h"

class QWidget;

namespace karvo::shell {
class ServicosRelatorio;
}

namespace karvo::reports {

class TFrmMediaFicha {
  public:
    TFrmMediaFicha(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFrmMediaFicha();
    TFrmMediaFicha(const TFrmMediaFicha&) = delete;
    TFrmMediaFicha& operator=(const TFrmMediaFicha&) = delete;

    static QString tituloReceita();
    static QString tituloDespesa();

    // Not set by the chooser: the month is the context's MesATU.
    int Tag = 0;
    void SpeedButton1Click();

    // "RECEITA" or "DESPESA": the last kind chosen.
    static QString VarTIPO;

    report::Report& Receita() { return m_receita; }
    report::Report& Despesa() { return m_despesa; }
    // The rows of the last print (Receita: FICHA, CODRE, NOMRE, EMPRESA, VALOR; Despesa: FICHA, CATEC,
    // NOME, EMPRESA, VALOR, CFPRO, CODLO).
    const report::RowsPipeline& linhas() const { return m_linhas; }

    // The year projected from the months up to `mes`: soma * 12 / mes, rounded once to 2 places.
    static Decimal projecao(const Decimal& soma, int mes);

  private:
    void montaReceita();
    void montaDespesa();

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_receita;
    report::Report m_despesa;
    report::RowsPipeline m_linhas;
    analise::Moldura m_moldura;
};

}  // namespace karvo::reports
