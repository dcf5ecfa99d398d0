// CON: the contracts signed or amended in the month, with their works and addenda.
#include "generator/budget/Empenhos.h"
#include "generator/contracts/ContractWriters.h"
#include "generator/engine/GenerationRun.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// The contract as every record heads it: organ, unit, number, year and the constant 1.
const Campos kContrato{
    campo(QStringLiteral("Código do Órgão"), N, 2),          campo(QStringLiteral("Código da Unidade"), N, 2),
    campo(QStringLiteral("Número do Contrato"), N, 20),      campo(QStringLiteral("Ano do Contrato"), N, 4),
    fixo(QStringLiteral("Campo Fixo"), QStringLiteral("1")),
};

// Record 10: the contract, its dates, value, supplier and bidding.
const RecordLayout kReg10{"10",
                          {
                              bloco(kContrato),
                              campo(QStringLiteral("CPF/CNPJ do Contratado"), CPFSemPontos, 14),
                              campo(QStringLiteral("Data da Firmatura do Contrato"), DSBarra, 8),
                              campo(QStringLiteral("Data da Publicação"), DSBarra, 8),
                              campo(QStringLiteral("Data de Início da Vigência"), DSBarra, 8),
                              campo(QStringLiteral("Data Final da Vigência"), DSBarra, 8),
                              campo(QStringLiteral("Tipo do Contrato"), N, 1),
                              campo(QStringLiteral("Objeto do Contrato"), S, 255),
                              campo(QStringLiteral("Valor do Contrato"), V, 13),
                              campo(QStringLiteral("Nome do Contratado"), S, 50),
                              campo(QStringLiteral("Tipo do Contratado"), N, 1),
                              campo(QStringLiteral("Modalidade da Licitação"), N, 2),
                              campo(QStringLiteral("Fundamento Legal"), N, 2),
                              campo(QStringLiteral("Justificativa para Contratação"), S, 250),
                              campo(QStringLiteral("Razão da Escolha do Fornecedor"), S, 245),
                              campo(QStringLiteral("Número do Processo Licitatório"), N, 8),
                              campo(QStringLiteral("Ano do Processo Licitatório"), N, 4),
                              campo(QStringLiteral("Processo Administrativo"), N, 20),
                              ultimosDigitos(QStringLiteral("Instrumento do Contrato"), 3),
                              campo(QStringLiteral("Assunto"), N, 2),
                          }};
// Record 11: a works or engineering service of the contract.
const RecordLayout kReg11{"11",
                          {
                              bloco(kContrato),
                              campo(QStringLiteral("Sub Assunto do Contrato"), N, 2),
                              campo(QStringLiteral("Código da Obra"), N, 4),
                              campo(QStringLiteral("Ano da Obra"), N, 4),
                              campo(QStringLiteral("Detalhamento do Sub Assunto"), S, 200),
                              emBranco(692),
                          }};
// Record 21: an addendum extending the term.
const RecordLayout kReg21{"21",
                          {
                              bloco(kContrato),
                              campo(QStringLiteral("Número do Termo Aditivo"), N, 4),
                              campo(QStringLiteral("Data da Firmatura do Termo"), DSBarra, 8),
                              campo(QStringLiteral("Prazo"), N, 4),
                              emBranco(886),
                          }};
// Record 22: an addendum increasing the value, with the contract's new value.
const RecordLayout kReg22{"22",
                          {
                              bloco(kContrato),
                              campo(QStringLiteral("Número do Termo Aditivo"), N, 4),
                              campo(QStringLiteral("Data do Termo Aditivo"), DSBarra, 8),
                              campo(QStringLiteral("Valor do Acréscimo"), V, 13),
                              campo(QStringLiteral("Valor do Decréscimo"), V, 13),
                              campo(QStringLiteral("Novo Valor do Contrato"), V, 13),
                              emBranco(851),
                          }};
// Record 23: a rescission.
const RecordLayout kReg23{"23",
                          {
                              bloco(kContrato),
                              campo(QStringLiteral("Número do Termo Aditivo"), N, 4),
                              campo(QStringLiteral("Data da Rescisão"), DSBarra, 8),
                              campo(QStringLiteral("Data da Rescisão"), DSBarra, 8),
                              campo(QStringLiteral("Valor do Cancelamento"), V, 13),
                              campo(QStringLiteral("Valor do Contrato"), V, 13),
                              emBranco(856),
                          }};
