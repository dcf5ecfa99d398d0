/*
 * Adds each filled entity's extra-budgetary fichas, its carried-over commitments of 2013 and its
 * own contracts. Then, month by month, it adds receipts with matching payments, payments on the
 * carried-over commitments and contract addenda. The court types go in once at the start, because
 * every extra ficha names one of them through COD_TIPOEXTRA. One key counter starting at
 * 1500000000 runs through all entities and months: each entity first reserves keys for its
 * carried-over and contract commitments, and each month then reserves four keys per receipt plus
 * one per carried-over commitment. The blocks rely on geraMunicipio having created the entity's
 * accounts, its first ficha and the creditors from 100000, whose keys they recompute in SQL.
 */
#include "SinteticoExtras.h"

#include "platform/db/Database.h"

#include <QElapsedTimer>

namespace karvo::bench {
namespace {

// Keys of these rows start at 1.500.000.000 (commitments, splits, receipts), fichas at 500000 +
// entity * 100 (ten extra fichas, 99 for carried-over commitments), court types at 990001 and
// contracts are numbered "0000/2014" upwards, so that they meet none of the other synthetic rows.

// The court's extra-budgetary types the fichas use (01/001/001, 01/003/002, 04/003/001, 02/001/000).
const char* const kTipos = R"(
EXECUTE BLOCK AS
BEGIN
  INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA)
  VALUES (990001, 1, 1, 1, 'INSS', 'INSS RETIDO DOS SERVIDORES');
  INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA)
  VALUES (990002, 1, 3, 2, 'IRRF', 'IRRF RETIDO DE TERCEIROS');
  INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA)
  VALUES (990003, 4, 3, 1, 'REPASSES', 'REPASSE CONCEDIDO');
  INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA)
  VALUES (990004, 2, 1, 0, 'CAUCOES', 'CAUCOES EM DINHEIRO');
END)";

// One entity's ten extra fichas (receipt and expense sides), its ficha of carried-over
// commitments with the commitments of 2013, and its contracts with one commitment each.
const char* const kCadastros = R"(
EXECUTE BLOCK (EMP INTEGER = ?, R INTEGER = ?, C INTEGER = ?, PK0 INTEGER = ?, FB INTEGER = ?) AS
DECLARE K INTEGER;
DECLARE F INTEGER;
BEGIN
  K = 0;
  WHILE (K < 10) DO BEGIN
    F = 500000 + :EMP * 100 + :K;
    INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, DESCRICAO, VINGRUPO, VINCODIGO, COD_TIPOEXTRA)
    VALUES (:F, :EMP, CASE WHEN MOD(:K, 4) = 2 THEN '323701' ELSE '2111' || LPAD(:K, 2, '0') END,
            'FICHA EXTRA SINTETICA ' || :K, '000', '000', 990001 + MOD(:K, 4));
    INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
    VALUES (:F, :EMP, 'S', :F, '2111', '1', '00', '000', '000');
    INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, FICHA_EXTRA, BALCO, FONGRUPO, FONCODIGO,
                        VINGRUPO, VINCODIGO)
    VALUES (:F, :EMP, '02', '02', '01', 'S', :F, '2111', '1', '00', '000', '000');
    K = K + 1;
  END
  F = 500000 + :EMP * 100 + 99;
  INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, EXTRA, BALCO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
  VALUES (:F, :EMP, '02', '02', '01', 'S', '321110000', '1', '00', '000', '000');
  K = 0;
  WHILE (K < R) DO BEGIN
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PRODU, CATEC_ANT, CATEC_ANT2,
                        CFPRO_ANT, CODLO_ANT, CODUNI_MS, ANO_RESTO)
    VALUES (:PK0 + :K, 1 + :K, :F, 100000 + MOD(:K, 1000), DATEADD(MOD(:K, 300) DAY TO DATE '2013-01-01'),
            500 + MOD(:K * 13, 9000), 'OR', 'N', 'RESTOS A PAGAR SINTETICOS ' || :K,
            CASE WHEN MOD(:K, 2) = 0 THEN '3.3.90.39.00' ELSE '3.3.90.30.00' END,
            CASE WHEN MOD(:K, 5) = 0 THEN '3.3.90.39.19' END, '04.122.0002.2002.0001', '020201',
            CASE WHEN MOD(:K, 3) = 0 THEN 5 END, '2013');
    IF (MOD(:K, 10) = 0) THEN
      INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ, VALORLIQ, DOTACAO_ORIGINAL,
                                   VALOR_ORIGINAL, VALOR_BAIXA)
      VALUES (:EMP, 1 + :K, 1, 1, '2013-12-20', 100, '0002' || CASE WHEN MOD(:K, 3) = 0 THEN '05' ELSE '01' END
              || '041222002339039' || '00', 500 + MOD(:K * 13, 9000), 100);
    K = K + 1;
  END
  K = 0;
  WHILE (K < C) DO BEGIN
    INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, CODIF, PROCLIC, NPROLI, MODALIDADE_LIC, TIPOCO, TIPOCOOBRA, NUMOBRA,
                           NUM_INSTRCONTRATO, FUNDAMENTACAOLEGAL, JUSTIFICATIVA, RAZAOESCOLHA, OBJETO, DTASSI, DTPUBL,
                           VIGENI, VIGENF, VALCON, EMPENHADO, TIPO_CONTRATO)
    VALUES (LPAD(:K, 4, '0') || '/' || :EMP, :EMP, 2014, 100000 + MOD(:K * 3, 1000), LPAD(:K, 6, '0') || '/14',
            :K || '/2014', CASE MOD(:K, 4) WHEN 0 THEN '10' WHEN 1 THEN '11' WHEN 2 THEN '06' ELSE '99' END, '01',
            CASE WHEN MOD(:K, 5) = 0 THEN '01' END, CASE WHEN MOD(:K, 5) = 0 THEN 100 + MOD(:K, 500) END, '1', '03',
            'JUSTIFICATIVA ' || :K, 'RAZAO DA ESCOLHA ' || :K, 'OBJETO DO CONTRATO SINTETICO ' || :K,
            DATEADD(MOD(:K, 85) DAY TO DATE '2014-01-01'), DATEADD(MOD(:K, 85) + 1 DAY TO DATE '2014-01-01'),
            DATEADD(MOD(:K, 85) DAY TO DATE '2014-01-01'), '2014-12-31', 10000 + :K, 5000, 'D');
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, CONTRATO, PRODU)
    VALUES (:PK0 + :R + :K, 900000 + :K, :FB, 100000 + MOD(:K * 3, 1000), '2014-01-02', 1000, 'OR', 'N',
            LPAD(:K, 4, '0') || '/' || :EMP, 'EMPENHO DO CONTRATO ' || :K);
    K = K + 1;
  END
