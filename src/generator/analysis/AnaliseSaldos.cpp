// Check 11 of the month analysis: on every day of the month with a movement, what left the entity's
// bank accounts must equal what was paid, what came in must equal what was collected, and the
// transfers between accounts must balance.
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QDate>
#include <QHash>

namespace karvo::generator::analise {

namespace {

// One per-day total of the entity: date -> amount of each named column.
class SomaDiaria {
  public:
    SomaDiaria(db::Transaction& tx, const QString& sql, const QVariant& entidade,
               const QStringList& colunas) {
        cadaLinha(tx, sql, {entidade}, [&](const db::Statement& row) {
            const QDate dia = row.value(u"DATA").toDate();
            for (const QString& coluna : colunas)
                m_valores[coluna][dia] = decimal(row.value(coluna));
        });
    }
    // A day missing from the totals gives 0.
    Decimal valor(const QString& coluna, const QDate& dia) const {
        return m_valores.value(coluna).value(dia, Decimal());
    }

  private:
    QHash<QString, QHash<QDate, Decimal>> m_valores;
};

Decimal arredonda(const Decimal& value) {
    return funcoes::Arredonda_Currency(2, value);
}

}  // namespace

QStringList verificaSaldoContas(db::Transaction& tx, const Parametros& p) {
    QList<QDate> dias;
    cadaLinha(tx,
              QStringLiteral("SELECT ORDCAI.DTLAN AS DATA FROM ORDCAI "
                             "INNER JOIN DESCON ON DESCON.CONTA = ORDCAI.CONTA "
                             "WHERE DESCON.EMPRESA = ? AND EXTRACT(MONTH FROM ORDCAI.DTLAN) = ? "
                             "AND EXTRACT(YEAR FROM ORDCAI.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "UNION "
                             "SELECT RECEIT.DTLAN AS DATA FROM RECEIT "
                             "INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                             "WHERE RECDIS.EMPRESA = ? AND EXTRACT(MONTH FROM RECEIT.DTLAN) = ? "
                             "AND EXTRACT(YEAR FROM RECEIT.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "UNION "
                             "SELECT DESPES.DTPAG AS DATA FROM DESPES "
                             "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                             "WHERE DESDIS.EMPRESA = ? AND EXTRACT(MONTH FROM DESPES.DTPAG) = ? "
                             "AND EXTRACT(YEAR FROM DESPES.DTPAG) = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "ORDER BY 1"),
              {p.entidade, p.mes, p.entidade, p.mes, p.entidade, p.mes},
              [&](const db::Statement& row) { dias << row.value(0).toDate(); });
    if (dias.isEmpty())
        return {};

    const SomaDiaria transf(tx,
                            QStringLiteral(" select  ordcai.dtlan as DATA, sum(ordcai.credi) as TransfCred, "
                                           "sum(ordcai.debit) as transfdebit  from ordcai  "
                                           "inner join descon on descon.conta=ordcai.conta  "
                                           "where  ntransf is not null and empresa = ? "
                                           " group by ordcai.dtlan "),
                            p.entidade, {QStringLiteral("TRANSFCRED"), QStringLiteral("TRANSFDEBIT")});
    const SomaDiaria debCred(tx,
                             QStringLiteral("select  ordcai.dtlan as DATA, sum(ordcai.credi) as credi, "
                                            "sum(ordcai.debit) as debit  from ordcai  "
                                            "inner join descon on descon.conta=ordcai.conta  "
                                            "where ntransf is null and empresa = ? "
                                            " group by ordcai.dtlan "),
                             p.entidade, {QStringLiteral("CREDI"), QStringLiteral("DEBIT")});
    const SomaDiaria receit(
        tx,
        QStringLiteral("select receit.dtlan as DATA, sum(receit.varec) as receita from receit "
                       "inner join recdis on recdis.ficha=receit.ficha "
                       "where receit.ficha is not null and empresa = ? "
                       " group by receit.dtlan "),
        p.entidade, {QStringLiteral("RECEITA")});
    const SomaDiaria sub(tx,
                         QStringLiteral("select  dessub.dtpag as DATA, sum(dessub.vapag) as sub, "
                                        "sum(dessub.desco) as DESCOSUB  from dessub  "
                                        "inner join despes on despes.pkemp=dessub.pkemp  "
                                        "inner join desdis on desdis.ficha=despes.ficha  "
                                        "where dessub.vadem<>0 and dessub.vapag <> 0 and empresa = ? "
                                        " group by dessub.dtpag "),
                         p.entidade, {QStringLiteral("SUB")});
    const SomaDiaria emp(tx,
                         QStringLiteral("select despes.dtpag as DATA, sum(despes.vapag) as emp, "
                                        "sum(despes.desco) as DESCOEMP  from despes  "
                                        "inner join desdis on desdis.ficha=despes.ficha  "
                                        "where despes.subem=0 and despes.vadem <> 0 and despes.vapag <> 0  "
                                        "and empresa = ? group by despes.dtpag "),
                         p.entidade, {QStringLiteral("EMP")});
    const SomaDiaria devolvido(
        tx,
        QStringLiteral("select despes.dtpag as DATA, sum(despes.vapag)*(-1) as DEvolvido  "
                       "from despes  inner join desdis on desdis.ficha=despes.ficha  "
                       "where despes.subem=0 and despes.vadem<0 and despes.tpem = 'DA'  "
                       "and empresa = ? group by despes.dtpag "),
        p.entidade, {QStringLiteral("DEVOLVIDO")});

    QStringList lines;
    for (const QDate& dia : dias) {
        const Decimal devolvidoDia = devolvido.valor(QStringLiteral("DEVOLVIDO"), dia);
        const Decimal saida = arredonda(debCred.valor(QStringLiteral("DEBIT"), dia));
        const Decimal pago = arredonda(emp.valor(QStringLiteral("EMP"), dia) +
                                       sub.valor(QStringLiteral("SUB"), dia) + devolvidoDia);
        const Decimal entrada = arredonda(debCred.valor(QStringLiteral("CREDI"), dia));
        const Decimal recebido = arredonda(receit.valor(QStringLiteral("RECEITA"), dia) + devolvidoDia);
        const Decimal transfEntrada = arredonda(transf.valor(QStringLiteral("TRANSFCRED"), dia));
        const Decimal transfSaida = arredonda(transf.valor(QStringLiteral("TRANSFDEBIT"), dia));
        // The first of January carries the opening balances.
        const bool abertura = dia.month() == 1 && dia.day() == 1;
        if (!abertura && (saida != pago || entrada != recebido || transfEntrada != transfSaida))
            lines << QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"") + texto(dia) +
                         QStringLiteral(
                             "\". Entre no VORNIS > Relatórios > Boletim de Caixa > e faça uma Analise de "
                             "Inconsistências do periodo gerado.");
    }
    return lines;
}

}  // namespace karvo::generator::analise