// Lists the five record layouts that the CON file may contain.
const FileLayout kCon{"CON", {&kReg10, &kReg11, &kReg21, &kReg22, &kReg23}};

// These labels are passed to setDescrREG before each stage, so that findings are attributed to the
// record being built.
const QString kRegistro10 = QStringLiteral("10 - Detalhamento dos Contratos");
const QString kRegistro11 =
    QStringLiteral("11- Detalhamento das Obras e Serviços de Engenharia/Aquisição de Materiais (Engenharia)");
const QString kRegistro21 = QStringLiteral("21 - Detalhamento dos Termos Aditivos de PRORROGAÇÃO DE PRAZO");
const QString kRegistro22 =
    QStringLiteral("22 - Detalhamento dos Termos Aditivos de ACRÉSCIMO E/OU DECRÉSCIMO DE VALORES");
const QString kRegistro23 =
    QStringLiteral("23 - Detalhamento dos Termos Aditivos de TERMO DE RESCISÃO CONTRATUAL");

// The entity's contracts signed in the month or with an addendum dated in it, in code order. The
// parameters: the month (its first and last days) twice (type: an addendum in the month, the contract
// signed outside it), entity, the month (signed), entity, the month (amended). The month is read as a
// date range, so that the dates' indexes serve it.
const QString kContratos = QStringLiteral(
    "SELECT SUBSTRING(A.CODIGO FROM 1 FOR 4) AS NROCONTRATO, A.ANO AS ANOCONTRATO, "
    "SUBSTRING(A.PROCLIC FROM 1 FOR 6) AS NROPROCLICITACAO, '20'||RIGHT(A.PROCLIC, 2) AS "
    "ANOPROCLICITACAO, "
    "CASE WHEN EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO X WHERE X.CONTRATO = A.CODIGO "
    "AND X.DTLAN BETWEEN ? AND ? AND NOT (A.DTASSI BETWEEN ? AND ?)) THEN '2' ELSE '1' END AS "
    "TIPOCONTRATO, "
    "A.TIPOCO AS ASSUNTO, A.OBJETO AS OBJETO_CONTRATO, A.DTASSI AS DATAFIRMATURACONTRATO, "
    "A.DTPUBL AS DATAPUBLICACAO, A.VIGENI AS DATAINICIO, A.VIGENF AS DATAFINAL, "
    "CAST(A.VALCON AS NUMERIC(14,2)) AS VLCONTRATO, D.NOME AS NOMECREDOR, D.CODTIP, D.INSMF AS CPFCNPJ, "
    "A.NPROLI AS NROPROCADMCORRESPONDENTE, A.MODALIDADE_LIC AS MODALIDADELICITACAO, "
    "A.FUNDAMENTACAOLEGAL, A.JUSTIFICATIVA AS JUSTIFICATIVADISPENSA, A.RAZAOESCOLHA, "
    "A.NUM_INSTRCONTRATO AS NROINSTRUMENTOCONTRATO, A.CODIGO "
    "FROM CONTRATOS A INNER JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA INNER JOIN DESFOR D ON D.CODIF = "
    "A.CODIF "
    "WHERE C.EMPRESA = ? AND (A.DTASSI BETWEEN ? AND ? "
    "OR A.CODIGO IN (SELECT X.CONTRATO FROM CONTRATOSADITAMENTO X INNER JOIN CONTRATOS Y ON Y.CODIGO = "
    "X.CONTRATO "
    "WHERE Y.EMPRESA = ? AND X.DTLAN BETWEEN ? AND ?)) "
    "ORDER BY A.CODIGO");

// The works linked to contracts through the month's budget commitments, by the contract's first
// four characters (the number the file reports): read once for the file. The few contracts with a
// work lead, each looking its month's commitments up by contract and date (one index on both: by
// contract alone, each read the contract's commitments of the whole year to date).
const QString kObras = QStringLiteral(
    "SELECT DISTINCT SUBSTRING(A.CODIGO FROM 1 FOR 4) AS PREFIXO, A.TIPOCOOBRA AS SUBASSUNTO, A.NUMOBRA "
    "AS CODOBRA, F.ANO AS ANOOBRA "
    "FROM CONTRATOS A INNER JOIN CADOBRA F ON F.SEQUENCIAL = A.NUMOBRA "
    "WHERE EXISTS (SELECT 1 FROM DESPES E INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA INNER JOIN DESFOR D ON D.CODIF = E.CODIF "
    "WHERE E.CONTRATO = A.CODIGO AND C.EMPRESA = ? AND B.EXTRA = 'N' AND E.DATAE BETWEEN ? AND ?) "
    "ORDER BY 1, 2, 3, 4");

