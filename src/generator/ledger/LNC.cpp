// LNC: the month's journal entries of the entity in the court's chart, each followed by its lines
// (one per account, attribute and side), every line carrying the court record its entry stands
// for. Written only while "Gerar Arquivos do Plano de Contas" is ticked; then LNC also saves the
// journal links of the run as CHAVE_LNC.XML beside the program.
//
// An entry is the month's journal rows of one key, event, date and entry type (in January first
// the rows without key and event, per date and type; in July first one opening entry that gathers
// January to June). Its number and history are those of its first row, its lines the sums of its
// own rows. The month's rows are read once through the date index and put aside by day on disk
// (by the journal links' read of the month, made as LNC starts when a writer before registered
// links, else by LNC); each day is then taken in row order and its entries written, so that a large month is
// never held in memory.
#include "generator/engine/GenerationRun.h"
#include "generator/engine/PacoteDeLinha.h"
#include "generator/engine/PilhasEmDisco.h"
#include "generator/engine/TextoDaBase.h"
#include "generator/ledger/LedgerWriters.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/registries/Registros.h"
#include "generator/validators/TabelasTce.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace karvo::generator {

using enum RetKind;

namespace {

constexpr int kLarguraConta = 30;
constexpr int kLarguraChave = 150;

// Record 10: the journal entry.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Tipo da Unidade"), N, 2),
                              campo(QStringLiteral("Número do Lançamento"), N, 13),
                              campo(QStringLiteral("Mês de Referência"), N, 2),
                              campo(QStringLiteral("Data do Lançamento"), DSBarra, 8),
                              campo(QStringLiteral("Tipo do Lançamento"), N, 1),
                              campo(QStringLiteral("Data do Registro"), DSBarra, 8),
                              campo(QStringLiteral("Histórico"), S, 1000),
                          }};
// Record 11: one account, attribute and side of the entry, with the court record it stands for.
const RecordLayout kReg11{"11",
                          {
                              campo(QStringLiteral("Tipo da Unidade"), N, 2),
                              campo(QStringLiteral("Número do Lançamento"), N, 13),
                              campo(QStringLiteral("Código da Conta"), N, kLarguraConta),
                              campo(QStringLiteral("Atributo da Conta"), N, 1),
                              campo(QStringLiteral("Natureza do Lançamento"), S, 1),
                              campo(QStringLiteral("Valor do Lançamento"), V, 13),
                              campo(QStringLiteral("Código do Arquivo"), N, 2),
                              campo(QStringLiteral("Chave do Arquivo"), S, kLarguraChave),
                              emBranco(822),
                          }};
const FileLayout kLnc{"LNC", {&kReg10, &kReg11}};

const QString kRegistro10 = QStringLiteral("10 – Lançamento Contábil");
const QString kRegistro11 = QStringLiteral("11 – Detalhamento do Lançamento Contábil");

const QString kEntidade = QStringLiteral("SELECT EMPRESA, TIPO_TCE FROM TABEMPRESA WHERE EMPRESA = ?");

// The accounts with a court account sent by the month, and their surplus indicator: the journal
// rows of other accounts are left out.
const QString kContasDoMes = QStringLiteral(
    "SELECT P.BALCO, P.IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE P "
    "WHERE P.CODIGO_TCE IS NOT NULL AND P.CODIGO_TCE <> '' AND ? >= P.ENVIADO_TCE");
// The month's journal rows of the entity through the date index, in the table's own order. Each
// day is put in row order by the writer: a sort of the month's rows with their histories in the
// base took longer than the read itself. January takes the rows without key and event too (its
// first entries), the other months only the rows with key or event (kComChave). Every column costs
// the base work on every row: the history comes whole (a SUBSTRING took more than the bytes it
// saved; the writer keeps its first kLarguraHistorico characters), and in the links' read only the
// columns it lacks are added.
const QStringList kColunasDoMes{
    QStringLiteral("SEQUENCIA"), QStringLiteral("DATAE"), QStringLiteral("CHAVE"),
    QStringLiteral("EVENTO"),    QStringLiteral("IE"),    QStringLiteral("BALCO"),
    QStringLiteral("DEBIT"),     QStringLiteral("CREDI"), QStringLiteral("DISCRI")};
constexpr int kLarguraHistorico = 1000;
const QString kComChave = QStringLiteral("C.CHAVE IS NOT NULL OR C.EVENTO IS NOT NULL");

