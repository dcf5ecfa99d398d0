// ALQ: the annulments of liquidations in the month, of three kinds: ordinary (OR), by an annulling
// commitment (DA) and of carried-over commitments (RE); each with its sources and its documents.
#include "generator/budget/BudgetWriters.h"
#include "generator/budget/Empenhos.h"
#include "generator/budget/Liquidacoes.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/ValorGuardado.h"
#include "generator/registries/ChaveLnc.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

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
// Carried-over annulments are on fichas of the exercise (EXTRA 'N') of the carried-over ledger:
// only when the entity has such a ficha is each row joined to the list of kinds; otherwise a row is
// of one kind, by its commitment's (the list cost a third of the reads).
// One row per liquidation row an annulment takes, its values (A.VADEM and the liquidation's VADEM)
// unsummed: the program sums and orders the annulments (Mes), as the base's grouping of the month's
// rows held a sort of them all in the process.
QString anulacoesSql(const QString& filtro, bool fichaDeRestos) {
    const QString k = fichaDeRestos ? QStringLiteral("K.TIPO")
                                    : QStringLiteral("CASE WHEN B.TPEM = 'DA' THEN 'DA' ELSE 'OR' END");
    const auto porTipo = [&k](const char* tipo, const char* seTipo, const char* senao) {
        return QStringLiteral("CASE %1 WHEN '%2' THEN %3 ELSE %4 END")
            .arg(k, QLatin1StringView(tipo), QLatin1StringView(seTipo), QLatin1StringView(senao));
    };
    const auto restos = [&porTipo](const char* anterior, const char* ficha) {
        return porTipo("RE", anterior, ficha);
    };
    const auto anulacao = [&porTipo](const char* anulador, const char* proprio) {
        return porTipo("DA", anulador, proprio);
    };
    return QStringLiteral("SELECT ") + k + QStringLiteral(" AS TIPO, ") +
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
           QStringLiteral(" AS NUMSUBANULACAO, A.VADEM AS VADEMANULACAO, ") +
           anulacao("VV.VADEM", "E.VADEM") +
           QStringLiteral(
               " AS VADEMLIQUIDADO "
               "FROM VIEWLIQ A LEFT JOIN DESPES B ON B.PKEMP = A.PKEMP LEFT JOIN DESDIS C ON C.FICHA = "
               "B.FICHA ") +
           (fichaDeRestos
                // The kinds each annulment row is of, joined after it (an outer join keeps that
                // order): the month is read once for all three.
                ? QStringLiteral(
                      "LEFT JOIN (SELECT 'DA' AS TIPO FROM RDB$DATABASE UNION ALL SELECT 'OR' FROM "
                      "RDB$DATABASE UNION ALL SELECT 'RE' FROM RDB$DATABASE) K ON C.EXTRA = 'N' AND (K.TIPO "
                      "= "
                      "'OR' AND B.TPEM <> 'DA' OR K.TIPO = 'DA' AND B.TPEM = 'DA' OR K.TIPO = 'RE' AND "
                      "C.BALCO "
                      "LIKE '3211%') ")
                : QString()) +
           QStringLiteral(
               "LEFT JOIN DESPES BB ON %2 <> 'OR' AND BB.PKEMP = B.PKEMPA "
               "LEFT JOIN VIEWLIQ E ON %2 <> 'DA' AND E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA "
               "LEFT JOIN VIEWLIQ VV ON %2 = 'DA' AND VV.PKEMP = BB.PKEMP "
               "WHERE C.EMPRESA = ? AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS "
               "NUMERIC(14,2)) <> 0 "
               "AND A.DATAE BETWEEN ? AND ? %1 AND %3 AND (%2 = 'OR' OR BB.PKEMP IS NOT NULL) "
               "AND (%2 = 'DA' AND VV.DATAE + 0 BETWEEN ? AND ? OR %2 <> 'DA' AND E.DATAE BETWEEN ? "
               "AND ?)")
               .arg(filtro, k,
                    fichaDeRestos ? QStringLiteral("K.TIPO IS NOT NULL")
                                  : QStringLiteral("C.EXTRA = 'N' AND B.TPEM IS NOT NULL"));
}

