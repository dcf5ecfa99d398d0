// REC: the month's revenue per court rubric (updated forecast, month, up to the month's end), with
// the bank accounts that received it and their sources of funds.
#include "generator/budget/BudgetWriters.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/ContaCorrente.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "shell/Funcoes.h"

#include <QHash>

#include <map>

namespace karvo::generator {

using enum RetKind;

namespace {

// Organ, unit and rubric: the key every record of a rubric repeats.
const Campos kRubrica{campo(QStringLiteral("Código do Órgão"), N, 2),
                      campo(QStringLiteral("Código da Unidade"), N, 2),
                      campo(QStringLiteral("Rubrica da Receita"), CPFSemPontos, 9)};
// The account of records 11 and 12.
const Campos kConta{campo(QStringLiteral("Banco"), N, 3), campo(QStringLiteral("Agência"), N, 4),
                    campo(QStringLiteral("Conta Corrente"), N, 12),
                    campo(QStringLiteral("Dígito Verificador"), S, 1),
                    campo(QStringLiteral("Tipo de Conta"), N, 2)};

// Record 10: the rubric, its name, updated forecast, month's and accumulated revenue.
const RecordLayout kReg10{"10",
                          {bloco(kRubrica), campo(QStringLiteral("Nome da Receita"), S, 100),
                           campo(QStringLiteral("Valor Previsto Atualizado"), V, 13),
                           campo(QStringLiteral("Valor Arrecadado no Mês"), V, 13),
                           campo(QStringLiteral("Valor Arrecadado Acumulado"), V, 13)}};
// Record 11: the month's revenue of the rubric received in one account.
const RecordLayout kReg11{
    "11", {bloco(kRubrica), bloco(kConta), campo(QStringLiteral("Valor Recolhido"), V, 13), emBranco(104)}};
// Record 12: the part of it of one source of funds.
const RecordLayout kReg12{"12",
                          {bloco(kRubrica), bloco(kConta), campo(QStringLiteral("Fonte de Recursos"), N, 6),
                           campo(QStringLiteral("Valor da Fonte de Recursos"), V, 13), emBranco(98)}};
const FileLayout kRec{"REC", {&kReg10, &kReg11, &kReg12}};

const QString kTitulo10 = QStringLiteral("10 - Detalhamento das Receitas do Mês");
const QString kTitulo11 = QStringLiteral("11 – Conta Bancária/Caixa Destino");

// Entries of the month on an accounting code "95..." that name no deduction ficha. Here and below
// the month is a date range (its first and last days), so that the dates' indexes serve it.
const QString kDeducoesSemFicha = QStringLiteral(
    "SELECT DISTINCT RC.NLANC FROM RECEIT RC LEFT JOIN RECDIS RD ON RD.FICHA = RC.FICHA "
    "LEFT JOIN RECTAB C ON C.CODRE = RD.CODRE WHERE SUBSTRING(RD.CODRE FROM 1 FOR 2) = '95' "
    "AND RD.EMPRESA = ? AND RC.DTLAN BETWEEN ? AND ? AND RD.EXTRA = 'N' "
    "AND C.TIPO = 'A' AND RC.FICHADEDUZ IS NULL ORDER BY 1");

// The month's revenue entries by the first 8 characters of their ficha's rubric (journal links).
const QString kLancamentosDoMes = QStringLiteral(
    "SELECT R.NLANC, CAST(SUBSTRING(D.COD_MS FROM 1 FOR 8) AS VARCHAR(8)) AS COD_MS FROM RECEIT R "
    "INNER JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.DTREC BETWEEN ? AND ? AND R.VAREC <> 0 "
    "AND D.EMPRESA = ? ORDER BY R.NLANC");

// The updated forecast of the entity's analytic revenue fichas: the ficha's own, or else the sum of
// its budget rows (as the revenue-by-level procedure gives it, without the procedure's sums of
// every ficha's receipts, which the file does not use).
const QString kPrevisao = QStringLiteral(
    "SELECT B.EMPRESA, B.TIPO_TCE, CAST(SUBSTRING(B.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) AS RUBRICA, "
    "SUM(COALESCE(CAST(COALESCE(B.ORCADA_ATUAL, (SELECT COALESCE(SUM(O.TOTOR), 0) FROM RECORC O "
    "WHERE O.FICHA = B.FICHA)) AS NUMERIC(14,2)), 0)) AS VALOR "
    "FROM RECDIS B LEFT JOIN RECTAB C ON C.CODRE = B.CODRE "
    "WHERE B.EXTRA = 'N' AND C.TIPO = 'A' AND B.EMPRESA = ? GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");

// The revenue of a period (%1): positive entries of revenue rubrics, negative entries of deduction
// rubrics, and the negative entries of rubrics "1328..." under the deduction rubric "9" + 9 characters
// (PARTE 1, after a rubric of the same text of the first kind). The period's entries are summed by
// ficha and sign first, so that each ficha's rubric is looked up once, not once per entry.
const QString kArrecadacao = QStringLiteral(
    "SELECT CASE WHEN X.NEGATIVO = 1 AND SUBSTRING(A.COD_MS FROM 1 FOR 4) = '1328' "
    "THEN CAST('9' || SUBSTRING(A.COD_MS FROM 1 FOR 9) AS VARCHAR(10)) "
    "ELSE CAST(SUBSTRING(A.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) END AS RUBRICA, SUM(X.VALOR) AS VALOR, "
    "CASE WHEN X.NEGATIVO = 1 AND SUBSTRING(A.COD_MS FROM 1 FOR 4) = '1328' THEN 1 ELSE 0 END AS PARTE "
    "FROM (SELECT R.FICHA, CASE WHEN R.VAREC < 0 THEN 1 ELSE 0 END AS NEGATIVO, "
    "SUM(COALESCE(CAST(R.VAREC AS NUMERIC(14,2)), 0)) AS VALOR FROM RECEIT R WHERE %1 AND R.VAREC <> 0 "
    "GROUP BY 1, 2) X "
    "INNER JOIN RECDIS A ON A.FICHA = X.FICHA INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA WHERE A.EXTRA = 'N' AND C.EMPRESA = ? "
    "AND ((SUBSTRING(A.COD_MS FROM 1 FOR 1) <> '9' AND X.NEGATIVO = 0) OR "
    "(SUBSTRING(A.COD_MS FROM 1 FOR 1) = '9' AND X.NEGATIVO = 1) OR "
    "(SUBSTRING(A.COD_MS FROM 1 FOR 4) = '1328' AND X.NEGATIVO = 1)) GROUP BY 1, 3 ORDER BY 1, 3");

// The year to date by rubric and part, in the order the query above gives (rubric as the base
// orders it, part 0 first). The year is read a month at a time and summed here, so that the base
// sorts a month's entries, never the year's: the sums add up across months, as each ficha's rubric
// and part depend only on the ficha and the entry's sign.
struct ChaveDoAcumulado {
    QString rubrica;  // without trailing blanks: the base groups it so
    int parte = 0;
};
struct OrdemDoAcumulado {
    bool operator()(const ChaveDoAcumulado& a, const ChaveDoAcumulado& b) const {
        if (const int c = textoDaBase::compara(a.rubrica, b.rubrica); c != 0)
            return c < 0;
        return a.parte < b.parte;
    }
};
using AcumuladoDoAno = std::map<ChaveDoAcumulado, Decimal, OrdemDoAcumulado>;

// Adds the rows of one period of kArrecadacao; a row of zero still counts, as in the base's group.
void somaAoAcumulado(AcumuladoDoAno& acumulado, const dataset::DataSet& q) {
    ChaveDoAcumulado chave{textoDaBase::semBrancosAoFim(q.asString(QStringLiteral("RUBRICA"))),
                           q.value(QStringLiteral("PARTE")).toInt()};
    acumulado[std::move(chave)] += funcoes::VarToDecimal(q.value(QStringLiteral("VALOR")));
}

// The month's revenue per rubric, account and source of funds (read once), in the order of its
// grouping, so that records 11 and 12 come in the same order from run to run; the rubrics as above,
// the month's entries summed by ficha, account and sign first. Entries whose history begins
// "Receita Desc." are left out of the amount: they are summed alike by a second read of the month
// (`descontos`), few rows, and taken off here, so that the sort of the month's entries does not
// carry every entry's history.
QString contasDoMes(const GenerationRun& run, bool descontos) {
    const QString deducao1328 =
        QStringLiteral("G.NEGATIVO = 1 AND SUBSTRING(B.COD_MS FROM 1 FOR 4) = '1328'");
    return QStringLiteral("SELECT CASE WHEN ") + deducao1328 +
           QStringLiteral(
               " THEN CAST('9' || SUBSTRING(B.COD_MS FROM 1 FOR 9) AS VARCHAR(10)) "
               "ELSE CAST(SUBSTRING(B.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) END AS RUBRICA, B.EMPRESA, ") +
           PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " L.FONGRUPO||L.FONCODIGO||L.VINGRUPO AS CODFONTRECURSOS, "
               "SUM(G.VALOR) AS VLRECOLHIMENTORETENCAO, CASE WHEN ") +
           deducao1328 +
           QStringLiteral(
               " THEN 1 ELSE 0 END AS PARTE FROM (SELECT R.FICHA, R.CONTAD, "
               "CASE WHEN R.VAREC < 0 THEN 1 ELSE 0 END AS NEGATIVO, SUM(R.VAREC) AS VALOR FROM RECEIT R "
               "WHERE R.DTLAN BETWEEN ? AND ? AND R.VAREC <> 0") +
           (descontos
                ? QStringLiteral(" AND SUBSTRING(COALESCE(R.HISTO, '') FROM 1 FOR 13) = 'Receita Desc.'")
                : QString()) +
           QStringLiteral(
               " GROUP BY 1, 2, 3) G LEFT JOIN RECDIS B ON B.FICHA = G.FICHA "
               "LEFT JOIN RECTAB C ON C.CODRE = B.CODRE LEFT JOIN DESCON_DETALHE L ON L.CONTAD = G.CONTAD "
               "LEFT JOIN DESCON H ON H.CONTA = L.CONTA WHERE B.EMPRESA = ? "
               "AND ((SUBSTRING(B.COD_MS FROM 1 FOR 1) <> '9' AND G.NEGATIVO = 0) OR "
               "(SUBSTRING(B.COD_MS FROM 1 FOR 1) = '9' AND G.NEGATIVO = 1) OR "
               "(SUBSTRING(B.COD_MS FROM 1 FOR 4) = '1328' AND G.NEGATIVO = 1)) "
               "AND B.EXTRA = 'N' AND C.TIPO = 'A' GROUP BY 1, 2, 3, 4, 5, 6, 7, 9 ORDER BY 1, 2, 3, 4, 5, "
               "6, 7, 9");
}

// The staging of the file: rubrics in the order they first appear, each with its accounts in the
// order they first appear, each with its sources.
struct Fonte {
    QString codigo;
    Decimal valor;
};
struct Conta {
    IdentidadeConta id;
    Decimal valor;
    QList<Fonte> fontes;
};
struct Rubrica {
    QString codigo;
    QString nome;
    Decimal previsto, mes, acumulado;
    QList<Conta> contas;
};

class Receitas {
  public:
    Rubrica& rubrica(const QString& codigo) {
        const auto it = m_indice.constFind(codigo);
        if (it != m_indice.cend())
            return m_rubricas[*it];
        m_indice.insert(codigo, m_rubricas.size());
        m_rubricas.append(Rubrica{codigo, QString(), Decimal(), Decimal(), Decimal(), {}});
        return m_rubricas.last();
    }
    const QList<Rubrica>& rubricas() const { return m_rubricas; }