END)";

// One entity's month: receipts and payments on its extra fichas (every 10th annulled, one in 40
// paid only by discount), payments of a third of its carried-over commitments, and an addendum for
// a third of its contracts (term, value, and every 10th a rescission).
const char* const kMes = R"(
EXECUTE BLOCK (EMP INTEGER = ?, MES INTEGER = ?, N INTEGER = ?, R INTEGER = ?, C INTEGER = ?, A INTEGER = ?,
               CD0 INTEGER = ?, K0 INTEGER = ?, PK0 INTEGER = ?)
RETURNS (LINHAS INTEGER) AS
DECLARE I INTEGER;
DECLARE K INTEGER;
DECLARE D DATE;
DECLARE V NUMERIC(18,2);
DECLARE F INTEGER;
DECLARE CT INTEGER;
DECLARE CONTA VARCHAR(12);
BEGIN
  LINHAS = 0;
  I = 0;
  WHILE (I < N) DO BEGIN
    D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
    V = 10 + MOD(:I * 17, 5000) + MOD(:I, 100) / 100.00;
    F = 500000 + :EMP * 100 + MOD(:I, 10);
    CT = MOD(:I, :A);
    CONTA = 'S' || :EMP || '-' || :CT;
    K = :K0 + 4 * :I;
    INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO)
    VALUES (:K, :F, :D, :D, :V, :CONTA, :CD0 + 2 * :CT, CASE WHEN MOD(:I, 25) = 0 THEN 'Receita Desc. ' ELSE 'RETENCAO ' END || :I);
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PRODU)
    VALUES (:K, 800000 + :I, :F, 100000 + MOD(:I, 1000), :D, :V, 'OR', 'N', 'RECOLHIMENTO ' || :I);
    INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, EMPRESA, CONTA, CONTAD, DTLAN, VALOR, DESCO, CHEQN, ITEM)
    VALUES (:K, :K, 1, :EMP, :CONTA, :CD0 + 2 * :CT, :D, :V - 1, 1, CASE WHEN MOD(:I, 40) = 3 THEN 'DESCONTO' END, '1');
    LINHAS = LINHAS + 3;
    IF (MOD(:I, 10) = 0) THEN BEGIN
      INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, NLANC_ANULA)
      VALUES (:K + 1, :F, :D, :D, -1, :CONTA, :CD0 + 2 * :CT, 'ESTORNO ' || :I,
              :K);
      INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, EMPRESA, CONTA, CONTAD, DTLAN, VALOR, DESCO, ITEM)
      VALUES (:K + 1, :K, 2, :EMP, :CONTA, :CD0 + 2 * :CT, :D, -1, 0, '1');
      LINHAS = LINHAS + 2;
    END
    I = I + 1;
  END
  I = 0;
  WHILE (I < R) DO BEGIN
    IF (MOD(:I + :MES, 3) = 0) THEN BEGIN
      D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
      CT = MOD(:I, :A);
      INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, EMPRESA, CONTA, CONTAD, DTLAN, VALOR, DESCO, ITEM)
      VALUES (:K0 + 4 * :N + :I, :PK0 + :I, 1, :EMP, 'S' || :EMP || '-' || :CT, :CD0 + 2 * :CT, :D, 50, 0, '1');
      LINHAS = LINHAS + 1;
    END
    I = I + 1;
  END
  I = 0;
  WHILE (I < C) DO BEGIN
    IF (MOD(:I + :MES, 3) = 0) THEN BEGIN
      D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
      INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, VALOR, DATAENCERRAMENTO, TIPOHIST)
      VALUES (LPAD(:I, 4, '0') || '/' || :EMP, 'T' || LPAD(:MES, 2, '0') || LPAD(MOD(:I, 100), 2, '0'), :D,
              CASE WHEN MOD(:I, 10) = 0 THEN -100 WHEN MOD(:I, 2) = 0 THEN 0 ELSE 500 END,
              CASE WHEN MOD(:I, 2) = 0 THEN DATE '2015-06-30' END,
              CASE WHEN MOD(:I, 2) = 0 THEN 'PRORROGACAO DE PRAZO' ELSE 'ACRESCIMO' END);
      LINHAS = LINHAS + 1;
    END
    I = I + 1;
  END
  SUSPEND;
