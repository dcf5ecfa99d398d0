// ABL: the opening of each procurement homologated in the month (notice or invitation), with the
// winning quotation of each item's price research and the item's estimate.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::chave;
using licitacoes::texto;

namespace {

// Record 10: the notice or invitation.
const RecordLayout kReg10{"10",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Modalidade da Licitação"), N, 1),
                              campo(QStringLiteral("Número da Modalidade"), N, 10),
                              campo(QStringLiteral("Natureza do Procedimento"), N, 1),
                              campo(QStringLiteral("Data de Abertura"), DSBarra, 8),
                              campo(QStringLiteral("Data do Edital/Convite"), DSBarra, 8),
                              campo(QStringLiteral("Data de Publicação do Edital"), DSBarra, 8),
                              campo(QStringLiteral("Data de Recebimento da Documentação"), DSBarra, 8),
                              fixo(QStringLiteral("Tipo de Licitação"), QStringLiteral("0")),
                              campo(QStringLiteral("Natureza do Objeto"), N, 1),
                              campo(QStringLiteral("Objeto"), S, 500),
                              fixo(QStringLiteral("Regime de Execução das Obras"), QStringLiteral("0")),
                              campo(QStringLiteral("Número de Convidados"), N, 3),
                              emBranco(250),
                              campo(QStringLiteral("Unidade do Prazo de Execução"), N, 1),
                              campo(QStringLiteral("Prazo de Execução"), N, 4),
                              campo(QStringLiteral("Forma de Pagamento"), S, 100),
                              emBranco(100),
                              fixo(QStringLiteral("Desconto de Tabela"), QStringLiteral("2")),
                          }};
// Record 11: the price research of an item (its winning quotation).
const RecordLayout kReg11{"11",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Data da Cotação"), DSBarra, 8),
                              campo(QStringLiteral("Descrição do Item"), S, 250),
                              campo(QStringLiteral("Valor do Item"), V, 13),
                              campo(QStringLiteral("Quantidade"), V, 13),
                              campo(QStringLiteral("Unidade de Medida"), N, 2),
                              fixo(QStringLiteral("Valor"), QStringLiteral("0000000000,00")),
                              emBranco(699),
                          }};
// Record 12: the estimate of the item.
const RecordLayout kReg12{"12",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Descrição do Item"), S, 250),
                              campo(QStringLiteral("Valor do Item"), V, 13),
                              emBranco(735),
                          }};
// The file layout handed to Criar_Arquivo. It lists the three record layouts that GravaRegistro
// later fills, and each GravaRegistro call in ANEXO_II_ABL names one of them.
const FileLayout kAbl{"ABL", {&kReg10, &kReg11, &kReg12}};

// The court's modality of a procurement by its modality name.
QString modalidade(const QString& licit) {
    // These are exact, case-sensitive matches. The material/service variant and the works variant
    // of a modality share one code, so "OBRA TOMADA" and "MAT / SERV - TOMADA" both give "2".
    if (licit == u"MAT / SERV - CONVITE" || licit == u"OBRA CONVITE")
        return QStringLiteral("1");
    if (licit == u"MAT / SERV - TOMADA" || licit == u"OBRA TOMADA")
        return QStringLiteral("2");
    if (licit == u"MAT / SERV - CONCORRENCIA" || licit == u"OBRA CONCORRENCIA")
        return QStringLiteral("3");
    // Unlike the other tests this is a prefix test, so any name beginning with "LEIL" gives "7"
    // whatever follows.
    if (licit.startsWith(u"LEIL"))
        return QStringLiteral("7");
    if (licit == u"PREGÃO PRESENCIAL")
        return QStringLiteral("5");
    if (licit == u"PREGÃO ELETRÔNICO")
        return QStringLiteral("6");
    // Every name not matched above, the empty one included, falls to "0".
    return QStringLiteral("0");
}