// Whether one of the entity's fichas of the exercise is of the carried-over ledger.
const QString kFichaDeRestos = QStringLiteral(
    "SELECT COUNT(*) FROM DESDIS C WHERE C.EMPRESA = ? AND C.EXTRA = 'N' AND C.BALCO LIKE '3211%'");

// Annulments per group: the details of a group of annulments are read together, by the keys of its
// annulment rows (each list this long, padded with its last key, so that each query is prepared
// once; longer lists cost more in this engine).
constexpr int kLote = 16;

// The key an annulment's details are found by, first in every detail row: the annulment row's
// commitment key, the number of the liquidation it annuls and the commitment's number.
const QString kChaveDetalhe = QStringLiteral(
    "SELECT A.PKEMP AS CHAVE_PKEMP, COALESCE(A.NUMSUBA, 1) AS CHAVE_NUMSUBA, B.NEMPG AS CHAVE_NEMPG, ");

// The sources of funds of a group's annulments, found by the annulment row's commitment key and the
// number of the liquidation it annuls (with the commitment's number the annulment names). An
// ordinary annulment takes the liquidated value of that liquidation.
QString fontesSql(bool ordinaria) {
    return kChaveDetalhe +
           QStringLiteral(
               "C.FONGRUPO||C.FONCODIGO||C.VINGRUPO AS CODFONTRECURSOS, "
               "CAST(SUM(A.VADEM) * -1 AS NUMERIC(14,2)) AS VLANULADO, "
               "CAST(COALESCE(SUM(%1.VADEM), SUM(A.VADEM) * -1) AS NUMERIC(14,2)) AS VLLIQUIDADO "
               "FROM VIEWLIQ A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = "
               "B.FICHA "
               "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA LEFT JOIN VIEWLIQ E ON E.PKEMP = B.PKEMPA ")
               .arg(ordinaria ? QStringLiteral("G") : QStringLiteral("E")) +
           (ordinaria ? QStringLiteral("LEFT JOIN VIEWLIQ G ON G.PKEMP = B.PKEMP AND G.NUMSUB = A.NUMSUBA ")
                      : QString()) +
           QStringLiteral(
               "WHERE C.EMPRESA = ? AND A.PKEMP IN (%1) "
               "AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 "
               "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
               .arg(GenerationRun::inMarkers(kLote));
}

// The fiscal documents of a group's annulments, found as their sources. The liquidation annulled
// (G) gives the kind of document; the invoices are those of the annulment row, or of the commitment
// annulled. An annulment's documents by invoice number, series and key, then as they are grouped.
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
    return kChaveDetalhe +
           QStringLiteral(
               "E.INSMF, E.CODTIP, E.INEST, E.NIM, E.CEP, E.UF, E.NOME, G.DOC, "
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
               "WHERE C.EMPRESA = ? AND A.PKEMP IN (%2) "
               "AND CAST(A.VADEM AS NUMERIC(14,2)) < 0 AND CAST(B.VADEM AS NUMERIC(14,2)) <> 0 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 "
               "ORDER BY 1, 2, 3, 13, 14, 12, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20")
               .arg(nota, GenerationRun::inMarkers(kLote));
}

using empenhos::Linha;