// The columns as a select list of the table named C.
QString listaDeColunas(const QStringList& colunas) {
    return colunas.isEmpty() ? QString() : QStringLiteral("C.") + colunas.join(QStringLiteral(", C."));
}

// July's opening entry: every movement of the entity before the month on accounts with a court
// account (kContasDaAbertura), by account, attribute and side; its number and history are its
// first row without key and event. The movements are summed by account and side alone: the
// account's attribute is taken from the chart by the writer (a lookup per movement in the base
// took longer than the sums).
const QString kContasDaAbertura = QStringLiteral(
    "SELECT P.BALCO, P.IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE P WHERE P.CODIGO_TCE IS NOT NULL");
const QString kAbertura = QStringLiteral(
    "SELECT C.BALCO, "
    "CASE WHEN COALESCE(C.DEBIT, 0) <> 0 THEN 'D' WHEN COALESCE(C.CREDI, 0) <> 0 THEN 'C' END AS NATUREZA, "
    "SUM(COALESCE(C.DEBIT, 0)) AS DEBITO, SUM(COALESCE(C.CREDI, 0)) AS CREDITO "
    "FROM CONDIA_TCE C WHERE C.UG = ? AND C.DATAE < ? GROUP BY 1, 2");
const QString kPrimeiraDaAbertura = QStringLiteral(
    "SELECT FIRST 1 C.SEQUENCIA, SUBSTRING(C.DISCRI FROM 1 FOR 1000) AS HISTORICO "
    "FROM CONDIA_TCE C INNER JOIN CONPLA_TCE P ON P.BALCO = C.BALCO "
    "WHERE C.UG = ? AND C.DATAE < ? AND P.CODIGO_TCE IS NOT NULL AND C.CHAVE IS NULL AND C.EVENTO IS NULL "
    "ORDER BY C.DATAE, C.SEQUENCIA");

// `atributoConta`: the account's surplus indicator.
QString atributoConta(const QString& identificador) {
    if (identificador == u"F")
        return QStringLiteral("1");
    if (identificador == u"P")
        return QStringLiteral("2");
    return QStringLiteral("0");
}

Decimal decimal(const QVariant& value) {
    return funcoes::VarToDecimal(value);
}

// An account of the chart as the entries take it: its text (trimmed) and attribute, and the key
// its lines sort by within an entry (account, attribute, then side).
struct ContaDoLancamento {
    QString conta, atributo;
    QString ordem;   // conta + '\x1f' + atributo + '\x1f'
    QString codigo;  // the account as record 11 writes it
};

// One line of an entry: the sums of its rows of one account, attribute and side.
struct Linha {
    const ContaDoLancamento* conta;
    QChar lado;  // 'D', 'C', or null when the row moved neither side
    Decimal debito, credito;
};

struct Lancamento {
    QVariant numero;  // null: no first row (the number is written as zeros)
    QString historico;
    QDate data;
    QString tipo;
    // By account, attribute and side (debits before credits): sorted when written.
    std::vector<Linha> linhas;

    void soma(const ContaDoLancamento& conta, QChar lado, const Decimal& debito, const Decimal& credito) {
        auto l = std::find_if(linhas.begin(), linhas.end(),
                              [&](const Linha& x) { return x.lado == lado && x.conta == &conta; });
        if (l == linhas.end()) {
            linhas.push_back({&conta, lado, {}, {}});
            l = linhas.end() - 1;
        }
        l->debito += debito;
        l->credito += credito;
    }
    // The lines in the order of their account, attribute and side.
    void ordena() {
        const auto posicao = [](QChar lado) { return lado == u'D' ? 0 : lado == u'C' ? 1 : 2; };
        std::sort(linhas.begin(), linhas.end(), [&](const Linha& a, const Linha& b) {
            const int c = a.conta->ordem.compare(b.conta->ordem);
            return c != 0 ? c < 0 : posicao(a.lado) < posicao(b.lado);
        });
    }
};

// `natLancamento` of one journal row.
QChar ladoDaLinha(const Decimal& debito, const Decimal& credito) {
    if (!debito.isZero())
        return u'D';
    if (!credito.isZero())
        return u'C';
    return {};
}

