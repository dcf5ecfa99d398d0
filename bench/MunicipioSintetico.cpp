/*
 * Builds the synthetic municipality in a fixed order: entity rows, then the shared creditors,
 * contracts and works links, then for each entity its fichas, works and accounts, and for each
 * month its commitments and other movements. After that it hands over to the liquidations, the
 * chart of accounts, the extras and the receipts. Each Firebird EXECUTE BLOCK runs in a
 * transaction of its own and commits before the next one starts, and the blocks that return LINHAS
 * report how many rows they inserted for the progress log. Two counters, the commitment key and
 * the journal sequence, run on across all entities and months, so no two blocks share a key.
 * contadInicial places each entity's account details; kEntidade and kMovimentos number from it,
 * and the liquidation splits repeat its formula in SQL.
 */
#include "MunicipioSintetico.h"
#include "SinteticoExtras.h"
#include "SinteticoLiquidacoes.h"
#include "SinteticoPlanoContas.h"
#include "SinteticoReceitas.h"

#include "platform/db/Database.h"

#include <QElapsedTimer>

namespace karvo::bench {
namespace {

// Synthetic keys start far above the demo's, so both live in one database: fichas 100000 +
// entity * 1000, creditors from 100000, works codes from 100, inspector 1000, commitment keys and
// journal sequences from 10000000, account details from contadInicial().

// Creditors, contracts, the works inspector.
const char* const kCadastros = R"(
EXECUTE BLOCK (S INTEGER = ?, C INTEGER = ?, W INTEGER = ?) AS
DECLARE K INTEGER;
BEGIN
  K = 0;
  WHILE (K < S) DO BEGIN
    INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP)
    VALUES (100000 + :K, 'FORNECEDOR SINTETICO ' || :K,
            CASE WHEN MOD(:K, 2) = 0 THEN '22.333.444/0001-81' ELSE '529.982.247-25' END,
            CASE WHEN MOD(:K, 2) = 0 THEN '01' ELSE '02' END);
    K = K + 1;
  END
  K = 0;
  WHILE (K < C) DO BEGIN
    INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, PROCLIC, NPROLI, MODALIDADE_LIC, TIPOCO, NUM_INSTRCONTRATO,
                           FUNDAMENTACAOLEGAL, JUSTIFICATIVA, RAZAOESCOLHA, VIGENI, VIGENF, DTPUBL)
    VALUES ('SINT' || :K, 1, 100000 + MOD(:K * 7, :S), LPAD(MOD(:K, 999999), 6, '0') || '/14', :K || '/2014',
            CASE WHEN MOD(:K, 3) = 0 THEN '06' END, '01', MOD(:K, 999) + 1, '01',
            'JUSTIFICATIVA DA CONTRATACAO ' || :K, 'MENOR PRECO ' || :K, '2014-01-01', '2014-12-31', '2014-01-02');
    K = K + 1;
  END
  INSERT INTO CADFISCAL (CODIGO, NOME, CPF) VALUES (1000, 'FISCAL SINTETICO', '321.654.987-91');
  K = 0;
  WHILE (K < W) DO BEGIN
    INSERT INTO CADOBRAFISCAL (NUMOBRA, NUMFISCAL) VALUES (100 + :K, 1000);
    K = K + 1;
  END
END)";

