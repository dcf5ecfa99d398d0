// RPL: the members of the committees of the procurements homologated in the month.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::texto;

namespace {

// Record 20: one member of a committee of a procurement, with the entity's address.
const RecordLayout kReg20{"20",
                          {
                              campo(QStringLiteral("Código do Órgão"), N, 2),
                              campo(QStringLiteral("Código da Unidade"), N, 2),
                              campo(QStringLiteral("Exercício da Licitação"), N, 4),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 12),
                              campo(QStringLiteral("Tipo da Comissão"), N, 1),
                              campo(QStringLiteral("Código da Atribuição"), N, 1),
                              campo(QStringLiteral("CPF do Membro da Comissão"), N, 14),
                              fixo(QStringLiteral("Tipo do Ato de Nomeação"), QStringLiteral("1")),
                              campo(QStringLiteral("Número do Ato de Nomeação"), N, 1),
                              campo(QStringLiteral("Data do Ato de Nomeação"), DSBarra, 8),
                              emBranco(16),
                              campo(QStringLiteral("Nome do Membro da Comissão"), S, 80),
                              emBranco(50),
                              fixo(QStringLiteral("Natureza do Cargo"), QStringLiteral("0")),
                              campo(QStringLiteral("Logradouro do Membro"), S, 50),
                              campo(QStringLiteral("Setor do Logradouro"), S, 20),
                              campo(QStringLiteral("Cidade do Logradouro"), S, 20),
                              campo(QStringLiteral("UF da Cidade"), S, 2),
                              campo(QStringLiteral("CEP do Logradouro"), N, 8),
                              campo(QStringLiteral("Telefone do Membro"), N, 10),
                              campo(QStringLiteral("E-mail"), S, 80),
                              emBranco(2),
                          }};
// The closing record is four characters wider than the member's record.
const FileLayout kRpl{"RPL", {&kReg20}, 397};

// The member's role in the committee; the post is compared whatever its letter case.
QString atribuicao(const QString& cargo) {
    // The post is trimmed and upper-cased before the exact comparisons, so ' presidente ' gives 3.
    // No name maps to code 2; it takes every post not listed, an empty one included.
    const QString c = cargo.trimmed().toUpper();
    if (c == u"LEILOEIRO")
        return QStringLiteral("1");
    if (c == u"PRESIDENTE")
        return QStringLiteral("3");
    if (c == u"SECRETARIO")
        return QStringLiteral("4");
    if (c == u"SERVIDOR DESIGNADO")
        return QStringLiteral("5");
    if (c == u"PREGOEIRO")
        return QStringLiteral("6");
    return QStringLiteral("2");  // 'Membro' and any other post
}

}  // namespace

// No file means no close. With the procurement option off, the file is still closed, with no
// member records.
void ANEXO_II_RPL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kRpl))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        // Every member record carries the entity's address from TABEMPRESA, not an address of the
        // member, and it is read once for all rows.
        const licitacoes::Endereco e = licitacoes::enderecoEntidade(run);
        run.setDescrREG(QStringLiteral(
            "20 – Detalhamento da composição da comissão de licitação / Pregoeiro - Equipe de Apoio"));
        // Returns one row per member of each committee linked through LicitComiss to a procurement
        // homologated in the month. A procurement with two committees lists the members of both,
        // and a member sitting on both appears once per committee. Rows sort by year, process,
        // procurement and committee code, then by member name, CPF and post.
        dataset::DataSet& q = run.ExecutaSQL(
            QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
                QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
                QStringLiteral(
                    " AS nroProcessoLicitatorio, CadLic.NumLic, Comissao.CodComiss, Comissao.Tipo, "
                    "Comissao.Portaria, Comissao.Data, Membros.Cargo, Membros.cpf, Membros.nome "
                    "FROM CadLicitacao INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
                    "INNER JOIN LicitComiss ON LicitComiss.NumLic = CadLic.NumLic "
                    "INNER JOIN Comissao ON Comissao.CodComiss = LicitComiss.CodComiss "
                    "INNER JOIN Membros ON Membros.CodComiss = Comissao.CodComiss WHERE ") +
                licitacoes::numLicHomologadas() +
                QStringLiteral("ORDER BY 1, 2, 3, 4, Membros.nome, Membros.cpf, Membros.Cargo"),
            licitacoes::homologadas(run));
        run.percorre(q, [&] {
            // A committee type 'E' is reported as 1 and any other value, null included, as 2. The
            // nomination act's number comes from Comissao.Portaria and its date from
            // Comissao.Data, while the act's kind and the post's nature are fixed by the layout.
            run.GravaRegistro(kReg20, {ctx.orgao, ctx.unidade, q.value(QStringLiteral("EXERCICIOLICITACAO")),
                                       texto(q, "NROPROCESSOLICITATORIO"),
                                       texto(q, "TIPO") == u"E" ? QStringLiteral("1") : QStringLiteral("2"),
                                       atribuicao(texto(q, "CARGO")), funcoes::OnlyDigit(texto(q, "CPF")),
                                       texto(q, "PORTARIA"), q.value(QStringLiteral("DATA")),
                                       q.value(QStringLiteral("NOME")), e.logradouro, e.bairro, e.cidade,
                                       e.uf, funcoes::OnlyDigit(e.cep), funcoes::OnlyDigit(e.fone), e.email});
        });
    }
    // Both branches reach this line, so a file that was created is closed whether or not it
    // received member records.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
