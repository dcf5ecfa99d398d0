#pragma once

// What LQD reads of a month and how it keeps it until written: the liquidations put aside as they
// are read, their commitments and invoices joined in memory, given back in the file's order.

#include "generator/engine/TextSpool.h"

#include <QHash>
#include <QVariant>
#include <array>
#include <deque>
#include <utility>
#include <vector>

namespace karvo::db {
class Statement;
}

namespace karvo::generator {

// The month's rows come in the order of the date index; the file wants them by kind, commitment
// number (none first), commitment and liquidation, and a liquidation's documents by invoice number,
// series, access key and the invoice's own series. Sorted by the database, the month's wide rows
// cost more than the rest of the read: each liquidation is put aside as one record in a temporary
// file, and only its narrow key is kept and sorted in memory.
namespace lqd {

// The columns of a liquidation, and those of each of its invoice rows, by their names in the query.
enum Coluna {
    Tipo,
    Programa,
    Funcao,
    SubFuncao,
    Natureza,
    NroProjAtiv,
    Elemento,
    SubElemento,
    CodUni,
    NroEmpenho,
    DtEmpenho,
    DtLiquidacao,
    Pkemp,
    Numsub,
    Codif,
    AutPoder,
    AutOrgao,
    AutUnidade,
    Especificacao,
    Fonte,
    Valor,
    Doc,
    NumeroDoc,
    Colunas
};
constexpr std::array<const char*, Colunas> kNomes{"TPLIQUIDACAO",
                                                  "CODPROGRAMA",
                                                  "CODFUNCAO",
                                                  "CODSUBFUNCAO",
                                                  "NATUREZAACAO",
                                                  "NROPROJATIV",
                                                  "ELEMENTODESPESA",
                                                  "SUBELEMENTO",
                                                  "CODUNI_MS",
                                                  "NROEMPENHO",
                                                  "DTEMPENHO",
                                                  "DTLIQUIDACAO",
                                                  "PKEMP",
                                                  "NUMSUB",
                                                  "CODIF",
                                                  "AUTPODER",
                                                  "AUTORGAO",
                                                  "AUTUNIDADE",
                                                  "ESPECIFICACAOLIQUIDACAO",
                                                  "CODFONTRECURSOS",
                                                  "VLLIQUIDADO",
                                                  "DOC",
                                                  "NUMERODOC"};
enum ColunaNota { Nota, Serie, Chave, SerieNota, ValorNota, ColunasNota };
constexpr std::array<const char*, ColunasNota> kNomesNota{"NOTA", "SERIE", "NFE_CHAVE_ACESSO", "SERIENOTA",
                                                          "VALORNOTA"};

// A ficha of the entity: the kinds its liquidations are written under, and its columns of kind 1
// (classification and authoriser) and its source of funds, by the liquidation's columns.
struct Ficha {
    bool exercicio = false, anterior = false;
    std::array<QVariant, Colunas> colunas;
};
// Where a record is put aside, in eight bytes (the last two free for its holder): a month's
// records are far under a block (a megabyte, 20 bits of offset) and 4 KB each (12 bits of size),
// and its blocks far under 65,536.
struct Lugar {
    quint32 inicioETamanho = 0;
    quint16 bloco = 0;
    Lugar() = default;
    explicit Lugar(const TextSpool::Ref& r)
        : inicioETamanho(r.offset << 12 | r.size), bloco(quint16(r.block)) {}
    TextSpool::Ref ref() const { return {bloco, inicioETamanho >> 12, inicioETamanho & 0xfff}; }
    bool operator<(const Lugar& o) const {
        return bloco != o.bloco ? bloco < o.bloco : inicioETamanho < o.inicioETamanho;
    }
};
// Where a liquidation stands in the file, and where its records are.
struct Entrada {
    qint32 nroEmpenho = 0;
    qint32 pkemp = 0;
    qint32 numsub = 0;
    // Its commitment's ficha, date (Julian day) and creditor; the other columns of its commitment
    // are put aside for kind 2 only.
    qint32 ficha = 0;
    qint32 dtEmpenho = 0;
    qint32 codif = 0;
    // Where its own columns are; also the order the month was read in (a Lugar's fields, so that
    // what follows takes the two bytes a Lugar leaves).
    quint32 inicioETamanho = 0;
    quint16 bloco = 0;
    // '1', '2', both ('3') until the liquidation is put under each; 0 without commitment or ficha.
    char tipo = 0;
    // Which of its commitment's columns are null.
    quint8 nulos = 0;
    enum : quint8 { SemEmpenho = 1, SemDtEmpenho = 2, SemCodif = 4 };
    bool semEmpenho() const { return nulos & SemEmpenho; }
    Lugar registro() const {
        Lugar l;
        l.inicioETamanho = inicioETamanho;
        l.bloco = bloco;
        return l;
    }
    void setRegistro(const Lugar& l) {
        inicioETamanho = l.inicioETamanho;
        bloco = l.bloco;
    }
};
static_assert(sizeof(Entrada) == 32);

// A liquidation read back: its columns, and its invoice rows in the order of the file.
struct Liquidacao {
    std::array<QVariant, Colunas> v;
    std::vector<std::array<QVariant, ColunasNota>> notas;
    const QVariant& valor(Coluna c) const { return v[size_t(c)]; }
    QString texto(Coluna c) const { return v[size_t(c)].toString().trimmed(); }
    // By name, as the classification asks.
    QString texto(const char* nome) const {
        for (size_t i = 0; i < kNomes.size(); ++i)
            if (std::strcmp(kNomes[i], nome) == 0)
                return v[i].toString().trimmed();
        return {};
    }
};

// The entity's fichas (kFichas's rows) by number.
QHash<qint64, Ficha> leFichas(db::Statement& q);

// The liquidations of the month, put aside as they are read and given back in the file's order.
// Their commitments and invoices are read by ranges of the commitment key, each range once.
class Mes {
  public:
    // `fichas`: the entity's, by number, kept for the reading back.
    explicit Mes(const QHash<qint64, Ficha>& fichas) : m_fichas(fichas) {}

