// The programmes of the multi-year plan, PRO<Exerc>.TXT.
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "shell/Funcoes.h"

#include <QDate>

namespace karvo::generator {

using enum RetKind;

// One record 10 per programme with its resources in the plan's four years, summed over the actions
// of every entity in force on 1 January of the exercise. No checks.
void ANEXO_I_PRO(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("PRO")), 411))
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
    run.setTotalRegistros(q.recordCount());
    while (!q.eof()) {
        QString linha =
            QStringLiteral("10") +
            run.Ret(N, q.value(QStringLiteral("CODPROGRAMA")), 4, QStringLiteral("Código do Programa")) +
            run.Ret(S, "1", 1, QStringLiteral("Constante")) +
            run.Ret(S, funcoes::TiraEnter(q.asString(QStringLiteral("NOMEPROGRAMA"))).trimmed(), 50,
                    QStringLiteral("Nome do Programa")) +
            run.Ret(S, funcoes::TiraEnter(q.asString(QStringLiteral("OBJETIVO"))).trimmed(), 300,
                    QStringLiteral("Objetivo do Programa"));
        for (int ano = 1; ano <= 4; ++ano)
            linha += run.Ret(V, q.value(QStringLiteral("TOTRECURSOS%1ANO").arg(ano)), 12,
                             QStringLiteral("Recursos do %1º Ano").arg(ano));
        run.GravaRegistro(linha);
        run.Incrementa();
    }
    run.Fechar_Arquivo(403);
}

}  // namespace karvo::generator
