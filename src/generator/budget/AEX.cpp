// AEX: the month's annulments of extra-budgetary receipts and payments, in four passes, each with
// its bank movements and their sources of funds.
#include "generator/budget/ExtraWriters.h"
#include "generator/budget/Extras.h"
#include "generator/engine/GenerationRun.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FieldValue.h"
#include "platform/db/Statement.h"

#include <QHash>

#include <functional>

namespace karvo::generator {

using enum RetKind;

namespace {

// The head every record of an annulment repeats: the entry's head and the annulment date.
const Campos kCabecalho = extras::cabecalho() + Campos{campo(QStringLiteral("Data da Anulação"), DSBarra, 8)};

// Record 10: the annulment and the value annulled.
const RecordLayout kReg10{"10",
                          {
                              bloco(kCabecalho),
                              campo(QStringLiteral("Valor da Anulação"), V, 13),
                              emBranco(30),
                          }};
// Record 11: a bank movement of the annulment.
const RecordLayout kReg11{"11",
                          {
                              bloco(kCabecalho),
                              bloco(extras::contaMovimento()),
                              campo(QStringLiteral("Valor da Anulação da Movimentação"), V, 13),
                              emBranco(6),
                          }};
// Record 12: the movement by source of funds.
const RecordLayout kReg12{"12",
                          {
                              bloco(kCabecalho),
                              bloco(extras::contaMovimento()),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor da Anulação da Movimentação"), V, 13),
                          }};
const FileLayout kAex{"AEX", {&kReg10, &kReg11, &kReg12}};

const QString kRegistro10 = QStringLiteral(
    "10 – Detalhamento das Anulações Extraorçamentárias (exclusive Restos a Pagar e Despesas a Pagar)");
const QString kRegistro11 =
    QStringLiteral("11 – Movimentação Financeira das Receitas e Despesas Extraorçamentárias");

// The month as a date range (its first and last days), so that the date's index serves it.
const QString kMes = QStringLiteral(" AND %1 BETWEEN ? AND ? ");

// Negative receipts on extra fichas (receipt passes): the tables and the common filter. The filter
// wants the ficha and the entity, so they are inner joins: the engine then drops a row at its ficha
// instead of looking up every table for it first.
const QString kReceitas = QStringLiteral(
    "FROM RECEIT REC INNER JOIN RECDIS RD ON RD.FICHA = REC.FICHA "
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = RD.EMPRESA "
    "INNER JOIN EXTRA C ON C.EXTRA = RD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
    "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA ");
const QString kFiltroReceitas = QStringLiteral("WHERE RD.EXTRA = 'S' AND E.EMPRESA = ? AND REC.VAREC < 0") +
                                kMes.arg(QStringLiteral("REC.DTREC"));
// Negative payment splits of commitments on extra fichas (payment passes), by the commitment's date.
// The ficha is joined as "+ 0": the engine then hashes the entity's few extra fichas once instead of
// looking one up for each of the month's commitments (a third of the time of the read).
const QString kDespesas = QStringLiteral(
    "FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA + 0 = DP.FICHA "
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = DD.EMPRESA "
    "INNER JOIN EXTRA C ON C.EXTRA = DD.FICHA_EXTRA AND C.EMPRESA = E.EMPRESA "
    "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = C.COD_TIPOEXTRA "
    "INNER JOIN RATEIO_PAGAMENTO RP ON RP.PKEMP = DP.PKEMP ");
const QString kFiltroDespesas = QStringLiteral("WHERE DD.EXTRA = 'S' AND E.EMPRESA = ? AND RP.VALOR < 0") +
                                kMes.arg(QStringLiteral("DP.DATAE"));

const QString kBalcoComum = QStringLiteral(" AND C.BALCO NOT LIKE '3211%' AND C.BALCO NOT LIKE '3237%' ");
const QString kBalcoTransferencia = QStringLiteral(" AND C.BALCO LIKE '3237%' ");

const QString kTipos = QStringLiteral(
    "TE.CODTIPO AS TIPOLANCAMENTO, TE.CODSUBTIPO AS SUBTIPO, TE.CODDESDSUBTIPO AS DESDOBRASUBTIPO, ");

// The receipt or payment side of the passes: tables and filter, and the columns of ficha, account,
// annulment date and value annulled.
struct Lado {
    QString tabelas, filtro, ficha, conta, data, valor;
};
const Lado& receitas() {
    static const Lado l{kReceitas,
                        kFiltroReceitas,
                        QStringLiteral("REC.FICHA"),
                        QStringLiteral("REC.CONTA"),
                        QStringLiteral("CAST(REC.DTLAN AS DATE)"),
                        QStringLiteral("SUM(REC.VAREC) * -1")};
    return l;
}
const Lado& despesas() {
    static const Lado l{kDespesas,
                        kFiltroDespesas,
                        QStringLiteral("DP.FICHA"),
                        QStringLiteral("RP.CONTA"),
                        QStringLiteral("CAST(RP.DTLAN AS DATE)"),
                        QStringLiteral("SUM(RP.VALOR) * -1")};
    return l;
}

// The pass of an entry by the account of its extra ficha: 1 for transfers between entities, 2 for
// the others (a query may serve both passes of a side when they share the key).
const QString kPasse = QStringLiteral("CASE WHEN C.BALCO LIKE '3237%' THEN 1 ELSE 2 END");
const QString kBalcoAmbos =
    QStringLiteral(" AND (C.BALCO LIKE '3237%' OR (C.BALCO NOT LIKE '3211%' AND C.BALCO NOT LIKE '3237%')) ");

// The main query of a read: the pass, the entry's key, its ficha, the type columns, date and value,
// in the order of the passes.
QString principal(const Lado& l, const QString& balco, const QString& chave) {
    return QStringLiteral("SELECT ") + kPasse + QStringLiteral(" AS PASSE, ") + chave +
           QStringLiteral(" AS NREXTRAORCAMENTARIA, ") + l.ficha + QStringLiteral(" AS FICHA, ") + kTipos +
           l.data + QStringLiteral(" AS DATAANULACAO, ") + l.valor + QStringLiteral(" AS VLANULACAO ") +
           l.tabelas + l.filtro + balco + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 2, 3, 7");
}

// The movement query of a read: by pass and entry's key (the main query's order), then by account
// and source of the account. One read of the month, taken alongside the main rows, instead of one
// query per entry.
QString movimento(const GenerationRun& run, const Lado& l, const QString& balco, const QString& chave) {
    return QStringLiteral("SELECT ") + kPasse + QStringLiteral(" AS PASSE, ") + chave +
           QStringLiteral(" AS CHAVE, E.EMPRESA, ") + PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(" H.FONGRUPO||H.FONCODIGO||H.VINGRUPO AS FONTERECURSO, ") + l.valor +
           QStringLiteral(" AS VALOR ") + l.tabelas + QStringLiteral("INNER JOIN DESCON H ON H.CONTA = ") +
           l.conta + u' ' + l.filtro + balco +
           QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8");
}

// The movements of the payment entries, looked up by commitment for a group of entries at a time:
// the same rows the month's read gives them (a commitment's negative splits with an account), without
// reading the month's commitments a second time.
constexpr int kLoteAex = 16;

QString movimentoPorEmpenho(const GenerationRun& run) {
    QStringList marcas;
    for (int i = 0; i < kLoteAex; ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("SELECT RP.PKEMP AS CHAVE, ") + PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               " H.FONGRUPO||H.FONCODIGO||H.VINGRUPO AS FONTERECURSO, SUM(RP.VALOR) * -1 AS VALOR "
               "FROM RATEIO_PAGAMENTO RP INNER JOIN DESCON H ON H.CONTA = RP.CONTA "
               "WHERE RP.VALOR < 0 AND RP.PKEMP IN (") +
           marcas.join(QStringLiteral(", ")) +
           QStringLiteral(") GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3, 4, 5, 6");
}

// A movement row of an entry, as the records take it.
struct MovimentoAnulado {
    QString tipoConta, empresa, banco, agencia, contaCorrente, fonte;
    Decimal valor;
};

// One pass: its number in its read, the look-up of the number it reports (none: the key itself),
// the category and the direction of its movements in the comparison.
struct Passagem {
    int passe;
    QString categoria;
    QString sqlNumero;  // empty: the key is the number
    QString direcao;
};

// One read of the month: the main and movement queries of its passes, written one after the other.
// The movements come from one read of the month in the main rows' order, or (`porChave`) are
// looked up by the entries' keys, a group at a time.
struct Leitura {
    QString sqlPrincipal;
    QString sqlMovimento;
    QList<Passagem> passagens;
    bool porChave = false;
};

QList<Leitura> leituras(const GenerationRun& run) {
    const QString anulada = QStringLiteral("REC.NLANC_ANULA");
    const QString receita = QStringLiteral("REC.NLANC");
    const QString empenho = QStringLiteral("DP.PKEMP");
    return {
        // Annulled receipts: the number is the receipt annulled.
        {principal(receitas(), kBalcoComum, anulada),
         movimento(run, receitas(), kBalcoComum, anulada),
         {{2, QStringLiteral("0"), QString(), QStringLiteral("SAI")}}},
        // Annulled receipts of transfers between entities: the number the transfer names.
        {principal(receitas(), kBalcoTransferencia, receita),
         movimento(run, receitas(), kBalcoTransferencia, receita),
         {{1, QStringLiteral("0"),
           QStringLiteral(
               "SELECT T.IDEXTRAANULADO_MS2 AS ID FROM RECEIT REC "
               "INNER JOIN TRANSFENTIDADE T ON T.TRANSFENTIDADE = REC.TRANSFENTIDADE WHERE REC.NLANC = ?"),
           QStringLiteral("SAI")}}},
        // Annulled payments, both by the commitment: read once for the two passes.
        {principal(despesas(), kBalcoAmbos, empenho),
         movimentoPorEmpenho(run),
         {
             // Of transfers between entities: the commitment of the payment split the transfer
             // names.
             {1, QStringLiteral("1"),
              QStringLiteral(
                  "SELECT RP.PKEMP AS ID FROM DESPES DP "
                  "INNER JOIN TRANSFENTIDADE T ON T.TRANSFENTIDADE = DP.TRANSFENTIDADE "
                  "INNER JOIN RATEIO_PAGAMENTO RP ON RP.ID = T.IDEXTRAANULADO_MS WHERE DP.PKEMP = ?"),
              QStringLiteral("ENT")},
             // The others: the commitment.
             {2, QStringLiteral("1"), QString(), QStringLiteral("ENT")},
         },
         true},
    };
}

// A negative extra receipt that does not name the receipt it annuls: its number, or nothing.
std::optional<QString> estornoSemOrigem(GenerationRun& run) {
    const RunContext& ctx = run.ctx();
    dataset::DataSet& q = run.CdsAux();
    run.ExecutaSQL(QStringLiteral("SELECT REC.NLANC AS NREXTRA_ORIGEM, REC.NLANC_ANULA AS NREXTRA_ESTORNO ") +
                       kReceitas + kFiltroReceitas + kBalcoComum + QStringLiteral("ORDER BY REC.NLANC"),
                   {ctx.entidade(), ctx.dataIni, ctx.dataFim}, q);
    for (q.first(); !q.eof(); q.next())
        if (q.asString(QStringLiteral("NREXTRA_ESTORNO")).trimmed().isEmpty())
            return q.asString(QStringLiteral("NREXTRA_ORIGEM")).trimmed();
    return std::nullopt;
}

// The movements of an entry of a pass: its key's, in the file's order.
using MovimentosDa = std::function<const QList<MovimentoAnulado>&(int passe, const QVariant& chave)>;

// Writes the passes of a read from its main rows (in `q`), each entry with its movements.
void escrevePassagens(GenerationRun& run, const Leitura& leitura, dataset::DataSet& q,
                      const MovimentosDa& movimentosDa) {
    const RunContext& ctx = run.ctx();
    dataset::DataSet& numeros = run.CdsAux(3);
    const int colunaPasse = q.fieldIndex(QStringLiteral("PASSE"));
    const auto linha = [&](const Passagem& p) {
        run.setDescrREG(kRegistro10);
        const QString ficha = q.asString(QStringLiteral("FICHA")).trimmed();
        extras::verificaOrgao(run, ctx.orgao);
        const extras::Classificacao c = extras::classifica(
            run, q.value(QStringLiteral("TIPOLANCAMENTO")), q.value(QStringLiteral("SUBTIPO")),
            q.value(QStringLiteral("DESDOBRASUBTIPO")), ficha, extras::textosAex());
        const QVariant chave = q.value(QStringLiteral("NREXTRAORCAMENTARIA"));
        QVariant numero = chave;
        if (!p.sqlNumero.isEmpty()) {
            run.ExecutaSQL(p.sqlNumero, {chave}, numeros);
            numero = QVariant();
            for (numeros.first(); !numeros.eof(); numeros.next())
                numero = numeros.value(QStringLiteral("ID"));
        }
        const BlocoFormatado cabecalho =
            run.formata(kCabecalho, {ctx.orgao, ctx.unidade, p.categoria, c.tipo, c.subTipo, c.desdobramento,
                                     numero, q.value(QStringLiteral("DATAANULACAO"))});
        run.GravaRegistro(kReg10, {cabecalho, q.asDecimal(QStringLiteral("VLANULACAO"))});

        run.setDescrREG(kRegistro11);
        for (const MovimentoAnulado& m : movimentosDa(p.passe, chave)) {
            const IdentidadeConta conta =
                VerificaTipoContaCorrente(run, m.tipoConta, m.empresa, m.banco, m.agencia, m.contaCorrente);
            const Decimal& valor = m.valor;
            const BlocoFormatado bloco = run.formata(
                extras::contaMovimento(),
                {ctx.unidade, conta.banco, conta.agencia, conta.contaCor, conta.digVerif, conta.tipoConta});
            run.GravaRegistro(kReg11, {cabecalho, bloco, valor});
            const QString fonte = m.fonte.trimmed();
            planejamento::verificaFonteRecurso(run, fonte, extras::resolverFonte());
            run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), conta, fonte, p.direcao,
                                                      QStringLiteral("AEX"), valor);
            run.GravaRegistro(kReg12, {cabecalho, bloco, fonte, valor});
        }
    };
    for (const Passagem& p : leitura.passagens) {
        int total = 0;
        for (q.first(); !q.eof(); q.next())
            total += q.value(colunaPasse).toInt() == p.passe ? 1 : 0;
        run.setTotalRegistros(total);
        for (q.first(); !q.eof(); q.next()) {
            if (q.value(colunaPasse).toInt() != p.passe)
                continue;
            linha(p);
            run.avancaProgresso();
        }
    }
}

