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

#include <QHash>

#include <algorithm>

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

// The description comes with each entry (option 1) or with its ficha (the others).
bool descricaoDaEntrada(int opcao) {
    return opcao == 1;
}

// The entity's extra fichas of one side (RECDIS or DESDIS as `D`), carried-over commitments apart,
// with the court type of each: read once, so that the month's rows carry only their keys and values.
QString sqlFichas(const char* tabela, int opcao) {
    return QStringLiteral(
               "SELECT D.FICHA, E.EMPRESA, %1 AS DESCEXTRAORC, TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO "
               "AS SUBTIPO, TE.CODDESDSUBTIPO AS DESDOBRASUBTIPO FROM %2 D "
               "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = D.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA "
               "WHERE D.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND E.EMPRESA = ?")
        .arg(descricaoDaEntrada(opcao) ? QStringLiteral("CAST(NULL AS VARCHAR(1))")
                                       : colunaDescricao(opcao, ""),
             QString::fromLatin1(tabela));
}

// The account and source of every account detail, read once: the movements of an entry are listed
// by them (ORDEM: their rank in that order, equal for details that the file lists as one).
QString sqlContas(const GenerationRun& run) {
    return QStringLiteral(
               "SELECT X.*, DENSE_RANK() OVER (ORDER BY X.BANCO, X.AGENCIA, X.CONTACORRENTE, X.TIPOCONTA, "
               "X.FONTERECURSO) AS ORDEM FROM (SELECT L.CONTAD, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " L.FONGRUPO||L.FONCODIGO||L.VINGRUPO AS FONTERECURSO "
               "FROM DESCON_DETALHE L INNER JOIN DESCON H ON H.CONTA = L.CONTA) X");
}

// The month's receipts on extra fichas (carried-over commitments apart), one row per receipt, in the
// file's order (ficha, then number: an extra ficha has one account). The filter wants the ficha and
// the entity, so they are inner joins: a row not on an extra ficha is dropped at its ficha instead of
// being looked up in every table first. Discounts ("Receita Desc.") move no account.
QString sqlReceitas(int opcao) {
    return QStringLiteral(
               "SELECT REC.FICHA, REC.NLANC AS NUMERO, REC.CONTAD, REC.VAREC AS VALOR, "
               "CAST(NULL AS NUMERIC(18,2)) AS DESCONTO, "
               "CASE WHEN COALESCE(REC.HISTO, '') LIKE 'Receita Desc.%' THEN 0 ELSE 1 END AS MOVIMENTA%1 "
               "FROM RECEIT REC INNER JOIN RECDIS RD ON RD.FICHA = REC.FICHA "
               "INNER JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "WHERE RD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND E.EMPRESA = ? AND REC.VAREC > 0 "
               "AND REC.DTREC BETWEEN ? AND ? ORDER BY REC.FICHA, REC.NLANC")
        .arg(descricaoDaEntrada(opcao) ? QStringLiteral(", ") + colunaDescricao(opcao, "REC.HISTO") +
                                             QStringLiteral(" AS DESCEXTRAORC")
                                       : QString());
}

// The month's payment splits of commitments on extra fichas, in the file's order (ficha, then
// commitment); the entry is the commitment: value plus discounts, its movements the net amounts by
// account and source. The few fichas are joined by a hash of them built once (their key's index left
// aside on purpose), not looked up in their index for each of the month's splits.
QString sqlDespesas(int opcao) {
    return QStringLiteral(
               "SELECT DP.FICHA, RP.PKEMP AS NUMERO, RP.CONTAD, RP.VALOR, RP.DESCO AS DESCONTO, "
               "1 AS MOVIMENTA%1 "
               "FROM RATEIO_PAGAMENTO RP INNER JOIN DESPES DP ON DP.PKEMP = RP.PKEMP "
               "INNER JOIN DESDIS DD ON DD.FICHA + 0 = DP.FICHA INNER JOIN TABEMPRESA E ON E.EMPRESA = "
               "DD.EMPRESA "
               "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
               "WHERE DD.EXTRA = 'S' AND C.BALCO NOT LIKE '3211%' AND RP.VALOR > 0 AND E.EMPRESA = ? "
               "AND RP.DTLAN BETWEEN ? AND ? "
               "AND (RP.CHEQN <> 'DESCONTO' OR RP.CHEQN IS NULL) ORDER BY DP.FICHA, RP.PKEMP")
        .arg(descricaoDaEntrada(opcao) ? QStringLiteral(", ") + colunaDescricao(opcao, "DP.PRODU") +
                                             QStringLiteral(" AS DESCEXTRAORC")
                                       : QString());
}

