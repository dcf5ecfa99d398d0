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

// The unit's name takes 50 positions; the name is cut to them before it is trimmed.
constexpr int kLarguraNome = 50;

// Record 10 of the monthly set: a budget unit with its consolidation number; its responsible
// persons follow in records 11 to 14.
const RecordLayout kMensal10{
    "10",
    {campo("Código do Órgão", N, 2), campo("Código da Unidade", N, 2),
     campo("Nome da Unidade", S, kLarguraNome), ultimosDigitos("Número de Consolidação", 2), emBranco(326)}};
const FileLayout kUocMensal{"UOC",
                            {&kMensal10, &registroGestorOuOrdenador(), &registroContador(),
                             &registroControleInterno(), &registroSetorJuridico()}};

// Record 10 of the planning set: a budget unit with plan actions and its organ type.
const RecordLayout kPlanejamento10{"10",
                                   {campo("Código do Órgão", N, 2), campo("Código da Unidade", N, 2),
                                    campo("Nome da Unidade", S, kLarguraNome), campo("Tipo do Órgão", N, 2)}};
const FileLayout kUocPlanejamento{"UOC", {&kPlanejamento10}};

// The unit's name as the files write it: cut, then trimmed (the field pads it again).
QString nomeUnidade(const dataset::DataSet& q) {
    return q.asString(QStringLiteral("DESCUNID")).left(kLarguraNome).trimmed();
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
        run.erro(QStringLiteral("Código do Órgão"),
                 QStringLiteral("O código do órgão da unidade ") + descUnid +
                     QStringLiteral(" não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    if (funcoes::Empty(codUnid))
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade ") + descUnid + QStringLiteral(" não pode ser vazio"),
                 QString());
    if (unidadeZero(codUnid))
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade não pode ser igual a zero. "),
                 QStringLiteral("Corrigir em Configurações > Unidade Orçamentária. Orgão: ") + codOrgao);
    if (funcoes::Empty(descUnid))
        run.erro(QStringLiteral("Nome da Unidade"),
                 QStringLiteral("O nome da unidade ") + codUnid + QStringLiteral(" não pode ser vazio"),
                 QString());
}

void checaUnidadePlanejamento(GenerationRun& run, const dataset::DataSet& q) {
    const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
    const QString codUnid = q.asString(QStringLiteral("CODUNID"));
    const QString descUnid = q.asString(QStringLiteral("DESCUNID"));
    if (vazio(q.value(QStringLiteral("CODUNID"))))
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade ") + descUnid + QStringLiteral(" não pode ser vazio"),
                 QString());
    if (unidadeZero(codUnid))
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade não pode ser igual a zero. "),
                 QStringLiteral("Corrigir em Configurações > Unidade Orçamentária. Orgão: ") + codOrgao +
                     QStringLiteral(", Unidade: ") + descUnid);
    if (funcoes::Empty(descUnid))
        run.erro(QStringLiteral("Nome da Unidade"),
                 QStringLiteral("O nome da unidade ") + codUnid + QStringLiteral(" não pode ser vazio"),
                 QString());
}

}  // namespace

// Per unit row one record 10, then one record 11 to 14 per responsible person.
void ANEXO_II_UOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kUocMensal))
        return;
    run.avancaProgresso();
    run.setDescrREG(QStringLiteral("10 – Arquivo das Unidades Orçamentárias"));
    const RunContext& ctx = run.ctx();
    const bool semPlanejamento = ctx.options.gerarUoc;
    QVariantList params{ctx.orgao, ctx.unidade, ctx.entidade()};
    if (!semPlanejamento)
        params << ctx.entidade();
    dataset::DataSet& q = run.ExecutaSQL(consultaUnidadesMensal(semPlanejamento), params);
    if (q.eof())
        run.erro(QStringLiteral("Unidades Orçamentárias"),
                 QStringLiteral("Nenhuma Unidade orçamentária foi Encontrada com cadastro de PPA/LDO. "),
                 QStringLiteral("PPA/LDO > Programas PPA e LDO"));
    run.percorre(q, [&] {
        checaUnidadeMensal(run, q);
        run.GravaRegistro(kMensal10, {q.value(QStringLiteral("CODORGAO")), q.value(QStringLiteral("CODUNID")),
                                      nomeUnidade(q), q.asString(QStringLiteral("NUMCONSOLIDACAO"))});
        gravaResponsaveisUoc(run, q);
    });
    run.Fechar_Arquivo();
}

// Record 10 per entity with plan actions, by organ and unit code.
void ANEXO_I_UOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kUocPlanejamento))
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
    TabelasTce& tce = tabelasTce(run);
    run.percorre(q, [&] {
        checaUnidadePlanejamento(run, q);
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString tipoOrgao = tce.BuscaOrgao(run, q.asString(QStringLiteral("EMPRESA")), codOrgao,
                                                 q.asString(QStringLiteral("TIPOORGAO")));
        run.GravaRegistro(kPlanejamento10,
                          {codOrgao, q.asString(QStringLiteral("CODUNID")), nomeUnidade(q), tipoOrgao});
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
