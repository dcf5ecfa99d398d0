#pragma once

// The account identity and the staging of the bank and cash account file CTB.
//
// CTB computes its own court identity of an account (it does not go through
// VerificaTipoContaCorrente): every cash account (class 3) is the one account 999/9999/999999999999/9,
// every account of class 4 the one account 888/8888/888888888888/8 and of class 5
// 777/7777/777777777777/7; other accounts are identified by their bank fields. Registry accounts
// with equal identity and class are one court account, their amounts added.
//
// The amounts are staged per court account (record 10), per account and source of funds (record
// 11), and in the totals of the run's organ and unit (record 90) and per source (record 91).
// Amounts are exact (Decimal).

#include "platform/core/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace karvo::generator::ctb {

// An account as CTB writes it. Each part has its record field's width (check digit 1 character).
struct ContaCtb {
    QString banco;      // 3 digits
    QString agencia;    // 4 digits
    QString conta;      // 12 digits
    QString digVerif;   // 1 character (may be blank)
    QString tipoConta;  // CLASSPI by StrZero to 2

    QString chave() const;
};

// The `DESCON` columns CTB reads of an account.
struct ContaRegistro {
    QString classe;      // CLASSPI
    QString banco;       // BANCO
    QString agencia;     // AGENCIA
    QString agenciaXml;  // AGENCIA_XML
    QString conta;       // CONTA
    QString contaXml;    // CONTA_XML
    QString dvContaXml;  // DV_CONTA_XML
};

// The court identity of a registry account; `contaTce` "S" takes the court fields (`*_XML`).
ContaCtb identidadeCtb(const ContaRegistro& registro, const QString& contaTce);

// The account kind of the totals: "01" bank, "02", "04" and "05" linked, "03" cash; other classes
// add to no total.
enum class TipoSaldo { Banco, Vinculado, Caixa, Nenhum };
TipoSaldo tipoSaldo(const QString& tipoConta);

struct Saldos {
    Decimal inicial, entradas, saidas, final;
    // SALDOFINAL = SALDOINICIAL + VLENTRADAS - VLSAIDAS, kept after every change.
    void recalcula() { final = inicial + entradas - saidas; }
};

// The six totals of records 90 and 91.
struct Totais {
    Decimal anteriorCaixa, anteriorBanco, anteriorVinculado;  // balances at the start of the exercise
    Decimal mesCaixa, mesBanco, mesVinculado;                 // balances at the end of the month

    void somaMes(TipoSaldo tipo, const Decimal& valor);
    void somaAnterior(TipoSaldo tipo, const Decimal& valor);
};

class SaldosCtb {
  public:
    // The record 10 row of the account, inserted (all zero) when absent.
    Saldos& conta(const ContaCtb& conta);
    // The record 11 row of the account and source (source cut to its 6 characters).
    Saldos& fonte(const ContaCtb& conta, const QString& codFonte);

    // `AtualizarCtb90` and `AtualizarCtb91` (month-end totals) and their ANT variants (previous
    // exercise): the row of the run's organ and unit, and of the source, is inserted when absent
    // (all zero), whatever the kind.
    void atualizarMes(const QString& tipoConta, const QString& codFonte, const Decimal& valor);
    void atualizarAnterior(const QString& tipoConta, const QString& codFonte, const Decimal& valor);

    struct LinhaFonte {
        QString codFonte;
        Saldos saldos;
    };
    struct LinhaConta {
        ContaCtb conta;
        Saldos saldos;
        QList<LinhaFonte> fontes;
    };
    // The accounts in the order of their identity (bank, agency, account, check digit, class), each
    // with its sources in code order: a file that does not depend on the order the database returns
    // the movements in.
    QList<LinhaConta> contas() const;
    // Record 90: absent until some account produced a row.
    const std::optional<Totais>& totais() const { return m_totais; }
    // Records 91: (source, totals) in code order.
    QList<QPair<QString, Totais>> totaisPorFonte() const;

  private:
    LinhaConta& linhaConta(const ContaCtb& conta);
    Totais& totalFonte(const QString& codFonte);

    QList<LinhaConta> m_contas;
    QHash<QString, qsizetype> m_indiceConta;
    QHash<QString, qsizetype> m_indiceFonte;  // account key + source -> position in its account's list
    std::optional<Totais> m_totais;
    QList<QPair<QString, Totais>> m_totaisFonte;
    QHash<QString, qsizetype> m_indiceTotalFonte;
};

}  // namespace karvo::generator::ctb
