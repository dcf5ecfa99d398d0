// OPS: the payment orders paid in the month, of three kinds: budget orders of the exercise's
// commitments (OR), orders of carried-over commitments (RE) and extra-budgetary orders (EX); each
// with the liquidations it pays, its bank movements and their sources, and its retentions.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/budget/OrdensPagamento.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/engine/ValorGuardado.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/ContaCorrente.h"
#include "generator/validators/TabelasTce.h"
#include "generator/validators/Validadores.h"
#include "platform/dataset/FileNames.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

// The account and the document of a bank movement, which records 12 and 13 repeat.
const Campos kMovimento{
    campo(QStringLiteral("Código da Unidade"), N, 2),
    campo(QStringLiteral("Banco"), N, 3),
    campo(QStringLiteral("Agência"), N, 4),
    campo(QStringLiteral("Conta Corrente"), N, 12),
    campo(QStringLiteral("Dígito Verificador"), S, 1),
    campo(QStringLiteral("Tipo da Conta"), N, 2),
    campo(QStringLiteral("Número do Documento"), N, 15),
};

// Record 10: the order, its dates, value, creditor, description and treasurer.
const RecordLayout kReg10{"10",
                          {
                              bloco(ordens::cabecaOrdem()),
                              campo(QStringLiteral("Tipo da Ordem de Pagamento"), N, 1),
                              campo(QStringLiteral("Data de Inscrição"), S, 8),
                              campo(QStringLiteral("Data de Emissão"), DSBarra, 8),
                              campo(QStringLiteral("Valor da Ordem de Pagamento"), V, 13),
                              campo(QStringLiteral("Nome do Credor"), S, 50),
                              campo(QStringLiteral("Tipo do Credor"), N, 1),
                              campo(QStringLiteral("CPF/CNPJ do Credor"), CPFSemPontos, 14),
                              campo(QStringLiteral("Especificação da Ordem de Pagamento"), S, 200),
                              campo(QStringLiteral("CPF do Responsável"), CPFSemPontos, 11),
                              campo(QStringLiteral("Nome do Responsável"), S, 50),
                              campo(QStringLiteral("Número Extra-orçamentário"), N, 6),
                          }};
// Record 11: a liquidation the order pays.
const RecordLayout kReg11{"11",
                          {
                              bloco(ordens::cabecaOrdem()),
                              campo(QStringLiteral("Número da Liquidação"), N, 6),
                              campo(QStringLiteral("Data da Liquidação"), DSBarra, 8),
                              campo(QStringLiteral("Valor Liquidado"), V, 13),
                              campo(QStringLiteral("Valor da OP Vinculado à Liquidação"), V, 13),
                              emBranco(322),
                          }};
// Record 12: a bank movement of the order and its document.
const RecordLayout kReg12{"12",
                          {
                              bloco(ordens::cabecaOrdem()),
                              bloco(kMovimento),
                              campo(QStringLiteral("Tipo do Documento"), N, 2),
                              campo(QStringLiteral("Valor do Documento"), V, 13),
                              campo(QStringLiteral("Data de Emissão"), DSBarra, 8),
                              campo(QStringLiteral("Valor Associado"), V, 13),
                              emBranco(287),
                          }};
// Record 13: the same movement by source of funds.
const RecordLayout kReg13{"13",
                          {
                              bloco(ordens::cabecaOrdem()),
                              bloco(kMovimento),
                              campo(QStringLiteral("Fonte de Recursos"), N, 6),
                              campo(QStringLiteral("Valor Associado"), V, 13),
                              emBranco(304),
                          }};
// Record 14: a retention of the order.
const RecordLayout kReg14{"14",
                          {
                              bloco(ordens::cabecaOrdem()),
                              campo(QStringLiteral("Tipo da Retenção"), N, 2),
                              campo(QStringLiteral("Número Extra-orçamentário"), N, 6),
                              campo(QStringLiteral("Descrição da Retenção"), S, 50),
                              campo(QStringLiteral("Valor da Retenção"), V, 13),
                              emBranco(291),
                          }};
const FileLayout kOps{"OPS", {&kReg10, &kReg11, &kReg12, &kReg13, &kReg14}};

const QString kOrdemDePagamento = QStringLiteral("VORNIS > Ordem de Pagamento");
// Orders issued before this year may lack the classification of their exercise.
constexpr int kAnoDotacaoAtual = 2014;

QString descricao(const char* registro, const QString& tipo) {
    return QString::fromUtf8(registro) + QStringLiteral(" (TIPO ") + tipo + u')';
}
// The descriptions of the records of an order of a kind, made once for the kind.
struct Descricoes {
    QString r10, r11, r12, r13, r14;
};
Descricoes descricoesDoTipo(const QString& tipo) {
    return {descricao("10 - Detalhamento das Ordens de Pagamento", tipo),
            descricao("11 - Detalhamento das Liquidações de Despesas", tipo),
            descricao("12 – Movimentação Financeira das Ordens de Pagamento", tipo),
            descricao("13 – Detalhamento da Fonte de Recursos das Ordens de Pagamento", tipo),
            descricao("14 - Detalhamento das Retenções das Ordens de Pagamento", tipo)};
}

// --- queries ---------------------------------------------------------------------------------

const QString kDesconto = QStringLiteral("(%1.CHEQN <> 'DESCONTO' OR %1.CHEQN IS NULL)");
const QString kPagamentos = QStringLiteral(
    "FROM RATEIO_PAGAMENTO A INNER JOIN ORDPAG O ON O.ORDPG = A.ORDPG "
    "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP ");

// Keys looked up at a time when a row the splits need lies outside the month's read.
constexpr int kChavesPorConsulta = 16;

// The month's splits of the entity's commitments. MARCAS: a discount (8), a positive value (16). The
// account's document kind and number are the split's own (TIPODOCUMENTO, NRDOCUMENTO) unless it is a
// cash account. Then the commitment, and what record 10 takes of a carried-over one: its
// classification and unit; `dotacaoAntiga` takes the element of a commitment of 2013 or before from
// its older classification.
QString mesSql(bool dotacaoAntiga) {
    const QString catec = dotacaoAntiga
                              ? QStringLiteral(
                                    "REPLACE(CASE WHEN EXTRACT(YEAR FROM E.DATAE) <= 2013 THEN "
                                    "COALESCE(E.CATEC_ANT2, E.CATEC_ANT) ELSE E.CATEC_ANT END, '.', '')")
                              : QStringLiteral("REPLACE(E.CATEC_ANT, '.', '')");
    return QStringLiteral(
               "SELECT A.ORDPG, A.NEMPG, A.PKEMP, A.NUMSUB, A.VALOR, A.CHEQN, A.DTLAN, "
               "CASE WHEN A.CHEQN = 'DESCONTO' THEN 8 ELSE 0 END + CASE WHEN A.VALOR > 0 THEN 16 ELSE 0 END "
               "AS MARCAS, A.EMPRESA, A.CONTA, ") +
           ordens::tipoDocumentoDaParcelaSql(QStringLiteral("A")) + QStringLiteral(" AS TIPODOCUMENTO, ") +
           ordens::numeroDocumentoDaParcelaSql(QStringLiteral("A")) +
           QStringLiteral(
               " AS NRDOCUMENTO, E.PKEMPR, E.FICHA, E.NEMPG, E.CODIF, E.DATAE, "
               "SUBSTRING(E.CFPRO_ANT FROM 8 FOR 4), SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2), "
               "SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3), SUBSTRING(E.CFPRO_ANT FROM 13 FOR 1), "
               "SUBSTRING(E.CFPRO_ANT FROM 14 FOR 3), SUBSTRING(") +
           catec + QStringLiteral(" FROM 1 FOR 6), SUBSTRING(") + catec +
           QStringLiteral(
               " FROM 7 FOR 2), E.CODUNI_MS "
               "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
               // The fichas, a few hundred, hashed once ("+ 0") instead of looked up for each split.
               "INNER JOIN DESDIS B ON B.FICHA + 0 = E.FICHA "
               "WHERE A.DTLAN BETWEEN ? AND ? AND B.EMPRESA = ?");
}
// The columns of mesSql from the commitment on, and from its carried-over classification on.
constexpr int kColunaEmpenho = 12;
constexpr int kColunaRestos = 17;
constexpr int kRestos = 8;

// A read's condition: `chave` among a batch of keys, or `data` in the month.
QString porChaveOuNoMes(bool porChave, const QString& chave, const QString& data) {
    return porChave ? chave + QStringLiteral(" IN (") + GenerationRun::inMarkers(kChavesPorConsulta) + u')'
                    : data + QStringLiteral(" BETWEEN ? AND ?");
}

// The splits' sub-liquidations (the one a split pays, and the liquidation it belongs to): the
// month's payments through their date index, every one of a commitment by key for the others.
QString subLiquidacoesSql(bool porChave) {
    return QStringLiteral(
               "SELECT C.PKEMP, C.NUMSUB, C.NUMLIQ, C.DATAE, CAST(C.VADEM AS NUMERIC(14,2)) FROM DESSUB C "
               "WHERE ") +
           porChaveOuNoMes(porChave, QStringLiteral("C.PKEMP"), QStringLiteral("C.DTPAG"));
}

// The splits' orders and their description: the month's through their payment date's index, the
// others by key.
QString ordensSql(bool porChave) {
    return QStringLiteral(
               "SELECT O.ORDPG, CAST(SUBSTRING(O.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM ORDPAG O "
               "WHERE ") +
           porChaveOuNoMes(porChave, QStringLiteral("O.ORDPG"), QStringLiteral("O.DTPAG"));
}

// The entity's fichas: the kinds each falls in (MARCAS: 1 budget, 2 carried-over, 4
// extra-budgetary), then what record 10 takes of it: the budget classification (of a budget ficha)
// and the order type.
QString fichasSql() {
    QString sql = QStringLiteral(
        "SELECT B.FICHA, CASE WHEN B.EXTRA = 'N' THEN 1 ELSE 0 END + CASE WHEN B.BALCO LIKE '3211%' THEN 2 "
        "ELSE 0 END + CASE WHEN B.BALCO NOT LIKE '3211%' AND B.EXTRA = 'S' THEN 4 ELSE 0 END AS MARCAS");
    for (const QString& c :
         {QStringLiteral("B.PROGRAMA"), QStringLiteral("B.FUNCAO"), QStringLiteral("B.SUBFUNCAO"),
          QStringLiteral("SUBSTRING(B.PROJATIV FROM 1 FOR 1)"),
          QStringLiteral("SUBSTRING(B.PROJATIV FROM 2 FOR 3)"),
          QStringLiteral("B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO"), QStringLiteral("B.DESDOBRO")})
        sql += QStringLiteral(", CASE WHEN B.EXTRA = 'N' THEN ") + c + QStringLiteral(" END");
    return sql + QStringLiteral(", ") + ordens::tipoOrdemSql(QStringLiteral("B")) +
           QStringLiteral(" AS TIPOOP FROM DESDIS B WHERE B.EMPRESA = ?");
}

