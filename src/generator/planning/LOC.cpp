// The budget law file LOC: the law of the budget with its percentage and its publication.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: number, date and percentage of the budget law.
const RecordLayout kReg10{
    "10",
    {campo("Número da LOA", N, 6), dataOuZeros("Data da LOA"), campo("Percentual da LOA", V, 6),
     fixo("Constante", "000,00"), fixo("Constante", "000,00"), emBranco(278)}};
// Record 11: how and when the budget law was published.
const RecordLayout kReg11{"11",
                          {fixo("Código do Meio de Publicação", "04"), campo("Meio de Publicação", S, 300),
                           dataOuZeros("Data de Publicação")}};
const FileLayout kLoc{"LOC", {&kReg10, &kReg11}};

}  // namespace

// One record 10 and one 11 from the first row of the budget parameters.
void ANEXO_I_LOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLoc))
        return;
    run.avancaProgresso();
    run.setDescrREG(QStringLiteral(
        "10 – Identificação do Arquivo da Lei Orçamentária da LOA e 11 - Meio de Publicação da Lei da LOA"));
    dataset::DataSet& q = run.CdsAux(2);
    run.ExecutaSQL(
        QStringLiteral("select   o.lei as NLoa,   o.dtlei as DataLoa,  o.local_publicacao AS descMeioLOA,   "
                       "o.dtpublicacao as DataPubLoa,   coalesce(o.perce,0) as Perc from ParamOrc o"),
        {}, q);
    const bool temLinha = !q.eof();
    // Logged before any record, so always against line 1.
    if (!temLinha || identificacao::vazio(q.value(QStringLiteral("NLOA"))))
        run.erro(QStringLiteral("Número LOA"), QStringLiteral("O número da LOA não pode ser vazio"),
                 QStringLiteral("Módulo Orçamento > Parâmetros > Orçamentário"));
    if (temLinha) {
        run.GravaRegistro(kReg10, {q.value(QStringLiteral("NLOA")), q.value(QStringLiteral("DATALOA")),
                                   q.value(QStringLiteral("PERC"))});
        run.GravaRegistro(kReg11, {funcoes::LTrim(q.asString(QStringLiteral("DESCMEIOLOA"))),
                                   q.value(QStringLiteral("DATAPUBLOA"))});
    }
    q.close();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
