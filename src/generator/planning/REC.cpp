// The revenue budget, REC<Exerc>.TXT: planned revenue by organ, unit and court rubric, and the
// source-of-funds checks that REC and DSP share.
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: the planned revenue of an organ and unit in a rubric.
const RecordLayout kReg10{"10",
                          {bloco(planejamento::orgaoUnidade()), campo("Rubrica da Receita", N, 9),
                           campo("Descrição da Rubrica", S, 100), campo("Valor Previsto", V, 12)}};
// Record 11: the part of it from one source of funds.
const RecordLayout kReg11{
    "11",
    {bloco(planejamento::orgaoUnidade()), campo("Rubrica da Receita", N, 9), campo("Fonte de Recursos", S, 3),
     campo("Valor da Fonte de Recursos", V, 12), emBranco(97)}};
const FileLayout kRec{"REC", {&kReg10, &kReg11}};

const QString kTitulo10 = QStringLiteral("10 – Receita Orçamentária dos Órgãos");
const QString kTitulo11 = QStringLiteral("11 – Destinação / Fonte de Recursos das Receitas");
const QString kResolverOrgao = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");
const QChar kAspas = u'"';

QString entreAspas(const QString& text) {
    return kAspas + text + kAspas;
}

void verificaOrgaoUnidade(GenerationRun& run, const QString& codOrgao, const QString& codUnid) {
    if (funcoes::Empty(codOrgao))
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 kResolverOrgao);
    if (funcoes::Empty(codUnid))
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade ") + codUnid + QStringLiteral(" não pode ser vazio"),
                 QString());
    if (funcoes::StrZero(funcoes::AllTrim(codUnid), 2) == u"00")
        run.erro(QStringLiteral("Código da Unidade"),
                 QStringLiteral("O código da unidade não pode ser igual a zero. "),
                 QStringLiteral("Corrigir em Configurações > Unidade Orçamentária. Orgão: ") + codOrgao);
}

}  // namespace

namespace planejamento {

// The rubric's description in the court's revenue table. A rubric the table lacks is logged and
// gets blanks: the line must not carry the name of another rubric.
QString descricaoRubrica(GenerationRun& run, const QString& rubrica, const Decimal& valor) {
    const std::optional<RubricaReceita> r = tabelasTce(run).rubricaReceita(rubrica);
    if (!r) {
        run.erro(
            QStringLiteral("Rubrica não Encontrada"),
            QStringLiteral("O Código da Receita ") + entreAspas(rubrica) +
                QStringLiteral(" não foi encontrada na tabela de Receitas do TCE"),
            QStringLiteral("Configurações - Config. Receitas - Procure o Código de Receita e Altere para um "
                           "válido."));
        return QString();
    }
    if (r->sintetica() && valor.rounded(2) > Decimal())
        run.erro(
            QStringLiteral("Rubrica não pode aceitar Valor"),
            QStringLiteral("O Código da Receita ") + entreAspas(rubrica) +
                QStringLiteral(" não  pode aceitar valores por ser uma conta ") +
                entreAspas(QStringLiteral("Sintética")),
            QStringLiteral("Configurações - Config. Receitas - Procure o Código de Receita e Altere para uma "
                           "Conta Analitica."));
    return r->especificacao.trimmed();
}

const Campos& orgaoUnidade() {
    static const Campos fields{campo("Código do Órgão", RetKind::N, 2),
                               campo("Código da Unidade", RetKind::N, 2)};
    return fields;
}

void verificaFonteRecurso(GenerationRun& run, const QString& fonteRecurso, const QString& resolver) {
    const QString grupo = fonteRecurso.left(1);
    if (!codigosTce::grupoFonteAceito(grupo))
        run.erro(QStringLiteral("Código do Grupo da Fonte Recursos"),
                 QStringLiteral("O código do Grupo das Fontes de Recursos ") + entreAspas(grupo) +
                     QStringLiteral(" não existe na tabela oficial do TCE"),
                 QString());
    const QString especificacao = fonteRecurso.mid(1, 2);
    if (!tabelasTce(run).Valida_Campos_Arquivos(especificacao, QStringLiteral("F")))
        run.erro(QStringLiteral("Código da Especificação da Fonte Recursos"),
                 QStringLiteral("O código da Especificação da Fonte de Recursos  ") +
                     entreAspas(especificacao) + QStringLiteral(" não existe na tabela oficial do TCE"),
                 resolver);
}

}  // namespace planejamento