// The month's addenda of the entity's contracts extending their term, with the days added, by
// contract code: read once for the file.
const QString kProrrogacoes = QStringLiteral(
    "SELECT DISTINCT B.CODIGO, SUBSTRING(A.TERMO FROM 2 FOR 4) AS NROTERMO, A.DTLAN AS DATAFIRMATURA, "
    "A.DATAENCERRAMENTO - B.VIGENF AS PRAZO "
    "FROM CONTRATOSADITAMENTO A INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO "
    "WHERE B.EMPRESA = ? AND A.DTLAN BETWEEN ? AND ? "
    "AND UPPER(COALESCE(A.TIPOHIST, '')) LIKE '%PRORROG%' ORDER BY 1, 3, 2");

// The month's value addenda of contracts with a positive budget commitment, by the contract's first
// four characters, in date and term order (the running value of record 22 depends on it): read once
// for the file.
const QString kValores = QStringLiteral(
    "SELECT DISTINCT SUBSTRING(A.CODIGO FROM 1 FOR 4) AS PREFIXO, SUBSTRING(J.TERMO FROM 2 FOR 5) AS "
    "NROTERMO, J.DTLAN AS DATALANCAMENTO, "
    "CASE WHEN J.VALOR > 0 THEN CAST(J.VALOR AS NUMERIC(14,2)) ELSE 0 END AS VALORACR, "
    "CASE WHEN J.VALOR < 0 THEN CAST(J.VALOR AS NUMERIC(14,2)) ELSE 0 END AS VALORDEC "
    "FROM DESPES E INNER JOIN CONTRATOS A ON A.CODIGO = E.CONTRATO "
    "INNER JOIN CONTRATOSADITAMENTO J ON J.CONTRATO = A.CODIGO INNER JOIN DESDIS B ON B.FICHA = E.FICHA "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA INNER JOIN DESFOR D ON D.CODIF = E.CODIF "
    "WHERE C.EMPRESA = ? AND J.DTLAN BETWEEN ? AND ? "
    "AND B.EXTRA = 'N' AND E.VADEM > 0 ORDER BY 1, 3, 2");

// The month's negative addenda of the entity's contracts: rescissions, with what the contract had
// committed (or collected, for a revenue contract), by the contract's first four characters in date
// and term order: read once for the file.
const QString kRescisoes = QStringLiteral(
    "SELECT SUBSTRING(B.CODIGO FROM 1 FOR 4) AS PREFIXO, SUBSTRING(A.TERMO FROM 2 FOR 4) AS NROTERMO, "
    "A.DTLAN AS DATARECISAO, A.VALOR * -1 AS VRLCANCELAMENTO, "
    "CASE WHEN B.TIPO_CONTRATO = 'R' THEN COALESCE(B.SALDOARRECADADO, 0) + "
    "COALESCE(B.SALDOARRECADADOANT, 0) "
    "ELSE COALESCE(B.EMPENHADOANT, 0) + COALESCE(B.EMPENHADO, 0) END AS VLRCONTRATO "
    "FROM CONTRATOSADITAMENTO A INNER JOIN CONTRATOS B ON B.CODIGO = A.CONTRATO "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
    "WHERE A.VALOR < 0 AND A.DTLAN BETWEEN ? AND ? "
    "AND B.EMPRESA = ? ORDER BY A.DTLAN, A.TERMO");

// This is the resolution path prefix for the modality, fundamento, justification and
// supplier-reason findings of record 10.
const QString kCadastroContratos = QStringLiteral("VORNIS > Cadastros Auxiliares > Contratos > ");
// This prefix is used by the bidding number/year and contract year findings.
const QString kCadastroContratos2 = QStringLiteral("VORNIS > Cadastro Auxiliares > Contratos > ");

// Trims the value. Fields whose spacing is kept (object, justification, reason) and the detail map
// keys are read with asString instead.
QString texto(const dataset::DataSet& q, const char* campo) {
    return q.asString(QString::fromLatin1(campo)).trimmed();
}