void escreve(GenerationRun& run, const Leitura& leitura) {
    const RunContext& ctx = run.ctx();
    run.setDescrREG(kRegistro10);
    dataset::DataSet& q = run.CdsAux();
    const QVariantList params{ctx.entidade(), ctx.dataIni, ctx.dataFim};
    run.ExecutaSQL(leitura.sqlPrincipal, params, q);
    run.setDescrREG(kRegistro11);
    if (leitura.porChave) {
        // The entries' keys, in the order their main rows come; a group of them looked up at a time,
        // starting from the first key not yet read.
        const int colunaChave = q.fieldIndex(QStringLiteral("NREXTRAORCAMENTARIA"));
        QList<QVariant> chaves;
        QHash<qint64, qsizetype> posicao;
        for (q.first(); !q.eof(); q.next()) {
            const QVariant chave = q.value(colunaChave);
            if (!dataset::values::isNull(chave) && !posicao.contains(chave.toLongLong())) {
                posicao.insert(chave.toLongLong(), chaves.size());
                chaves << chave;
            }
        }
        const QString entidade = ctx.entidade().toString();
        dataset::DataSet& lote = run.CdsAux(4);
        QHash<qint64, QList<MovimentoAnulado>> doLote;
        const QList<MovimentoAnulado> nenhum;
        escrevePassagens(run, leitura, q, [&](int, const QVariant& chave) -> const QList<MovimentoAnulado>& {
            if (dataset::values::isNull(chave))
                return nenhum;  // a key that is null has no movements
            const qint64 k = chave.toLongLong();
            if (const auto it = doLote.constFind(k); it != doLote.cend())
                return *it;
            doLote.clear();
            const qsizetype inicio = posicao.value(k);
            QVariantList grupo = chaves.mid(inicio, kLoteAex);
            for (const QVariant& c : grupo)
                doLote.insert(c.toLongLong(), {});
            while (grupo.size() < kLoteAex)
                grupo << grupo.last();
            run.ExecutaSQL(leitura.sqlMovimento, grupo, lote);
            for (; !lote.eof(); lote.next())
                doLote[lote.value(QStringLiteral("CHAVE")).toLongLong()].append(
                    {lote.asString(QStringLiteral("TIPOCONTA")), entidade,
                     lote.asString(QStringLiteral("BANCO")), lote.asString(QStringLiteral("AGENCIA")),
                     lote.asString(QStringLiteral("CONTACORRENTE")),
                     lote.asString(QStringLiteral("FONTERECURSO")), lote.asDecimal(QStringLiteral("VALOR"))});
            lote.close();
            return doLote[k];
        });
        return;
    }
    // The movements come in the order of the main rows' keys; the rows of a key are kept while the
    // main rows of that key (one per date and ficha) are written.
    run.EcoSQL(leitura.sqlMovimento, params);
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    db::Statement mov(run.db(), leitura.sqlMovimento);
    mov.execute(tx, params);
    const int cPasse = mov.columnIndex(u"PASSE"), cChave = mov.columnIndex(u"CHAVE"),
              cEmpresa = mov.columnIndex(u"EMPRESA"), cBanco = mov.columnIndex(u"BANCO"),
              cAgencia = mov.columnIndex(u"AGENCIA"), cConta = mov.columnIndex(u"CONTACORRENTE"),
              cTipoConta = mov.columnIndex(u"TIPOCONTA"), cFonte = mov.columnIndex(u"FONTERECURSO"),
              cValor = mov.columnIndex(u"VALOR");
    const auto texto = [&](int coluna) {
        return dataset::values::text(dataset::FieldDef{}, mov.value(coluna));
    };
    bool haMovimento = mov.next();
    int passeMovimentos = 0;
    QVariant chaveMovimentos;
    QList<MovimentoAnulado> movimentos;
    escrevePassagens(
        run, leitura, q, [&](int passe, const QVariant& chave) -> const QList<MovimentoAnulado>& {
            if (passeMovimentos == passe && chaveMovimentos.isValid() && chaveMovimentos == chave)
                return movimentos;
            passeMovimentos = passe;
            chaveMovimentos = chave;
            movimentos.clear();
            if (dataset::values::isNull(chave))
                return movimentos;  // a key that is null has no movements
            // The rows of an earlier pass left behind (none: each key has its main row) are passed.
            while (haMovimento && mov.value(cPasse).toInt() < passe)
                haMovimento = mov.next();
            for (; haMovimento && mov.value(cPasse).toInt() == passe && mov.value(cChave) == chave;
                 haMovimento = mov.next())
                movimentos.append({texto(cTipoConta), texto(cEmpresa), texto(cBanco), texto(cAgencia),
                                   texto(cConta), texto(cFonte),
                                   dataset::values::toDecimal(dataset::FieldDef{}, mov.value(cValor))});
            return movimentos;
        });
    mov.close();
    tx.commit();
}

}  // namespace

void ANEXO_II_AEX(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAex))
        return;
    run.setDescrREG(kRegistro10);
    // An annulment made outside the annulment option cannot be reported: the file is dropped (nothing
    // is left in its place, so it is not packed) and the finding tells which entry to redo.
    if (const std::optional<QString> origem = estornoSemOrigem(run)) {
        run.erro(QStringLiteral("AEX"), QStringLiteral("Não identificado origem do estorno de receita extra"),
                 QStringLiteral("O Estorno de Receita Extra, Lançamento nro: ") + *origem +
                     QStringLiteral(" deve ser realizado através da opção Estorno"),
                 0);
        run.abandonOpenFile();
        return;
    }
    for (const Leitura& leitura : leituras(run))
        escreve(run, leitura);
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
