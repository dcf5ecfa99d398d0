// AOP: the payment orders annulled in the month: payments reversed by an annulling order (kinds OR,
// RE and EX of the order annulled) and commitments annulled by a 'DA' row, once per order that had
// paid them. Nothing is written while the month is read: every annulment is staged by its key
// (equal keys add up) and the file is written from the staging in key order at the end.
#include "generator/budget/AnulacoesOrdem.h"
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/budget/OrdensPagamento.h"
#include "generator/engine/GenerationRun.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QSet>

namespace karvo::generator {

using enum RetKind;

namespace {

using namespace aop;

// The head of an annulment, which every record repeats.
const Campos& cabecaAnulacao() {
    static const Campos campos{
        bloco(ordens::cabecaOrdem()),
        campo(QStringLiteral("Data da Anulação"), DSBarra, 8),
        campo(QStringLiteral("Número da Anulação"), N, 3),
    };
    return campos;
}

// The account and the document of a bank movement, which records 12 and 13 repeat.
const Campos kMovimento{
    campo(QStringLiteral("Código da Unidade"), N, 2), campo(QStringLiteral("Banco"), N, 3),
    campo(QStringLiteral("Agência"), N, 4),           campo(QStringLiteral("Conta Corrente"), N, 13),
    campo(QStringLiteral("Tipo da Conta"), N, 2),     campo(QStringLiteral("Número do Documento"), N, 15),
};

// Record 10: the annulled order.
const RecordLayout kReg10{"10",
                          {
                              bloco(cabecaAnulacao()),
                              campo(QStringLiteral("Tipo da Ordem de Pagamento"), N, 1),
                              campo(QStringLiteral("Data de Inscrição"), S, 8),
                              campo(QStringLiteral("Data de Emissão"), DSBarra, 8),
                              campo(QStringLiteral("Valor da Ordem de Pagamento"), V, 13),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Especificação da Ordem de Pagamento"), S, 200),
                              campo(QStringLiteral("Número Extra-orçamentário"), N, 6),
                          }};
// Record 11: a liquidation annulled.
const RecordLayout kReg11{"11",
                          {
                              bloco(cabecaAnulacao()),
                              campo(QStringLiteral("Número da Liquidação"), N, 6),
                              campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              emBranco(287),
                          }};
// Record 12: a bank movement annulled and its document.
const RecordLayout kReg12{"12",
                          {
                              bloco(cabecaAnulacao()),
                              bloco(kMovimento),
                              campo(QStringLiteral("Tipo do Documento"), N, 2),
                              campo(QStringLiteral("Valor do Documento"), V, 13),
                              campo(QStringLiteral("Data de Emissão"), DSBarra, 8),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              emBranco(239),
                          }};
// Record 13: the same movement by source of funds.
const RecordLayout kReg13{"13",
                          {
                              bloco(cabecaAnulacao()),
                              bloco(kMovimento),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              emBranco(256),
                          }};
// Record 14: a retention annulled.
const RecordLayout kReg14{"14",
                          {
                              bloco(cabecaAnulacao()),
                              campo(QStringLiteral("Tipo da Retenção"), N, 2),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              campo(QStringLiteral("Número Extra-orçamentário"), N, 6),
                              emBranco(293),
                          }};
const FileLayout kAop{"AOP", {&kReg10, &kReg11, &kReg12, &kReg13, &kReg14}};

// --- queries ---------------------------------------------------------------------------------

const QString kNaoDesconto = QStringLiteral("(%1.CHEQN <> 'DESCONTO' OR %1.CHEQN IS NULL)");

// The annulling orders of the month and, through their liquidation links, the orders they annul.
// The month's orders lead, through their payment date's index ("+ 0": otherwise the engine walked
// every paid liquidation of the year and looked its order up).
const QString kAnulacoes = QStringLiteral(
    "SELECT DISTINCT SO.ORDPG AS ORDPG_1, S.ORDPG AS ORDPG_2, DS.NUMSUB AS NRANULACAOOP, "
    "DS.DTPAG AS DTANULACAO, DS.VAPAG * -1 AS VLANULADOOP, S.PKEMP "
    "FROM ORDPAG O INNER JOIN SUBORD S ON S.ORDPG = O.ORDPG + 0 "
    "INNER JOIN DESSUB DS ON DS.PKEMP = S.PKEMP AND DS.NUMSUB = S.NUMSUB "
    "INNER JOIN SUBORD SO ON SO.PKEMP = DS.PKEMP AND SO.NUMSUB = DS.NUMSUBA "
    "INNER JOIN DESPES E ON E.PKEMP = S.PKEMP "
    "WHERE O.EMPRESA = ? AND O.DTPAG BETWEEN ? AND ? AND O.VALOR + COALESCE(O.DESCO, 0) < 0 "
    "ORDER BY 2, 1, 3");

// The rows of the annulled orders by kind: budget (OR), carried-over (RE), extra-budgetary (EX), for
// a group of orders (NROOP) and, but for EX, the commitment the annulment is of (CHAVE_PKEMP). Each
// split is read once: the kinds its ficha and value take are the rows of K it joins (outer, so that
// the splits are found first, through the orders' numbers).
// The element of a carried-over commitment comes from the old category up to `anoDotacao` when
// the option is ticked.
QString ordemSql(bool dotacaoAntiga, int anoDotacao) {
    const QString catec = dotacaoAntiga
                              ? QStringLiteral(
                                    "REPLACE(CASE WHEN EXTRACT(YEAR FROM E.DATAE) <= %1 THEN "
                                    "COALESCE(E.CATEC_ANT2, E.CATEC_ANT) ELSE E.CATEC_ANT END, '.', '')")
                                    .arg(anoDotacao)
                              : QStringLiteral("REPLACE(E.CATEC_ANT, '.', '')");
    const auto porTipo = [](const QString& orcamentaria, const QString& restos, const QString& extra,
                            const char* nome) {
        return QStringLiteral("CASE K.TIPO WHEN 'OR' THEN ") + orcamentaria +
               QStringLiteral(" WHEN 'RE' THEN ") + restos + QStringLiteral(" ELSE ") + extra +
               QStringLiteral(" END AS ") + QLatin1String(nome) + QStringLiteral(", ");
    };
    return QStringLiteral("SELECT K.TIPO AS TIPO, ") +
           porTipo(QStringLiteral("B.PROGRAMA"), QStringLiteral("SUBSTRING(E.CFPRO_ANT FROM 8 FOR 4)"),
                   QStringLiteral("'0000'"), "CODPROGRAMA") +
           porTipo(QStringLiteral("B.FUNCAO"), QStringLiteral("SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)"),
                   QStringLiteral("'00'"), "CODFUNCAO") +
           porTipo(QStringLiteral("B.SUBFUNCAO"), QStringLiteral("SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)"),
                   QStringLiteral("'000'"), "CODSUBFUNCAO") +
           porTipo(QStringLiteral("SUBSTRING(B.PROJATIV FROM 1 FOR 1)"),
                   QStringLiteral("SUBSTRING(E.CFPRO_ANT FROM 13 FOR 1)"), QStringLiteral("'0'"),
                   "NATUREZAACAO") +
           porTipo(QStringLiteral("SUBSTRING(B.PROJATIV FROM 2 FOR 3)"),
                   QStringLiteral("SUBSTRING(E.CFPRO_ANT FROM 14 FOR 3)"), QStringLiteral("'000'"),
                   "NROPROJATIV") +
           porTipo(QStringLiteral("B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO"),
                   QStringLiteral("SUBSTRING(%1 FROM 1 FOR 6)").arg(catec), QStringLiteral("'000000'"),
                   "ELEMENTODESPESA") +
           porTipo(QStringLiteral("B.DESDOBRO"), QStringLiteral("SUBSTRING(%1 FROM 7 FOR 2)").arg(catec),
                   QStringLiteral("'00'"), "SUBELEMENTO") +
           porTipo(QStringLiteral("CAST(NULL AS INTEGER)"), QStringLiteral("E.CODUNI_MS"),
                   QStringLiteral("CAST(NULL AS INTEGER)"), "CODUNI_MS") +
           QStringLiteral("CAST(E.NEMPG AS INTEGER) AS NROEMPENHO, A.ORDPG AS NROOP, ") +
           ordens::tipoOrdemSql(QStringLiteral("B")) + QStringLiteral(" AS TIPOOP, ") +
           porTipo(QStringLiteral("E.DATAE"), QStringLiteral("E.DATAE"), QStringLiteral("A.DTLAN"),
                   "DTINSCRICAO") +
           QStringLiteral(
               "A.DTLAN AS DTEMISSAO, CAST(SUBSTRING(G.NOME FROM 1 FOR 50) AS VARCHAR(50)) AS NOMECREDOR, "
               "G.CODTIP, G.INSMF AS CPFCNPJ, CAST(SUBSTRING(O.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS "
               "ESPECIFICACAOOP, CASE WHEN B.BALCO NOT LIKE '3211%' AND B.EXTRA = 'S' THEN CAST(E.PKEMP AS "
               "VARCHAR(12)) ELSE '000000' END AS NREXTRAORCAMENTARIA, CAST(SUM(A.VALOR) AS NUMERIC(14,2)) "
               "AS "
               "VALOROP, CASE WHEN K.TIPO = 'EX' THEN CAST(NULL AS INTEGER) ELSE A.PKEMP END AS CHAVE_PKEMP "
               "FROM RATEIO_PAGAMENTO A INNER JOIN ORDPAG O ON O.ORDPG = A.ORDPG "
               "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
               "INNER JOIN DESFOR G ON G.CODIF = E.CODIF "
               "LEFT JOIN (SELECT 'OR' AS TIPO FROM RDB$DATABASE UNION ALL SELECT 'RE' FROM RDB$DATABASE "
               "UNION ALL SELECT 'EX' FROM RDB$DATABASE) K ON "
               "(K.TIPO = 'OR' AND CAST(A.VALOR AS NUMERIC(14,2)) > 0 AND B.EXTRA = 'N') OR "
               "(K.TIPO = 'RE' AND CAST(A.VALOR AS NUMERIC(14,2)) > 0 AND B.BALCO LIKE '3211%') OR "
               "(K.TIPO = 'EX' AND A.VALOR > 0 AND (B.BALCO NOT LIKE '3211%' AND B.EXTRA = 'S')) "
               "WHERE A.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) +
           QStringLiteral(
               ") AND B.EMPRESA = ? AND K.TIPO IS NOT NULL "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21 "
               "ORDER BY 11, 10, 1");
}

// The liquidations the annulling orders reverse, by order and commitment number (through the
// liquidation link of each of their splits). The orders' splits are found by their numbers; the
// month is checked on them ("+ 0"): through the date index too, the engine walked the month's splits.
QString liquidacaoPaga() {
    return QStringLiteral(
               ", A.ORDPG AS CHAVE_ORDPG, A.NEMPG AS CHAVE_NEMPG "
               "FROM RATEIO_PAGAMENTO A INNER JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
               "INNER JOIN VIEWLIQ Z ON Z.PKEMP = A.PKEMP AND Z.NUMSUB = C.NUMLIQ "
               "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
               "WHERE A.DTLAN + 0 BETWEEN ? AND ? AND B.EMPRESA = ? AND A.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) + QStringLiteral(") ");
}
QString liquidacoesOrSql() {
    return QStringLiteral(
               "SELECT Z.PKEMP||Z.NUMSUB AS NUMLIQ, Z.DATAE AS DATALIQUIDA, "
               "CAST(SUM(A.VALOR) AS NUMERIC(14,2)) AS VLOPVINCULADO") +
           liquidacaoPaga() +
           QStringLiteral(
               "AND B.EXTRA = 'N' GROUP BY Z.PKEMP, Z.NUMSUB, Z.DATAE, A.ORDPG, A.NEMPG "
               "ORDER BY 4, 5, 2, 1");
}
// A carried-over liquidation of an earlier exercise is numbered by the commitment's key of that
// exercise (PKEMPR).
QString liquidacoesReSql() {
    return QStringLiteral(
               "SELECT CASE WHEN EXTRACT(YEAR FROM Z.DATAE) = ? THEN Z.PKEMP||Z.NUMSUB ELSE "
               "E.PKEMPR||Z.NUMSUB END AS NUMLIQ, Z.DATAE AS DATALIQUIDA, "
               "CAST(SUM(A.VALOR) AS NUMERIC(14,2)) AS VLOPVINCULADO") +
           liquidacaoPaga() +
           QStringLiteral("AND B.BALCO LIKE '3211%' GROUP BY 1, 2, 4, 5 ORDER BY 4, 5, 2, 1");
}
// The newest corrected carried-over liquidation of a commitment and order.
const QString kCorrigida = QStringLiteral(
    "SELECT FIRST 1 NUMLIQ, DATALIQ, VALORLIQ FROM ZOZAV_LIQRESTOS WHERE EMPRESA = ? AND NUMEMP = ? "
    "AND NUMOP = ? ORDER BY DATALIQ DESC, NUMLIQ DESC");

// The bank movements of order rows (their splits by the orders' numbers, the month checked on them),
// by order and commitment number: the account columns, the source (of the account's detail when the
// split names one), the document, and the value of the group.
QString movimentosSql(const GenerationRun& run, const QString& tipo) {
    QString criterio;
    if (tipo == u"OR")
        criterio = QStringLiteral("AND B.EXTRA = 'N' ");
    else if (tipo == u"RE")
        criterio =
            QStringLiteral("AND A.DTLAN + 0 BETWEEN ? AND ? AND A.VALOR > 0 AND B.BALCO LIKE '3211%' ");
    else
        criterio = QStringLiteral(
            "AND A.DTLAN + 0 BETWEEN ? AND ? AND A.VALOR > 0 AND (B.BALCO NOT LIKE '3211%' AND B.EXTRA = "
            "'S') ");
    return QStringLiteral("SELECT D.EMPRESA, ") + PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " COALESCE(L.FONGRUPO||L.FONCODIGO||L.VINGRUPO, H.FONGRUPO||H.FONCODIGO||H.VINGRUPO) AS "
               "FONTERECURSO, ") +
           ordens::tipoDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
           QStringLiteral(" AS TIPODOCUMENTO, ") +
           ordens::numeroDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
           QStringLiteral(
               " AS NRDOCUMENTO, A.DTLAN AS DATAEMISSAO, CAST(SUM(A.VALOR) AS NUMERIC(14,2)) AS VLASSOCIADO, "
               "A.ORDPG AS CHAVE_ORDPG, A.NEMPG AS CHAVE_NEMPG "
               "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS B ON B.FICHA = E.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA "
               "INNER JOIN DESCON H ON H.CONTA = A.CONTA LEFT JOIN DESCON_DETALHE L ON L.CONTAD = A.CONTAD "
               "WHERE A.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) + QStringLiteral(") AND B.EMPRESA = ? AND ") +
           kNaoDesconto.arg(QStringLiteral("A")) + QStringLiteral(" ") + criterio +
           QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12 ORDER BY 11, 12, 2, 3, 4, 5, 6, 8, 9");
}
// The total of an order's splits (the document value of its movements); for a group of orders, the
// sum of the splits read for the documents below.
const QString kTotalOrdem = QStringLiteral(
    "SELECT CAST(COALESCE(SUM(A.VALOR), 0) AS NUMERIC(14,2)) AS TOTAL FROM RATEIO_PAGAMENTO A "
    "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
    "WHERE A.ORDPG = ? AND B.EMPRESA = ? AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL)");
// The document of an annulment by order: a split of the annulled order that paid a liquidation
// the annulling order reverses. Its few splits are sorted ("+ 0"): read in the key's order, the
// engine walked the key index from the table's first split, longer as the year fills.
// Read for a group as two lists: the annulled orders' splits by order and commitment number in key
// order (CHAVE_ID), with their values (the orders' totals), and the liquidations the annulling
// orders' splits reverse (NUMSUBA).
QString documentosSql() {
    return QStringLiteral(
               "SELECT A.ORDPG AS CHAVE_ORDPG, A.NEMPG AS CHAVE_NEMPG, A.NUMSUB, 'B;'||A.ID AS DOCUMENTO, "
               "A.ID AS CHAVE_ID, A.VALOR FROM RATEIO_PAGAMENTO A INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS B ON B.FICHA = E.FICHA WHERE B.EMPRESA = ? AND A.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) +
           QStringLiteral(") AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL) ORDER BY 1, 2, 5");
}
QString anuladasSql() {
    return QStringLiteral(
               "SELECT R.ORDPG AS CHAVE_ORDPG, R.NEMPG AS CHAVE_NEMPG, DS.NUMSUBA FROM RATEIO_PAGAMENTO R "
               "INNER JOIN SUBORD S ON S.PKEMP = R.PKEMP AND S.ORDPG = R.ORDPG "
               "INNER JOIN DESSUB DS ON DS.PKEMP = S.PKEMP AND DS.NUMSUB = S.NUMSUB WHERE R.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) + QStringLiteral(")");
}
// The budget retentions of the annulled order (they went back to the account with the payment);
// joined through "+ 0" as the extra-budgetary ones below.
QString retencoesOrcamentariasSql() {
    return QStringLiteral(
               "SELECT B.ORDPG AS CHAVE_ORDPG, C.NEMPG AS CHAVE_NEMPG, "
               "CAST(COALESCE(SUM(A.VALOR), 0) AS NUMERIC(18,2)) AS TOTAL FROM DESCSUB A "
               "INNER JOIN SUBORD B ON B.PKEMP + 0 = A.PKEMP AND B.NUMSUB + 0 = A.NUMSUB "
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP + 0 "
               "INNER JOIN RECDIS E ON E.FICHA = A.FICHA INNER JOIN ORDPAG I ON I.ORDPG = B.ORDPG "
               "WHERE I.DTPAG BETWEEN ? AND ? AND E.EMPRESA = ? AND CAST(A.VALOR AS NUMERIC(14,2)) > 0 "
               "AND B.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) +
           QStringLiteral(") AND A.COMP = 'S' AND E.EXTRA = 'N' GROUP BY 1, 2");
}
// The extra-budgetary retentions of the annulled order, by type.
// Joined through "+ 0" so that the order's paid liquidations (SUBORD by ORDPG) lead and the
// retentions are looked up by their key: otherwise the engine read every retention of the table
// for each annulled order.
QString retencoesSql(const QString& tipo) {
    QString criterio;
    // EX: the order's retentions whatever the commitment.
    QString chave = QStringLiteral(", B.ORDPG AS CHAVE_ORDPG, C.NEMPG AS CHAVE_NEMPG");
    QString grupo = QStringLiteral("GROUP BY 1, 2, 4, 5 ORDER BY 4, 5, 1");
    if (tipo == u"OR") {
        criterio = QStringLiteral("AND D.EXTRA = 'N' ");
    } else if (tipo == u"RE") {
        criterio = QStringLiteral("AND D.BALCO LIKE '3211%' ");
    } else {
        criterio = QStringLiteral("AND (D.BALCO NOT LIKE '3211%' AND D.EXTRA = 'S') ");
        chave = QStringLiteral(", B.ORDPG AS CHAVE_ORDPG");
        grupo = QStringLiteral("GROUP BY 1, 2, 4 ORDER BY 4, 1");
    }
    return QStringLiteral("SELECT ") + ordens::tipoRetencaoSql(QStringLiteral("E"), QStringLiteral("TE")) +
           QStringLiteral(
               " AS TIPORETENCAO, E.EXTRA, CAST(COALESCE(SUM(A.VALOR), 0) AS NUMERIC(14,2)) AS VLRETENCAO") +
           chave +
           QStringLiteral(
               " FROM DESCSUB A INNER JOIN SUBORD B ON B.PKEMP + 0 = A.PKEMP AND B.NUMSUB + 0 = A.NUMSUB "
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP + 0 INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
               "INNER JOIN RECDIS E ON E.FICHA = A.FICHA INNER JOIN TABEMPRESA H ON H.EMPRESA = D.EMPRESA "
               "LEFT JOIN EXTRA F ON F.EXTRA = E.FICHA_EXTRA AND F.EMPRESA = H.EMPRESA "
               "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = F.COD_TIPOEXTRA "
               "WHERE H.EMPRESA = ? AND CAST(A.VALOR AS NUMERIC(14,2)) > 0 AND B.ORDPG IN (") +
           GenerationRun::inMarkers(kLote) + QStringLiteral(") AND A.COMP = 'S' ") + criterio + grupo;
}

// The commitments annulled in the month by a 'DA' row.
const QString kAnulacoesDeEmpenho = QStringLiteral(
    "SELECT CAST(A.NEMPG AS INTEGER) AS NROEMPENHO, A.PKEMP, A.PKEMPA, A.VADEM * -1 AS VLANULADOOP, "
    "A.DATAE AS DTANULACAO FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
    "WHERE B.EMPRESA = ? AND A.TPEM = 'DA' AND A.DATAE BETWEEN ? AND ? AND A.VADEM <> 0 ORDER BY 1, 2");
// The orders that paid an annulled commitment, one row per order.
const QString kOrdensDoEmpenho = QStringLiteral(
    "SELECT G.PROGRAMA AS CODPROGRAMA, G.FUNCAO AS CODFUNCAO, G.SUBFUNCAO AS CODSUBFUNCAO, "
    "SUBSTRING(G.PROJATIV FROM 1 FOR 1) AS NATUREZAACAO, SUBSTRING(G.PROJATIV FROM 2 FOR 3) AS NROPROJATIV, "
    "G.CATEGORIA||G.GRUPO||G.MODALIDADE||G.ELEMENTO AS ELEMENTODESPESA, G.DESDOBRO AS SUBELEMENTO, "
    "CAST(E.NEMPG AS INTEGER) AS NROEMPENHO, E.DATAE AS DTINSCRICAO, "
    "CAST(SUBSTRING(B.NOME FROM 1 FOR 50) AS VARCHAR(50)) AS NOMECREDOR, B.CODTIP, B.INSMF AS CPFCNPJ, "
    "A.ORDPG, O.DATAE AS DTEMISSAO, SUM(A.VALOR) AS VALOR "
    "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES E ON E.PKEMP = A.PKEMP INNER JOIN DESDIS G ON G.FICHA = "
    "E.FICHA "
    "INNER JOIN DESFOR B ON B.CODIF = E.CODIF INNER JOIN ORDPAG O ON O.ORDPG = A.ORDPG "
    "WHERE E.PKEMP = ? AND G.EMPRESA = ? AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL) "
    "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 ORDER BY 13");
// The liquidations an order paid on a commitment.
const QString kLiquidacoesDaOrdem = QStringLiteral(
    "SELECT DISTINCT A.PKEMP||VV.NUMSUB AS NUMLIQ, VV.DATAE AS DATALIQUIDA FROM RATEIO_PAGAMENTO A "
    "INNER JOIN DESSUB DS ON DS.PKEMP = A.PKEMP AND DS.NUMSUB = A.NUMSUB "
    "INNER JOIN VIEWLIQ VV ON VV.PKEMP = A.PKEMP AND VV.NUMSUB = DS.NUMLIQ "
    "WHERE A.EMPRESA = ? AND A.ORDPG = ? AND A.PKEMP = ? ORDER BY 2, 1");
// The money of a 'DA' row back in the accounts, by the splits of the annulling commitment.
QString devolucoesSql(const GenerationRun& run) {
    return QStringLiteral("SELECT ") + PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " COALESCE(L.FONGRUPO||L.FONCODIGO||L.VINGRUPO, H.FONGRUPO||H.FONCODIGO||H.VINGRUPO) AS "
               "FONTERECURSO, ") +
           ordens::tipoDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
           QStringLiteral(" AS TIPODOCUMENTO, ") +
           ordens::numeroDocumentoSql(QStringLiteral("A"), QStringLiteral("H")) +
           QStringLiteral(
               " AS NRDOCUMENTO, A.DTLAN AS DATAEMISSAO, CAST(SUM(A.VALOR) * -1 AS NUMERIC(14,2)) AS VALOR "
               "FROM RATEIO_PAGAMENTO A INNER JOIN DESCON H ON H.CONTA = A.CONTA "
               "LEFT JOIN DESCON_DETALHE L ON L.CONTAD = A.CONTAD "
               "WHERE A.PKEMP = ? AND A.EMPRESA = ? AND (A.CHEQN <> 'DESCONTO' OR A.CHEQN IS NULL) "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3, 4, 5, 7, 8");
}

// Commitments issued up to this year keep their old category under "Preservar Dotação Antiga".
constexpr int kAnoDotacaoAntiga = 2015;

using empenhos::Linha;
using liquidacoes::Detalhe;

class Aop {
  public:
    Aop(GenerationRun& run, db::Transaction& tx) : m_run(run), m_tx(tx), m_ctx(run.ctx()) {}

    void anulacoesPorOrdem();
    void anulacoesDeEmpenho();
    void grava();

  private:
    Detalhe& consulta(const QString& chave, const QString& sql) {
        auto it = m_consultas.find(chave);
        if (it == m_consultas.end())
            it = m_consultas.try_emplace(chave, m_run, sql).first;
        return it->second;
    }
    QVariantList mes() const { return {m_ctx.dataIni, m_ctx.dataFim}; }
    QString numeroLiquidacao(const QString& numero, const QString& nroOp) {
        return liquidacoes::seisDigitos(m_run, numero, QStringLiteral("Numero da Liquidação"),
                                        QStringLiteral("O Numero da Liquidação da Ordem Pagto: \"") + nroOp +
                                            QStringLiteral("\" Excedeu o limite de 6 digitos."));
    }
    struct Principal {  // an annulment by order
        QVariant ordpg1, ordpg2, numero, data, pkemp;
        Decimal anulado;
    };
    // The detail rows of a group of annulling orders, read ahead (the kinds by TIPO).
    struct Lote {
        Tabela ordens;  // by annulled order
        std::map<QString, Tabela> liquidacoes, movimentos, retencoes;
        Tabela documentos;                        // the annulled orders' splits
        QHash<ChaveLote, QSet<qint64>> anuladas;  // what the annulling orders' splits reverse
        QHash<qint64, Decimal> totais;            // by annulled order
        QHash<ChaveLote, Decimal> retidas;        // budget retentions, by annulled order
    };
    void leLote(const QList<Principal>& grupo);
    void ordem(const Principal& p, const Registro& o);
    Liquidacao& liquidacoesDaOrdem(Anulacao& a, const QString& tipo, const QVariant& nroEmpenho,
                                   const Principal& p);
    void movimentos(Liquidacao& l, const QString& tipo, const QString& tipoOp, const QVariant& nroEmpenho,
                    const Principal& p, const QString& unidade);
    void retencoes(Liquidacao& l, const QString& tipo, const QVariant& nroEmpenho, const Principal& p);

    GenerationRun& m_run;
    db::Transaction& m_tx;
    const RunContext& m_ctx;
    std::map<QString, Detalhe> m_consultas;
    Staging m_staging;
    Lote m_lote;
};

void Aop::leLote(const QList<Principal>& grupo) {
    QList<QVariant> anuladas, anulantes;
    for (const Principal& p : grupo) {
        anuladas << p.ordpg1;
        anulantes << p.ordpg2;
    }
    const QVariantList k1 = chaves(anuladas);
    const QVariantList k2 = chaves(anulantes);
    const QVariant e = m_ctx.entidade();
    const auto junta = [](QVariantList a, const QVariantList& b) {
        a.append(b);
        return a;
    };

    m_lote = Lote();
    db::Statement& o =
        consulta(QStringLiteral("ordens"), ordemSql(m_ctx.options.dotacao2012, kAnoDotacaoAntiga))
            .executa(m_tx, junta(k1, {e}));
    m_lote.ordens.le(o, "NROOP");
    QSet<QString> tipos;
    for (const Principal& p : grupo)
        for (const Registro& r : m_lote.ordens.linhas({p.ordpg1.toLongLong(), 0}))
            tipos.insert(r.texto("TIPO"));
    if (tipos.isEmpty())
        return;

    const QVariantList noMes = {m_ctx.dataIni, m_ctx.dataFim, e};
    if (tipos.contains(QStringLiteral("OR"))) {
        m_lote.liquidacoes[QStringLiteral("OR")].le(
            consulta(QStringLiteral("liquidações OR"), liquidacoesOrSql()).executa(m_tx, junta(noMes, k2)),
            "CHAVE_ORDPG", "CHAVE_NEMPG");
        db::Statement& d = consulta(QStringLiteral("anuladas"), anuladasSql()).executa(m_tx, k2);
        while (d.next()) {
            const std::optional<ChaveLote> k = chave(d.value(0), d.value(1));
            if (k && !d.value(2).isNull())
                m_lote.anuladas[*k].insert(d.value(2).toLongLong());
        }
        d.close();
    }
    if (tipos.contains(QStringLiteral("RE")))
        m_lote.liquidacoes[QStringLiteral("RE")].le(
            consulta(QStringLiteral("liquidações RE"), liquidacoesReSql())
                .executa(m_tx, junta({m_ctx.exercNum(), m_ctx.dataIni, m_ctx.dataFim, e}, k2)),
            "CHAVE_ORDPG", "CHAVE_NEMPG");

    m_lote.documentos.le(
        consulta(QStringLiteral("documentos"), documentosSql()).executa(m_tx, junta({e}, k1)), "CHAVE_ORDPG",
        "CHAVE_NEMPG", [this](const Registro& r) {
            if (r.valor("VALOR").isNull())
                return;
            const qint64 ordem = r.valor("CHAVE_ORDPG").toLongLong();
            auto it = m_lote.totais.find(ordem);
            if (it == m_lote.totais.end())
                it = m_lote.totais.insert(ordem, Decimal(0, 2));
            *it += r.decimal("VALOR");
        });
    db::Statement& b = consulta(QStringLiteral("retenções orçamentárias"), retencoesOrcamentariasSql())
                           .executa(m_tx, junta(noMes, k1));
    while (b.next()) {
        const std::optional<ChaveLote> k = chave(b.value(0), b.value(1));
        if (k)
            m_lote.retidas.insert(*k, Linha(b).decimal("TOTAL"));
    }
    b.close();

    for (const QString& tipo : tipos) {
        const bool porAnulacao = tipo == u"OR";
        QVariantList params = junta(porAnulacao ? k2 : k1, {e});
        if (!porAnulacao)
            params << m_ctx.dataIni << m_ctx.dataFim;
        m_lote.movimentos[tipo].le(
            consulta(QStringLiteral("movimentos ") + tipo, movimentosSql(m_run, tipo)).executa(m_tx, params),
            "CHAVE_ORDPG", "CHAVE_NEMPG");
        m_lote.retencoes[tipo].le(
            consulta(QStringLiteral("retenções ") + tipo, retencoesSql(tipo)).executa(m_tx, junta({e}, k1)),
            "CHAVE_ORDPG", tipo == u"EX" ? nullptr : "CHAVE_NEMPG");
    }
}

void Aop::anulacoesPorOrdem() {
    QList<Principal> principais;
    db::Statement& q = consulta(QStringLiteral("anulações"), kAnulacoes)
                           .executa(m_tx, {m_ctx.entidade(), m_ctx.dataIni, m_ctx.dataFim});
    while (q.next()) {
        const Linha m(q);
        principais.append({m.valor("ORDPG_1"), m.valor("ORDPG_2"), m.valor("NRANULACAOOP"),
                           m.valor("DTANULACAO"), m.valor("PKEMP"), m.decimal("VLANULADOOP")});
    }
    q.close();
    for (qsizetype i = 0; i < principais.size(); i += kLote) {
        const QList<Principal> grupo = principais.mid(i, kLote);
        leLote(grupo);
        for (const Principal& p : grupo) {
            // The rows of the order annulled: of the commitment annulled, and its extra-budgetary ones.
            for (const Registro& o : m_lote.ordens.linhas({p.ordpg1.toLongLong(), 0})) {
                const QVariant pkemp = o.valor("CHAVE_PKEMP");
                if (o.texto("TIPO") == u"EX" ||
                    (!pkemp.isNull() && pkemp.toLongLong() == p.pkemp.toLongLong()))
                    ordem(p, o);
            }
            m_run.avancaProgresso();
        }
    }
    m_lote = Lote();
}

void Aop::ordem(const Principal& p, const Registro& o) {
    const QString tipo = o.texto("TIPO");
    const QString tipoOp = o.texto("TIPOOP");
    const bool extra = tipoOp == ordens::kOrdemExtra;
    const QString nroEmpenho = extra ? QStringLiteral("0") : o.texto("NROEMPENHO");
    const QString nrExtra = extra ? o.texto("NREXTRAORCAMENTARIA") : QStringLiteral("0");
    const QDate inscricao = o.valor("DTINSCRICAO").toDate();
    const QString dataInscricao = tipo == u"EX"         ? QStringLiteral("00000000")
                                  : inscricao.isValid() ? inscricao.toString(QStringLiteral("ddMMyyyy"))
                                                        : QString();
    // A carried-over commitment keeps its own court unit.
    const QString unidade =
        tipo == u"RE" && !o.valor("CODUNI_MS").isNull() ? o.texto("CODUNI_MS") : m_ctx.unidade;
    Anulacao& a = anulacao(m_staging, empenhos::valoresClassificacao(o, m_ctx, unidade), nroEmpenho,
                           o.texto("NROOP"), dataDe(p.data), funcoes::StrZero(p.numero.toString(), 3));
    a.anulado += p.anulado;
    a.emissao = dataDe(o.valor("DTEMISSAO"));
    a.valorOp = o.decimal("VALOROP");
    a.ordem = {tipoOp, dataInscricao, o.texto("NOMECREDOR"), empenhos::tipoCredor(o.valor("CODTIP")),
               o.texto("CPFCNPJ"),
               // The order's own text, its leading blanks kept: the text field drops only line breaks.
               o.valor("ESPECIFICACAOOP").toString().left(200), nrExtra};

    Liquidacao& l = liquidacoesDaOrdem(a, tipo, o.valor("NROEMPENHO"), p);
    movimentos(l, tipo, tipoOp, o.valor("NROEMPENHO"), p, unidade);
    retencoes(l, tipo, o.valor("NROEMPENHO"), p);
}

Liquidacao& Aop::liquidacoesDaOrdem(Anulacao& a, const QString& tipo, const QVariant& nroEmpenho,
                                    const Principal& p) {
    if (tipo == u"EX")
        return semLiquidacao(a);
    const bool restos = tipo == u"RE";
    struct Lida {
        QString numero;
        QVariant data;
        Decimal valor;
    };
    QList<Lida> lidas;
    if (const std::optional<ChaveLote> k = chave(p.ordpg2, nroEmpenho))
        for (const Registro& z : m_lote.liquidacoes[tipo].linhas(*k))
            lidas.append({z.texto("NUMLIQ"), z.valor("DATALIQUIDA"), -z.decimal("VLOPVINCULADO")});
    const QString nroOp = a.nroOp();
    Liquidacao* atual = nullptr;
    for (Lida& z : lidas) {
        if (restos) {
            db::Statement& c = consulta(QStringLiteral("corrigida"), kCorrigida)
                                   .executa(m_tx, {m_ctx.entidade(), nroEmpenho, nroOp});
            if (c.next()) {
                const Linha r(c);
                z = {r.texto("NUMLIQ"), r.valor("DATALIQ"), r.decimal("VALORLIQ")};
            }
            c.close();
        }
        Liquidacao& l = liquidacao(a, z.numero, numeroLiquidacao(z.numero, nroOp), dataDe(z.data));
        l.anulado += z.valor;
        atual = &l;
    }
    // An order row without liquidation keeps its movements under its own annulment.
    return atual ? *atual : semLiquidacao(a);
}

void Aop::movimentos(Liquidacao& l, const QString& tipo, const QString& tipoOp, const QVariant& nroEmpenho,
                     const Principal& p, const QString& unidade) {
    const bool porAnulacao = tipo == u"OR";
    const std::optional<ChaveLote> doAnulado = chave(p.ordpg1, nroEmpenho);
    // The document: by order, the first split (by key) of the annulled order that paid what is
    // annulled.
    QString documento;
    if (porAnulacao && doAnulado) {
        const QSet<qint64> reverte = m_lote.anuladas.value({p.ordpg2.toLongLong(), doAnulado->second});
        for (const Registro& d : m_lote.documentos.linhas(*doAnulado)) {
            const QVariant numsub = d.valor("NUMSUB");
            if (!numsub.isNull() && reverte.contains(numsub.toLongLong())) {
                documento = d.valor("DOCUMENTO").toString();
                break;
            }
        }
    }
    const Decimal zero(0, 2);
    const Decimal valorDocumento = m_lote.totais.value(p.ordpg1.toLongLong(), zero);
    Decimal retidas = doAnulado ? m_lote.retidas.value(*doAnulado, zero) : zero;

    const std::optional<ChaveLote> k = chave(porAnulacao ? p.ordpg2 : p.ordpg1, nroEmpenho);
    if (!k)
        return;
    for (const Registro& r : m_lote.movimentos[tipo].linhas(*k)) {
        // By order, the annulling order's splits are negative.
        Decimal valor = porAnulacao ? Decimal() - r.decimal("VLASSOCIADO") : r.decimal("VLASSOCIADO");
        // Only the first movement carries the budget retentions, which went back with it.
        if (retidas > Decimal()) {
            valor += retidas;
            retidas = Decimal();
        }
        const IdentidadeConta id =
            VerificaTipoContaCorrente(m_run, r.texto("TIPOCONTA"), r.texto("EMPRESA"), r.texto("BANCO"),
                                      r.texto("AGENCIA"), r.texto("CONTACORRENTE"));
        if (tipoOp != ordens::kOrdemExtra)
            m_run.registries().GravarARQ_FR_Comparativo(m_run, QString(), QString(), id,
                                                        r.texto("FONTERECURSO"), QStringLiteral("ENT"),
                                                        QStringLiteral("AOP"), valor);
        movimento(l, unidade, r, id, porAnulacao ? documento : r.texto("NRDOCUMENTO"), valor, valorDocumento,
                  dataDe(r.valor("DATAEMISSAO")));
    }
}

void Aop::retencoes(Liquidacao& l, const QString& tipo, const QVariant& nroEmpenho, const Principal& p) {
    const std::optional<ChaveLote> k = chave(p.ordpg1, tipo == u"EX" ? QVariant(0) : nroEmpenho);
    if (!k)
        return;
    for (const Registro& r : m_lote.retencoes[tipo].linhas(*k)) {
        // Retentions to budget revenue went back with the first movement.
        if (r.texto("EXTRA") == u"N")
            continue;
        l.retencoes[r.texto("TIPORETENCAO")] += r.decimal("VLRETENCAO");
    }
}

void Aop::anulacoesDeEmpenho() {
    struct Anulado {
        QVariant nroEmpenho, pkemp, pkempA, data;
        Decimal anulado;
    };
    QList<Anulado> anulados;
    db::Statement& q = consulta(QStringLiteral("empenhos anulados"), kAnulacoesDeEmpenho)
                           .executa(m_tx, {m_ctx.entidade(), m_ctx.dataIni, m_ctx.dataFim});
    while (q.next()) {
        const Linha d(q);
        anulados.append({d.valor("NROEMPENHO"), d.valor("PKEMP"), d.valor("PKEMPA"), d.valor("DTANULACAO"),
                         d.decimal("VLANULADOOP")});
    }
    q.close();
    const QVariant e = m_ctx.entidade();
    for (const Anulado& d : anulados) {
        if (d.pkempA.isNull()) {
            m_run.advertencia(QStringLiteral("Empenho Anulado"),
                              QStringLiteral("A anulação do Empenho \"") + d.nroEmpenho.toString() +
                                  QStringLiteral("\" não informa o empenho anulado e não foi enviada."),
                              QStringLiteral("VORNIS > Empenho > Anulação"));
            m_run.avancaProgresso();
            continue;
        }
        // The money came back once, however many orders had paid the commitment.
        bool noComparativo = false;
        db::Statement& o =
            consulta(QStringLiteral("ordens do empenho"), kOrdensDoEmpenho).executa(m_tx, {d.pkempA, e});
        while (o.next()) {
            const Linha pg(o);
            const QString nroOp = pg.texto("ORDPG");
            const QString unidade = m_ctx.unidade;
            Anulacao& a = anulacao(m_staging, empenhos::valoresClassificacao(pg, m_ctx, unidade),
                                   pg.texto("NROEMPENHO"), nroOp, dataDe(d.data), QStringLiteral("001"));
            a.anulado += d.anulado;
            const QDate inscricao = pg.valor("DTINSCRICAO").toDate();
            a.emissao = dataDe(pg.valor("DTEMISSAO"));
            a.valorOp = pg.decimal("VALOR");
            a.ordem = {QStringLiteral("2"),
                       inscricao.isValid() ? inscricao.toString(QStringLiteral("ddMMyyyy")) : QString(),
                       pg.texto("NOMECREDOR"),
                       empenhos::tipoCredor(pg.valor("CODTIP")),
                       pg.texto("CPFCNPJ"),
                       QString(),
                       QStringLiteral("000000")};

            Liquidacao* atual = nullptr;
            struct Lida {
                QString numero;
                QVariant data;
            };
            QList<Lida> lidas;
            db::Statement& z = consulta(QStringLiteral("liquidações da ordem"), kLiquidacoesDaOrdem)
                                   .executa(m_tx, {e, pg.valor("ORDPG"), d.pkempA});
            while (z.next())
                lidas.append({Linha(z).texto("NUMLIQ"), Linha(z).valor("DATALIQUIDA")});
            z.close();
            for (const Lida& lida : lidas) {
                Liquidacao& l =
                    liquidacao(a, lida.numero, numeroLiquidacao(lida.numero, nroOp), dataDe(lida.data));
                l.anulado += d.anulado;
                atual = &l;
            }
            Liquidacao& l = atual ? *atual : semLiquidacao(a);

            db::Statement& t =
                consulta(QStringLiteral("total"), kTotalOrdem).executa(m_tx, {pg.valor("ORDPG"), e});
            const Decimal valorDocumento = t.next() ? Linha(t).decimal("TOTAL") : Decimal();
            t.close();
            db::Statement& m =
                consulta(QStringLiteral("devoluções"), devolucoesSql(m_run)).executa(m_tx, {d.pkemp, e});
            while (m.next()) {
                const Linha r(m);
                const Decimal valor = r.decimal("VALOR");
                const IdentidadeConta id =
                    VerificaTipoContaCorrente(m_run, r.texto("TIPOCONTA"), m_ctx.entidade().toString(),
                                              r.texto("BANCO"), r.texto("AGENCIA"), r.texto("CONTACORRENTE"));
                if (!noComparativo)
                    m_run.registries().GravarARQ_FR_Comparativo(
                        m_run, QString(), QString(), id, r.texto("FONTERECURSO"), QStringLiteral("ENT"),
                        QStringLiteral("AOP"), valor);
                movimento(l, unidade, r, id, r.texto("NRDOCUMENTO"), valor, valorDocumento,
                          dataDe(r.valor("DATAEMISSAO")));
            }
            m.close();
            noComparativo = true;
        }
        o.close();
        m_run.avancaProgresso();
    }
}

void Aop::grava() {
    for (const auto& [chave10, a] : m_staging.anulacoes) {
        const QStringList numeros = a.numeros.lista();
        const QStringList o = a.ordem.lista();
        const BlocoFormatado classificacao = m_run.formata(empenhos::classificacao(), a.classificacao);
        const BlocoFormatado despesa =
            m_run.formata(liquidacoes::cabecaDespesa(), {classificacao, numeros[0]});
        const BlocoFormatado ordem = m_run.formata(ordens::cabecaOrdem(), {despesa, numeros[1]});
        const BlocoFormatado cabeca = m_run.formata(cabecaAnulacao(), {ordem, a.dataAnulacao, numeros[2]});
        m_run.GravaRegistro(
            kReg10, {cabeca, o[0], o[1], a.emissao, a.valorOp, a.anulado, o[2], o[3], o[4], o[5], o[6]});
        for (const auto& [chave11, l] : a.liquidacoes) {
            if (l.escrita)
                m_run.GravaRegistro(kReg11, {cabeca, l.numero, l.data, l.anulado});
            for (const auto& [chave12, m] : l.movimentos) {
                const QStringList c = m.conta.lista();
                const BlocoFormatado conta = m_run.formata(kMovimento, {c[0], c[1], c[2], c[3], c[4], c[5]});
                m_run.GravaRegistro(kReg12, {cabeca, conta, c[6], m.valorDocumento, m.emissao, m.anulado});
                m_run.GravaRegistro(kReg13, {cabeca, conta, m.fonte, m.anulado});
            }
            for (const auto& [tipo, valor] : l.retencoes)
                m_run.GravaRegistro(kReg14, {cabeca, tipo, valor, QStringLiteral("000000")});
        }
    }
}

}  // namespace

void ANEXO_II_AOP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAop))
        return;
    run.setDescrREG(QStringLiteral("10 - Anulação das Ordens de Pagamento"));
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    Aop aop(run, tx);
    aop.anulacoesPorOrdem();
    aop.anulacoesDeEmpenho();
    tx.commit();
    aop.grava();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator