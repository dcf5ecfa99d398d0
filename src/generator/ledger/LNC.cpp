// LNC: the month's journal entries of the entity in the court's chart, each followed by its lines
// (one per account, attribute and side), every line carrying the court record its entry stands
// for. Written only while "Gerar Arquivos do Plano de Contas" is ticked; then LNC also saves the
// journal links of the run as CHAVE_LNC.XML beside the program.
//
// An entry is the month's journal rows of one key, event, date and entry type (in January first
// the rows without key and event, per date and type; in July first one opening entry that gathers
// January to June). Its number and history are those of its first row, its lines the sums of its
// own rows. The month's rows are read once through the date index and put aside by day on disk;
// each day is then taken in row order and its entries written, so that a large month is never
// held in memory.
#include "generator/engine/GenerationRun.h"
#include "generator/ledger/LedgerWriters.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/validators/TabelasTce.h"
#include "platform/db/Statement.h"
#include "shell/Funcoes.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cstring>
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
// The month's journal rows of the entity through the date index, in the table's own order; %1
// chooses the rows with or without key and event. Each day is put in row order by the writer: a
// sort of the month's rows with their histories in the base took longer than the read itself.
const QString kLinhasDoMes = QStringLiteral(
    "SELECT C.SEQUENCIA, C.DATAE, C.CHAVE, C.EVENTO, C.IE, C.BALCO, C.DEBIT, C.CREDI, "
    "SUBSTRING(C.DISCRI FROM 1 FOR 1000) AS HISTORICO "
    "FROM CONDIA_TCE C WHERE C.UG = ? AND C.DATAE BETWEEN ? AND ? AND %1");
const QString kSemChave = QStringLiteral("C.CHAVE IS NULL AND C.EVENTO IS NULL");
const QString kComChave = QStringLiteral("(C.CHAVE IS NOT NULL OR C.EVENTO IS NOT NULL)");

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

// `tipoLancamento` of the journal's entry-kind code.
QString tipoLancamento(const QVariant& ie) {
    if (ie.isNull())
        return QStringLiteral("3");
    const qint64 codigo = ie.toLongLong();
    if (codigo >= 0 && codigo <= 3)
        return QStringLiteral("1");
    if (codigo >= 4 && codigo <= 32)
        return QStringLiteral("2");
    return QStringLiteral("3");
}

// `atributoConta`: the account's surplus indicator.
QString atributoConta(const QString& identificador) {
    if (identificador == u"F")
        return QStringLiteral("1");
    if (identificador == u"P")
        return QStringLiteral("2");
    return QStringLiteral("0");
}

// `natLancamento` of one journal row.
QString natureza(const Decimal& debito, const Decimal& credito) {
    if (!debito.isZero())
        return QStringLiteral("D");
    if (!credito.isZero())
        return QStringLiteral("C");
    return {};
}

Decimal decimal(const QVariant& value) {
    return funcoes::VarToDecimal(value);
}

// One line of an entry: the sums of its rows of one account, attribute and side.
struct Linha {
    QString conta, atributo, natureza;
    Decimal debito, credito;
};

struct Lancamento {
    QVariant numero;  // null: no first row (the number is written as zeros)
    QString historico;
    QDate data;
    QString tipo;
    // By account, attribute and side (debits before credits).
    QMap<QString, Linha> linhas;

    void soma(const QString& conta, const QString& atributo, const QString& nat, const Decimal& debito,
              const Decimal& credito) {
        const QChar ordem = nat == u"D" ? u'0' : nat == u"C" ? u'1' : u'2';
        Linha& l = linhas[conta + QChar(u'\x1f') + atributo + QChar(u'\x1f') + ordem];
        l.conta = conta;
        l.atributo = atributo;
        l.natureza = nat;
        l.debito += debito;
        l.credito += credito;
    }
};

