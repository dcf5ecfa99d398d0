// LQD: the liquidations of the month, of the exercise's commitments and of carried-over ones, each
// with its source of funds and its fiscal documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <array>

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

// The liquidations of the month, each read once through the date index: those of the exercise's
// commitments (kind 1, classified by the ficha) and those of carried-over commitments (kind 2,
// classified as in their exercise, in their own court unit, with the authoriser of that unit). A
// liquidation has one source of funds (carried-over fichas take the commitment's own): record 11
// carries the row's own value. With it its fiscal documents: its DOC and number, and one row per
// invoice (none: one row with the invoice columns null), the invoices of one number, series and
// access key making one document. Every join is by a key, so a liquidation is one row of each kind
// (times its invoices), in the order of the file: kind, commitment, liquidation, then its documents.
// The unit's name, the authoriser (by the key in AUTPODER, AUTORGAO, AUTUNIDADE) and the creditor
// (by CODIF) are not joined to every liquidation: they come from tables read once for the file,
// which also keeps their long columns out of the month's sort.
// A liquidation of a ficha of both kinds is written under each: only then is each row joined to a
// list of the two kinds; otherwise the kind is the ficha's own (the list cost a third of the reads).
// The commitments are joined by A.PKEMP + 0 so that the month's liquidations are always read
// through their date index and their commitments looked up by key: joined by the column itself, a
// database whose index statistics were never updated walked every commitment of the table and
// looked its liquidations up. The commitment filter goes where %1 stands.
QString liquidacoesSql(const QString& filtro, bool fichaDeDoisTipos) {
    const QString tipo = fichaDeDoisTipos ? QStringLiteral("K.TIPO")
                                          : QStringLiteral("CASE WHEN C.EXTRA = 'N' THEN '1' ELSE '2' END");
    const auto porTipo = [&tipo](const char* exercicio, const char* anterior) {
        return QStringLiteral("CASE %1 WHEN '1' THEN %2 ELSE %3 END")
            .arg(tipo, QLatin1StringView(exercicio), QLatin1StringView(anterior));
    };
    return QStringLiteral("SELECT ") + tipo + QStringLiteral(" AS TPLIQUIDACAO, ") +
           porTipo("C.PROGRAMA", "SUBSTRING(B.CFPRO_ANT FROM 8 FOR 4)") +
           QStringLiteral(" AS CODPROGRAMA, ") + porTipo("C.FUNCAO", "SUBSTRING(B.CFPRO_ANT FROM 1 FOR 2)") +
           QStringLiteral(" AS CODFUNCAO, ") + porTipo("C.SUBFUNCAO", "SUBSTRING(B.CFPRO_ANT FROM 4 FOR 3)") +
           QStringLiteral(" AS CODSUBFUNCAO, ") +
           porTipo("SUBSTRING(C.PROJATIV FROM 1 FOR 1)", "SUBSTRING(B.CFPRO_ANT FROM 13 FOR 1)") +
           QStringLiteral(" AS NATUREZAACAO, ") +
           porTipo("SUBSTRING(C.PROJATIV FROM 2 FOR 3)", "SUBSTRING(B.CFPRO_ANT FROM 14 FOR 3)") +
           QStringLiteral(" AS NROPROJATIV, ") +
           porTipo("REPLACE(C.CATEGORIA||C.GRUPO||C.MODALIDADE||C.ELEMENTO, '.', '')",
                   "REPLACE(SUBSTRING(B.CATEC_ANT FROM 1 FOR 9), '.', '')") +
           QStringLiteral(" AS ELEMENTODESPESA, ") + porTipo("C.DESDOBRO", "'00'") +
           QStringLiteral(" AS SUBELEMENTO, ") + porTipo("CAST(NULL AS INTEGER)", "B.CODUNI_MS") +
           QStringLiteral(
               " AS CODUNI_MS, "
               "B.NEMPG AS NROEMPENHO, B.DATAE AS DTEMPENHO, A.DATAE AS DTLIQUIDACAO, A.PKEMP, A.NUMSUB, "
               "B.CODIF, ") +
           porTipo("C.PODER", "SUBSTRING(B.CODLO_ANT FROM 1 FOR 2)") + QStringLiteral(" AS AUTPODER, ") +
           porTipo("C.ORGAO", "SUBSTRING(B.CODLO_ANT FROM 3 FOR 2)") + QStringLiteral(" AS AUTORGAO, ") +
           porTipo("C.UNIDADE", "SUBSTRING(B.CODLO_ANT FROM 5 FOR 2)") +
           QStringLiteral(
               " AS AUTUNIDADE, "
               "CAST(SUBSTRING(A.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS ESPECIFICACAOLIQUIDACAO, "
               "CASE WHEN C.BALCO LIKE '3211%' THEN B.FRG||B.FRC||B.VINGRUPO "
               "ELSE C.FONGRUPO||C.FONCODIGO||C.VINGRUPO END AS CODFONTRECURSOS, "
               "CAST(A.VADEM AS NUMERIC(14,2)) AS VLLIQUIDADO, A.DOC, A.NUMERODOC, "
               "COALESCE(N.NOTA, '0') AS NOTA, COALESCE(N.SERIE, 'U') AS SERIE, N.NFE_CHAVE_ACESSO, "
               "N.SERIE AS SERIENOTA, N.VALOR AS VALORNOTA "
               "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP + 0 "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
           (fichaDeDoisTipos
                // The kinds each liquidation is written under, joined after it (an outer join keeps
                // that order): the month is read once for both.
                ? QStringLiteral(
                      "LEFT JOIN (SELECT '1' AS TIPO FROM RDB$DATABASE UNION ALL SELECT '2' FROM "
                      "RDB$DATABASE) K "
                      "ON K.TIPO = '1' AND C.EXTRA = 'N' OR K.TIPO = '2' AND C.BALCO LIKE '3211%' ")
                : QString()) +
           QStringLiteral("LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB WHERE ") +
           (fichaDeDoisTipos ? QStringLiteral("K.TIPO IS NOT NULL")
                             : QStringLiteral("(C.EXTRA = 'N' OR C.BALCO LIKE '3211%')")) +
           QStringLiteral(
               " %1 AND C.EMPRESA = ? AND CAST(A.VADEM AS NUMERIC(14,2)) > 0 "
               "AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 AND A.DATAE BETWEEN ? AND ? "
               "ORDER BY 1, 10, 13, 14, 24, 25, 26, 27")
               .arg(filtro);
}

// The entity's name (its unit's, in the messages); whether one of its fichas is of both kinds.
const QString kEntidade = QStringLiteral(
    "SELECT D.NOME AS NOMEUNIDADE, (SELECT COUNT(*) FROM DESDIS C WHERE C.EMPRESA = D.EMPRESA "
    "AND C.EXTRA = 'N' AND C.BALCO LIKE '3211%') AS DOISTIPOS FROM TABEMPRESA D WHERE D.EMPRESA = ?");
// The authorisers of expense by unit, and the creditors.
const QString kAutorizadores =
    QStringLiteral("SELECT I.PODER, I.ORGAO, I.UNIDADE, I.NOME, I.CPF FROM TABAUTORIZADOR I");
const QString kCredores =
    QStringLiteral("SELECT E.CODIF, E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME FROM DESFOR E");

// The authoriser of a unit, by its key as the database compares it: trailing blanks do not count.
QString semBrancosADireita(QString t) {
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}
QString chaveAutorizador(const QVariant& poder, const QVariant& orgao, const QVariant& unidade) {
    return semBrancosADireita(poder.toString()) + u'\x1f' + semBrancosADireita(orgao.toString()) + u'\x1f' +
           semBrancosADireita(unidade.toString());
}
struct Autorizador {
    QVariant nome, cpf;
};
// A creditor's columns as its documents write them (tax id and kind as stored, the others trimmed),
// one after the other in one text: a large body's creditors are thousands.
class Credor {
  public:
    enum Campo { Insmf, Codtip, Inest, Nim, Cep, Uf, Nome, Campos };
    Credor() = default;
    explicit Credor(const db::Statement& e) {
        for (int i = 0; i < Campos; ++i) {
            const QString valor = e.value(i + 1).toString();
            m_dados += i <= Codtip ? valor : valor.trimmed();
            m_fim[i] = quint16(m_dados.size());
        }
        m_dados.squeeze();
    }
    QString operator[](Campo campo) const {
        const qsizetype inicio = campo == 0 ? 0 : m_fim[campo - 1];
        return m_dados.mid(inicio, m_fim[campo] - inicio);
    }

  private:
    QString m_dados;
    std::array<quint16, Campos> m_fim{};
};

using empenhos::Linha;

// The findings of a record 10, in the order the file reports them; the liquidation number as the
// file writes it.
QString verificaLiquidacao(GenerationRun& run, const Linha& l, const QString& ref, const QString& numero,
                           const QString& nomeUnidade, const QString& responsavel,
                           const QString& cpfResponsavel) {
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    empenhos::verificaFuncaoSubFuncao(run, l);
    const QString autorizador =
        QStringLiteral("VORNIS > Cadastros Auxiliares > Autorizador de Despesa por Unidade Orçamentária ");
    const QString unidade = QStringLiteral(" é Obrigatório. Unidade: ") + nomeUnidade;
    if (responsavel.isEmpty())
        run.erro(QStringLiteral("Nome do Responsável pela Liquidação"),
                 QStringLiteral("O Nome do Responsável pela Liquidação") + unidade, autorizador);
    if (cpfResponsavel.isEmpty())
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

// Where the columns of a liquidation's documents are in the month's rows.
struct ColunasDocumento {
    explicit ColunasDocumento(const db::Statement& q)
        : tipo(q.columnIndex(u"TPLIQUIDACAO")),
          pkemp(q.columnIndex(u"PKEMP")),
          numsub(q.columnIndex(u"NUMSUB")),
          codif(q.columnIndex(u"CODIF")),
          autPoder(q.columnIndex(u"AUTPODER")),
          autOrgao(q.columnIndex(u"AUTORGAO")),
          autUnidade(q.columnIndex(u"AUTUNIDADE")),
          doc(q.columnIndex(u"DOC")),
          numeroDoc(q.columnIndex(u"NUMERODOC")),
          nota(q.columnIndex(u"NOTA")),
          serie(q.columnIndex(u"SERIE")),
          chave(q.columnIndex(u"NFE_CHAVE_ACESSO")),
          serieNota(q.columnIndex(u"SERIENOTA")),
          valorNota(q.columnIndex(u"VALORNOTA")) {}
    int tipo, pkemp, numsub, codif, autPoder, autOrgao, autUnidade, doc, numeroDoc, nota, serie, chave,
        serieNota, valorNota;
};

// The liquidation a row belongs to.
struct ChaveLiquidacao {
    QString tipo;
    qint64 pkemp = 0;
    qint64 numsub = 0;
    bool operator==(const ChaveLiquidacao&) const = default;
};
ChaveLiquidacao liquidacaoDe(const db::Statement& q, const ColunasDocumento& c) {
    return {q.value(c.tipo).toString(), q.value(c.pkemp).toLongLong(), q.value(c.numsub).toLongLong()};
}

// The invoice columns a document is grouped by; the database compares texts without trailing
// blanks, and a null apart from any text.
struct GrupoNota {
    QString nota, serie, chave;
    bool serieNula = false, chaveNula = false;
    bool operator==(const GrupoNota&) const = default;
};
GrupoNota notaDe(const db::Statement& q, const ColunasDocumento& c) {
    return {semBrancosADireita(q.value(c.nota).toString()),
            semBrancosADireita(q.value(c.serieNota).toString()),
            semBrancosADireita(q.value(c.chave).toString()), q.isNull(c.serieNota), q.isNull(c.chave)};
}

// Records 12: the fiscal documents of the liquidation the cursor stands on, each after its checks;
// reads the liquidation's rows and returns whether the cursor stands on the next liquidation's.
// A liquidation without commitment number has none written (its documents are found by it).
bool gravaDocumentos(GenerationRun& run, db::Statement& d, const ColunasDocumento& c, const Credor& credor,
                     const BlocoFormatado& cabeca, const QVariant& dataLiquidacao, const QString& ref,
                     bool escreve) {
    const ChaveLiquidacao liquidacao = liquidacaoDe(d, c);
    const QString numeroLiquidacao = QString::number(liquidacao.pkemp) + QString::number(liquidacao.numsub);
    const Decimal valorLiquidado = Linha(d).decimal("VLLIQUIDADO");
    bool haLinha = true;
    while (haLinha) {
        const QString tipo = liquidacoes::tipoDocumentoFiscal(empenhos::textoDaColuna(d, c.doc));
        // An invoice is written by its own number, and the liquidation key stands as its series.
        const bool notaFiscal = tipo == u"1";
        const QString numero = notaFiscal ? funcoes::StrZero(empenhos::textoDaColuna(d, c.nota), 10)
                                          : empenhos::textoDaColuna(d, c.numeroDoc);
        const QString serie = notaFiscal ? numeroLiquidacao : empenhos::textoDaColuna(d, c.serie);
        const QString cpfCnpj = credor[Credor::Insmf];
        const QString codtip = credor[Credor::Codtip];
        const QString inest = credor[Credor::Inest], nim = credor[Credor::Nim], cep = credor[Credor::Cep],
                      uf = credor[Credor::Uf], nome = credor[Credor::Nome],
                      chave = empenhos::textoDaColuna(d, c.chave);
        // The document's value: its invoices' values, or the liquidation's once per invoice row.
        const GrupoNota grupo = notaDe(d, c);
        Decimal notas;
        bool comValor = false;
        qint64 linhas = 0;
        do {
            ++linhas;
            if (!d.isNull(c.valorNota)) {
                notas += Linha(d).decimal("VALORNOTA");
                comValor = true;
            }
            haLinha = d.next();
        } while (haLinha && liquidacaoDe(d, c) == liquidacao && notaDe(d, c) == grupo);
        const Decimal valor = comValor ? notas : valorLiquidado * Decimal::fromInt(linhas);

        if (escreve) {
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
            liquidacoes::verificaCredor(run, cpfCnpj, QStringLiteral("Empenho: ") + ref, kLiquidacao);

            run.GravaRegistro(
                kReg12, {cabeca, tipo, numero, serie, dataLiquidacao, chave, valor, valor, cpfCnpj.trimmed(),
                         empenhos::tipoCredor(codtip), inest, nim, funcoes::OnlyDigit(cep), uf, nome});
        }
        if (haLinha && !(liquidacaoDe(d, c) == liquidacao))
            break;
    }
    return haLinha;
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
    const QVariantList params = filtroParams + QVariantList{ctx.entidade(), ctx.dataIni, ctx.dataFim};
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    const auto consulta = [&run, &tx](db::Statement& q, const QString& sql, const QVariantList& valores) {
        run.EcoSQL(sql, valores);
        q.execute(tx, valores);
    };
    // The entity, the authorisers and the creditors, read once; without the entity's record the
    // month lists nothing.
    db::Statement entidade(run.db(), kEntidade);
    consulta(entidade, kEntidade, {ctx.entidade()});
    if (!entidade.next()) {
        tx.commit();
        run.Fechar_Arquivo();
        return;
    }
    const QString nomeUnidade = entidade.value(0).toString().trimmed();
    const bool fichaDeDoisTipos = entidade.value(1).toLongLong() > 0;
    entidade.close();
    QHash<QString, Autorizador> autorizadores;
    {
        db::Statement a(run.db(), kAutorizadores);
        consulta(a, kAutorizadores, {});
        while (a.next())
            autorizadores.insert(chaveAutorizador(a.value(0), a.value(1), a.value(2)),
                                 {a.value(3), a.value(4)});
    }
    QHash<qint64, Credor> credores;
    {
        db::Statement e(run.db(), kCredores);
        consulta(e, kCredores, {});
        while (e.next())
            credores.insert(e.value(0).toLongLong(), Credor(e));
    }
    const Autorizador semAutorizador;
    const Credor semCredor;

    // Read row by row through a cursor: a month of a large municipality is never held in memory.
    const QString sql = liquidacoesSql(filtro, fichaDeDoisTipos);
    db::Statement q(run.db(), sql);
    consulta(q, sql, params);
    const ColunasDocumento colunas(q);

    bool haLinha = q.next();
    while (haLinha) {
        const Linha l(q);
        run.setDescrREG(kRegistro10);
        const QString nroEmpenho = l.texto("NROEMPENHO");
        const QString ref = liquidacoes::referencia(nroEmpenho, l.valor("DTLIQUIDACAO"));
        const auto autorizador =
            q.isNull(colunas.autPoder) || q.isNull(colunas.autOrgao) || q.isNull(colunas.autUnidade)
                ? autorizadores.cend()
                : autorizadores.constFind(chaveAutorizador(
                      q.value(colunas.autPoder), q.value(colunas.autOrgao), q.value(colunas.autUnidade)));
        const Autorizador& responsavel = autorizador == autorizadores.cend() ? semAutorizador : *autorizador;
        const QString nomeResponsavel = responsavel.nome.toString().trimmed();
        const QString cpfResponsavel = responsavel.cpf.toString().trimmed();
        const QString numero = verificaLiquidacao(run, l, ref, l.texto("PKEMP") + l.texto("NUMSUB"),
                                                  nomeUnidade, nomeResponsavel, cpfResponsavel);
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
        run.GravaRegistro(kReg10, {cabeca, l.texto("TPLIQUIDACAO"), valor, nomeResponsavel, cpfResponsavel,
                                   funcoes::TiraEnter(l.valor("ESPECIFICACAOLIQUIDACAO").toString())});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::liquidacao(l.valor("PKEMP"), l.valor("NUMSUB")),
                                      QStringLiteral("06"), 76);
        run.clearVsLinha();

        run.setDescrREG(kRegistro11);
        run.GravaRegistro(kReg11, {cabeca, l.texto("CODFONTRECURSOS"), valor});

        run.setDescrREG(kRegistro12);
        const auto credor = q.isNull(colunas.codif) ? credores.cend()
                                                    : credores.constFind(q.value(colunas.codif).toLongLong());
        haLinha = gravaDocumentos(run, q, colunas, credor == credores.cend() ? semCredor : *credor, cabeca,
                                  l.valor("DTLIQUIDACAO"), ref, !l.valor("NROEMPENHO").isNull());
        run.avancaProgresso();
    }
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