// The month's annulments, from their rows as read, summed and in the file's order: by kind,
// commitment number, liquidation annulled (key and number), annulment and liquidation dates and the
// annulment row's key, nulls first. Those columns name one annulment (the others follow from them),
// and its rows (one per liquidation row it takes) are summed into one. Each row's columns are put
// aside on disk; only its key and values are kept.
namespace alq {

// The columns that order and name an annulment, after its kind.
constexpr std::array<const char*, 7> kChave{"NROEMPENHO",   "PKEMP",         "NUMSUBA",       "DTANULACAO",
                                            "DTLIQUIDACAO", "PKEMPANULACAO", "NUMSUBANULACAO"};
// The columns an annulment is written by (the first 20 of the query), and its two sums.
constexpr int kColunas = 20;

struct Anulacao {
    std::array<qint32, kChave.size()> chave{};
    quint8 nulos = 0;  // bit i: chave[i] is null
    char tipo = 0;
    bool semAnulado = true, semLiquidado = true;
    TextSpool::Ref registro;  // also the order read
    Decimal anulado, liquidado;
};
// The file's order (0: the same annulment).
int compara(const Anulacao& a, const Anulacao& b) {
    if (a.tipo != b.tipo)
        return a.tipo < b.tipo ? -1 : 1;
    for (size_t i = 0; i < kChave.size(); ++i) {
        const bool na = a.nulos >> i & 1, nb = b.nulos >> i & 1;
        if (na != nb)
            return na ? -1 : 1;
        if (!na && a.chave[i] != b.chave[i])
            return a.chave[i] < b.chave[i] ? -1 : 1;
    }
    return 0;
}
// The file's order, then the order read: the rows of one annulment follow one another.
bool antes(const Anulacao& a, const Anulacao& b) {
    if (const int r = compara(a, b); r != 0)
        return r < 0;
    if (a.registro.block != b.registro.block)
        return a.registro.block < b.registro.block;
    return a.registro.offset < b.registro.offset;
}

class Mes {
  public:
    // Reads the cursor of the month's annulment rows to its end.
    explicit Mes(db::Statement& q) {
        for (int i = 0; i < kColunas; ++i)
            m_nomes << q.column(i).alias.toUpper().toLatin1();
        const int colTipo = empenhos::coluna(q, "TIPO");
        std::array<int, kChave.size()> col{};
        for (size_t i = 0; i < kChave.size(); ++i)
            col[i] = empenhos::coluna(q, kChave[i]);
        const int colAnulado = empenhos::coluna(q, "VADEMANULACAO");
        const int colLiquidado = empenhos::coluna(q, "VADEMLIQUIDADO");
        QByteArray registro;
        while (q.next()) {
            Anulacao a;
            const QVariant& tipo = q.value(colTipo);
            a.tipo = tipo.isNull() ? char(0) : char(tipo.toString().at(0).unicode());
            for (size_t i = 0; i < kChave.size(); ++i) {
                const QVariant& v = q.value(col[i]);
                if (v.isNull())
                    a.nulos |= quint8(1u << i);
                else
                    a.chave[i] = v.typeId() == QMetaType::QDate ? qint32(v.toDate().toJulianDay())
                                                                : qint32(v.toLongLong());
            }
            if (const QVariant& v = q.value(colAnulado); !v.isNull()) {
                a.anulado = empenhos::decimalDe(v);
                a.semAnulado = false;
            }
            if (const QVariant& v = q.value(colLiquidado); !v.isNull()) {
                a.liquidado = empenhos::decimalDe(v);
                a.semLiquidado = false;
            }
            registro.clear();
            for (int i = 0; i < kColunas; ++i)
                valorGuardado::grava(registro, q.value(i));
            a.registro = m_spool.append(registro);
            m_anulacoes.push_back(a);
        }
        std::sort(m_anulacoes.begin(), m_anulacoes.end(), antes);
    }

