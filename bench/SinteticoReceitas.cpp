/*
 * Fills revenue fichas, revenue entries, decrees and budget amendments for entity 1 and each extra
 * entity, skipping entity 2. For each entity, the three fichas go in first in their own
 * transaction. After that, each month runs one EXECUTE BLOCK in its own transaction, which inserts
 * that month's entries, its decree and its amendments and returns how many rows it wrote. The
 * entry and decree counters carry over from month to month and from entity to entity, so each
 * block gets a fresh key range.
 */
#include "SinteticoReceitas.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace karvo::bench {
namespace {

// Revenue fichas 200000 + entity * 10 + 1 to 3, entries from 10000000, decrees and amendments
// from 100000: above the demo's keys.
const char* const kFichas = R"(
EXECUTE BLOCK (EMP INTEGER = ?) AS
BEGIN
  INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS, ORCADA_ATUAL)
  VALUES (200001 + :EMP * 10, :EMP, '1112.02.00.00', 'N', '1', '00', '000', '000', '11120200', 1000000);
  INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS, ORCADA_ATUAL)
  VALUES (200002 + :EMP * 10, :EMP, '1721.01.02.00', 'N', '1', '00', '000', '000', '17210102', 5000000);
  INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, COD_MS, ORCADA_ATUAL)
  VALUES (200003 + :EMP * 10, :EMP, '9517.21.01.02', 'N', '1', '00', '000', '000', '917210102', -1000000);
END)";

// One entity's revenue entries and amendments of a month.
const char* const kMes = R"(
EXECUTE BLOCK (EMP INTEGER = ?, MES INTEGER = ?, N INTEGER = ?, A INTEGER = ?, CD0 INTEGER = ?,
               NL0 INTEGER = ?, F INTEGER = ?, DA0 INTEGER = ?)
RETURNS (LINHAS INTEGER) AS
DECLARE I INTEGER = 0;
DECLARE K INTEGER;
DECLARE D DATE;
DECLARE V NUMERIC(18,2);
DECLARE FICHA INTEGER;
BEGIN
  WHILE (I < N) DO BEGIN
    K = MOD(:I, :A);
    D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
    V = 10 + MOD(:I * 37, 9990) + MOD(:I, 100) / 100.00;
    FICHA = 200000 + :EMP * 10 + CASE WHEN MOD(:I, 10) = 9 THEN 3 ELSE 1 + MOD(:I, 2) END;
    IF (MOD(:I, 10) = 9 OR MOD(:I, 20) = 4) THEN V = -V;
    INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA, CONTAD, HISTO, FICHADEDUZ)
    VALUES (:NL0 + :I, :FICHA, :D, :D, :V, 'S' || :EMP || '-' || :K, :CD0 + 2 * :K + MOD(:I, 2),
            CASE WHEN MOD(:I, 50) = 7 THEN 'Receita Desc. OP ' || :I ELSE 'RECEITA SINTETICA' END,
            CASE WHEN MOD(:I, 10) = 9 THEN 200002 + :EMP * 10 END);
    I = I + 1;
  END
  INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI, DTLAN)
  VALUES (:DA0, 1000 + :MES, '2014-01-15', CAST('2014-' || LPAD(:MES, 2, '0') || '-10' AS DATE));
  I = 0;
  WHILE (I < F) DO BEGIN
    INSERT INTO DESALD (NLANC, FICHA, DTLAN, VALOR, DECRETO, IE, TIPO_MS)
    VALUES (:DA0 + :I, 100000 + :EMP * 1000 + :I,
            DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE)),
            CASE WHEN MOD(:I, 2) = 0 THEN 1000 ELSE -1000 END, :DA0,
            CASE WHEN MOD(:I, 2) = 0 THEN 1 ELSE 2 END, CASE WHEN MOD(:I, 7) = 3 THEN '16' ELSE '01' END);
    I = I + 1;
  END
  LINHAS = N + F + 1;
  SUSPEND;
END)";

}  // namespace

void geraReceitasEAlteracoes(db::Connection& connection, const Escala& e,
                             const std::function<void(const QString&)>& log) {
    // Each block uses NL0 to NL0+N-1, so the next one starts right after. For example, 100 entries
    // a month take 10000000 to 10000099 in month 1, and month 2 starts at 10000100.
    qint64 nlanc = 10000000;
    // A month uses DA0 as its decree number and DA0 to DA0+F-1 as its DESALD entry numbers, hence
    // the step of fichas + 1.
    qint64 decreto = 100000;
    // Entities run from 1 to 2 + entidades; for example, entidades = 3 gives 1, 3, 4 and 5 once
    // entity 2 is skipped.
    for (int entidade = 1; entidade <= 2 + e.entidades; ++entidade) {
        if (entidade == 2)
            continue;  // the demo's chamber keeps only its own records
        // Entity 1 gets a tenth of lancamentosMes and the others a hundredth, but at least 1. With
        // 250 that is 25 and 2; below 10, entity 1 gets 0 and its entry loop does not run.
        const int lancamentos = entidade == 1 ? e.lancamentosMes / 10 : std::max(1, e.lancamentosMes / 100);
        {
            db::Transaction tx(connection);
            // Fichas are 200001 + entity * 10 up to 200003 + entity * 10; for entity 3 that is
            // 200031 to 200033.
            tx.execute(QString::fromUtf8(kFichas), {entidade});
            tx.commit();
        }
        for (int mes = 1; mes <= e.meses; ++mes) {
            db::Transaction tx(connection);
            const qint64 linhas =
                tx.scalar(QString::fromUtf8(kMes), {entidade, mes, lancamentos, e.contas,
                                                    contadInicial(entidade), nlanc, e.fichas, decreto})
                    .toLongLong();
            tx.commit();
            // Advanced only after the commit, so the log line and the next block's keys follow the
            // rows actually written.
            nlanc += lancamentos;
            decreto += e.fichas + 1;
            log(QStringLiteral("receitas e alterações, entidade %1, mês %2: %3 linhas")
                    .arg(entidade)
                    .arg(mes)
                    .arg(linhas));
        }
    }
}

}  // namespace karvo::bench
