/*
 * Simulates a year-end closing over an in-memory copy of the ledger up to a date. abre loads the
 * postings (all but IE 35, limited to the given entities when the list is not empty). CALCULO
 * appends the postings that close result account 491101 into 391101/361101/351101 and into the
 * economic system. REVERSO removes loaded IE 34 and 36 postings and appends the transfers of the
 * budget and financial accounts. Computed postings are marked calculado, carry the closing date
 * and are numbered after the largest loaded SEQUENCIA. soma skips them, so every balance is taken
 * from loaded postings only. The caller shown runs abre, then CALCULO, then REVERSO.
 */
#include "reports/balances/FechamentoExercicio.h"

#include "platform/dataset/DataSet.h"

#include <QMap>
#include <algorithm>
#include <utility>

namespace karvo::reports {

namespace {

const QVariant kSemHistorico;

// Placeholder list for an IN clause; n = 3 gives "?,?,?". It is only called with a non-empty
// entity list.
QString marcas(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

// Formats an amount for the history text of the budget result posting.
QString valorTexto(const Decimal& v) {
    return v.toString(2, u',');
}

}  // namespace

FechamentoExercicio::FechamentoExercicio(db::Connection& conexao, QList<int> entidades, QDate dataFechamento)
    : m_conexao(conexao), m_entidades(std::move(entidades)), m_data(dataFechamento) {}

void FechamentoExercicio::abre() {
    dataset::DataSet q;
    q.setConnection(&m_conexao);
    QString sql = QStringLiteral(
        "SELECT SEQUENCIA, SEQ, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE, HISTO, TIPO, DISCRI FROM CONDIA "
        "WHERE DATAE <= ? AND IE <> 35 ");
    // The date is bound first, matching its placeholder, which comes before the entity clause.
    QVariantList params{m_data};
    if (!m_entidades.isEmpty()) {
        sql += QStringLiteral("AND CONDIA.EMPRESA IN (") + marcas(static_cast<int>(m_entidades.size())) +
               QStringLiteral(") ");
        for (int e : m_entidades)
            params << e;
    }
    q.setCommandText(sql + QStringLiteral("ORDER BY BALCO"));
    q.setParams(params);
    q.open();
    m_lancamentos.clear();
    int maior = 0;
    for (q.first(); !q.eof(); q.next()) {
        LancamentoDiario l;
        l.sequencia = q.asInt(QStringLiteral("SEQUENCIA"));
        l.seq = q.asInt(QStringLiteral("SEQ"));
        l.empresa = q.asInt(QStringLiteral("EMPRESA"));
        l.balco = q.asString(QStringLiteral("BALCO"));
        l.data = q.asDate(QStringLiteral("DATAE"));
        // A null DEBIT or CREDI leaves that side at its default instead of reading the null.
        if (!q.isNull(QStringLiteral("DEBIT")))
            l.debito = q.asDecimal(QStringLiteral("DEBIT"));
        if (!q.isNull(QStringLiteral("CREDI")))
            l.credito = q.asDecimal(QStringLiteral("CREDI"));
        l.ie = q.asInt(QStringLiteral("IE"));
        l.histo = q.value(QStringLiteral("HISTO"));
        l.tipo = q.asString(QStringLiteral("TIPO"));
        l.discri = q.asString(QStringLiteral("DISCRI"));
        maior = std::max(maior, l.sequencia);
        m_lancamentos.push_back(std::move(l));
    }
    q.close();
    // Computed postings take the numbers after the database's: none shares a number with another.
    m_contador = maior + 1;
}

template <class Pred>
FechamentoExercicio::Soma FechamentoExercicio::soma(Pred&& conta) const {
    Soma s;
    for (const LancamentoDiario& l : m_lancamentos) {
        // Computed postings never enter a sum, so earlier closing steps don't change the balances
        // later steps read.
        if (l.calculado || !conta(l))
            continue;
        s.debito += l.debito;
        s.credito += l.credito;
    }
    return s;
}

void FechamentoExercicio::Salva_condia(const QString& balco, const QVariant& histo, bool debito, int ie,
                                       const Decimal& valor, const QString& discri, const QString& tipo) {
    LancamentoDiario l;
    l.sequencia = m_contador;
    l.seq = m_contador;
    ++m_contador;
    l.balco = balco;
    l.data = m_data;
    (debito ? l.debito : l.credito) = valor;
    l.ie = ie;
    l.histo = histo;
    l.discri = discri;
    l.tipo = tipo;
    l.calculado = true;
    m_lancamentos.push_back(std::move(l));
}

void FechamentoExercicio::CALCULO() {
    auto abertura = [](const QString& conta) {
        return [conta](const LancamentoDiario& l) {
            return l.balco == conta && l.data.month() == 1 && l.data.day() == 1;
        };
    };
    // Opening balances come from postings dated 1 January only; 491101 takes every loaded posting.
    const Soma s351 = soma(abertura(QStringLiteral("351101")));
    const Soma s361 = soma(abertura(QStringLiteral("361101")));
    const Soma s491 = soma([](const LancamentoDiario& l) { return l.balco == QLatin1String("491101"); });
    m_resultado.O351 = s351.debito - s351.credito;
    m_resultado.O361 = s361.credito - s361.debito;
    m_resultado.R491 = s491.debito - s491.credito;
    const Decimal zero;
    const Decimal& r491 = m_resultado.R491;
    // R491 is split by sign: R491 = −500 gives c491 = 500 and d491 = 0, and R491 = 800 gives c491
    // = 0 and d491 = 800.
    const Decimal c491 = r491 < zero ? -r491 : zero;
    const Decimal d491 = r491 >= zero ? r491 : zero;

    encerraPatrimonial(c491, d491);

    // Economic system (also for a zero result).
    if (r491 < zero) {
        Salva_condia(QStringLiteral("491101"), 469, true, 35, -r491);
        Salva_condia(QStringLiteral("461101"), 470, false, 35, -r491);
    } else {
        Salva_condia(QStringLiteral("491101"), 492, false, 35, r491);
        Salva_condia(QStringLiteral("451101"), 491, true, 35, r491);
    }
}

// The result is closed once: the first group of its side whose condition holds, in the order a, b, c
// for a deficit (C491) and d, e, f for a surplus (D491); b and d take the equality (the result
// absorbed whole by the opening balance); when none holds, h or g.
void FechamentoExercicio::encerraPatrimonial(const Decimal& c491, const Decimal& d491) {
    // Worked deficit case: c491 = 500, O361 = 0 and O351 = 300 fail a and b (500 > 300) and fall
    // to c. c posts debits of 300 and 200 on 391101, a credit of 300 on 351101 and a credit of 200
    // on 361101. When both c491 and d491 are zero, nothing is posted and grupo is not set.
    const Decimal zero;
    const Decimal& o351 = m_resultado.O351;
    const Decimal& o361 = m_resultado.O361;
    const QString c391 = QStringLiteral("391101");
    const QString c361 = QStringLiteral("361101");
    const QString c351 = QStringLiteral("351101");
    if (!c491.isZero()) {
        if (o361 > zero) {
            m_resultado.grupo = u'a';
            Salva_condia(c391, 466, true, 35, c491);
            Salva_condia(c361, 468, false, 35, c491);
        } else if (!o351.isZero() && c491 <= o351) {
            m_resultado.grupo = u'b';
            Salva_condia(c391, 496, true, 35, c491);
            Salva_condia(c351, 467, false, 35, c491);
        } else if (!o351.isZero()) {
            m_resultado.grupo = u'c';
            Salva_condia(c391, 465, true, 35, o351);
            Salva_condia(c391, 466, true, 35, c491 - o351);
            Salva_condia(c351, 467, false, 35, o351);
            Salva_condia(c361, 482, false, 35, c491 - o351);
        } else {
            m_resultado.grupo = u'h';
            Salva_condia(c391, 466, true, 35, c491);
            Salva_condia(c361, 468, false, 35, c491);
        }
    } else if (!d491.isZero()) {
        // Worked surplus case: d491 = 800 with O361 = 300 gives e: credit 300 to 391101, debit 300
        // to 361101, then credit 500 to 391101 and debit 500 to 351101.
        if (o361 > zero && d491 <= o361) {
            m_resultado.grupo = u'd';
            Salva_condia(c391, 484, false, 35, d491);
            Salva_condia(c361, 494, true, 35, d491);
        } else if (o361 > zero) {
            m_resultado.grupo = u'e';
            Salva_condia(c391, 493, false, 35, o361);
            Salva_condia(c361, 495, true, 35, o361);
            Salva_condia(c391, 484, false, 35, d491 - o361);
            Salva_condia(c351, 482, true, 35, d491 - o361);
        } else if (!o351.isZero()) {
            m_resultado.grupo = u'f';
            Salva_condia(c391, 484, false, 35, d491);
            Salva_condia(c351, 482, true, 35, d491);
        } else {
            m_resultado.grupo = u'g';
            Salva_condia(c391, 484, false, 35, d491);
            Salva_condia(c351, 482, true, 35, d491);
        }
    }
}

void FechamentoExercicio::REVERSO() {
    // 1. The database's closing postings of kinds 34 and 36 give way to the computed ones.
    std::erase_if(m_lancamentos, [](const LancamentoDiario& l) { return l.ie == 34 || l.ie == 36; });
    // Each matcher excludes IE 35 postings; since soma also skips computed postings, CALCULO's
    // entries never count here.
    auto conta = [](const char* codigo) {
        const QString c = QString::fromLatin1(codigo);
        return [c](const LancamentoDiario& l) { return l.ie != 35 && l.balco == c; };
    };
    auto comeca = [](const LancamentoDiario& l, const char* a, const char* b) {
        return l.ie != 35 && (l.balco.startsWith(QLatin1String(a)) || l.balco.startsWith(QLatin1String(b)));
    };
    // 2.
    const Soma s163 = soma(conta("163101"));
    const Soma s153 = soma(conta("153101"));
    const Decimal e163 = s163.credito - s163.debito;
    const Decimal e153 = s153.debito - s153.credito;
    const Decimal zero;
    // 3. and 4. One posting per account code, in code order.
    QMap<QString, Soma> por1611, por1511;
    int quantos1511 = 0;
    for (const LancamentoDiario& l : m_lancamentos) {
        if (l.calculado)
            continue;
        // Prefixes 1611/1621 are gathered for debit closing postings and 1511/1521 for credit
        // ones. A posting matching the first pair is never counted in the second.
        if (comeca(l, "1611", "1621")) {
            por1611[l.balco].debito += l.debito;
            por1611[l.balco].credito += l.credito;
        } else if (comeca(l, "1511", "1521")) {
            por1511[l.balco].debito += l.debito;
            por1511[l.balco].credito += l.credito;
            // This counts postings, not account codes; any single 1511/1521 posting enables step
            // 5.
            ++quantos1511;
        }
    }
    for (auto it = por1611.cbegin(); it != por1611.cend(); ++it) {
        const Decimal k = it->credito - it->debito;
        // Only positive balances are closed; a zero or negative balance of a code gets no posting.
        if (k > zero)
            Salva_condia(it.key(), 471, true, 36, k);
    }
    for (auto it = por1511.cbegin(); it != por1511.cend(); ++it) {
        const Decimal k = it->debito - it->credito;
        if (k > zero)
            Salva_condia(it.key(), 471, false, 36, k);
    }
    // 5.
    if (quantos1511 > 0) {
        Salva_condia(QStringLiteral("163101"), 472, true, 36, e163);
        Salva_condia(QStringLiteral("153101"), 473, false, 36, e163);
    }
    // 6. The result of the budget execution.
    const QString texto =
        QStringLiteral(
            "Valor transf. da conta 153101-Receita Arrecadada, resultado da exec financ/orcam "
            "a saber: Receita Arrec:") +
        valorTexto(e153) + QStringLiteral(" Despesa Realizd:") + valorTexto(e163);
    // Equal sums take the deficit branch with a zero amount. Example: e153 = 1000 and e163 = 1200
    // give a deficit of 200: 142101 is credited 200 with the built text, and 153101 is debited
    // 200.
    if (e163 >= e153) {
        const Decimal deficit = e163 - e153;
        // These postings carry an empty history and keep their description in discri.
        Salva_condia(QStringLiteral("142101"), kSemHistorico, false, 36, deficit,
                     texto + QStringLiteral("  Deficit Verif:") + valorTexto(deficit));
        Salva_condia(QStringLiteral("153101"), 477, true, 36, deficit);
    } else {
        const Decimal superavit = e153 - e163;
        Salva_condia(QStringLiteral("132101"), kSemHistorico, true, 36, superavit,
                     texto + QStringLiteral("  Superav Verif:") + valorTexto(superavit));
        Salva_condia(QStringLiteral("153101"), 476, false, 36, superavit);
    }
    // 7.
    const Soma s325 = soma(conta("325101"));
    const Decimal e325 = s325.credito - s325.debito;
    if (!e325.isZero())
        distribui325(e325);
    // 8.
    const Soma s242 = soma(conta("242101"));
    const Decimal e242 = s242.credito - s242.debito;
    if (!e242.isZero()) {
        Salva_condia(QStringLiteral("242101"), kSemHistorico, true, 36, e242,
                     QStringLiteral("Saldo desta conta transferido para conta 241101"));
        Salva_condia(QStringLiteral("241101"), kSemHistorico, false, 36, e242,
                     QStringLiteral("Saldo Transferido da conta 242101"));
    }
}

// The balance of 325101 goes to the committed-and-unpaid amounts by expense type: the committed and
// the paid amounts per budget type and entity, merged, each difference credited to its account.
void FechamentoExercicio::distribui325(const Decimal& e325) {
    {
        // This is the single debit that takes the whole 325101 balance; the passes below spread
        // the matching credits.
        LancamentoDiario l;
        l.sequencia = 0;
        l.seq = m_contador++;
        l.balco = QStringLiteral("325101");
        l.data = m_data;
        l.debito = e325;
        l.ie = 36;
        l.calculado = true;
        m_lancamentos.push_back(std::move(l));
    }
    QString entidade;
    QVariantList paramsEntidade;
    if (!m_entidades.isEmpty()) {
        entidade = QStringLiteral(" AND B.EMPRESA IN (") + marcas(static_cast<int>(m_entidades.size())) +
                   QStringLiteral(") ");
        for (int e : m_entidades)
            paramsEntidade << e;
    }
    const struct {
        const char* categoria;
        const char* conta;
        const char* discri;
    } passos[] = {
        {" AND B.CATEC NOT LIKE '3.1%' ", "321102", "Parte transf. da conta 325101"},
        {" AND B.CATEC LIKE '3.1%' AND B.CATEC NOT LIKE '3.1.90.13%' ", "321104",
         "Parte transf. da conta 325101"},
        {" AND B.CATEC LIKE '3.1.90.13%' ", "321105", "Empenhada no exercício"},
    };
    for (const auto& passo : passos) {
        struct Linha {
            QVariant tipoorc;
            Decimal empenhado;
            Decimal pago;
        };
        // Keyed by budget type and entity, in the order first met.
        QList<std::pair<QString, Linha>> linhas;
        // The key joins type and entity with '|' and writes a null part as " null ". The lookup is
        // linear, which keeps rows in the order first met.
        auto linha = [&](const QVariant& tipoorc, const QVariant& empresa) -> Linha& {
            const QString chave = (tipoorc.isNull() ? QStringLiteral(" null ") : tipoorc.toString()) + u'|' +
                                  (empresa.isNull() ? QStringLiteral(" null ") : empresa.toString());
            for (auto& p : linhas) {
                if (p.first == chave)
                    return p.second;
            }
            linhas.append({chave, Linha{tipoorc, {}, {}}});
            return linhas.last().second;
        };
        const QString categoria = QString::fromLatin1(passo.categoria);
        dataset::DataSet q;
        q.setConnection(&m_conexao);
        q.setCommandText(
            QStringLiteral("SELECT B.TIPOORC, V.EMPRESA, SUM(A.VADEM) AS VALOR FROM DESPES A "
                           "INNER JOIN DESDIS B ON A.FICHA = B.FICHA "
                           "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
                           "WHERE A.DATAE <= ? AND B.EXTRA = 'N' ") +
            entidade + categoria + QStringLiteral(" GROUP BY B.TIPOORC, V.EMPRESA"));
        // The date is bound before the entities here too, since both statements place "DATAE <= ?"
        // or "DTPAG <= ?" ahead of the entity clause.
        q.setParams(QVariantList{m_data} + paramsEntidade);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            if (!q.isNull(QStringLiteral("VALOR")))
                linha(q.value(QStringLiteral("TIPOORC")), q.value(QStringLiteral("EMPRESA"))).empenhado +=
                    q.asDecimal(QStringLiteral("VALOR"));
        }
        q.close();
        q.setCommandText(
            QStringLiteral("SELECT B.TIPOORC, V.EMPRESA, SUM(A.VAPAG) AS VALOR FROM VIEWVAPAG A "
                           "INNER JOIN DESDIS B ON A.FICHA = B.FICHA "
                           "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
                           "WHERE B.EXTRA = 'N' AND A.DTPAG <= ? ") +
            entidade + categoria + QStringLiteral(" GROUP BY B.TIPOORC, V.EMPRESA"));
        q.setParams(QVariantList{m_data} + paramsEntidade);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            if (!q.isNull(QStringLiteral("VALOR")))
                linha(q.value(QStringLiteral("TIPOORC")), q.value(QStringLiteral("EMPRESA"))).pago +=
                    q.asDecimal(QStringLiteral("VALOR"));
        }
        q.close();
        for (const auto& p : linhas) {
            // Example: 1000 committed and 700 paid for one type and entity credit 300 to the
            // pass's account, with the type's text in tipo. Any nonzero difference is posted,
            // including a negative one.
            const Decimal diferenca = p.second.empenhado - p.second.pago;
            if (!diferenca.isZero())
                Salva_condia(QString::fromLatin1(passo.conta), kSemHistorico, false, 36, diferenca,
                             QString::fromUtf8(passo.discri), p.second.tipoorc.toString());
        }
    }
}

}  // namespace karvo::reports