// The works and value addenda of the month by contract number (its first four characters), the term
// addenda by contract code.
struct Obra {
    // Trimmed values of a kObras row: the sub-subject code, the work number and the work year.
    QString subAssunto, codObra, anoObra;
};
// One kValores row. acrescimo holds the addendum value when it is positive and 0 otherwise;
// decrescimo holds the value when it is negative (so it is itself negative) and 0 otherwise.
struct Aditivo {
    QString termo;
    QVariant data;
    Decimal acrescimo, decrescimo;
};
// prazo is DATAENCERRAMENTO minus the contract's VIGENF, that is, the difference between the two
// dates.
struct Prorrogacao {
    QString termo;
    QVariant data, prazo;
};
// cancelamento is -VALOR, which is positive because kRescisoes keeps only rows with VALOR < 0.
// contrato is the committed sum, or the collected sum for contract type 'R'.
struct Rescisao {
    QString termo;
    QVariant data;
    Decimal cancelamento, contrato;
};
// obras, valores and rescisoes are keyed by PREFIXO, the first four characters of the code as
// read, untrimmed. gravaContrato looks them up with the equally untrimmed NROCONTRATO.
struct Detalhes {
    QHash<QString, QList<Obra>> obras;
    QHash<QString, QList<Prorrogacao>> prazos;  // by the whole contract code
    QHash<QString, QList<Aditivo>> valores;
    QHash<QString, QList<Rescisao>> rescisoes;
};

