// OPS: the payment orders paid in the month, of three kinds: budget orders of the exercise's
// commitments (OR), orders of carried-over commitments (RE) and extra-budgetary orders (EX); each
// with the liquidations it pays, its bank movements and their sources, and its retentions.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/budget/OrdensPagamento.h"
#include "generator/budget/PagamentosDoMes.h"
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

}  // namespace

namespace ops {

// --- queries ---------------------------------------------------------------------------------

const QString kDesconto = QStringLiteral("(%1.CHEQN <> 'DESCONTO' OR %1.CHEQN IS NULL)");
const QString kPagamentos = QStringLiteral(
    "FROM RATEIO_PAGAMENTO A INNER JOIN ORDPAG O ON O.ORDPG = A.ORDPG "
    "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP ");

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

}  // namespace ops

namespace {

using namespace ops;

// --- the writer ------------------------------------------------------------------------------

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