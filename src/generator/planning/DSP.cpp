// The expense budget, DSP<Exerc>.TXT: appropriations by budget line and source of funds, each
// action checked against the plan actions AMP wrote in the same run.
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/registries/AmpDsp.h"
#include "generator/validators/TabelasTce.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: a budget line (action and element of expense of an organ and unit) with its
// appropriation.
const RecordLayout kReg10{
    "10",
    {campo("Código do Programa", N, 4), bloco(planejamento::orgaoUnidade()), campo("Código da Função", N, 2),
     campo("Código da Sub Função", N, 3), campo("Natureza da Ação", N, 1),
     campo("Número do Projeto/Atividade", N, 3), campo("Elemento de Despesa", N, 6),
     campo("Valor da Dotação", V, 12), emBranco(3)}};
// Record 11: the part of it from one source of funds.
const RecordLayout kReg11{
    "11",
    {campo("Código do Programa", N, 4), bloco(planejamento::orgaoUnidade()), campo("Código da Função", N, 2),
     campo("Código da Sub Função", N, 3), campo("Natureza da Ação", N, 1),
     campo("Número do Projeto/Atividade", N, 3), campo("Elemento de Despesa", N, 6),
     campo("Fonte de Recursos", N, 3), campo("Valor da Fonte de Recursos", V, 12)}};
// Each record 10 is followed directly by the records 11 of its sources, in the order the sources
// query gives.
const FileLayout kDsp{"DSP", {&kReg10, &kReg11}};

// The titles alternate inside the loop, because every row writes a 10 and then its 11s.
const QString kTitulo10 = QStringLiteral("10 – Detalhamento das Despesas do Orçamento");
const QString kTitulo11 = QStringLiteral("11 – Destinação / Fonte de Recursos das Despesas do Orçamento");
// Shared by the two empty-organ findings of verificaLinha.
const QString kCampoOrgao = QStringLiteral("Código do Órgão");
const QString kResolverOrgao = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");

// Reads a column of the current row as text, with the name taken as Latin-1, so ASCII aliases
// only.
QString texto(const dataset::DataSet& q, const char* name) {
    return q.asString(QString::fromLatin1(name));
}

// An amount as the message shows it: no trailing zeros, decimal comma ("150000", "1234,5").
QString valorTexto(const QVariant& value) {
    // The amount goes through Decimal so that both a number and a numeric string from the query
    // print the same way.
    return funcoes::VarToDecimal(value).normalized().toString(-1, u',');
}

// Only logs findings: the caller writes the record 10 whatever they find.
void verificaLinha(GenerationRun& run, const dataset::DataSet& q, const ChaveAcao& chave) {
    // The entity code is read once and used in the integrity message and in the resource check.
    const QString empresa = texto(q, "EMPRESA");
    if (funcoes::Empty(chave.orgao))
        run.erro(kCampoOrgao,
                 QStringLiteral("O código do órgão da entidade ") + texto(q, "NOME") +
                     QStringLiteral(" não pode ser vazio"),
                 kResolverOrgao);
    Registries& registro = run.registries();
    // The key is looked up in the registry that ANEXO_I_AMP filled earlier in the run. The message
    // lists every key part, plus the element and the appropriation, to find the budget line.
    if (!registro.AMP_VERIFICA_CHAVES(run, chave))
        run.erro(QStringLiteral("Integridade entre os arquivos AMP e DSP"),
                 QStringLiteral("Empresa: ") + empresa + QStringLiteral(" , PROGRAMA: ") + chave.programa +
                     QStringLiteral(" , ORG/UNID: ") + chave.orgao + QStringLiteral(" , FUNÇÃO: ") +
                     chave.funcao + QStringLiteral(" , SUBFUNÇÃO: ") + chave.subfuncao +
                     QStringLiteral(" , NAT.AÇÃO: ") + chave.natureza + QStringLiteral(" , PROJ.ATIV.: ") +
                     chave.projAtiv + QStringLiteral(" , ELEM.DESP.: ") + texto(q, "ELEMENTODESPESA") +
                     QStringLiteral(" , VALOR RECURSO: ") + valorTexto(q.value(QStringLiteral("RECURSO"))) +
                     QStringLiteral(".") +
                     QStringLiteral(" Esta chave não existe dentro do arquivo de Ações e Metas do PPA."),
                 QStringLiteral("Efetuar conferência no sistema entre Orçamento e PPA."));
    // This call reports its own findings, and its result is not used here.
    registro.AMP_VERIFICA_VALOR_RECURSO(run, chave, empresa);
    // The same condition once more, as a finding of its own.
    if (funcoes::Empty(chave.orgao))
        run.erro(kCampoOrgao, QStringLiteral("O código do órgão não pode ser vazio"), kResolverOrgao);
    // The same function and subfunction checks as in AMP: padded to 2 and 3 digits, skipped when
    // empty, and given no resolution hint here.
    TabelasTce& tce = tabelasTce(run);
    if (!funcoes::Empty(chave.funcao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.funcao.trimmed(), 2), QStringLiteral("FC")))
        run.erro(QStringLiteral("Código Função"),
                 QStringLiteral("O código ") + chave.funcao +
                     QStringLiteral(" de Função não existe na tabela oficial do TCE"),
                 QString());
    if (!funcoes::Empty(chave.subfuncao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.subfuncao.trimmed(), 3), QStringLiteral("SF")))
        run.erro(QStringLiteral("Código Sub Função"),
                 QStringLiteral("O código ") + chave.subfuncao +
                     QStringLiteral(" de Sub Função não existe na tabela oficial do TCE"),
                 QString());
}

}  // namespace

