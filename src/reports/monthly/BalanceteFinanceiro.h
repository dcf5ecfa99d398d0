#pragma once

// The financial balance's two line lists, receipts and expenses, built from the accounting database
// without any window: the monthly "ANEXO I - Balancete Financeiro" of the chooser (FormaBalancete::Anexo)
// and the "Financeiro" window's balance (FormaBalancete::Janela) run the same routine, each with its
// own filters and its own list of lines.
//
// Every line has three amounts: accumulated before the month (ANTERIOR), movement of the month (MES)
// and accumulated to the month's end (TOTAL). Lines stay in the order they were appended; the report
// breaks its groups whenever GRUPO, GRUPO2 or GRUPO3 changes from one line to the next. "->" marks a
// group level without a heading of its own.
//
// Amounts are exact (Decimal); an amount the database leaves empty stays empty (std::nullopt), apart
// from zero, where a statement skips its rows whose two sums are both empty. A posting with an empty
// debit or credit counts that side as zero. Codes typed by the user reach SQL only as bound values.

#include "platform/core/Decimal.h"
#include "platform/report/DataPipeline.h"
#include "shell/SqlFilters.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace karvo::db {
class Connection;
}

namespace karvo::reports {

struct LinhaBalancete {
    QString GRUPO;
    QString GRUPO2;
    QString GRUPO3;
    QString CODIGO;
    QString NOME;
    std::optional<Decimal> ANTERIOR;
    std::optional<Decimal> MES;
    std::optional<Decimal> TOTAL;
};
using ListaBalancete = QVector<LinhaBalancete>;

struct ListasBalancete {
    ListaBalancete receitas;  // CdsImp
    ListaBalancete despesas;  // CdsImpDes
};

// The fields of a line, in list order.
const QStringList& camposBalancete();  // GRUPO, GRUPO2, GRUPO3, CODIGO, NOME, ANTERIOR, MES, TOTAL

// The rows of a report pipeline over a list: one per line, amounts as Decimal, an empty amount null.
void preencheLinhas(report::RowsPipeline& pipeline, const ListaBalancete& lista);

enum class FormaBalancete {
    Anexo,   // the chooser's monthly annex: fixed revenue and cash classes, balances by class
    Janela,  // the "Financeiro" window: revenue by two-digit code, month-by-month unpaid and
             // annulled commitments, deposits and extra lines under their account titles, one cash
             // line per account, reserve commitments optional
};

struct FiltrosBalancete {
    // The vínculo: group and code; a blank one is no condition.
    QString vinGrupo;
    QString vinCodigo;
    // The entities summed; empty: every entity (consolidated).
    QList<int> empresas;
    // The window's "Entra no Balancete": commitments of the reserve type "RD", and every line that
    // refers to one, count. Always true for the annex.
    bool reservas = true;
};

class BalanceteFinanceiro {
  public:
    // mes 1 to 12 of the exercise year ano (the INI exercise year).
    BalanceteFinanceiro(db::Connection& conexao, FormaBalancete forma, FiltrosBalancete filtros, int ano,
                        int mes);
    ~BalanceteFinanceiro();
    BalanceteFinanceiro(const BalanceteFinanceiro&) = delete;
    BalanceteFinanceiro& operator=(const BalanceteFinanceiro&) = delete;

    // Step reports, 0 to 100 (the window's gauge).
    using Progresso = std::function<void(int percentual)>;
    ListasBalancete monta(const Progresso& progresso = {});

    QDate inicio() const { return m_inicio; }  // the month's first day
    QDate fim() const { return m_fim; }        // the month's last day

    // The vínculo condition on a table alias (" AND X.VINGRUPO=?", " AND X.VINCODIGO=?").
    shell::SqlCondition filtroVinculo(const QString& alias) const;
    // The entity condition on a table alias (" AND X.EMPRESA = ?" or " AND X.EMPRESA IN (?,?)").
    shell::SqlCondition filtroEntidade(const QString& alias) const;
    // The reserve restriction on the statement's DESPES (a blank when reserves count).
    QString RD() const;

    // The top-level revenue titles ("11.00.00.00.00" form) of budget revenue lines that the revenue
    // table lacks.
    static QStringList titulosReceitaAusentes(db::Connection& conexao);

  private:
    struct Sql;
    class Leitura;

    void Incluir_Receita(ListaBalancete& lista);
    void Incluir_Receita_Extra(ListaBalancete& lista);
    void Incluir_Saldo(ListaBalancete& lista, const QDate& data, const QString& titulo,
                       const QString& comparacao);
    void Incluir_Despesa(ListaBalancete& lista, const QString& comparacao);
    void Incluir_Despesa_Extra(ListaBalancete& lista);
    // The window's month-by-month sums of one statement for m = 1 .. the month: the list of b(m).
    QVector<Decimal> porMes(const std::function<Sql(int m)>& instrucao);
    QString tituloConta(const QString& balco);

    db::Connection& m_conexao;
    FormaBalancete m_forma;
    FiltrosBalancete m_filtros;
    int m_ano;
    int m_mes;
    QDate m_inicio;
    QDate m_fim;
    std::unique_ptr<Leitura> m_leitura;  // while monta runs
};

// Incluir_Linha: ANTERIOR := anterior, TOTAL := atual, MES := atual - anterior (an empty amount as zero).
void Incluir_Linha(ListaBalancete& lista, const QString& grupo, const QString& grupo2, const QString& grupo3,
                   const QString& codigo, const QString& nome, const std::optional<Decimal>& anterior,
                   const std::optional<Decimal>& atual);

}  // namespace karvo::reports