  private:
    QList<Rubrica> m_rubricas;
    QHash<QString, qsizetype> m_indice;
};

Conta& conta(Rubrica& r, const IdentidadeConta& id) {
    for (Conta& c : r.contas)
        if (c.id == id)
            return c;
    r.contas.append(Conta{id, Decimal(), {}});
    return r.contas.last();
}

void somaFonte(Conta& c, const QString& codigo, const Decimal& valor) {
    for (Fonte& f : c.fontes)
        if (f.codigo == codigo) {
            f.valor += valor;
            return;
        }
    c.fontes.append(Fonte{codigo, valor});
}

bool deducao(const QString& rubrica) {
    return rubrica.startsWith(u'9');
}

// A deduction rubric's amounts come negative: they are reported positive.
Decimal comSinal(const QString& rubrica, const Decimal& valor) {
    return deducao(rubrica) ? -valor : valor;
}

// The source-of-funds checks of an account row, the first that fails reported.
void verificaFonte(GenerationRun& run, const QString& fonte, const QString& contaCorrente) {
    const QString campoGrupo = QStringLiteral("Código do Grupo da Fonte Recursos");
    if (fonte.trimmed().isEmpty()) {
        run.erro(campoGrupo,
                 QStringLiteral("Os códigos das Fontes de Recursos da Conta \"") + contaCorrente +
                     QStringLiteral("\" precisam ser todos informados."),
                 QStringLiteral("VORNIS > Conta Corrente > Manutenção"));
        return;
    }
    const QString grupo = fonte.left(1);
    if (!codigosTce::grupoFonteAceito(grupo)) {
        run.erro(campoGrupo,
                 QStringLiteral("O código do Grupo das Fontes de Recursos \"") + grupo +
                     QStringLiteral("\" não existe na tabela oficial do TCE"),
                 QString());
        return;
    }
    const QString especificacao = fonte.mid(1, 2);
    if (!tabelasTce(run).Valida_Campos_Arquivos(especificacao, QStringLiteral("F")))
        run.erro(
            QStringLiteral("Código da Especificação da Fonte Recursos"),
            QStringLiteral("O código da Especificação da Fonte de Recursos  \"") + especificacao +
                QStringLiteral("\" não existe na tabela oficial do TCE"),
            QStringLiteral("Analise as Contas Bancárias e seus Cód. de Fontes de Recursos. Precisam ser "
                           "válidos conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout."));
}

// The grouping columns of an account row of the month, as the base compares them (trailing blanks
// do not count, null only equals null).
QString chaveDaConta(const dataset::DataSet& c) {
    static const QStringList colunas{QStringLiteral("RUBRICA"),         QStringLiteral("EMPRESA"),
                                     QStringLiteral("BANCO"),           QStringLiteral("AGENCIA"),
                                     QStringLiteral("CONTACORRENTE"),   QStringLiteral("TIPOCONTA"),
                                     QStringLiteral("CODFONTRECURSOS"), QStringLiteral("PARTE")};
    QString chave;
    for (const QString& coluna : colunas) {
        const QVariant v = c.value(coluna);
        chave += v.isNull() ? QString(QChar(0)) : textoDaBase::semBrancosAoFim(v.toString());
        chave += QChar(0x1f);
    }
    return chave;
}

// One account row of the month (less its discounts): checked, merged under its rubric and
// registered in the bank-balance comparison.
void somaConta(GenerationRun& run, Rubrica& r, const dataset::DataSet& c,
               const QHash<QString, Decimal>& descontos) {
    const QString contaCorrente = c.asString(QStringLiteral("CONTACORRENTE"));
    const IdentidadeConta id = VerificaTipoContaCorrente(
        run, c.asString(QStringLiteral("TIPOCONTA")), c.asString(QStringLiteral("EMPRESA")),
        c.asString(QStringLiteral("BANCO")), c.asString(QStringLiteral("AGENCIA")), contaCorrente);
    Decimal recolhido = funcoes::VarToDecimal(c.value(QStringLiteral("VLRECOLHIMENTORETENCAO")));
    if (!descontos.isEmpty())
        if (const auto it = descontos.constFind(chaveDaConta(c)); it != descontos.cend())
            recolhido -= *it;
    const Decimal valor = comSinal(r.codigo, recolhido);
    Conta& destino = conta(r, id);
    destino.valor += valor;
    const QString fonte = c.asString(QStringLiteral("CODFONTRECURSOS"));
    verificaFonte(run, fonte, contaCorrente);
    run.registries().GravarARQ_FR_Comparativo(
        run, QString(), QString(), id, fonte,
        deducao(r.codigo) ? QStringLiteral("SAI") : QStringLiteral("ENT"), QStringLiteral("REC"), valor);
    somaFonte(destino, fonte, valor);
}

}  // namespace

