#pragma once

#include "reports/common/RelatorioCalculado.h"

namespace karvo::reports {

// SUBANEXO II and III: the court's trial balances of one month, of the financial system (accounts
// marked "F") and of the budgetary system (group "O"). The user picks the kind: analytic (one row
// per posting account) or synthetic (one row per level-5 account, its postings taken by the code's
// prefix). Every row holds the previous balance, the month's and the cumulative movement and the
// balance carried on, on the account's natural side, computed in memory from the postings of the
// year up to the month's end; a row whose six balances are all zero is left out, except the row of a
// system (a one-character prefix). Amounts are exact.
class BalanceteVerificacao : public RelatorioCalculado {
  public:
    enum class Sistema { Financeiro, Orcamentario };

    // "ANALITICO" or "SINTETICO", as the kind question answered (empty before a print).
    const QString& tipoRelatorio() const { return m_tipo; }

    // The printed code prefix of a synthetic account: the first nine characters with the trailing
    // zeros cut (at least one character); and the pattern the prefix takes: one character gets
    // "00000000" (that one code), two to eight match every code beginning with them (exato false),
    // nine or more only themselves.
    static QString prefixoSintetico(const QString& balco);
    struct Padrao {
        QString texto;
        bool exato = true;
    };
    static Padrao padrao(const QString& prefixo);

  protected:
    BalanceteVerificacao(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner, Sistema sistema);

    QList<ColunaAnexo> colunas() const override;
    void montaCorpo() override;
    void antesDoCabecalho() override;
    bool calcula() override;

  private:
    bool analitico() const { return m_tipo == QLatin1String("ANALITICO"); }
    Instrucao listaContas() const;
    Instrucao lancamentos() const;

    Sistema m_sistema;
    QString m_tipo;
};

class TFrmPrest_Anexo_II final : public BalanceteVerificacao {
  public:
    TFrmPrest_Anexo_II(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);
    QString titulo() const override;
};

class TFrmPrest_Anexo_III final : public BalanceteVerificacao {
  public:
    TFrmPrest_Anexo_III(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                        QWidget* owner);
    QString titulo() const override;
};

}  // namespace karvo::reports