// The bank and cash accounts, a few hundred, as the movements write them.
QString contasSql(const GenerationRun& run) {
    return QStringLiteral("SELECT H.CONTA, ") + PreparaSQL_ContaCorrente(run, QStringLiteral("H")) +
           QStringLiteral(
               "H.FONGRUPO||H.FONCODIGO||H.VINGRUPO AS FONTERECURSO, "
               "CASE WHEN H.CLASSPI = '3' THEN 1 ELSE 0 END AS CAIXA FROM DESCON H");
}

// The creditors of the month's orders, a group of them at a time (their codes in an IN list).
constexpr int kCredoresPorConsulta = 16;
QString credoresSql() {
    return QStringLiteral(
               "SELECT G.CODIF, CAST(SUBSTRING(G.NOME FROM 1 FOR 50) AS VARCHAR(50)), G.CODTIP, G.INSMF "
               "FROM DESFOR G WHERE G.CODIF IN (") +
           GenerationRun::inMarkers(kCredoresPorConsulta) + u')';
}

// The register of corrected carried-over liquidations of the entity, by commitment and order,
// newest first.
const QString kLiquidacoesCorrigidas = QStringLiteral(
    "SELECT NUMEMP, NUMOP, NUMLIQ, DATALIQ, VALORLIQ FROM ZOZAV_LIQRESTOS WHERE EMPRESA = ? "
    "ORDER BY NUMEMP, NUMOP, DATALIQ DESC, NUMLIQ");

// The month's payments of the entity (discounts aside).
const QString kPagamentosDoMes =
    kPagamentos +
    QStringLiteral(
        "INNER JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
        "INNER JOIN DESDIS B ON B.FICHA = E.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = A.EMPRESA "
        "INNER JOIN DESCON F ON F.CONTA = A.CONTA "
        "WHERE A.DTLAN BETWEEN ? AND ? AND B.EMPRESA = ? AND A.VALOR > 0 AND ") +
    kDesconto.arg(QStringLiteral("A"));
// Cheque payments whose cheque number has no digit.
const QString kChequesSemNumero =
    QStringLiteral("SELECT DISTINCT A.ORDPG, A.CHEQN ") + kPagamentosDoMes +
    QStringLiteral(
        " AND A.TIPODOCFINAN = '2' AND (SELECT NUMERO FROM PEGA_NUMERO(A.CHEQN)) = '' "
        "ORDER BY 1, 2");

// The withheld retentions of the liquidations the orders of a range of numbers (or of a list) pay,
// by order, with the commitment's number, the kinds of its ficha (MARCAS: 1 budget, 2 carried-over,
// 4 extra-budgetary) and the type (a retention of a type the court does not list is an "extra
// discount").
QString retencoesSql(bool faixa) {
    return QStringLiteral("SELECT B.ORDPG AS ORDEM, C.NEMPG AS EMPENHO, ") +
           ordens::tipoRetencaoSql(QStringLiteral("E"), QStringLiteral("TE")) +
           QStringLiteral(
               " AS TIPORETENCAO, CASE WHEN D.EXTRA = 'N' THEN 1 ELSE 0 END "
               "+ CASE WHEN D.BALCO LIKE '3211%' THEN 2 ELSE 0 END "
               "+ CASE WHEN D.BALCO NOT LIKE '3211%' AND D.EXTRA = 'S' THEN 4 ELSE 0 END AS MARCAS, A.VALOR "
               // The orders' paid liquidations lead, through the order's index ("+ 0": otherwise the
               // engine walked every retention and looked its liquidation up).
               "FROM SUBORD B INNER JOIN DESCSUB A ON A.PKEMP = B.PKEMP + 0 AND A.NUMSUB = B.NUMSUB + 0 "
               // The retention before its commitment ("+ 0": otherwise the engine looked up the
               // commitment, ficha and entity of every paid liquidation, most without retentions).
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP + 0 INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
               // The revenue fichas, a few dozen, hashed once ("+ 0") instead of looked up for each
               // retention; the entity is checked among those read once (Leituras::entidades).
               "INNER JOIN RECDIS E ON E.FICHA + 0 = A.FICHA "
               // An extra-budgetary ficha's number is unique within its entity only.
               "LEFT JOIN EXTRA F ON F.EXTRA = E.FICHA_EXTRA AND F.EMPRESA = D.EMPRESA "
               "LEFT JOIN TIPO_EXTRA TE ON TE.CODIGO = F.COD_TIPOEXTRA WHERE ") +
           (faixa ? QStringLiteral("B.ORDPG BETWEEN ? AND ?")
                  : QStringLiteral("B.ORDPG IN (") + GenerationRun::inMarkers(kChavesPorConsulta) + u')') +
           QStringLiteral(
               " AND D.EMPRESA = ? AND CAST(A.VALOR AS NUMERIC(14,2)) > 0 AND A.COMP = 'S' "
               "AND (D.EXTRA = 'N' OR D.BALCO LIKE '3211%' OR (D.BALCO NOT LIKE '3211%' AND D.EXTRA = 'S'))");
}

// --- the writer ------------------------------------------------------------------------------

using empenhos::Linha;
using liquidacoes::Detalhe;

// A corrected carried-over liquidation (ZOZAV_LIQRESTOS).
struct LiquidacaoCorrigida {
    QVariant numLiq, dataLiq;
    Decimal valorLiq;
};
// The texts of a month's rows one after the other, in UTF-8: a row keeps no string of its own. Texts
// read from the base (Windows-1252) come back as they were.
class Textos {
  public:
    struct Ref {
        quint32 inicio = 0;
        quint32 tamanho = kNulo;
    };
    Ref guarda(const QString& t) {
        if (t.isNull())
            return {};
        const QByteArray bytes = t.toUtf8();
        const Ref ref{quint32(m_bytes.size()), quint32(bytes.size())};
        m_bytes.append(bytes);
        return ref;
    }
    QString texto(const Ref& ref) const {
        if (ref.tamanho == kNulo)
            return {};
        return QString::fromUtf8(m_bytes.constData() + ref.inicio, qsizetype(ref.tamanho));
    }
    void fecha() { m_bytes.squeeze(); }

  private:
    static constexpr quint32 kNulo = 0xFFFFFFFF;
    QByteArray m_bytes;
};

