// HBL: the bidders of the procurements homologated in the month, with their registrations and
// certificates.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::texto;

namespace {

// Record 10: one bidder of a procurement.
const RecordLayout kReg10{
    "10",
    {
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Exercício da Licitação"), N, 4),
        campo(QStringLiteral("Número do Processo Licitatório"), N, 12),
        campo(QStringLiteral("Tipo do Documento"), N, 1),
        campo(QStringLiteral("Número do Documento"), N, 14),
        campo(QStringLiteral("Nome ou Razão Social"), S, 100),
        emBranco(500),
        fixo(QStringLiteral("Órgão Responsável pelo Registro"), QStringLiteral("0").leftJustified(100)),
        campo(QStringLiteral("Data do Registro"), DSBarra, 8),
        campo(QStringLiteral("Número do Registro"), N, 15),
        campo(QStringLiteral("Data do Registro na CVM"), DSBarra, 8),
        campo(QStringLiteral("Número do Registro na CVM"), N, 15),
        campo(QStringLiteral("Número da Inscrição Estadual"), N, 15),
        campo(QStringLiteral("UF da Inscrição Estadual"), S, 2),
        campo(QStringLiteral("Número da Certidão do INSS"), N, 15),
        campo(QStringLiteral("Data de Emissão da Certidão do INSS"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da Certidão do INSS"), DSBarra, 8),
        campo(QStringLiteral("Número da Certidão do FGTS"), N, 15),
        campo(QStringLiteral("Data de Emissão da Certidão do FGTS"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da Certidão do FGTS"), DSBarra, 8),
        campo(QStringLiteral("Número da CNDT"), N, 15),
        campo(QStringLiteral("Data de Emissão da CNDT"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da CNDT"), DSBarra, 8),
        emBranco(8),
        fixo(QStringLiteral("Ata de Presença dos Licitantes"), QStringLiteral("2")),
        fixo(QStringLiteral("Renúncia ao Recurso"), QStringLiteral("2")),
    }};
// The closing record is two characters wider than the bidder's record.
const FileLayout kHbl{"HBL", {&kReg10}, 911};

}  // namespace

// Writes the HBL file with one record 10 per bidder of each procurement. When gerarLicitacao is
// false, the file is still created and closed, but no record is written.
void ANEXO_II_HBL(GenerationRun& run) {
    // A failed Criar_Arquivo returns before Fechar_Arquivo is ever reached.
    if (!run.Criar_Arquivo(kHbl))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        run.setDescrREG(QStringLiteral("10 – Detalhamento dos participantes habilitados para a Licitação"));
        // Bidders come from ProLic, not from the final price rows. The WHERE clause only keeps
        // procurements that have at least one winning row homologated in the month, so a bidder
        // who lost is still listed. The list from homologadas() fills the two placeholders inside
        // the numLicHomologadas subquery. Sorting is by exercise, process number, NumLic and then
        // CodiF.
        dataset::DataSet& q = run.ExecutaSQL(
            QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
                QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
                QStringLiteral(" AS nroProcessoLicitatorio, CadLic.NumLic, DesFor.CodiF, DesFor.CodTip, "
                               "DesFor.insmf, DesFor.nome, DesFor.inest, DesFor.UF "
                               "FROM CadLicitacao INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
                               "INNER JOIN ProLic ON ProLic.NumLic = CadLicitacao.NumLic "
                               "INNER JOIN DesFor ON DesFor.CodiF = ProLic.CodiF WHERE ") +
                licitacoes::numLicHomologadas() + QStringLiteral("ORDER BY 1, 2, 3, 4"),
            licitacoes::homologadas(run));
        run.percorre(q, [&] {
            const QVariant codif = q.value(QStringLiteral("CODIF"));
            // The document type and number come from CODTIP and INSMF, and fall back to the CodiF
            // digits for any other type.
            const licitacoes::Documento doc = licitacoes::documento(q.value(QStringLiteral("CODTIP")),
                                                                    q.value(QStringLiteral("INSMF")), codif);
            // This runs one query per bidder on auxiliary dataset 3. A certificate kind the
            // supplier lacks keeps the default-constructed Certidao.
            const licitacoes::Certidoes c = licitacoes::certidoes(run, codif);
            // The values follow the layout's field order, and the blank and fixed fields take no
            // value. The registration and CVM entries pass date then number with no validity,
            // while INSS, FGTS and CNDT pass number, issue date and validity, matching their
            // fields.
            run.GravaRegistro(kReg10, {ctx.orgao,
                                       ctx.unidade,
                                       q.value(QStringLiteral("EXERCICIOLICITACAO")),
                                       texto(q, "NROPROCESSOLICITATORIO"),
                                       doc.tipo,
                                       doc.numero,
                                       q.value(QStringLiteral("NOME")),
                                       c.registro.emissao,
                                       c.registro.numero,
                                       c.cvm.emissao,
                                       c.cvm.numero,
                                       texto(q, "INEST"),
                                       texto(q, "UF"),
                                       c.inss.numero,
                                       c.inss.emissao,
                                       c.inss.validade,
                                       c.fgts.numero,
                                       c.fgts.emissao,
                                       c.fgts.validade,
                                       c.cndt.numero,
                                       c.cndt.emissao,
                                       c.cndt.validade});
        });
    }
    // Both branches reach this, so the file is always closed once it was created.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
