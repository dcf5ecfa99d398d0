// DSI: the waivers and unenforceabilities homologated in the month: for each process its record
// 10, its responsible persons (11), its price research (12), its budget allocation (13) and its
// contracted (14) or, in a public call, accredited (15) suppliers.
#include "generator/engine/GenerationRun.h"
#include "generator/procurement/Licitacoes.h"
#include "generator/procurement/ProcurementWriters.h"
#include "platform/dataset/DataSet.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;
using licitacoes::texto;

namespace {

// The key of the process that every record repeats.
const Campos& chave() {
    // Built once and returned by reference. All six layouts embed it, and run.formata in
    // ANEXO_II_DSI fills it in this order: órgão, unidade, process number, exercise, process type.
    static const Campos fields{
        campo(QStringLiteral("Código do Órgão"), N, 2),
        campo(QStringLiteral("Código da Unidade"), N, 2),
        campo(QStringLiteral("Número do Processo"), N, 4),
        campo(QStringLiteral("Exercício do Processo"), N, 4),
        campo(QStringLiteral("Tipo do Processo"), N, 1),
    };
    return fields;
}

// A supplier's three certificates (INSS, FGTS, CNDT): number, issue and validity.
const Campos& certidoes() {
    // Shared by records 14 and 15 as one block. The supplier loop formats it for each supplier
    // with the licitacoes::certidoes values in INSS, FGTS, CNDT order, each given as number, issue
    // date and validity.
    static const Campos fields{
        campo(QStringLiteral("Número da Certidão do INSS"), N, 15),
        campo(QStringLiteral("Data de Emissão da Certidão do INSS"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da Certidão do INSS"), DSBarra, 8),
        campo(QStringLiteral("Número da Certidão do FGTS"), N, 15),
        campo(QStringLiteral("Data de Emissão da Certidão do FGTS"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da Certidão do FGTS"), DSBarra, 8),
        campo(QStringLiteral("Número da CNDT"), N, 15),
        campo(QStringLiteral("Data de Emissão da CNDT"), DSBarra, 8),
        campo(QStringLiteral("Data de Validade da CNDT"), DSBarra, 8),
    };
    return fields;
}

// Record 10: the waiver or unenforceability and the publication of its ratification.
const RecordLayout kReg10{"10",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Data de Abertura"), DSBarra, 8),
                              campo(QStringLiteral("Natureza do Objeto"), N, 1),
                              campo(QStringLiteral("Objeto"), S, 250),
                              campo(QStringLiteral("Justificativa"), S, 250),
                              campo(QStringLiteral("Razão"), S, 250),
                              campo(QStringLiteral("Data de Publicação do Termo de Ratificação"), DSBarra, 8),
                              campo(QStringLiteral("Veículo de Publicação"), S, 250),
                          }};
// Record 11: a responsible person, with the entity's address.
const RecordLayout kReg11{"11",
                          {
                              bloco(chave()),
                              fixo(QStringLiteral("Tipo do Responsável"), QStringLiteral("1")),
                              campo(QStringLiteral("CPF do Responsável"), N, 11),
                              campo(QStringLiteral("Nome do Responsável"), S, 100),
                              campo(QStringLiteral("Logradouro"), S, 50),
                              campo(QStringLiteral("Setor"), S, 20),
                              campo(QStringLiteral("Cidade"), S, 20),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("CEP"), S, 8),
                              campo(QStringLiteral("Telefone"), N, 10),
                              campo(QStringLiteral("E-mail"), S, 80),
                              emBranco(715),
                          }};
// Record 12: the price research of an item.
const RecordLayout kReg12{"12",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Descrição do Item"), S, 250),
                              campo(QStringLiteral("Valor Unitário da Cotação"), V, 13),
                              emBranco(746),
                          }};
// Record 13: the budget allocation of an item.
const RecordLayout kReg13{"13",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Código da Função"), N, 2),
                              campo(QStringLiteral("Código da Subfunção"), N, 3),
                              campo(QStringLiteral("Código do Programa"), N, 3),
                              campo(QStringLiteral("Natureza da Ação"), N, 1),
                              campo(QStringLiteral("Número do Projeto/Atividade"), N, 3),
                              campo(QStringLiteral("Elemento da Despesa"), S, 6),
                              campo(QStringLiteral("Subelemento"), S, 2),
                              campo(QStringLiteral("Código da Fonte de Recurso"), S, 6),
                              campo(QStringLiteral("Valor do Recurso"), V, 13),
                              emBranco(978),
                          }};
// Record 14: a supplier contracted by waiver or unenforceability.
const RecordLayout kReg14{"14",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Tipo do Documento"), N, 1),
                              campo(QStringLiteral("Número do Documento"), N, 14),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Nome ou Razão Social"), S, 100),
                              campo(QStringLiteral("Número da Inscrição Estadual"), S, 15),
                              campo(QStringLiteral("UF da Inscrição Estadual"), S, 2),
                              bloco(certidoes()),
                              campo(QStringLiteral("Quantidade"), V, 13),
                              campo(QStringLiteral("Valor do Item"), V, 13),
                              emBranco(758),
                          }};
