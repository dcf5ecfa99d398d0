// The identification files IDE.TXT of the planning set and of the monthly set.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 40 of the planning set: municipality, year of the budget law, first and last year of the
// multi-year plan, generation date.
const RecordLayout kPlanejamento40{
    "40",
    {campo("Código do Município", N, 4), campo("Ano de Referência da LOA", N, 4),
     campo("Ano Inicial do PPA", N, 4), campo("Ano Final do PPA", N, 4),
     campo("Data de Geração", DSBarra, 8)}};
const FileLayout kIdePlanejamento{"IDE", {&kPlanejamento40}, FileLayout::Closing::None};

// Record 10 of the monthly set: municipality, organ type of the entity, exercise, month,
// generation date.
const RecordLayout kMensal10{
    "10",
    {campo("Código do Município", N, 4), campo("Tipo do Órgão", N, 2), campo("Exercício", N, 4),
     campo("Mês de Referência", N, 2), campo("Data de Geração", DSBarra, 8)}};
const FileLayout kIdeMensal{"IDE", {&kMensal10}, FileLayout::Closing::None};

const QString kCampoMunicipio = QStringLiteral("Código do Municipio");
const QString kMunicipioVazio = QStringLiteral("O código do municipio não pode ser vazio");
const QString kResolverMunicipio = QStringLiteral("KARVO > Configurações > Municipio > Campo Municipio");

bool isBlank(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

void ANEXO_I_IDE(GenerationRun& run) {
    if (!run.Criar_Arquivo(kIdePlanejamento))
        return;
    run.avancaProgresso();
    run.setDescrREG(QStringLiteral("40 – Identificação do Município"));
    // The first plan is the one that starts first, then the one of the lowest code: not whichever row
    // the database happens to return first.
    const dataset::DataSet& q =
        run.ExecutaSQL(QStringLiteral("SELECT FIRST 1 C.COD_MUNIC, C.MEXER, P.ANOINI, P.ANOFIM "
                                      "FROM CADCLI C, PPA_CADASTRO P "
                                      "WHERE P.MODULO = 'PPA' AND P.TIPO_LANC = 'NV' "
                                      "ORDER BY P.ANOINI, P.CODLEI"));
    if (!q.eof()) {
        if (isBlank(q.value(QStringLiteral("COD_MUNIC"))))
            run.erro(kCampoMunicipio, kMunicipioVazio, kResolverMunicipio);
        if (isBlank(q.value(QStringLiteral("MEXER"))))
            run.erro(QStringLiteral("Ano Referência LOA"),
                     QStringLiteral("O ano de referência LOA não pode ser vazio"),
                     QStringLiteral("Módulo Orçamento > Parâmetros > Orçamentário"));
        run.GravaRegistro(
            kPlanejamento40,
            {q.value(QStringLiteral("COD_MUNIC")), q.value(QStringLiteral("MEXER")),
             q.value(QStringLiteral("ANOINI")), q.value(QStringLiteral("ANOFIM")), run.today()});
    }
    run.Fechar_Arquivo();
}

void ANEXO_II_IDE(GenerationRun& run) {
    if (!run.Criar_Arquivo(kIdeMensal))
        return;
    run.avancaProgresso();
    const RunContext& ctx = run.ctx();
    if (ctx.codMunic.trimmed().isEmpty())
        run.erro(kCampoMunicipio, kMunicipioVazio, kResolverMunicipio);
    run.setDescrREG(QStringLiteral("10 – Identificação do Município"));
    const dataset::DataSet& q =
        run.ExecutaSQL(QStringLiteral("select * from tabempresa where empresa = ?"), {ctx.entidade()});
    if (!q.eof())
        run.GravaRegistro(
            kMensal10, {ctx.codMunic, q.value(QStringLiteral("TIPO_TCE")), ctx.exerc, ctx.mes, run.today()});
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
