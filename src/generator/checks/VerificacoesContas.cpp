// The checks of bank accounts: their court fields and their class.
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/engine/GenerationRun.h"
#include "shell/Funcoes.h"

namespace karvo::generator {
namespace {

const QString kCtb = QStringLiteral("CTB");
const QString kContaCorrente = QStringLiteral("Conta Corrente");
const QString kResolver = QStringLiteral("Complete a informação em VORNIS > Conta Corrente > Manutenção");
const QString kColunas = QStringLiteral(
    "SELECT Empresa, ClassPi, Agencia, Banco, Conta, Balco_tce, Agencia_Xml, DVAgencia_xml, Conta_XML, "
    "DV_Conta_xml FROM DesCon ");

// The open accounts: those of a monthly run still open on the month's last day.
QString contasAbertas(const RunContext& ctx, QVariantList& params) {
    if (ctx.isMonthly()) {
        params << ctx.dataFim;
        return QStringLiteral("  AND ( (DATA_ENCERRA IS NULL) OR (DATA_ENCERRA >= ?)) ");
    }
    return QStringLiteral("  AND (DATA_ENCERRA IS NULL) ");
}

void abrir(GenerationRun& run, dataset::DataSet& ds, const QString& sql, const QVariantList& params) {
    ds.setConnection(&run.db());
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.open();
}

}  // namespace

// 7. Accounts reported by their court fields must have them. A monthly run looks at its entity's
// accounts (errors); a planning run at the other entities' (warnings that still stop the run).
void VerificacoesPreGeracao::verificaCamposXmlContas(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    QVariantList params;
    const QString sql = kColunas + QStringLiteral("WHERE CLASSPI <> '3' ") + contasAbertas(ctx, params);
    dataset::DataSet q;
    abrir(run, q, sql, params);
    const QString entidade = ctx.codEntidade ? QString::number(*ctx.codEntidade) : QString();
    for (q.first(); !q.eof(); q.next()) {
        const QString empresa = q.asString(QStringLiteral("EMPRESA")).trimmed();
        const bool daEntidade = !entidade.isEmpty() && empresa == entidade;
        if (ctx.isMonthly() != daEntidade)
            continue;
        const GenerationRun::Gravidade gravidade =
            ctx.isMonthly() ? GenerationRun::Gravidade::Erro : GenerationRun::Gravidade::Advertencia;
        const QString conta = q.asString(QStringLiteral("CONTA"));
        const QString sufixo = QStringLiteral(" / Ent: ") + empresa;
        if (funcoes::Empty(q.asString(QStringLiteral("AGENCIA_XML"))))
            logContado(run, gravidade, kCtb, kContaCorrente,
                       QStringLiteral("Agência_XML é Obrigatória em Conta Reduzida: ") + conta + sufixo,
                       kResolver);
        if (funcoes::Empty(q.asString(QStringLiteral("CONTA_XML"))))
            logContado(
                run, gravidade, kCtb, kContaCorrente,
                QStringLiteral("Número da Conta_XML é Obrigatória em Conta Reduzida: ") + conta + sufixo,
                kResolver);
    }
}

// 8. Every open account of the run's entity must have a class from 1 to 5.
void VerificacoesPreGeracao::verificaClassificacaoContas(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    QVariantList params{ctx.entidade()};
    const QString sql =
        kColunas +
        QStringLiteral("WHERE (CLASSPI NOT IN ('1','2','3','4','5') OR CLASSPI IS NULL)   and empresa = ? ") +
        contasAbertas(ctx, params);
    dataset::DataSet q;
    abrir(run, q, sql, params);
    for (q.first(); !q.eof(); q.next())
        logContado(run, GenerationRun::Gravidade::Erro, kCtb, kContaCorrente,
                   QStringLiteral("Classificação da Conta Corrente para o KARVO-MS não definida na conta: ") +
                       q.asString(QStringLiteral("CONTA")) + QStringLiteral(" / Ent: ") +
                       q.asString(QStringLiteral("EMPRESA")).trimmed(),
                   kResolver);
}

}  // namespace karvo::generator