// One entity's fichas, works and accounts (two sources each, opening balance on 1 January).
const char* const kEntidade = R"(
EXECUTE BLOCK (EMP INTEGER = ?, F INTEGER = ?, W INTEGER = ?, A INTEGER = ?, CD0 INTEGER = ?) AS
DECLARE K INTEGER;
DECLARE CLS INTEGER;
DECLARE CONTA VARCHAR(12);
BEGIN
  K = 0;
  WHILE (K < F) DO BEGIN
    INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA,
                        GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXTRA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
    VALUES (100000 + :EMP * 1000 + :K, :EMP, '02',
            CASE MOD(:K, 3) WHEN 0 THEN '02' WHEN 1 THEN '03' ELSE '04' END, '01',
            CASE MOD(:K, 3) WHEN 0 THEN '04' WHEN 1 THEN '10' ELSE '12' END,
            CASE MOD(:K, 3) WHEN 0 THEN '122' WHEN 1 THEN '301' ELSE '361' END,
            CASE MOD(:K, 3) WHEN 0 THEN '0002' WHEN 1 THEN '0003' ELSE '0004' END,
            CASE MOD(:K, 3) WHEN 0 THEN '2002' WHEN 1 THEN '2003' ELSE '2004' END,
            '3', '3', '90', CASE WHEN MOD(:K, 2) = 0 THEN '39' ELSE '30' END, LPAD(MOD(:K, 5), 2, '0'), 'N', '1',
            CASE MOD(:K, 3) WHEN 0 THEN '00' WHEN 1 THEN '02' ELSE '01' END, '000', '000');
    K = K + 1;
  END
  K = 0;
  WHILE (K < W) DO BEGIN
    INSERT INTO CADOBRA (EMPRESA, ANO, SEQUENCIAL, NUMERO, DESCRICAO, LOCALIZACAO, BAIRRO, UNIDADE, QUANT,
                         LAT_INICIAL, LONG_INICIAL, CODLO, SITUACAO)
    VALUES (:EMP, 2013 + MOD(:K, 2), 100 + :K, 100 + :K, 'OBRA SINTETICA ' || :K, 'RUA ' || :K || ', S/N',
            'BAIRRO ' || MOD(:K, 20), '05', 100 + :K, '20273012', '54370045', '020201', 'EM ANDAMENTO');
    K = K + 1;
  END
  K = 0;
  WHILE (K < A) DO BEGIN
    CONTA = 'S' || :EMP || '-' || :K;
    CLS = 1 + MOD(:K, 5);
    INSERT INTO DESCON (CONTA, CONTAC, EMPRESA, BANCO, AGENCIA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML, CLASSPI,
                        BALCO_TCE, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
    VALUES (:CONTA, :K, :EMP, '001', '1234', '1234', 50000 + :EMP * 1000 + :K, MOD(:K, 10), :CLS,
            CASE WHEN :CLS IN (4, 5) THEN '11111' || LPAD(:K, 4, '0') END, '1', '00', '000', '000');
    INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
    VALUES (:CD0 + 2 * :K, :CONTA, '1', '00', '000', '000');
    INSERT INTO DESCON_DETALHE (CONTAD, CONTA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO)
    VALUES (:CD0 + 2 * :K + 1, :CONTA, '1', '02', '000', '000');
    INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NOME)
    VALUES ('2014-01-01', :CONTA, :CD0 + 2 * :K, 10000 + :K, 0, 'SALDO ANTERIOR');
    K = K + 1;
  END
END)";

// One entity's commitments of a month: every 20th reinforced the same day, every 10th partly
// annulled, each commitment and annulment with its journal entry.
const char* const kEmpenhos = R"(
EXECUTE BLOCK (EMP INTEGER = ?, MES INTEGER = ?, N INTEGER = ?, F INTEGER = ?, S INTEGER = ?, C INTEGER = ?,
               W INTEGER = ?, PK0 INTEGER = ?, NE0 INTEGER = ?, SQ0 INTEGER = ?)