// One journal row of the month, as its entry takes it.
struct LinhaDiario {
    QVariant numero;   // SEQUENCIA, null when absent
    QString tipo;      // tipoLancamento
    QString chave;     // the entry's key: type, key and event
    QString conta;     // BALCO, trimmed
    QString atributo;  // atributoConta
    Decimal debito, credito;
    QString historico;
};

// The month's rows put aside by day (PilhasEmDisco), so that each day can be taken in row order
// without a sort of the whole month.
class DiasDoMes {
  public:
    explicit DiasDoMes(int dias) : m_pilhas(dias) {}

    void guarda(int dia, const LinhaDiario& l) {
        QByteArray& b = m_pilhas.pilha(dia);
        inteiro(b, l.numero.isNull() ? 0 : 1);
        inteiro(b, l.numero.isNull() ? 0 : l.numero.toInt());
        for (const QString* t : {&l.tipo, &l.chave, &l.conta, &l.atributo, &l.historico})
            texto(b, *t);
        for (const Decimal* v : {&l.debito, &l.credito}) {
            const qint64 unidades = v->units();
            b.append(reinterpret_cast<const char*>(&unidades), sizeof unidades);
            inteiro(b, v->scale());
        }
        m_pilhas.guardou(dia);
    }

    // The day's rows in the order they were put aside (the day is then forgotten).
    std::vector<LinhaDiario> dia(int dia) {
        std::vector<LinhaDiario> linhas;
        m_pilhas.le(dia, [&linhas](const QByteArray& bytes) {
            const char* p = bytes.constData();
            const char* const fim = p + bytes.size();
            while (p < fim) {
                LinhaDiario l;
                const bool comNumero = leInteiro(p) != 0;
                const qint32 numero = leInteiro(p);
                if (comNumero)
                    l.numero = QVariant(int(numero));
                for (QString* t : {&l.tipo, &l.chave, &l.conta, &l.atributo, &l.historico})
                    *t = leTexto(p);
                for (Decimal* v : {&l.debito, &l.credito}) {
                    qint64 unidades;
                    std::memcpy(&unidades, p, sizeof unidades);
                    p += sizeof unidades;
                    *v = Decimal(unidades, leInteiro(p));
                }
                linhas.push_back(std::move(l));
            }
        });
        m_pilhas.esquece(dia);
        return linhas;
    }

  private:
    static void inteiro(QByteArray& b, qint32 v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); }
    static void texto(QByteArray& b, const QString& t) {
        inteiro(b, t.isNull() ? -1 : qint32(t.size()));
        b.append(reinterpret_cast<const char*>(t.constData()), t.size() * qsizetype(sizeof(QChar)));
    }
    static qint32 leInteiro(const char*& p) {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    static QString leTexto(const char*& p) {
        const qint32 n = leInteiro(p);
        if (n < 0)
            return {};
        QString t(n, Qt::Uninitialized);
        std::memcpy(t.data(), p, size_t(n) * sizeof(QChar));
        p += qsizetype(n) * qsizetype(sizeof(QChar));
        return t;
    }

    PilhasEmDisco m_pilhas;
};

class EscritorLnc {
  public:
    EscritorLnc(GenerationRun& run, db::Transaction& tx, QString empresa, QString tipoTce)
        : m_run(run), m_tx(tx), m_empresa(std::move(empresa)), m_tipoTce(std::move(tipoTce)) {}

