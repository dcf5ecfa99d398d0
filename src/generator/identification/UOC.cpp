// The budget-unit files UOC: the monthly one lists the entity's units with their responsible
// persons; the planning one every unit of the municipality that has plan actions.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/identification/IdentificationWriters.h"
#include "generator/identification/ResponsaveisUoc.h"
#include "generator/validators/TabelasTce.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

// The unit's name as the files write it: cut to 50, then trimmed (the field pads it again).
QString nomeUnidade(const dataset::DataSet& q) {
    return q.asString(QStringLiteral("DESCUNID")).left(50).trimmed();
}

bool unidadeZero(const QString& codUnid) {
    return funcoes::StrZero(funcoes::AllTrim(codUnid), 2) == u"00";
}

// The run's organ and unit with the entity, or, unless "Gerar UOC sem constar no Planejamento" is
// ticked, only when the entity has plan actions in force at the start of the exercise; then the
// codes each registered organ/unit change took the unit from. Codes are two-digit text on both
// sides of the union, so a change back to the run's codes is one row; units come by their codes.
QString consultaUnidadesMensal(bool semPlanejamento) {
    const QString colunas = QStringLiteral(
        "  B.EMPRESA,   B.TIPO_TCE AS TIPOORGAO,   CAST(? AS VARCHAR(10)) AS CODORGAO,   CAST(? AS "
        "VARCHAR(10)) AS "
        "CODUNID,   B.NOME AS DESCUNID,   COALESCE(B.COD_TCE, '00') AS NUMCONSOLIDACAO ");
    if (semPlanejamento)
        return QStringLiteral("SELECT DISTINCT ") + colunas +
               QStringLiteral("FROM   TABEMPRESA B  WHERE   B.empresa = ?");
    return QStringLiteral("SELECT DISTINCT ") + colunas +
           QStringLiteral(
               "FROM   PPA_ACOES A   INNER JOIN TABEMPRESA B ON B.empresa = A.EMPRESA WHERE   B.empresa = ?  "
               "AND "
               "((A.TIPO_LANC = 'NV')   OR (A.TIPO_LANC = 'IN' AND A.CODLEI IN (   SELECT Z.CODLEI FROM "
               "PPA_CADASTRO Z WHERE Z.DTLEI <= '01.01.'||(SELECT CAST(CADCLI.MEXER AS VARCHAR(4)) FROM "
               "CADCLI)))) "
               " UNION  SELECT   B.EMPRESA,   B.TIPO_TCE AS TIPOORGAO,   "
               "CASE WHEN A.ORGAO_ORI BETWEEN 0 AND 9 THEN '0' || A.ORGAO_ORI ELSE CAST(A.ORGAO_ORI AS "
               "VARCHAR(10)) END AS CODORGAO,   "
               "CASE WHEN A.UNID_ORI BETWEEN 0 AND 9 THEN '0' || A.UNID_ORI ELSE CAST(A.UNID_ORI AS "
               "VARCHAR(10)) END AS CODUNID,   B.NOME AS DESCUNID,   "
               "COALESCE(B.COD_TCE, '00') AS NUMCONSOLIDACAO FROM   ZOZAV_ALT_ORGAO A   INNER JOIN "
               "TABEMPRESA B ON "
               "B.EMPRESA = A.EMPRESA WHERE   B.empresa = ? ORDER BY 3, 4");
}

void checaUnidadeMensal(GenerationRun& run, const dataset::DataSet& q) {
    const QString descUnid = q.asString(QStringLiteral("DESCUNID"));
    const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
    const QString codUnid = q.asString(QStringLiteral("CODUNID"));
    if (funcoes::Empty(codOrgao))
        run.Log(run.Arq(), QStringLiteral("Código do Órgão"),
                QStringLiteral("O código do órgão da unidade ") + descUnid +
                    QStringLiteral(" não pode ser vazio"),
                QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "), run.Seq());
    if (funcoes::Empty(codUnid))
        run.Log(run.Arq(), QStringLiteral("Código da Unidade"),
                QStringLiteral("O código da unidade ") + descUnid + QStringLiteral(" não pode ser vazio"),
                QString(), run.Seq());
    if (unidadeZero(codUnid))
        run.Log(run.Arq(), QStringLiteral("Código da Unidade"),
                QStringLiteral("O código da unidade não pode ser igual a zero. "),
                QStringLiteral("Corrigir em Configurações > Unidade Orçamentária. Orgão: ") + codOrgao,
                run.Seq());
    if (funcoes::Empty(descUnid))
        run.Log(run.Arq(), QStringLiteral("Nome da Unidade"),
                QStringLiteral("O nome da unidade ") + codUnid + QStringLiteral(" não pode ser vazio"),
                QString(), run.Seq());
}

}  // namespace

