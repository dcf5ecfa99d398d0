// The checks of the sources of funds: court codes of fichas and accounts, the source allowed for
// each revenue nature, and budget fichas against execution fichas.
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/engine/GenerationRun.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "shell/Funcoes.h"

namespace karvo::generator {
namespace {

// Category under which every finding of the three checks below is filed, both through achado and
// logContado.
const QString kFonteDeRecurso = QStringLiteral("FonteDeRecurso");

// Binds the data set to the run's connection and sets the SQL and its parameters before opening,
// so the parameter list must follow the order of the "?" placeholders in the text.
void abrir(GenerationRun& run, dataset::DataSet& ds, const QString& sql, const QVariantList& params) {
    ds.setConnection(&run.db());
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.open();
}

// Fields are read trimmed, so padding in the database neither breaks the code comparisons nor
// shows up in the messages.
QString texto(const dataset::DataSet& ds, const char* field) {
    return ds.asString(QString::fromLatin1(field)).trimmed();
}

// The kinds of item of the code check, numbered in the order of their names ('Conta Corrente',
// 'Ficha de DESPESA no Orçamento', 'Ficha de DESPESA no VORNIS').
struct TipoItem {
    // Shown whole in the description, and its first five characters ("Conta" or "Ficha") name the
    // item's number there.
    QString nome;
    // Menu path that the advice of each finding is appended to.
    QString caminho;
};

// The kind is the constant TIPO of the query below: 1 for accounts, 2 for budget fichas, and any
// other value falls to execution fichas.
TipoItem tipoItem(int kind) {
    switch (kind) {
        case 1:
            return {QStringLiteral("Conta Corrente"),
                    QStringLiteral("Acesse VORNIS > Conta Corrente > Manutencao > ")};
        case 2:
            return {QStringLiteral("Ficha de DESPESA no Orçamento"),
                    QStringLiteral("Acesse Orcamento > Despesa > Orcamento da Despesa > ")};
        default:
            return {QStringLiteral("Ficha de DESPESA no VORNIS"),
                    QStringLiteral("Acesse VORNIS > Despesa > Fichas da Despesa > Manutencao de Ficha > ")};
    }
}

// A code as an integer, 0 when empty or not a number.
int numero(const QString& code) {
    // For example, " 07" gives 7, while "" or "A1" gives 0, so a non-numeric group is compared as
    // "0".
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// 4. The group, especificação and detail of every source of expense fichas (accounting and budget)
// and of open accounts, compared as the files write them.
void VerificacoesPreGeracao::verificaCodigosFontes(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    const bool mensal = ctx.isMonthly();
    // Each branch appends its parameter right after adding its own placeholder, which keeps the
    // list in step with the SQL; a planning run adds none and checks every entity.
    QVariantList params;
    // Execution fichas carrying FICHA_EXTRA are left out.
    QString sql = QStringLiteral(
        "SELECT DISTINCT 3 AS TIPO, COALESCE(A.EMPRESA, 0) AS EMPRESA, CAST(A.FICHA AS VARCHAR(20)) AS "
        "FICHA, "
        "A.FONGRUPO AS FONTE_GRUPO, A.FONCODIGO AS FONTE_ESPECIFICACAO, A.VINGRUPO AS FONTE_DETALHAMENTO "
        "FROM DESDIS A WHERE A.FICHA_EXTRA IS NULL ");
    if (mensal) {
        sql += QStringLiteral(" AND A.EMPRESA = ? ");
        params << ctx.entidade();
    }
    sql += QStringLiteral(
        "UNION ALL "
        "SELECT DISTINCT 2, COALESCE(C.EMPRESA, 0), CAST(C.FICHA AS VARCHAR(20)), C.FONGRUPO, C.FONCODIGO, "
        "C.VINGRUPO FROM DESORC C ");
    if (mensal) {
        // Unlike the other two branches, the budget branch has no WHERE of its own, so the monthly
        // filter must open one.
        sql += QStringLiteral("WHERE C.EMPRESA = ? ");
        params << ctx.entidade();
    }
    sql += QStringLiteral(
        "UNION ALL "
        "SELECT DISTINCT 1, COALESCE(E.EMPRESA, 0), E.CONTAC, E.FONGRUPO, E.FONCODIGO, E.VINGRUPO "
        "FROM DESCON E WHERE E.DATA_ENCERRA IS NULL ");
    if (mensal) {
        sql += QStringLiteral(" AND E.EMPRESA = ? ");
        params << ctx.entidade();
    }
    // Sorted by kind, entity and ficha, so findings come out grouped by item kind.
    sql += QStringLiteral("ORDER BY  1, 2, 3 ");

    dataset::DataSet q;
    abrir(run, q, sql, params);
    for (q.first(); !q.eof(); q.next()) {
        const int kind = q.asInt(QStringLiteral("TIPO"));
        const TipoItem tipo = tipoItem(kind);
        // A planning run only warns about accounts.
        const GenerationRun::Gravidade gravidade =
            !mensal && kind == 1 ? GenerationRun::Gravidade::Advertencia : GenerationRun::Gravidade::Erro;
        const QString grupo = texto(q, "FONTE_GRUPO");
        const QString especificacao = texto(q, "FONTE_ESPECIFICACAO");
        const QString detalhamento = texto(q, "FONTE_DETALHAMENTO");
        const QString arquivo =
            QStringLiteral(" Fonte de Recurso: ") + grupo + u'.' + especificacao + u'.' + detalhamento;
        // For example, kind 1, entity 3 and account "1234" give "Entidade/Conta Corrente - Conta:
        // 3/1234".
        const QString descricao = QStringLiteral("Entidade/") + tipo.nome + QStringLiteral(" - ") +
                                  tipo.nome.left(5) + QStringLiteral(": ") + texto(q, "EMPRESA") + u'/' +
                                  texto(q, "FICHA");
        const auto finding = [&](const QString& conselho) {
            run.achado(gravidade, kFonteDeRecurso, arquivo, descricao, tipo.caminho + conselho, 0);
        };
        // The three checks are independent, so one row can yield up to three findings, all with
        // the same file text and description.
        if (!codigosTce::grupoFonteAceito(grupo))
            finding(QStringLiteral(
                "Indique em Fonte de Recurso no campo GRUPO, um código válido, conf. Subanexo V "
                "do KARVO-MS"));
        // An empty especificação is flagged without consulting the table.
        if (especificacao.isEmpty() ||
            !codigosTce::especificacaoFonteAceita(codigosTce::codigoEspecificacao(especificacao)))
            finding(
                QStringLiteral("Indique em Fonte de Recurso no campo CÓDIGO, uma ESPECIFICACÃO válida, conf. "
                               "Subanexo V do KARVO-MS"));
        // The detail is likewise flagged when empty, before its table lookup.
        if (detalhamento.isEmpty() ||
            !codigosTce::detalhamentoFonteAceito(codigosTce::codigoDetalhamento(detalhamento)))
            finding(
                QStringLiteral("Indique em Código de Aplicação no campo GRUPO, um DETALHAMENTO válido, conf. "
                               "Subanexo V do KARVO-MS"));
    }
}

// 5 a-d. The source of every revenue ficha allowed for its revenue nature by the court's table.
void VerificacoesPreGeracao::verificaFonteNatureza(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    QString sql = QStringLiteral(
        "select ficha, empresa, codre, fongrupo, foncodigo, vingrupo, cod_ms as codre_origem from recdis "
        "where extra = 'N' ");
    QVariantList params;
    // A planning run checks revenue fichas of every entity; only fichas not marked extra are read.
    if (ctx.isMonthly()) {
        sql += QStringLiteral("and empresa = ? ");
        params << ctx.entidade();
    }
    sql += QStringLiteral("order by ficha");
    dataset::DataSet q;
    abrir(run, q, sql, params);

    TabelasTce& tabelas = tabelasTce(run);
    for (q.first(); !q.eof(); q.next()) {
        const QString grupo = texto(q, "FONGRUPO");
        const QString especificacao = texto(q, "FONCODIGO");
        const QString detalhamento = texto(q, "VINGRUPO");
        const QString chave = TabelasTce::natureza(texto(q, "CODRE_ORIGEM"));

        // When the nature has no combinations in the table, this stays false and the ficha is
        // warned about.
        bool compativel = false;
        if (const QList<CombinacaoFonte>* combinacoes = tabelas.combinacoesFonte(chave)) {
            // Both sides are normalized before comparing: group "01" becomes "1" and especificação
            // "7" becomes "07".
            const QString grupoNum = QString::number(numero(grupo));
            const QString especNum = funcoes::IntZero(numero(especificacao), 2);
            QList<CombinacaoFonte> restantes;
            for (const CombinacaoFonte& c : *combinacoes) {
                if (codigoComparavel(c.fonGrupo) == codigoComparavel(grupoNum) &&
                    codigoComparavel(c.fonCodigo) == codigoComparavel(especNum))
                    restantes << c;
            }
            // When no combination matches the group and especificação, the ficha passes; when the
            // first match's detail starts with "XX", any detail is accepted.
            compativel = restantes.isEmpty() || restantes.first().vinGrupo.startsWith(QStringLiteral("XX"));
            for (const CombinacaoFonte& c : restantes) {
                if (compativel)
                    break;
                // Otherwise a remaining combination must name the same detail, or be "5XX" with a
                // detail starting with 5. For example, with remaining details "500" and "5XX",
                // detail "512" passes on the second; the loop stops at the first match.
                compativel = c.vinGrupo == detalhamento ||
                             (c.vinGrupo == QStringLiteral("5XX") && detalhamento.startsWith(u'5'));
            }
        }
        if (compativel)
            continue;
        // The quoted source is embedded twice in the message, and the nature key is appended after
        // an opening quote.
        const QString arquivo = QStringLiteral("Fonte de Recurso: \"") + grupo + u'.' + especificacao + u'.' +
                                detalhamento + QStringLiteral("\" ");
        run.achado(GenerationRun::Gravidade::Advertencia, kFonteDeRecurso, arquivo,
                   QStringLiteral("Entidade/Ficha de Receita: ") + texto(q, "EMPRESA") +
                       QStringLiteral(" / ") + texto(q, "FICHA") +
                       QStringLiteral(
                           " Fonte de Recurso não é compatível com a Natureza de Receita. De acordo com o "
                           "SUBANEXO VI (NATUREZA DA RECEITA X FONTE/DESTINAÇÃO DE RECURSOS) do layout "
                           "vigente, a ") +
                       arquivo + QStringLiteral(" não é compatível para ser utilizada nesta conta \"") +
                       chave,
                   QStringLiteral("(Neste Sistema) Acesse Configurações > Fonte de Recurso "), 0);
    }
}

// 5 e. Budget fichas whose execution ficha has another source, for expense and revenue. Two empty
// sources agree.
void VerificacoesPreGeracao::verificaOrcamentoDisponivel(GenerationRun& run) {
    // Lists budget fichas for which no execution ficha of the same number has the same group,
    // especificação and detail; IS NOT DISTINCT FROM treats two NULLs as equal, and a budget ficha
    // with no execution ficha at all is also listed. No entity filter and no parameters.
    dataset::DataSet q;
    abrir(
        run, q,
        QStringLiteral(
            "SELECT 1 AS TIPO, O.EMPRESA, O.FICHA, O.FONGRUPO, O.FONCODIGO, O.VINGRUPO FROM DESORC O "
            "WHERE NOT EXISTS (SELECT 1 FROM DESDIS D WHERE D.FICHA = O.FICHA "
            "AND D.FONGRUPO IS NOT DISTINCT FROM O.FONGRUPO AND D.FONCODIGO IS NOT DISTINCT FROM O.FONCODIGO "
            "AND D.VINGRUPO IS NOT DISTINCT FROM O.VINGRUPO) "
            "UNION ALL "
            "SELECT 2, R.EMPRESA, R.FICHA, R.FONGRUPO, R.FONCODIGO, R.VINGRUPO FROM RECORC R "
            "WHERE NOT EXISTS (SELECT 1 FROM RECDIS D WHERE D.FICHA = R.FICHA "
            "AND D.FONGRUPO IS NOT DISTINCT FROM R.FONGRUPO AND D.FONCODIGO IS NOT DISTINCT FROM R.FONCODIGO "
            "AND D.VINGRUPO IS NOT DISTINCT FROM R.VINGRUPO)"),
        {});
    for (q.first(); !q.eof(); q.next()) {
        // TIPO 1 comes from the expense branch; every other row is revenue.
        const QString tipo = q.asInt(QStringLiteral("TIPO")) == 1 ? QStringLiteral("Ficha de DESPESA ")
                                                                  : QStringLiteral("Ficha de RECEITA ");
        // Each divergence is an error, whatever the kind of run.
        logContado(run, GenerationRun::Gravidade::Erro, kFonteDeRecurso,
                   QStringLiteral("ORCAMENTO X DISPONIVEL"),
                   QStringLiteral("Divergência da Fonte de Recurso na ") + tipo + QStringLiteral(": ") +
                       texto(q, "FICHA") + QStringLiteral(" Ent: ") + texto(q, "EMPRESA"),
                   QStringLiteral(
                       "Efetue a manutenção da Fonte de Recurso na ficha, nos Módulos: Orçamento e VORNIS"));
    }
}

}  // namespace karvo::generator
