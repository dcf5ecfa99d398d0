// The multi-year plan law file LPP: each law of a new plan with its publication, followed by the
// latest amendment law in force from the start of the exercise.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::dataOuZeros;
using identificacao::vazio;

// Records 10 and 11 per law, each followed by 20 and 21 of the amendment (318 characters).
void ANEXO_I_LPP(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("LPP")), 318))
        return;
    run.setDescrREG(QStringLiteral("10 – Identificação da Lei do Plano Plurianual - PPA"));
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   CAST('1' AS VARCHAR(1)) AS ORDEM,   CAST(SUBSTRING(A.LEI FROM 1 FOR 6) AS "
        "VARCHAR(6)) as nroLeiPPA,   A.DTLEI AS dataLeiPPA,   A.VEICPUBL AS descMeioPPA,   A.DTPUBL "
        "AS dataPubLeiPPA FROM   PPA_CADASTRO A WHERE   A.TIPO_LANC = 'NV'   AND A.MODULO = 'PPA' "
        "ORDER BY 1"));
    run.setTotalRegistros(q.recordCount());
    const QDate inicioExercicio(run.ctx().exercNum(), 1, 1);
    while (!q.eof()) {
        if (vazio(q.value(QStringLiteral("NROLEIPPA"))))
            run.Log(run.Arq(), QStringLiteral("Número Lei PPA"),
                    QStringLiteral("O número da Lei do PPA não pode ser vazio"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Lei"), run.Seq());
        if (vazio(q.value(QStringLiteral("DATALEIPPA"))))
            run.Log(run.Arq(), QStringLiteral("Data Lei PPA"),
                    QStringLiteral("A data da Lei do PPA não pode ser vazio"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data da Lei"), run.Seq());
        run.GravaRegistro(
            QStringLiteral("10") +
            run.Ret(N, q.value(QStringLiteral("NROLEIPPA")), 6, QStringLiteral("Número da Lei do PPA")) +
            dataOuZeros(q.value(QStringLiteral("DATALEIPPA"))) + QString(296, u' '));
        const QVariant publicacao = q.value(QStringLiteral("DATAPUBLEIPPA"));
        if (identificacao::publicacaoInvalida(run, publicacao))
            run.Log(run.Arq(), QStringLiteral("Data Lei Publicação PPA"),
                    QStringLiteral(
                        "A data de publicação da Lei do PPA não pode ser maior que a data atual ou vazia"),
                    QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data de Publicação"), run.Seq());
        run.GravaRegistro(
            QStringLiteral("1104") +
            run.Ret(S, q.value(QStringLiteral("DESCMEIOPPA")), 300, QStringLiteral("Meio de Publicação")) +
            identificacao::dataPublicacao(run, publicacao));

        run.setDescrREG(QStringLiteral("20 e 21 – Alterações da Lei do PPA"));
        dataset::DataSet& alt = run.CdsAux(2);
        run.ExecutaSQL(
            QStringLiteral("select   first 1 a.* from   ppa_cadastro a where      a.modulo = 'ALT'      "
                           "and a.tipo_lanc = 'AL'      and a.vigini = ? order by a.lei desc"),
            {inicioExercicio}, alt);
        if (!alt.eof()) {
            const QString lei = vazio(alt.value(QStringLiteral("LEI"))) ? QStringLiteral("000000")
                                                                        : alt.asString(QStringLiteral("LEI"));
            run.GravaRegistro(QStringLiteral("20") +
                              run.Ret(N, lei, 6, QStringLiteral("Número da Lei de Alteração")) +
                              dataOuZeros(alt.value(QStringLiteral("DTLEI"))) + QString(296, u' '));
            run.GravaRegistro(QStringLiteral("2104") +
                              run.Ret(S, alt.value(QStringLiteral("VEICPUBL")), 300,
                                      QStringLiteral("Meio de Publicação da Alteração")) +
                              dataOuZeros(alt.value(QStringLiteral("DTPUBL"))));
        }
        alt.close();
        run.Incrementa();
    }
    run.Fechar_Arquivo(310);
}

}  // namespace karvo::generator