// Runs the four detail queries one after another on auxiliary dataset 2. Each loop copies its rows
// out before the next ExecutaSQL replaces them. This must not be the dataset holding the contract
// rows, because ANEXO_II_CON walks those after this returns.
Detalhes leDetalhes(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    Detalhes d;
    dataset::DataSet& q = run.CdsAux(2);
    // Each query is labelled with the record it feeds before it runs.
    run.setDescrREG(kRegistro11);
    run.ExecutaSQL(kObras, {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    for (q.first(); !q.eof(); q.next())
        d.obras[q.asString(QStringLiteral("PREFIXO"))]
            << Obra{texto(q, "SUBASSUNTO"), texto(q, "CODOBRA"), texto(q, "ANOOBRA")};
    run.setDescrREG(kRegistro21);
    run.ExecutaSQL(kProrrogacoes, {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    for (q.first(); !q.eof(); q.next())
        d.prazos[q.asString(QStringLiteral("CODIGO"))] << Prorrogacao{
            texto(q, "NROTERMO"), q.value(QStringLiteral("DATAFIRMATURA")), q.value(QStringLiteral("PRAZO"))};
    run.setDescrREG(kRegistro22);
    run.ExecutaSQL(kValores, {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    for (q.first(); !q.eof(); q.next())
        d.valores[q.asString(QStringLiteral("PREFIXO"))]
            << Aditivo{texto(q, "NROTERMO"), q.value(QStringLiteral("DATALANCAMENTO")),
                       q.asDecimal(QStringLiteral("VALORACR")), q.asDecimal(QStringLiteral("VALORDEC"))};
    run.setDescrREG(kRegistro23);
    // kRescisoes takes the dates before the entity, unlike the other three queries.
    run.ExecutaSQL(kRescisoes, {ctx.dataIni, ctx.dataFim, ctx.entidade()}, q);
    for (q.first(); !q.eof(); q.next())
        d.rescisoes[q.asString(QStringLiteral("PREFIXO"))] << Rescisao{
            texto(q, "NROTERMO"), q.value(QStringLiteral("DATARECISAO")),
            q.asDecimal(QStringLiteral("VRLCANCELAMENTO")), q.asDecimal(QStringLiteral("VLRCONTRATO"))};
    // All rows have been copied into d, so the dataset is no longer needed.
    q.close();
    return d;
}

// The checks of record 10, in the order the file reports them.
void verificaContrato(GenerationRun& run, const dataset::DataSet& q, const QString& modalidade) {
    // Each message names the trimmed contract number.
    const QString contrato = QStringLiteral("Contrato: \"") + texto(q, "NROCONTRATO") + QStringLiteral("\" ");
    // With an empty modality, exigencias returns every flag false, so only the check below can
    // fire for it.
    const contratos::Exigencias e = contratos::exigencias(modalidade, texto(q, "FUNDAMENTACAOLEGAL"));
    if (modalidade.isEmpty())
        run.erro(QStringLiteral("Modalidade da Licitação"),
                 QStringLiteral("A Modalidade da Licitação é Obrigatório"),
                 kCadastroContratos + QStringLiteral("Campo Modalidade da Licitação "));
    // This fires for modality 10 or 11 with an empty fundamento.
    if (e.fundamento)
        run.erro(QStringLiteral("Fundamento Legal"),
                 QStringLiteral("O Fundamento Legal é Obrigatório. ") + contrato,
                 kCadastroContratos + QStringLiteral("Campo Fundam. Legal "));
    // This is required for modality 11 always, and for modality 10 unless fundamento is "01" or
    // "02". For example, 10 with "03" requires both the justification and the supplier's reason.
    if (e.justificativa && texto(q, "JUSTIFICATIVADISPENSA").isEmpty())
        run.erro(QStringLiteral("Justificativa para Contratação"),
                 QStringLiteral("A Justificativa para Contratação é Obrigatório. ") + contrato,
                 kCadastroContratos + QStringLiteral("Campo Justificativa para Contratação "));
    if (e.justificativa && texto(q, "RAZAOESCOLHA").isEmpty())
        run.erro(QStringLiteral("Razão da Escolha do Fornecedor"),
                 QStringLiteral("A Razão da Escolha do Fornecedor é Obrigatório. ") + contrato,
                 kCadastroContratos + QStringLiteral("Campo Razão da Escolha do Fornecedor "));
    // This applies to modalities 10, 11 and 99; either an empty number or an empty year triggers
    // it.
    if (e.processo && (texto(q, "NROPROCLICITACAO").isEmpty() || texto(q, "ANOPROCLICITACAO").isEmpty()))
        run.erro(QStringLiteral("Numero/Ano da Licitação do Contrato"),
                 QStringLiteral("Numero/Ano da Licitação do Contrato é Obrigatório quando a modalidade da "
                                "licitação for 10,11 ou 99. ") +
                     contrato,
                 kCadastroContratos2 + QStringLiteral("Campo Nº Proc. Licit."));
    // A year shorter than 4 characters, such as "23", is rejected.
    if (texto(q, "ANOCONTRATO").size() < 4)
        run.erro(QStringLiteral("Ano do Contrato"),
                 QStringLiteral("O Ano do Contrato está Incorreto. ") + contrato,
                 kCadastroContratos2 + QStringLiteral("Campo Ano."));
}

// Writes record 10 for one contract and then its records 11, 21, 22 and 23 in that order. Findings
// are only logged through run.erro, and every record is written whether or not they fire.
void gravaContrato(GenerationRun& run, const dataset::DataSet& q, const Detalhes& detalhes) {
    const RunContext& ctx = run.ctx();
    const QString nroContrato = texto(q, "NROCONTRATO");
    const QString modalidade = texto(q, "MODALIDADELICITACAO");
    // This untrimmed number is the key into obras, valores and rescisoes, matching how their
    // PREFIXO keys were read.
    const QString numero = q.asString(QStringLiteral("NROCONTRATO"));

    run.setDescrREG(kRegistro10);
    verificaContrato(run, q, modalidade);
    // Only dispensa is used here, and it depends on the modality alone, so an empty fundamento is
    // passed.
    const bool dispensa = contratos::exigencias(modalidade, QString()).dispensa;
    // The contract head is formatted once and reused as the first block of every record of this
    // contract. The number goes through Peganumero.
    const BlocoFormatado contrato = run.formata(
        kContrato, {ctx.orgao, ctx.unidade, funcoes::Peganumero(nroContrato), texto(q, "ANOCONTRATO")});
    // For modalities other than 10 and 11, the fundamento, justification and reason fields are
    // written blank.
    run.GravaRegistro(kReg10, {contrato,
                               texto(q, "CPFCNPJ"),
                               q.value(QStringLiteral("DATAFIRMATURACONTRATO")),
                               q.value(QStringLiteral("DATAPUBLICACAO")),
                               q.value(QStringLiteral("DATAINICIO")),
                               q.value(QStringLiteral("DATAFINAL")),
                               texto(q, "TIPOCONTRATO"),
                               q.asString(QStringLiteral("OBJETO_CONTRATO")),
                               q.asDecimal(QStringLiteral("VLCONTRATO")),
                               texto(q, "NOMECREDOR"),
                               empenhos::tipoCredor(q.value(QStringLiteral("CODTIP"))),
                               modalidade,
                               dispensa ? texto(q, "FUNDAMENTACAOLEGAL") : QString(),
                               dispensa ? q.asString(QStringLiteral("JUSTIFICATIVADISPENSA")) : QString(),
                               dispensa ? q.asString(QStringLiteral("RAZAOESCOLHA")) : QString(),
                               texto(q, "NROPROCLICITACAO"),
                               texto(q, "ANOPROCLICITACAO"),
                               funcoes::Peganumero(texto(q, "NROPROCADMCORRESPONDENTE")),
                               texto(q, "NROINSTRUMENTOCONTRATO"),
                               texto(q, "ASSUNTO")});

    run.setDescrREG(kRegistro11);
    for (const Obra& obra : detalhes.obras.value(numero)) {
        // The error is logged, but the record is still written with the empty code.
        if (obra.subAssunto.isEmpty())
            run.erro(
                QStringLiteral("Sub Assunto do Contrato"),
                QStringLiteral("O código do Sub Assunto do contrato não pode ficar em branco. Contrato: \"") +
                    nroContrato + QStringLiteral("\" "),
                QStringLiteral("Módulo VORNIS > Contratos > campo Tipo Contrato Obra"));
        // The detail field carries the contract's object only when the sub-subject is "99".
        run.GravaRegistro(
            kReg11, {contrato, obra.subAssunto, obra.codObra, obra.anoObra,
                     obra.subAssunto == u"99" ? q.asString(QStringLiteral("OBJETO_CONTRATO")) : QString()});
    }

    run.setDescrREG(kRegistro21);
    // Term addenda are keyed by the whole contract code, unlike the other detail maps.
    for (const Prorrogacao& p : detalhes.prazos.value(q.asString(QStringLiteral("CODIGO"))))
        run.GravaRegistro(kReg21, {contrato, p.termo, p.data, p.prazo});

    // Increases only: a negative addendum is the rescission of record 23.
    run.setDescrREG(kRegistro22);
    // The new value accumulates over the increases in kValores order (date, then term). For
    // example, a contract of 1000.00 with addenda of +200.00 and +50.00 gives two records with new
    // values 1200.00 and 1250.00.
    Decimal novoValor = q.asDecimal(QStringLiteral("VLCONTRATO"));
    for (const Aditivo& a : detalhes.valores.value(numero)) {
        // Since each row fills only one side, this keeps just the rows with a positive value, and
        // decrescimo is always 0 in what is written.
        if (a.acrescimo.isZero() || !a.decrescimo.isZero())
            continue;
        novoValor = novoValor + a.acrescimo - a.decrescimo;
        run.GravaRegistro(
            kReg22, {contrato, funcoes::Peganumero(a.termo), a.data, a.acrescimo, a.decrescimo, novoValor});
    }

    run.setDescrREG(kRegistro23);
    // The rescission date fills both date fields of the record.
    for (const Rescisao& r : detalhes.rescisoes.value(numero))
        run.GravaRegistro(kReg23, {contrato, r.termo, r.data, r.data, r.cancelamento, r.contrato});
}

}  // namespace

namespace contratos {

// Worked cases: "10" with "01" gives dispensa and processo only. "11" with an empty fundamento
// sets all four flags. "99" sets processo only. Any other modality, such as "01", sets none.
Exigencias exigencias(const QString& modalidade, const QString& fundamentoLegal) {
    Exigencias e;
    e.dispensa = modalidade == u"10" || modalidade == u"11";
    e.fundamento = e.dispensa && fundamentoLegal.isEmpty();
    e.justificativa =
        modalidade == u"11" || (modalidade == u"10" && fundamentoLegal != u"01" && fundamentoLegal != u"02");
    e.processo = e.dispensa || modalidade == u"99";
    return e;
}

}  // namespace contratos

// If Criar_Arquivo fails, nothing is read or written. Otherwise the contracts are read into
// CdsAux(), the details into CdsAux(2), each contract row is written by gravaContrato, and the
// file is closed.
void ANEXO_II_CON(GenerationRun& run) {
    if (!run.Criar_Arquivo(kCon))
        return;
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kRegistro10);
    dataset::DataSet& q = run.CdsAux();
    const QVariant ini = ctx.dataIni, fim = ctx.dataFim, entidade = ctx.entidade();
    // There are ten placeholders in query order: month, month (EXISTS: an addendum in the month
    // and signing outside it, giving TIPOCONTRATO '2'), entity, month (signed), entity, month
    // (amended).
    run.ExecutaSQL(kContratos, {ini, fim, ini, fim, entidade, ini, fim, entidade, ini, fim}, q);
    const Detalhes detalhes = leDetalhes(run);
    // leDetalhes leaves the label at record 23, so it is reset before walking the contracts.
    run.setDescrREG(kRegistro10);
    run.percorre(q, [&] { gravaContrato(run, q, detalhes); });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
