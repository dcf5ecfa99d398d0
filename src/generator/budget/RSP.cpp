// RSP: the carried-over commitments with their value and the month's payments, under the
// classification they had in their own exercise.
#include "generator/budget/ClassificacaoAnterior.h"
#include "generator/budget/RestosWriters.h"
#include "generator/engine/GenerationRun.h"
#include "shell/Funcoes.h"

#include <QMap>

namespace karvo::generator {

using enum RetKind;

namespace {

// The commitment as both records head it: organ, the zero filler, its old classification, number,
// date and creditor.
const Campos kEmpenho{
    campo(QStringLiteral("Código do Órgão"), N, 2),
    fixo(QStringLiteral("Zeros"), QString(21, u'0')),
    campo(QStringLiteral("Dotação Orçamentária"), CPFSemPontos, 23),
    campo(QStringLiteral("Número do Empenho"), N, 6),
    campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
    campo(QStringLiteral("Nome do Credor"), S, 50),
};

// Record 10: the carried-over commitment, its value and the month's payments.
const RecordLayout kReg10{"10",
                          {
                              bloco(kEmpenho),
                              campo(QStringLiteral("Valor Original"), V, 13),
                              campo(QStringLiteral("Valor Original"), V, 13),
                              campo(QStringLiteral("Valor da Baixa por Pagamento"), V, 13),
                          }};
// Record 12: the budget unit that held the commitment before (January, 2012 or earlier).
const RecordLayout kReg12{"12",
                          {
                              bloco(kEmpenho),
                              fixo(QStringLiteral("Tipo"), QStringLiteral("02")),
                              campo(QStringLiteral("Código do Órgão"), N, 2),
                              campo(QStringLiteral("Código da Unidade Anterior"), N, 2),
                              campo(QStringLiteral("Valor Original"), V, 13),
                              emBranco(20),
                          }};
const FileLayout kRsp{"RSP", {&kReg10, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento dos Restos a Pagar");
const QString kRegistro12 = QStringLiteral("12 - Detalhamento da Encampação/Atribuição do Resto a Pagar");

// Up to this year the preserved element (CATEC_ANT2) stands when "Preservar Dotação Antiga" is
// ticked.
constexpr int kAnoPreservado = 2014;
// Commitments of this year or earlier get record 12 in January.
constexpr int kAnoEncampacao = 2012;

// The entity's commitments of earlier exercises on fichas of carried-over commitments, with the
// month's payments and liquidations of each. The earlier exercises are read through the
// commitments' date index (before the exercise's first day), and each commitment's payments and
// liquidations by its key, the month checked on them ("+ 0": through the date index too, the engine
// would walk the month's rows for every commitment).
const QString kRestos = QStringLiteral(
    "SELECT SUBSTRING(B.CODLO_ANT FROM 3 FOR 2) AS UNIDANT, B.CFPRO_ANT, B.CATEC_ANT, B.CATEC_ANT2, B.PKEMP, "
    "B.NEMPG AS NROEMPENHO, CAST(B.DATAE AS DATE) AS DTEMPENHO, E.NOME AS NOMECREDOR, B.CODUNI_MS, "
    "CAST(B.VADEM AS NUMERIC(14,2)) AS VLORIGINAL, "
    "COALESCE((SELECT CAST(SUM(Z.VALOR) AS NUMERIC(14,2)) FROM RATEIO_PAGAMENTO Z "
    "INNER JOIN DESPES Y ON Y.PKEMP = Z.PKEMP INNER JOIN DESDIS W ON W.FICHA = Y.FICHA "
    "WHERE W.BALCO LIKE '3211%' AND Y.PKEMP = B.PKEMP AND EXTRACT(YEAR FROM Y.DATAE) = EXTRACT(YEAR FROM "
    "B.DATAE) "
    "AND W.EMPRESA = C.EMPRESA AND Z.DTLAN + 0 BETWEEN ? AND ?), 0) AS VLBAIXAPGTO, "
    "COALESCE((SELECT CAST(SUM(V.VADEM) AS NUMERIC(14,2)) FROM VIEWLIQ V "
    "INNER JOIN DESPES X ON X.PKEMP = V.PKEMP INNER JOIN DESDIS U ON U.FICHA = X.FICHA "
    "WHERE X.PKEMP = B.PKEMP AND U.EMPRESA = C.EMPRESA AND V.DATAE + 0 BETWEEN ? AND ?), 0) AS VLLIQUIDADO "
    "FROM DESPES B INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
    "INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
    "WHERE C.BALCO LIKE '3211%' AND C.EMPRESA = ? AND CAST(B.VADEM AS NUMERIC(14,2)) > 0 "
    "AND B.DATAE < ? "
    "ORDER BY B.NEMPG, B.PKEMP");

// The register of carried-over liquidations replaces the values of a commitment it holds; of
// several rows of one commitment, the first payment order's first liquidation stands.
const QString kRegistroLiquidacoes = QStringLiteral(
    "SELECT FIRST 1 DOTACAO_ORIGINAL, VALOR_ORIGINAL, VALOR_BAIXA FROM ZOZAV_LIQRESTOS "
    "WHERE EMPRESA = ? AND NUMEMP = ? AND DOTACAO_ORIGINAL = ? ORDER BY NUMOP, NUMLIQ");

// One line of the file: the commitments that agree in every written field are summed.
struct Resto {
    QString unidAnt;
    QString dotacao;  // the classification text, "0" without an old classification
    int ano = 0;
    QVariant nroEmpenho;
    QDate dtEmpenho;
    QString nomeCredor;
    Decimal vlOriginal, vlBaixa, vlLiquidado;
};

QString dotacao(const dataset::DataSet& q, const RunContext& ctx) {
    const QDate data = q.asDate(QStringLiteral("DTEMPENHO"));
    const restos::ClassificacaoAnterior c = restos::classificacaoAnterior(
        q.value(QStringLiteral("CFPRO_ANT")), q.value(QStringLiteral("CATEC_ANT")),
        q.value(QStringLiteral("CATEC_ANT2")), data, ctx.options.dotacao2012, kAnoPreservado);
    if (c.vazia)
        return QStringLiteral("0");
    const QString codUni = q.asString(QStringLiteral("CODUNI_MS")).trimmed();
    const QString unidade = funcoes::StrZero(codUni.isEmpty() ? ctx.unidade : codUni, 2);
    return c.programa + unidade + c.funcao + c.subFuncao + c.natureza + c.projAtiv +
           (c.preservada ? c.elemento.left(8) : c.elemento);
}

// The rows of the query summed by the fields the file writes, in year and number order.
QList<Resto> restosDoMes(dataset::DataSet& q, const RunContext& ctx) {
    QList<Resto> restos;
    QHash<QString, qsizetype> porChave;
    for (q.first(); !q.eof(); q.next()) {
        Resto r;
        r.unidAnt = q.asString(QStringLiteral("UNIDANT")).trimmed();
        r.dotacao = dotacao(q, ctx);
        r.dtEmpenho = q.asDate(QStringLiteral("DTEMPENHO"));
        r.ano = r.dtEmpenho.year();
        r.nroEmpenho = q.value(QStringLiteral("NROEMPENHO"));
        r.nomeCredor = q.asString(QStringLiteral("NOMECREDOR")).trimmed();
        const QString chave = QStringList{r.unidAnt,
                                          r.dotacao,
                                          r.nroEmpenho.toString(),
                                          r.dtEmpenho.toString(Qt::ISODate),
                                          r.nomeCredor,
                                          q.asString(QStringLiteral("CODUNI_MS")).trimmed()}
                                  .join(u'\x1f');
        qsizetype i = porChave.value(chave, -1);
        if (i < 0) {
            i = restos.size();
            porChave.insert(chave, i);
            restos << r;
        }
        Resto& soma = restos[i];
        soma.vlOriginal += q.asDecimal(QStringLiteral("VLORIGINAL"));
        soma.vlBaixa += q.asDecimal(QStringLiteral("VLBAIXAPGTO"));
        soma.vlLiquidado += q.asDecimal(QStringLiteral("VLLIQUIDADO"));
    }
    std::stable_sort(restos.begin(), restos.end(), [](const Resto& a, const Resto& b) {
        if (a.ano != b.ano)
            return a.ano < b.ano;
        return a.nroEmpenho.toLongLong() < b.nroEmpenho.toLongLong();
    });
    if (ctx.mes != u"01")
        restos.removeIf([](const Resto& r) { return r.vlBaixa.isZero() && r.vlLiquidado.isZero(); });
    return restos;
}

}  // namespace

void ANEXO_II_RSP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kRsp))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kRegistro10);
    dataset::DataSet& q = run.CdsAux();
    run.ExecutaSQL(
        kRestos, {ctx.dataIni, ctx.dataFim, ctx.dataIni, ctx.dataFim, ctx.entidade(), ctx.inicioExercicio()},
        q);
    const QList<Resto> restos = restosDoMes(q, ctx);
    q.close();

    dataset::DataSet& registro = run.CdsAux(3);
    run.setTotalRegistros(static_cast<int>(restos.size()));
    for (const Resto& r : restos) {
        run.setDescrREG(kRegistro10);
        if (ctx.orgao.trimmed().isEmpty())
            run.erro(QStringLiteral("Código do Órgão"),
                     QStringLiteral("O código do órgão não pode ser vazio"),
                     QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
        Decimal valor = r.vlOriginal;
        Decimal baixa = r.vlBaixa;
        run.ExecutaSQL(kRegistroLiquidacoes, {ctx.entidade(), r.nroEmpenho, r.dotacao}, registro);
        if (registro.recordCount() > 0) {
            valor = registro.asDecimal(QStringLiteral("VALOR_ORIGINAL"));
            baixa = registro.asDecimal(QStringLiteral("VALOR_BAIXA"));
        }
        const BlocoFormatado empenho =
            run.formata(kEmpenho, {ctx.orgao, r.dotacao, r.nroEmpenho, r.dtEmpenho, r.nomeCredor});
        run.GravaRegistro(kReg10, {empenho, valor, valor, baixa});
        run.clearVsLinha();
        if (ctx.mes == u"01" && r.ano <= kAnoEncampacao) {
            run.setDescrREG(kRegistro12);
            run.GravaRegistro(kReg12, {empenho, ctx.orgao, r.unidAnt, valor});
        }
        run.avancaProgresso();
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
