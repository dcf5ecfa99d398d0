// EXT: the month's extra-budgetary receipts and payments, each with its bank movements and their
// sources of funds.
#include "generator/budget/ExtraWriters.h"
#include "generator/budget/Extras.h"
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValue.h"
#include "platform/db/Statement.h"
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

// The receipts of the month on extra fichas (carried-over commitments apart), one row per receipt.
// The filter wants the ficha and the entity, so they are inner joins: a row not on an extra ficha is
// dropped at its ficha instead of being looked up in every table first.
QString sqlReceitas(int opcao) {
    return QStringLiteral(
               "SELECT C.BALCO, REC.NLANC AS NREXTRAORCAMENTARIA, REC.FICHA AS FICHA, %1 AS DESCEXTRAORC, "
               "TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO AS SUBTIPO, TE.CODDESDSUBTIPO AS "
               "DESDOBRASUBTIPO, "
               "SUM(REC.VAREC) AS VLLANCAMENTO "
               "FROM RECEIT REC INNER JOIN RECDIS RD ON RD.FICHA = REC.FICHA "
               "INNER JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA "
               "WHERE RD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND E.EMPRESA = ? AND REC.VAREC > 0 "
               "AND REC.DTREC BETWEEN ? AND ? "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 3, 1, 2")
        .arg(colunaDescricao(opcao, "REC.HISTO"));
}

// The bank movements of the month's receipts by account and source, in the order of the receipts
// (ficha, account, number: the key of each), then by account and source as the file lists them.
// The receipts are those of the main query (same filter) with an account; discounts ("Receita
// Desc.") have none. One read of the month instead of one query per receipt.
QString sqlMovimentoReceita(const GenerationRun& run) {
    return QStringLiteral(
               "SELECT REC.FICHA AS CHAVE_FICHA, C.BALCO AS CHAVE_BALCO, REC.NLANC AS CHAVE_NUMERO, "
               "E.EMPRESA, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " L.FONGRUPO||L.FONCODIGO||L.VINGRUPO AS FONTERECURSO, SUM(REC.VAREC) AS VLRECOLHIMENTO "
               "FROM RECEIT REC INNER JOIN RECDIS RD ON RD.FICHA = REC.FICHA "
               "INNER JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "INNER JOIN DESCON_DETALHE L ON L.CONTAD = REC.CONTAD INNER JOIN DESCON H ON H.CONTA = "
               "L.CONTA "
               "WHERE RD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND E.EMPRESA = ? AND REC.VAREC > 0 "
               "AND REC.DTREC BETWEEN ? AND ? AND NOT (COALESCE(REC.HISTO, '') LIKE 'Receita Desc.%') "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
}

// The payments of the month on extra fichas, one row per commitment: value plus discounts.
QString sqlDespesas(int opcao) {
    return QStringLiteral(
               "SELECT C.BALCO, DP.PKEMP AS NREXTRAORCAMENTARIA, DP.FICHA AS FICHA, %1 AS DESCEXTRAORC, "
               "TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO AS SUBTIPO, TE.CODDESDSUBTIPO AS "
               "DESDOBRASUBTIPO, "
               "SUM(RP.VALOR + COALESCE(RP.DESCO, 0)) AS VLLANCAMENTO "
               "FROM RATEIO_PAGAMENTO RP INNER JOIN DESPES DP ON DP.PKEMP = RP.PKEMP "
               "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = "
               "DD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA "
               "WHERE DD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND RP.VALOR > 0 AND E.EMPRESA = ? "
               "AND RP.DTLAN BETWEEN ? AND ? "
               "AND (RP.CHEQN <> 'DESCONTO' OR RP.CHEQN IS NULL) "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 3, 1, 2")
        .arg(colunaDescricao(opcao, "DP.PRODU"));
}

// The net amounts paid from each account and source for the month's payments, in the order of the
// payments (ficha, account, commitment: the key of each), then by account and source as the file
// lists them: the payments of the main query (same filter) with an account. One read of the month
// instead of one query per commitment.
QString sqlMovimentoDespesa(const GenerationRun& run) {
    return QStringLiteral(
               "SELECT DP.FICHA AS CHAVE_FICHA, C.BALCO AS CHAVE_BALCO, RP.PKEMP AS CHAVE_NUMERO, "
               "E.EMPRESA, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " L.FONGRUPO||L.FONCODIGO||L.VINGRUPO AS FONTERECURSO, SUM(RP.VALOR) AS VLRECOLHIMENTO "
               "FROM RATEIO_PAGAMENTO RP INNER JOIN DESPES DP ON DP.PKEMP = RP.PKEMP "
               "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = "
               "DD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "INNER JOIN DESCON_DETALHE L ON L.CONTAD = RP.CONTAD INNER JOIN DESCON H ON H.CONTA = L.CONTA "
               "WHERE DD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND RP.VALOR > 0 AND E.EMPRESA = ? "
               "AND RP.DTLAN BETWEEN ? AND ? AND (RP.CHEQN <> 'DESCONTO' OR RP.CHEQN IS NULL) "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
}

// One of the two passes: receipts ('0', entering the accounts) or payments ('1', leaving them).
struct Passagem {
    QString categoria;
    QString sqlPrincipal;
    QString sqlMovimento;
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

void escreve(GenerationRun& run, const Passagem& p) {
    const RunContext& ctx = run.ctx();
    const int opcao = ctx.options.descrExtra;
    run.setDescrREG(kRegistro10);
    dataset::DataSet& q = run.CdsAux();
    const QVariantList params{ctx.entidade(), ctx.dataIni, ctx.dataFim};
    run.ExecutaSQL(p.sqlPrincipal, params, q);
    // The movements, read alongside the entries in the same order: each entry takes the rows of
    // its key.
    run.setDescrREG(p.registroMovimento);
    run.EcoSQL(p.sqlMovimento, params);
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement mov(run.db(), p.sqlMovimento);
    mov.execute(tx, params);
    const int cFicha = mov.columnIndex(u"CHAVE_FICHA"), cBalco = mov.columnIndex(u"CHAVE_BALCO"),
              cNumero = mov.columnIndex(u"CHAVE_NUMERO"), cEmpresa = mov.columnIndex(u"EMPRESA"),
              cBanco = mov.columnIndex(u"BANCO"), cAgencia = mov.columnIndex(u"AGENCIA"),
              cConta = mov.columnIndex(u"CONTACORRENTE"), cTipoConta = mov.columnIndex(u"TIPOCONTA"),
              cFonte = mov.columnIndex(u"FONTERECURSO"), cValor = mov.columnIndex(u"VLRECOLHIMENTO");
    const auto texto = [&](int coluna) {
        return dataset::values::text(dataset::FieldDef{}, mov.value(coluna));
    };
    bool haMovimento = mov.next();
    run.percorre(q, [&] {
        run.setDescrREG(kRegistro10);
        const QString ficha = q.asString(QStringLiteral("FICHA")).trimmed();
        extras::verificaOrgao(run, ctx.orgao);
        const extras::Classificacao c = extras::classifica(
            run, q.value(QStringLiteral("TIPOLANCAMENTO")), q.value(QStringLiteral("SUBTIPO")),
            q.value(QStringLiteral("DESDOBRASUBTIPO")), ficha, p.textos);
        const QString descricao = funcoes::TiraEnter(q.asString(QStringLiteral("DESCEXTRAORC")));
        verificaDescricao(run, opcao, descricao, ficha);
        const QVariant numero = q.value(QStringLiteral("NREXTRAORCAMENTARIA"));
        const BlocoFormatado cabecalho =
            run.formata(extras::cabecalho(),
                        {ctx.orgao, ctx.unidade, p.categoria, c.tipo, c.subTipo, c.desdobramento, numero});
        run.GravaRegistro(kReg10, {cabecalho, descricao, q.asDecimal(QStringLiteral("VLLANCAMENTO"))});

        run.setDescrREG(p.registroMovimento);
        const QVariant fichaChave = q.value(QStringLiteral("FICHA"));
        const QVariant balco = q.value(QStringLiteral("BALCO"));
        const auto daEntrada = [&] {
            return haMovimento && mov.value(cFicha) == fichaChave && mov.value(cNumero) == numero &&
                   mov.value(cBalco) == balco;
        };
        const QString tipo =
            q.value(QStringLiteral("TIPOLANCAMENTO")).toString().trimmed().rightJustified(2, u'0');
        if (p.categoria == u"1" && !daEntrada() && (tipo == u"01" || tipo == u"04"))
            run.erro(
                QStringLiteral("Movimentação Financeira (Reg.11)"),
                QStringLiteral("Este registro é obrigatória para a Categoria = \"1\" (Despesa) e Tipo "
                               "Lançamento = \"01\" (Depósitos e Consignações) ou \"04\" (Transferências "
                               "Financeiras). PKEMP/Ficha Extra: ") +
                    numero.toString().mid(1, 10).remove(u' ') + u'/' + ficha,
                QString());
        for (; daEntrada(); haMovimento = mov.next()) {
            const IdentidadeConta conta = VerificaTipoContaCorrente(
                run, texto(cTipoConta), texto(cEmpresa), texto(cBanco), texto(cAgencia), texto(cConta));
            const Decimal valor = dataset::values::toDecimal(dataset::FieldDef{}, mov.value(cValor));
            const BlocoFormatado bloco = run.formata(
                extras::contaMovimento(),
                {ctx.unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif, conta.tipoConta});
            run.GravaRegistro(kReg11, {cabecalho, bloco, valor});
            const QString fonte = texto(cFonte).trimmed();
            planejamento::verificaFonteRecurso(run, fonte, extras::resolverFonte());
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), conta, fonte, p.direcao,
                                                      QStringLiteral("EXT"), valor);
            run.GravaRegistro(kReg12, {cabecalho, bloco, fonte, valor});
        }
    });
    mov.close();
    tx.commit();
}

}  // namespace

void ANEXO_II_EXT(GenerationRun& run) {
    if (!run.Criar_Arquivo(kExt))
        return;
    const int opcao = run.ctx().options.descrExtra;
    escreve(run, {QStringLiteral("0"), sqlReceitas(opcao), sqlMovimentoReceita(run), kRegistro11Receitas,
                  QStringLiteral("ENT"), extras::textosReceitaExt()});
    escreve(run, {QStringLiteral("1"), sqlDespesas(opcao), sqlMovimentoDespesa(run), kRegistro11Despesas,
                  QStringLiteral("SAI"), extras::textosDespesaExt()});
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