// One journal row of the month as it is put aside: a fixed head, then the entry's key and the
// history (UTF-16). The entry's key is its type, then the key and the event each told null from
// empty, so that rows without key never meet rows whose key is blank.
struct CabecaDiario {
    qint32 comNumero;
    qint32 numero;
    qint32 conta;  // index in the writer's accounts
    qint32 escalaDebito, escalaCredito;
    qint32 tamanhoChave, tamanhoHistorico;  // in bytes
    qint64 debito, credito;                 // units
};

// The month's rows put aside by day (PilhasEmDisco), so that each day can be taken in row order
// without a sort of the whole month.
class DiasDoMes {
  public:
    explicit DiasDoMes(int dias) : m_pilhas(dias) {}

    void guarda(int dia, const CabecaDiario& cabeca, const QByteArray& chave, const QString& historico) {
        const qsizetype bytesHistorico = historico.size() * qsizetype(sizeof(QChar));
        CabecaDiario c = cabeca;
        c.tamanhoChave = qint32(chave.size());
        c.tamanhoHistorico = historico.isNull() ? -1 : qint32(bytesHistorico);
        Empacota(m_pilhas.pilha(dia))
            .numero(c)
            .bruto(chave)
            .bruto(QByteArrayView(reinterpret_cast<const char*>(historico.constData()), bytesHistorico));
        m_pilhas.guardou(dia);
    }

    // The day's rows in `linhas`, one after the other, in the order they were put aside (the day
    // is then forgotten).
    void dia(int dia, QByteArray& linhas) {
        m_pilhas.leTudo(dia, linhas);
        m_pilhas.esquece(dia);
    }

  private:
    PilhasEmDisco m_pilhas;
};

// A row of a day read back: its head and where its key and history lie.
struct LinhaDoDia {
    CabecaDiario cabeca;
    const char* chave;
    const char* historico;

    QByteArrayView chaveBytes() const { return {chave, cabeca.tamanhoChave}; }
    QString historicoTexto() const {
        if (cabeca.tamanhoHistorico < 0)
            return {};
        QString t(cabeca.tamanhoHistorico / qsizetype(sizeof(QChar)), Qt::Uninitialized);
        std::memcpy(t.data(), historico, size_t(cabeca.tamanhoHistorico));
        return t;
    }
};

using textoDaBase::semBrancosAoFim;

// The accounts of a chart query (account, surplus indicator) by the account without its trailing
// blanks, as the base compares texts.
QHash<QString, QString> leContas(GenerationRun& run, db::Transaction& tx, const QString& sql,
                                 const QVariantList& params) {
    QHash<QString, QString> contas;
    run.EcoSQL(sql, params);
    db::Statement q(run.db(), sql);
    q.execute(tx, params);
    while (q.next())
        contas.insert(semBrancosAoFim(q.value(0).toString()), q.value(1).toString().trimmed());
    return contas;
}

// The entries' accounts, each account and attribute once (a deque: lines point at them).
class ContasLnc {
  public:
    static constexpr qint32 kForaDoMes = -2;

    const ContaDoLancamento& operator[](qint32 indice) const { return m_contas[size_t(indice)]; }

    // The index of a journal account (BALCO as read) among the entries' accounts, or kForaDoMes
    // when the month sends no court account for it (`doMes`: kContasDoMes).
    qint32 doDiario(const QHash<QString, QString>& doMes, const QString& balco) {
        const auto conhecida = m_balcos.constFind(balco);
        if (conhecida != m_balcos.cend())
            return conhecida.value();
        const auto conta = doMes.constFind(semBrancosAoFim(balco));
        const qint32 indice =
            conta == doMes.cend() ? kForaDoMes : doLancamento(balco.trimmed(), atributoConta(conta.value()));
        m_balcos.insert(balco, indice);
        return indice;
    }
    // The index of an account and attribute among the entries' accounts (added when new).
    qint32 doLancamento(const QString& conta, const QString& atributo) {
        const QString ordem = conta + QChar(u'\x1f') + atributo + QChar(u'\x1f');
        const auto it = m_indice.constFind(ordem);
        if (it != m_indice.cend())
            return it.value();
        m_contas.push_back({conta, atributo, ordem, funcoes::ZerosDireita(conta, u'0', kLarguraConta)});
        const qint32 indice = qint32(m_contas.size()) - 1;
        m_indice.insert(ordem, indice);
        return indice;
    }

  private:
    std::deque<ContaDoLancamento> m_contas;
    QHash<QString, qint32> m_indice;
    QHash<QString, qint32> m_balcos;  // BALCO as read -> index, or kForaDoMes
};

