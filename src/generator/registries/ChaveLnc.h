#pragma once

// The journal-link table `CdsChaveLnc` and the month's journal rows `CdsGerarLnc`.
//
// A money writer that has just written a line standing for journal entries registers, for every
// journal row its criterion matches, the row's `Sequencia` with the file code and the first
// characters of the line; the journal-entry writer LNC asks for the link of each entry.
//
//   // EMP, right after the record 10 line (only while "Gerar Arquivos do Plano de Contas" is ticked):
//   run.registries().GravaLNC(run, CriterioLnc::empenho(q.value("PKEMP")), "04", 33);
//   // LNC:
//   const QString link = run.registries().Obter_Chave_Arquivo(sequencia);  // "00" when unlinked
//   const QString codigo = link.left(2), chave = link.mid(2);
//
// A criterion is put aside with its line's text as it is registered, and the criteria are matched
// on the journal when the links are first asked for (LNC, at its start): the month's journal is then
// read once, with LNC's own rows, and its rows put aside on disk by key field; only the rows of the
// field being matched are held, compactly and sorted by the field's value. A run without LNC does
// not read the journal. The links are kept in the order registered, each line's text once in a TextSpool,
// and looked up by `Sequencia`: LNC asks day by day, so at its first question each Sequencia's text
// is put aside by the day of its journal row, and each day's texts are then read once. A month of a
// large municipality stays small in memory.

#include "generator/engine/PilhasEmDisco.h"
#include "generator/engine/TextSpool.h"
#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace karvo::db {
class Connection;
class Statement;
class Transaction;
}  // namespace karvo::db

namespace karvo::generator {

class GenerationRun;

// Which journal rows a line stands for: one key field of the journal equal to a value (answered
// from a hash index), and, for some files, conditions on the row's event and key. Values are
// compared as the journal's column types (the integer 12 and the text "12" are one value).
class CriterioLnc {
  public:
    // REC: the revenue entry (" Receit = n").
    static CriterioLnc receita(const QVariant& nlanc);
    // AOC: the budget amendment (" DesAld = n").
    static CriterioLnc alteracaoOrcamentaria(const QVariant& nlanc);
    // EMP, ANL: the commitment's entries of the events 2.R... (" PKEmp = k AND Evento like '2.R%'").
    static CriterioLnc empenho(const QVariant& pkemp);
    // LQD: the commitment's entries of the 14 liquidation events whose key holds the commitment and
    // the liquidation number, "pkemp.numsub", as a whole: 12.1 is not found inside 12.10 or 112.1.
    static CriterioLnc liquidacao(const QVariant& pkemp, const QVariant& numsub);
    // ALQ: the commitment's entries of the events 3.R... whose key holds "pkemp.numsuba" as a whole.
    static CriterioLnc anulacaoLiquidacao(const QVariant& pkemp, const QVariant& numsuba);
    // OPS: the payment order (" OrdPgSeq = n").
    static CriterioLnc ordemPagamento(const QVariant& ordpgseq);
    // TRB: the account's entries of the event 3.R.058 (" Conta = c and Evento = '3.R.058'").
    static CriterioLnc transferencia(const QVariant& conta);

    // The event and key conditions of each kind of criterion.
    enum class Tipo : quint8 { Campo, Empenho, Liquidacao, AnulacaoLiquidacao, Transferencia };

    // The journal field found through the index, and its value.
    const QString& campo() const { return m_campo; }
    const QVariant& valor() const { return m_valor; }
    Tipo tipo() const { return m_tipo; }
    // The text a row's key must hold as a whole (empty: the key is not looked at).
    const QString& parteDaChave() const { return m_chave; }
    // Whether a row found through the index also meets the event and key conditions.
    bool aceita(const QString& evento, const QString& chave) const {
        return aceita(m_tipo, m_chave, evento, chave);
    }
    static bool aceita(Tipo tipo, const QString& parteDaChave, const QString& evento, const QString& chave);
    // Whether some criterion of the field can accept a row of the event; the same as a condition
    // of the journal's query (empty when any event can do).
    static bool eventoPossivel(const QString& campo, const QString& evento);
    static QString eventosPossiveisSql(const QString& campo);

  private:
    CriterioLnc(QString campo, QVariant valor, Tipo tipo = Tipo::Campo)
        : m_campo(std::move(campo)), m_valor(std::move(valor)), m_tipo(tipo) {}

    QString m_campo;
    QVariant m_valor;
    Tipo m_tipo;
    QString m_chave;
};

// Another reader of the month's journal (LNC's entries), fed by the links' one read of the month so
// that the base reads the month once. The read brings the rows of the links or of its condition,
// in the table's order; the reader keeps those its condition takes, tested as the base would.
// The read's own columns (ChaveLnc::colunasDoMes) come first, under their own names: a reader asks
// only for the others and may find any of them by name.
class LeitorDoDiario {
  public:
    virtual ~LeitorDoDiario() = default;
    // Its further columns of the journal (the table named C), and the condition of its rows (empty:
    // all).
    virtual QString colunas() const = 0;
    virtual QString condicao() const = 0;
    // Before the first row, in the read's transaction.
    virtual void comeca(db::Transaction& tx) = 0;
    // A row of the read, its columns from `primeira` on.
    virtual void linha(const db::Statement& q, int primeira) = 0;
};

// The reader that puts aside LNC's rows in the links' read of the month, so that the month is read
// once; null when the run writes no LNC. Registros::loadJournal joins it to the read; it is made
// with LNC's writing, in ledger/LNC.cpp.
std::unique_ptr<LeitorDoDiario> leitorDoLnc(GenerationRun& run);

// Whether `chave` holds `parte` as a whole: at the start or after a character that is not a digit,
// and at the end or before a character that is not a digit.
bool chaveContem(const QString& chave, const QString& parte);

class ChaveLnc {
  public:
    static QString fileName() { return QStringLiteral("CHAVE_LNC.XML"); }
    static QList<dataset::FieldDef> fields();
    // The journal columns the month's read always brings first, each under its own name (the key
    // fields of the criteria registered follow them).
    static const QStringList& colunasDoMes();