// Per entity and rubric with a planned amount one record 10 (the amount as an absolute value, so a
// deduction is written like any revenue), followed by one record 11 per source of funds. Rows come
// in the order of their key, so that the file is the same from run to run.
void ANEXO_I_REC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kRec))
        return;
    // The court's revenue table is read first: without it the run ends before any record.
    tabelasTce(run).rubricaReceita(QString());
    run.setDescrREG(kTitulo10);
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   B.EMPRESA,   b.codaudesp as codorgao,   b.COD_UNID as codunid,   "
        "CAST(SUBSTRING(D.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) AS RUBRICA,   SUM(A.TOTOR) AS "
        "VLPREVISTO FROM   RECORC A   INNER JOIN RECDIS D ON D.FICHA = A.FICHA   INNER JOIN "
        "RECTAB C ON C.CODRE = A.CODRE   INNER JOIN TABEMPRESA B ON B.empresa = A.EMPRESA GROUP "
        "BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"));
    const QString resolverFonte =
        QStringLiteral(
            "Analise as Receitas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser válidos "
            "conforme ") +
        entreAspas(QStringLiteral("SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS")) +
        QStringLiteral(" do Layout.");
    dataset::DataSet& fontes = run.CdsAux(2);
    run.percorre(q, [&] {
        const Decimal previsto = funcoes::VarToDecimal(q.value(QStringLiteral("VLPREVISTO")));
        if (previsto.isZero())
            return;
        run.setDescrREG(kTitulo10);
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString codUnid = q.asString(QStringLiteral("CODUNID"));
        const QString rubrica = q.asString(QStringLiteral("RUBRICA"));
        verificaOrgaoUnidade(run, codOrgao, codUnid);
        const Decimal valor = previsto.abs();
        const QString descricao = planejamento::descricaoRubrica(run, rubrica, valor);
        // Organ and unit once per record 10: what does not fit is reported on its line only.
        const BlocoFormatado orgaoUnidade = run.formata(planejamento::orgaoUnidade(), {codOrgao, codUnid});
        run.GravaRegistro(kReg10, {orgaoUnidade, rubrica, descricao, valor});

        run.setDescrREG(kTitulo11);
        run.ExecutaSQL(
            QStringLiteral(
                "SELECT   CAST(SUBSTRING(D.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) AS RUBRICA,   "
                "a.fongrupo||a.foncodigo as FonteRecurso,   SUM(a.totor) as  vlFonteRecurso FROM   "
                "RECORC A   INNER JOIN RECDIS D ON D.FICHA = A.FICHA   INNER JOIN RECTAB C ON C.CODRE = "
                "A.CODRE   INNER JOIN TABEMPRESA B ON B.empresa = a.EMPRESA Where   B.EMPRESA = ?   and "
                "CAST(SUBSTRING(D.COD_MS FROM 1 FOR 10) AS VARCHAR(10)) IS NOT DISTINCT FROM ? GROUP BY 1, 2 "
                "ORDER BY 1, 2"),
            {q.value(QStringLiteral("EMPRESA")), q.value(QStringLiteral("RUBRICA"))}, fontes);
        for (; !fontes.eof(); fontes.next()) {
            const QString fonte = fontes.asString(QStringLiteral("FONTERECURSO"));
            planejamento::verificaFonteRecurso(run, fonte, resolverFonte);
            run.GravaRegistro(kReg11,
                              {orgaoUnidade, fontes.asString(QStringLiteral("RUBRICA")), fonte,
                               funcoes::VarToDecimal(fontes.value(QStringLiteral("VLFONTERECURSO"))).abs()});
        }
        fontes.close();
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