RETURNS (LINHAS INTEGER) AS
DECLARE I INTEGER = 0;
DECLARE PK INTEGER;
DECLARE SQ INTEGER;
DECLARE D DATE;
DECLARE V NUMERIC(18,2);
DECLARE FICHA INTEGER;
DECLARE CODIF INTEGER;
BEGIN
  PK = PK0;
  SQ = SQ0;
  LINHAS = 0;
  WHILE (I < N) DO BEGIN
    D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
    V = 100 + MOD(:I * 37, 99900) + MOD(:I, 100) / 100.00;
    FICHA = 100000 + :EMP * 1000 + MOD(:I, :F);
    CODIF = 100000 + MOD(:I * 7, :S);
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, LICIT, CONTRATO, CODOBRA, PROCLIC,
                        PROC, PRODU)
    VALUES (:PK, :NE0 + :I, :FICHA, :CODIF, :D, :V, 'OR', 'N',
            CASE MOD(:I, 8) WHEN 0 THEN 'DISPENSA' WHEN 1 THEN 'INEXIGIBILIDADE' WHEN 2 THEN 'PREGÃO PRESENCIAL'
              WHEN 3 THEN 'MAT / SERV - CONVITE' WHEN 4 THEN 'MAT / SERV - TOMADA' WHEN 5 THEN 'OBRA TOMADA'
              WHEN 6 THEN 'MAT / SERV - CONCORRENCIA' ELSE 'OUTRO NÃO APLICÁVEL' END,
            CASE WHEN MOD(:I, 10) = 0 THEN 'SINT' || MOD(:I, :C) END,
            CASE WHEN MOD(:I, 20) = 5 THEN 100 + MOD(:I, :W) END,
            LPAD(MOD(:I, 999999), 6, '0') || '/14', '2014/' || :I,
            'AQUISICAO DE MATERIAIS E SERVICOS PARA A MANUTENCAO DAS ATIVIDADES - EMPENHO ' || (:NE0 + :I));
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, BALCO, PKEMP, DEBIT, CREDI, DISCRI)
    VALUES (:SQ, :EMP, :D, '2.R.001', '622110000', :PK, :V, 0, 'EMPENHO');
    SQ = SQ + 1;
    LINHAS = LINHAS + 2;
    IF (MOD(:I, 20) = 1) THEN BEGIN
      INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PKEMPA, PRODU)
      VALUES (:PK + 1, :NE0 + :I, :FICHA, :CODIF, :D, 10, 'OR', 'S', :PK, 'REFORCO DO EMPENHO');
      LINHAS = LINHAS + 1;
    END
    IF (MOD(:I, 10) = 3) THEN BEGIN
      INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, REFORCO, PKEMPA, CODOBRA, PRODU)
      VALUES (:PK + 2, :NE0 + :I, :FICHA, :CODIF, :D, -CAST(:V / 4 AS NUMERIC(18,2)), 'OR', 'N', :PK,
              CASE WHEN MOD(:I, 20) = 13 THEN 100 + MOD(:I, :W) END, 'ANULACAO PARCIAL DO EMPENHO');
      INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, BALCO, PKEMP, DEBIT, CREDI, DISCRI)
      VALUES (:SQ, :EMP, :D, '2.R.002', '622130100', :PK + 2, 0, :V / 4, 'ANULACAO');
      SQ = SQ + 1;
      LINHAS = LINHAS + 2;
    END
    PK = PK + 3;
    I = I + 1;
  END
  SUSPEND;
END)";

// One entity's other journal entries, bank movements and transfers of a month.
const char* const kMovimentos = R"(
EXECUTE BLOCK (EMP INTEGER = ?, MES INTEGER = ?, L INTEGER = ?, SQ0 INTEGER = ?, MV INTEGER = ?, A INTEGER = ?,
               CD0 INTEGER = ?)
