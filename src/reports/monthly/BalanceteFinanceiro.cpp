/*
 * Builds the rows of the financial balance for one month. monta opens one Leitura and fills the
 * revenue list with budget revenue, extra-budget entries and the opening balances, then the
 * expense list with budget expense by function, extra-budget payments and the closing balances.
 * Every statement is composed through Sql, whose text and bound values grow in the same order,
 * with the vínculo and entity conditions appended. Anexo reads cumulative sums up to two dates;
 * the other form builds month-by-month series with porMes and derives its columns from them.
 * Incluir_Linha turns each pair of cumulative amounts into three columns.
 */
#include "reports/monthly/BalanceteFinanceiro.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QMap>
#include <memory>

namespace karvo::reports {

namespace {

const QString kSeta = QStringLiteral("->");
const QString kOrcamentaria = QStringLiteral("ORÇAMENTÁRIA");
const QString kExtra = QStringLiteral("EXTRA-ORÇAMENTÁRIA");

// Gives an empty value for null or invalid input, such as the NULL a SUM returns over no rows, so
// absence stays apart from zero; a stored Decimal is taken as is, anything else is parsed
// leniently from its text, and unparsable text is also empty.
std::optional<Decimal> decimal(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (const auto d = Decimal::parseLenient(v.toString()))
        return d;
    return std::nullopt;
}

// An empty value becomes zero with two decimal places.
Decimal zeroSeVazio(const std::optional<Decimal>& v) {
    return v ? *v : Decimal(0, 2);
}

}  // namespace

// The order of these names must match the order of the values preencheLinhas adds to each row.
const QStringList& camposBalancete() {
    static const QStringList campos{QStringLiteral("GRUPO"),  QStringLiteral("GRUPO2"),
                                    QStringLiteral("GRUPO3"), QStringLiteral("CODIGO"),
                                    QStringLiteral("NOME"),   QStringLiteral("ANTERIOR"),
                                    QStringLiteral("MES"),    QStringLiteral("TOTAL")};
    return campos;
}

// Clears the pipeline before filling it; an empty amount becomes a null cell rather than zero.
void preencheLinhas(report::RowsPipeline& pipeline, const ListaBalancete& lista) {
    pipeline.clear();
    pipeline.setFields(camposBalancete());
    auto valor = [](const std::optional<Decimal>& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    for (const LinhaBalancete& l : lista)
        pipeline.addRow(
            {l.GRUPO, l.GRUPO2, l.GRUPO3, l.CODIGO, l.NOME, valor(l.ANTERIOR), valor(l.MES), valor(l.TOTAL)});
}

void Incluir_Linha(ListaBalancete& lista, const QString& grupo, const QString& grupo2, const QString& grupo3,
                   const QString& codigo, const QString& nome, const std::optional<Decimal>& anterior,
                   const std::optional<Decimal>& atual) {
    LinhaBalancete l{grupo, grupo2, grupo3, codigo, nome, {}, {}, {}};
    l.ANTERIOR = zeroSeVazio(anterior);
    l.TOTAL = zeroSeVazio(atual);
    l.MES = *l.TOTAL - *l.ANTERIOR;
    lista.push_back(l);
}

// A statement and its bound values, written in reading order.
struct BalanceteFinanceiro::Sql {
    QString texto;
    QVariantList params;
    // Text and values are appended in one stream, so each "?" lines up with its value only when
    // the pieces are written in reading order.
    Sql& operator<<(const QString& s) {
        texto += s;
        return *this;
    }
    Sql& operator<<(QChar c) {
        texto += c;
        return *this;
    }
    // A condition brings its text and its parameters in together, keeping their order.
    Sql& operator<<(const shell::SqlCondition& c) {
        texto += c.sql;
        params += c.params;
        return *this;
    }
    // Appends a placeholder and binds v to it as the next parameter.
    Sql& valor(const QVariant& v) {
        texto += u'?';
        params << v;
        return *this;
    }
};

BalanceteFinanceiro::BalanceteFinanceiro(db::Connection& conexao, FormaBalancete forma,
                                         FiltrosBalancete filtros, int ano, int mes)
    : m_conexao(conexao), m_forma(forma), m_filtros(std::move(filtros)), m_ano(ano), m_mes(mes) {
    // m_fim is the month's last day: for month 4, the first of month 5 minus one day, the 30th;
    // December is set directly because month 13 does not exist.
    m_inicio = QDate(ano, mes, 1);
    m_fim = mes >= 12 ? QDate(ano, 12, 31) : QDate(ano, mes + 1, 1).addDays(-1);
}

shell::SqlCondition BalanceteFinanceiro::filtroVinculo(const QString& alias) const {
    shell::SqlCondition c;
    const QString grupo = m_filtros.vinGrupo.trimmed();
    const QString codigo = m_filtros.vinCodigo.trimmed();
    // Values that are blank after trimming add no condition; each condition starts with " AND ",
    // so it can only follow an existing WHERE.
    if (!grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINGRUPO=?");
        c.params << grupo;
    }
    if (!codigo.isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINCODIGO=?");
        c.params << codigo;
    }
    return c;
}

shell::SqlCondition BalanceteFinanceiro::filtroEntidade(const QString& alias) const {
    shell::SqlCondition c;
    // No companies add nothing, one gives an equality, and several give an IN with one placeholder
    // each, e.g. three companies give IN (?,?,?) with three bound values.
    if (m_filtros.empresas.isEmpty())
        return c;
    if (m_filtros.empresas.size() == 1) {
        c.sql = QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA = ?");
        c.params << m_filtros.empresas.front();
        return c;
    }
    QStringList marcas;
    for (int e : m_filtros.empresas) {
        marcas << QStringLiteral("?");
        c.params << e;
    }
    c.sql = QStringLiteral(" AND ") + alias + QStringLiteral(".EMPRESA IN (") + marcas.join(u',') + u')';
    return c;
}

QString BalanceteFinanceiro::RD() const {
    // With reservas a single space is returned, so reserve commitments stay in every sum RD() is
    // appended to.
    if (m_filtros.reservas)
        return QStringLiteral(" ");
    // Null-safe: a commitment without a type or without a parent commitment still counts.
    return QStringLiteral(
        " AND COALESCE(DESPES.TPEM,'')<>'RD' AND NOT EXISTS (SELECT 1 FROM DESPES RDA "
        "WHERE RDA.PKEMP=DESPES.PKEMPA AND RDA.TPEM='RD') ");
}

// Reads every statement of one balance in one read-only transaction.
class BalanceteFinanceiro::Leitura {
  public:
    // The transaction starts when Leitura is built and is committed only by fim().
    explicit Leitura(db::Connection& c) : m_conexao(c), m_tr(c, db::Transaction::Mode::ReadOnly) {}
    ~Leitura() = default;
    // Runs the statement and calls linha for every row (columns by name).
    void linhas(const Sql& sql, const std::function<void(const db::Statement&)>& linha) {
        // Every call runs a new statement within the shared transaction, with the parameters bound
        // in the order of sql.params.
        db::Statement s(m_conexao, sql.texto);
        s.execute(m_tr, sql.params);
        while (s.next())
            linha(s);
    }
    // The first column of the first row; empty without one.
    std::optional<Decimal> valor(const Sql& sql) {
        // All rows are read, but only the first row's first column is kept; no rows or a NULL give
        // an empty value.
        std::optional<Decimal> v;
        bool primeira = true;
        linhas(sql, [&](const db::Statement& s) {
            if (primeira)
                v = decimal(s.value(0));
            primeira = false;
        });
        return v;
    }
    void fim() { m_tr.commit(); }

  private:
    db::Connection& m_conexao;
    db::Transaction m_tr;
};

QStringList BalanceteFinanceiro::titulosReceitaAusentes(db::Connection& conexao) {
    db::Transaction tr(conexao, db::Transaction::Mode::ReadOnly);
    db::Statement s(
        conexao, QStringLiteral(
                     "SELECT DISTINCT SUBSTRING(RECDIS.CODRE FROM 1 FOR 2)||'00.00.00.00' codre FROM RECDIS "
                     "WHERE SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) NOT IN "
                     "(SELECT SUBSTRING(RECTAB.CODRE FROM 1 FOR 2) FROM RECTAB WHERE CODRE LIKE "
                     "'%00.00.00.00' AND SUBSTRING(CODRE FROM 2 FOR 1)<>'0' AND SUBSTRING(CODRE FROM 1 FOR "
                     "2) IN (SELECT SUBSTRING(CODRE FROM 1 FOR 2) FROM RECDIS)) AND EXTRA='N' ORDER BY 1"));
    s.execute(tr, QVariantList());
    QStringList out;
    while (s.next())
        out << s.value(0).toString();
    tr.commit();
    return out;
}

// ---------------------------------------------------------------------------------------------------

BalanceteFinanceiro::~BalanceteFinanceiro() = default;

// The sections run in this order on one Leitura, so every statement shares one read-only
// transaction, committed and released at the end; progress is reported at 20, 40, 50, 70, 90 and
// 100 only when a callback is given.
ListasBalancete BalanceteFinanceiro::monta(const Progresso& progresso) {
    ListasBalancete l;
    auto passo = [&](int p) {
        if (progresso)
            progresso(p);
    };
    m_leitura = std::make_unique<Leitura>(m_conexao);
    const bool anexo = m_forma == FormaBalancete::Anexo;
    Incluir_Receita(l.receitas);
    passo(20);
    Incluir_Receita_Extra(l.receitas);
    passo(40);
    // Anexo's opening balance takes the postings dated exactly on the first day of the year; the
    // other form takes those before the month's first day, or up to and including it in January.
    if (anexo)
        Incluir_Saldo(l.receitas, QDate(m_ano, 1, 1), QStringLiteral("SALDOS DO EXERCÍCIO ANTERIOR"),
                      QStringLiteral("="));
    else
        Incluir_Saldo(l.receitas, m_inicio, QStringLiteral("SALDO ANTERIOR"),
                      m_mes == 1 ? QStringLiteral("<=") : QStringLiteral("<"));
    passo(50);
    // The previous column ends the day before the month's first, so that a commitment dated on the
    // first stays in its own month; January's also holds the commitments of 1 January.
    Incluir_Despesa(l.despesas, m_mes != 1 ? QStringLiteral("<") : QStringLiteral("<="));
    passo(70);
    Incluir_Despesa_Extra(l.despesas);
    passo(90);
    // The closing balance takes every posting up to and including the month's last day.
    Incluir_Saldo(l.despesas, m_fim, QStringLiteral("SALDOS PARA O MÊS SEGUINTE"), QStringLiteral("<="));
    passo(100);
    m_leitura->fim();
    m_leitura.reset();
    return l;
}

// Anexo folds the intra-budget codes (7, 8) into the current and capital groups, while the other
// form lists them as a group of their own; Anexo shows the whole N2 code, the other form only its
// first two characters.
void BalanceteFinanceiro::Incluir_Receita(ListaBalancete& lista) {
    struct Instrucao {
        const char* codigo;
        const char* nome;
        const char* condicao;
        const char* grupo3;
    };
    static const Instrucao anexo[] = {
        {"A.N2", "A.NOME2", " WHERE (A.N2 LIKE '1%' or A.N2 LIKE '7%') ", "RECEITAS CORRENTES"},
        {"A.N2", "A.NOME2", " WHERE (A.N2 LIKE '2%' or A.N2 LIKE '8%') ", "RECEITAS DE CAPITAL"},
        {"A.N1", "A.NOME1", " WHERE A.N1 LIKE '9%' ", "DEDUÇÕES"},
    };
    static const Instrucao janela[] = {
        {"A.N2", "A.NOME2", " WHERE A.N2 LIKE '1%' ", "RECEITAS CORRENTES"},
        {"A.N2", "A.NOME2", " WHERE A.N2 LIKE '2%' ", "RECEITAS DE CAPITAL"},
        // Intra-budget capital revenue (8) beside the current (7): its cash reaches the closing
        // balances, so leaving it out would leave the two sides apart.
        {"A.N2", "A.NOME2", " WHERE (A.N2 LIKE '7%' OR A.N2 LIKE '8%') ", "RECEITAS INTRA-ORÇAMENTÁRIAS"},
        {"A.N1", "A.NOME1", " WHERE A.N1 LIKE '9%' ", "DEDUÇÕES"},
    };
    const bool ehAnexo = m_forma == FormaBalancete::Anexo;
    const Instrucao* inicio = ehAnexo ? std::begin(anexo) : std::begin(janela);
    const Instrucao* fim = ehAnexo ? std::end(anexo) : std::end(janela);
    for (const Instrucao* i = inicio; i != fim; ++i) {
        const QString codigo = QString::fromLatin1(i->codigo);
        const QString nome = QString::fromLatin1(i->nome);
        Sql sql;
        sql << QStringLiteral("SELECT ")
            << (ehAnexo ? codigo : QStringLiteral("SUBSTRING(") + codigo + QStringLiteral(" FROM 1 FOR 2)"))
            << QStringLiteral(" CODRE,") << nome
            << QStringLiteral(
                   " NOMRE, SUM(A.ANTERIOR) ANTERIOR, SUM(A.MES) MES, SUM(A.ATUAL) ATUAL "
                   "FROM RECEITA_NIVEL(");
        // RECEITA_NIVEL receives the month's first and last days as bound parameters.
        sql.valor(m_inicio) << QStringLiteral(", ");
        // Budget fichas only: an extra-budgetary ficha may carry a revenue code, and its collections
        // are deposits.
        sql.valor(m_fim) << QStringLiteral(") A INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA ")
                         << QString::fromLatin1(i->condicao) << QStringLiteral(" AND RECDIS.EXTRA='N' ")
                         << filtroVinculo(QStringLiteral("RECDIS"))
                         << filtroEntidade(QStringLiteral("RECDIS")) << QStringLiteral(" GROUP BY ") << codigo
                         << u',' << nome << QStringLiteral(" ORDER BY ") << codigo;
        m_leitura->linhas(sql, [&](const db::Statement& s) {
            const auto anterior = decimal(s.value(QStringLiteral("ANTERIOR")));
            const auto atual = decimal(s.value(QStringLiteral("ATUAL")));
            // A row whose two sums are both NULL is left out; a single NULL counts as zero in
            // Incluir_Linha.
            if (!anterior && !atual)
                return;
            Incluir_Linha(lista, kSeta, kOrcamentaria, QString::fromUtf8(i->grupo3),
                          s.value(QStringLiteral("CODRE")).toString(),
                          s.value(QStringLiteral("NOMRE")).toString(), anterior, atual);
        });
    }
}

// Looks up the title of the account with the same first four digits ending in "00": "311201" looks
// for "311200". With no match the title is empty; with several, the last row read wins.
QString BalanceteFinanceiro::tituloConta(const QString& balco) {
    Sql sql;
    sql << QStringLiteral("select titco from conpla where balco = ");
    sql.valor(balco.left(4) + QStringLiteral("00"));
    QString titulo;
    m_leitura->linhas(sql, [&](const db::Statement& s) { titulo = s.value(0).toString(); });
    return titulo;
}

// Runs one statement per month from 1 to m_mes, summing the first column of every row returned,
// NULLs as zero. Entry m-1 holds month m, so the vector has m_mes entries, and callers that read
// its last entry need m_mes of at least 1.
QVector<Decimal> BalanceteFinanceiro::porMes(const std::function<Sql(int m)>& instrucao) {
    QVector<Decimal> valores;
    for (int m = 1; m <= m_mes; ++m) {
        Decimal soma(0, 2);
        m_leitura->linhas(instrucao(m),
                          [&](const db::Statement& s) { soma = soma + zeroSeVazio(decimal(s.value(0))); });
        valores << soma;
    }
    return valores;
}

void BalanceteFinanceiro::Incluir_Receita_Extra(ListaBalancete& lista) {
    const shell::SqlCondition vinDespes = filtroVinculo(QStringLiteral("DESPES"));
    const shell::SqlCondition entDesdis = filtroEntidade(QStringLiteral("DESDIS"));
    // Anexo: the budget commitments still unpaid, as commitments minus payments before the month
    // and up to its end.
    if (m_forma == FormaBalancete::Anexo) {
        auto soma = [&](const QString& inicio, const QDate& data, const shell::SqlCondition& vinculo) {
            Sql sql;
            sql << inicio;
            sql.valor(data) << QStringLiteral(" AND DESDIS.EXTRA='N' ") << vinculo << QStringLiteral(" ")
                            << entDesdis;
            return zeroSeVazio(m_leitura->valor(sql));
        };
        const QString emp = QStringLiteral(
            "SELECT SUM(VADEM) AS EMPENHADO FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
            "WHERE ");
        const QString pag = QStringLiteral(
            "SELECT SUM(VAPAG) AS PAGO FROM VIEWVAPAG INNER JOIN DESDIS ON DESDIS.FICHA=VIEWVAPAG.FICHA "
            "WHERE ");
        const shell::SqlCondition vinPago = filtroVinculo(QStringLiteral("VIEWVAPAG"));
        // With 500 committed and 300 paid before the month, and 800 and 450 up to its end,
        // ANTERIOR is 200, TOTAL 350 and MES 150.
        const Decimal e1 = soma(emp + QStringLiteral("DATAE < "), m_inicio, vinDespes);
        const Decimal e2 = soma(emp + QStringLiteral("DATAE <= "), m_fim, vinDespes);
        const Decimal p1 = soma(pag + QStringLiteral("DTPAG < "), m_inicio, vinPago);
        const Decimal p2 = soma(pag + QStringLiteral("DTPAG <= "), m_fim, vinPago);
        Incluir_Linha(lista, kSeta, kExtra, QString(), QString(),
                      QStringLiteral("DESPESA ORCAM. DO EXERCICIO A PAGAR"), e1 - p1, e2 - p2);

        // Deposits: receipts on each extra-budget revenue ficha before the month and up to its
        // end, ordered by ficha.
        Sql dep;
        dep << QStringLiteral(
            "select f.ficha, f.codre, t.nomre, (select sum(receit.varec) from receit where "
            "receit.ficha=f.ficha "
            "and receit.dtlan < ");
        dep.valor(m_inicio) << QStringLiteral(
            ") as ANTERIOR, (select sum(receit.varec) from receit where receit.ficha=f.ficha and "
            "receit.dtlan <= ");
        dep.valor(m_fim) << QStringLiteral(
                                ") as ATUAL from recdis f inner join rectab t on t.codre=f.codre "
                                "where f.extra='S' ")
                         << filtroVinculo(QStringLiteral("f")) << QStringLiteral(" ")
                         << filtroEntidade(QStringLiteral("f")) << QStringLiteral(" order by f.ficha");
        m_leitura->linhas(dep, [&](const db::Statement& s) {
            const auto anterior = decimal(s.value(QStringLiteral("ANTERIOR")));
            const auto atual = decimal(s.value(QStringLiteral("ATUAL")));
            if (!anterior && !atual)
                return;
            Incluir_Linha(lista, kSeta, kExtra, QStringLiteral("DEPÓSITOS"),
                          s.value(QStringLiteral("FICHA")).toString(),
                          s.value(QStringLiteral("NOMRE")).toString(), anterior, atual);
        });
        return;
    }

    // The window: the part of each month's commitments not paid within its own month.
    const QString rd = RD();
    // c: per month, the positive commitments dated in it, plus the negative ones dated in it that
    // reverse a commitment of that same month.
    const QVector<Decimal> c = porMes([&](int m) {
        Sql sql;
        sql << QStringLiteral(
            "select sum(Cast(DESPES.vadem as Numeric(14,2))) as NoMes from despes INNER JOIN DESDIS ON "
            "DESDIS.FICHA=DESPES.FICHA where (DESPES.VADEM>0 OR (DESPES.VADEM<0 AND DESPES.PKEMPA IN (SELECT "
            "PKEMP FROM DESPES WHERE extract(month from DESPES.DATAE)=");
        sql.valor(m) << QStringLiteral("))) AND DESDIS.EXTRA='N' ") << vinDespes << entDesdis
                     << QStringLiteral(" and extract(month from DESPES.DATAE)=");
        sql.valor(m) << rd;
        return sql;
    });
    // p: per month, the payments with SUBEM=0 dated in it on commitments of that same month;
    // negative ones count only when they reverse such a commitment.
    const QVector<Decimal> p = porMes([&](int m) {
        Sql sql;
        sql << QStringLiteral(
            "select sum(Cast(DESPES.VAPAG as Numeric(14,2))) as NoMes from despes LEFT JOIN DESDIS ON "
            "DESDIS.FICHA=DESPES.FICHA where (DESPES.VAPAG>0 OR (DESPES.VAPAG<0 AND DESPES.PKEMPA IN (SELECT "
            "PKEMP FROM DESPES WHERE extract(month from DESPES.DATAE)=");
        sql.valor(m) << QStringLiteral("))) AND DESPES.SUBEM=0 AND (DESDIS.EXTRA ='N') ") << vinDespes
                     << entDesdis << QStringLiteral(" and extract(month from DESPES.DTPAG)=");
        sql.valor(m) << QStringLiteral(" AND extract(month from DESPES.DATAE)=");
        sql.valor(m) << rd;
        return sql;
    });
    // The reserve restriction covers both branches of the condition.
    const QVector<Decimal> s = porMes([&](int m) {
        // s: per month, the positive sub-payments (DESSUB) dated in it on commitments of that
        // month, plus every negative sub-payment dated in it whatever its commitment's month.
        Sql sql;
        sql << QStringLiteral(
            "select sum(Cast(DESSUB.VAPAG as Numeric(14,2))) as NoMes from dessub INNER JOIN DESPES ON "
            "DESPES.PKEMP=DESSUB.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA where ((DESSUB.VAPAG>0 "
            "AND "
            "DESDIS.EXTRA='N' and extract(month from DESSUB.DTPAG)=");
        sql.valor(m) << QStringLiteral(" ") << vinDespes << entDesdis
                     << QStringLiteral(" and extract(month from DESPES.DATAE)=");
        sql.valor(m) << QStringLiteral(
            ") OR (DESSUB.VAPAG<0 AND DESDIS.EXTRA='N' AND extract(month from "
            "DESSUB.DTPAG)=");
        sql.valor(m) << vinDespes << entDesdis << QStringLiteral("))") << rd;
        return sql;
    });
    // Each month leaves c−p−s unpaid; totalB adds up every month to m_mes and bM is the current
    // one, so remainders 10, 20 and 5 in months 1 to 3 give ANTERIOR 30, MES 5 and TOTAL 35.
    Decimal totalB(0, 2);
    for (int i = 0; i < m_mes; ++i)
        totalB = totalB + c[i] - p[i] - s[i];
    const Decimal bM = c[m_mes - 1] - p[m_mes - 1] - s[m_mes - 1];
    Incluir_Linha(lista, kSeta, kExtra, QString(), QString(),
                  QStringLiteral("DESPESA ORCAM. DO EXERCICIO A PAGAR"), totalB - bM, totalB);

    // a: per month, the negative commitments dated in it that reverse a commitment of an earlier
    // month; the line's ANTERIOR sums the months before the current one, and TOTAL sums all of
    // them.
    const QVector<Decimal> a = porMes([&](int m) {
        Sql sql;
        sql << QStringLiteral(
            "select sum(Cast(DESPES.vadem as Numeric(14,2))) as NoMes from despes INNER JOIN DESDIS ON "
            "DESDIS.FICHA=DESPES.FICHA where (DESPES.VADEM<0 AND DESPES.PKEMPA IN (SELECT PKEMP FROM DESPES "
            "WHERE extract(month from DESPES.DATAE)<");
        sql.valor(m) << QStringLiteral(")) AND DESDIS.EXTRA='N' ") << vinDespes << entDesdis
                     << QStringLiteral(" and extract(month from DESPES.DATAE)=");
        sql.valor(m) << rd;
        return sql;
    });
    Decimal totalA(0, 2);
    for (const Decimal& v : a)
        totalA = totalA + v;
    Incluir_Linha(lista, kSeta, kExtra, QString(), QString(),
                  QStringLiteral("ANULAÇÃO EMP DE MESES ANTERIORES"), totalA - a.back(), totalA);

    // Deposits are read as in Anexo, ordered by account and ficha so they come grouped under
    // tituloConta's titles.
    Sql dep;
    dep << QStringLiteral(
        "select RECDIS.ficha, RECDIS.codre, RECDIS.balco, t.nomre, (select sum(receit.varec) from receit "
        "where "
        "receit.ficha=RECDIS.ficha and receit.dtlan < ");
    dep.valor(m_inicio) << QStringLiteral(
        ") as ANTERIOR, (select sum(receit.varec) from receit where receit.ficha=RECDIS.ficha and "
        "receit.dtlan <= ");
    dep.valor(m_fim) << QStringLiteral(
                            ") as ATUAL from recdis RECDIS inner join rectab t on t.codre=RECDIS.codre "
                            "where RECDIS.extra='S' ")
                     << filtroVinculo(QStringLiteral("RECDIS")) << filtroEntidade(QStringLiteral("RECDIS"))
                     << QStringLiteral(" order by RECDIS.balco, RECDIS.ficha");
    // The rows are gathered first because tituloConta runs a statement of its own; it is called
    // only after the deposit statement has been read through.
    struct Deposito {
        QString ficha, balco, nome;
        std::optional<Decimal> anterior, atual;
    };
    QVector<Deposito> depositos;
    m_leitura->linhas(dep, [&](const db::Statement& st) {
        depositos.push_back(
            {st.value(QStringLiteral("FICHA")).toString(), st.value(QStringLiteral("BALCO")).toString(),
             st.value(QStringLiteral("NOMRE")).toString(), decimal(st.value(QStringLiteral("ANTERIOR"))),
             decimal(st.value(QStringLiteral("ATUAL")))});
    });
    for (const Deposito& d : depositos) {
        if (!d.anterior && !d.atual)
            continue;
        Incluir_Linha(lista, kSeta, kExtra, tituloConta(d.balco), d.ficha, d.nome, d.anterior, d.atual);
    }
}

void BalanceteFinanceiro::Incluir_Saldo(ListaBalancete& lista, const QDate& data, const QString& titulo,
                                        const QString& comparacao) {
    // Both sides of a posting: an empty debit or credit counts as zero.
    const QString saldo = QStringLiteral(
        "SELECT SUM(COALESCE(O.CREDI,0)-COALESCE(O.DEBIT,0)) AS SALDO FROM ORDCAI O INNER JOIN DESCON ");
    if (m_forma == FormaBalancete::Anexo) {
        // Six fixed account classes give one line each, with the class balance in MES; only the
        // sixth line carries TOTAL, the sum of all six.
        static const char* const classes[][2] = {
            {"3111%", "CAIXA"},
            {"3112%", "BANCO CONTA MOVIMENTO"},
            {"3113%", "BANCO CONTA ESPECIAL"},
            {"3114%", "APLICAÇÕES FINANCEIRAS"},
            {"3115%", "OUTRAS DISPONIBILIDADES"},
            {"312%", "BANCO CONTA VINCULADA"},
        };
        Decimal soma(0, 2);
        // The bound of 6 is the number of rows of classes.
        for (int i = 0; i < 6; ++i) {
            Sql sql;
            sql << saldo << QStringLiteral("C ON C.CONTA=O.CONTA WHERE (C.BALCO LIKE '")
                << QString::fromLatin1(classes[i][0]) << QStringLiteral("') AND O.DTLAN") << comparacao;
            sql.valor(data) << QStringLiteral(" ") << filtroVinculo(QStringLiteral("C"))
                            << filtroEntidade(QStringLiteral("C"));
            LinhaBalancete l;
            l.GRUPO = titulo;
            l.NOME = QString::fromUtf8(classes[i][1]);
            l.MES = m_leitura->valor(sql);
            soma = soma + zeroSeVazio(l.MES);
            if (i == 5)
                l.TOTAL = soma;
            lista.push_back(l);
        }
        return;
    }

    // The window: one line per cash and bank account of the plan, summing every account of its
    // first four digits.
    struct Conta {
        QString balco, titco;
    };
    QVector<Conta> contas;
    // The accounts of the plan whose code starts with 311 or 312 and ends in "00" but not in
    // "000".
    Sql plano;
    plano << QStringLiteral(
        "SELECT BALCO, TITCO FROM CONPLA WHERE (BALCO LIKE '311%' OR BALCO LIKE '312%') AND BALCO LIKE '%00' "
        "AND BALCO NOT LIKE '%000' ORDER BY BALCO");
    m_leitura->linhas(plano, [&](const db::Statement& s) {
        contas.push_back({s.value(0).toString(), s.value(1).toString()});
    });
    // The title decides the columns: with "ANTERIOR", TOTAL and ANTERIOR hold the accounts'
    // SALDOINICIAL; with "SEGUINTE", ANTERIOR holds the balance before the month; otherwise only
    // MES and TOTAL are set.
    const bool seguinte = titulo.contains(QStringLiteral("SEGUINTE"));
    const bool anterior = titulo.contains(QStringLiteral("ANTERIOR"));
    for (const Conta& conta : contas) {
        // The first four digits, with their LIKE wildcards escaped, become a prefix pattern bound
        // as a parameter: "311200" gives "3112%".
        const QString padrao = shell::escapeLike(conta.balco.left(4)) + u'%';
        auto soma = [&](const QString& cmp, const QDate& ate) {
            Sql sql;
            sql << saldo << QStringLiteral("DESCON ON DESCON.CONTA=O.CONTA WHERE (DESCON.BALCO LIKE ");
            sql.valor(padrao) << QStringLiteral(" ESCAPE '\\') AND O.DTLAN") << cmp;
            sql.valor(ate) << QStringLiteral(" ") << filtroVinculo(QStringLiteral("DESCON"))
                           << filtroEntidade(QStringLiteral("DESCON"));
            return m_leitura->valor(sql);
        };
        LinhaBalancete l;
        l.GRUPO = titulo;
        l.NOME = conta.titco.toUpper();
        l.MES = soma(comparacao, data);
        if (!anterior) {
            // ANTERIOR stays empty when the balance before the month comes to zero.
            const Decimal b = seguinte ? zeroSeVazio(soma(QStringLiteral("<"), m_inicio)) : Decimal(0, 2);
            if (!b.isZero())
                l.ANTERIOR = b;
            l.TOTAL = l.MES;
        } else {
            Sql inicial;
            inicial << QStringLiteral(
                "SELECT SUM(SALDOINICIAL) INICIO FROM DESCON DESCON WHERE (DESCON.BALCO LIKE ");
            inicial.valor(padrao) << QStringLiteral(" ESCAPE '\\') ")
                                  << filtroVinculo(QStringLiteral("DESCON"))
                                  << filtroEntidade(QStringLiteral("DESCON"));
            l.TOTAL = m_leitura->valor(inicial);
            l.ANTERIOR = l.TOTAL;
        }
        // An account whose three amounts come to zero at two decimals prints no line.
        if (zeroSeVazio(l.ANTERIOR).rounded(2).isZero() && zeroSeVazio(l.MES).rounded(2).isZero() &&
            zeroSeVazio(l.TOTAL).rounded(2).isZero())
            continue;
        lista.push_back(l);
    }
}

// Gives one row per function used by budget fichas. ANTERIOR sums commitments dated before the
// month, or up to its first day when comparacao is "<=". ATUAL sums those up to its end. RD()
// applies only in the Janela form.
void BalanceteFinanceiro::Incluir_Despesa(ListaBalancete& lista, const QString& comparacao) {
    const bool janela = m_forma == FormaBalancete::Janela;
    const shell::SqlCondition vinculo = filtroVinculo(QStringLiteral("DESPES"));
    const shell::SqlCondition entidade = filtroEntidade(QStringLiteral("DESDIS"));
    const QString rd = janela ? RD() : QString();
    // Budget lines only: an extra-budgetary ficha may carry a function (the carried-over commitments').
    const QString onde = QStringLiteral(" WHERE DESDIS.EXTRA='N' AND DESDIS.FUNCAO=T.FUNCAO AND ");
    Sql sql;
    sql << QStringLiteral(
               "SELECT T.FUNCAO, T.NOME, (SELECT SUM(VADEM) FROM DESPES INNER JOIN DESDIS ON "
               "DESDIS.FICHA=DESPES.FICHA")
        << onde << QStringLiteral("DESPES.DATAE ") << comparacao << u' ';
    sql.valor(m_inicio) << vinculo << entidade << rd
                        << QStringLiteral(
                               ") AS ANTERIOR, (SELECT SUM(VADEM) FROM DESPES INNER JOIN DESDIS ON "
                               "DESDIS.FICHA=DESPES.FICHA")
                        << onde << QStringLiteral("DESPES.DATAE<=");
    sql.valor(m_fim) << vinculo << entidade << rd
                     << QStringLiteral(
                            ") AS ATUAL FROM TABFUNCAO T WHERE T.FUNCAO IN (SELECT DISTINCT FUNCAO FROM "
                            "DESDIS WHERE EXTRA='N') ORDER BY T.FUNCAO");
    const bool comVinculo = !vinculo.isEmpty();
    m_leitura->linhas(sql, [&](const db::Statement& s) {
        const auto anterior = decimal(s.value(QStringLiteral("ANTERIOR")));
        const auto atual = decimal(s.value(QStringLiteral("ATUAL")));
        // Without a vínculo filter every such function is listed, zeros included; with one, a
        // function with neither sum is dropped.
        if (comVinculo && !anterior && !atual)
            return;
        Incluir_Linha(lista, kSeta, kOrcamentaria, QString(), s.value(QStringLiteral("FUNCAO")).toString(),
                      s.value(QStringLiteral("NOME")).toString(), anterior, atual);
    });
}

void BalanceteFinanceiro::Incluir_Despesa_Extra(ListaBalancete& lista) {
    // The restriction to the budget lines the vínculo has commitments on.
    auto restricao = [&](const shell::SqlCondition& v) {
        Sql r;
        if (!v.isEmpty())
            r << QStringLiteral(" AND F.FICHA IN (SELECT DISTINCT FICHA FROM DESPES WHERE VADEM <>0 ")
              << filtroVinculo(QStringLiteral("DESPES")) << QStringLiteral(")");
        r << filtroEntidade(QStringLiteral("F"));
        return r;
    };
    if (m_forma == FormaBalancete::Anexo) {
        const shell::SqlCondition v = filtroVinculo(QStringLiteral("VIEWVAPAG"));
        const Sql r = restricao(v);
        Sql sql;
        sql << QStringLiteral(
            "SELECT F.FICHA, T.NOME, (SELECT SUM(VAPAG) FROM VIEWVAPAG WHERE FICHA=F.FICHA AND "
            "DTPAG<");
        sql.valor(m_inicio) << v
                            << QStringLiteral(
                                   ") AS ANTERIOR, (SELECT SUM(VAPAG) FROM VIEWVAPAG WHERE "
                                   "FICHA=F.FICHA AND DTPAG<=");
        sql.valor(m_fim) << v
                         << QStringLiteral(
                                ") AS ATUAL FROM DESDIS F INNER JOIN TABUNIDADE T ON T.CODLO=F.CODLO "
                                "WHERE F.EXTRA='S' ")
                         << r.texto << QStringLiteral(" ORDER BY F.FICHA");
        // r's text sits at the end of the statement, so its parameters are appended after all the
        // others.
        sql.params += r.params;
        m_leitura->linhas(sql, [&](const db::Statement& s) {
            const auto anterior = decimal(s.value(QStringLiteral("ANTERIOR")));
            const auto atual = decimal(s.value(QStringLiteral("ATUAL")));
            if (!anterior && !atual)
                return;
            Incluir_Linha(lista, kSeta, kExtra, QString(), s.value(QStringLiteral("FICHA")).toString(),
                          s.value(QStringLiteral("NOME")).toString(), anterior, atual);
        });
        return;
    }

    // The window: payments (and reversed payments) made in each month on commitments of earlier months.
    const shell::SqlCondition v = filtroVinculo(QStringLiteral("V"));
    const shell::SqlCondition entDesdis = filtroEntidade(QStringLiteral("DESDIS"));
    const QString rd = RD();
    // pagos: per month, two sums joined by UNION ALL, which porMes adds up. The first covers
    // negative payments dated in the month on reversals of commitments from earlier months. The
    // second covers positive payments dated in the month on commitments from earlier months.
    const QVector<Decimal> pagos = porMes([&](int m) {
        Sql sql;
        sql << QStringLiteral(
            "SELECT SUM(V.VAPAG) VAPAG FROM VIEWVAPAG V INNER JOIN DESPES Y ON Y.PKEMP = V.PKEMP INNER JOIN "
            "DESPES "
            "ON DESPES.PKEMP = Y.PKEMPA INNER JOIN DESDIS DESDIS ON DESDIS.FICHA=V.FICHA WHERE EXTRACT(MONTH "
            "FROM "
            "V.DTPAG)=");
        sql.valor(m) << QStringLiteral(
            " AND DESDIS.EXTRA='N' AND V.VAPAG<0 AND EXTRACT(MONTH FROM DESPES.DATAE)<");
        sql.valor(m) << QStringLiteral(" ") << v << entDesdis << rd
                     << QStringLiteral(
                            " UNION ALL SELECT SUM(V.VAPAG) FROM VIEWVAPAG V INNER JOIN DESPES ON "
                            "DESPES.PKEMP=V.PKEMP INNER JOIN DESDIS DESDIS ON DESDIS.FICHA=V.FICHA WHERE "
                            "EXTRACT(MONTH FROM V.DTPAG)=");
        sql.valor(m) << QStringLiteral(
            " AND DESDIS.EXTRA='N' AND V.VAPAG>0 AND EXTRACT(MONTH FROM DESPES.DATAE)<");
        sql.valor(m) << QStringLiteral(" ") << rd << v << entDesdis;
        return sql;
    });
    Decimal total(0, 2);
    for (const Decimal& p : pagos)
        total = total + p;
    // ANTERIOR sums the months before the current one, and TOTAL sums all of them.
    Incluir_Linha(lista, kSeta, kExtra, QString(), QString(), QStringLiteral(" EMPENHOS PAGOS"),
                  total - pagos.back(), total);

    // Extra-budget lines, under their account titles.
    auto pagosAte = [&](const QString& cmp, const QDate& data) {
        Sql sql;
        sql << QStringLiteral(
                   "SELECT V.FICHA, SUM(V.VAPAG) FROM VIEWVAPAG V INNER JOIN DESDIS D ON D.FICHA = V.FICHA "
                   "WHERE V.DTPAG")
            << cmp;
        sql.valor(data) << v << filtroEntidade(QStringLiteral("D"))
                        << QStringLiteral(" AND D.EXTRA = 'S' GROUP BY V.FICHA");
        QMap<int, std::optional<Decimal>> porFicha;
        m_leitura->linhas(
            sql, [&](const db::Statement& s) { porFicha.insert(s.value(0).toInt(), decimal(s.value(1))); });
        return porFicha;
    };
    const auto anteriores = pagosAte(QStringLiteral("<"), m_inicio);
    const auto atuais = pagosAte(QStringLiteral("<="), m_fim);
    const Sql r = restricao(filtroVinculo(QStringLiteral("V")));
    Sql extra;
    extra << QStringLiteral(
                 "SELECT F.FICHA, F.BALCO, T.NOME FROM DESDIS F INNER JOIN TABUNIDADE T ON T.CODLO=F.CODLO "
                 "WHERE F.EXTRA='S' ")
          << r.texto << QStringLiteral(" order by F.balco, F.ficha");
    extra.params += r.params;
    struct Extra {
        int ficha;
        QString balco, nome;
    };
    QVector<Extra> linhas;
    m_leitura->linhas(extra, [&](const db::Statement& s) {
        linhas.push_back({s.value(0).toInt(), s.value(1).toString(), s.value(2).toString()});
    });
    // A ficha with no payment before the month nor up to its end prints no line; the others come
    // under the title of their account.
    for (const Extra& e : linhas) {
        const std::optional<Decimal> anterior = anteriores.value(e.ficha);
        const std::optional<Decimal> atual = atuais.value(e.ficha);
        if (!anterior && !atual)
            continue;
        Incluir_Linha(lista, kSeta, kExtra, tituloConta(e.balco), QString::number(e.ficha), e.nome, anterior,
                      atual);
    }
}

}  // namespace karvo::reports
