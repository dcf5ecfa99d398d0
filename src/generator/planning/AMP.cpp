// The actions and targets of the multi-year plan, AMP<Exerc>.TXT, and the plan-action registry
// AMP_DSP.XML that DSP checks the budget against.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/registries/AmpDsp.h"
#include "generator/validators/TabelasTce.h"
#include "shell/Funcoes.h"

#include <QDate>

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: an action of the plan for an organ and unit, with its targets and resources in the
// plan's four years.
const RecordLayout kReg10{
    "10",
    {campo("Código do Programa", N, 4), campo("Código do Órgão", N, 2), campo("Código da Unidade", N, 2),
     campo("Código da Função", N, 2), campo("Código da Sub Função", N, 3), campo("Natureza da Ação", N, 1),
     campo("Número do Projeto/Atividade", N, 3), campo("Esfera Orçamentária", N, 1),
     campo("Descrição Ação Detalhada", S, 200), campo("Descrição Ação Reduzida", S, 60),
     campo("Unidade de Medida", N, 2), campo("Metas do 1º Ano", V, 12), campo("Metas do 2º Ano", V, 12),
     campo("Metas do 3º Ano", V, 12), campo("Metas do 4º Ano", V, 12), campo("Recursos do 1º Ano", V, 12),
     campo("Recursos do 2º Ano", V, 12), campo("Recursos do 3º Ano", V, 12),
     campo("Recursos do 4º Ano", V, 12)}};
// Only record 10 exists in the AMP layout, so every line of the file is one plan action.
const FileLayout kAmp{"AMP", {&kReg10}};

// The hint shown with the empty-organ finding, telling the user where the entity's organ is set.
const QString kResolverOrgao = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");
const QString kResolverPortaria =
    QStringLiteral("Altere para um código válido conforme PORTARIA Nº 42, DE 14 DE ABRIL DE 1999.");

// Reads a column of the current row as text. The column name is taken as Latin-1, so only plain
// ASCII names such as the query's aliases should be passed.
QString texto(const dataset::DataSet& q, const char* name) {
    return q.asString(QString::fromLatin1(name));
}

// The row checks, before the line is written (which it is whatever they find).
void verificaAcao(GenerationRun& run, const dataset::DataSet& q, const ChaveAcao& chave) {
    // Both prefixes go into the messages so that a finding names the program, and where the row
    // has one, the action as nature.number, e.g. "Ação: 2.015".
    const QString programa = QStringLiteral("Programa: ") + chave.programa;
    const QString acao = QStringLiteral(" Ação: ") + chave.natureza + u'.' + chave.projAtiv;
    // Each check below only logs a finding through run.erro. None of them stops the row, so a bad
    // action is still registered and written.
    if (funcoes::Empty(chave.orgao))
        run.erro(QStringLiteral("Código do Órgão"),
                 QStringLiteral("O código do órgão não pode ser vazio. ") + programa, kResolverOrgao);
    if (funcoes::Empty(texto(q, "DESCACAODETALHADA")))
        run.erro(QStringLiteral("Descrição Ação Detalhada"),
                 QStringLiteral("A descrição da Ação Detalhada não pode ser vazio.  ") + programa + acao,
                 QStringLiteral("Módulo PPA/LDO > Tabelas Auxiliares > Proj.Ativ. > Campo Descrição"));
    if (funcoes::Empty(texto(q, "DESCACAOREDUZIDA")))
        run.erro(QStringLiteral("Descrição Ação Reduzida"),
                 QStringLiteral("A descrição da ação reduzida não pode ser vazio.  ") + programa + acao,
                 QStringLiteral("Módulo PPA/LDO > Tabelas Auxiliares > Proj.Ativ. > Campo Indicador"));
    if (funcoes::Empty(texto(q, "UNIDADEMEDIDA")))
        run.erro(
            QStringLiteral("Unidade Medida"),
            QStringLiteral("Referência inválida à Tabela de Unidade de Medida do TCE. ") + programa + acao,
            QStringLiteral("Definir em Módulo VORNIS > Cadastros Auxiliares > 12-Produtos > Unidade de "
                           "Medida de Produtos"));
    // An empty function or subfunction is not looked up. A filled one is padded to 2 or 3 digits
    // first, so that "8" is looked up as "08" in the "FC" table.
    TabelasTce& tce = tabelasTce(run);
    if (!funcoes::Empty(chave.funcao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.funcao.trimmed(), 2), QStringLiteral("FC")))
        run.erro(QStringLiteral("Código Função"),
                 QStringLiteral("O código ") + chave.funcao +
                     QStringLiteral(" de Função não existe na tabela oficial do TCE. ") + programa,
                 kResolverPortaria);
    if (!funcoes::Empty(chave.subfuncao) &&
        !tce.Valida_Campos_Arquivos(funcoes_tce::STRZERO(chave.subfuncao.trimmed(), 3), QStringLiteral("SF")))
        run.erro(QStringLiteral("Código Sub Função"),
                 QStringLiteral("O código ") + chave.subfuncao +
                     QStringLiteral(" de Sub Função não existe na tabela oficial do TCE. ") + programa,
                 kResolverPortaria);
}