// The month's journal rows LNC writes, put aside by day: those with key or event, and in January
// those without apart. Fed by the journal links' read of the month (LeitorDoDiario) when a writer
// before LNC asked for links, else by LNC's own read (le).
class DiarioLnc final : public LeitorDoDiario {
  public:
    explicit DiarioLnc(GenerationRun& run)
        : m_run(run),
          m_entidade(run.ctx().entidade()),
          m_dataIni(run.ctx().dataIni),
          m_dataFim(run.ctx().dataFim),
          m_janeiro(run.ctx().mes == u"01"),
          m_comChave(dias()) {
        if (m_janeiro)
            m_semChave.emplace(dias());
    }

    QString colunas() const override {
        QStringList outras;
        for (const QString& coluna : kColunasDoMes)
            if (!ChaveLnc::colunasDoMes().contains(coluna))
                outras << coluna;
        return listaDeColunas(outras);
    }
    QString condicao() const override { return m_janeiro ? QString() : kComChave; }
    void comeca(db::Transaction& tx) override {
        m_contasDoMes = leContas(m_run, tx, kContasDoMes, {m_run.ctx().mes});
    }
    void linha(const db::Statement& q, int /*primeira*/) override {
        // The columns by name, found once for the read.
        if (m_colunasDe != &q) {
            for (qsizetype i = 0; i < kColunasDoMes.size(); ++i) {
                m_colunas[size_t(i)] = q.columnIndex(kColunasDoMes[i]);
                if (m_colunas[size_t(i)] < 0)
                    throw std::logic_error("a leitura do diário não traz a coluna " +
                                           kColunasDoMes[i].toStdString());
            }
            m_colunasDe = &q;
        }
        const int cSeq = m_colunas[0], cData = m_colunas[1], cChave = m_colunas[2], cEvento = m_colunas[3],
                  cIe = m_colunas[4], cConta = m_colunas[5], cDebito = m_colunas[6], cCredito = m_colunas[7],
                  cHistorico = m_colunas[8];
        // kComChave as the base tests it: the read may bring rows of neither kind.
        const bool comChave = !q.isNull(cChave) || !q.isNull(cEvento);
        if ((!comChave && !m_janeiro) || q.isNull(cConta))
            return;
        // The account of the last row: the journal repeats a few accounts.
        const QString balco = q.value(cConta).toString();
        if (m_ultimaConta < 0 || balco != m_ultimoBalco) {
            m_ultimoBalco = balco;
            m_ultimaConta = m_contas.doDiario(m_contasDoMes, balco);
        }
        if (m_ultimaConta == ContasLnc::kForaDoMes)
            return;
        CabecaDiario c{};
        const QVariant& numero = q.value(cSeq);
        c.comNumero = numero.isNull() ? 0 : 1;
        c.numero = numero.isNull() ? 0 : numero.toInt();
        c.conta = m_ultimaConta;
        const Decimal debito = decimal(q.value(cDebito)), credito = decimal(q.value(cCredito));
        c.debito = debito.units();
        c.escalaDebito = debito.scale();
        c.credito = credito.units();
        c.escalaCredito = credito.scale();
        // Its room is kept from row to row.
        m_chave.resize(0);
        m_chave.append(char(tipoLancamento(q.value(cIe))));
        marca(m_chave, q, cChave);
        marca(m_chave, q, cEvento);
        (comChave ? m_comChave : *m_semChave)
            .guarda(int(m_dataIni.daysTo(q.value(cData).toDate())), c, m_chave,
                    q.value(cHistorico).toString().left(kLarguraHistorico));
    }

    // LNC's own read of the month, when the links' read did not happen.
    void le(db::Transaction& tx) {
        comeca(tx);
        const QString sql = QStringLiteral("SELECT ") + listaDeColunas(kColunasDoMes) +
                            QStringLiteral(" FROM CONDIA_TCE C WHERE C.UG = ? AND C.DATAE BETWEEN ? AND ?") +
                            (m_janeiro ? QString() : QStringLiteral(" AND (") + kComChave + u')');
        const QVariantList params{m_entidade, m_dataIni, m_dataFim};
        m_run.EcoSQL(sql, params);
        db::Statement q(m_run.db(), sql);
        q.execute(tx, params);
        while (q.next())
            linha(q, 0);
    }
    // Whether it holds the rows of the run's entity and month.
    bool doMes(const RunContext& ctx) const {
        return m_entidade == ctx.entidade() && m_dataIni == ctx.dataIni && m_dataFim == ctx.dataFim;
    }