void ANEXO_II_REC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kRec))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kTitulo10);
    // The court's revenue table is read first: without it the run ends before any record.
    tabelasTce(run).rubricaReceita(QString());

    dataset::DataSet& q = run.CdsAux();
    run.ExecutaSQL(kDeducoesSemFicha, {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    for (; !q.eof(); q.next())
        run.advertencia(
            QStringLiteral("Codigo de Dedução"),
            QStringLiteral("O Nº Lançto de Receita: \"") + q.asString(QStringLiteral("NLANC")) +
                QStringLiteral("\" esta sem informar a Ficha de Dedução."),
            QStringLiteral("VORNIS > Receitas > Lançamentos > Campo \"Retenção Referente a Ficha de "
                           "Receita\""));

    QHash<QString, QVariantList> lancamentos;
    if (ctx.options.gerarPlanoConta) {
        run.ExecutaSQL(kLancamentosDoMes, {ctx.dataIni, ctx.dataFim, ctx.entidade()}, q);
        for (; !q.eof(); q.next())
            lancamentos[q.asString(QStringLiteral("COD_MS"))] << q.value(QStringLiteral("NLANC"));
    }

    Receitas receitas;
    const auto verificada = [&](const QString& codigo, const Decimal& valor) -> Rubrica& {
        Rubrica& r = receitas.rubrica(codigo);
        r.nome = planejamento::descricaoRubrica(run, codigo, valor);
        return r;
    };

    run.ExecutaSQL(kPrevisao, {ctx.entidade()}, q);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.asString(QStringLiteral("RUBRICA")).trimmed();
        const Decimal valor = comSinal(codigo, funcoes::VarToDecimal(q.value(QStringLiteral("VALOR"))));
        verificada(codigo, valor).previsto += valor;
    }

    // The year to date from 1 January, a month at a time, the first month also taking whatever is
    // dated before it; the month's own rows serve for its month when they cover all of it.
    const int ultimoMes = ctx.dataFim.month();
    const int ano = ctx.dataFim.year();
    const bool mesInteiro = ultimoMes > 1 && ctx.dataIni == QDate(ano, ultimoMes, 1);
    AcumuladoDoAno acumulado;

    const QString doPeriodo = kArrecadacao.arg(QStringLiteral("R.DTLAN BETWEEN ? AND ?"));
    run.ExecutaSQL(doPeriodo, {ctx.dataIni, ctx.dataFim, ctx.entidade()}, q);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.asString(QStringLiteral("RUBRICA")).trimmed();
        const Decimal valor = comSinal(codigo, funcoes::VarToDecimal(q.value(QStringLiteral("VALOR"))));
        verificada(codigo, valor).mes += valor;
        if (mesInteiro)
            somaAoAcumulado(acumulado, q);
    }

    dataset::DataSet& contas = run.CdsAux(2);
    QHash<QString, Decimal> descontos;
    run.ExecutaSQL(contasDoMes(run, true), {ctx.dataIni, ctx.dataFim, ctx.entidade()}, contas);
    for (; !contas.eof(); contas.next())
        descontos.insert(chaveDaConta(contas),
                         funcoes::VarToDecimal(contas.value(QStringLiteral("VLRECOLHIMENTORETENCAO"))));
    run.ExecutaSQL(contasDoMes(run, false), {ctx.dataIni, ctx.dataFim, ctx.entidade()}, contas);
    QHash<QString, QList<int>> contasPorRubrica;
    for (; !contas.eof(); contas.next())
        contasPorRubrica[contas.asString(QStringLiteral("RUBRICA")).trimmed()] << contas.recNo();

    for (int m = 1; m <= (mesInteiro ? ultimoMes - 1 : ultimoMes); ++m) {
        const QDate fim = m == ultimoMes ? ctx.dataFim : QDate(ano, m, 1).addMonths(1).addDays(-1);
        if (m == 1)
            run.ExecutaSQL(kArrecadacao.arg(QStringLiteral("R.DTLAN <= ?")), {fim, ctx.entidade()}, q);
        else
            run.ExecutaSQL(doPeriodo, {QDate(ano, m, 1), fim, ctx.entidade()}, q);
        for (; !q.eof(); q.next())
            somaAoAcumulado(acumulado, q);
    }

    // Each rubric and part with its year's total, as one row of the year's query would give it.
    run.setTotalRegistros(static_cast<int>(acumulado.size()));
    for (const auto& [chave, total] : acumulado) {
        const QString codigo = chave.rubrica.trimmed();
        const Decimal valor = comSinal(codigo, total);
        Rubrica& r = verificada(codigo, valor);
        r.acumulado += valor;
        // Taken once: a rubric that two rows of the union give has its accounts merged once.
        for (const int row : contasPorRubrica.take(codigo)) {
            contas.moveTo(row);
            somaConta(run, r, contas, descontos);
        }
        run.avancaProgresso();
    }
    contas.close();

    for (const Rubrica& r : receitas.rubricas()) {
        // A rubric with a forecast only is not reported.
        if (r.mes.isZero() && r.acumulado.isZero())
            continue;
        run.setDescrREG(kTitulo10);
        const BlocoFormatado chave = run.formata(kRubrica, {ctx.orgao, ctx.unidade, r.codigo});
        run.GravaRegistro(kReg10, {chave, r.nome, r.previsto, r.mes, r.acumulado});
        for (const QVariant& nlanc : lancamentos.value(r.codigo.left(8)))
            run.registries().GravaLNC(run, CriterioLnc::receita(nlanc), QStringLiteral("01"), 15);
        run.setDescrREG(kTitulo11);
        for (const Conta& c : r.contas) {
            const BlocoFormatado daConta =
                run.formata(kConta, {c.id.banco, c.id.agencia, c.id.contaCor, c.id.digVerif, c.id.tipoConta});
            run.GravaRegistro(kReg11, {chave, daConta, c.valor});
            for (const Fonte& f : c.fontes)
                run.GravaRegistro(kReg12, {chave, daConta, f.codigo, f.valor});
        }
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