// A date column's value kept as a date: null comes back null.
QVariant dataDe(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// Texts compared as the base orders and groups them; a null before any text.
int comparaTexto(const QString& a, const QString& b) {
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    return textoDaBase::compara(a, b);
}
// Dates likewise: a null date first.
int comparaData(const QDate& a, const QDate& b) {
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A liquidation an order pays.
struct LiquidacaoPaga {
    QString numLiq;
    QVariant data;
    Decimal liquidado, vinculado;
};
// The account, source and document kind of movements: a month repeats a few of them.
struct ContaFonte {
    QString empresa, banco, agencia, conta, tipoConta, fonte, tipoDocumento;
};
// A bank or cash account as the movements write it (class 3: a cash account).
struct Conta {
    QString banco, agencia, conta, tipoConta, fonte;
    bool caixa = false;
    // Its movements by entity and document kind.
    struct Fonte {
        QString empresa, tipoDocumento;
        const ContaFonte* c;
    };
    std::vector<Fonte> fontes;
};
// A bank movement of an order: the splits of one account, source and document.
struct Movimento {
    const ContaFonte* c = nullptr;
    QString nrDocumento;
    QVariant emissao;
    qint64 linhas = 0;
    Decimal associado;
};
// A retention of an order.
struct Retencao {
    QString tipo;
    Decimal valor;

    using Guardada = Retencao;  // few: kept as read
    static Retencao guarda(const Retencao& r, Textos&) { return r; }
    static Retencao le(const Retencao& r, const Textos&) { return r; }
};

// Order and commitment (0 where a kind reads by order only).
using Chave = QPair<qint64, qint64>;

// The rows of a month-wide query by order, in the order read: one store for all, each run of rows of
// one order kept compactly (T::guarda, T::le) and found through the runs sorted by order, so that a
// month of many orders costs no list, no string and no hash node per row or order.
template <typename T>
class PorOrdem {
  public:
    void append(const Chave& chave, const T& item) {
        const auto n = qint32(m_itens.size());
        m_itens.push_back(T::guarda(item, m_textos));
        if (m_faixas.empty() || m_faixas.back().chave != chave)
            m_faixas.push_back({chave, n, n + 1});
        else
            m_faixas.back().fim = n + 1;
    }
    // Every row read: before any value(). An order's runs keep the order they were read in.
    void fecha() {
        m_textos.fecha();
        std::stable_sort(m_faixas.begin(), m_faixas.end(), menor);
    }
    QList<T> value(const Chave& chave) const {
        QList<T> itens;
        const auto [de, ate] = std::equal_range(m_faixas.begin(), m_faixas.end(), Faixa{chave, 0, 0}, menor);
        for (auto f = de; f != ate; ++f)
            for (qint32 i = f->inicio; i < f->fim; ++i)
                itens.append(T::le(m_itens[size_t(i)], m_textos));
        return itens;
    }

  private:
    struct Faixa {
        Chave chave;
        qint32 inicio, fim;
    };
    static bool menor(const Faixa& a, const Faixa& b) { return a.chave < b.chave; }
    std::deque<decltype(T::guarda(std::declval<const T&>(), std::declval<Textos&>()))> m_itens;
    std::deque<Faixa> m_faixas;
    Textos m_textos;
};

constexpr qint64 kNempgNulo = std::numeric_limits<qint64>::min();
constexpr qint32 kDataNula = std::numeric_limits<qint32>::min();
// A split of the month's payments, with what the details ask of it (MARCAS of mesSql).
struct RateioMes {
    enum Marca : quint16 {
        Orcamentaria = 1,
        Restos = 2,
        Extra = 4,
        Desconto = 8,
        Positivo = 16,
        ComSubLiquidacao = 32,
        ComLiquidacao = 64,
        ComEntidade = 128,
        ComConta = 256,
        ContaCaixa = 512,
        ComOrdem = 1024,
        SemPkempr = 2048,
    };
    // Kept compact: a month holds one for each split.
    qint64 unidadesValor = 0, unidadesLiquidado = 0;
    const ContaFonte* c = nullptr;  // with the account, the entity, the order and the sub-liquidation
    Textos::Ref nrDocumento;
    qint32 ordpg = 0, nempg = 0;  // A.ORDPG, A.NEMPG (0 when null)
    qint32 pkemp = 0, pkempr = 0, numLiq = 0;
    qint32 jdEmissao = kDataNula, jdDataLiq = kDataNula;
    quint16 marcas = 0;
    qint8 escalaValor = 0, escalaLiquidado = 0;

    bool tem(quint16 m) const { return (marcas & m) == m; }
    Chave chave() const { return {ordpg, nempg}; }
    Decimal valor() const { return Decimal(unidadesValor, escalaValor); }
    Decimal liquidado() const { return Decimal(unidadesLiquidado, escalaLiquidado); }
    QDate emissao() const { return data(jdEmissao); }
    QDate dataLiq() const { return data(jdDataLiq); }
    void setValor(const Decimal& d) {
        unidadesValor = d.units();
        escalaValor = qint8(d.scale());
    }
    void setEmissao(const QDate& d) { jdEmissao = d.isValid() ? qint32(d.toJulianDay()) : kDataNula; }
    static QDate data(qint32 jd) { return jd == kDataNula ? QDate() : QDate::fromJulianDay(jd); }
};

// A group of the month's orders: the positive splits of one commitment number, order, date, kinds,
// commitment key and entity, their values summed, as record 10 writes them. What record 10 takes of
// the order and commitment is put aside on disk (`produ`, `restos`) until written.
struct GrupoDaOrdem {
    qint64 nempg = 0;  // null first
    qint32 ordpg = 0, data = 0, pkemp = 0, empresa = 0;
    quint16 marcas = 0;                      // the kinds
    qint32 ficha = 0, codif = 0, dataE = 0;  // the commitment's (dataE: kDataNula when null)
    Decimal valor;
    TextSpool::Ref produ;   // the order's description
    TextSpool::Ref restos;  // the commitment's carried-over classification, for that kind

    auto chave() const { return std::tie(nempg, ordpg, data, marcas, pkemp, empresa); }
};

// The kind's mark.
quint16 marcaDoTipo(const QString& tipo) {
    if (tipo == u"OR")
        return RateioMes::Orcamentaria;
    return tipo == u"RE" ? RateioMes::Restos : RateioMes::Extra;
}

// What the file reads once: the month's splits (and from them each order's liquidations, movements
// and total, the cash and cheque totals), the corrected carried-over liquidations, the numbers
// reported for refused extra-budgetary numbers and the retentions, each query prepared when first
// needed.
class Leituras {
  public:
    Leituras(GenerationRun& run, db::Transaction& tx) : m_run(run), m_tx(tx) {}

    // The month's orders, by commitment number, order, date, kinds, commitment key and entity.
    const std::vector<GrupoDaOrdem>& ordens() {
        leRateios();
        return m_grupos;
    }
    // What record 10 takes of a group's ficha (the budget classification and the order type) and
    // creditor (name, type and tax id), each read once a month.
    const std::array<QVariant, 8>& ficha(const GrupoDaOrdem& g) const {
        return m_fichas.find(g.ficha).value();
    }
    const std::array<QVariant, 3>& credor(const GrupoDaOrdem& g) const {
        return m_credores.find(g.codif).value();
    }
    // The order's description and, for a carried-over order, the classification and unit.
    std::array<QVariant, 1 + kRestos> colunasDaOrdem(const GrupoDaOrdem& g) const {
        std::array<QVariant, 1 + kRestos> v;
        const QByteArray produ = m_colunasDasOrdens.bytes(g.produ);
        const char* p = produ.constData();
        v[0] = valorGuardado::le(p, p + produ.size());
        if (g.marcas & RateioMes::Restos) {
            const QByteArray b = m_colunasDasOrdens.bytes(g.restos);
            p = b.constData();
            for (size_t i = 1; i < v.size(); ++i)
                v[i] = valorGuardado::le(p, b.constData() + b.size());
        }
        return v;
    }

    QVariantList mes() const { return {m_run.ctx().dataIni, m_run.ctx().dataFim, m_run.ctx().entidade()}; }
    Detalhe& consulta(const QString& chave, const std::function<QString()>& sql) {
        auto it = m_consultas.find(chave);
        if (it == m_consultas.end())
            it = m_consultas.try_emplace(chave, m_run, sql()).first;
        return it->second;
    }

    Decimal totalCaixa() {
        leRateios();
        return m_caixa;
    }
    // The entities with their treasurer, read once: a handful, looked up by the month's rows
    // instead of joined to each.
    struct Entidade {
        QVariant nomeTesoureiro, cpfTesoureiro;
    };
    const QHash<qint64, Entidade>& entidades() {
        if (!m_entidadesLidas) {
            db::Statement& s =
                consulta(QStringLiteral("entidades"), [] {
                    return QStringLiteral("SELECT EMPRESA, NOME_TESOU, CPF_TESOU FROM TABEMPRESA");
                }).executa(m_tx, {});
            while (s.next())
                m_entidades.insert(s.value(0).toLongLong(), {s.value(1), s.value(2)});
            s.close();
            m_entidadesLidas = true;
        }
        return m_entidades;
    }
    Decimal totalCheque(const QString& tipo, const QString& cheque) {
        leRateios();
        const std::pair<Decimal, Decimal> totais = m_cheques.value(textoDaBase::semBrancosAoFim(cheque));
        return tipo == u"OR" ? totais.first : totais.second;
    }
    const QList<LiquidacaoCorrigida>* corrigidas(const QVariant& empenho, const QVariant& ordem) {
        if (!m_corrigidasLidas) {
            db::Statement& s = consulta(QStringLiteral("corrigidas"), [] {
                                   return kLiquidacoesCorrigidas;
                               }).executa(m_tx, {m_run.ctx().entidade()});
            while (s.next())
                m_corrigidas[{s.value(0).toLongLong(), s.value(1).toLongLong()}].append(
                    {s.value(2), s.value(3), Linha(s).decimal("VALORLIQ")});
            m_corrigidasLidas = true;
        }
        const auto it = m_corrigidas.constFind({empenho.toLongLong(), ordem.toLongLong()});
        return it == m_corrigidas.cend() ? nullptr : &it.value();
    }
    // The liquidations paid by an order of kind OR or RE, through the payment sub-liquidation of each
    // split: each with its own value liquidated, however many splits pay it. A carried-over
    // liquidation of an earlier exercise is numbered by the commitment's key of that exercise
    // (PKEMPR).
    QList<LiquidacaoPaga> liquidacoes(const QString& tipo, const Chave& chave) {
        leRateios();
        const bool restos = tipo == u"RE";
        const quint16 exige = restos ? RateioMes::ComSubLiquidacao | RateioMes::ComLiquidacao |
                                           RateioMes::ComEntidade | RateioMes::Positivo | RateioMes::Restos
                                     : RateioMes::ComSubLiquidacao | RateioMes::ComLiquidacao |
                                           RateioMes::ComEntidade | RateioMes::ComConta |
                                           RateioMes::Orcamentaria;
        struct Paga {
            const RateioMes* r;
            QString numero;
        };
        std::vector<Paga> pagas;
        const int exercicio = m_run.ctx().exercNum();
        for (auto [it, fim] = faixa(chave, true); it != fim; ++it) {
            if (!it->tem(exige))
                continue;
            QString numero;
            if (!restos || (it->dataLiq().isValid() && it->dataLiq().year() == exercicio))
                numero = QString::number(it->pkemp) + QString::number(it->numLiq);
            else if (!(it->marcas & RateioMes::SemPkempr))
                numero = QString::number(it->pkempr) + QString::number(it->numLiq);
            pagas.push_back({&*it, numero});
        }
        // A budget order's by commitment key and liquidation; a carried-over order's by date and
        // number, as the base groups them (by the number's text).
        const auto compara = [restos](const Paga& a, const Paga& b) {
            if (!restos) {
                if (a.r->pkemp != b.r->pkemp)
                    return a.r->pkemp < b.r->pkemp ? -1 : 1;
                return a.r->numLiq == b.r->numLiq ? 0 : (a.r->numLiq < b.r->numLiq ? -1 : 1);
            }
            if (const int c = comparaData(a.r->dataLiq(), b.r->dataLiq()))
                return c;
            if (const int c = comparaTexto(a.numero, b.numero))
                return c;
            return a.r->liquidado().compare(b.r->liquidado());
        };
        std::stable_sort(pagas.begin(), pagas.end(),
                         [&](const Paga& a, const Paga& b) { return compara(a, b) < 0; });
        QList<LiquidacaoPaga> lista;
        for (size_t i = 0; i < pagas.size();) {
            Decimal vinculado;
            size_t j = i;
            for (; j < pagas.size() && compara(pagas[i], pagas[j]) == 0; ++j)
                vinculado += pagas[j].r->valor();
            lista.append(
                {pagas[i].numero, dataDe(pagas[i].r->dataLiq()), pagas[i].r->liquidado(), vinculado});
            i = j;
        }
        return lista;
    }
    // The bank movements of an order of a kind: by account, source and document, with the number of
    // splits (`linhas`) and their value. An order whose splits are all discounts has its movements
    // with every split, discounts included, and no values; an extra-budgetary order is then read
    // whole, whatever the commitment.
    QList<Movimento> movimentos(const QString& tipo, const Chave& chave) {
        leRateios();
        QList<Movimento> lista = agrupaMovimentos(tipo, chave, false);
        return lista.isEmpty() ? agrupaMovimentos(tipo, chave, true) : lista;
    }
    // The total of an order (by commitment for an extra-budgetary order): of every split for a
    // budget order, of the positive ones for the others; discounts aside.
    Decimal totalOrdem(const QString& tipo, const Chave& ordem) {
        leRateios();
        Decimal total;
        const quint16 exige = tipo == u"OR" ? 0 : RateioMes::Positivo;
        for (auto [it, fim] = faixa(ordem, tipo == u"EX"); it != fim; ++it)
            if (it->tem(exige) && !(it->marcas & RateioMes::Desconto))
                total += it->valor();
        return total;
    }
    // The retentions of the orders of a kind.
    const PorOrdem<Retencao>& retencoes(const QString& tipo) {
        if (!m_retencoesLidas)
            leRetencoes();
        return m_retencoes[tipo == u"OR" ? 0 : (tipo == u"RE" ? 1 : 2)];
    }
    // `NUMEROPARA` of the entity's refused extra-budgetary number `numero` (category 1), if any.
    std::optional<QVariant> numeroExtra(const QString& numero) {
        if (!m_extrasLidos) {
            db::Statement& s = consulta(QStringLiteral("extras"), [] {
                                   return QStringLiteral(
                                       "SELECT NUMERODE, NUMEROPARA FROM KARVO_MS_EXTRA WHERE EMPRESA = ? "
                                       "AND CATEGORIA = 1");
                               }).executa(m_tx, {m_run.ctx().entidade()});
            while (s.next())
                m_extras.insert(s.value(0).toLongLong(), s.value(1));
            m_extrasLidos = true;
        }
        bool ok = false;
        const qint64 n = numero.toLongLong(&ok);
        const auto it = m_extras.constFind(n);
        if (!ok || it == m_extras.cend())
            return std::nullopt;
        return it.value();
    }

  private:
    using Iterador = std::deque<RateioMes>::const_iterator;

    // A split of the entity read, with its commitment; its order and sub-liquidations come from the
    // month's (or, for the few outside it, by key).
    struct Lido {
        RateioMes r;
        Conta* h = nullptr;
        qint32 numSub = 0, empresa = 0, ficha = 0, codif = 0, dataE = kDataNula;
        qint64 nempg = kNempgNulo;  // the commitment's
        bool semNumSub = false, semOrdpg = false, semCodif = false;
        QString cheque, tipoDocumento, nrDocumento;
        std::array<QVariant, kRestos> restos;  // of a carried-over commitment's group
    };
    // A sub-liquidation: of the month's payments, or of a commitment looked up.
    struct SubLida {
        qint32 pkemp = 0, numSub = 0, numLiq = 0, dataE = kDataNula;
        qint64 unidades = 0;
        qint8 escala = 0;
        bool semNumLiq = false;
        auto chave() const { return std::pair{pkemp, numSub}; }
    };
    // An order and its description put aside.
    struct OrdemLida {
        qint32 ordpg = 0;
        TextSpool::Ref produ;
    };

    // Rows by key, kChavesPorConsulta keys at a time (the last one repeated to fill the list).
    // The month's rows by date (`params`), or else the rows of `chaves` by key, each to `linha`.
    void doMesOuPorChaves(const QString& nome, const std::function<QString()>& sql,
                          const QVariantList& params, const std::vector<qint32>& chaves,
                          const std::function<void(db::Statement&)>& linha) {
        if (params.isEmpty()) {
            porChaves(nome, sql, chaves, linha);
            return;
        }
        db::Statement& s = consulta(nome, sql).executa(m_tx, params);
        while (s.next())
            linha(s);
        s.close();
    }
    void porChaves(const QString& nome, const std::function<QString()>& sql,
                   const std::vector<qint32>& chaves, const std::function<void(db::Statement&)>& linha,
                   const QVariantList& depois = {}) {
        if (chaves.empty())
            return;
        Detalhe& q = consulta(nome, sql);
        for (size_t i = 0; i < chaves.size(); i += kChavesPorConsulta) {
            QVariantList params;
            for (size_t j = i; j < i + kChavesPorConsulta; ++j)
                params << chaves[std::min(j, chaves.size() - 1)];
            db::Statement& s = q.executa(m_tx, params + depois);
            while (s.next())
                linha(s);
            s.close();
        }
    }
    // Rows by key (sorted, unique): runs of keys close together read as a range (the rows of the keys
    // between come too: the caller leaves them out), the others kChavesPorConsulta at a time.
    // `sql(true)` takes the range's two ends, `sql(false)` the list; `depois` follows either.
    void porFaixas(const QString& nome, const std::function<QString(bool)>& sql,
                   const std::vector<qint32>& chaves, const QVariantList& depois,
                   const std::function<void(db::Statement&)>& linha) {
        // Keys at most kSalto apart make a run; a run of fewer than kMinimo keys is looked up.
        constexpr qint64 kSalto = 4;
        constexpr size_t kMinimo = 8;
        std::vector<qint32> soltas;
        for (size_t i = 0; i < chaves.size();) {
            size_t j = i + 1;
            while (j < chaves.size() && qint64(chaves[j]) - chaves[j - 1] <= kSalto)
                ++j;
            if (j - i >= kMinimo) {
                db::Statement& s = consulta(nome + QStringLiteral(" (faixa)"), [&sql] {
                                       return sql(true);
                                   }).executa(m_tx, QVariantList{chaves[i], chaves[j - 1]} + depois);
                while (s.next())
                    linha(s);
                s.close();
            } else {
                soltas.insert(soltas.end(), chaves.begin() + qsizetype(i), chaves.begin() + qsizetype(j));
            }
            i = j;
        }
        porChaves(
            nome, [&sql] { return sql(false); }, soltas, linha, depois);
    }
    static void ordenaUnicos(std::vector<qint32>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        v.shrink_to_fit();
    }
    static const SubLida* achaSub(const std::vector<SubLida>& subs, qint32 pkemp, qint32 numSub) {
        const auto it = std::lower_bound(
            subs.cbegin(), subs.cend(), std::pair{pkemp, numSub},
            [](const SubLida& a, const std::pair<qint32, qint32>& k) { return a.chave() < k; });
        return it != subs.cend() && it->chave() == std::pair{pkemp, numSub} ? &*it : nullptr;
    }
    static const OrdemLida* achaOrdem(const std::vector<OrdemLida>& lidas, qint32 ordpg) {
        const auto it = std::lower_bound(lidas.cbegin(), lidas.cend(), ordpg,
                                         [](const OrdemLida& a, qint32 k) { return a.ordpg < k; });
        return it != lidas.cend() && it->ordpg == ordpg ? &*it : nullptr;
    }
    // Sub-liquidations read (SUBLIQUIDACOES columns), by commitment and number.
    void leSubs(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                const std::vector<qint32>& chaves, std::vector<SubLida>& subs) {
        const auto linha = [&subs](db::Statement& s) {
            const QDate dataE = s.value(3).toDate();
            const Decimal vadem = empenhos::decimalDe(s.value(4));
            subs.push_back({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(),
                            dataE.isValid() ? qint32(dataE.toJulianDay()) : kDataNula, vadem.units(),
                            qint8(vadem.scale()), s.isNull(2)});
        };
        doMesOuPorChaves(nome, sql, params, chaves, linha);
        std::sort(subs.begin(), subs.end(),
                  [](const SubLida& a, const SubLida& b) { return a.chave() < b.chave(); });
        subs.erase(std::unique(subs.begin(), subs.end(),
                               [](const SubLida& a, const SubLida& b) { return a.chave() == b.chave(); }),
                   subs.end());
    }
    // Orders read (ORDENS columns), by number, their descriptions put aside.
    void leOrdens(const QString& nome, const std::function<QString()>& sql, const QVariantList& params,
                  const std::vector<qint32>& chaves, std::vector<OrdemLida>& lidas) {
        const auto linha = [&](db::Statement& s) {
            QByteArray b;
            valorGuardado::grava(b, s.value(1));
            lidas.push_back({s.value(0).toInt(), m_colunasDasOrdens.append(b)});
        };
        doMesOuPorChaves(nome, sql, params, chaves, linha);
        std::sort(lidas.begin(), lidas.end(),
                  [](const OrdemLida& a, const OrdemLida& b) { return a.ordpg < b.ordpg; });
    }
    // Whether the split's sub-liquidation, and the liquidation it belongs to, are among `subs`. Not
    // asked of a split no order's details take: one whose order (0 when it has none) is missing.
    bool subsAchadas(const Lido& l, const std::vector<SubLida>& subs,
                     const std::vector<OrdemLida>& ordens) const {
        if (l.semNumSub || !achaOrdem(ordens, l.r.ordpg))
            return true;
        const SubLida* c = achaSub(subs, l.r.pkemp, l.numSub);
        return c && (c->semNumLiq || achaSub(subs, l.r.pkemp, c->numLiq));
    }

    // The month's splits of the entity's commitments, once, with the month's orders and payments
    // (sub-liquidations) read through their date indexes; the few a split needs outside the month
    // looked up by key. The splits kept sorted by order and commitment; the cheque and cash totals
    // summed; the orders' groups made of them.
    void leRateios() {
        if (m_rateiosLidos)
            return;
        m_rateiosLidos = true;
        entidades();
        leFichas();
        leContas();
        const RunContext& ctx = m_run.ctx();
        std::vector<qint64> filtro(ctx.options.filtroEmpenhos.cbegin(), ctx.options.filtroEmpenhos.cend());
        std::sort(filtro.begin(), filtro.end());
        const QVariantList datas{ctx.dataIni, ctx.dataFim};

        std::vector<OrdemLida> ordensLidas;
        leOrdens(
            QStringLiteral("ordens do mês"), [] { return ordensSql(false); }, datas, {}, ordensLidas);
        m_ordensDoMes.reserve(ordensLidas.size());
        for (const OrdemLida& o : ordensLidas)
            m_ordensDoMes.push_back(o.ordpg);
        ordenaUnicos(m_ordensDoMes);
        // A split without order stands with the order numbered 0, should there be one.
        if (!achaOrdem(ordensLidas, 0))
            leOrdens(
                QStringLiteral("ordens"), [] { return ordensSql(true); }, {}, {0}, ordensLidas);
        std::vector<SubLida> subs;
        leSubs(
            QStringLiteral("sub-liquidações do mês"), [] { return subLiquidacoesSql(false); }, datas, {},
            subs);

        std::vector<Lido> pendentes;
        {
            db::Statement& s = consulta(QStringLiteral("mês"), [this] {
                                   return mesSql(m_run.ctx().options.dotacao2012);
                               }).executa(m_tx, mes());
            Lido l;
            while (s.next()) {
                l = Lido();
                RateioMes& r = l.r;
                l.semOrdpg = s.isNull(0);
                r.ordpg = s.value(0).toInt();
                r.nempg = s.value(1).toInt();
                r.pkemp = s.value(2).toInt();
                l.semNumSub = s.isNull(3);
                l.numSub = s.value(3).toInt();
                r.setValor(empenhos::decimalDe(s.value(4)));
                r.setEmissao(s.value(6).toDate());
                const int e = kColunaEmpenho;
                r.pkempr = s.value(e).toInt();
                l.ficha = s.value(e + 1).toInt();
                r.marcas = quint16(s.value(7).toInt() | m_marcasDaFicha.value(l.ficha) |
                                   (s.isNull(e) ? RateioMes::SemPkempr : 0));
                const QVariant& empresa = s.value(8);
                l.empresa = empresa.toInt();
                if (!empresa.isNull() && entidades().contains(l.empresa))
                    r.marcas |= RateioMes::ComEntidade;
                // The account joined by its number, as the base compares texts: trailing blanks aside.
                const QVariant& conta = s.value(9);
                l.h =
                    conta.isNull() ? nullptr : m_contas.value(textoDaBase::semBrancosAoFim(conta.toString()));
                if (l.h) {
                    r.marcas |= RateioMes::ComConta;
                    if (l.h->caixa)
                        r.marcas |= RateioMes::ContaCaixa;
                    if (!(r.marcas & RateioMes::Desconto))
                        l.cheque = textoDaBase::semBrancosAoFim(s.value(5).toString());
                    if ((r.marcas & RateioMes::ComEntidade) && !l.h->caixa) {
                        l.tipoDocumento = s.value(10).toString().trimmed();
                        l.nrDocumento = s.value(11).toString().trimmed();
                    }
                }
                if (!s.isNull(e + 2))
                    l.nempg = s.value(e + 2).toLongLong();
                l.semCodif = s.isNull(e + 3);
                l.codif = s.value(e + 3).toInt();
                const QDate dataE = s.value(e + 4).toDate();
                l.dataE = dataE.isValid() ? qint32(dataE.toJulianDay()) : kDataNula;
                if (r.marcas & RateioMes::Restos)
                    for (int i = 0; i < kRestos; ++i)
                        l.restos[size_t(i)] = s.value(kColunaRestos + i);
                // An order or a payment outside the month's: the split waits for them.
                if ((!l.semOrdpg && !achaOrdem(ordensLidas, r.ordpg)) || !subsAchadas(l, subs, ordensLidas))
                    pendentes.push_back(std::move(l));
                else
                    guarda(l, ordensLidas, subs, filtro);
            }
            s.close();
        }
        if (!pendentes.empty()) {
            std::vector<qint32> faltam;
            for (const Lido& l : pendentes)
                if (!l.semOrdpg && !achaOrdem(ordensLidas, l.r.ordpg))
                    faltam.push_back(l.r.ordpg);
            ordenaUnicos(faltam);
            leOrdens(
                QStringLiteral("ordens"), [] { return ordensSql(true); }, {}, faltam, ordensLidas);
            faltam.clear();
            for (const Lido& l : pendentes)
                if (!subsAchadas(l, subs, ordensLidas))
                    faltam.push_back(l.r.pkemp);
            ordenaUnicos(faltam);
            leSubs(
                QStringLiteral("sub-liquidações"), [] { return subLiquidacoesSql(true); }, {}, faltam, subs);
            for (Lido& l : pendentes)
                guarda(l, ordensLidas, subs, filtro);
        }
        ordensLidas = {};
        subs = {};
        m_textos.fecha();
        // An order whose commitment's creditor is missing makes no group.
        leCredores();
        std::erase_if(m_grupos, [this](const GrupoDaOrdem& g) { return !m_credores.contains(g.codif); });
        // The groups in the file's order, those of one key summed.
        std::sort(m_grupos.begin(), m_grupos.end(),
                  [](const GrupoDaOrdem& a, const GrupoDaOrdem& b) { return a.chave() < b.chave(); });
        size_t unidos = 0;
        for (size_t i = 0; i < m_grupos.size(); ++i) {
            if (unidos > 0 && m_grupos[unidos - 1].chave() == m_grupos[i].chave())
                m_grupos[unidos - 1].valor += m_grupos[i].valor;
            else
                m_grupos[unidos++] = m_grupos[i];
        }
        m_grupos.resize(unidos);
        m_grupos.shrink_to_fit();
        // Splits of one order and commitment give the same details in any order: sorted in place.
        std::sort(m_rateios.begin(), m_rateios.end(),
                  [](const RateioMes& a, const RateioMes& b) { return a.chave() < b.chave(); });
    }
    // A split with its order and sub-liquidations: what the details ask of it kept, its group made.
    void guarda(Lido& l, const std::vector<OrdemLida>& ordensLidas, const std::vector<SubLida>& subs,
                const std::vector<qint64>& filtro) {
        constexpr quint16 kParaMovimento =
            RateioMes::ComOrdem | RateioMes::ComSubLiquidacao | RateioMes::ComEntidade | RateioMes::ComConta;
        constexpr quint16 kCaixa = kParaMovimento | RateioMes::Positivo | RateioMes::ContaCaixa;
        RateioMes& r = l.r;
        if (const SubLida* c = l.semNumSub ? nullptr : achaSub(subs, r.pkemp, l.numSub)) {
            r.marcas |= RateioMes::ComSubLiquidacao;
            r.numLiq = c->numLiq;
            if (const SubLida* z = c->semNumLiq ? nullptr : achaSub(subs, r.pkemp, c->numLiq)) {
                r.marcas |= RateioMes::ComLiquidacao;
                r.jdDataLiq = z->dataE;
                r.unidadesLiquidado = z->unidades;
                r.escalaLiquidado = z->escala;
            }
        }
        const OrdemLida* o = l.semOrdpg ? nullptr : achaOrdem(ordensLidas, r.ordpg);
        Conta* h = l.h;
        if (!(h && h->caixa && !o))
            r.marcas |= RateioMes::ComOrdem;
        const bool desconto = r.marcas & RateioMes::Desconto;
        if (r.tem(RateioMes::ComConta) && !desconto) {
            std::pair<Decimal, Decimal>& cheque = m_cheques[l.cheque];
            cheque.first += r.valor();
            if (r.marcas & RateioMes::Positivo)
                cheque.second += r.valor();
        }
        if (r.tem(kCaixa) && !desconto)
            m_caixa += r.valor();
        if (r.tem(kParaMovimento)) {
            const QString empresa = QString::number(l.empresa);
            if (h->caixa) {
                r.c = contaFonte(*h, empresa, QStringView(ordens::kTipoDocumentoCaixa).toString());
                if (m_documentoCaixa.tamanho == Textos::Ref().tamanho)
                    m_documentoCaixa = m_textos.guarda(QStringView(ordens::kNumeroDocumentoCaixa).toString());
                r.nrDocumento = m_documentoCaixa;
            } else {
                r.c = contaFonte(*h, empresa, l.tipoDocumento);
                r.nrDocumento = m_textos.guarda(l.nrDocumento);
            }
        }
        // A positive split of some kind makes its order's group: not when its order, entity or
        // creditor is missing, nor a commitment the filter leaves out.
        const quint16 tipos = r.marcas & (RateioMes::Orcamentaria | RateioMes::Restos | RateioMes::Extra);
        if (tipos && (r.marcas & RateioMes::Positivo) && (r.marcas & RateioMes::ComEntidade) && o &&
            !l.semCodif &&
            (filtro.empty() ||
             (l.nempg != kNempgNulo && std::binary_search(filtro.cbegin(), filtro.cend(), l.nempg)))) {
            GrupoDaOrdem g;
            g.nempg = l.nempg;
            g.ordpg = r.ordpg;
            g.data = r.jdEmissao;
            g.pkemp = r.pkemp;
            g.empresa = l.empresa;
            g.marcas = tipos;
            g.valor = r.valor();
            g.ficha = l.ficha;
            g.codif = l.codif;
            g.dataE = l.dataE;
            g.produ = o->produ;
            if (tipos & RateioMes::Restos) {
                // The splits of one commitment mostly come together: its columns are put aside once.
                if (m_restosAnterior.first == r.pkemp) {
                    g.restos = m_restosAnterior.second;
                } else {
                    QByteArray b;
                    for (const QVariant& v : l.restos)
                        valorGuardado::grava(b, v);
                    g.restos = m_colunasDasOrdens.append(b);
                    m_restosAnterior = {r.pkemp, g.restos};
                }
            }
            m_grupos.push_back(g);
        }
        m_rateios.push_back(r);
    }
    // The entity's fichas: their kinds, and what record 10 takes of each.
    void leFichas() {
        db::Statement& s = consulta(QStringLiteral("fichas"), [] {
                               return fichasSql();
                           }).executa(m_tx, {m_run.ctx().entidade()});
        while (s.next()) {
            const qint32 ficha = s.value(0).toInt();
            m_marcasDaFicha.insert(ficha, quint16(s.value(1).toInt()));
            std::array<QVariant, 8>& f = m_fichas[ficha];
            for (int i = 0; i < 8; ++i)
                f[size_t(i)] = s.value(2 + i);
        }
        s.close();
    }
    // The accounts, by their number without trailing blanks.
    void leContas() {
        db::Statement& s =
            consulta(QStringLiteral("contas"), [this] { return contasSql(m_run); }).executa(m_tx, {});
        const Linha l(s);
        while (s.next()) {
            Conta& c = m_conta.emplace_back(Conta{l.texto("BANCO"),
                                                  l.texto("AGENCIA"),
                                                  l.texto("CONTACORRENTE"),
                                                  l.texto("TIPOCONTA"),
                                                  l.texto("FONTERECURSO"),
                                                  s.value(u"CAIXA").toInt() == 1,
                                                  {}});
            m_contas.insert(textoDaBase::semBrancosAoFim(s.value(0).toString()), &c);
        }
        s.close();
    }
    // The creditors of the groups' commitments, each read once.
    void leCredores() {
        std::vector<qint32> codigos;
        codigos.reserve(m_grupos.size());
        for (const GrupoDaOrdem& g : m_grupos)
            codigos.push_back(g.codif);
        std::sort(codigos.begin(), codigos.end());
        codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
        Detalhe& q = consulta(QStringLiteral("credores"), [] { return credoresSql(); });
        for (size_t i = 0; i < codigos.size(); i += kCredoresPorConsulta) {
            QVariantList params;
            for (size_t j = i; j < i + kCredoresPorConsulta; ++j)
                params << codigos[std::min(j, codigos.size() - 1)];
            db::Statement& s = q.executa(m_tx, params);
            while (s.next())
                m_credores.insert(s.value(0).toInt(), {s.value(1), s.value(2), s.value(3)});
            s.close();
        }
    }
    // The splits of an order and commitment; of the whole order when not `porEmpenho`.
    std::pair<Iterador, Iterador> faixa(const Chave& chave, bool porEmpenho) const {
        if (porEmpenho)
            return std::equal_range(m_rateios.cbegin(), m_rateios.cend(), chave, MenorChave{});
        return std::equal_range(m_rateios.cbegin(), m_rateios.cend(), chave.first, MenorOrdem{});
    }
    struct MenorChave {
        bool operator()(const RateioMes& a, const Chave& k) const { return a.chave() < k; }
        bool operator()(const Chave& k, const RateioMes& a) const { return k < a.chave(); }
    };
    struct MenorOrdem {
        bool operator()(const RateioMes& a, qint64 k) const { return a.ordpg < k; }
        bool operator()(qint64 k, const RateioMes& a) const { return k < a.ordpg; }
    };
    QList<Movimento> agrupaMovimentos(const QString& tipo, const Chave& chave, bool semValores) {
        quint16 exige = RateioMes::ComOrdem | RateioMes::ComSubLiquidacao | RateioMes::ComEntidade |
                        RateioMes::ComConta | marcaDoTipo(tipo);
        if (tipo != u"OR")
            exige |= RateioMes::Positivo;
        struct Parte {
            const RateioMes* r;
            QString nrDocumento;
        };
        std::vector<Parte> partes;
        for (auto [it, fim] = faixa(chave, !semValores || tipo != u"EX"); it != fim; ++it)
            if (it->tem(exige) && (semValores || !(it->marcas & RateioMes::Desconto)))
                partes.push_back({&*it, m_textos.texto(it->nrDocumento)});
        // By account, source, document and date; where those are alike, by entity, account class and
        // document type, as the base groups them.
        const auto compara = [](const Parte& a, const Parte& b) {
            const ContaFonte& x = *a.r->c;
            const ContaFonte& y = *b.r->c;
            for (const auto& [p, q] : {std::pair{&x.banco, &y.banco}, std::pair{&x.agencia, &y.agencia},
                                       std::pair{&x.conta, &y.conta}, std::pair{&x.fonte, &y.fonte},
                                       std::pair{&a.nrDocumento, &b.nrDocumento}})
                if (const int c = comparaTexto(*p, *q))
                    return c;
            if (const int c = comparaData(a.r->emissao(), b.r->emissao()))
                return c;
            const qint64 ex = x.empresa.toLongLong(), ey = y.empresa.toLongLong();
            if (ex != ey)
                return ex < ey ? -1 : 1;
            if (const int c = comparaTexto(x.tipoConta, y.tipoConta))
                return c;
            return comparaTexto(x.tipoDocumento, y.tipoDocumento);
        };
        std::stable_sort(partes.begin(), partes.end(),
                         [&](const Parte& a, const Parte& b) { return compara(a, b) < 0; });
        QList<Movimento> lista;
        for (size_t i = 0; i < partes.size();) {
            Decimal associado;
            size_t j = i;
            for (; j < partes.size() && compara(partes[i], partes[j]) == 0; ++j)
                associado += partes[j].r->valor();
            const RateioMes& r = *partes[i].r;
            lista.append({r.c, partes[i].nrDocumento, dataDe(r.emissao()), semValores ? 0 : qint64(j - i),
                          semValores ? Decimal() : associado});
            i = j;
        }
        return lista;
    }
    // The month's retentions of the three kinds: a budget or carried-over order's by commitment, an
    // extra-budgetary order's whatever the commitment, each by type.
    void leRetencoes() {
        m_retencoesLidas = true;
        leRateios();
        // An entity missing from the register has no retentions.
        if (!entidades().contains(m_run.ctx().entidade().toLongLong())) {
            for (PorOrdem<Retencao>& r : m_retencoes)
                r.fecha();
            return;
        }
        // The retentions of the liquidations each order of the month pays.
        struct Retida {
            qint32 ordpg;
            qint64 nempg;  // kNempgNulo: null, first
            QString tipo;
            int marcas;
            Decimal valor;
        };
        std::vector<Retida> linhas;
        porFaixas(
            QStringLiteral("retenções"), [](bool faixa) { return retencoesSql(faixa); }, m_ordensDoMes,
            {m_run.ctx().entidade()},
            [&](db::Statement& s) {
                const qint32 ordpg = s.value(0).toInt();
                if (!std::binary_search(m_ordensDoMes.cbegin(), m_ordensDoMes.cend(), ordpg))
                    return;
                linhas.push_back({ordpg, s.isNull(1) ? kNempgNulo : s.value(1).toLongLong(),
                                  s.value(2).toString().trimmed(), s.value(3).toInt(),
                                  empenhos::decimalDe(s.value(4))});
            });
        // By order, commitment, type and kinds, as the base groups and orders them, those alike summed.
        const auto compara = [](const Retida& a, const Retida& b) {
            if (a.ordpg != b.ordpg)
                return a.ordpg < b.ordpg ? -1 : 1;
            if (a.nempg != b.nempg)
                return a.nempg < b.nempg ? -1 : 1;
            if (const int c = comparaTexto(a.tipo, b.tipo))
                return c;
            return a.marcas == b.marcas ? 0 : (a.marcas < b.marcas ? -1 : 1);
        };
        std::sort(linhas.begin(), linhas.end(),
                  [&](const Retida& a, const Retida& b) { return compara(a, b) < 0; });
        struct Pendente {
            Chave chave;
            Retencao r;
            bool tem = false;
        };
        Pendente pendentes[2];
        std::map<QString, Decimal> extra;
        qint64 ordemExtra = 0;
        const auto fechaPendente = [&](int k) {
            if (pendentes[k].tem)
                m_retencoes[k].append(pendentes[k].chave, pendentes[k].r);
            pendentes[k].tem = false;
        };
        const auto fechaExtra = [&] {
            for (const auto& [tipo, valor] : extra)
                m_retencoes[2].append({ordemExtra, 0}, {tipo, valor});
            extra.clear();
        };
        for (size_t i = 0; i < linhas.size();) {
            const Retida& l = linhas[i];
            Decimal valor;
            size_t j = i;
            for (; j < linhas.size() && compara(l, linhas[j]) == 0; ++j)
                valor += linhas[j].valor;
            i = j;
            const Chave chave{l.ordpg, l.nempg == kNempgNulo ? 0 : l.nempg};
            const QString& tipo = l.tipo;
            const int marcas = l.marcas;
            for (int k = 0; k < 2; ++k) {
                if (!(marcas & (1 << k)))
                    continue;
                Pendente& p = pendentes[k];
                if (p.tem && p.chave == chave && p.r.tipo == tipo) {
                    p.r.valor += valor;
                    continue;
                }
                fechaPendente(k);
                p = {chave, {tipo, valor}, true};
            }
            if (marcas & RateioMes::Extra) {
                if (!extra.empty() && ordemExtra != chave.first)
                    fechaExtra();
                ordemExtra = chave.first;
                extra[tipo] += valor;
            }
        }
        fechaPendente(0);
        fechaPendente(1);
        fechaExtra();
        for (PorOrdem<Retencao>& r : m_retencoes)
            r.fecha();
    }
    // An account's movements of an entity and document kind: a month repeats a few of them.
    const ContaFonte* contaFonte(Conta& h, const QString& empresa, const QString& tipoDocumento) {
        for (const Conta::Fonte& f : h.fontes)
            if (f.empresa == empresa && f.tipoDocumento == tipoDocumento)
                return f.c;
        const ContaFonte* nova = &m_contaFonte.emplace_back(
            ContaFonte{empresa, h.banco, h.agencia, h.conta, h.tipoConta, h.fonte, tipoDocumento});
        h.fontes.push_back({empresa, tipoDocumento, nova});
        return nova;
    }

    GenerationRun& m_run;
    db::Transaction& m_tx;
    std::map<QString, Detalhe> m_consultas;
    bool m_rateiosLidos = false;
    std::deque<RateioMes> m_rateios;
    Textos m_textos;
    std::vector<GrupoDaOrdem> m_grupos;
    TextSpool m_colunasDasOrdens;
    QHash<qint32, std::array<QVariant, 8>> m_fichas;
    QHash<qint32, std::array<QVariant, 3>> m_credores;
    Decimal m_caixa;
    QHash<QString, std::pair<Decimal, Decimal>> m_cheques;  // all, and the positive ones
    QHash<QPair<qint64, qint64>, QList<LiquidacaoCorrigida>> m_corrigidas;
    bool m_corrigidasLidas = false;
    QHash<qint64, QVariant> m_extras;
    bool m_extrasLidos = false;
    std::deque<ContaFonte> m_contaFonte;
    std::deque<Conta> m_conta;
    QHash<QString, Conta*> m_contas;
    QHash<qint32, quint16> m_marcasDaFicha;
    std::vector<qint32> m_ordensDoMes;  // paid in the month, whatever the entity
    Textos::Ref m_documentoCaixa;       // a cash account's document number, kept once
    std::pair<qint32, TextSpool::Ref> m_restosAnterior{std::numeric_limits<qint32>::min(), {}};
    bool m_retencoesLidas = false;
    PorOrdem<Retencao> m_retencoes[3];
    QHash<qint64, Entidade> m_entidades;
    bool m_entidadesLidas = false;
};

// A value of the orders' rows compared as the base sorts and groups it: null first, dates and
// numbers by value, texts padded with blanks.
int comparaValor(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return comparaData(a.toDate(), b.toDate());
    const auto inteiro = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short;
    };
    if (inteiro(a) && inteiro(b)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return comparaTexto(a.toString(), b.toString());
}

// A row of record 10: an order of one kind.
struct LinhaOrdem {
    enum Coluna {
        TIPO,
        CODPROGRAMA,
        CODFUNCAO,
        CODSUBFUNCAO,
        NATUREZAACAO,
        NROPROJATIV,
        ELEMENTODESPESA,
        SUBELEMENTO,
        CODUNI_MS,
        NROEMPENHO,
        NROOP,
        TIPOOP,
        DTINSCRICAO,
        DTEMISSAO,
        NOMECREDOR,
        CODIF,
        CODTIP,
        CPFCNPJ,
        ESPECIFICACAOOP,
        NOMERESPOP,
        CPFRESPOP,
        NREXTRAORCAMENTARIA,
        kColunas
    };
    std::array<QVariant, kColunas> v;
    Decimal valor;  // VALOROP

    const QVariant& valorDe(Coluna c) const { return v[size_t(c)]; }
    QString texto(Coluna c) const { return v[size_t(c)].toString().trimmed(); }
};

// The month's orders as the file writes them: by commitment, order, kind ("EX", "OR", "RE") and
// date. The groups of one commitment and order come together (Leituras::ordens); each gives a row for
// each kind its ficha falls in, and rows alike in every column but the value make one, their values
// summed.
class OrdensDoMes {
  public:
    explicit OrdensDoMes(Leituras& leituras)
        : m_leituras(leituras), m_grupos(leituras.ordens()), m_entidades(leituras.entidades()) {}

    bool proxima(LinhaOrdem& linha) {
        while (m_pos >= m_lote.size())
            if (!carregaLote())
                return false;
        linha = std::move(m_lote[m_pos++]);
        return true;
    }

  private:
    using ChaveLote = std::pair<qint64, qint64>;  // commitment (null first), order

    bool leLinha() {
        m_adiante.clear();
        if (m_fim || m_proximo >= m_grupos.size()) {
            m_fim = true;
            return false;
        }
        const GrupoDaOrdem& g = m_grupos[m_proximo++];
        m_chaveAdiante = {g.nempg, g.ordpg};
        const auto entidade = m_entidades.constFind(g.empresa);
        const std::array<QVariant, 1 + kRestos> c = m_leituras.colunasDaOrdem(g);
        const std::array<QVariant, 8>& ficha = m_leituras.ficha(g);
        const std::array<QVariant, 3>& credor = m_leituras.credor(g);
        const QVariant nempg = g.nempg == kNempgNulo ? QVariant() : QVariant(int(g.nempg));
        const QVariant data = QDate::fromJulianDay(g.data);
        for (const int kind : {4, 1, 2}) {
            if (!(g.marcas & kind))
                continue;
            LinhaOrdem l;
            l.valor = g.valor;
            auto& v = l.v;
            if (kind == 4) {
                v[LinhaOrdem::TIPO] = QStringLiteral("EX");
                const QString zeros[] = {QStringLiteral("0000"), QStringLiteral("00"),
                                         QStringLiteral("000"),  QStringLiteral("0"),
                                         QStringLiteral("000"),  QStringLiteral("000000"),
                                         QStringLiteral("00")};
                for (int i = 0; i < 7; ++i)
                    v[size_t(LinhaOrdem::CODPROGRAMA + i)] = zeros[i];
                v[LinhaOrdem::DTINSCRICAO] = data;
            } else {
                v[LinhaOrdem::TIPO] = kind == 1 ? QStringLiteral("OR") : QStringLiteral("RE");
                for (int i = 0; i < 7; ++i)
                    v[size_t(LinhaOrdem::CODPROGRAMA + i)] = kind == 1 ? ficha[size_t(i)] : c[size_t(1 + i)];
                if (kind == 2)
                    v[LinhaOrdem::CODUNI_MS] = c[size_t(1 + 7)];
                if (g.dataE != kDataNula)
                    v[LinhaOrdem::DTINSCRICAO] = QDate::fromJulianDay(g.dataE);
            }
            v[LinhaOrdem::NROEMPENHO] = nempg;
            v[LinhaOrdem::NROOP] = g.ordpg;
            v[LinhaOrdem::TIPOOP] = ficha[7];
            v[LinhaOrdem::DTEMISSAO] = data;
            v[LinhaOrdem::NOMECREDOR] = credor[0];
            v[LinhaOrdem::CODIF] = g.codif;
            v[LinhaOrdem::CODTIP] = credor[1];
            v[LinhaOrdem::CPFCNPJ] = credor[2];
            v[LinhaOrdem::ESPECIFICACAOOP] = c[0];
            v[LinhaOrdem::NOMERESPOP] = entidade->nomeTesoureiro;
            v[LinhaOrdem::CPFRESPOP] = entidade->cpfTesoureiro;
            // CAST(E.PKEMP AS VARCHAR(12)) for an extra-budgetary ficha.
            v[LinhaOrdem::NREXTRAORCAMENTARIA] =
                (g.marcas & RateioMes::Extra) ? QString::number(g.pkemp) : QStringLiteral("000000");
            m_adiante.push_back(std::move(l));
        }
        return true;
    }
    // The rows of the next commitment and order, sorted by kind and date and then by the other
    // columns in turn, those alike in every column merged.
    bool carregaLote() {
        m_lote.clear();
        m_pos = 0;
        if (!m_temAdiante && !(m_temAdiante = leLinha()))
            return false;
        const ChaveLote chave = m_chaveAdiante;
        while (m_temAdiante && m_chaveAdiante == chave) {
            std::move(m_adiante.begin(), m_adiante.end(), std::back_inserter(m_lote));
            m_temAdiante = leLinha();
        }
        // The groups come sorted by commitment and order: the rows of one are never split.
        if (m_temAdiante && m_chaveAdiante < chave)
            throw std::logic_error("OPS: ordens do mês fora da ordem do arquivo");
        if (m_lote.size() < 2)
            return true;
        const auto compara = [](const LinhaOrdem& a, const LinhaOrdem& b) {
            for (const auto c : {LinhaOrdem::TIPO, LinhaOrdem::DTEMISSAO})
                if (const int r = comparaValor(a.valorDe(c), b.valorDe(c)))
                    return r;
            for (int c = 0; c < LinhaOrdem::kColunas; ++c)
                if (const int r = comparaValor(a.v[size_t(c)], b.v[size_t(c)]))
                    return r;
            return 0;
        };
        std::stable_sort(m_lote.begin(), m_lote.end(),
                         [&](const LinhaOrdem& a, const LinhaOrdem& b) { return compara(a, b) < 0; });
        std::vector<LinhaOrdem> unidas;
        for (LinhaOrdem& l : m_lote) {
            if (!unidas.empty() && compara(unidas.back(), l) == 0)
                unidas.back().valor += l.valor;
            else
                unidas.push_back(std::move(l));
        }
        m_lote = std::move(unidas);
        return true;
    }

    Leituras& m_leituras;
    const std::vector<GrupoDaOrdem>& m_grupos;
    size_t m_proximo = 0;
    const QHash<qint64, Leituras::Entidade>& m_entidades;
    bool m_fim = false;
    std::vector<LinhaOrdem> m_lote, m_adiante;
    size_t m_pos = 0;
    bool m_temAdiante = false;
    ChaveLote m_chaveAdiante;
};

// One order being written.
struct Ordem {
    QString tipo;           // OR, RE, EX
    QString tipoOp;         // the order type ("9": extra-budgetary)
    QVariant nempg;         // the commitment paid, as the splits hold it
    QVariant nroOp;         // the order number
    QString extra;          // the extra-budgetary number of records 10 and 14
    Chave chave;            // order and commitment
    Decimal valor;          // VALOROP
    BlocoFormatado cabeca;  // the head of its records
    const Descricoes* descricoes = nullptr;
};

// Warnings on cheque payments whose cheque number holds no digit (developers only: with the marker
// file beside the program).
void verificaCheques(GenerationRun& run, Leituras& leituras, db::Transaction& tx) {
    if (!QFile::exists(dataset::filePathNoCase(run.env().programFolder, QStringLiteral("teste.crc"))))
        return;
    db::Statement& s = leituras.consulta(QStringLiteral("sem número"), [] { return kChequesSemNumero; })
                           .executa(tx, leituras.mes());
    while (s.next())
        run.advertencia(
            QStringLiteral("Numero de Documento do Pagamento"),
            QStringLiteral("A Ordem de Pagamento \"") + s.value(0).toString() +
                QStringLiteral("\" esta com o Numero do Documento inválido (\"") + s.value(1).toString() +
                QStringLiteral("\") para Tipo de Documento \"CHEQUE\". (Só pode conter numeros). O "
                               "arquivo poderá ser validado, porem se der erros de ordem de pagamento, "
                               "reveja estes pagamentos."),
            QStringLiteral("VORNIS > Ordem de Pagamento > Campo Numero do Documento"));
}

// The checks of record 10 before its numbers are known: organ, treasurer, function and sub-function
// (an order without classification carries "00" and "000").
void verificaOrdem(GenerationRun& run, const LinhaOrdem& l) {
    if (run.ctx().orgao.trimmed().isEmpty())
        run.erro(QStringLiteral("Código do Órgão"), QStringLiteral("O código do órgão não pode ser vazio"),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
    const QString tesoureiro = QStringLiteral(
        "VORNIS > Cadastros Auxiliares > Entidades Contábeis > Aba Cargos da Entidade > Campo Tesoureiro");
    if (l.texto(LinhaOrdem::CPFRESPOP).isEmpty())
        run.erro(QStringLiteral("CPF do Responsavel (Tesoureiro)"),
                 QStringLiteral("O CPF do Tesoureiro não foi informado."), tesoureiro);
    if (l.texto(LinhaOrdem::NOMERESPOP).isEmpty())
        run.erro(QStringLiteral("Nome do Responsavel (Tesoureiro)"),
                 QStringLiteral("O Nome do Tesoureiro não foi informado."), tesoureiro);
    TabelasTce& tabelas = tabelasTce(run);
    const QString funcao = l.texto(LinhaOrdem::CODFUNCAO);
    if (funcao != u"00" &&
        !tabelas.Valida_Campos_Arquivos(formatField(N, funcao, 2).text, QStringLiteral("FC")))
        run.erro(QStringLiteral("Código Função"),
                 QStringLiteral("O código ") + funcao +
                     QStringLiteral(" de Função não existe na tabela oficial do TCE"),
                 QString());
    const QString subFuncao = l.texto(LinhaOrdem::CODSUBFUNCAO);
    if (subFuncao != u"000" &&
        !tabelas.Valida_Campos_Arquivos(formatField(N, subFuncao, 3).text, QStringLiteral("SF")))
        run.erro(QStringLiteral("Código Sub Função"),
                 QStringLiteral("O código ") + subFuncao +
                     QStringLiteral(" de Sub Função não existe na tabela oficial do TCE"),
                 QString());
}

// Records 11: the liquidations the order pays. A carried-over order with corrected liquidations
// ties its value to them, newest first, never more than the order's value in all.
void gravaLiquidacoes(GenerationRun& run, Leituras& leituras, const Ordem& o) {
    run.setDescrREG(o.descricoes->r11);
    const bool restos = o.tipo == u"RE";
    const QList<LiquidacaoPaga> pagas = leituras.liquidacoes(o.tipo, o.chave);
    const QString ordem = u'"' + o.nroOp.toString() + u'"';
    for (const LiquidacaoPaga& z : pagas) {
        const QString numero =
            liquidacoes::seisDigitos(run, z.numLiq, QStringLiteral("Numero da Liquidação"),
                                     QStringLiteral("O Numero da Liquidação da Ordem Pagto: ") + ordem +
                                         QStringLiteral(" Excedeu o limite de 6 digitos."));
        const QList<LiquidacaoCorrigida>* corrigidas =
            restos ? leituras.corrigidas(o.nempg, o.nroOp) : nullptr;
        if (!corrigidas || corrigidas->isEmpty()) {
            run.GravaRegistro(kReg11, {o.cabeca, numero, z.data, z.liquidado, z.vinculado});
            continue;
        }
        Decimal soma;
        for (const LiquidacaoCorrigida& c : *corrigidas) {
            Decimal vinculado = std::min(o.valor, c.valorLiq);
            soma += vinculado;
            if (soma > o.valor)
                vinculado -= soma - o.valor;
            // The register's number as stored: the record writer keeps the width.
            run.GravaRegistro(kReg11, {o.cabeca, c.numLiq, c.dataLiq, c.valorLiq, vinculado});
            if (soma >= o.valor)
                break;
        }
    }
}

// Records 12 and 13: the order's bank movements, each then by source of funds; the outflow of each
// goes to the bank-balance comparison (not that of an extra-budgetary order). An order whose
// splits are all discounts writes its movements with no values.
// The exits the file's movements leave in the bank-balance comparison, summed by account and source
// in the order first met and handed over at the file's end: the comparison then holds what it would
// after each of them. The first goes at once, which closes the comparison of the file before.
class SaidasDoComparativo {
  public:
    void soma(GenerationRun& run, const IdentidadeConta& id, const QString& fonte, const Decimal& valor) {
        const QString chave =
            QStringList{id.tipoConta, id.banco, id.agencia, id.contaCor, id.digVerif, fonte}.join(
                QChar(0x1f));
        const auto it = m_indice.constFind(chave);
        if (it != m_indice.cend()) {
            Saida& s = m_saidas[size_t(it.value())];
            s.valor = s.pendente ? s.valor + valor : valor;
            s.pendente = true;
            return;
        }
        m_indice.insert(chave, qsizetype(m_saidas.size()));
        m_saidas.push_back({id, fonte, valor, !m_saidas.empty()});
        if (m_saidas.size() == 1)
            grava(run, m_saidas.front().id, fonte, valor);
    }
    void grava(GenerationRun& run) const {
        for (const Saida& s : m_saidas)
            if (s.pendente)
                grava(run, s.id, s.fonte, s.valor);
    }

  private:
    struct Saida {
        IdentidadeConta id;
        QString fonte;
        Decimal valor;
        bool pendente = true;  // not handed over yet
    };
    static void grava(GenerationRun& run, const IdentidadeConta& id, const QString& fonte,
                      const Decimal& valor) {
        run.registries().GravarARQ_FR_Comparativo(run, QString(), QString(), id, fonte, QStringLiteral("SAI"),
                                                  QStringLiteral("OPS"), valor);
    }
    std::vector<Saida> m_saidas;
    QHash<QString, qsizetype> m_indice;
};

void gravaMovimentos(GenerationRun& run, Leituras& leituras, const Ordem& o, SaidasDoComparativo& saidas) {
    const RunContext& ctx = run.ctx();
    const QString& tipo = o.tipo;
    const QList<Movimento> movimentos = leituras.movimentos(tipo, o.chave);
    for (const Movimento& m : movimentos) {
        run.setDescrREG(o.descricoes->r12);
        const IdentidadeConta id = VerificaTipoContaCorrente(run, m.c->tipoConta, m.c->empresa, m.c->banco,
                                                             m.c->agencia, m.c->conta);
        Decimal valorDocumento;
        switch (ordens::valorDocumento(m.c->tipoConta, m.nrDocumento)) {
            case ordens::ValorDocumento::Caixa:
                valorDocumento = leituras.totalCaixa();
                break;
            case ordens::ValorDocumento::Cheque:
                valorDocumento = leituras.totalCheque(tipo, ordens::chequeDoDocumento(m.nrDocumento));
                break;
            case ordens::ValorDocumento::Ordem:
                // The order's total once for each split of the movement.
                valorDocumento = Decimal::fromInt(m.linhas) * leituras.totalOrdem(tipo, o.chave);
                break;
        }
        const BlocoFormatado movimento =
            run.formata(kMovimento, {ctx.unidade, id.banco, id.agencia, id.contaCor, id.digVerif,
                                     id.tipoConta, ordens::numeroDocumento(m.nrDocumento)});
        run.GravaRegistro(kReg12,
                          {o.cabeca, movimento, m.c->tipoDocumento, valorDocumento, m.emissao, m.associado});

        run.setDescrREG(o.descricoes->r13);
        VerificaFonteRecurso(run, m.c->fonte, m.c->conta);
        if (o.tipoOp != ordens::kOrdemExtra)
            saidas.soma(run, id, m.c->fonte, m.associado);
        run.GravaRegistro(kReg13, {o.cabeca, movimento, m.c->fonte, m.associado});
    }
}

// Records 14: the order's retentions.
void gravaRetencoes(GenerationRun& run, Leituras& leituras, const Ordem& o) {
    run.setDescrREG(o.descricoes->r14);
    const QList<Retencao> retencoes =
        leituras.retencoes(o.tipo).value(o.tipo == u"EX" ? Chave{o.chave.first, 0} : o.chave);
    for (const Retencao& r : retencoes)
        run.GravaRegistro(kReg14, {o.cabeca, r.tipo, o.extra, ordens::descricaoRetencao(r.tipo), r.valor});
}

}  // namespace

void ANEXO_II_OPS(GenerationRun& run) {
    if (!run.Criar_Arquivo(kOps))
        return;
    const RunContext& ctx = run.ctx();

    run.setDescrREG(QStringLiteral("10 - Detalhamento das Ordens de Pagamento"));
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    Leituras leituras(run, tx);
    verificaCheques(run, leituras, tx);
    OrdensDoMes ordensDoMes(leituras);

    std::map<QString, Descricoes> descricoes;
    SaidasDoComparativo saidas;
    LinhaOrdem l;
    while (ordensDoMes.proxima(l)) {
        Ordem o;
        o.tipo = l.texto(LinhaOrdem::TIPO);
        auto d = descricoes.find(o.tipo);
        if (d == descricoes.end())
            d = descricoes.emplace(o.tipo, descricoesDoTipo(o.tipo)).first;
        o.descricoes = &d->second;
        run.setDescrREG(o.descricoes->r10);
        verificaOrdem(run, l);

        o.tipoOp = l.texto(LinhaOrdem::TIPOOP);
        o.nempg = l.valorDe(LinhaOrdem::NROEMPENHO);
        o.nroOp = l.valorDe(LinhaOrdem::NROOP);
        o.chave = {o.nroOp.toLongLong(), o.nempg.toLongLong()};
        o.valor = l.valor;
        const bool extraOrcamentaria = o.tipoOp == ordens::kOrdemExtra;
        const QDate inscricao = l.valorDe(LinhaOrdem::DTINSCRICAO).toDate();
        const QString dataInscricao = o.tipo == u"EX"       ? QStringLiteral("00000000")
                                      : inscricao.isValid() ? dateText(inscricao)
                                                            : QString();
        const QString especificacao =
            funcoes::TiraEnter(l.valorDe(LinhaOrdem::ESPECIFICACAOOP).toString()).trimmed().left(200);
        QString nroEmpenho = l.texto(LinhaOrdem::NROEMPENHO);
        o.extra = QStringLiteral("0");
        if (extraOrcamentaria) {
            nroEmpenho = QStringLiteral("0");
            o.extra = l.texto(LinhaOrdem::NREXTRAORCAMENTARIA);
            if (const std::optional<QVariant> para = leituras.numeroExtra(o.extra))
                o.extra = para->toString().trimmed();
        }

        const QString cpfCnpj = l.valorDe(LinhaOrdem::CPFCNPJ).toString();
        liquidacoes::verificaCredor(run, cpfCnpj,
                                    QStringLiteral("Nº da Ordem Pagto: \"") + o.nroOp.toString() + u'"',
                                    kOrdemDePagamento);
        if (inscricao.isValid() && inscricao.year() < kAnoDotacaoAtual)
            VerificaDotacao(run, o.nempg, l.texto(LinhaOrdem::NROEMPENHO));

        // A carried-over commitment keeps its own court unit.
        const QString unidade = l.valorDe(LinhaOrdem::CODUNI_MS).isNull() ? funcoes::StrZero(ctx.unidade, 2)
                                                                          : l.texto(LinhaOrdem::CODUNI_MS);
        const BlocoFormatado classificacao =
            run.formata(empenhos::classificacao(),
                        {l.texto(LinhaOrdem::CODPROGRAMA), ctx.orgao, o.tipo == u"RE" ? unidade : ctx.unidade,
                         l.texto(LinhaOrdem::CODFUNCAO), l.texto(LinhaOrdem::CODSUBFUNCAO),
                         l.texto(LinhaOrdem::NATUREZAACAO), l.texto(LinhaOrdem::NROPROJATIV),
                         l.texto(LinhaOrdem::ELEMENTODESPESA), l.texto(LinhaOrdem::SUBELEMENTO)});
        const BlocoFormatado empenho = run.formata(liquidacoes::cabecaDespesa(), {classificacao, nroEmpenho});
        o.cabeca = run.formata(ordens::cabecaOrdem(), {empenho, o.nroOp});
        run.GravaRegistro(
            kReg10, {o.cabeca, o.tipoOp, dataInscricao, l.valorDe(LinhaOrdem::DTEMISSAO), o.valor,
                     l.texto(LinhaOrdem::NOMECREDOR), empenhos::tipoCredor(l.valorDe(LinhaOrdem::CODTIP)),
                     cpfCnpj.trimmed(), especificacao, l.texto(LinhaOrdem::CPFRESPOP),
                     l.texto(LinhaOrdem::NOMERESPOP), o.extra});
        if (ctx.options.gerarPlanoConta)
            run.registries().GravaLNC(run, CriterioLnc::ordemPagamento(o.nroOp), QStringLiteral("10"), 60);
        run.clearVsLinha();

        if (!extraOrcamentaria)
            gravaLiquidacoes(run, leituras, o);
        gravaMovimentos(run, leituras, o, saidas);
        gravaRetencoes(run, leituras, o);
        run.avancaProgresso();
    }
    tx.commit();
    saidas.grava(run);
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
