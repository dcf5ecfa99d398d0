// ARP: the adhesions to a price registration homologated in the month: one record 10 per price
// research of each such procurement, each followed by the winning quotations of the procurement.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::texto;

namespace {

// The key of the adhesion that its records repeat.
const Campos& chave() {
    // A function-local static, built on the first call and returned by reference, so kReg10,
    // kReg11 and the run.formata call in ANEXO_II_ARP all share one list. Values passed to formata
    // must follow its order: órgão, unidade, adhesion number, opening date.
    static const Campos fields{
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Número do Processo de Adesão"), N, 4),
        campo(QStringLiteral("Data de Abertura do Processo"), DSBarra, 8),
    };
    return fields;
}

// Record 10: the adhesion to a price registration.
const RecordLayout kReg10{"10",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Nome do Órgão Gerenciador"), S, 100),
                              campo(QStringLiteral("Exercício da Licitação"), N, 4),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 14),
                              campo(QStringLiteral("Modalidade da Licitação"), N, 1),
                              campo(QStringLiteral("Número da Modalidade"), N, 10),
                              campo(QStringLiteral("Data da Ata de Registro de Preço"), DSBarra, 8),
                              campo(QStringLiteral("Data de Validade"), DSBarra, 8),
                              fixo(QStringLiteral("Natureza do Procedimento"), QStringLiteral("1")),
                              campo(QStringLiteral("Data de Publicação do Aviso de Intenção"), DSBarra, 8),
                              campo(QStringLiteral("Objeto da Adesão"), S, 250),
                              fixo(QStringLiteral("CPF do Responsável"), QStringLiteral("00000000000")),
                              emBranco(50),
                              campo(QStringLiteral("Logradouro"), S, 50),
                              campo(QStringLiteral("Setor"), S, 20),
                              campo(QStringLiteral("Cidade"), S, 20),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("CEP"), S, 8),
                              campo(QStringLiteral("Telefone"), N, 10),
                              campo(QStringLiteral("E-mail"), S, 80),
                              campo(QStringLiteral("Desconto de Tabela"), N, 1),
                          }};
// Record 11: a winning quotation of the price research of the object.
const RecordLayout kReg11{"11",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Data da Cotação"), DSBarra, 8),
                              campo(QStringLiteral("Descrição do Item"), S, 250),
                              campo(QStringLiteral("Valor Unitário da Cotação"), V, 13),
                              campo(QStringLiteral("Quantidade"), V, 13),
                              campo(QStringLiteral("Unidade de Medida"), N, 2),
                              emBranco(362),
                          }};
// Holds only two record layouts. Each record 10 is followed by the records 11 written for it.
const FileLayout kArp{"ARP", {&kReg10, &kReg11}};

// One row per price research of each price-registration procurement homologated in the month,
// with its latest registration document.
QString adesoes() {
    // The query is not DISTINCT, so a procurement with two CadOrc research rows gives two rows
    // here, and each becomes its own record 10 with its own records 11. Only price-registration
    // procurements ('S') pass. RegPrecoDoc.Ultima = 'S' keeps just the document flagged as latest,
    // which supplies dtPrazo. Rows are sorted by exercise, process number, NumLic and NumOrc.
    return QStringLiteral("SELECT ") + licitacoes::exercicioLicitacao() +
           QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
           QStringLiteral(
               " AS nroProcessoLicitatorio, CadLic.NumLic, CadOrc.NumOrc, CadLic.dtOrd, CadLic.Licit, "
               "CadLic.NumPro, RegPrecoDoc.dtPrazo, CadLic.Discr, CadLic.Discr7, ") +
           licitacoes::dataPrimeiraPublicacao() +
           QStringLiteral(
               " AS dtPublicacaoAvisoIntenc FROM CadOrc "
               "INNER JOIN CadLicitacao ON CadLicitacao.NumLic = CadOrc.NumLic "
               "INNER JOIN CadLic ON CadLic.NumLic = CadOrc.NumLic "
               "INNER JOIN RegPrecoDoc ON RegPrecoDoc.NumLic = CadLic.NumLic WHERE ") +
           licitacoes::filtroHomologadas() +
           QStringLiteral("AND CadLic.RegistroPreco = 'S' AND RegPrecoDoc.Ultima = 'S' ORDER BY 1, 2, 3, 4");
}