// True for the two invitation names and for any name that begins with them. Only in that case does
// ANEXO_II_ABL write the proponent count into record 10; otherwise it writes 0.
bool convite(const QString& licit) {
    return licit.startsWith(u"MAT / SERV - CONVITE") || licit.startsWith(u"OBRA CONVITE");
}

// One row per procurement homologated in the month, with the number of distinct suppliers that
// made proposals.
QString procedimentos() {
    // The joins through cadeia, CadEst and CadUniMedida yield one row per item, and DISTINCT folds
    // them back to one row per procurement because every selected column belongs to the
    // procurement. The Proponentes subquery counts each supplier code once, however many proposals
    // it made. The bound parameters come from licitacoes::homologadas. Rows are sorted by
    // exercise, process number and NumLic.
    return QStringLiteral("SELECT DISTINCT ") + licitacoes::exercicioLicitacao() +
           QStringLiteral(" AS exercicioLicitacao, ") + licitacoes::nroProcessoLicitatorio() +
           QStringLiteral(
               " AS nroProcessoLicitatorio, CadLic.NumLic, CadLic.Licit, CadLic.NumPro, "
               "CadLic.RegistroPreco, CadLic.dataE, CadLic.dtReal, CadLic.EspecieTCE, "
               "CadLic.Discr, CadLic.PrazoEx, CadLic.PrazoExtp, CadLic.Discr9, ") +
           licitacoes::dataPrimeiraPublicacao() +
           QStringLiteral(
               " AS dtPublicacaoEditalDO, "
               "(SELECT COUNT(DISTINCT P.CodIf) FROM CadPro_Proposta P WHERE P.NumLic = CadLic.NumLic) "
               "AS Proponentes ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 WHERE ") +
           licitacoes::vencedora() + QStringLiteral("AND ") + licitacoes::filtroHomologadas() +
           QStringLiteral("ORDER BY 1, 2, 3");
}

// The winning quotation of each item of a procurement, with the quantity researched.
QString pesquisa(bool agrupamento) {
    // Takes one parameter, the NumLic. The test vCadOrc.Ganhou = vCadOrc.CodIf keeps only the
    // quoted line of the winning supplier. The GROUP BY over the first six columns adds up
    // iCadOrc.Qtd, so an item researched on several lines gives one row holding their total.
    // agrupamento only changes how nroItem is computed.
    return QStringLiteral("SELECT ") + licitacoes::nroLote() + QStringLiteral(" AS nroLote, ") +
           licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, CadOrc.DtOrc AS dtCotacao, CadEst.Disc1 AS dscItem, "
               "CadProLic.VaMed1 AS vlItem, CadUniMedida.tcemt_cod AS unidade, "
               "SUM(iCadOrc.Qtd) AS quantidade ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 "
               "INNER JOIN CadOrc ON CadOrc.NumLic = CadLicitacao.NumLic "
               "INNER JOIN iCadOrc ON iCadOrc.NumOrc = CadOrc.NumOrc AND iCadOrc.Item = CadProLic.ItemOrc "
               "INNER JOIN vCadOrc ON vCadOrc.NumOrc = iCadOrc.NumOrc AND vCadOrc.Item = iCadOrc.Item "
               "WHERE CadPro_Final.NumLic = ? AND ") +
           licitacoes::vencedora() +
           QStringLiteral(
               "AND vCadOrc.Ganhou = vCadOrc.CodIf "
               "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3, 4, 5, 6");
}

}  // namespace

