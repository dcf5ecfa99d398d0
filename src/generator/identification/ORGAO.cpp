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

}  // namespace

// Record 10 (413 characters): the entity's organ and its first manager. No manager, no record.
void ANEXO_II_ORGAO(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("ORGAO")), 413))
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
        run.Log(run.Arq(), QStringLiteral("Orgão da Entidade"),
                QStringLiteral("Não existe cadastro de Orgão da entidade ") +
                    (ctx.codEntidade ? QString::number(*ctx.codEntidade) : QString()),
                QStringLiteral("KARVO > Configurações > Entidade "), run.Seq());
    } else {
        const QString empresa = q.asString(QStringLiteral("EMPRESA"));
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString tipoOrgao =
            tabelasTce(run).BuscaOrgao(run, empresa, codOrgao, q.asString(QStringLiteral("TIPOORGAO")));
        if (vazio(q.value(QStringLiteral("CNPJ"))))
            run.Log(run.Arq(), QStringLiteral("CNPJ da Entidade"),
                    QStringLiteral("O número do CNPJ da entidade ") +
                        q.asString(QStringLiteral("DESCORGAO")) + QStringLiteral(" não pode ser vazio"),
                    QStringLiteral("KARVO > Configurações > Entidade > Aba Dados Entidade > Campo CNPJ "),
                    run.Seq());
        // The first manager by its code, so that the record does not depend on the storage order.
        dataset::DataSet& g = run.CdsAux(2);
        run.ExecutaSQL(QStringLiteral("SELECT First 1   * FROM   RESPONSAVEIS WHERE   EMPRESA = ?  and "
                                      "TIPO_RELAT IN ('GESTOR') ORDER BY CODIGO"),
                       {q.value(QStringLiteral("EMPRESA"))}, g);
        const QString empresaOrgao = empresa + u'/' + codOrgao;
        if (g.eof()) {
            run.Log(
                run.Arq(), QStringLiteral("Responsaveis"),
                QStringLiteral("Nenhum Responsavel Gestor foi cadastrado. Empresa/Orgão: ") + empresaOrgao,
                QStringLiteral("KARVO > Configurações > Responsáveis"), run.Seq());
        } else {
            for (const ChecagemGestor& c : kChecagensGestor) {
                if (vazio(g.value(QString::fromLatin1(c.coluna))))
                    run.Log(run.Arq(), QString::fromUtf8(c.arquivo),
                            QString::fromUtf8(c.descricao) + empresaOrgao,
                            QStringLiteral("KARVO > Configurações > Responsáveis > Procure por Gestor."),
                            run.Seq());
            }
            // The mandate as the court wants it: the month of the run, not the stored dates.
            const QString inicio = vazio(g.value(QStringLiteral("DATA_INICIO")))
                                       ? QStringLiteral("00000000")
                                       : QStringLiteral("01") + ctx.mes + ctx.exerc;
            const QString fim = vazio(g.value(QStringLiteral("DATA_FIM")))
                                    ? QStringLiteral("00000000")
                                    : funcoes::PegaDia(ctx.mes, ctx.exerc) + ctx.mes + ctx.exerc;
            run.GravaRegistro(
                QStringLiteral("10") + run.Ret(N, codOrgao, 2, QStringLiteral("Código do Órgão")) +
                run.Ret(CPFSemPontos, g.value(QStringLiteral("CPF")), 11, QStringLiteral("CPF do Gestor")) +
                inicio + fim +
                run.Ret(S, q.value(QStringLiteral("DESCORGAO")), 50, QStringLiteral("Nome do Órgão")) +
                run.Ret(N, tipoOrgao, 2, QStringLiteral("Tipo do Órgão")) +
                run.Ret(CPFSemPontos, q.value(QStringLiteral("CNPJ")), 14, QStringLiteral("CNPJ do Órgão")) +
                run.Ret(S, g.value(QStringLiteral("NOME")), 50, QStringLiteral("Nome do Gestor")) +
                run.Ret(S, g.value(QStringLiteral("CARGO")), 50, QStringLiteral("Cargo do Gestor")) +
                run.Ret(S,
                        g.asString(QStringLiteral("ENDERECO")) + u',' + g.asString(QStringLiteral("NUMERO")),
                        50, QStringLiteral("Logradouro")) +
                run.Ret(S, g.value(QStringLiteral("BAIRRO")), 20, QStringLiteral("Bairro")) +
                run.Ret(S, g.value(QStringLiteral("MUNICIPIO")), 20, QStringLiteral("Cidade")) +
                run.Ret(S, g.value(QStringLiteral("ESTADO")), 2, QStringLiteral("UF")) +
                run.Ret(N, g.asString(QStringLiteral("CEP")).left(8), 8, QStringLiteral("CEP")) +
                identificacao::telefone(g.value(QStringLiteral("DDDFONE")), g.value(QStringLiteral("FONE"))) +
                run.Ret(S, g.value(QStringLiteral("EMAIL")), 100, QStringLiteral("E-mail")));
        }
        run.Incrementa();
    }
    run.Fechar_Arquivo(405);
}

// Record 10 (23 characters) per organ of the municipality not extinct before the exercise.
void ANEXO_I_ORGAO(GenerationRun& run) {
    if (!run.Criar_Arquivo(run.nomeArquivo(QStringLiteral("ORGAO")), 23))
        return;
    identificacao::verificaOrgaoDuplicado(run);
    run.setDescrREG(QStringLiteral("10 – Órgãos"));
    dataset::DataSet& q = run.ExecutaSQL(QStringLiteral(
        "SELECT   A.Empresa,   A.CODAUDESP AS CODORGAO,   A.TIPO_TCE AS TipoOrgao,   A.cpf_autorid AS "
        "CPFGESTOR,   "
        "A.nome  FROM   TABEMPRESA A  WHERE  (Data_Ext IS NULL) OR  (EXTRACT(YEAR FROM Data_Ext) >= (SELECT "
        "CADCLI.MEXER FROM CADCLI)) ORDER BY   A.CodAudesp "));
    run.setTotalRegistros(q.recordCount());
    TabelasTce& tce = tabelasTce(run);
    while (!q.eof()) {
        const QString codOrgao = q.asString(QStringLiteral("CODORGAO"));
        const QString tipoOrgao = tce.BuscaOrgao(run, q.asString(QStringLiteral("EMPRESA")), codOrgao,
                                                 q.asString(QStringLiteral("TIPOORGAO")));
        if (funcoes::OnlyDigit(q.asString(QStringLiteral("CPFGESTOR"))).isEmpty())
            run.Log(run.Arq(), QStringLiteral("CPF do Gestor"),
                    QStringLiteral("O número do CPF do gestor da entidade ") +
                        q.asString(QStringLiteral("NOME")) + QStringLiteral(" não pode ser vazio"),
                    QStringLiteral("KARVO > Configurações > Entidade > Aba Autoridade > Campo CPF "),
                    run.Seq());
        run.GravaRegistro(
            QStringLiteral("10") + run.Ret(N, codOrgao, 2, QStringLiteral("Código do Órgão")) +
            run.Ret(CPFSemPontos, q.value(QStringLiteral("CPFGESTOR")), 11, QStringLiteral("CPF do Gestor")) +
            run.Ret(N, tipoOrgao, 2, QStringLiteral("Tipo do Órgão")));
        run.Incrementa();
    }
    run.Fechar_Arquivo(15);
}

}  // namespace karvo::generator
