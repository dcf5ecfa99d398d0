// The identification files IDE.TXT of the planning set and of the monthly set.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"

namespace karvo::generator {

using enum RetKind;

namespace {

const QString kCampoMunicipio = QStringLiteral("Código do Municipio");
const QString kMunicipioVazio = QStringLiteral("O código do municipio não pode ser vazio");
const QString kResolverMunicipio = QStringLiteral("KARVO > Configurações > Municipio > Campo Municipio");

bool isBlank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

// Record 40 (32 characters): municipality, year of the budget law, first and last year of the
// multi-year plan, generation date. No closing record.
void ANEXO_I_IDE(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("IDE")), 32))
        return;
    run.Incrementa();
    run.setDescrREG(QStringLiteral("40 – Identificação do Município"));
    const dataset::DataSet& q =
        run.ExecutaSQL(QStringLiteral("SELECT FIRST 1 C.COD_MUNIC, C.MEXER, P.ANOINI, P.ANOFIM "
                                      "FROM CADCLI C, PPA_CADASTRO P "
                                      "WHERE P.MODULO = 'PPA' AND P.TIPO_LANC = 'NV'"));
    if (!q.eof()) {
        if (isBlank(q.value(QStringLiteral("COD_MUNIC"))))
            run.Log(run.Arq(), kCampoMunicipio, kMunicipioVazio, kResolverMunicipio, run.Seq());
        if (isBlank(q.value(QStringLiteral("MEXER"))))
            run.Log(run.Arq(), QStringLiteral("Ano Referência LOA"),
                    QStringLiteral("O ano de referência LOA não pode ser vazio"),
                    QStringLiteral("Módulo Orçamento > Parâmetros > Orçamentário"), run.Seq());
        run.GravaRegistro(
            QStringLiteral("40") +
            run.Ret(N, q.value(QStringLiteral("COD_MUNIC")), 4, QStringLiteral("Código do Município")) +
            run.Ret(N, q.value(QStringLiteral("MEXER")), 4, QStringLiteral("Ano de Referência da LOA")) +
            run.Ret(N, q.value(QStringLiteral("ANOINI")), 4, QStringLiteral("Ano Inicial do PPA")) +
            run.Ret(N, q.value(QStringLiteral("ANOFIM")), 4, QStringLiteral("Ano Final do PPA")) +
            run.Ret(DSBarra, run.today(), 8, QStringLiteral("Data de Geração")));
    }
    run.Fechar_Arquivo(0);
}

// Record 10 (28 characters): municipality, organ type of the entity, exercise, month,
// generation date. No closing record.
void ANEXO_II_IDE(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("IDE")), 28))
        return;
    run.Incrementa();
    const RunContext& ctx = run.ctx();
    if (ctx.codMunic.trimmed().isEmpty())
        run.Log(run.Arq(), kCampoMunicipio, kMunicipioVazio, kResolverMunicipio, 1);
    run.setDescrREG(QStringLiteral("10 – Identificação do Município"));
    const dataset::DataSet& q =
        run.ExecutaSQL(QStringLiteral("select * from tabempresa where empresa = ?"), {ctx.entidade()});
    if (!q.eof()) {
        run.GravaRegistro(
            QStringLiteral("10") + run.Ret(N, ctx.codMunic, 4, QStringLiteral("Código do Município")) +
            run.Ret(N, q.value(QStringLiteral("TIPO_TCE")), 2, QStringLiteral("Tipo do Órgão")) +
            run.Ret(N, ctx.exerc, 4, QStringLiteral("Exercício")) +
            run.Ret(N, ctx.mes, 2, QStringLiteral("Mês de Referência")) +
            run.Ret(DSBarra, run.today(), 8, QStringLiteral("Data de Geração")));
    }
    run.Fechar_Arquivo(0);
}

}  // namespace karvo::generator