// If Criar_Arquivo fails, the function returns at once and Fechar_Arquivo is not called. When
// gerarLicitacao is off, the file is still created and closed, with no records.
void ANEXO_II_ABL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAbl))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        // Read once, before the loop, and built into the item query text, so every procurement of
        // the run numbers its items the same way.
        const bool agrupamento = licitacoes::FazAgrupamentoItens(run);
        const QString registro10 = QStringLiteral("10 – Detalhamento dos Convites / Editais de Licitação");
        const QString registro11 =
            QStringLiteral("11 - Detalhamento da Pesquisa de Preços ou Orçamentos em Planilha");
        const QString sqlPesquisa = pesquisa(agrupamento);
        run.setDescrREG(registro10);
        dataset::DataSet& q = run.ExecutaSQL(procedimentos(), licitacoes::homologadas(run));
        // One auxiliary dataset is reused for every procurement. Each ExecutaSQL call below
        // refills it, so its loop must finish before the next row of q is handled.
        dataset::DataSet& itens = run.CdsAux(2);
        run.percorre(q, [&] {
            // Reset on each row because the item loop of the previous row left the description at
            // registro11.
            run.setDescrREG(registro10);
            const QString processo = texto(q, "NROPROCESSOLICITATORIO");
            // Formatted once per procurement and repeated at the head of its record 10 and of each
            // of its records 11 and 12.
            const BlocoFormatado key = licitacoes::formataChave(run, q);
            const QVariant publicacao = q.value(QStringLiteral("DTPUBLICACAOEDITALDO"));
            // A missing publication date is only reported through run.erro. Record 10 is still
            // written below with the null date.
            if (publicacao.isNull())
                run.erro(QStringLiteral("dtPublicacaoEditalDO"),
                         QStringLiteral("Licitação: ") + processo +
                             QStringLiteral(" - Data de publicação do edital no Diário Oficial em branco"),
                         QStringLiteral("Incluir dado da Licitacao: ") + processo +
                             QStringLiteral(" em Configurações > Publicações Lic. "));
            const QString licit = texto(q, "LICIT");
            const QString especie = texto(q, "ESPECIETCE");
            // Values follow the campo order of kReg10, skipping the fixo and emBranco entries.
            // DATAE fills both the opening date and the notice date, and DTREAL fills the
            // documentation date. RegistroPreco "N" gives "2" and any other value gives "1". An
            // empty EspecieTCE becomes "2". PrazoExtp "M" gives "2" and anything else gives "1".
            // DISCR9 fills the payment form.
            run.GravaRegistro(
                kReg10, {key, modalidade(licit), texto(q, "NUMPRO"),
                         texto(q, "REGISTROPRECO") == u"N" ? QStringLiteral("2") : QStringLiteral("1"),
                         q.value(QStringLiteral("DATAE")), q.value(QStringLiteral("DATAE")), publicacao,
                         q.value(QStringLiteral("DTREAL")), especie.isEmpty() ? QStringLiteral("2") : especie,
                         q.value(QStringLiteral("DISCR")),
                         convite(licit) ? q.value(QStringLiteral("PROPONENTES")) : QVariant(0),
                         texto(q, "PRAZOEXTP") == u"M" ? QStringLiteral("2") : QStringLiteral("1"),
                         q.value(QStringLiteral("PRAZOEX")), q.value(QStringLiteral("DISCR9"))});

            run.setDescrREG(registro11);
            run.ExecutaSQL(sqlPesquisa, {q.value(QStringLiteral("NUMLIC"))}, itens);
            // Each item row produces a record 11 followed at once by its record 12. Both carry the
            // same lot, item, description and VaMed1 value, so the two records always come in
            // pairs.
            for (itens.first(); !itens.eof(); itens.next()) {
                // The lot goes through texto, while the item number is passed as the raw column
                // value.
                const Valor lote = texto(itens, "NROLOTE");
                const Valor item = itens.value(QStringLiteral("NROITEM"));
                const Valor descricao = itens.value(QStringLiteral("DSCITEM"));
                const Valor valor = itens.value(QStringLiteral("VLITEM"));
                run.GravaRegistro(kReg11, {key, lote, item, itens.value(QStringLiteral("DTCOTACAO")),
                                           descricao, valor, itens.value(QStringLiteral("QUANTIDADE")),
                                           itens.value(QStringLiteral("UNIDADE"))});
                // Record 12 repeats the value of record 11 as the item's estimate. It carries no
                // quotation date, quantity or unit.
                run.GravaRegistro(kReg12, {key, lote, item, descricao, valor});
            }
        });
    }
    // Reached on every path after a successful Criar_Arquivo, whether or not procurement data was
    // written.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
