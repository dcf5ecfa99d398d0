// Block 1 of the pre-generation adjustments: every payment order with a discount on the entity's
// cash account gets all its discounts moved to the account pair of its first cheque row.
#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/analysis/AnaliseSql.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace karvo::generator::ajustes {

namespace {

using analise::Linhas;
using analise::texto;

// Moves the discount rows of order `ordem`, its "Receita Desc." credit rows and the discounts of
// every liquidation it pays to the account pair (conta, contaD).
void reaponta(db::Transaction& tx, const QVariant& ordem, const QVariant& conta, const QVariant& contaD) {
    tx.execute(QStringLiteral("UPDATE CHEQORD     SET CONTA  = ?      , CONTAD = ?  WHERE ORDPG  = ? "
                              "   AND CHEQN  =  'DESCON' "),
               {conta, contaD, ordem});
    tx.execute(QStringLiteral("UPDATE ORDCRE     SET CONTA  = ?      , CONTAD = ?  WHERE ORDPG  = ? "
                              "   AND NOME LIKE 'Receita Desc.%' "),
               {conta, contaD, ordem});
    const Linhas liquidacoes(tx, QStringLiteral("SELECT PKEMP, NUMSUB FROM SUBORD   WHERE ORDPG  = ?"),
                             {ordem});
    db::Statement update(
        tx.connection(),
        QStringLiteral("UPDATE DESCSUB     SET CONTA  = ?      , CONTAD = ?  WHERE PKEMP  = ? "
                       "  AND NUMSUB  = ?"));
    for (int i = 0; i < liquidacoes.count(); ++i)
        update.execute(tx, {conta, contaD, liquidacoes.value(i, QStringLiteral("PKEMP")),
                            liquidacoes.value(i, QStringLiteral("NUMSUB"))});
}

void moveDescontos(db::Transaction& tx, int entidade) {
    QString contaCaixa;
    analise::cadaLinha(
        tx, QStringLiteral("SELECT FIRST 1 CONTA FROM DESCON   WHERE EMPRESA = ?   AND CLASSPI = '3' "),
        {entidade}, [&](const db::Statement& row) { contaCaixa = texto(row.value(0)); });

    const Linhas cheques(
        tx,
        QStringLiteral("SELECT a.ORDPG, a.CHEQORD, a.CONTA as CONTA, a.CONTAD, a.CHEQN FROM CHEQORD a  "
                       "INNER JOIN DESCON b ON b.CONTA = a.CONTA  "
                       "WHERE b.EMPRESA = ? ORDER BY 1, 2 "),
        {entidade});
    // The order being walked, the account pair of its first cheque row, and whether a discount of
    // the order sits on the cash account.
    QVariant ordem;
    QVariant conta;
    QVariant contaD;
    bool parTomado = false;
    bool descontoNoCaixa = false;
    const auto reapontaOrdem = [&] {
        if (descontoNoCaixa && !ordem.isNull() && !texto(conta).isEmpty() && !texto(contaD).isEmpty())
            reaponta(tx, ordem, conta, contaD);
    };
    for (int i = 0; i < cheques.count(); ++i) {
        const QVariant ordemLinha = cheques.value(i, QStringLiteral("ORDPG"));
        if (ordem.isNull())
            ordem = ordemLinha;
        if (texto(ordemLinha) != texto(ordem)) {
            reapontaOrdem();
            ordem = ordemLinha;
            conta = contaD = QVariant();
            parTomado = false;
            descontoNoCaixa = false;
        }
        const QString contaLinha = texto(cheques.value(i, QStringLiteral("CONTA")));
        if (texto(cheques.value(i, QStringLiteral("CHEQN"))) == QLatin1String("DESCON") &&
            contaLinha == contaCaixa)
            descontoNoCaixa = true;
        if (!parTomado) {
            conta = cheques.value(i, QStringLiteral("CONTA"));
            contaD = cheques.value(i, QStringLiteral("CONTAD"));
            parTomado = true;
        }
    }
    reapontaOrdem();
}

}  // namespace

void ajustaDescontos(db::Connection& connection, int entidade) {
    db::Transaction tx(connection);
    // The locks as they stand, each row locked until the end so that nobody changes them meanwhile.
    const Linhas travaEntidade(
        tx, QStringLiteral("SELECT TRAVA FROM TABEMPRESA  WHERE EMPRESA = ? WITH LOCK"), {entidade});
    const Linhas travasContas(
        tx, QStringLiteral("SELECT CONTA, TRAVA_CONC_USUARIO FROM DESCON WHERE EMPRESA = ? WITH LOCK"),
        {entidade});

    tx.execute(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = NULL   WHERE EMPRESA = ?"), {entidade});
    tx.execute(QStringLiteral("UPDATE DESCON SET TRAVA_CONC_USUARIO = NULL   WHERE EMPRESA = ?"), {entidade});

    moveDescontos(tx, entidade);

    // Each row gets back its own lock, an empty one included.
    if (!travaEntidade.isEmpty())
        tx.execute(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = ? WHERE EMPRESA = ?"),
                   {travaEntidade.value(0, QStringLiteral("TRAVA")), entidade});
    db::Statement restaura(connection,
                           QStringLiteral("UPDATE DESCON SET TRAVA_CONC_USUARIO = ? WHERE CONTA = ?"));
    for (int i = 0; i < travasContas.count(); ++i)
        restaura.execute(tx, {travasContas.value(i, QStringLiteral("TRAVA_CONC_USUARIO")),
                              travasContas.value(i, QStringLiteral("CONTA"))});
    tx.commit();
}

}  // namespace karvo::generator::ajustes