// The winning quotations of the last stage of a procurement, over all its price research. The
// quoted values (`vCadOrc`, one per research, item and supplier) meet the researched item by
// research and item.
QString pesquisa(bool agrupamento) {
    // Bound to a NumLic only, so every research row of the same procurement receives the same
    // records 11. The ProLics join ties each final result to its own session and supplier. The
    // Ult_Sessao subquery keeps only results of the highest session, and Ganhou = CodIf keeps the
    // winner's quoted line with its Vlrganhou value. Quantities of repeated lines are summed by
    // the GROUP BY.
    return QStringLiteral("SELECT ") + licitacoes::nroLote() + QStringLiteral(" AS nroLote, ") +
           licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, CadOrc.DtOrc AS dtCotacao, CadEst.Disc1 AS dscItem, "
               "vCadOrc.Vlrganhou AS vlCotPrecosUnitario, CadUniMedida.tcemt_cod AS unidade, "
               "SUM(iCadOrc.Qtd) AS quantidade ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN ProLics ON ProLics.NumLic = CadPro_Final.NumLic "
               "AND ProLics.Sessao = CadPro_Final.Ult_Sessao AND ProLics.CodIf = CadPro_Final.CodIf "
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 "
               "INNER JOIN CadOrc ON CadOrc.NumLic = CadPro_Final.NumLic "
               "INNER JOIN iCadOrc ON iCadOrc.NumOrc = CadOrc.NumOrc AND iCadOrc.Item = CadProLic.ItemOrc "
               "INNER JOIN vCadOrc ON vCadOrc.NumOrc = iCadOrc.NumOrc AND vCadOrc.Item = iCadOrc.Item "
               "WHERE CadPro_Final.NumLic = ? AND ") +
           licitacoes::vencedora() +
           QStringLiteral(
               "AND CadPro_Final.Ult_Sessao = (SELECT MAX(CadLic_Sessao.Sessao) FROM CadLic_Sessao "
               "WHERE CadLic_Sessao.NumLic = CadPro_Final.NumLic) "
               "AND vCadOrc.Ganhou = vCadOrc.CodIf "
               "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3, 4, 5, 6");
}

}  // namespace

void ANEXO_II_ARP(GenerationRun& run) {
    if (!run.Criar_Arquivo(kArp))
        return;
    const RunContext& ctx = run.ctx();
    // With this option off, the file is created and closed with no records.
    if (ctx.options.gerarLicitacao) {
        const bool agrupamento = licitacoes::FazAgrupamentoItens(run);
        // Loaded once, before the loop. The entity's address fills the contact fields of every
        // record 10.
        const licitacoes::Endereco e = licitacoes::enderecoEntidade(run);
        const QString registro10 = QStringLiteral("10 – Detalhamento da Adesão a Registro de Preços");
        const QString registro11 =
            QStringLiteral("11 - Detalhamento da Pesquisa de Preço do objeto da adesão");
        // Built once with the grouping flag, so every adhesion uses the same item numbering.
        const QString sqlPesquisa = pesquisa(agrupamento);
        run.setDescrREG(registro10);
        // The parameters come from licitacoes::homologadas, matching the filtroHomologadas
        // condition inside adesoes.
        dataset::DataSet& q = run.ExecutaSQL(adesoes(), licitacoes::homologadas(run));
        // An auxiliary dataset reused for each adhesion. Each ExecutaSQL below refills it, so it
        // must be read to the end before percorre moves to the next row.
        dataset::DataSet& itens = run.CdsAux(2);
        run.percorre(q, [&] {
            run.setDescrREG(registro10);
            // The adhesion number is the four characters of NUMORC starting at its second
            // character; for example, "012345" gives "1234". DTORD serves as the opening date here
            // and again below as the date of the ata.
            const BlocoFormatado key = run.formata(
                chave(),
                {ctx.orgao, ctx.unidade, texto(q, "NUMORC").mid(1, 4), q.value(QStringLiteral("DTORD"))});
            const QString licit = texto(q, "LICIT");
            // Modality is "2" for any name starting with "PREGÃO" and "1" for all others. The
            // managing-body name slot receives the entity's city. CEP and phone keep only their
            // digits. DISCR7 gives "1" when it contains "Desconto" and "2" otherwise.
            run.GravaRegistro(
                kReg10,
                {key, e.cidade, q.value(QStringLiteral("EXERCICIOLICITACAO")),
                 texto(q, "NROPROCESSOLICITATORIO"),
                 licit.startsWith(u"PREGÃO") ? QStringLiteral("2") : QStringLiteral("1"), texto(q, "NUMPRO"),
                 q.value(QStringLiteral("DTORD")), q.value(QStringLiteral("DTPRAZO")),
                 q.value(QStringLiteral("DTPUBLICACAOAVISOINTENC")), q.value(QStringLiteral("DISCR")),
                 e.logradouro, e.bairro, e.cidade, e.uf, funcoes::OnlyDigit(e.cep),
                 funcoes::OnlyDigit(e.fone), e.email,
                 texto(q, "DISCR7").contains(u"Desconto") ? QStringLiteral("1") : QStringLiteral("2")});

            // Switched here and reset to registro10 at the top of the next row.
            run.setDescrREG(registro11);
            run.ExecutaSQL(sqlPesquisa, {q.value(QStringLiteral("NUMLIC"))}, itens);
            // Each winning quotation row becomes one record 11 under the key of the record 10 just
            // written. An empty result leaves that record 10 without any records 11.
            for (itens.first(); !itens.eof(); itens.next())
                run.GravaRegistro(
                    kReg11,
                    {key, texto(itens, "NROLOTE"), itens.value(QStringLiteral("NROITEM")),
                     itens.value(QStringLiteral("DTCOTACAO")), itens.value(QStringLiteral("DSCITEM")),
                     itens.value(QStringLiteral("VLCOTPRECOSUNITARIO")),
                     itens.value(QStringLiteral("QUANTIDADE")), itens.value(QStringLiteral("UNIDADE"))});
        });
    }
    // Closes the file on every path after a successful Criar_Arquivo.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