    // The next annulment in the file's order, its columns by name; false after the last.
    bool proxima(empenhos::Complemento& linha) {
        if (m_proxima >= m_anulacoes.size())
            return false;
        const Anulacao& primeira = m_anulacoes[m_proxima];
        Decimal anulado, liquidado;
        bool semAnulado = true, semLiquidado = true;
        for (; m_proxima < m_anulacoes.size() && compara(m_anulacoes[m_proxima], primeira) == 0;
             ++m_proxima) {
            const Anulacao& a = m_anulacoes[m_proxima];
            if (!a.semAnulado) {
                anulado += a.anulado;
                semAnulado = false;
            }
            if (!a.semLiquidado) {
                liquidado += a.liquidado;
                semLiquidado = false;
            }
        }
        linha.clear();
        linha.reserve(kColunas + 2);
        const QByteArray b = m_spool.bytes(primeira.registro);
        const char* p = b.constData();
        for (int i = 0; i < kColunas; ++i)
            linha.append({m_nomes[i], valorGuardado::le(p, b.constData() + b.size())});
        // CAST(SUM(A.VADEM) * -1 AS NUMERIC(14,2)) and CAST(SUM(liquidated) AS NUMERIC(14,2)).
        linha.append({QByteArrayLiteral("VLLIQUIDADOANULADO"),
                      semAnulado ? QVariant() : QVariant::fromValue((-anulado).rescaled(2))});
        linha.append({QByteArrayLiteral("VLLIQUIDADO"),
                      semLiquidado ? QVariant() : QVariant::fromValue(liquidado.rescaled(2))});
        return true;
    }

  private:
    QList<QByteArray> m_nomes;
    TextSpool m_spool;
    std::vector<Anulacao> m_anulacoes;
    size_t m_proxima = 0;
};

}  // namespace alq

// The key of an annulment's detail rows: commitment key, liquidation annulled, commitment number.
struct ChaveDetalhe {
    qint64 pkemp = 0, numsuba = 0, nempg = 0;
    bool operator==(const ChaveDetalhe&) const = default;
};
size_t qHash(const ChaveDetalhe& k, size_t seed = 0) {
    return qHashMulti(seed, k.pkemp, k.numsuba, k.nempg);
}
// The key of three values; none when one is null (no "=" takes it).
std::optional<ChaveDetalhe> chaveDetalhe(const QVariant& pkemp, const QVariant& numsuba,
                                         const QVariant& nempg) {
    if (pkemp.isNull() || numsuba.isNull() || nempg.isNull())
        return std::nullopt;
    return ChaveDetalhe{pkemp.toLongLong(), numsuba.toLongLong(), nempg.toLongLong()};
}

// The rows of one detail query for a group of annulments, in the query's order, by their key.
class Tabela {
  public:
    // A row, its columns by name.
    class Registro {
      public:
        Registro(const Tabela& t, qsizetype linha) : m_tabela(&t), m_linha(linha) {}
        QVariant valor(const char* nome) const {
            const int i = m_tabela->m_colunas->columnIndex(QString::fromLatin1(nome));
            return m_tabela->m_valores[m_linha * m_tabela->m_largura + i];
        }
        QString texto(const char* nome) const { return valor(nome).toString().trimmed(); }
        Decimal decimal(const char* nome) const { return empenhos::decimalDe(valor(nome)); }

      private:
        const Tabela* m_tabela;
        qsizetype m_linha;
    };

    void le(db::Statement& q) {
        m_colunas = &q;
        m_largura = q.columnCount();
        m_valores.clear();
        m_indice.clear();
        while (q.next()) {
            const qsizetype linha = qsizetype(m_valores.size()) / m_largura;
            for (int i = 0; i < m_largura; ++i)
                m_valores.push_back(q.value(i));
            if (const auto k = chaveDetalhe(q.value(0), q.value(1), q.value(2)))
                m_indice[*k].append(linha);
        }
        q.close();
    }
    QList<Registro> linhas(const std::optional<ChaveDetalhe>& chave) const {
        QList<Registro> out;
        if (!chave)
            return out;
        const auto it = m_indice.constFind(*chave);
        if (it != m_indice.cend())
            for (const qsizetype linha : *it)
                out.append(Registro(*this, linha));
        return out;
    }