// Record 15: a supplier accredited in a public call.
const RecordLayout kReg15{"15",
                          {
                              bloco(chave()),
                              campo(QStringLiteral("Tipo do Documento"), N, 1),
                              campo(QStringLiteral("Número do Documento"), N, 14),
                              campo(QStringLiteral("Data do Credenciamento"), DSBarra, 8),
                              campo(QStringLiteral("Número do Lote"), N, 4),
                              campo(QStringLiteral("Número do Item"), N, 4),
                              campo(QStringLiteral("Nome ou Razão Social"), S, 100),
                              campo(QStringLiteral("Número da Inscrição Estadual"), S, 15),
                              campo(QStringLiteral("UF da Inscrição Estadual"), S, 2),
                              bloco(certidoes()),
                              emBranco(776),
                          }};
// Six record layouts. For any one process, records 14 and 15 are alternatives, chosen by its
// ChamadaPub flag.
const FileLayout kDsi{"DSI", {&kReg10, &kReg11, &kReg12, &kReg13, &kReg14, &kReg15}};

// The descriptions passed to setDescrREG as the loop moves between record kinds.
const QString kRegistro10 = QStringLiteral("10 – Detalhamento da Dispensa ou da Inexigibilidade");
const QString kRegistro11 =
    QStringLiteral("11 - Detalhamento dos Responsáveis pela dispensa ou inexigibilidade");
const QString kRegistro12 = QStringLiteral(
    "12 - Detalhamento da Pesquisa de Preços / Orçamentos em planilha / Referência de preços do "
    "credenciamento / chamada pública");
const QString kRegistro14 =
    QStringLiteral("14 – Detalhamento do Fornecedor contratado por dispensa ou inexigibilidade");
const QString kRegistro15 = QStringLiteral(
    "15 – Detalhamento do Credenciado Preencher este detalhamento somente para processos de "
    "inexigibilidad e por credenciamento / chamada pública ou dispensa por chamada pública");

// "INEXIGIBILIDADE" gives "2", and "DISPENSA" and "OBRA DISPENSA" give "1". The processos query
// admits only these three names, so "0" does not arise from its rows.
QString tipoProcesso(const QString& licit) {
    if (licit == u"INEXIGIBILIDADE")
        return QStringLiteral("2");
    if (licit == u"DISPENSA" || licit == u"OBRA DISPENSA")
        return QStringLiteral("1");
    return QStringLiteral("0");
}

// One row per process (and per distinct reason of its winning suppliers).
QString processos() {
    // DISTINCT runs over the procurement columns plus the ProLic.Obs of each winning supplier. Two
    // winners with different observations therefore give two rows for the same process, and each
    // row emits a full set of records 10 to 15. The text columns are cut to 250 characters to fit
    // their S 250 fields. COALESCE turns a null EspecieTCE into '2' but leaves an empty one as it
    // is. ORDER BY 1, 2, 3, 9 sorts by exercise, process number, NumLic and reason.
    return QStringLiteral("SELECT DISTINCT ") + licitacoes::exercicioLicitacao() +
           QStringLiteral(
               " AS anoExercicioProcesso, CadLic.NumPro AS nroProcesso, CadLic.NumLic, CadLic.Licit, "
               "CadLic.dataE AS dtAbertura, COALESCE(CadLic.EspecieTCE, '2') AS naturezaObjeto, "
               "CAST(SUBSTRING(CadLic.Discr FROM 1 FOR 250) AS VARCHAR(250)) AS Objeto, "
               "CAST(SUBSTRING(CadLic.Detalhe FROM 1 FOR 250) AS VARCHAR(250)) AS Justificativa, "
               "CAST(SUBSTRING(ProLic.Obs FROM 1 FOR 250) AS VARCHAR(250)) AS Razao, "
               "CadLic.DtHom, CadLic.ChamadaPub ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN ProLic ON ProLic.NumLic = CadPro_Final.NumLic "
               "AND ProLic.CodIf = CadPro_Final.CodIf WHERE ") +
           licitacoes::vencedora() + QStringLiteral("AND ") + licitacoes::filtroHomologadas() +
           QStringLiteral(
               "AND CadLic.Licit IN ('INEXIGIBILIDADE', 'DISPENSA', 'OBRA DISPENSA') "
               "ORDER BY 1, 2, 3, 9");
}

