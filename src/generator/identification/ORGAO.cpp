// The organ files ORGAO.TXT: the monthly one names the entity's organ and its manager (the holder
// of the electronic key); the planning one lists every organ of the municipality.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificacaoComum.h"
#include "generator/identification/IdentificationWriters.h"
#include "generator/validators/TabelasTce.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using identificacao::vazio;

namespace {

// Record 10 of the monthly set: the entity's organ and its manager, with the mandate of the run's
// month.
const RecordLayout kMensal10{
    "10",
    {campo("Código do Órgão", N, 2), campo("CPF do Gestor", CPFSemPontos, 11),
     dataOuZeros("Data Inicio de Mandato"), dataOuZeros("Data Fim de Mandato"), campo("Nome do Órgão", S, 50),
     campo("Tipo do Órgão", N, 2), campo("CNPJ do Órgão", CPFSemPontos, 14), campo("Nome do Gestor", S, 50),
     campo("Cargo do Gestor", S, 50), campo("Logradouro", S, 50), campo("Bairro", S, 20),
     campo("Cidade", S, 20), campo("UF", S, 2), inicio("CEP", N, 8), ultimosDigitos("Telefone", 10),
     campo("E-mail", S, 100)}};
const FileLayout kOrgaoMensal{"ORGAO", {&kMensal10}};

// Record 10 of the planning set: an organ of the municipality with its manager's CPF.
const RecordLayout kPlanejamento10{
    "10",
    {campo("Código do Órgão", N, 2), campo("CPF do Gestor", CPFSemPontos, 11), campo("Tipo do Órgão", N, 2)}};
const FileLayout kOrgaoPlanejamento{"ORGAO", {&kPlanejamento10}};

// The checks of the manager's row, in the order they are made.
struct ChecagemGestor {
    const char* coluna;
    const char* arquivo;
    const char* descricao;
};

const ChecagemGestor kChecagensGestor[] = {
    {"ENDERECO", "Logradouro Residêncial",
     "O Logradouro Residêncial do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"BAIRRO", "Bairro Residêncial",
     "O Bairro Residêncial do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"CEP", "CEP Residêncial", "O CEP Residêncial do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"MUNICIPIO", "Cidade Residêncial",
     "A Cidade Residêncial do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"ESTADO", "UF Residêncial", "O Estado Residêncial do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"CPF", "CPF do Gestor", "O CPF do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"CARGO", "Cargo do Gestor", "O Cargo do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"DATA_INICIO", "Data Inicio de Mandato",
     "A Data Inicio de Mandato do GESTOR esta sem preenchimento. Empresa/Orgão: "},
    {"DATA_FIM", "Data Fim de Mandato",
     "A Data Fim de Mandato do GESTOR esta sem preenchimento. Empresa/Orgão: "},
};

// A mandate date as the court wants it: day `dia` of the run's month, not the stored date; none
// (zeros) when the manager has no stored date.
Valor mandato(const QVariant& armazenada, const QString& dia, const RunContext& ctx) {
    if (vazio(armazenada))
        return {};
    return dia + u'/' + ctx.mes + u'/' + ctx.exerc;
}

// The manager's checks and record under the entity row `q`.
void gravaGestor(GenerationRun& run, const dataset::DataSet& q, const dataset::DataSet& g,
                 const QString& codOrgao, const QString& tipoOrgao, const QString& empresaOrgao) {
    const RunContext& ctx = run.ctx();
    for (const ChecagemGestor& c : kChecagensGestor) {
        if (vazio(g.value(QString::fromLatin1(c.coluna))))
            run.erro(QString::fromUtf8(c.arquivo), QString::fromUtf8(c.descricao) + empresaOrgao,
                     QStringLiteral("KARVO > Configurações > Responsáveis > Procure por Gestor."));
    }
    run.GravaRegistro(
        kMensal10,
        {codOrgao, g.value(QStringLiteral("CPF")),
         mandato(g.value(QStringLiteral("DATA_INICIO")), QStringLiteral("01"), ctx),
         mandato(g.value(QStringLiteral("DATA_FIM")), funcoes::PegaDia(ctx.mes, ctx.exerc), ctx),
         q.value(QStringLiteral("DESCORGAO")), tipoOrgao, q.value(QStringLiteral("CNPJ")),
         g.value(QStringLiteral("NOME")), g.value(QStringLiteral("CARGO")),
         g.asString(QStringLiteral("ENDERECO")) + u',' + g.asString(QStringLiteral("NUMERO")),
         g.value(QStringLiteral("BAIRRO")), g.value(QStringLiteral("MUNICIPIO")),
         g.value(QStringLiteral("ESTADO")), g.asString(QStringLiteral("CEP")),
         g.value(QStringLiteral("DDDFONE")).toString() + g.value(QStringLiteral("FONE")).toString(),
         g.value(QStringLiteral("EMAIL"))});
}

}  // namespace

