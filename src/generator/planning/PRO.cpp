// The programmes of the multi-year plan, PRO<Exerc>.TXT.
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "shell/Funcoes.h"

#include <QDate>

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: a programme of the plan with its resources in the plan's four years.
const RecordLayout kReg10{"10",
                          {campo("Código do Programa", N, 4), fixo("Constante", "1"),
                           campo("Nome do Programa", S, 50), campo("Objetivo do Programa", S, 300),
                           campo("Recursos do 1º Ano", V, 12), campo("Recursos do 2º Ano", V, 12),
                           campo("Recursos do 3º Ano", V, 12), campo("Recursos do 4º Ano", V, 12)}};
const FileLayout kPro{"PRO", {&kReg10}};

}  // namespace

// One record 10 per programme with its resources in the plan's four years, summed over the actions
// of every entity in force on 1 January of the exercise. No checks.
void ANEXO_I_PRO(GenerationRun& run) {
    if (!run.Criar_Arquivo(kPro))
        return;
    run.setDescrREG(QStringLiteral("10 – Identificação do Arquivo dos Programas do PPA"));
    dataset::DataSet& q = run.ExecutaSQL(
        QStringLiteral(
            " select  A.PROGRAMA AS CODPROGRAMA,   "
            "CAST(SUBSTRING(A.nomeprograma FROM 1 FOR 50) AS VARCHAR(50)) AS NOMEPROGRAMA,   "
            "(SELECT CAST(SUBSTRING(H.OBJETIVO FROM 1 FOR 230) AS VARCHAR(230)) FROM TABPROGRAMA H "
            "WHERE H.PROGRAMA = A.PROGRAMA) AS OBJETIVO,   "
            "Sum(Coalesce(a.ano1_final, 0)) AS TOTRECURSOS1ANO,   "
            "Sum(Coalesce(a.ano2_final, 0)) AS TOTRECURSOS2ANO,   "
            "Sum(Coalesce(a.ano3_final, 0)) AS TOTRECURSOS3ANO,   "
            "Sum(Coalesce(a.ano4_final, 0)) AS TOTRECURSOS4ANO "
            "FROM   ppa_lista_acoes('A', ?) A   "
            "INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA   "
            "INNER JOIN TABPROJATIV E ON E.PROJATIV = A.PROJATIV   "
            "LEFT JOIN CADUNIMEDIDA F ON F.SIGLA = E.UNIDADE "
            "GROUP BY 1,2,3 ORDER BY 1,2,3 "),
        {QDate(run.ctx().exercNum(), 1, 1)});
    run.percorre(q, [&] {
        run.GravaRegistro(
            kReg10, {q.value(QStringLiteral("CODPROGRAMA")),
                     funcoes::TiraEnter(q.asString(QStringLiteral("NOMEPROGRAMA"))).trimmed(),
                     funcoes::TiraEnter(q.asString(QStringLiteral("OBJETIVO"))).trimmed(),
                     q.value(QStringLiteral("TOTRECURSOS1ANO")), q.value(QStringLiteral("TOTRECURSOS2ANO")),
                     q.value(QStringLiteral("TOTRECURSOS3ANO")), q.value(QStringLiteral("TOTRECURSOS4ANO"))});
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
