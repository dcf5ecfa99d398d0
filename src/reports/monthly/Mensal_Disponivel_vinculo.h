#pragma once

// "TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO": per code of application (vínculo group and
// code), at the month's end, what was committed, liquidated and paid, what is left to pay, and the
// cash of its bank accounts, with the accounts listed by cash class. A code with neither commitments
// nor cash is left out; an absent sum counts 0. The chooser's vínculo keeps only the typed group and
// code (compared by value). Entity scope: one entity or a group's entities (the group's name
// printed), consolidated all.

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

class TFRMDISPONIVEL {
  public:
    TFRMDISPONIVEL(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    ~TFRMDISPONIVEL();
    TFRMDISPONIVEL(const TFRMDISPONIVEL&) = delete;
    TFRMDISPONIVEL& operator=(const TFRMDISPONIVEL&) = delete;

    static QString titulo();  // "TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO"

    int Tag = 0;
    void SpeedButton1Click();

    report::Report& Relatorio() { return m_relatorio; }

    // One code of application of the last print with its sums.
    struct Codigo {
        QString VINGRUPO, VINCODIGO, VINCODIGONOME, VINGRUPONOME;
        Decimal EMP, VALIQ, VAPAG, SALDO;
        Decimal APAGAR() const { return EMP - VAPAG; }
        Decimal APAGARLIQ() const { return VALIQ - VAPAG; }
    };
    const QList<Codigo>& codigos() const { return m_codigos; }

  private:
    void montaLayout();

    shell::ServicosRelatorio& m_servicos;
    const ContextoImpressao& m_contexto;
    QWidget* m_owner;
    report::Report m_relatorio;
    report::RowsPipeline m_linhas;
    analise::Moldura m_moldura;
    QList<Codigo> m_codigos;
};

}  // namespace karvo::reports
