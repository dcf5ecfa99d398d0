// EXT: the month's extra-budgetary receipts and payments, each with its bank movements and their
// sources of funds.
#include "generator/budget/ExtraWriters.h"
#include "generator/budget/Extras.h"
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: the extra-budgetary entry, its description and value.
const RecordLayout kReg10{"10",
                          {
                              bloco(extras::cabecalho()),
                              campo(QStringLiteral("Descrição da Extra Orçamentária"), S, 50),
                              campo(QStringLiteral("Valor do Lançamento"), V, 13),
                          }};
// Record 11: a bank movement of the entry.
const RecordLayout kReg11{"11",
                          {
                              bloco(extras::cabecalho()),
                              bloco(extras::contaMovimento()),
                              campo(QStringLiteral("Valor da Movimentação"), V, 13),
                              emBranco(26),
                          }};
// Record 12: the movement by source of funds.
const RecordLayout kReg12{"12",
                          {
                              bloco(extras::cabecalho()),
                              bloco(extras::contaMovimento()),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor da Movimentação"), V, 13),
                              emBranco(20),
                          }};
const FileLayout kExt{"EXT", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 =
    QStringLiteral("10 - Detalhamento das Extra Orçamentárias (exclusive Restos a Pagar e Despesas a Pagar)");
const QString kRegistro11Receitas =
    QStringLiteral("11 e 12 – Movimentação Financeira das Receitas Extra orçamentárias");
const QString kRegistro11Despesas =
    QStringLiteral("11 e 12 – Movimentação Financeira das Despesas Extra orçamentárias");

// The description of an entry by the option "Descrição das Fichas Extras": the breakdown's
// description, the receipt's history or the commitment's text, or the ficha's description.
QString colunaDescricao(int opcao, const char* historico) {
    switch (opcao) {
        case 1:
            return QStringLiteral("SUBSTRING(%1 FROM 1 FOR 250)").arg(QString::fromLatin1(historico));
        case 2:
            return QStringLiteral("SUBSTRING(C.DESCRICAO FROM 1 FOR 250)");
        default:
            return QStringLiteral("SUBSTRING(TE.DESCR_DESDOBRA FROM 1 FOR 250)");
    }
}

// The month's entries of one side in file order (ficha, account, number: the key of each), each in
// one or more rows: its value (VLLANCAMENTO) is the sum of its rows; the rows with COMMOVIMENTO = 1
// are its bank movements by account and source, in the order the file lists them, with their value
// (VLRECOLHIMENTO). One read of the month gives both the entries and their movements. The filter
// wants the ficha and the entity, so they are inner joins: a row not on an extra ficha is dropped at
// its ficha instead of being looked up in every table first.
QString sqlEntradas(const GenerationRun& run, const QString& colunas, const QString& somas,
                    const QString& origem, const QString& conta, const QString& comMovimento,
                    const QString& filtro) {
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(", CASE WHEN ") + comMovimento +
           QStringLiteral(" THEN 1 ELSE 0 END AS COMMOVIMENTO, E.EMPRESA, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(" L.FONGRUPO||L.FONCODIGO||L.VINGRUPO AS FONTERECURSO, ") + somas + u' ' + origem +
           QStringLiteral(
               " LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA LEFT JOIN DESCON_DETALHE L ON "
               "L.CONTAD = ") +
           conta + QStringLiteral(" LEFT JOIN DESCON H ON H.CONTA = L.CONTA ") + filtro +
           QStringLiteral(
               " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 "
               "ORDER BY 1, 2, 3, 9, 10, 11, 12, 13, 14");
}

// The receipts of the month on extra fichas (carried-over commitments apart), one per receipt; a
// receipt has movements when its account is known, discounts ("Receita Desc.") none.
QString sqlReceitas(const GenerationRun& run, int opcao) {
    return sqlEntradas(
        run,
        QStringLiteral("REC.FICHA AS FICHA, C.BALCO, REC.NLANC AS NREXTRAORCAMENTARIA, %1 AS DESCEXTRAORC, "
                       "TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO AS SUBTIPO, TE.CODDESDSUBTIPO AS "
                       "DESDOBRASUBTIPO")
            .arg(colunaDescricao(opcao, "REC.HISTO")),
        QStringLiteral("SUM(REC.VAREC) AS VLLANCAMENTO, SUM(REC.VAREC) AS VLRECOLHIMENTO"),
        QStringLiteral("FROM RECEIT REC INNER JOIN RECDIS RD ON RD.FICHA = REC.FICHA "
                       "INNER JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
                       "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA"),
        QStringLiteral("REC.CONTAD"),
        QStringLiteral("H.CONTA IS NOT NULL AND NOT (COALESCE(REC.HISTO, '') LIKE 'Receita Desc.%')"),
        QStringLiteral(
            "WHERE RD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND E.EMPRESA = ? AND REC.VAREC > 0 "
            "AND REC.DTREC BETWEEN ? AND ?"));
}

// The payments of the month on extra fichas, one per commitment: value plus discounts; the net
// amounts paid from each account and source are its movements.
QString sqlDespesas(const GenerationRun& run, int opcao) {
    return sqlEntradas(
        run,
        QStringLiteral("DP.FICHA AS FICHA, C.BALCO, DP.PKEMP AS NREXTRAORCAMENTARIA, %1 AS DESCEXTRAORC, "
                       "TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO AS SUBTIPO, TE.CODDESDSUBTIPO AS "
                       "DESDOBRASUBTIPO")
            .arg(colunaDescricao(opcao, "DP.PRODU")),
        QStringLiteral(
            "SUM(RP.VALOR + COALESCE(RP.DESCO, 0)) AS VLLANCAMENTO, SUM(RP.VALOR) AS VLRECOLHIMENTO"),
        QStringLiteral(
            "FROM RATEIO_PAGAMENTO RP INNER JOIN DESPES DP ON DP.PKEMP = RP.PKEMP "
            "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = DD.EMPRESA "
            "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA"),
        QStringLiteral("RP.CONTAD"), QStringLiteral("H.CONTA IS NOT NULL"),
        QStringLiteral("WHERE DD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND RP.VALOR > 0 AND E.EMPRESA = ? "
                       "AND RP.DTLAN BETWEEN ? AND ? AND (RP.CHEQN <> 'DESCONTO' OR RP.CHEQN IS NULL)"));
}

// One of the two passes: receipts ('0', entering the accounts) or payments ('1', leaving them).
struct Passagem {
    QString categoria;
    QString sql;
    QString registroMovimento;
    QString direcao;
    const extras::TextosClassificacao& textos;
};

void verificaDescricao(GenerationRun& run, int opcao, const QString& descricao, const QString& ficha) {
    if (!descricao.trimmed().isEmpty())
        return;
    const QString aspas = u'"' + ficha + QStringLiteral("\" ");
    if (opcao == 0)
        run.erro(
            QStringLiteral("Descrição do Desdobramento do Subtipo"),
            QStringLiteral("A Descrição do Desdobramento de Subtipo do Lançamento precisa ser informado."),
            QStringLiteral("KARVO > Configurações > Tipo de Ficha Extra > Procure por FICHA: ") + aspas);
    else
        run.erro(QStringLiteral("Descrição da Ficha Extra"),
                 QStringLiteral("A Descrição da Ficha Extra do Lançamento precisa ser informado."),
                 QStringLiteral("VORNIS > Fichas Extras > Procure por FICHA: ") + aspas);
}

// A movement of an entry, as the records take it.
struct MovimentoExtra {
    QString tipoConta, empresa, banco, agencia, contaCorrente, fonte;
    Decimal valor;
};

void escreve(GenerationRun& run, const Passagem& p) {
    const RunContext& ctx = run.ctx();
    const int opcao = ctx.options.descrExtra;
    run.setDescrREG(kRegistro10);
    dataset::DataSet& q = run.CdsAux();
    run.ExecutaSQL(p.sql, {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    const int cFicha = q.fieldIndex(QStringLiteral("FICHA")), cBalco = q.fieldIndex(QStringLiteral("BALCO")),
              cNumero = q.fieldIndex(QStringLiteral("NREXTRAORCAMENTARIA"));
    // The rows of an entry are those of its key, one after the other.
    QVariantList chave;
    const auto mesmaEntrada = [&] {
        return q.value(cFicha) == chave[0] && q.value(cBalco) == chave[1] && q.value(cNumero) == chave[2];
    };
    int total = 0;
    for (q.first(); !q.eof(); q.next()) {
        if (total == 0 || !mesmaEntrada()) {
            ++total;
            chave = {q.value(cFicha), q.value(cBalco), q.value(cNumero)};
        }
    }
    run.setTotalRegistros(total);
    QList<MovimentoExtra> movimentos;
    q.first();
    while (!q.eof()) {
        run.setDescrREG(kRegistro10);
        chave = {q.value(cFicha), q.value(cBalco), q.value(cNumero)};
        const QString ficha = q.asString(QStringLiteral("FICHA")).trimmed();
        const QVariant tipoLancamento = q.value(QStringLiteral("TIPOLANCAMENTO"));
        const QVariant subTipo = q.value(QStringLiteral("SUBTIPO"));
        const QVariant desdobramento = q.value(QStringLiteral("DESDOBRASUBTIPO"));
        const QString descricao = funcoes::TiraEnter(q.asString(QStringLiteral("DESCEXTRAORC")));
        const QVariant numero = q.value(cNumero);
        Decimal valorLancamento = q.asDecimal(QStringLiteral("VLLANCAMENTO"));
        movimentos.clear();
        for (bool primeira = true; !q.eof() && mesmaEntrada(); q.next(), primeira = false) {
            if (!primeira)
                valorLancamento += q.asDecimal(QStringLiteral("VLLANCAMENTO"));
            if (q.asInt(QStringLiteral("COMMOVIMENTO")) == 1)
                movimentos.append(
                    {q.asString(QStringLiteral("TIPOCONTA")), q.asString(QStringLiteral("EMPRESA")),
                     q.asString(QStringLiteral("BANCO")), q.asString(QStringLiteral("AGENCIA")),
                     q.asString(QStringLiteral("CONTACORRENTE")), q.asString(QStringLiteral("FONTERECURSO")),
                     q.asDecimal(QStringLiteral("VLRECOLHIMENTO"))});
        }

        extras::verificaOrgao(run, ctx.orgao);
        const extras::Classificacao c =
            extras::classifica(run, tipoLancamento, subTipo, desdobramento, ficha, p.textos);
        verificaDescricao(run, opcao, descricao, ficha);
        const BlocoFormatado cabecalho =
            run.formata(extras::cabecalho(),
                        {ctx.orgao, ctx.unidade, p.categoria, c.tipo, c.subTipo, c.desdobramento, numero});
        run.GravaRegistro(kReg10, {cabecalho, descricao, valorLancamento});

        run.setDescrREG(p.registroMovimento);
        const QString tipo = tipoLancamento.toString().trimmed().rightJustified(2, u'0');
        if (p.categoria == u"1" && movimentos.isEmpty() && (tipo == u"01" || tipo == u"04"))
            run.erro(
                QStringLiteral("Movimentação Financeira (Reg.11)"),
                QStringLiteral("Este registro é obrigatória para a Categoria = \"1\" (Despesa) e Tipo "
                               "Lançamento = \"01\" (Depósitos e Consignações) ou \"04\" (Transferências "
                               "Financeiras). PKEMP/Ficha Extra: ") +
                    numero.toString().mid(1, 10).remove(u' ') + u'/' + ficha,
                QString());
        for (const MovimentoExtra& m : movimentos) {
            const IdentidadeConta conta =
                VerificaTipoContaCorrente(run, m.tipoConta, m.empresa, m.banco, m.agencia, m.contaCorrente);
            const BlocoFormatado bloco = run.formata(
                extras::contaMovimento(),
                {ctx.unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif, conta.tipoConta});
            run.GravaRegistro(kReg11, {cabecalho, bloco, m.valor});
            const QString fonte = m.fonte.trimmed();
            planejamento::verificaFonteRecurso(run, fonte, extras::resolverFonte());
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), conta, fonte, p.direcao,
                                                      QStringLiteral("EXT"), m.valor);
            run.GravaRegistro(kReg12, {cabecalho, bloco, fonte, m.valor});
        }
        run.avancaProgresso();
    }
}

}  // namespace

void ANEXO_II_EXT(GenerationRun& run) {
    if (!run.Criar_Arquivo(kExt))
        return;
    const int opcao = run.ctx().options.descrExtra;
    escreve(run, {QStringLiteral("0"), sqlReceitas(run, opcao), kRegistro11Receitas, QStringLiteral("ENT"),
                  extras::textosReceitaExt()});
    escreve(run, {QStringLiteral("1"), sqlDespesas(run, opcao), kRegistro11Despesas, QStringLiteral("SAI"),
                  extras::textosDespesaExt()});
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