END)";

}  // namespace

void geraExtrasRestosContratos(db::Connection& connection, const Escala& e,
                               const std::function<void(const QString&)>& log) {
    QElapsedTimer clock;
    clock.start();
    // Runs a block that returns LINHAS in its own transaction and returns that count. cadastra
    // below does the same for blocks that return nothing.
    const auto executa = [&](const char* sql, const QVariantList& params) {
        db::Transaction tx(connection);
        const QVariant linhas = tx.scalar(QString::fromUtf8(sql), params);
        tx.commit();
        return linhas.toLongLong();
    };
    const auto cadastra = [&](const char* sql, const QVariantList& params) {
        db::Transaction tx(connection);
        tx.execute(QString::fromUtf8(sql), params);
        tx.commit();
    };
    // Inserted once, outside the entity loop, because the codes 990001 to 990004 are fixed and
    // shared by every entity's extra fichas.
    cadastra(kTipos, {});
    const qint64 base = 1500000000;
    // Shared by all entities and months. Every block takes its keys from the current value, and
    // the loop then advances the counter past them.
    qint64 chave = base;
    // Same entity order as geraMunicipio: 1, then 3 to 2 + entidades.
    for (int entidade = 1; entidade <= 2 + e.entidades; ++entidade) {
        if (entidade == 2)
            continue;  // the demo's chamber keeps only its own records
        const bool principal = entidade == 1;
        // Both counts follow the commitment volume. With empenhosMes 100000, entity 1 gets 10000
        // receipts and 5000 carried-over commitments a month, and the others (on a base of 10000)
        // get 1000 and 500. max keeps at least one of each at tiny scales.
        const int extras = std::max(1, (principal ? e.empenhosMes : e.empenhosMes / 10) / 10);
        const int restos = std::max(1, (principal ? e.empenhosMes : e.empenhosMes / 10) / 20);
        // Entity 1 gets every contract of the scale and the others a tenth, with a minimum of one:
        // 500 and 50 by default.
        const int contratos = principal ? e.contratos : std::max(1, e.contratos / 10);
        // kCadastros keys the carried-over commitments PK0 to PK0 + restos - 1 and the contract
        // commitments PK0 + restos to PK0 + restos + contratos - 1, so that whole span is reserved
        // here. For entity 1 at the default scale that is 1500000000 to 1500005499.
        const qint64 pkRestos = chave;
        chave += restos + contratos;
        // The last argument is the entity's first ficha from geraMunicipio (100000 + entity *
        // 1000), and the contract commitments are placed on it.
        cadastra(kCadastros, {entidade, restos, contratos, pkRestos, 100000 + entidade * 1000});
        for (int mes = 1; mes <= e.meses; ++mes) {
            // Payments on carried-over commitments and addenda pick the items with MOD(I + MES, 3)
            // = 0. Month 1 takes I = 2, 5, 8 and so on, month 2 takes I = 1, 4, 7, and month 3
            // takes I = 0, 3, 6, so each item comes up once in three months. Payments refer to the
            // commitment keys pkRestos + I, which is why pkRestos is passed beside chave.
            const qint64 n = executa(kMes, {entidade, mes, extras, restos, contratos, e.contas,
                                            contadInicial(entidade), chave, pkRestos});
            chave += 4LL * extras + restos;
            // The time is cumulative since the call began, shown with one decimal.
            log(QStringLiteral("extras, restos e contratos: entidade %1, mês %2: %3 linhas (%4 s)")
                    .arg(entidade)
                    .arg(mes)
                    .arg(n)
                    .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
        }
    }
}

}  // namespace karvo::bench