    ContasLnc& contas() { return m_contas; }
    // The rows of a day (0 the first of the month) with or without key, one after the other, in
    // the order read; the day is then forgotten.
    void dia(bool comChave, int dia, QByteArray& linhas) {
        (comChave ? m_comChave : *m_semChave).dia(dia, linhas);
    }

  private:
    int dias() const { return int(m_dataIni.daysTo(m_dataFim)) + 1; }

    // `tipoLancamento` of the journal's entry-kind code, as its digit.
    static char tipoLancamento(const QVariant& ie) {
        if (ie.isNull())
            return '3';
        const qint64 codigo = ie.toLongLong();
        if (codigo >= 0 && codigo <= 3)
            return '1';
        if (codigo >= 4 && codigo <= 32)
            return '2';
        return '3';
    }
    // A column of the entry's key, told null from empty text.
    static void marca(QByteArray& chave, const db::Statement& q, int coluna) {
        if (q.isNull(coluna)) {
            chave.append('N');
            return;
        }
        const QString v = q.value(coluna).toString();
        const qint32 n = qint32(v.size());
        chave.append('V');
        chave.append(reinterpret_cast<const char*>(&n), sizeof n);
        chave.append(reinterpret_cast<const char*>(v.constData()), v.size() * qsizetype(sizeof(QChar)));
    }

    GenerationRun& m_run;
    const QVariant m_entidade;
    const QDate m_dataIni, m_dataFim;
    const bool m_janeiro;
    QHash<QString, QString> m_contasDoMes;
    ContasLnc m_contas;
    DiasDoMes m_comChave;
    std::optional<DiasDoMes> m_semChave;
    QString m_ultimoBalco;
    qint32 m_ultimaConta = -1;
    QByteArray m_chave;
    // The read whose columns m_colunas holds (kColunasDoMes' positions).
    const db::Statement* m_colunasDe = nullptr;
    std::array<int, 9> m_colunas{};
};

// The month's rows the journal links' read put aside for LNC, or null when that read did not
// happen (no writer asked for links) or the registries keep none.
std::unique_ptr<DiarioLnc> diarioDosVinculos(GenerationRun& run) {
    auto* registros = dynamic_cast<Registros*>(&run.registries());
    if (!registros)
        return nullptr;
    std::unique_ptr<LeitorDoDiario> leitor = registros->chaveLnc().leitorAlimentado();
    auto* diario = dynamic_cast<DiarioLnc*>(leitor.get());
    if (!diario || !diario->doMes(run.ctx()))
        return nullptr;
    leitor.release();
    return std::unique_ptr<DiarioLnc>(diario);
}

class EscritorLnc {
  public:
    EscritorLnc(GenerationRun& run, db::Transaction& tx, DiarioLnc& diario, QString empresa, QString tipoTce)
        : m_run(run),
          m_tx(tx),
          m_diario(diario),
          m_empresa(std::move(empresa)),
          m_tipoTce(std::move(tipoTce)) {}