// An extra ficha as the records take it.
struct FichaExtra {
    QString empresa;
    QString descricao;
    QVariant tipo, subTipo, desdobramento;
};

// An account detail as the records take it, and its place in the order of an entry's movements.
struct ContaDetalhe {
    QString tipoConta, banco, agencia, contaCorrente, fonte;
    qint64 ordem = 0;
};

QHash<qint64, ContaDetalhe> contasDetalhe(GenerationRun& run) {
    QHash<qint64, ContaDetalhe> contas;
    dataset::DataSet& q = run.CdsAux();
    run.ExecutaSQL(sqlContas(run), {}, q);
    for (; !q.eof(); q.next())
        contas.insert(
            q.value(QStringLiteral("CONTAD")).toLongLong(),
            {q.asString(QStringLiteral("TIPOCONTA")), q.asString(QStringLiteral("BANCO")),
             q.asString(QStringLiteral("AGENCIA")), q.asString(QStringLiteral("CONTACORRENTE")),
             q.asString(QStringLiteral("FONTERECURSO")), q.value(QStringLiteral("ORDEM")).toLongLong()});
    q.close();
    return contas;
}

// One of the two passes: receipts ('0', entering the accounts) or payments ('1', leaving them).
struct Passagem {
    QString categoria;
    QString sqlFichas;
    QString sqlMes;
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

// The movements of an entry: the amount of each account and source, in the file's order.
struct MovimentoExtra {
    const ContaDetalhe* conta;
    Decimal valor;
};

void escreve(GenerationRun& run, const Passagem& p, const QHash<qint64, ContaDetalhe>& contas) {
    const RunContext& ctx = run.ctx();
    const int opcao = ctx.options.descrExtra;
    run.setDescrREG(kRegistro10);
    QHash<qint64, FichaExtra> fichas;
    {
        dataset::DataSet& f = run.CdsAux();
        run.ExecutaSQL(p.sqlFichas, {ctx.entidade()}, f);
        for (; !f.eof(); f.next())
            fichas.insert(f.value(QStringLiteral("FICHA")).toLongLong(),
                          {f.asString(QStringLiteral("EMPRESA")),
                           funcoes::TiraEnter(f.asString(QStringLiteral("DESCEXTRAORC"))),
                           f.value(QStringLiteral("TIPOLANCAMENTO")), f.value(QStringLiteral("SUBTIPO")),
                           f.value(QStringLiteral("DESDOBRASUBTIPO"))});
        f.close();
    }
    // The month's rows, read once in the file's order: the rows of an entry are summed as they come.
    const QVariantList params{ctx.entidade(), ctx.dataIni, ctx.dataFim};
    run.EcoSQL(p.sqlMes, params);
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement q(run.db(), p.sqlMes);
    q.execute(tx, params);
    const int cFicha = q.columnIndex(u"FICHA"), cNumero = q.columnIndex(u"NUMERO"),
              cConta = q.columnIndex(u"CONTAD"), cValor = q.columnIndex(u"VALOR"),
              cDesconto = q.columnIndex(u"DESCONTO"), cMovimenta = q.columnIndex(u"MOVIMENTA"),
              cDescricao = q.columnIndex(u"DESCEXTRAORC");
    const auto decimal = [&](int coluna) {
        return dataset::values::toDecimal(dataset::FieldDef{}, q.value(coluna));
    };
    run.setTotalRegistros(0);
    QList<MovimentoExtra> movimentos;
    bool haLinha = q.next();
    while (haLinha) {
        const qint64 fichaChave = q.value(cFicha).toLongLong();
        const QVariant numero = q.value(cNumero);
        const QString descricaoEntrada =
            cDescricao < 0
                ? QString()
                : funcoes::TiraEnter(dataset::values::text(dataset::FieldDef{}, q.value(cDescricao)));
        Decimal valor;
        movimentos.clear();
        for (; haLinha && q.value(cFicha).toLongLong() == fichaChave && q.value(cNumero) == numero;
             haLinha = q.next()) {
            const Decimal bruto = decimal(cValor);
            valor += q.isNull(cDesconto) ? bruto : bruto + decimal(cDesconto);
            if (q.value(cMovimenta).toInt() == 0 || q.isNull(cConta))
                continue;
            const auto conta = contas.constFind(q.value(cConta).toLongLong());
            if (conta == contas.cend())
                continue;
            const auto mesma =
                std::find_if(movimentos.begin(), movimentos.end(),
                             [&](const MovimentoExtra& m) { return m.conta->ordem == conta->ordem; });
            if (mesma != movimentos.end())
                mesma->valor += bruto;
            else
                movimentos.append({&*conta, bruto});
        }
        std::sort(movimentos.begin(), movimentos.end(), [](const MovimentoExtra& a, const MovimentoExtra& b) {
            return a.conta->ordem < b.conta->ordem;
        });

        const FichaExtra& fe = fichas[fichaChave];
        run.setDescrREG(kRegistro10);
        const QString ficha = QString::number(fichaChave);
        extras::verificaOrgao(run, ctx.orgao);
        const extras::Classificacao c =
            extras::classifica(run, fe.tipo, fe.subTipo, fe.desdobramento, ficha, p.textos);
        const QString& descricao = cDescricao < 0 ? fe.descricao : descricaoEntrada;
        verificaDescricao(run, opcao, descricao, ficha);
        const BlocoFormatado cabecalho =
            run.formata(extras::cabecalho(),
                        {ctx.orgao, ctx.unidade, p.categoria, c.tipo, c.subTipo, c.desdobramento, numero});
        run.GravaRegistro(kReg10, {cabecalho, descricao, valor});

        run.setDescrREG(p.registroMovimento);
        const QString tipo = fe.tipo.toString().trimmed().rightJustified(2, u'0');
        if (p.categoria == u"1" && movimentos.isEmpty() && (tipo == u"01" || tipo == u"04"))
            run.erro(
                QStringLiteral("Movimentação Financeira (Reg.11)"),
                QStringLiteral("Este registro é obrigatória para a Categoria = \"1\" (Despesa) e Tipo "
                               "Lançamento = \"01\" (Depósitos e Consignações) ou \"04\" (Transferências "
                               "Financeiras). PKEMP/Ficha Extra: ") +
                    numero.toString().mid(1, 10).remove(u' ') + u'/' + ficha,
                QString());
        for (const MovimentoExtra& m : movimentos) {
            const ContaDetalhe& d = *m.conta;
            const IdentidadeConta conta =
                VerificaTipoContaCorrente(run, d.tipoConta, fe.empresa, d.banco, d.agencia, d.contaCorrente);
            const BlocoFormatado bloco = run.formata(
                extras::contaMovimento(),
                {ctx.unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif, conta.tipoConta});
            run.GravaRegistro(kReg11, {cabecalho, bloco, m.valor});
            const QString fonte = d.fonte.trimmed();
            planejamento::verificaFonteRecurso(run, fonte, extras::resolverFonte());
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), conta, fonte, p.direcao,
                                                      QStringLiteral("EXT"), m.valor);
            run.GravaRegistro(kReg12, {cabecalho, bloco, fonte, m.valor});
        }
        run.avancaProgresso();
    }
    q.close();
    tx.commit();
}

}  // namespace

void ANEXO_II_EXT(GenerationRun& run) {
    if (!run.Criar_Arquivo(kExt))
        return;
    const int opcao = run.ctx().options.descrExtra;
    run.setDescrREG(kRegistro10);
    const QHash<qint64, ContaDetalhe> contas = contasDetalhe(run);
    escreve(run,
            {QStringLiteral("0"), sqlFichas("RECDIS", opcao), sqlReceitas(opcao), kRegistro11Receitas,
             QStringLiteral("ENT"), extras::textosReceitaExt()},
            contas);
    escreve(run,
            {QStringLiteral("1"), sqlFichas("DESDIS", opcao), sqlDespesas(opcao), kRegistro11Despesas,
             QStringLiteral("SAI"), extras::textosDespesaExt()},
            contas);
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
