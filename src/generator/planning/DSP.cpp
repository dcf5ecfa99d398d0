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

const QString kTitulo10 = QStringLiteral("10 – Detalhamento das Despesas do Orçamento");
const QString kTitulo11 = QStringLiteral("11 – Destinação / Fonte de Recursos das Despesas do Orçamento");
const QString kCampoOrgao = QStringLiteral("Código do Órgão");
const QString kResolverOrgao = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");

QString campo(const dataset::DataSet& q, const char* name) {
    return q.asString(QString::fromLatin1(name));
}

// An amount as the message shows it: no trailing zeros, decimal comma ("150000", "1234,5").
QString valorTexto(const QVariant& value) {
    return funcoes::VarToDecimal(value).normalized().toString(-1, u',');
}

void verificaLinha(GenerationRun& run, const dataset::DataSet& q, const ChaveAcao& chave) {
    const QString empresa = campo(q, "EMPRESA");
    if (funcoes::Empty(chave.orgao))
        run.Log(run.Arq(), kCampoOrgao,
                QStringLiteral("O código do órgão da entidade ") + campo(q, "NOME") +
                    QStringLiteral(" não pode ser vazio"),
                kResolverOrgao, run.Seq());
    Registries& registro = run.registries();
    if (!registro.AMP_VERIFICA_CHAVES(run, chave))
        run.Log(run.Arq(), QStringLiteral("Integridade entre os arquivos AMP e DSP"),
                QStringLiteral("Empresa: ") + empresa + QStringLiteral(" , PROGRAMA: ") + chave.programa +
                    QStringLiteral(" , ORG/UNID: ") + chave.orgao + QStringLiteral(" , FUNÇÃO: ") +
                    chave.funcao + QStringLiteral(" , SUBFUNÇÃO: ") + chave.subfuncao +
                    QStringLiteral(" , NAT.AÇÃO: ") + chave.natureza + QStringLiteral(" , PROJ.ATIV.: ") +
                    chave.projAtiv + QStringLiteral(" , ELEM.DESP.: ") + campo(q, "ELEMENTODESPESA") +
                    QStringLiteral(" , VALOR RECURSO: ") + valorTexto(q.value(QStringLiteral("RECURSO"))) +
                    QStringLiteral(".") +
                    QStringLiteral(" Esta chave não existe dentro do arquivo de Ações e Metas do PPA."),
                QStringLiteral("Efetuar conferência no sistema entre Orçamento e PPA."), run.Seq());
    registro.AMP_VERIFICA_VALOR_RECURSO(run, chave, empresa);
    // The same condition once more, as a finding of its own.
    if (funcoes::Empty(chave.orgao))
        run.Log(run.Arq(), kCampoOrgao, QStringLiteral("O código do órgão não pode ser vazio"),
                kResolverOrgao, run.Seq());
    TabelasTce& tce = tabelasTce(run);
    if (!funcoes::Empty(chave.funcao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.funcao.trimmed(), 2), QStringLiteral("FC")))
        run.Log(run.Arq(), QStringLiteral("Código Função"),
                QStringLiteral("O código ") + chave.funcao +
                    QStringLiteral(" de Função não existe na tabela oficial do TCE"),
                QString(), run.Seq());
    if (!funcoes::Empty(chave.subfuncao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.subfuncao.trimmed(), 3), QStringLiteral("SF")))
        run.Log(run.Arq(), QStringLiteral("Código Sub Função"),
                QStringLiteral("O código ") + chave.subfuncao +
                    QStringLiteral(" de Sub Função não existe na tabela oficial do TCE"),
                QString(), run.Seq());
}

}  // namespace

// Per budget line (entity, action and element of expense) one record 10 with its appropriation,
// followed by one record 11 per source of funds. The sources are read by the line's own values,
// empty ones included, so that they always add up to the record 10.
void ANEXO_I_DSP(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("DSP")), 46))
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
    run.setTotalRegistros(q.recordCount());
    const QString resolverFonte = QStringLiteral(
        "Analise as Despesas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser válidos "
        "conforme \"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.");
    dataset::DataSet& fontes = run.CdsAux(2);
    while (!q.eof()) {
        run.setDescrREG(kTitulo10);
        const ChaveAcao chave{campo(q, "CODPROGRAMA"), campo(q, "CODORGAO"),     campo(q, "CODUNIDADE"),
                              campo(q, "CODFUNCAO"),   campo(q, "CODSUBFUNCAO"), campo(q, "NATUREZAACAO"),
                              campo(q, "NROPROJATIV")};
        const QString elemento = campo(q, "ELEMENTODESPESA");
        verificaLinha(run, q, chave);
        const QString orgaoUnidade = run.Ret(N, chave.orgao, 2, QStringLiteral("Código do Órgão")) +
                                     run.Ret(N, chave.unidade, 2, QStringLiteral("Código da Unidade"));
        run.GravaRegistro(
            QStringLiteral("10") + run.Ret(N, chave.programa, 4, QStringLiteral("Código do Programa")) +
            orgaoUnidade + run.Ret(N, chave.funcao, 2, QStringLiteral("Código da Função")) +
            run.Ret(N, chave.subfuncao, 3, QStringLiteral("Código da Sub Função")) +
            run.Ret(N, chave.natureza, 1, QStringLiteral("Natureza da Ação")) +
            run.Ret(N, chave.projAtiv, 3, QStringLiteral("Número do Projeto/Atividade")) +
            run.Ret(N, elemento, 6, QStringLiteral("Elemento de Despesa")) +
            run.Ret(V, q.value(QStringLiteral("RECURSO")), 12, QStringLiteral("Valor da Dotação")) +
            run.Ret(S, QString(), 3, QStringLiteral("Brancos")));

        run.setDescrREG(kTitulo11);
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
        for (; !fontes.eof(); fontes.next()) {
            const QString fonte = fontes.asString(QStringLiteral("FONTERECURSO"));
            planejamento::verificaFonteRecurso(run, fonte, resolverFonte);
            run.GravaRegistro(
                QStringLiteral("11") +
                run.Ret(N, campo(fontes, "CODPROGRAMA"), 4, QStringLiteral("Código do Programa")) +
                orgaoUnidade + run.Ret(N, campo(fontes, "CODFUNCAO"), 2, QStringLiteral("Código da Função")) +
                run.Ret(N, campo(fontes, "CODSUBFUNCAO"), 3, QStringLiteral("Código da Sub Função")) +
                run.Ret(N, campo(fontes, "NATUREZAACAO"), 1, QStringLiteral("Natureza da Ação")) +
                run.Ret(N, campo(fontes, "NROPROJATIV"), 3, QStringLiteral("Número do Projeto/Atividade")) +
                run.Ret(N, campo(fontes, "ELEMENTODESPESA"), 6, QStringLiteral("Elemento de Despesa")) +
                run.Ret(N, fonte, 3, QStringLiteral("Fonte de Recursos")) +
                run.Ret(V, fontes.value(QStringLiteral("RECURSO")), 12,
                        QStringLiteral("Valor da Fonte de Recursos")));
        }
        fontes.close();
        run.Incrementa();
    }
    run.Fechar_Arquivo(38);
}

}  // namespace karvo::generator
