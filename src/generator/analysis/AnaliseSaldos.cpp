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

// One per-day total of the entity: date -> amount of each named column. Only the days from
// `primeiro` to `ultimo` are summed (the query's two last markers): those are the days looked at,
// and the month is read through the date's index instead of the whole table.
class SomaDiaria {
  public:
    SomaDiaria(db::Transaction& tx, const QString& sql, const QVariant& entidade, const QDate& primeiro,
               const QDate& ultimo, const QStringList& colunas) {
        cadaLinha(tx, sql, {entidade, primeiro, ultimo}, [&](const db::Statement& row) {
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
    // The days of the month with a movement; the month and year tests stay beside the range, so the
    // days are the same.
    const auto parte = [&p](const char* tabela, const char* data, const char* juncao, const char* ficha) {
        const QString coluna = QLatin1StringView(tabela) + u'.' + QLatin1StringView(data);
        return QStringLiteral(
                   "SELECT %1 AS DATA FROM %2 %3 WHERE %4 = ? AND EXTRACT(MONTH FROM %1) = ? "
                   "AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
                   .arg(coluna, QLatin1StringView(tabela), QLatin1StringView(juncao),
                        QLatin1StringView(ficha)) +
               faixaDoMes(p, coluna).condicao;
    };
    QVariantList params;
    for (const char* coluna : {"ORDCAI.DTLAN", "RECEIT.DTLAN", "DESPES.DTPAG"})
        params << p.entidade << p.mes << faixaDoMes(p, QLatin1StringView(coluna)).datas;
    QList<QDate> dias;
    cadaLinha(
        tx,
        parte("ORDCAI", "DTLAN", "INNER JOIN DESCON ON DESCON.CONTA = ORDCAI.CONTA", "DESCON.EMPRESA") +
            QStringLiteral(" UNION ") +
            parte("RECEIT", "DTLAN", "INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA", "RECDIS.EMPRESA") +
            QStringLiteral(" UNION ") +
            parte("DESPES", "DTPAG", "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA", "DESDIS.EMPRESA") +
            QStringLiteral(" ORDER BY 1"),
        params, [&](const db::Statement& row) { dias << row.value(0).toDate(); });
    if (dias.isEmpty())
        return {};
    const QDate primeiro = dias.first(), ultimo = dias.last();

    const SomaDiaria transf(tx,
                            QStringLiteral(" select  ordcai.dtlan as DATA, sum(ordcai.credi) as TransfCred, "
                                           "sum(ordcai.debit) as transfdebit  from ordcai  "
                                           "inner join descon on descon.conta=ordcai.conta  "
                                           "where  ntransf is not null and empresa = ? "
                                           "and ordcai.dtlan between ? and ? group by ordcai.dtlan "),
                            p.entidade, primeiro, ultimo,
                            {QStringLiteral("TRANSFCRED"), QStringLiteral("TRANSFDEBIT")});
    const SomaDiaria debCred(tx,
                             QStringLiteral("select  ordcai.dtlan as DATA, sum(ordcai.credi) as credi, "
                                            "sum(ordcai.debit) as debit  from ordcai  "
                                            "inner join descon on descon.conta=ordcai.conta  "
                                            "where ntransf is null and empresa = ? "
                                            "and ordcai.dtlan between ? and ? group by ordcai.dtlan "),
                             p.entidade, primeiro, ultimo,
                             {QStringLiteral("CREDI"), QStringLiteral("DEBIT")});
    const SomaDiaria receit(
        tx,
        QStringLiteral("select receit.dtlan as DATA, sum(receit.varec) as receita from receit "
                       "inner join recdis on recdis.ficha=receit.ficha "
                       "where receit.ficha is not null and empresa = ? "
                       "and receit.dtlan between ? and ? group by receit.dtlan "),
        p.entidade, primeiro, ultimo, {QStringLiteral("RECEITA")});
    // The ficha joined as "+ 0": the base hashes the entity's fichas once, and reads the month's
    // payments through the date index rather than walking that index in date order.
    const SomaDiaria sub(tx,
                         QStringLiteral("select  dessub.dtpag as DATA, sum(dessub.vapag) as sub, "
                                        "sum(dessub.desco) as DESCOSUB  from dessub  "
                                        "inner join despes on despes.pkemp=dessub.pkemp  "
                                        "inner join desdis on desdis.ficha + 0=despes.ficha  "
                                        "where dessub.vadem<>0 and dessub.vapag <> 0 and empresa = ? "
                                        "and dessub.dtpag between ? and ? group by dessub.dtpag "),
                         p.entidade, primeiro, ultimo, {QStringLiteral("SUB")});
    const SomaDiaria emp(
        tx,
        QStringLiteral("select despes.dtpag as DATA, sum(despes.vapag) as emp, "
                       "sum(despes.desco) as DESCOEMP  from despes  "
                       "inner join desdis on desdis.ficha=despes.ficha  "
                       "where despes.subem=0 and despes.vadem <> 0 and despes.vapag <> 0  "
                       "and empresa = ? and despes.dtpag between ? and ? group by despes.dtpag "),
        p.entidade, primeiro, ultimo, {QStringLiteral("EMP")});
    const SomaDiaria devolvido(
        tx,
        QStringLiteral("select despes.dtpag as DATA, sum(despes.vapag)*(-1) as DEvolvido  "
                       "from despes  inner join desdis on desdis.ficha=despes.ficha  "
                       "where despes.subem=0 and despes.vadem<0 and despes.tpem = 'DA'  "
                       "and empresa = ? and despes.dtpag between ? and ? group by despes.dtpag "),
        p.entidade, primeiro, ultimo, {QStringLiteral("DEVOLVIDO")});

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