RETURNS (LINHAS INTEGER) AS
DECLARE I INTEGER;
DECLARE DET INTEGER;
DECLARE DEST INTEGER;
DECLARE D DATE;
DECLARE V NUMERIC(18,2);
BEGIN
  LINHAS = 0;
  I = 0;
  WHILE (I < L) DO BEGIN
    D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, BALCO, DEBIT, CREDI, DISCRI)
    VALUES (:SQ0 + :I, :EMP, :D, CASE WHEN MOD(:I, 2) = 0 THEN '1.R.001' ELSE '4.R.001' END, '111110100',
            MOD(:I, 1000) + 1, 0, 'LANCAMENTO CONTABIL ' || :I);
    I = I + 1;
    LINHAS = LINHAS + 1;
  END
  I = 0;
  WHILE (I < MV) DO BEGIN
    D = DATEADD(MOD(:I, 28) DAY TO CAST('2014-' || LPAD(:MES, 2, '0') || '-01' AS DATE));
    DET = MOD(:I * 3, 2 * :A);
    V = 10 + MOD(:I * 13, 5000) + MOD(:I, 100) / 100.00;
    INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NOME, CHEQN)
    VALUES (:D, 'S' || :EMP || '-' || (:DET / 2), :CD0 + :DET,
            CASE WHEN MOD(:I, 2) = 0 THEN :V ELSE 0 END, CASE WHEN MOD(:I, 2) = 1 THEN :V ELSE 0 END,
            CASE WHEN MOD(:I, 50) = 0 THEN 'Receita Desc. IRRF' ELSE 'MOVIMENTO ' || :I END,
            CASE WHEN MOD(:I, 97) = 0 THEN 'DESCON' ELSE 'CH' || :I END);
    LINHAS = LINHAS + 1;
    IF (MOD(:I, 20) = 7) THEN BEGIN
      DEST = MOD(:DET + 3, 2 * :A);
      INSERT INTO TRANSFERENCIA (CONTADORIGEM, CONTADDESTINO, DTLAN, VALOR) VALUES (:CD0 + :DET, :CD0 + :DEST, :D, :V);
      INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NTRANSF, NOME)
      VALUES (:D, 'S' || :EMP || '-' || (:DET / 2), :CD0 + :DET, 0, :V, :I, 'TRANSFERENCIA');
      INSERT INTO ORDCAI (DTLAN, CONTA, CONTAD, CREDI, DEBIT, NTRANSF, NOME)
      VALUES (:D, 'S' || :EMP || '-' || (:DEST / 2), :CD0 + :DEST, :V, 0, :I, 'TRANSFERENCIA');
      LINHAS = LINHAS + 3;
    END
    I = I + 1;
  END
  SUSPEND;
END)";

}  // namespace

// Each entity gets 20000 consecutive detail numbers, two per account (sources 00 and 02), so the
// 10000-account limit fills the range exactly. Entity 1 starts at 1020000 and entity 3 at 1060000.
// The liquidation splits compute 1000000 + EMPRESA * 20000 + 2 * MOD(NEMPG, contas) in SQL, so any
// change here must be made there as well.
int contadInicial(int entidade) {
    return 1000000 + entidade * 20000;
}

