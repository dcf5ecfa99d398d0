// ALQ: the annulments of liquidations in the month, of three kinds: ordinary (OR), by an annulling
// commitment (DA) and of carried-over commitments (RE); each with its sources and its documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <map>

namespace karvo::generator {

using enum RetKind;

namespace {

// The head of an annulment that its three records repeat.
const Campos kCabeca{
    bloco(liquidacoes::cabecaDespesa()),
    campo(QStringLiteral("Data do Empenho"), DSBarra, 8),
    campo(QStringLiteral("Número da Liquidação"), N, 6),
    campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
    campo(QStringLiteral("Número da Anulação"), N, 6),
    campo(QStringLiteral("Data da Anulação"), DSBarra, 8),
};

// Record 10: the annulment, the kind of the liquidation, the values liquidated and annulled.
const RecordLayout kReg10{"10",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo da Liquidação"), N, 1),
                              campo(QStringLiteral("Valor Liquidado"), V, 13),
                              campo(QStringLiteral("Valor Anulado"), V, 13),
                              emBranco(119),
                          }};
// Record 11: the annulment by source of funds.
const RecordLayout kReg11{"11",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Liquidado da Fonte"), V, 13),
                              campo(QStringLiteral("Valor Anulado da Fonte"), V, 13),
                              emBranco(114),
                          }};
// Record 12: an annulled fiscal document and its creditor.
const RecordLayout kReg12{"12",
                          {
                              bloco(kCabeca),
                              campo(QStringLiteral("Tipo do Documento Fiscal"), N, 2),
                              campo(QStringLiteral("Número do Documento Fiscal"), N, 10),
                              campo(QStringLiteral("Série do Documento Fiscal"), S, 8),
                              campo(QStringLiteral("Data do Documento Fiscal"), DSBarra, 8),
                              campo(QStringLiteral("Valor Anulado do Documento Fiscal"), V, 13),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("Inscrição Estadual"), CPFSemPontos, 15),
                              campo(QStringLiteral("Inscrição Municipal"), CPFSemPontos, 15),
                              inicio(QStringLiteral("CEP"), N, 8),
                              campo(QStringLiteral("UF"), S, 2),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                          }};