    ChaveLnc();
    ~ChaveLnc();

    // The link table recreated empty (start of every generation).
    void iniciar();
    // Opens the journal rows of the run's entity and month (`CdsGerarLnc`); the month is read when
    // links are first asked for, each key field's rows taken up as its criteria are matched (on the
    // run's connection, kept until fecharDiario).
    void carregarDiario(GenerationRun& run);
    // Drops the journal rows (end of the monthly writers), and the criteria not matched yet: nothing
    // asked for their links while the journal was open.
    void fecharDiario();
    // Has the month's read, when it happens, feed `leitor` too (until fecharDiario).
    void juntaLeitor(std::unique_ptr<LeitorDoDiario> leitor);
    // The reader given, once the month's read has fed it (the criteria registered so far are
    // matched now, which reads the month); null when no criterion was registered (the reader is
    // then no longer fed by a later read).
    std::unique_ptr<LeitorDoDiario> leitorAlimentado();

    // `GravaLNC`: a link `arquivo` + the first `tamanho` characters of the line just written
    // (VsLinha), blank-padded to 152, for every journal row the criterion matches. Nothing
    // happens while the journal rows are not loaded.
    void GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo, int tamanho);
    // `Obter_Chave_Arquivo`: the first link registered for the journal row, or "00".
    QString Obter_Chave_Arquivo(const QVariant& sequencia);
    // Saves the link table as CHAVE_LNC.XML in `folder`, row by row; throws dataset::DataPacketError.
    void salvar(const QString& folder);

    // The links registered.
    qsizetype vinculos();
    // The link table as a dataset of fields(), made at each call (for inspection; the run keeps
    // the links compactly).
    dataset::DataSet& CdsChaveLnc();

  private:
    struct Diario;
    struct PorDia;
    // A criterion registered and not matched yet, with where its texts are.
    struct Pedido {
        qint64 valor;            // the integer value (not CONTA)
        TextSpool::Ref texto;    // the link's text, in m_textos
        TextSpool::Ref conta;    // CONTA's value, in m_partes
        TextSpool::Ref parte;    // the text the key must hold, in m_partes
        quint8 pilha;            // the key field, as camposChave
        CriterioLnc::Tipo tipo;  // the event and key conditions
        bool nulo;               // a null value (not CONTA)
    };
    static constexpr qint64 kSemSequencia = std::numeric_limits<qint64>::min();
    // The text of link i; `emOrdem`: part of a reading of the links in order.
    QString chave(qsizetype i, bool emOrdem) const;
    QVariant sequencia(qsizetype i) const;
    // Matches the criteria registered and not matched yet, in the order registered.
    void casaPedidos();

    // The rows of the field asked for last: those with a value, and those without (read only when a
    // criterion of null value asks).
    const Diario* diario(const QString& campo, bool nulos);
    // The month's rows of the key fields asked for so far, put aside by field in one read of the
    // month (feeding the other reader the first time).
    void leMes();
    db::Connection* m_base = nullptr;  // the run's, while the journal is open
    bool m_diarioAberto = false;
    std::unique_ptr<PilhasEmDisco> m_mes;
    quint32 m_camposLidos = 0;    // the key fields (bits as camposChave) in m_mes
    quint32 m_camposPedidos = 0;  // and those criteria registered asked for
    std::unique_ptr<LeitorDoDiario> m_leitor;
    bool m_leitorAlimentado = false;
    QVariantList m_periodo;  // entity, first and last day of the month
    std::unique_ptr<Diario> m_diario;
    std::unique_ptr<Diario> m_diarioNulos;
    // The criteria registered, and how many of them are matched.
    std::unique_ptr<RecordSpool<Pedido>> m_pedidos;
    std::unique_ptr<TextSpool> m_partes;
    qsizetype m_registrados = 0, m_casados = 0;
    // The links' texts go to a temporary file once past a megabyte.
    std::unique_ptr<TextSpool> m_textos;
    // Per link, in the order registered: its journal row's Sequencia and day of the month, and where
    // its text is (a line's text is kept once for all the rows it links).
    std::deque<qint64> m_vinculos;
    std::deque<quint8> m_dias;
    std::unique_ptr<RecordSpool<TextSpool::Ref>> m_refs;
    // The links ordered by Sequencia, then as registered, and each Sequencia's first text put aside
    // by day: made again at a lookup after new links.
    std::vector<quint32> m_porSequencia;
    std::unique_ptr<PorDia> m_porDia;
    void ordenaVinculos();
    std::unique_ptr<dataset::DataSet> m_tabela;
};

}  // namespace karvo::generator
