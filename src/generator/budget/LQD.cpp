// LQD: the liquidations of the month, of the exercise's commitments and of carried-over ones, each
// with its source of funds and its fiscal documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// The head of a liquidation that its three records repeat.
const Campos kCabeca{
    bloco(liquidacoes::cabecaDespesa()),
    campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
    campo(QStringLiteral("Número da Liquidação"), N, 6),
    campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
};

// Record 10: the liquidation, its kind, value, the person responsible and what it pays for.
const RecordLayout kReg10{"10",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo da Liquidação"), N, 1),
                              campo(QStringLiteral("Valor Liquidado"), V, 13),
                              campo(QStringLiteral("Nome do Responsável pela Liquidação"), S, 50),
                              campo(QStringLiteral("CPF do Responsável pela Liquidação"), CPFSemPontos, 11),
                              campo(QStringLiteral("Especificação da Liquidação"), S, 200),
                          }};
// Record 11: the liquidation by source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Liquidado da Fonte"), V, 13),
                              emBranco(256),
                          }};
// Record 12: a fiscal document of the liquidation and its creditor.
const RecordLayout kReg12{"12",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo do Documento Fiscal"), N, 2),
                              campo(QStringLiteral("Número do Documento Fiscal"), N, 10),
                              campo(QStringLiteral("Série do Documento Fiscal"), S, 8),
                              campo(QStringLiteral("Data do Documento Fiscal"), DSBarra, 8),
                              inicio(QStringLiteral("Chave de Acesso da NF-e"), N, 44),
                              campo(QStringLiteral("Valor Total do Documento Fiscal"), V, 13),
                              campo(QStringLiteral("Valor Associado à Liquidação"), V, 13),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("Inscrição Estadual"), CPFSemPontos, 15),
                              campo(QStringLiteral("Inscrição Municipal"), CPFSemPontos, 15),
                              inicio(QStringLiteral("CEP"), N, 8),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              emBranco(72),
                          }};