    // The entries of the month's rows with (comChave) or without key and event, day by day in
    // date and row order (the rows read and put aside by the journal).
    void lancamentosDoMes(bool comChave) {
        const RunContext& ctx = m_run.ctx();
        m_run.setTotalRegistros(ctx.dataFim.day());
        QDate dia;
        std::vector<Lancamento> doDia;
        QHash<QByteArrayView, qsizetype> porChave;
        std::vector<LinhaDoDia> linhas;
        int diasAvancados = 0;
        const auto fechaDia = [&](int ateDia) {
            for (Lancamento& l : doDia)
                grava(l, true);
            doDia.clear();
            for (; diasAvancados < ateDia; ++diasAvancados)
                m_run.avancaProgresso();
        };
        for (QDate data = ctx.dataIni; data <= ctx.dataFim; data = data.addDays(1)) {
            // The day's bytes stay while its entries are made: the keys point into them.
            m_diario.dia(comChave, int(ctx.dataIni.daysTo(data)), m_bytesDoDia);
            const QByteArray& bytes = m_bytesDoDia;
            if (bytes.isEmpty())
                continue;
            linhas.clear();
            for (Desempacota d(bytes); !d.fim();) {
                LinhaDoDia l;
                l.cabeca = d.numero<CabecaDiario>();
                l.chave = d.bruto(l.cabeca.tamanhoChave).data();
                l.historico = d.bruto(std::max(l.cabeca.tamanhoHistorico, 0)).data();
                linhas.push_back(l);
            }
            // Row order; rows without number first, as the base orders nulls. A journal numbered as
            // it is written comes so already.
            const auto antes = [](const LinhaDoDia& a, const LinhaDoDia& b) {
                if (!a.cabeca.comNumero || !b.cabeca.comNumero)
                    return !a.cabeca.comNumero && b.cabeca.comNumero;
                return a.cabeca.numero < b.cabeca.numero;
            };
            if (!std::is_sorted(linhas.begin(), linhas.end(), antes))
                std::stable_sort(linhas.begin(), linhas.end(), antes);
            fechaDia(dia.isValid() ? dia.day() : 0);
            dia = data;
            porChave.reserve(qsizetype(linhas.size()));
            for (const LinhaDoDia& linha : linhas) {
                auto it = porChave.constFind(linha.chaveBytes());
                if (it == porChave.constEnd()) {
                    Lancamento novo;
                    if (linha.cabeca.comNumero)
                        novo.numero = QVariant(int(linha.cabeca.numero));
                    novo.historico = linha.historicoTexto();
                    novo.data = data;
                    novo.tipo = kTipos[linha.chave[0] - '1'];
                    doDia.push_back(std::move(novo));
                    it = porChave.insert(linha.chaveBytes(), qsizetype(doDia.size()) - 1);
                }
                const Decimal debito(linha.cabeca.debito, linha.cabeca.escalaDebito);
                const Decimal credito(linha.cabeca.credito, linha.cabeca.escalaCredito);
                doDia[size_t(*it)].soma(m_diario.contas()[linha.cabeca.conta], ladoDaLinha(debito, credito),
                                        debito, credito);
            }
            // The keys point into the day's bytes.
            porChave.clear();
        }
        fechaDia(ctx.dataFim.day());
    }

    // July: one entry dated the first of the month, of type 1, with January to June by account.
    void abertura() {
        const RunContext& ctx = m_run.ctx();
        m_run.setTotalRegistros(1);
        const QVariantList params{ctx.entidade(), ctx.dataIni};
        const QHash<QString, QString> contas = leContas(m_run, m_tx, kContasDaAbertura, {});
        dataset::DataSet& linhas = m_run.CdsAux(2);
        m_run.ExecutaSQL(kAbertura, params, linhas);
        Lancamento l;
        bool algumaConta = false;
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            if (linhas.isNull(QStringLiteral("BALCO")))
                continue;
            const QString balco = linhas.asString(QStringLiteral("BALCO"));
            const auto conta = contas.constFind(semBrancosAoFim(balco));
            if (conta == contas.cend())
                continue;
            algumaConta = true;
            const QString natureza = linhas.asString(QStringLiteral("NATUREZA")).trimmed();
            ContasLnc& contasLnc = m_diario.contas();
            l.soma(contasLnc[contasLnc.doLancamento(balco.trimmed(), atributoConta(conta.value()))],
                   natureza == u"D"   ? QChar(u'D')
                   : natureza == u"C" ? QChar(u'C')
                                      : QChar(),
                   decimal(linhas.value(QStringLiteral("DEBITO"))),
                   decimal(linhas.value(QStringLiteral("CREDITO"))));
        }
        if (algumaConta) {
            l.data = ctx.dataIni;
            l.tipo = QStringLiteral("1");
            l.historico = QStringLiteral("-");
            dataset::DataSet& primeira = m_run.CdsAux(6);
            m_run.ExecutaSQL(kPrimeiraDaAbertura, params, primeira);
            if (!primeira.eof()) {
                l.numero = primeira.value(QStringLiteral("SEQUENCIA"));
                l.historico = primeira.asString(QStringLiteral("HISTORICO"));
            }
            grava(l, false);
        }
        m_run.avancaProgresso();
    }

  private:
    // tipoLancamento's codes, by the code's digit.
    inline static const QString kTipos[3] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

    // The unit type, checked against the organ-type file once, before the first entry.
    const QString& tipoUnidade() {
        if (!m_tipoUnidadeLido) {
            m_tipoUnidade = tabelasTce(m_run).BuscaOrgao(m_run, m_empresa, m_run.ctx().orgao, m_tipoTce);
            m_tipoUnidadeLido = true;
        }
        return m_tipoUnidade;
    }

    void grava(Lancamento& l, bool doMes) {
        m_run.setDescrREG(kRegistro10);
        const QString& tipo = tipoUnidade();
        // Entries of type 1 are dated the first day of their month.
        const QDate data = l.tipo == u"1" ? QDate(l.data.year(), l.data.month(), 1) : l.data;
        m_run.GravaRegistro(kReg10, {tipo, l.numero, m_run.ctx().mes, data, l.tipo, data, l.historico});

        const bool pede = doMes || !l.numero.isNull();
        const QString vinculo = pede ? m_run.registries().Obter_Chave_Arquivo(l.numero) : QString();
        // The file codes repeat: the last one is kept, not made again for every entry.
        const QStringView codigo = pede ? QStringView(vinculo).left(2) : QStringView(u"00");
        if (m_codigo.isNull() || codigo != m_codigo)
            m_codigo = codigo.toString();
        static const QString kSemVinculo(kLarguraChave, u'0');
        const QString chave = m_codigo == u"00" ? kSemVinculo : vinculo.mid(2, kLarguraChave);

        m_run.setDescrREG(kRegistro11);
        l.ordena();
        static const QString kDebito = QStringLiteral("D"), kCredito = QStringLiteral("C");
        for (const Linha& linha : l.linhas) {
            QString lado = linha.lado.isNull() ? QString() : linha.lado == u'D' ? kDebito : kCredito;
            Decimal valor;
            if (linha.debito > Decimal()) {
                valor = linha.debito;
            } else if (linha.credito > Decimal()) {
                valor = linha.credito;
            } else if (linha.debito.isNegative()) {
                valor = -linha.debito;
                lado = kCredito;
            } else if (linha.credito.isNegative()) {
                valor = -linha.credito;
                lado = kDebito;
            }
            m_run.GravaRegistro(kReg11, {tipo, l.numero, linha.conta->codigo, linha.conta->atributo, lado,
                                         valor, m_codigo, chave});
        }
    }

    GenerationRun& m_run;
    db::Transaction& m_tx;
    DiarioLnc& m_diario;
    QString m_empresa, m_tipoTce;
    QString m_tipoUnidade;
    bool m_tipoUnidadeLido = false;
    // The day being written, read back from the month's piles (its room kept from day to day).
    QByteArray m_bytesDoDia;
    // The file code of the last entry.
    QString m_codigo;
};

}  // namespace

