// ARE: the month's revenue annulments per court rubric, with the accounts they left and their
// sources of funds.
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/MesDeCadaAno.h"
#include "generator/validators/ContaCorrente.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "shell/Funcoes.h"

#include <QHash>

namespace karvo::generator {

using enum RetKind;

namespace {

// Organ, unit and rubric: the key every record of a rubric repeats.
const Campos kRubrica{campo(QStringLiteral("Código do Órgão"), N, 2),
                      campo(QStringLiteral("Código da Unidade"), N, 2),
                      ultimosDigitos(QStringLiteral("Rubrica da Receita"), 9)};
// The account of records 11 and 12.
const Campos kConta{campo(QStringLiteral("Banco"), N, 3), campo(QStringLiteral("Agência"), N, 4),
                    campo(QStringLiteral("Conta Corrente"), N, 12),
                    campo(QStringLiteral("Dígito Verificador"), S, 1),
                    campo(QStringLiteral("Tipo de Conta"), N, 2)};

// Record 10: the rubric's annulled revenue and its description.
const RecordLayout kReg10{"10",
                          {bloco(kRubrica), campo(QStringLiteral("Valor Anulado"), V, 13),
                           campo(QStringLiteral("Especificação"), S, 255)}};
// Record 11: the part annulled from one account.
const RecordLayout kReg11{
    "11", {bloco(kRubrica), bloco(kConta), campo(QStringLiteral("Valor Anulado"), V, 13), emBranco(233)}};
// Record 12: the same account with its source of funds.
const RecordLayout kReg12{"12",
                          {bloco(kRubrica), bloco(kConta), campo(QStringLiteral("Fonte de Recursos"), N, 6),
                           campo(QStringLiteral("Valor Anulado"), V, 13), emBranco(227)}};
const FileLayout kAre{"ARE", {&kReg10, &kReg11, &kReg12}};

const QString kTitulo10 = QStringLiteral("10 – Detalhamento das Anulações de Receitas");
const QString kTitulo11 =
    QStringLiteral("Registro 11 – Movimentação Financeira da Anulação da Receita por Conta");
const QString kTitulo12 =
    QStringLiteral("Registro 12 – Detalhamento da Movimentação da Receita por Fontes de Recursos");

// The negative entries of the month (whatever their year) on revenue rubrics, deductions and
// rubrics "1328..." excepted; %1 stands for the month's dates in each year (mesDaReceita).
const QString kOrigem = QStringLiteral(
    "FROM RECEIT R LEFT JOIN RECDIS A ON A.FICHA = R.FICHA INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA INNER JOIN DESCON H ON H.CONTA = R.CONTA "
    "WHERE A.EXTRA = 'N' AND C.EMPRESA = ? AND (%1) AND R.VAREC < 0 "
    "AND SUBSTRING(A.COD_MS FROM 1 FOR 1) <> '9' AND SUBSTRING(A.COD_MS FROM 1 FOR 4) <> '1328' ");

// The run's month in every year the revenue has entries of (one, or a few), as date ranges the
// date index reads.
MesDeCadaAno mesDaReceita(GenerationRun& run, int mes) {
    dataset::DataSet& primeira = run.CdsAux(3);
    MesDeCadaAno faixas = mesDeCadaAno(QStringLiteral("R.DTLAN"), mes, [&](const QDate& desde) {
        run.ExecutaSQL(
            QStringLiteral("SELECT FIRST 1 R.DTLAN FROM RECEIT R WHERE R.DTLAN >= ? ORDER BY R.DTLAN"),
            {desde}, primeira);
        return primeira.eof() ? QDate() : primeira.value(QStringLiteral("DTLAN")).toDate();
    });
    primeira.close();
    return faixas;
}

// One row per rubric (however many revenue codes carry it).
const QString kRubricas = QStringLiteral(
    "SELECT C.EMPRESA, CAST(SUBSTRING(A.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) AS RUBRICA, "
    "SUM(COALESCE(CAST(R.VAREC AS NUMERIC(14,2)), 0)) AS VLARRECADADOMES ");

// Per rubric, account and source, in the order of the grouping.
QString contasDoMes(const GenerationRun& run, const MesDeCadaAno& mes) {
    return QStringLiteral(
               "SELECT CAST(SUBSTRING(A.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) AS RUBRICA, C.EMPRESA, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " H.FONGRUPO||H.FONCODIGO||H.VINGRUPO AS CODFONTERECURSO, "
               "SUM(COALESCE(CAST(R.VAREC AS NUMERIC(14,2)), 0)) AS VLARRECADADOMES ") +
           kOrigem.arg(mes.condicao) +
           QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

}  // namespace

// One record 10 per rubric with annulments, then per account and source a record 11 and its 12.
// Amounts are written positive.
void ANEXO_II_ARE(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAre))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kTitulo10);
    TabelasTce& tabelas = tabelasTce(run);
    // The court's revenue table is read first: without it the run ends before any record.
    tabelas.rubricaReceita(QString());
    run.avancaProgresso();

    // The accounts of every rubric, read once.
    dataset::DataSet& contas = run.CdsAux(2);
    const MesDeCadaAno mes = mesDaReceita(run, ctx.mesNum());
    run.ExecutaSQL(contasDoMes(run, mes), QVariantList{ctx.entidade()} + mes.params, contas);
    QHash<QString, QList<int>> contasPorRubrica;
    for (; !contas.eof(); contas.next())
        contasPorRubrica[contas.asString(QStringLiteral("RUBRICA")).trimmed()] << contas.recNo();

    dataset::DataSet& q =
        run.ExecutaSQL(kRubricas + kOrigem.arg(mes.condicao) + QStringLiteral("GROUP BY 1, 2 ORDER BY 1, 2"),
                       QVariantList{ctx.entidade()} + mes.params);
    run.percorre(q, [&] {
        run.setDescrREG(kTitulo10);
        const QString rubrica = q.asString(QStringLiteral("RUBRICA")).trimmed();
        const std::optional<RubricaReceita> r = tabelas.rubricaReceita(rubrica);
        const QString descricao = r ? r->especificacao.trimmed() : QString();
        if (descricao.isEmpty())
            run.erro(QStringLiteral("Especificação"),
                     QStringLiteral("A especificação da receita é de preenchimento obrigatório"), QString());
        const BlocoFormatado chave = run.formata(kRubrica, {ctx.orgao, ctx.unidade, rubrica});
        run.GravaRegistro(
            kReg10,
            {chave, funcoes::VarToDecimal(q.value(QStringLiteral("VLARRECADADOMES"))).abs(), descricao});

        for (const int row : contasPorRubrica.value(rubrica)) {
            contas.moveTo(row);
            run.setDescrREG(kTitulo11);
            const QString contaCorrente = contas.asString(QStringLiteral("CONTACORRENTE"));
            const IdentidadeConta id = VerificaTipoContaCorrente(
                run, contas.asString(QStringLiteral("TIPOCONTA")), contas.asString(QStringLiteral("EMPRESA")),
                contas.asString(QStringLiteral("BANCO")), contas.asString(QStringLiteral("AGENCIA")),
                contaCorrente);
            const Decimal valor =
                funcoes::VarToDecimal(contas.value(QStringLiteral("VLARRECADADOMES"))).abs();
            const BlocoFormatado conta =
                run.formata(kConta, {id.banco, id.agencia, id.contaCor, id.digVerif, id.tipoConta});
            run.GravaRegistro(kReg11, {chave, conta, valor});
            run.setDescrREG(kTitulo12);
            const QString fonte = contas.asString(QStringLiteral("CODFONTERECURSO"));
            VerificaFonteRecurso(run, fonte, contaCorrente);
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), id, fonte,
                                                      QStringLiteral("SAI"), QStringLiteral("ARE"), valor);
            run.GravaRegistro(kReg12, {chave, conta, fonte, valor});
        }
    });
    contas.close();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