// Returns the members of every commission linked to the procurement, sorted by commission, name
// and CPF. A person sitting on two linked commissions yields two rows and so two records 11.
const QString kResponsaveis = QStringLiteral(
    "SELECT Membros.cpf, Membros.nome FROM CadLicitacao "
    "INNER JOIN CadLic ON CadLic.NumLic = CadLicitacao.NumLic "
    "INNER JOIN LicitComiss ON LicitComiss.NumLic = CadLic.NumLic "
    "INNER JOIN Comissao ON Comissao.CodComiss = LicitComiss.CodComiss "
    "INNER JOIN Membros ON Membros.CodComiss = Comissao.CodComiss "
    "WHERE CadLic.NumLic = ? ORDER BY Comissao.CodComiss, Membros.nome, Membros.cpf");

// Takes one parameter, the NumLic. DISTINCT collapses rows that differ only through the DesFor and
// unit joins, leaving one line per lot, item, description and unit value.
QString pesquisa(bool agrupamento) {
    return QStringLiteral("SELECT DISTINCT ") + licitacoes::nroLote() + QStringLiteral(" AS nroLote, ") +
           licitacoes::nroItem(agrupamento) +
           QStringLiteral(" AS nroItem, CadEst.Disc1 AS dscItem, CadProLic.VaMed1 AS vlCotPrecosUnitario ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 "
               "WHERE CadLic.NumLic = ? AND ") +
           licitacoes::vencedora() + QStringLiteral("ORDER BY 1, 2, 3, 4");
}

// The budget allocation of the items; the unit value per quantity stays out of the division when
// the quantity is zero.
QString dotacao(bool agrupamento) {
    // NULLIF turns a zero quantity into NULL, so the division yields NULL instead of failing. The
    // expense element and the resource source are built by joining their parts as strings; for
    // example, parts "1", "2", "34" and "56" give "123456". DISTINCT drops repeated allocation
    // rows from the joins. Rows sort by lot and item, then by each allocation column, with
    // description and unit value last.
    return QStringLiteral("SELECT DISTINCT ") + licitacoes::nroLote() + QStringLiteral(" AS nroLote, ") +
           licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, CadEst.Disc1 AS dscItem, "
               "iCadOrc_Fic.Valor / NULLIF(iCadOrc_Fic.Qtd, 0) AS vlCotPrecosUnitario, "
               "DesDis.Funcao, DesDis.SubFuncao, DesDis.Programa, DesDis.ProjAtiv, "
               "DesDis.Categoria || DesDis.Grupo || DesDis.Modalidade || DesDis.Elemento AS elementoDespesa, "
               "DesDis.Desdobro, DesDis.FonGrupo || DesDis.FonCodigo AS codFonteRecurso, "
               "iCadOrc_Fic.Valor AS valorRecurso ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf "
               "INNER JOIN CadEst ON CadEst.CadPro = CadProLic.CadPro "
               "INNER JOIN CadUniMedida ON CadUniMedida.Sigla = CadEst.Unid1 "
               "INNER JOIN CadOrc ON CadOrc.NumLic = CadLic.NumLic "
               "INNER JOIN iCadOrc ON iCadOrc.NumOrc = CadOrc.NumOrc AND iCadOrc.Item = "
               "CadPro_Proposta.ItEmp "
               "INNER JOIN iCadOrc_Fic ON iCadOrc_Fic.NumOrc = CadOrc.NumOrc "
               "AND iCadOrc_Fic.Item = CadPro_Proposta.ItEmp "
               "INNER JOIN DesDis ON DesDis.Ficha = iCadOrc_Fic.Ficha "
               "WHERE CadLic.NumLic = ? AND ") +
           licitacoes::vencedora() + QStringLiteral("ORDER BY 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 3, 4");
}