void geraMunicipio(db::Connection& connection, const Escala& e,
                   const std::function<void(const QString&)>& log) {
    QElapsedTimer clock;
    clock.start();
    // Times are cumulative from the start of geraMunicipio and shown with one decimal, so each log
    // line tells how long the whole fill has taken so far.
    const auto passo = [&](const QString& what, qint64 linhas) {
        log(QStringLiteral("%1: %2 linhas (%3 s)")
                .arg(what)
                .arg(linhas)
                .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    };
    // Runs one block that returns LINHAS in its own transaction and reads that single value as the
    // step's row count. The block's rows are committed before the next call starts.
    const auto executa = [&](const char* sql, const QVariantList& params) {
        db::Transaction tx(connection);
        const QVariant linhas = tx.scalar(QString::fromUtf8(sql), params);
        tx.commit();
        return linhas.toLongLong();
    };
    {
        db::Transaction tx(connection);
        // Synthetic entities are numbered from 3, after the demo's entities 1 and 2; with
        // entidades = 2 they are 3 and 4. CODAUDESP takes the same number.
        for (int i = 1; i <= e.entidades; ++i)
            tx.execute(
                QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, COD_UNID, TIPO_TCE, TRAVA) "
                               "VALUES (?, ?, ?, 1, 10, '2014-12-31')"),
                {2 + i, QStringLiteral("ENTIDADE SINTÉTICA %1").arg(i), 2 + i});
        tx.commit();
    }
    {
        db::Transaction tx(connection);
        // Creditors, contracts and the inspector are shared by all entities and inserted once.
        // This happens before any commitment refers to them through CODIF, CONTRATO or a works
        // code.
        tx.execute(QString::fromUtf8(kCadastros), {e.fornecedores, e.contratos, e.obras});
        tx.commit();
    }
    passo(QStringLiteral("cadastros"), e.fornecedores + e.contratos + e.obras);

    // Commitment keys start here. geraLiquidacoes below is given the same 10000000, so its PKEMP
    // >= ? selections begin at these commitments.
    qint64 pk = 10000000;
    // Journal sequences continue across entities and months. Each month takes one block for its
    // commitments and then one for its other entries.
    qint64 sequencia = 10000000;
    // Entity 1 is the demo's city hall and gets the full scale. Entity 2 is skipped, and 3 to 2 +
    // entidades are the entities inserted above.
    for (int entidade = 1; entidade <= 2 + e.entidades; ++entidade) {
        if (entidade == 2)
            continue;  // the demo's chamber keeps only its own records
        const bool principal = entidade == 1;
        // The other entities get a tenth, with a minimum of one. For example, empenhosMes 100000
        // gives 10000, and 5 gives max(1, 0) = 1.
        const int empenhos = principal ? e.empenhosMes : std::max(1, e.empenhosMes / 10);
        const int lancamentos = principal ? e.lancamentosMes : std::max(1, e.lancamentosMes / 10);
        const int movimentos = principal ? e.movimentosMes : std::max(1, e.movimentosMes / 10);
        {
            db::Transaction tx(connection);
            // Fichas, works and accounts are created before the months because the monthly blocks
            // point at fichas 100000 + entity * 1000 + MOD(I, fichas), at works 100 + MOD(I,
            // obras) and at the accounts' details.
            tx.execute(QString::fromUtf8(kEntidade),
                       {entidade, e.fichas, e.obras, e.contas, contadInicial(entidade)});
            tx.commit();
        }
        for (int mes = 1; mes <= e.meses; ++mes) {
            // Numbered per month, so that every month's numbers fit the six digits of the court
            // files (a year of 100,000 a month numbered through would not).
            const qint64 nempg = 1000;
            const qint64 n = executa(kEmpenhos, {entidade, mes, empenhos, e.fichas, e.fornecedores,
                                                 e.contratos, e.obras, pk, nempg, sequencia});
            // Keys for a whole number of twenties a block, so that the order numbers derived from the
            // keys (SinteticoLiquidacoes: one per two commitments, one annulment per twenty) stay
            // unique.
            pk += 3LL * ((empenhos + 19) / 20 * 20);
            // At this point pk has just advanced by whole twenties: 25 commitments move it by 3 *
            // 40 = 120, not 75. The block uses one sequence per commitment plus one per annulment,
            // so at most 2 * empenhos. With 100000 commitments it uses 110000 of the 200000
            // reserved.
            sequencia += 2LL * empenhos;
            const qint64 m = executa(kMovimentos, {entidade, mes, lancamentos, sequencia, movimentos,
                                                   e.contas, contadInicial(entidade)});
            // Skips the sequences just used, so the next month or entity starts after them.
            sequencia += lancamentos;
            // The count adds both blocks' LINHAS. The first gives commitment, reinforcement,
            // annulment and journal rows; the second gives entries, movements and three rows per
            // transfer.
            passo(QStringLiteral("entidade %1, mês %2").arg(entidade).arg(mes), n + m);
        }
    }
    // Liquidations run once every month of every entity is in DESPES. They also run before
    // geraExtrasRestosContratos, whose commitments keyed from 1500000000 would otherwise also
    // match PKEMP >= 10000000 with PKEMPA null and a positive value.
    geraLiquidacoes(connection, e, 10000000, log);
    geraPlanoContas(connection, e, log);
    geraExtrasRestosContratos(connection, e, log);
    geraReceitasEAlteracoes(connection, e, log);
}

}  // namespace karvo::bench
