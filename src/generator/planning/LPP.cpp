// The multi-year plan law file LPP: each law of a new plan with its publication, followed by the
// latest amendment law in force from the start of the exercise.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

// Record 10: number and date of the plan law.
const RecordLayout kReg10{
    "10", {campo("Número da Lei do PPA", N, 6), dataOuZeros("Data da Lei do PPA"), emBranco(296)}};
// Record 11: how and when the plan law was published.
const RecordLayout kReg11{"11",
                          {fixo("Código do Meio de Publicação", "04"), campo("Meio de Publicação", S, 300),
                           dataOuZeros("Data de Publicação")}};
// Record 20: number and date of the amendment law.
const RecordLayout kReg20{
    "20",
    {campo("Número da Lei de Alteração", N, 6), dataOuZeros("Data da Lei de Alteração"), emBranco(296)}};
// Record 21: how and when the amendment law was published.
const RecordLayout kReg21{
    "21",
    {fixo("Código do Meio de Publicação", "04"), campo("Meio de Publicação da Alteração", S, 300),
     dataOuZeros("Data de Publicação da Alteração")}};
const FileLayout kLpp{"LPP", {&kReg10, &kReg11, &kReg20, &kReg21}};

}  // namespace

// Records 10 and 11 per law, each followed by 20 and 21 of the amendment.
void ANEXO_I_LPP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLpp))
        return;
    run.setDescrREG(QStringLiteral("10 – Identificação da Lei do Plano Plurianual - PPA"));
    // The laws by number (then date and key), however the database stored them.
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   CAST(SUBSTRING(A.LEI FROM 1 FOR 6) AS VARCHAR(6)) as nroLeiPPA,   A.DTLEI AS dataLeiPPA,   "
        "A.VEICPUBL AS descMeioPPA,   A.DTPUBL AS dataPubLeiPPA FROM   PPA_CADASTRO A WHERE   "
        "A.TIPO_LANC = 'NV'   AND A.MODULO = 'PPA' ORDER BY A.LEI, A.DTLEI, A.CODLEI"));
    const QDate inicioExercicio(run.ctx().exercNum(), 1, 1);
    run.percorre(q, [&] {
        if (vazio(q.value(QStringLiteral("NROLEIPPA"))))
            run.erro(QStringLiteral("Número Lei PPA"),
                     QStringLiteral("O número da Lei do PPA não pode ser vazio"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Lei"));
        if (vazio(q.value(QStringLiteral("DATALEIPPA"))))
            run.erro(QStringLiteral("Data Lei PPA"),
                     QStringLiteral("A data da Lei do PPA não pode ser vazio"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data da Lei"));
        run.GravaRegistro(kReg10,
                          {q.value(QStringLiteral("NROLEIPPA")), q.value(QStringLiteral("DATALEIPPA"))});
        // A publication that is missing or has not happened yet is written as no date.
        const QVariant publicacao = q.value(QStringLiteral("DATAPUBLEIPPA"));
        const bool publicacaoInvalida = identificacao::publicacaoInvalida(run, publicacao);
        if (publicacaoInvalida)
            run.erro(QStringLiteral("Data Lei Publicação PPA"),
                     QStringLiteral(
                         "A data de publicação da Lei do PPA não pode ser maior que a data atual ou vazia"),
                     QStringLiteral("Módulo PPA/LDO > Lei do PPA > Campo Data de Publicação"));
        run.GravaRegistro(kReg11, {q.value(QStringLiteral("DESCMEIOPPA")),
                                   publicacaoInvalida ? Valor() : Valor(publicacao)});

        run.setDescrREG(QStringLiteral("20 e 21 – Alterações da Lei do PPA"));
        // The highest law number; of two with one number, the one of the higher key.
        dataset::DataSet& alt = run.CdsAux(2);
        run.ExecutaSQL(
            QStringLiteral("select   first 1 a.* from   ppa_cadastro a where      a.modulo = 'ALT'      "
                           "and a.tipo_lanc = 'AL'      and a.vigini = ? order by a.lei desc, a.codlei desc"),
            {inicioExercicio}, alt);
        if (!alt.eof()) {
            // An empty law number is written as zeros by its kind.
            run.GravaRegistro(kReg20, {alt.value(QStringLiteral("LEI")), alt.value(QStringLiteral("DTLEI"))});
            run.GravaRegistro(kReg21,
                              {alt.value(QStringLiteral("VEICPUBL")), alt.value(QStringLiteral("DTPUBL"))});
        }
        alt.close();
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