    // Reads the cursor of the month's liquidations to its end.
    void leLiquidacoes(db::Statement& q);

    // The ranges of commitment keys (first, last) that hold the month's liquidations.
    std::vector<std::pair<qint32, qint32>> faixas() const;

    // Reads the commitments of a range: each gives its liquidations their kinds and number.
    void leEmpenhos(db::Statement& q);

    // Reads the invoices of a range, keeping those of the month's liquidations.
    void leNotas(db::Statement& q);

    // After the commitments and invoices: the liquidations under each of their kinds, in the file's
    // order.
    void ordena();

    // The next liquidation in the file's order; false after the last.
    bool proxima(Liquidacao& l);

  private:
    // An invoice of one of the month's liquidations.
    struct Nota {
        qint32 pkemp = 0, numsub = 0;
        Lugar registro;
    };
    // By key, a liquidation's invoices in the order they were read.
    static bool porChave(const Nota& a, const Nota& b) {
        if (a.pkemp != b.pkemp)
            return a.pkemp < b.pkemp;
        return a.numsub != b.numsub ? a.numsub < b.numsub : a.registro < b.registro;
    }
    static bool porLiquidacao(const Nota& a, const Nota& b) {
        return a.pkemp != b.pkemp ? a.pkemp < b.pkemp : a.numsub < b.numsub;
    }
    // The month's liquidations of a commitment (sorted by key).
    std::pair<std::deque<Entrada>::iterator, std::deque<Entrada>::iterator> daChave(qint32 pkemp);

    const QHash<qint64, Ficha>& m_fichas;
    // The liquidations' own records, the columns of kind 2 of their commitments and their invoices.
    TextSpool m_spool;
    // In blocks, not one array: a large month never holds a copy of its keys while they grow.
    std::deque<Entrada> m_entradas;
    // The invoices of the month's liquidations, and the columns of kind 2 of the commitments of
    // carried-over fichas (numsub 0), by key.
    std::deque<Nota> m_notas, m_anteriores;
    int m_colFicha = -1, m_colPkemp = -1, m_colNroEmpenho = -1, m_colDtEmpenho = -1, m_colCodif = -1;
    int m_colPkempNota = -1, m_colNumsubNota = -1;
    std::vector<int> m_colAnterior, m_colNota;
};

}  // namespace lqd
}  // namespace karvo::generator