// Per unit row one record 10, then one record 11 to 14 per responsible person (390 characters).
void ANEXO_II_UOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("UOC")), 390))
        return;
    run.Incrementa();
    run.setDescrREG(QStringLiteral("10 – Arquivo das Unidades Orçamentárias"));
    const RunContext& ctx = run.ctx();
    const bool semPlanejamento = ctx.options.gerarUoc;
    QVariantList params{ctx.orgao, ctx.unidade, ctx.entidade()};
    if (!semPlanejamento)
        params << ctx.entidade();
    dataset::DataSet& q = run.ExecutaSQL(consultaUnidadesMensal(semPlanejamento), params);
    run.setTotalRegistros(q.recordCount());
    if (q.eof())
        run.Log(run.Arq(), QStringLiteral("Unidades Orçamentárias"),
                QStringLiteral("Nenhuma Unidade orçamentária foi Encontrada com cadastro de PPA/LDO. "),
                QStringLiteral("PPA/LDO > Programas PPA e LDO"), run.Seq());
    while (!q.eof()) {
        checaUnidadeMensal(run, q);
        run.GravaRegistro(
            QStringLiteral("10") +
            run.Ret(N, q.value(QStringLiteral("CODORGAO")), 2, QStringLiteral("Código do Órgão")) +
            run.Ret(N, q.value(QStringLiteral("CODUNID")), 2, QStringLiteral("Código da Unidade")) +
            run.Ret(S, nomeUnidade(q), 50, QStringLiteral("Nome da Unidade")) +
            funcoes::StrZero(q.asString(QStringLiteral("NUMCONSOLIDACAO")), 2) + QString(326, u' '));
        gravaResponsaveisUoc(run, q);
        run.Incrementa();
    }
    run.Fechar_Arquivo(382);
}

// Record 10 (64 characters) per entity with plan actions, by organ and unit code.
void ANEXO_I_UOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("UOC")), 64))
        return;
    identificacao::verificaOrgaoDuplicado(run);
    run.setDescrREG(QStringLiteral("10 – Identificação do Arquivo das Unidades Orçamentárias"));
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT DISTINCT   A.EMPRESA,   B.CODAUDESP AS CODORGAO,   B.COD_UNID as CodUnid,   B.TIPO_TCE AS "
        "TipoOrgao,   "
        "B.NOME as DescUnid FROM   PPA_ACOES A   INNER JOIN TABEMPRESA B ON B.empresa = A.EMPRESA WHERE   "
        "((A.TIPO_LANC = 'NV')   OR (A.TIPO_LANC = 'IN' AND A.CODLEI IN (   SELECT Z.CODLEI FROM "
        "PPA_CADASTRO Z "
        "WHERE Z.DTINIALT <= '01.01.'||(SELECT CAST(CADCLI.MEXER AS VARCHAR(4)) FROM CADCLI)))) order by "
        "2,3 "));
    run.setTotalRegistros(q.recordCount());
    TabelasTce& tce = tabelasTce(run);
    while (!q.eof()) {
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString codUnid = q.asString(QStringLiteral("CODUNID"));
        const QString descUnid = q.asString(QStringLiteral("DESCUNID"));
        if (vazio(q.value(QStringLiteral("CODUNID"))))
            run.Log(run.Arq(), QStringLiteral("Código da Unidade"),
                    QStringLiteral("O código da unidade ") + descUnid + QStringLiteral(" não pode ser vazio"),
                    QString(), run.Seq());
        if (unidadeZero(codUnid))
            run.Log(run.Arq(), QStringLiteral("Código da Unidade"),
                    QStringLiteral("O código da unidade não pode ser igual a zero. "),
                    QStringLiteral("Corrigir em Configurações > Unidade Orçamentária. Orgão: ") + codOrgao +
                        QStringLiteral(", Unidade: ") + descUnid,
                    run.Seq());
        if (funcoes::Empty(descUnid))
            run.Log(run.Arq(), QStringLiteral("Nome da Unidade"),
                    QStringLiteral("O nome da unidade ") + codUnid + QStringLiteral(" não pode ser vazio"),
                    QString(), run.Seq());
        const QString tipoOrgao = tce.BuscaOrgao(run, q.asString(QStringLiteral("EMPRESA")), codOrgao,
                                                 q.asString(QStringLiteral("TIPOORGAO")));
        run.GravaRegistro(QStringLiteral("10") + run.Ret(N, codOrgao, 2, QStringLiteral("Código do Órgão")) +
                          run.Ret(N, codUnid, 2, QStringLiteral("Código da Unidade")) +
                          run.Ret(S, nomeUnidade(q), 50, QStringLiteral("Nome da Unidade")) +
                          run.Ret(N, tipoOrgao, 2, QStringLiteral("Tipo do Órgão")));
        run.Incrementa();
    }
    run.Fechar_Arquivo(56);
}

}  // namespace karvo::generator