  private:
    const db::Statement* m_colunas = nullptr;
    int m_largura = 0;
    std::vector<QVariant> m_valores;
    QHash<ChaveDetalhe, QList<qsizetype>> m_indice;
};
using Registro = Tabela::Registro;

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
Documento documento(const Registro& d, const QString& tipo) {
    const auto texto = [&d](const char* coluna) { return d.texto(coluna); };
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
void gravaDocumentos(GenerationRun& run, const QList<Registro>& documentos, const BlocoFormatado& cabeca,
                     const Linha& l, const QString& ref) {
    for (const Registro& d : documentos) {
        const auto texto = [&d](const char* coluna) { return d.texto(coluna); };
        const QString tipo = liquidacoes::tipoDocumentoFiscal(texto("DOC"));
        const Documento doc = documento(d, tipo);
        const Decimal anulado = d.decimal("VLANULADO");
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
        run.GravaRegistro(kReg12,
                          {cabeca, tipo, doc.numero, doc.serie, l.valor("DTLIQUIDACAO"), anulado, cpfCnpj,
                           empenhos::tipoCredor(d.valor("CODTIP")), texto("INEST"), texto("NIM"),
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
    run.CdsAux().close();
    db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
    bool fichaDeRestos = false;
    {
        run.EcoSQL(kFichaDeRestos, {ctx.entidade()});
        db::Statement f(run.db(), kFichaDeRestos);
        f.execute(tx, {ctx.entidade()});
        fichaDeRestos = f.next() && f.value(0).toLongLong() > 0;
        f.close();
    }
    const QString sql = anulacoesSql(filtro, fichaDeRestos);
    run.EcoSQL(sql, params);
    db::Statement q(run.db(), sql);
    q.execute(tx, params);
    Detalhes detalhes(run);
    alq::Mes mes(q);

    // The annulments are read kLote at a time, the details of each group read together.
    QList<empenhos::Complemento> grupo;
    std::map<QString, Tabela> fontes, documentos;
    const auto leDetalhes = [&] {
        std::map<QString, QVariantList> chaves;  // the annulment rows' keys, by query
        for (const empenhos::Complemento& linha : grupo) {
            const Linha l(q, &linha, nullptr);
            const QString tipo = l.texto("TIPO");
            const QVariant pkemp = l.valor("PKEMPANULACAO");
            chaves[tipo == u"OR" ? QStringLiteral("F-OR") : QStringLiteral("F")] << pkemp;
            chaves[QStringLiteral("D-") + tipo] << pkemp;
        }
        fontes.clear();
        documentos.clear();
        for (auto& [consulta, lista] : chaves) {
            const QVariant ultima = lista.last();
            while (lista.size() < kLote)
                lista << ultima;
            const QVariantList valores = QVariantList{ctx.entidade()} + lista;
            const QString tipo = consulta.mid(2);
            if (consulta.startsWith(u'F'))
                fontes[consulta].le(detalhes.fontes(consulta == u"F-OR" ? QStringLiteral("OR") : QString())
                                        .executa(tx, valores));
            else
                documentos[tipo].le(detalhes.documentos(tipo).executa(tx, valores));
        }
    };
    const auto escreve = [&](const empenhos::Complemento& linha) {
        const Linha l(q, &linha, nullptr);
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

        const std::optional<ChaveDetalhe> chave =
            chaveDetalhe(l.valor("PKEMPANULACAO"), l.valor("NUMSUBANULACAO"), l.valor("NROEMPENHO"));
        run.setDescrREG(kRegistro11);
        for (const Registro& f :
             fontes[tipo == u"OR" ? QStringLiteral("F-OR") : QStringLiteral("F")].linhas(chave))
            run.GravaRegistro(kReg11, {cabeca, f.texto("CODFONTRECURSOS"), f.decimal("VLLIQUIDADO"),
                                       f.decimal("VLANULADO")});

        run.setDescrREG(kRegistro12);
        gravaDocumentos(run, documentos[tipo].linhas(chave), cabeca, l, ref);
        run.avancaProgresso();
    };
    const auto escreveGrupo = [&] {
        leDetalhes();
        for (const empenhos::Complemento& linha : grupo)
            escreve(linha);
        grupo.clear();
    };
    empenhos::Complemento linha;
    while (mes.proxima(linha)) {
        grupo.append(linha);
        if (grupo.size() == kLote)
            escreveGrupo();
    }
    if (!grupo.isEmpty())
        escreveGrupo();
    tx.commit();
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