std::unique_ptr<LeitorDoDiario> leitorDoLnc(GenerationRun& run) {
    if (!run.ctx().options.gerarPlanoConta)
        return nullptr;
    // As the run will tell: the first file of the list named so, ticked and enabled.
    for (const FileItem& item : run.ctx().files)
        if (item.text.left(3) == u"LNC")
            return item.ticked && item.enabled ? std::make_unique<DiarioLnc>(run) : nullptr;
    return nullptr;
}

void ANEXO_II_LNC(GenerationRun& run) {
    const bool planoDeContas = run.ctx().options.gerarPlanoConta;
    if (run.Criar_Arquivo(kLnc)) {
        if (planoDeContas) {
            run.setDescrREG(kRegistro10);
            db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
            dataset::DataSet& entidade = run.CdsAux(2);
            run.ExecutaSQL(kEntidade, {run.ctx().entidade()}, entidade);
            if (!entidade.eof()) {
                // The month as the links' read put it aside; else read here, when first needed.
                std::unique_ptr<DiarioLnc> diario = diarioDosVinculos(run);
                bool lido = diario != nullptr;
                if (!diario)
                    diario = std::make_unique<DiarioLnc>(run);
                const auto le = [&] {
                    if (!lido)
                        diario->le(tx);
                    lido = true;
                };
                EscritorLnc escritor(run, tx, *diario, entidade.asString(QStringLiteral("EMPRESA")),
                                     entidade.asString(QStringLiteral("TIPO_TCE")));
                if (run.ctx().mes == u"01") {
                    le();
                    escritor.lancamentosDoMes(false);
                }
                if (run.ctx().mes == u"07")
                    escritor.abertura();
                le();
                escritor.lancamentosDoMes(true);
            }
        }
        run.Fechar_Arquivo();
    }
    // Nothing is linked while the plan of accounts is not ticked: no table to save then.
    if (planoDeContas)
        run.registries().SalvarChaveLnc(run);
}

}  // namespace karvo::generator