// Per budget line (entity, action and element of expense) one record 10 with its appropriation,
// followed by one record 11 per source of funds. The sources are read by the line's own values,
// empty ones included, so that they always add up to the record 10.
void ANEXO_I_DSP(GenerationRun& run) {
    // When the file is not created, nothing runs and no closing record is written.
    if (!run.Criar_Arquivo(kDsp))
        return;
    run.setDescrREG(kTitulo10);
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   A.EMPRESA,   A.PROGRAMA AS CODPROGRAMA,   B.CODAUDESP AS CODORGAO,   B.COD_UNID AS "
        "CODUNIDADE,   B.Nome as Nome,  A.FUNCAO AS CODFUNCAO,   A.SUBFUNCAO AS CODSUBFUNCAO,   "
        "CAST(SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS VARCHAR(1)) AS NATUREZAACAO,   CAST(SUBSTRING(A.PROJATIV "
        "FROM 2 FOR 4) AS VARCHAR(3)) AS NROPROJATIV,   CAST(A.CATEGORIA||A.GRUPO||A.MODALIDADE||A.ELEMENTO "
        "AS "
        "VARCHAR(6)) AS ELEMENTODESPESA,   SUM(A.DOTAC) AS RECURSO FROM   DESORC A   INNER JOIN TABEMPRESA B "
        "ON B.empresa = A.EMPRESA GROUP BY 1,2,3,4,5,6,7,8,9,10 ORDER BY 1,2,3,4,5,6,7,8,9,10"));
    // Built once for all rows and passed to every source check.
    const QString resolverFonte = QStringLiteral(
        "Analise as Despesas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser válidos "
        "conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.");
    // One auxiliary dataset serves every budget line. It is refilled per row and closed at the end
    // of the row.
    dataset::DataSet& fontes = run.CdsAux(2);
    run.percorre(q, [&] {
        // Reset on each row, because the previous row ended under the record 11 title.
        run.setDescrREG(kTitulo10);
        // The key is built exactly as in AMP, so that the registry lookup compares like with like.
        const ChaveAcao chave{texto(q, "CODPROGRAMA"), texto(q, "CODORGAO"),     texto(q, "CODUNIDADE"),
                              texto(q, "CODFUNCAO"),   texto(q, "CODSUBFUNCAO"), texto(q, "NATUREZAACAO"),
                              texto(q, "NROPROJATIV")};
        // The element is the concatenation of category, group, modality and element, cast to 6
        // characters.
        const QString elemento = texto(q, "ELEMENTODESPESA");
        verificaLinha(run, q, chave);
        // Organ and unit once per record 10: what does not fit is reported on its line only.
        const BlocoFormatado orgaoUnidade =
            run.formata(planejamento::orgaoUnidade(), {chave.orgao, chave.unidade});
        run.GravaRegistro(kReg10,
                          {chave.programa, orgaoUnidade, chave.funcao, chave.subfuncao, chave.natureza,
                           chave.projAtiv, elemento, q.value(QStringLiteral("RECURSO"))});

        run.setDescrREG(kTitulo11);
        // IS NOT DISTINCT FROM also matches NULL against NULL, so a line with a null program,
        // function or element still finds its sources. The unit is not a filter: the entity,
        // matched by EMPRESA, fixes it.
        run.ExecutaSQL(
            QStringLiteral(
                "SELECT   A.EMPRESA,   A.PROGRAMA AS CODPROGRAMA,   A.FUNCAO AS CODFUNCAO,   A.SUBFUNCAO AS "
                "CODSUBFUNCAO,   CAST(SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS VARCHAR(1)) AS NATUREZAACAO,   "
                "CAST(SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS VARCHAR(3)) AS NROPROJATIV,   "
                "CAST(A.CATEGORIA||A.GRUPO||A.MODALIDADE||A.ELEMENTO AS VARCHAR(6)) AS ELEMENTODESPESA,   "
                "a.fongrupo||a.foncodigo as FonteRecurso,   SUM(A.DOTAC) AS RECURSO FROM   DESORC A   INNER "
                "JOIN "
                "TABEMPRESA B ON B.empresa = A.EMPRESA WHERE   A.EMPRESA = ?   and a.programa IS NOT "
                "DISTINCT FROM "
                "?   and b.codaudesp IS NOT DISTINCT FROM ?   and a.funcao IS NOT DISTINCT FROM ?   and "
                "a.subfuncao IS NOT DISTINCT FROM ?   AND CAST(SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS "
                "VARCHAR(1)) "
                "IS NOT DISTINCT FROM ?   AND CAST(SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS VARCHAR(3)) IS NOT "
                "DISTINCT FROM ?   AND CAST(A.CATEGORIA||A.GRUPO||A.MODALIDADE||A.ELEMENTO AS VARCHAR(6)) IS "
                "NOT "
                "DISTINCT FROM ? GROUP BY 1,2,3,4,5,6,7,8 ORDER BY 1,2,3,4,5,6,7,8"),
            {q.value(QStringLiteral("EMPRESA")), q.value(QStringLiteral("CODPROGRAMA")),
             q.value(QStringLiteral("CODORGAO")), q.value(QStringLiteral("CODFUNCAO")),
             q.value(QStringLiteral("CODSUBFUNCAO")), q.value(QStringLiteral("NATUREZAACAO")),
             q.value(QStringLiteral("NROPROJATIV")), q.value(QStringLiteral("ELEMENTODESPESA"))},
            fontes);
        // Each source of the line becomes one record 11. Grouping by source means two entries with
        // the same source are summed into one record.
        for (; !fontes.eof(); fontes.next()) {
            const QString fonte = fontes.asString(QStringLiteral("FONTERECURSO"));
            // An invalid source is only reported. The record 11 is still written with the source
            // as it stands.
            planejamento::verificaFonteRecurso(run, fonte, resolverFonte);
            // The 11 reuses the block formatted for its 10, so an organ or unit that does not fit
            // is reported once per budget line, not once per source.
            run.GravaRegistro(kReg11, {texto(fontes, "CODPROGRAMA"), orgaoUnidade, texto(fontes, "CODFUNCAO"),
                                       texto(fontes, "CODSUBFUNCAO"), texto(fontes, "NATUREZAACAO"),
                                       texto(fontes, "NROPROJATIV"), texto(fontes, "ELEMENTODESPESA"), fonte,
                                       fontes.value(QStringLiteral("RECURSO"))});
        }
        // Closed here so that the next row's ExecutaSQL starts from an empty dataset.
        fontes.close();
    });
    // Written after the last budget line, including when the budget query returned no rows.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
