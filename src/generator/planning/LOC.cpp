// The budget law file LOC: the law of the budget with its percentage and its publication.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/planning/PlanningWriters.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::dataOuZeros;

// One record 10 and one 11 from the first row of the budget parameters (318 characters).
void ANEXO_I_LOC(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("LOC")), 318))
        return;
    run.Incrementa();
    run.setDescrREG(QStringLiteral(
        "10 – Identificação do Arquivo da Lei Orçamentária da LOA e 11 - Meio de Publicação da Lei da LOA"));
    dataset::DataSet& q = run.CdsAux(2);
    run.ExecutaSQL(
        QStringLiteral("select   o.lei as NLoa,   o.dtlei as DataLoa,  o.local_publicacao AS descMeioLOA,   "
                       "o.dtpublicacao as DataPubLoa,   coalesce(o.perce,0) as Perc from ParamOrc o"),
        {}, q);
    const bool temLinha = !q.eof();
    if (!temLinha || identificacao::vazio(q.value(QStringLiteral("NLOA"))))
        run.Log(run.Arq(), QStringLiteral("Número LOA"), QStringLiteral("O número da LOA não pode ser vazio"),
                QStringLiteral("Módulo Orçamento > Parâmetros > Orçamentário"), 1);
    if (temLinha) {
        run.GravaRegistro(
            QStringLiteral("10") +
            run.Ret(N, q.value(QStringLiteral("NLOA")), 6, QStringLiteral("Número da LOA")) +
            run.Ret(N, dataOuZeros(q.value(QStringLiteral("DATALOA"))), 8, QStringLiteral("Data da LOA")) +
            run.Ret(V, q.value(QStringLiteral("PERC")), 6, QStringLiteral("Percentual da LOA")) +
            run.Ret(V, qint64(0), 6, QStringLiteral("Constante")) +
            run.Ret(V, qint64(0), 6, QStringLiteral("Constante")) + QString(278, u' '));
        run.GravaRegistro(QStringLiteral("1104") +
                          run.Ret(S, funcoes::LTrim(q.asString(QStringLiteral("DESCMEIOLOA"))), 300,
                                  QStringLiteral("Meio de Publicação")) +
                          run.Ret(N, dataOuZeros(q.value(QStringLiteral("DATAPUBLOA"))), 8,
                                  QStringLiteral("Data de Publicação")));
    }
    q.close();
    run.Fechar_Arquivo(310);
}

}  // namespace karvo::generator