const FileLayout kAlq{"ALQ", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral("10 - Detalhamento da Anulação da Liquidação da Despesa");
const QString kRegistro11 =
    QStringLiteral("11 - Detalhamento da Anulação da Liquidação da Despesa por Fonte de Recurso");
const QString kRegistro12 = QStringLiteral("12 – Detalhamento da Anulação dos Documentos Fiscais");
const QString kLiquidacao = QStringLiteral("VORNIS > Despesa > Liquidação");
const QString kFornecedores = QStringLiteral("VORNIS > Cadastros Auxiliares > Fornecedores");

// The annulments of the month, of the three kinds in one read of the month's liquidation rows
// through the date index, each row joined to the kinds it is of: ordinary (OR) and by an annulling
// commitment (DA) on the exercise's fichas, those of carried-over commitments (RE, classified as in
// their exercise, in their own court unit) on their fichas. An ordinary or carried-over annulment
// reverses the liquidation of its own number (E); one by an annulling commitment goes by the
// commitment it annuls (BB) and takes each of that commitment's liquidations (VV), found by its key
// alone: through the date index too, each annulment walked the whole year's liquidations. Besides
// the columns of the records: the key of
// the annulment row (PKEMPANULACAO, NUMSUBANULACAO) that finds its sources and documents, and the
// key of the liquidation annulled (PKEMP, NUMSUBA) that its journal entries hold. The commitment
// filter goes where %1 stands; the liquidation annulled is of the exercise.
QString anulacoesSql(const QString& filtro) {
    const auto porTipo = [](const char* tipo, const char* seTipo, const char* senao) {
        return QStringLiteral("CASE K.TIPO WHEN '%1' THEN %2 ELSE %3 END")
            .arg(QLatin1StringView(tipo), QLatin1StringView(seTipo), QLatin1StringView(senao));
    };
    const auto restos = [&porTipo](const char* anterior, const char* ficha) {
        return porTipo("RE", anterior, ficha);
    };
    const auto anulacao = [&porTipo](const char* anulador, const char* proprio) {
        return porTipo("DA", anulador, proprio);
    };
    return QStringLiteral("SELECT K.TIPO AS TIPO, ") +
           restos("SUBSTRING(B.CFPRO_ANT FROM 8 FOR 4)", "C.PROGRAMA") + QStringLiteral(" AS CODPROGRAMA, ") +
           restos("SUBSTRING(B.CFPRO_ANT FROM 1 FOR 2)", "C.FUNCAO") + QStringLiteral(" AS CODFUNCAO, ") +
           restos("SUBSTRING(B.CFPRO_ANT FROM 4 FOR 3)", "C.SUBFUNCAO") +
           QStringLiteral(" AS CODSUBFUNCAO, ") +
           restos("SUBSTRING(B.CFPRO_ANT FROM 13 FOR 1)", "SUBSTRING(C.PROJATIV FROM 1 FOR 1)") +
           QStringLiteral(" AS NATUREZAACAO, ") +
           restos("SUBSTRING(B.CFPRO_ANT FROM 14 FOR 3)", "SUBSTRING(C.PROJATIV FROM 2 FOR 3)") +
           QStringLiteral(" AS NROPROJATIV, ") +
           restos("REPLACE(SUBSTRING(B.CATEC_ANT FROM 1 FOR 9), '.', '')",
                  "REPLACE(C.CATEGORIA||C.GRUPO||C.MODALIDADE||C.ELEMENTO, '.', '')") +
           QStringLiteral(" AS ELEMENTODESPESA, ") + restos("'00'", "C.DESDOBRO") +
           QStringLiteral(" AS SUBELEMENTO, ") + restos("B.CODUNI_MS", "CAST(NULL AS INTEGER)") +
           QStringLiteral(" AS CODUNI_MS, ") + anulacao("BB.NEMPG", "B.NEMPG") +
           QStringLiteral(" AS NROEMPENHO, ") + anulacao("BB.DATAE", "B.DATAE") +
           QStringLiteral(" AS DTEMPENHO, ") +
           anulacao("B.PKEMPA||COALESCE(A.NUMSUBA, 1)", "A.PKEMP||A.NUMSUBA") +
           QStringLiteral(" AS NRLIQUIDACAO, A.DATAE AS DTANULACAO, ") + anulacao("VV.DATAE", "E.DATAE") +
           QStringLiteral(" AS DTLIQUIDACAO, ") +
           anulacao("A.PKEMP||COALESCE(A.NUMSUBA, 1)", "A.PKEMP||A.NUMSUBA") +
           QStringLiteral(" AS NRLIQUIDACAOANL, ") + anulacao("VV.PKEMP", "E.PKEMP") +
           QStringLiteral(" AS PKEMP, ") + anulacao("COALESCE(A.NUMSUBA, 1)", "A.NUMSUBA") +
           QStringLiteral(" AS NUMSUBA, ") + restos("'2'", "'1'") +
           QStringLiteral(" AS TPLIQUIDACAO, A.PKEMP AS PKEMPANULACAO, ") +
           anulacao("COALESCE(A.NUMSUBA, 1)", "A.NUMSUBA") +
           QStringLiteral(
               " AS NUMSUBANULACAO, CAST(SUM(A.VADEM) * -1 AS NUMERIC(14,2)) AS VLLIQUIDADOANULADO, "
               "CAST(SUM(") +
           anulacao("VV.VADEM", "E.VADEM") +
           QStringLiteral(
               ") AS NUMERIC(14,2)) AS VLLIQUIDADO "
               "FROM VIEWLIQ A LEFT JOIN DESPES B ON B.PKEMP = A.PKEMP LEFT JOIN DESDIS C ON C.FICHA = "
               "B.FICHA "
               "LEFT JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
               // The kinds each annulment row is of, joined after it (an outer join keeps that
               // order): the month is read once for all three.
               "LEFT JOIN (SELECT 'DA' AS TIPO FROM RDB$DATABASE UNION ALL SELECT 'OR' FROM RDB$DATABASE "
               "UNION ALL SELECT 'RE' FROM RDB$DATABASE) K ON C.EXTRA = 'N' AND (K.TIPO = 'OR' AND B.TPEM <> "
               "'DA' "
               "OR K.TIPO = 'DA' AND B.TPEM = 'DA' OR K.TIPO = 'RE' AND C.BALCO LIKE '3211%') "
               "LEFT JOIN DESPES BB ON K.TIPO <> 'OR' AND BB.PKEMP = B.PKEMPA "
               "LEFT JOIN VIEWLIQ E ON K.TIPO <> 'DA' AND E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA "
               "LEFT JOIN VIEWLIQ VV ON K.TIPO = 'DA' AND VV.PKEMP = BB.PKEMP "
               "WHERE C.EMPRESA = ? AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS "
               "NUMERIC(14,2)) <> 0 "
               "AND A.DATAE BETWEEN ? AND ? %1 AND K.TIPO IS NOT NULL AND (K.TIPO = 'OR' OR BB.PKEMP IS NOT "
               "NULL) "
               "AND (K.TIPO = 'DA' AND VV.DATAE + 0 BETWEEN ? AND ? OR K.TIPO <> 'DA' AND E.DATAE BETWEEN ? "
               "AND ?) "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 "
               "ORDER BY 1, 10, 16, 17, 13, 14, 19, 20")
               .arg(filtro);
}

// The annulment's sources of funds, found by the annulment row's commitment key and the number of
// the liquidation it annuls. An ordinary annulment takes the liquidated value of that liquidation.
QString fontesSql(bool ordinaria) {
    return QStringLiteral(
               "SELECT C.FONGRUPO||C.FONCODIGO||C.VINGRUPO AS CODFONTRECURSOS, "
               "CAST(SUM(A.VADEM) * -1 AS NUMERIC(14,2)) AS VLANULADO, "
               "CAST(COALESCE(SUM(%1.VADEM), SUM(A.VADEM) * -1) AS NUMERIC(14,2)) AS VLLIQUIDADO "
               "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = "
               "B.FICHA "
               "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA LEFT JOIN VIEWLIQ E ON E.PKEMP = B.PKEMPA ")
               .arg(ordinaria ? QStringLiteral("G") : QStringLiteral("E")) +
           (ordinaria ? QStringLiteral("LEFT JOIN VIEWLIQ G ON G.PKEMP = B.PKEMP AND G.NUMSUB = A.NUMSUBA ")
                      : QString()) +
           QStringLiteral(
               "WHERE C.EMPRESA = ? AND B.NEMPG = ? AND A.PKEMP = ? AND COALESCE(A.NUMSUBA, 1) = ? "
               "AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 "
               "GROUP BY 1, A.PKEMP ORDER BY 1");
}

// The annulment's fiscal documents, found as its sources. The liquidation annulled (G) gives the
// kind of document; the invoices are those of the annulment row, or of the commitment annulled.
QString documentosSql(const QString& tipo) {
    const bool ordinaria = tipo == u"OR";
    const bool restos = tipo == u"RE";
    const QString chave = ordinaria ? QStringLiteral("B.PKEMP")
                          : restos  ? QStringLiteral("BB.PKEMPA")
                                    : QStringLiteral("BB.PKEMP");
    const QString nota = ordinaria ? QStringLiteral("N.PKEMP = B.PKEMP AND N.NUMSUB = A.NUMSUB")
                         : restos  ? QStringLiteral("N.PKEMP = BB.PKEMP AND N.NUMSUB = A.NUMSUBA")
                                   : QStringLiteral("N.PKEMP = BB.PKEMP AND N.NUMSUB = A.NUMSUB");
    const QString anulado = ordinaria ? QStringLiteral("SUM(COALESCE(N.VALOR * -1, A.VADEM * -1))")
                                      : QStringLiteral("SUM(A.VADEM) * -1");
    return QStringLiteral(
               "SELECT E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME, G.DOC, "
               "%1||COALESCE(A.NUMSUBA, 1) AS PKEMPDOC, COALESCE(N.NOTA, '0') AS NOTA, "
               "COALESCE(N.SERIE, 'U') AS SERIE, A.NUMERODOC AS NUMERODOC1, A.SERIEDOC AS SERIEDOC1, "
               "G.NUMERODOC AS NUMERODOC2, G.SERIEDOC AS SERIEDOC2, N.NUMERODOC_TCE, N.SERIEDOC_TCE, "
               "CAST(%2 AS NUMERIC(14,2)) AS VLANULADO "
               "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP LEFT JOIN DESFOR E ON E.CODIF = "
               "B.CODIF "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA ")
               .arg(chave, anulado) +
           (ordinaria ? QString() : QStringLiteral("INNER JOIN DESPES BB ON BB.PKEMP = B.PKEMPA ")) +
           QStringLiteral(
               "LEFT JOIN NOTA N ON %1 "
               "LEFT JOIN VIEWLIQ G ON G.PKEMP = A.PKEMP AND G.NUMSUB = COALESCE(A.NUMSUBA, 1) "
               "WHERE C.EMPRESA = ? AND B.NEMPG = ? AND A.PKEMP = ? AND COALESCE(A.NUMSUBA, 1) = ? "
               "AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 ORDER BY 10, 11, 9")
               .arg(nota);
}

using empenhos::Linha;

// The detail queries of the file, each prepared when first needed.
class Detalhes {
  public:
    explicit Detalhes(GenerationRun& run) : m_run(run) {}
    liquidacoes::Detalhe& fontes(const QString& tipo) {
        const bool ordinaria = tipo == u"OR";
        return obtem(ordinaria ? QStringLiteral("F-OR") : QStringLiteral("F"), fontesSql(ordinaria));
    }
    liquidacoes::Detalhe& documentos(const QString& tipo) {
        return obtem(QStringLiteral("D-") + tipo, documentosSql(tipo));
    }

  private:
    liquidacoes::Detalhe& obtem(const QString& chave, const QString& sql) {
        auto it = m_consultas.find(chave);
        if (it == m_consultas.end())
            it = m_consultas.try_emplace(chave, m_run, sql).first;
        return it->second;
    }
    GenerationRun& m_run;
    std::map<QString, liquidacoes::Detalhe> m_consultas;
};

// The findings of a record 10, in the order the file reports them; the liquidation and annulment
// numbers as the file writes them.
struct Numeros {
    QString liquidacao, anulacao;
};
Numeros verificaAnulacao(GenerationRun& run, const Linha& l, const QString& ref) {
    empenhos::verificaFuncaoSubFuncao(run, l);
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    const QString excedeu = QStringLiteral(" Excedeu o limite de 6 digitos.");
    Numeros n;
    n.liquidacao =
        liquidacoes::seisDigitos(run, l.texto("NRLIQUIDACAO"), QStringLiteral("Numero da Liquidação"),
                                 QStringLiteral("O Numero da Liquidação do Empenho: ") + ref + excedeu);
    const QString campoAnulacao = QStringLiteral("Numero da Anulação da Liquidação");
    if (n.liquidacao.isEmpty())
        run.advertencia(
            campoAnulacao,
            QStringLiteral("O Numero da Anulação da Liquidação do Empenho: ") + ref +
                QStringLiteral(" esta vazio pois o lançamento foi feito manualmente."),
            QStringLiteral("O KARVO não aceitará lançamentos de anulação feitos manualmente. "
                           "Providencie a anulação da Liquidação pelo botão de \"Anular\" da tela "
                           "de liquidação."));
    n.anulacao = liquidacoes::seisDigitos(
        run, l.texto("NRLIQUIDACAOANL"), campoAnulacao,
        QStringLiteral("O Numero da Anulação da Liquidação do Empenho: ") + ref + excedeu);
    return n;
}

// The number and series of an annulled document.
struct Documento {
    QString numero, serie;
};
Documento documento(const db::Statement& d, const QString& tipo) {
    const auto texto = [&d](const char* coluna) {
        return d.value(QString::fromLatin1(coluna)).toString().trimmed();
    };
    Documento doc;
    if (tipo == u"1") {
        // An invoice: its own number, the liquidation key as series, unless the court's are given.
        doc.numero = funcoes::StrZero(texto("NOTA"), 10);
        doc.serie = texto("PKEMPDOC");
        if (!texto("NUMERODOC_TCE").isEmpty())
            doc.numero = texto("NUMERODOC_TCE");
        if (!texto("SERIEDOC_TCE").isEmpty())
            doc.serie = texto("SERIEDOC_TCE");
        return doc;
    }
    // The annulment row's own document, else that of the liquidation annulled.
    const bool proprio = !texto("NUMERODOC1").isEmpty() || !texto("SERIEDOC1").isEmpty();
    doc.numero = texto(proprio ? "NUMERODOC1" : "NUMERODOC2");
    doc.serie = texto(proprio ? "SERIEDOC1" : "SERIEDOC2");
    if (doc.numero.isEmpty())
        doc.numero = QStringLiteral("0");
    if (doc.serie.isEmpty())
        doc.serie = QStringLiteral("U");
    return doc;
}

// Records 12: the annulled documents, each after its checks.
void gravaDocumentos(GenerationRun& run, db::Statement& d, const BlocoFormatado& cabeca, const Linha& l,
                     const QString& ref) {
    const auto texto = [&d](const char* coluna) {
        return d.value(QString::fromLatin1(coluna)).toString().trimmed();
    };
    while (d.next()) {
        const QString tipo = liquidacoes::tipoDocumentoFiscal(texto("DOC"));
        const Documento doc = documento(d, tipo);
        const Decimal anulado = Linha(d).decimal("VLANULADO");
        const QString cpfCnpj = texto("INSMF");
        const QString credor = QStringLiteral("Credor/Fornecedor: \"") + cpfCnpj + QStringLiteral(" - ") +
                               texto("NOME") + QStringLiteral("\".");
        if (tipo.isEmpty())
            run.erro(QStringLiteral("Tipo do Documento Fiscal"),
                     QStringLiteral("O Tipo do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        if (texto("UF").isEmpty())
            run.erro(QStringLiteral("UF do Credor"),
                     QStringLiteral("A UF do Credor precisa ser Informado. ") + credor, kFornecedores);
        if (texto("CEP").isEmpty())
            run.erro(QStringLiteral("CEP do Credor"),
                     QStringLiteral("O CEP do Credor precisa ser Informado. ") + credor, kFornecedores);
        if (anulado.isZero())
            run.erro(QStringLiteral("Valor Anulado do Documento Fiscal"),
                     QStringLiteral("O Valor Anulado do Documento Fiscal do Empenho: ") + ref +
                         QStringLiteral(" é Obrigatorio."),
                     kLiquidacao);
        run.GravaRegistro(
            kReg12, {cabeca, tipo, doc.numero, doc.serie, l.valor("DTLIQUIDACAO"), anulado, cpfCnpj,
                     empenhos::tipoCredor(d.value(QStringLiteral("CODTIP"))), texto("INEST"), texto("NIM"),
                     funcoes::OnlyDigit(texto("CEP")), texto("UF"), texto("NOME")});
    }
}

}  // namespace

void ANEXO_II_ALQ(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAlq))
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
    const QDate inicioExercicio(ctx.exercNum(), 1, 1), fimExercicio(ctx.exercNum(), 12, 31);
    const QVariantList params = QVariantList{ctx.entidade(), ctx.dataIni, ctx.dataFim} + filtroParams +
                                QVariantList{inicioExercicio, fimExercicio, inicioExercicio, fimExercicio};
    const QString sql = anulacoesSql(filtro);
    run.CdsAux().close();
    run.EcoSQL(sql, params);
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement q(run.db(), sql);
    q.execute(tx, params);
    Detalhes detalhes(run);

    while (q.next()) {
        const Linha l(q);
        run.setDescrREG(kRegistro10);
        const QString tipo = l.texto("TIPO");
        const QString nroEmpenho = l.texto("NROEMPENHO");
        const QString ref = liquidacoes::referencia(nroEmpenho, l.valor("DTLIQUIDACAO"));
        const Numeros numeros = verificaAnulacao(run, l, ref);
        // A carried-over commitment keeps its own court unit.
        const QString unidade = tipo == u"RE" && !l.valor("CODUNI_MS").isNull() ? l.texto("CODUNI_MS")
                                : tipo == u"RE" ? funcoes::StrZero(ctx.unidade, 2)
                                                : ctx.unidade;

        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(), empenhos::valoresClassificacao(l, ctx, unidade));
        const BlocoFormatado empenho = run.formata(liquidacoes::cabecaDespesa(), {classificacao, nroEmpenho});
        const BlocoFormatado cabeca =
            run.formata(kCabeca, {empenho, l.valor("DTEMPENHO"), numeros.liquidacao, l.valor("DTLIQUIDACAO"),
                                  numeros.anulacao, l.valor("DTANULACAO")});
        run.GravaRegistro(kReg10, {cabeca, l.texto("TPLIQUIDACAO"), l.decimal("VLLIQUIDADO"),
                                   l.decimal("VLLIQUIDADOANULADO")});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run,
                                      CriterioLnc::anulacaoLiquidacao(l.valor("PKEMP"), l.valor("NUMSUBA")),
                                      QStringLiteral("07"), 90);
        run.clearVsLinha();

        const QVariantList chave{ctx.entidade(), l.valor("NROEMPENHO"), l.valor("PKEMPANULACAO"),
                                 l.valor("NUMSUBANULACAO")};
        run.setDescrREG(kRegistro11);
        db::Statement& fontes = detalhes.fontes(tipo).executa(tx, chave);
        while (fontes.next()) {
            const Linha f(fontes);
            run.GravaRegistro(kReg11, {cabeca, f.texto("CODFONTRECURSOS"), f.decimal("VLLIQUIDADO"),
                                       f.decimal("VLANULADO")});
        }

        run.setDescrREG(kRegistro12);
        gravaDocumentos(run, detalhes.documentos(tipo).executa(tx, chave), cabeca, l, ref);
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
