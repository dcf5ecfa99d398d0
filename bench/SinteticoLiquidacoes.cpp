// Every synthetic commitment is liquidated by half its value on its own day (an invoice, a receipt
// or another document by turns); one liquidation in ten is partly annulled; every other one is
// paid the same day by an order of its own (cheque, cash account, transfer or a split without
// cheque number by turns), one order in five with an IRRF retention, one in ten partly annulled by
// an annulling order (AOP); each liquidation and order has its journal entry. Orders are numbered from
// 100000, journal sequences from 30000000: clear of the demo's and of the other synthetic keys.
#include "SinteticoLiquidacoes.h"

#include "MunicipioSintetico.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QList>
#include <QVariantList>

namespace karvo::bench {
namespace {

struct Passo {
    QString nome;
    QString sql;
    // One letter per parameter: C the first synthetic key, N the accounts per entity.
    QString parametros;
};

QList<Passo> passos() {
    // The synthetic commitments proper (neither reinforcements nor annulments).
    const QString originais = QStringLiteral(
        " FROM DESPES E INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
        "WHERE E.PKEMP >= ? AND E.PKEMPA IS NULL AND E.VADEM > 0 ");
    const QString pagos = originais + QStringLiteral("AND MOD(E.NEMPG, 2) = 0");
    // The order of a paid commitment, and the journal sequences of a commitment.
    // One number per two commitments (only every other one is paid), from 100000: a year of
    // 100,000 commitments a month stays within the six digits of the order number.
    const QString ordem = QStringLiteral("(100000 + (E.PKEMP - ?) / 6)");
    const QString sequencia = QStringLiteral("(30000000 + 2 * ((E.PKEMP - ?) / 3))");
    const QString metade = QStringLiteral("CAST(E.VADEM / 2 AS NUMERIC(18,2))");
    // One paid commitment in twenty has a quarter of its payment annulled the same day by an order
    // of its own, numbered from 900000.
    const QString anulados = pagos + QStringLiteral(" AND MOD(E.NEMPG, 20) = 6");
    const QString anulacao = QStringLiteral("(900000 + (E.PKEMP - ?) / 60)");
    const QString quarto = QStringLiteral("CAST(E.VADEM / 8 AS NUMERIC(18,2))");
    return {
        {QStringLiteral("liquidações"),
         QStringLiteral(
             "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM, DTPAG, VAPAG, DESCO, DOC, NUMERODOC, "
             "PRODU) SELECT E.PKEMP, 1, 1, E.DATAE, ") +
             metade +
             QStringLiteral(
                 ", CASE WHEN MOD(E.NEMPG, 2) = 0 THEN E.DATAE END, CASE WHEN MOD(E.NEMPG, 2) = 0 THEN ") +
             metade +
             QStringLiteral(
                 " ELSE 0 END, 0, CASE MOD(E.NEMPG, 3) WHEN 0 THEN 'NOTA FISCAL' WHEN 1 THEN 'RECIBO' "
                 "ELSE 'OUTROS' END, E.NEMPG, 'LIQUIDACAO DO EMPENHO ' || E.NEMPG") +
             originais,
         QStringLiteral("C")},
        {QStringLiteral("notas fiscais"),
         QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR) "
                        "SELECT E.PKEMP, 1, CAST(E.NEMPG AS VARCHAR(12)), '1', E.DATAE, ") +
             metade + originais + QStringLiteral("AND MOD(E.NEMPG, 3) = 0"),
         QStringLiteral("C")},
        {QStringLiteral("anulações de liquidações"),
         QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU) "
                        "SELECT E.PKEMP, 2, 1, E.DATAE, -CAST(E.VADEM / 20 AS NUMERIC(18,2)), "
                        "'ANULACAO PARCIAL DA LIQUIDACAO'") +
             originais + QStringLiteral("AND MOD(E.NEMPG, 10) = 7"),
         QStringLiteral("C")},
        {QStringLiteral("ordens de pagamento"),
         QStringLiteral(
             "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, DTPAG, VALOR, DESCO, PRODU, COMP) "
             "SELECT ") +
             ordem + QStringLiteral(", ") + ordem + QStringLiteral(", B.EMPRESA, E.DATAE, E.DATAE, ") +
             metade + QStringLiteral(", 0, 'PAGAMENTO DA LIQUIDACAO DO EMPENHO ' || E.NEMPG, 'S'") + pagos,
         QStringLiteral("CCC")},
        {QStringLiteral("rateios dos pagamentos"),
         QStringLiteral(
             "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, "
             "CONTAD, DTLAN, VALOR, CHEQN, TIPODOCFINAN, ITEM) SELECT ") +
             ordem + QStringLiteral(", ") + ordem + QStringLiteral(", ") + ordem +
             QStringLiteral(", E.PKEMP, 1, E.NEMPG, B.EMPRESA, 'S' || B.EMPRESA || '-' || MOD(E.NEMPG, ?), "
                            "1000000 + B.EMPRESA * 20000 + 2 * MOD(E.NEMPG, ?), E.DATAE, ") +
             metade +
             QStringLiteral(", CASE MOD(E.NEMPG, 8) WHEN 0 THEN LPAD(MOD(E.NEMPG, 999999), 6, '0') "
                            "WHEN 2 THEN 'TED' WHEN 4 THEN NULL ELSE LPAD(MOD(E.NEMPG, 5000), 6, '0') END, "
                            "CASE MOD(E.NEMPG, 8) WHEN 2 THEN '5' ELSE '2' END, '1'") +
             pagos,
         QStringLiteral("CCCNNC")},
        {QStringLiteral("liquidações pagas"),
         QStringLiteral("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) SELECT ") + ordem +
             QStringLiteral(", E.PKEMP, 1") + pagos,
         QStringLiteral("CC")},
        {QStringLiteral("anulações de pagamentos"),
         QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, NUMLIQ, DATAE, DTPAG, VAPAG, PRODU) "
                        "SELECT E.PKEMP, 3, 1, 1, E.DATAE, E.DATAE, -") +
             quarto + QStringLiteral(", 'ANULACAO PARCIAL DO PAGAMENTO'") + anulados,
         QStringLiteral("C")},
        {QStringLiteral("ordens de anulação"),
         QStringLiteral(
             "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, DATAE, DTPAG, VALOR, DESCO, PRODU, COMP) "
             "SELECT ") +
             anulacao + QStringLiteral(", ") + anulacao + QStringLiteral(", B.EMPRESA, E.DATAE, E.DATAE, -") +
             quarto + QStringLiteral(", 0, 'ANULACAO DO PAGAMENTO DO EMPENHO ' || E.NEMPG, 'S'") + anulados,
         QStringLiteral("CCC")},
        {QStringLiteral("rateios das anulações"),
         QStringLiteral(
             "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, PKEMP, NUMSUB, NEMPG, EMPRESA, CONTA, "
             "CONTAD, DTLAN, VALOR, CHEQN, TIPODOCFINAN, ITEM) SELECT ") +
             anulacao + QStringLiteral(", ") + anulacao + QStringLiteral(", ") + anulacao +
             QStringLiteral(", E.PKEMP, 3, E.NEMPG, B.EMPRESA, 'S' || B.EMPRESA || '-' || MOD(E.NEMPG, ?), "
                            "1000000 + B.EMPRESA * 20000 + 2 * MOD(E.NEMPG, ?), E.DATAE, -") +
             quarto + QStringLiteral(", NULL, '1', '1'") + anulados,
         QStringLiteral("CCCNNC")},
        {QStringLiteral("pagamentos anulados"),
         QStringLiteral("INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) SELECT ") + anulacao +
             QStringLiteral(", E.PKEMP, 3") + anulados,
         QStringLiteral("CC")},
        {QStringLiteral("fichas de retenção"),
         QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS) "
                        "SELECT DISTINCT 990000 + B.EMPRESA, B.EMPRESA, 'S', '11130501'") +
             originais,
         QStringLiteral("C")},
        {QStringLiteral("retenções"),
         QStringLiteral("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR, COMP) "
                        "SELECT E.PKEMP, 1, 990000 + B.EMPRESA, CAST(E.VADEM / 40 AS NUMERIC(18,2)), 'S'") +
             originais + QStringLiteral("AND MOD(E.NEMPG, 10) = 4"),
         QStringLiteral("C")},
        {QStringLiteral("lançamentos das liquidações"),
         QStringLiteral(
             "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, BALCO, PKEMP, DEBIT, CREDI, "
             "DISCRI) SELECT ") +
             sequencia +
             QStringLiteral(", B.EMPRESA, E.DATAE, '3.R.004', E.PKEMP || '.1', '622130100', E.PKEMP, ") +
             metade + QStringLiteral(", 0, 'LIQUIDACAO'") + originais,
         QStringLiteral("CC")},
        {QStringLiteral("lançamentos das ordens"),
         QStringLiteral(
             "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, BALCO, ORDPGSEQ, DEBIT, CREDI, DISCRI) "
             "SELECT ") +
             sequencia + QStringLiteral(" + 1, B.EMPRESA, E.DATAE, '4.R.001', '111110100', ") + ordem +
             QStringLiteral(", 0, ") + metade + QStringLiteral(", 'PAGAMENTO'") + pagos,
         QStringLiteral("CCC")},
    };
}

}  // namespace

void geraLiquidacoes(db::Connection& connection, const Escala& escala, qint64 primeiraChave,
                     const std::function<void(const QString&)>& log) {
    QElapsedTimer clock;
    clock.start();
    for (const Passo& passo : passos()) {
        QVariantList params;
        for (const QChar p : passo.parametros)
            params << (p == u'N' ? QVariant(escala.contas) : QVariant(primeiraChave));
        db::Transaction tx(connection);
        tx.execute(passo.sql, params);
        tx.commit();
        log(QStringLiteral("%1 (%2 s)").arg(passo.nome).arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    }
}

}  // namespace karvo::bench