// The GROUP BY over the first nine columns (lot, item, the supplier fields and the final value)
// adds up CadProLic.Quan1, so each supplier's item appears once with its total quantity. Rows are
// ordered by lot, item, supplier code and value.
QString fornecedores(bool agrupamento) {
    return QStringLiteral("SELECT ") + licitacoes::nroLote() + QStringLiteral(" AS nroLote, ") +
           licitacoes::nroItem(agrupamento) +
           QStringLiteral(
               " AS nroItem, DesFor.CodiF, DesFor.CodTip, DesFor.insmf, DesFor.nome AS nomeRazaoSocial, "
               "DesFor.inest AS nroInscricaoEstadual, DesFor.UF AS ufInscricaoEstadual, "
               "CadPro_Final.Vatof AS valorItem, SUM(CadProLic.Quan1) AS quantidade ") +
           licitacoes::cadeia() +
           QStringLiteral(
               "INNER JOIN DesFor ON DesFor.CodIf = CadPro_Final.CodIf WHERE CadLic.NumLic = ? AND ") +
           licitacoes::vencedora() + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 1, 2, 3, 9");
}

}  // namespace

// A failed Criar_Arquivo returns without closing. Otherwise the file is closed at the end, and it
// is empty when gerarLicitacao is off.
void ANEXO_II_DSI(GenerationRun& run) {
    if (!run.Criar_Arquivo(kDsi))
        return;
    const RunContext& ctx = run.ctx();
    if (ctx.options.gerarLicitacao) {
        const bool agrupamento = licitacoes::FazAgrupamentoItens(run);
        const licitacoes::Endereco e = licitacoes::enderecoEntidade(run);
        // The three per-process queries are built once with the grouping flag and reused for every
        // process.
        const QString sqlPesquisa = pesquisa(agrupamento);
        const QString sqlDotacao = dotacao(agrupamento);
        const QString sqlFornecedores = fornecedores(agrupamento);
        run.setDescrREG(kRegistro10);
        // The parameters come from licitacoes::homologadas, matching the filtroHomologadas
        // condition inside processos.
        dataset::DataSet& q = run.ExecutaSQL(processos(), licitacoes::homologadas(run));
        // One auxiliary dataset serves all four per-process queries in turn. Each ExecutaSQL
        // refills it, so each loop must be finished before the next query runs.
        dataset::DataSet& linhas = run.CdsAux(2);
        // percorre runs the lambda once per row of q, and the lambda writes every record of that
        // row before the next row begins.
        run.percorre(q, [&] {
            run.setDescrREG(kRegistro10);
            // NumLic is the single parameter bound to every per-process query below.
            const QVariant numLic = q.value(QStringLiteral("NUMLIC"));
            const QString nroProcesso = texto(q, "NROPROCESSO");
            // Formatted once per process row and placed at the head of each of its records 10 to
            // 15.
            const BlocoFormatado key = run.formata(
                chave(), {ctx.orgao, ctx.unidade, nroProcesso,
                          q.value(QStringLiteral("ANOEXERCICIOPROCESSO")), tipoProcesso(texto(q, "LICIT"))});
            // Looked up for each process. Its date and vehicle fill the ratification fields of
            // record 10.
            const licitacoes::Publicacao publicacao = licitacoes::primeiraPublicacao(run, numLic);
            run.GravaRegistro(kReg10,
                              {key, q.value(QStringLiteral("DTABERTURA")), texto(q, "NATUREZAOBJETO"),
                               q.value(QStringLiteral("OBJETO")), q.value(QStringLiteral("JUSTIFICATIVA")),
                               q.value(QStringLiteral("RAZAO")), publicacao.data, publicacao.veiculo});
            // Checked after writing: a null ratification date is reported through run.erro, but
            // record 10 keeps the null value.
            if (publicacao.data.isNull())
                run.erro(QStringLiteral("dtPublicacaoTermoRatificacao"),
                         QStringLiteral("Modalidade: ") + nroProcesso +
                             QStringLiteral(" - Data de Publicação do Termo de Ratificação da "
                                            "Dispensa/Inexigibilidade no D.O em branco"),
                         QStringLiteral("Completar Modalidade: ") + nroProcesso +
                             QStringLiteral(" em VORNIS > Licitações > Fases da Licitação > Publicações "));

            // Switched before each group of records, so the label matches the kind of record being
            // written.
            run.setDescrREG(kRegistro11);
            run.ExecutaSQL(kResponsaveis, {numLic}, linhas);
            // One record 11 per commission member. The CPF and the entity's phone are reduced to
            // digits, while the CEP and the other address fields go as stored.
            for (linhas.first(); !linhas.eof(); linhas.next())
                run.GravaRegistro(kReg11, {key, funcoes::OnlyDigit(texto(linhas, "CPF")),
                                           linhas.value(QStringLiteral("NOME")), e.logradouro, e.bairro,
                                           e.cidade, e.uf, e.cep, funcoes::OnlyDigit(e.fone), e.email});

            run.setDescrREG(kRegistro12);
            run.ExecutaSQL(sqlPesquisa, {numLic}, linhas);
            // Each price research line becomes one record 12, in lot and item order.
            for (linhas.first(); !linhas.eof(); linhas.next())
                run.GravaRegistro(kReg12,
                                  {key, texto(linhas, "NROLOTE"), linhas.value(QStringLiteral("NROITEM")),
                                   linhas.value(QStringLiteral("DSCITEM")),
                                   linhas.value(QStringLiteral("VLCOTPRECOSUNITARIO"))});

            run.ExecutaSQL(sqlDotacao, {numLic}, linhas);
            // One record 13 per distinct allocation row of the process's items.
            for (linhas.first(); !linhas.eof(); linhas.next()) {
                const QString programa = texto(linhas, "PROGRAMA");
                const QString projAtiv = texto(linhas, "PROJATIV");
                // The program keeps the three characters after its first one; for example, "0123"
                // gives "123". The project/activity is split into its first character as the
                // nature and the next three as the number, so "2045" gives nature "2" and number
                // "045".
                run.GravaRegistro(
                    kReg13, {key, texto(linhas, "FUNCAO"), texto(linhas, "SUBFUNCAO"), programa.mid(1, 3),
                             projAtiv.left(1), projAtiv.mid(1, 3), texto(linhas, "ELEMENTODESPESA"),
                             texto(linhas, "DESDOBRO"), texto(linhas, "CODFONTERECURSO"),
                             linhas.value(QStringLiteral("VALORRECURSO"))});
            }

            // Only the exact value "S" selects record 15 for every supplier of this process. Any
            // other value, empty included, selects record 14.
            const bool chamadaPublica = texto(q, "CHAMADAPUB") == u"S";
            run.setDescrREG(chamadaPublica ? kRegistro15 : kRegistro14);
            run.ExecutaSQL(sqlFornecedores, {numLic}, linhas);
            for (linhas.first(); !linhas.eof(); linhas.next()) {
                const QVariant codif = linhas.value(QStringLiteral("CODIF"));
                // The document type and number come from CODTIP and INSMF, with the supplier code
                // also passed. Certificates are looked up for each supplier row, so a supplier
                // that wins several items is looked up again for each of them.
                const licitacoes::Documento doc = licitacoes::documento(
                    linhas.value(QStringLiteral("CODTIP")), linhas.value(QStringLiteral("INSMF")), codif);
                const licitacoes::Certidoes c = licitacoes::certidoes(run, codif);
                const BlocoFormatado certificados =
                    run.formata(certidoes(), {c.inss.numero, c.inss.emissao, c.inss.validade, c.fgts.numero,
                                              c.fgts.emissao, c.fgts.validade, c.cndt.numero, c.cndt.emissao,
                                              c.cndt.validade});
                // Lot, item, name and inscription values are read once and shared by whichever of
                // records 14 and 15 is written.
                const Valor lote = texto(linhas, "NROLOTE");
                const Valor item = linhas.value(QStringLiteral("NROITEM"));
                const Valor nome = linhas.value(QStringLiteral("NOMERAZAOSOCIAL"));
                const Valor inscricao = texto(linhas, "NROINSCRICAOESTADUAL");
                const Valor uf = texto(linhas, "UFINSCRICAOESTADUAL");
                // Record 15 uses the homologation date as the accreditation date and has no
                // quantity or value. Record 14 carries the summed quantity and the final value
                // from CadPro_Final.Vatof.
                if (chamadaPublica)
                    run.GravaRegistro(kReg15, {key, doc.tipo, doc.numero, q.value(QStringLiteral("DTHOM")),
                                               lote, item, nome, inscricao, uf, certificados});
                else
                    run.GravaRegistro(kReg14, {key, doc.tipo, doc.numero, lote, item, nome, inscricao, uf,
                                               certificados, linhas.value(QStringLiteral("QUANTIDADE")),
                                               linhas.value(QStringLiteral("VALORITEM"))});
            }
        });
    }
    // Closes the file on every path after a successful Criar_Arquivo.
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