// The entity's organ and its first manager. No manager, no record.
void ANEXO_II_ORGAO(GenerationRun& run) {
    if (!run.Criar_Arquivo(kOrgaoMensal))
        return;
    run.setDescrREG(QStringLiteral("10 – Órgão e Gestor Responsável pela Chave Eletrônica"));
    const RunContext& ctx = run.ctx();
    dataset::DataSet& q = run.ExecutaSQL(
        QStringLiteral(
            "SELECT   A.EMPRESA,   CAST(? AS VARCHAR(20)) AS CODORGAO,   A.TIPO_TCE AS TipoOrgao,   "
            "a.Nome as DescOrgao,   a.cgc as CNPJ FROM   TabEmpresa a WHERE   a.empresa = ?"),
        {ctx.orgao, ctx.entidade()});
    run.setTotalRegistros(q.recordCount());
    if (q.eof()) {
        run.erro(QStringLiteral("Orgão da Entidade"),
                 QStringLiteral("Não existe cadastro de Orgão da entidade ") +
                     (ctx.codEntidade ? QString::number(*ctx.codEntidade) : QString()),
                 QStringLiteral("KARVO > Configurações > Entidade "));
    } else {
        const QString empresa = q.asString(QStringLiteral("EMPRESA"));
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString tipoOrgao =
            tabelasTce(run).BuscaOrgao(run, empresa, codOrgao, q.asString(QStringLiteral("TIPOORGAO")));
        if (vazio(q.value(QStringLiteral("CNPJ"))))
            run.erro(QStringLiteral("CNPJ da Entidade"),
                     QStringLiteral("O número do CNPJ da entidade ") +
                         q.asString(QStringLiteral("DESCORGAO")) + QStringLiteral(" não pode ser vazio"),
                     QStringLiteral("KARVO > Configurações > Entidade > Aba Dados Entidade > Campo CNPJ "));
        // The first manager by its code, so that the record does not depend on the storage order.
        dataset::DataSet& g = run.CdsAux(2);
        run.ExecutaSQL(QStringLiteral("SELECT First 1   * FROM   RESPONSAVEIS WHERE   EMPRESA = ?  and "
                                      "TIPO_RELAT IN ('GESTOR') ORDER BY CODIGO"),
                       {q.value(QStringLiteral("EMPRESA"))}, g);
        const QString empresaOrgao = empresa + u'/' + codOrgao;
        if (g.eof())
            run.erro(
                QStringLiteral("Responsaveis"),
                QStringLiteral("Nenhum Responsavel Gestor foi cadastrado. Empresa/Orgão: ") + empresaOrgao,
                QStringLiteral("KARVO > Configurações > Responsáveis"));
        else
            gravaGestor(run, q, g, codOrgao, tipoOrgao, empresaOrgao);
        run.avancaProgresso();
    }
    run.Fechar_Arquivo();
}

// An organ of the municipality not extinct before the exercise per record.
void ANEXO_I_ORGAO(GenerationRun& run) {
    if (!run.Criar_Arquivo(kOrgaoPlanejamento))
        return;
    identificacao::verificaOrgaoDuplicado(run);
    run.setDescrREG(QStringLiteral("10 – Órgãos"));
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   A.Empresa,   A.CODAUDESP AS CODORGAO,   A.TIPO_TCE AS TipoOrgao,   A.cpf_autorid AS "
        "CPFGESTOR,   "
        "A.nome  FROM   TABEMPRESA A  WHERE  (Data_Ext IS NULL) OR  (EXTRACT(YEAR FROM Data_Ext) >= (SELECT "
        "CADCLI.MEXER FROM CADCLI)) ORDER BY   A.CodAudesp "));
    TabelasTce& tce = tabelasTce(run);
    run.percorre(q, [&] {
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString tipoOrgao = tce.BuscaOrgao(run, q.asString(QStringLiteral("EMPRESA")), codOrgao,
                                                 q.asString(QStringLiteral("TIPOORGAO")));
        if (funcoes::OnlyDigit(q.asString(QStringLiteral("CPFGESTOR"))).isEmpty())
            run.erro(QStringLiteral("CPF do Gestor"),
                     QStringLiteral("O número do CPF do gestor da entidade ") +
                         q.asString(QStringLiteral("NOME")) + QStringLiteral(" não pode ser vazio"),
                     QStringLiteral("KARVO > Configurações > Entidade > Aba Autoridade > Campo CPF "));
        run.GravaRegistro(kPlanejamento10, {codOrgao, q.value(QStringLiteral("CPFGESTOR")), tipoOrgao});
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
