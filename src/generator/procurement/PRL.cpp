// PRL: the legal opinions on the procurements homologated in the month, one record per opinion.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::texto;

namespace {

// Record 10: one opinion, its author and the entity's address.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Código do Órgão"), N, 2),
                              campo(QStringLiteral("Código da Unidade"), N, 2),
                              campo(QStringLiteral("Exercício da Licitação"), N, 4),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 12),
                              campo(QStringLiteral("Data do Parecer"), DSBarra, 8),
                              campo(QStringLiteral("Tipo do Parecer"), N, 1),
                              campo(QStringLiteral("CPF do Responsável pelo Parecer"), N, 11),
                              campo(QStringLiteral("Nome do Responsável pelo Parecer"), S, 100),
                              campo(QStringLiteral("Logradouro"), S, 50),
                              campo(QStringLiteral("Setor do Logradouro"), S, 20),
                              campo(QStringLiteral("Cidade do Logradouro"), S, 20),
                              campo(QStringLiteral("UF da Cidade"), S, 2),
                              campo(QStringLiteral("CEP do Logradouro"), S, 8),
                              campo(QStringLiteral("Telefone"), N, 10),
                              campo(QStringLiteral("E-mail"), S, 80),
                          }};
// The file has one kind of data record, 10.
const FileLayout kPrl{"PRL", {&kReg10}};

// Maps the opinion's letter to its code: T gives 1, E gives 2 and J gives 3. The comparison is
// exact, so a lowercase letter, any other letter or an empty value gives 4. The caller passes the
// text already trimmed.
QString tipoParecer(const QString& parecer) {
    if (parecer == u"T")
        return QStringLiteral("1");
    if (parecer == u"E")
        return QStringLiteral("2");
    if (parecer == u"J")
        return QStringLiteral("3");
    return QStringLiteral("4");
}

}  // namespace

// When Criar_Arquivo declines the file, nothing else runs, not even Fechar_Arquivo. Otherwise the
// file is closed whether or not the procurement option is ticked.
void ANEXO_II_PRL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kPrl))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        // The entity's address is read once, before the query, and repeated in every record.
        const licitacoes::Endereco e = licitacoes::enderecoEntidade(run);
        run.setDescrREG(QStringLiteral("10 – Detalhamento do(s) Parecer(es) da Licitação"));
        // Only opinions whose responsible person is identified by CPF (ParecerRespTpDoc 'C') are
        // read. The two markers of numLicHomologadas() take the values of homologadas(run).
        // Sorting on the first seven columns lists each procurement's opinions by date, then kind,
        // CPF and name.
        dataset::DataSet& q = run.ExecutaSQL(
            QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
                QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
                QStringLiteral(" AS nroProcessoLicitatorio, CadLic.NumLic, ParecerLic.ParecerDt, "
                               "ParecerLic.Parecer, ParecerLic.ParecerRespDoc, ParecerLic.ParecerResp "
                               "FROM ParecerLic INNER JOIN CadLic ON CadLic.NumLic = ParecerLic.NumLic "
                               "INNER JOIN CadLicitacao ON CadLicitacao.NumLic = CadLic.NumLic "
                               "WHERE ParecerLic.ParecerRespTpDoc = 'C' AND ") +
                licitacoes::numLicHomologadas() + QStringLiteral("ORDER BY 1, 2, 3, 4, 5, 6, 7"),
            licitacoes::homologadas(run));
        run.percorre(q, [&] {
            // Organ and unit come from the run context, not from the query. The CPF, CEP and phone
            // keep only their digits, so a CPF written with dots and a dash fills its 11 places
            // with its eleven digits.
            run.GravaRegistro(
                kReg10, {ctx.orgao, ctx.unidade, q.value(QStringLiteral("EXERCICIOLICITACAO")),
                         texto(q, "NROPROCESSOLICITATORIO"), q.value(QStringLiteral("PARECERDT")),
                         tipoParecer(texto(q, "PARECER")), funcoes::OnlyDigit(texto(q, "PARECERRESPDOC")),
                         q.value(QStringLiteral("PARECERRESP")), e.logradouro, e.bairro, e.cidade, e.uf,
                         funcoes::OnlyDigit(e.cep), funcoes::OnlyDigit(e.fone), e.email});
        });
    }
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