// A negative resource is logged against line 1 whatever the action's line.
void verificaRecursosNegativos(GenerationRun& run, const AcaoAmp& acao) {
    // Years 1 to 4 map to indexes 0 to 3 of acao.recursos, the same order the record's resource
    // fields take.
    for (int ano = 1; ano <= 4; ++ano) {
        const Decimal& valor = acao.recursos[static_cast<size_t>(ano - 1)];
        if (!valor.isNegative())
            continue;
        // Each negative year gives its own finding, so one action can log up to four of them, each
        // naming the year, e.g. "Valor Recursos do 3º Ano".
        run.erro(QStringLiteral("Valor Recursos do %1º Ano").arg(ano),
                 QStringLiteral("O Valor do Recursos esta NEGATIVO (Valor: ") +
                     funcoes::AllTrim(funcoes::Formatar(QStringLiteral("###.###.###.##0,00"), valor)) +
                     QStringLiteral("). Programa: ") + acao.chave.programa,
                 QStringLiteral("Módulo PPA/LDO > Programas PPA > Ações"), 1);
    }
}

}  // namespace

// One record 10 per action of the plan in force on 1 January of the exercise, per organ and unit.
// Each action written is also registered, so that DSP can prove every budget action is in the plan
// with the same resources.
void ANEXO_I_AMP(GenerationRun& run) {
    // When the file is not created, nothing else runs: no check, no registry and no closing
    // record.
    if (!run.Criar_Arquivo(kAmp))
        return;
    // Duplicate organs are reported once for the whole file, before the first action is read.
    identificacao::verificaOrgaoDuplicado(run);
    run.setDescrREG(QStringLiteral("10 – Identificação do Arquivo das Ações e Metas do PPA"));
    // Ordered by every grouped column: two lines of one action (a description or unit of measure
    // registered twice) come in the same order however the database returns them.
    dataset::DataSet& q = run.ExecutaSQL(
        QStringLiteral(
            " select  A.PROGRAMA AS CODPROGRAMA,   D.CODAUDESP AS CODORGAO,   D.COD_UNID as CODUNIDADE,   "
            "A.FUNCAO AS CODFUNCAO,   A.SUBFUNCAO AS CODSUBFUNCAO,   "
            "CAST(SUBSTRING(A.PROJATIV FROM 1 FOR 1) AS VARCHAR(1)) AS NATUREZAACAO,   "
            "CAST(SUBSTRING(A.PROJATIV FROM 2 FOR 4) AS VARCHAR(3)) AS NROPROJATIV,   "
            "CASE     WHEN A.FUNCAO IN ('08','09','10','77') THEN '2'     ELSE '1'   END AS "
            "ESFERAORCAMENTARIA,   A.NOMEPROJATIV AS DESCACAODETALHADA,   "
            "CAST(SUBSTRING(E.INDICADOR from 1 FOR 30) AS VARCHAR(30)) AS DESCACAOREDUZIDA,   "
            "CAST(SUBSTRING(F.TceMT_Cod FROM 1 FOR 2)  AS VARCHAR(02)) AS UNIDADEMEDIDA,   "
            "Sum(Coalesce(a.meta1_final, 0)) AS METAS1ANO,   Sum(Coalesce(a.meta2_final, 0)) AS METAS2ANO,   "
            "Sum(Coalesce(a.meta3_final, 0)) AS METAS3ANO,   Sum(Coalesce(a.meta4_final, 0)) AS METAS4ANO,   "
            "Sum(Coalesce(a.ano1_final, 0)) AS RECURSOS1ANO,   "
            "Sum(Coalesce(a.ano2_final, 0)) AS RECURSOS2ANO,   "
            "Sum(Coalesce(a.ano3_final, 0)) AS RECURSOS3ANO,   "
            "Sum(Coalesce(a.ano4_final, 0)) AS RECURSOS4ANO "
            "FROM   ppa_lista_acoes('A', ?) A   "
            "INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA   "
            "INNER JOIN TABPROJATIV E ON E.PROJATIV = A.PROJATIV   "
            "LEFT JOIN CADUNIMEDIDA F ON F.SIGLA = E.UNIDADE "
            "GROUP BY 1,2,3,4,5,6,7,8,9,10,11 ORDER BY 1,2,3,4,5,6,7,8,9,10,11 "),
        {QDate(run.ctx().exercNum(), 1, 1)});
    // The registry is shared with DSP through the run. DSP later checks its keys and resources
    // against what this loop stores.
    Registries& registro = run.registries();
    // Decided before the loop moves the cursor. With no plan action the AMP_DSP registry is
    // neither started nor saved.
    const bool temAcoes = !q.eof();
    if (temAcoes)
        registro.IniciarAMP_DSP(run);
    run.percorre(q, [&] {
        // The resources are converted to Decimal once. The same values feed the registry, the
        // negative check and the record, so all three see identical amounts.
        AcaoAmp acao;
        // NATUREZAACAO is the first character of PROJATIV, and NROPROJATIV is cast from the next
        // characters to 3. For PROJATIV "2015", the nature is "2" and the number is "015".
        acao.chave = {texto(q, "CODPROGRAMA"), texto(q, "CODORGAO"),     texto(q, "CODUNIDADE"),
                      texto(q, "CODFUNCAO"),   texto(q, "CODSUBFUNCAO"), texto(q, "NATUREZAACAO"),
                      texto(q, "NROPROJATIV")};
        for (int ano = 1; ano <= 4; ++ano)
            acao.recursos[static_cast<size_t>(ano - 1)] =
                funcoes::VarToDecimal(q.value(QStringLiteral("RECURSOS%1ANO").arg(ano)));

        // Checks come first, then registration, then the negative check. An action with findings
        // is still registered, so DSP does not also report it as missing from the plan.
        verificaAcao(run, q, acao.chave);
        registro.GravarAMP_DSP(run, acao);
        verificaRecursosNegativos(run, acao);

        // ESFERAORCAMENTARIA is derived in the query: '2' when the function is 08, 09, 10 or 77,
        // otherwise '1'. Line breaks are stripped from both descriptions so that each stays on one
        // line of the file.
        Valores valores{acao.chave.programa,
                        acao.chave.orgao,
                        acao.chave.unidade,
                        acao.chave.funcao,
                        acao.chave.subfuncao,
                        acao.chave.natureza,
                        acao.chave.projAtiv,
                        texto(q, "ESFERAORCAMENTARIA"),
                        funcoes::TiraEnter(texto(q, "DESCACAODETALHADA")).trimmed(),
                        funcoes::TiraEnter(texto(q, "DESCACAOREDUZIDA")).trimmed(),
                        texto(q, "UNIDADEMEDIDA")};
        // Targets go out as the query returns them, and resources as the converted Decimals. The
        // append order must follow kReg10: 11 key and text fields, then 4 targets, then 4
        // resources.
        for (int ano = 1; ano <= 4; ++ano)
            valores << q.value(QStringLiteral("METAS%1ANO").arg(ano));
        for (const Decimal& recurso : acao.recursos)
            valores << recurso;
        run.GravaRegistro(kReg10, valores);
    });
    // Saved only after the loop, so the registry file holds every action of this run.
    if (temAcoes)
        registro.SalvarAMP_DSP(run);
    // Closing comes after saving, in both the empty and the filled case.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