const FileLayout kLqd{"LQD", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento da Liquidação da Despesa");
const QString kRegistro11 = QStringLiteral("11 - Detalhamento da Liquidação da Despesa por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("Registro 12 - Detalhamento dos Documentos Fiscais");
const QString kLiquidacao = QStringLiteral("VORNIS > Despesa > Liquidação");

// The source of funds of a liquidation: carried-over fichas take the commitment's own.
const QString kFonte = QStringLiteral(
    "CASE WHEN C.BALCO LIKE '3211%' THEN B.FRG||B.FRC||B.VINGRUPO "
    "ELSE C.FONGRUPO||C.FONCODIGO||C.VINGRUPO END AS CODFONTRECURSOS");
// Joined by A.PKEMP + 0 so that the month's liquidations are always read through their date index
// and their commitments looked up by key: joined by the column itself, a database whose index
// statistics were never updated walked every commitment of the table and looked its liquidations up.
const QString kOrigem = QStringLiteral(
    "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP + 0 INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA ");
// Entity, values and the month; the commitment filter goes where %1 stands.
const QString kFiltro = QStringLiteral(
    "%1 AND C.EMPRESA = ? AND CAST(A.VADEM AS NUMERIC(14,2)) > 0 AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 "
    "AND A.DATAE BETWEEN ? AND ? ");

// The liquidations of the month: those of the exercise's commitments (kind 1, classified by the
// ficha) and those of carried-over commitments (kind 2, classified as in their exercise, in their
// own court unit). A liquidation has one source of funds: record 11 carries the row's own value.
QString liquidacoesSql(const QString& filtro) {
    const QString f = kFiltro.arg(filtro);
    return QStringLiteral(
               "SELECT '1' AS TPLIQUIDACAO, C.PROGRAMA AS CODPROGRAMA, C.FUNCAO AS CODFUNCAO, "
               "C.SUBFUNCAO AS CODSUBFUNCAO, SUBSTRING(C.PROJATIV FROM 1 FOR 1) AS NATUREZAACAO, "
               "SUBSTRING(C.PROJATIV FROM 2 FOR 3) AS NROPROJATIV, "
               "REPLACE(C.CATEGORIA||C.GRUPO||C.MODALIDADE||C.ELEMENTO, '.', '') AS ELEMENTODESPESA, "
               "C.DESDOBRO AS SUBELEMENTO, CAST(NULL AS INTEGER) AS CODUNI_MS, D.NOME AS NOMEUNIDADE, "
               "B.NEMPG AS NROEMPENHO, B.DATAE AS DTEMPENHO, A.DATAE AS DTLIQUIDACAO, A.PKEMP, A.NUMSUB, "
               "I.NOME AS RESPLIQUIDACAO, I.CPF AS CPFRESPLIQUIDACAO, "
               "CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS ESPECIFICACAOLIQUIDACAO, ") +
           kFonte + QStringLiteral(", CAST(A.VADEM AS NUMERIC(14,2)) AS VLLIQUIDADO ") + kOrigem +
           QStringLiteral(
               "LEFT JOIN TABAUTORIZADOR I ON I.PODER = C.PODER AND I.ORGAO = C.ORGAO "
               "AND I.UNIDADE = C.UNIDADE WHERE C.EXTRA = 'N' ") +
           f +
           QStringLiteral(
               "UNION ALL "
               "SELECT '2', SUBSTRING(B.CFPRO_ANT FROM 8 FOR 4), SUBSTRING(B.CFPRO_ANT FROM 1 FOR 2), "
               "SUBSTRING(B.CFPRO_ANT FROM 4 FOR 3), SUBSTRING(B.CFPRO_ANT FROM 13 FOR 1), "
               "SUBSTRING(B.CFPRO_ANT FROM 14 FOR 3), REPLACE(SUBSTRING(B.CATEC_ANT FROM 1 FOR 9), '.', ''), "
               "'00', B.CODUNI_MS, D.NOME, B.NEMPG, B.DATAE, A.DATAE, A.PKEMP, A.NUMSUB, I.NOME, I.CPF, "
               "CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)), ") +
           kFonte + QStringLiteral(", CAST(SUM(A.VADEM) AS NUMERIC(14,2)) ") + kOrigem +
           QStringLiteral(
               "LEFT JOIN TABAUTORIZADOR I ON I.PODER = SUBSTRING(B.CODLO_ANT FROM 1 FOR 2) "
               "AND I.ORGAO = SUBSTRING(B.CODLO_ANT FROM 3 FOR 2) "
               "AND I.UNIDADE = SUBSTRING(B.CODLO_ANT FROM 5 FOR 2) WHERE C.BALCO LIKE '3211%' ") +
           f +
           QStringLiteral(
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 "
               "ORDER BY 1, 11, 14, 15");
}

// The fiscal documents of one liquidation, found by its commitment key and number.
const QString kDocumentos = QStringLiteral(
    "SELECT E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME, A.DOC, COALESCE(N.NOTA, '0') AS NOTA, "
    "COALESCE(N.SERIE, 'U') AS SERIE, N.NFE_CHAVE_ACESSO, A.NUMERODOC, "
    "CAST(COALESCE(SUM(N.VALOR), SUM(A.VADEM)) AS NUMERIC(14,2)) AS VALOR "
    "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP LEFT JOIN DESFOR E ON E.CODIF = B.CODIF "
    "LEFT JOIN NOTA N ON N.PKEMP = B.PKEMP AND N.NUMSUB = A.NUMSUB "
    "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
    "WHERE C.EMPRESA = ? AND B.NEMPG = ? AND A.PKEMP = ? AND A.NUMSUB = ? "
    "GROUP BY E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME, A.DOC, N.NOTA, N.SERIE, "
    "N.NFE_CHAVE_ACESSO, A.NUMERODOC ORDER BY 9, 10, 11");

using empenhos::Linha;

// The findings of a record 10, in the order the file reports them; the liquidation number as the
// file writes it.
QString verificaLiquidacao(GenerationRun& run, const Linha& l, const QString& ref, const QString& numero) {
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    empenhos::verificaFuncaoSubFuncao(run, l);
    const QString autorizador =
        QStringLiteral("VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
    const QString unidade = QStringLiteral(" é Obrigatório. Unidade: ") + l.texto("NOMEUNIDADE");
    if (l.texto("RESPLIQUIDACAO").isEmpty())
        run.erro(QStringLiteral("Nome do Responsável pela Liquidação"),
                 QStringLiteral("O Nome do Responsável pela Liquidação") + unidade, autorizador);
    if (l.texto("CPFRESPLIQUIDACAO").isEmpty())
        run.erro(QStringLiteral("CPF do Responsável pela Liquidação"),
                 QStringLiteral("O CPF do Responsável pela Liquidação") + unidade, autorizador);
    if (l.texto("ESPECIFICACAOLIQUIDACAO").isEmpty())
        run.erro(
            QStringLiteral("Especificação da Liquidação"),
            QStringLiteral("A Especificação do Empenho: ") + ref + QStringLiteral(" é Obrigatorio informar."),
            kLiquidacao);
    return liquidacoes::seisDigitos(run, numero, QStringLiteral("Numero da Liquidação"),
                                    QStringLiteral("O Numero da Liquidação do Empenho: ") + ref +
                                        QStringLiteral(" Excedeu o limite de 6 digitos."));
}

// Records 12: the liquidation's fiscal documents, each after its checks.
void gravaDocumentos(GenerationRun& run, db::Statement& d, const BlocoFormatado& cabeca, const Linha& l,
                     const QString& ref) {
    const QString numeroLiquidacao = l.texto("PKEMP") + l.texto("NUMSUB");
    const auto texto = [&d](const char* coluna) {
        return d.value(QString::fromLatin1(coluna)).toString().trimmed();
    };
    while (d.next()) {
        const QString tipo = liquidacoes::tipoDocumentoFiscal(texto("DOC"));
        // An invoice is written by its own number, and the liquidation key stands as its series.
        const bool notaFiscal = tipo == u"1";
        const QString numero = notaFiscal ? funcoes::StrZero(texto("NOTA"), 10) : texto("NUMERODOC");
        const QString serie = notaFiscal ? numeroLiquidacao : texto("SERIE");
        const Linha doc(d);
        const Decimal valor = doc.decimal("VALOR");

        if (numero.isEmpty())
            run.erro(QStringLiteral("Numero do Documento Fiscal"),
                     QStringLiteral("O Numero do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (serie.isEmpty())
            run.erro(QStringLiteral("Série do Documento Fiscal"),
                     QStringLiteral("A Série do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (tipo.isEmpty())
            run.erro(QStringLiteral("Tipo do Documento Fiscal"),
                     QStringLiteral("O Tipo do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (valor.isZero())
            run.erro(QStringLiteral("Valor do Documento Fiscal"),
                     QStringLiteral("O Valor do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        const QString cpfCnpj = d.value(QStringLiteral("INSMF")).toString();
        liquidacoes::verificaCredor(run, cpfCnpj, QStringLiteral("Empenho: ") + ref, kLiquidacao);

        run.GravaRegistro(
            kReg12,
            {cabeca, tipo, numero, serie, l.valor("DTLIQUIDACAO"), texto("NFE_CHAVE_ACESSO"), valor, valor,
             cpfCnpj.trimmed(), empenhos::tipoCredor(d.value(QStringLiteral("CODTIP"))), texto("INEST"),
             texto("NIM"), funcoes::OnlyDigit(texto("CEP")), texto("UF"), texto("NOME")});
    }
}

}  // namespace

void ANEXO_II_LQD(GenerationRun& run) {
    if (!run.Criar_Arquivo(kLqd))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(kRegistro10);
    QString filtro = QStringLiteral(" ");
    QVariantList filtroParams;
    if (!ctx.options.filtroEmpenhos.isEmpty()) {
        filtro = QStringLiteral(" AND B.NEMPG IN (%1) ")
                     .arg(GenerationRun::inMarkers(ctx.options.filtroEmpenhos.size()));
        for (const qint64 numero : ctx.options.filtroEmpenhos)
            filtroParams << numero;
    }
    const QVariantList parte = filtroParams + QVariantList{ctx.entidade(), ctx.dataIni, ctx.dataFim};
    const QVariantList params = parte + parte;
    const QString sql = liquidacoesSql(filtro);
    // Read row by row through a cursor: a month of a large municipality is never held in memory.
    run.CdsAux().close();
    run.EcoSQL(sql, params);
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement q(run.db(), sql);
    q.execute(tx, params);
    liquidacoes::Detalhe documentos(run, kDocumentos);

    while (q.next()) {
        const Linha l(q);
        run.setDescrREG(kRegistro10);
        const QString nroEmpenho = l.texto("NROEMPENHO");
        const QString ref = liquidacoes::referencia(nroEmpenho, l.valor("DTLIQUIDACAO"));
        const QString numero = verificaLiquidacao(run, l, ref, l.texto("PKEMP") + l.texto("NUMSUB"));
        // A carried-over commitment keeps its own court unit.
        const QString unidade =
            l.valor("CODUNI_MS").isNull() ? funcoes::StrZero(ctx.unidade, 2) : l.texto("CODUNI_MS");
        const bool anterior = l.texto("TPLIQUIDACAO") == u"2";

        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(),
                        empenhos::valoresClassificacao(l, ctx, anterior ? unidade : ctx.unidade));
        const BlocoFormatado empenho = run.formata(liquidacoes::cabecaDespesa(), {classificacao, nroEmpenho});
        const BlocoFormatado cabeca =
            run.formata(kCabeca, {empenho, l.valor("DTEMPENHO"), numero, l.valor("DTLIQUIDACAO")});
        const Decimal valor = l.decimal("VLLIQUIDADO");
        run.GravaRegistro(kReg10, {cabeca, l.texto("TPLIQUIDACAO"), valor, l.texto("RESPLIQUIDACAO"),
                                   l.texto("CPFRESPLIQUIDACAO"),
                                   funcoes::TiraEnter(l.valor("ESPECIFICACAOLIQUIDACAO").toString())});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::liquidacao(l.valor("PKEMP"), l.valor("NUMSUB")),
                                      QStringLiteral("06"), 76);
        run.clearVsLinha();

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {cabeca, l.texto("CODFONTRECURSOS"), valor});

        run.setDescrREG(kRegistro12);
        gravaDocumentos(run,
                        documentos.executa(
                            tx, {ctx.entidade(), l.valor("NROEMPENHO"), l.valor("PKEMP"), l.valor("NUMSUB")}),
                        cabeca, l, ref);
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