    // The entries of the month's rows with (comChave) or without key and event, day by day in
    // date and row order.
    void lancamentosDoMes(bool comChave) {
        const RunContext& ctx = m_run.ctx();
        const QHash<QString, QString>& contas = contasDoMes();
        const QString sql = kLinhasDoMes.arg(comChave ? kComChave : kSemChave);
        const QVariantList params{ctx.entidade(), ctx.dataIni, ctx.dataFim};
        m_run.EcoSQL(sql, params);
        m_run.setTotalRegistros(ctx.dataFim.day());
        DiasDoMes dias(int(ctx.dataIni.daysTo(ctx.dataFim)) + 1);
        {
            db::Statement q(m_run.db(), sql);
            q.execute(m_tx, params);
            const int cSeq = q.columnIndex(u"SEQUENCIA"), cData = q.columnIndex(u"DATAE"),
                      cChave = q.columnIndex(u"CHAVE"), cEvento = q.columnIndex(u"EVENTO"),
                      cIe = q.columnIndex(u"IE"), cConta = q.columnIndex(u"BALCO"),
                      cDebito = q.columnIndex(u"DEBIT"), cCredito = q.columnIndex(u"CREDI"),
                      cHistorico = q.columnIndex(u"HISTORICO");
            while (q.next()) {
                if (q.isNull(cConta))
                    continue;
                const QString balco = q.value(cConta).toString();
                const auto conta = contas.constFind(semBrancosAoFim(balco));
                if (conta == contas.cend())
                    continue;
                LinhaDiario l;
                l.numero = q.value(cSeq);
                l.tipo = tipoLancamento(q.value(cIe));
                l.chave = l.tipo + QChar(u'|') + marca(q, cChave) + marca(q, cEvento);
                l.conta = balco.trimmed();
                l.atributo = atributoConta(conta.value());
                l.debito = decimal(q.value(cDebito));
                l.credito = decimal(q.value(cCredito));
                l.historico = q.value(cHistorico).toString();
                dias.guarda(int(ctx.dataIni.daysTo(q.value(cData).toDate())), l);
            }
        }

        QDate dia;
        QList<Lancamento> doDia;
        QHash<QString, qsizetype> porChave;
        int diasAvancados = 0;
        const auto fechaDia = [&](int ateDia) {
            for (const Lancamento& l : doDia)
                grava(l, true);
            doDia.clear();
            porChave.clear();
            for (; diasAvancados < ateDia; ++diasAvancados)
                m_run.avancaProgresso();
        };
        for (QDate data = ctx.dataIni; data <= ctx.dataFim; data = data.addDays(1)) {
            std::vector<LinhaDiario> linhas = dias.dia(int(ctx.dataIni.daysTo(data)));
            if (linhas.empty())
                continue;
            // Row order; rows without number first, as the base orders nulls.
            std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaDiario& a, const LinhaDiario& b) {
                if (a.numero.isNull() || b.numero.isNull())
                    return a.numero.isNull() && !b.numero.isNull();
                return a.numero.toInt() < b.numero.toInt();
            });
            fechaDia(dia.isValid() ? dia.day() : 0);
            dia = data;
            for (const LinhaDiario& linha : linhas) {
                auto it = porChave.constFind(linha.chave);
                if (it == porChave.constEnd()) {
                    Lancamento novo;
                    novo.numero = linha.numero;
                    novo.historico = linha.historico;
                    novo.data = data;
                    novo.tipo = linha.tipo;
                    doDia.append(novo);
                    it = porChave.insert(linha.chave, doDia.size() - 1);
                }
                doDia[*it].soma(linha.conta, linha.atributo, natureza(linha.debito, linha.credito),
                                linha.debito, linha.credito);
            }
        }
        fechaDia(ctx.dataFim.day());
    }

    // July: one entry dated the first of the month, of type 1, with January to June by account.
    void abertura() {
        const RunContext& ctx = m_run.ctx();
        m_run.setTotalRegistros(1);
        const QVariantList params{ctx.entidade(), ctx.dataIni};
        const QHash<QString, QString> contas = leContas(kContasDaAbertura, {});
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
            l.soma(balco.trimmed(), atributoConta(conta.value()),
                   linhas.asString(QStringLiteral("NATUREZA")).trimmed(),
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
    // The accounts of a chart query (account, surplus indicator) by the account without its
    // trailing blanks, as the base compares texts.
    QHash<QString, QString> leContas(const QString& sql, const QVariantList& params) {
        QHash<QString, QString> contas;
        m_run.EcoSQL(sql, params);
        db::Statement q(m_run.db(), sql);
        q.execute(m_tx, params);
        while (q.next())
            contas.insert(semBrancosAoFim(q.value(0).toString()), q.value(1).toString().trimmed());
        return contas;
    }
    // kContasDoMes, read once for the run.
    const QHash<QString, QString>& contasDoMes() {
        if (!m_contasLidas) {
            m_contas = leContas(kContasDoMes, {m_run.ctx().mes});
            m_contasLidas = true;
        }
        return m_contas;
    }
    static QString semBrancosAoFim(QString t) {
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == u' ')
            --n;
        t.truncate(n);
        return t;
    }

    // A column that tells null from empty text, so that rows without key never meet rows whose key
    // is blank.
    static QString marca(const db::Statement& q, int coluna) {
        if (q.isNull(coluna))
            return QStringLiteral("N;");
        const QString v = q.value(coluna).toString();
        return QStringLiteral("V") + QString::number(v.size()) + QStringLiteral(":") + v;
    }

    // The unit type, checked against the organ-type file once, before the first entry.
    const QString& tipoUnidade() {
        if (!m_tipoUnidadeLido) {
            m_tipoUnidade = tabelasTce(m_run).BuscaOrgao(m_run, m_empresa, m_run.ctx().orgao, m_tipoTce);
            m_tipoUnidadeLido = true;
        }
        return m_tipoUnidade;
    }

    void grava(const Lancamento& l, bool doMes) {
        m_run.setDescrREG(kRegistro10);
        const QString& tipo = tipoUnidade();
        // Entries of type 1 are dated the first day of their month.
        const QDate data = l.tipo == u"1" ? QDate(l.data.year(), l.data.month(), 1) : l.data;
        m_run.GravaRegistro(kReg10, {tipo, l.numero, m_run.ctx().mes, data, l.tipo, data, l.historico});

        QString codigo = QStringLiteral("00"), chave;
        if (doMes || !l.numero.isNull()) {
            const QString vinculo = m_run.registries().Obter_Chave_Arquivo(l.numero);
            codigo = vinculo.left(2);
            chave = vinculo.mid(2, kLarguraChave);
        }
        if (codigo == u"00")
            chave = QString(kLarguraChave, u'0');

        m_run.setDescrREG(kRegistro11);
        for (const Linha& linha : l.linhas) {
            QString lado = linha.natureza;
            Decimal valor;
            if (linha.debito > Decimal()) {
                valor = linha.debito;
            } else if (linha.credito > Decimal()) {
                valor = linha.credito;
            } else if (linha.debito.isNegative()) {
                valor = -linha.debito;
                lado = QStringLiteral("C");
            } else if (linha.credito.isNegative()) {
                valor = -linha.credito;
                lado = QStringLiteral("D");
            }
            m_run.GravaRegistro(kReg11,
                                {tipo, l.numero, funcoes::ZerosDireita(linha.conta, u'0', kLarguraConta),
                                 linha.atributo, lado, valor, codigo, chave});
        }
    }

    GenerationRun& m_run;
    db::Transaction& m_tx;
    QString m_empresa, m_tipoTce;
    QString m_tipoUnidade;
    bool m_tipoUnidadeLido = false;
    QHash<QString, QString> m_contas;
    bool m_contasLidas = false;
};

}  // namespace

void ANEXO_II_LNC(GenerationRun& run) {
    const bool planoDeContas = run.ctx().options.gerarPlanoConta;
    if (run.Criar_Arquivo(kLnc)) {
        if (planoDeContas) {
            run.setDescrREG(kRegistro10);
            db::Transaction tx(run.db(), db::Transaction::Mode::ReadOnly);
            dataset::DataSet& entidade = run.CdsAux(2);
            run.ExecutaSQL(kEntidade, {run.ctx().entidade()}, entidade);
            if (!entidade.eof()) {
                EscritorLnc escritor(run, tx, entidade.asString(QStringLiteral("EMPRESA")),
                                     entidade.asString(QStringLiteral("TIPO_TCE")));
                if (run.ctx().mes == u"01")
                    escritor.lancamentosDoMes(false);
                if (run.ctx().mes == u"07")
                    escritor.abertura();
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
