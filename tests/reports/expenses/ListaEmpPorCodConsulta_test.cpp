// The expense listing's statement on a small municipality (tests/fixtures/reports/listagem_despesa.sql):
// every condition alone, typed text that holds quotes and LIKE wildcards, the three stages.

#include "reports/expenses/ListaEmpPorCodConsulta.h"

#include "TestDatabase.h"
#include "platform/core/Decimal.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <functional>

using namespace karvo;
using namespace karvo::reports;

namespace {

// Fixture for the statement tests: every test reads one database that is loaded once per suite,
// and builds its statement with montaConsulta before running it.
class ListaEmpPorCodConsultaTest : public ::testing::Test {
  protected:
    // The fixture is loaded once for the whole suite. Every query in this suite runs in a
    // read-only transaction, so each test sees the same rows whatever order the tests run in.
    static void SetUpTestSuite() {
        database = new karvo::test::TestDatabase;
        database->runFixture(QStringLiteral("reports/listagem_despesa.sql"));
    }
    static void TearDownTestSuite() {
        // Nulling the pointer after deleting it keeps a later run from reaching a deleted database
        // through the static.
        delete database;
        database = nullptr;
    }

    // One result row, kept to the columns the tests compare: the commitment key, the sub and
    // liquidation numbers, the value and the allowance CPF.
    struct Linha {
        int pkemp, numsub, numliq;
        Decimal va;
        QString cpf;
    };
    // Runs the statement built from the choices with its bound parameters, reads every row and
    // returns them sorted. Tests compare rows by index, so the result does not depend on the
    // statement's own ORDER BY.
    static QVector<Linha> linhas(const EscolhasListagem& e) {
        const ConsultaListagem q = montaConsulta(e);
        db::Connection& c = database->connection();
        db::Transaction tr(c, db::Transaction::Mode::ReadOnly);
        db::Statement s(c, q.sql);
        s.execute(tr, q.params);
        QVector<Linha> out;
        while (s.next()) {
            out.push_back({s.value(u"PKEMP").toInt(), s.value(u"NUMSUB").toInt(), s.value(u"NUMLIQ").toInt(),
                           s.value(u"VA").value<Decimal>(), s.value(u"CPF_DIARIA").toString()});
        }
        // The transaction is committed only after every row has been read.
        tr.commit();
        // std::sort is not stable, so rows that share pkemp and numsub come back in no fixed
        // order. The expectations in TheThreeStages never repeat such a pair.
        std::sort(out.begin(), out.end(), [](const Linha& a, const Linha& b) {
            return std::tie(a.pkemp, a.numsub) < std::tie(b.pkemp, b.numsub);
        });
        return out;
    }
    // Distinct commitment keys in order of first appearance. Because linhas sorts by pkemp, the
    // list is ascending: rows 1/1, 1/2, 2/1 give {1, 2}.
    static QList<int> empenhos(const EscolhasListagem& e) {
        QList<int> out;
        for (const Linha& l : linhas(e)) {
            if (!out.contains(l.pkemp))
                out << l.pkemp;
        }
        return out;
    }
    // The baseline for "no condition": orc is switched off, and the "nenhuma condição" case
    // expects all five commitments from it. Cases that need orc set it again.
    static EscolhasListagem nenhuma() {
        EscolhasListagem e;
        e.orc = false;
        return e;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static karvo::test::TestDatabase* database;
};

karvo::test::TestDatabase* ListaEmpPorCodConsultaTest::database = nullptr;

// One table-driven case: the name shown in the failure trace, a lambda applied on top of
// nenhuma(), the expected commitment keys in ascending order (an empty list means no match) and
// the typed text to look for in the SQL.
struct Caso {
    const char* nome;
    std::function<void(EscolhasListagem&)> escolhe;
    QList<int> esperados;
    QString digitado;  // a typed text that must reach the database only as a value
};

// Each case starts from nenhuma(), so each case sets only its own condition or its stated pair.
TEST_F(ListaEmpPorCodConsultaTest, EachConditionAlone) {
    using E = EscolhasListagem;
    // Wildcard cases show that a typed % or _ does not widen the match. "00" finds commitment 1,
    // but "0%" and "_0" find nothing. Fully blank masks ("  .   ." and " . .  .") add no condition
    // and so return all five commitments.
    const QList<Caso> casos{
        {"nenhuma condição", [](E&) {}, {1, 2, 3, 4, 5}, {}},
        {"orçamentária", [](E& e) { e.orc = true; }, {1, 2, 5}, {}},
        {"restos a pagar", [](E& e) { e.restos = true; }, {3}, {}},
        {"extra orçamentária", [](E& e) { e.extra = true; }, {4}, {}},
        {"orçamentária e extra", [](E& e) { e.orc = e.extra = true; }, {1, 2, 4, 5}, {}},
        {"data inicial", [](E& e) { e.dataInicial = QDate(2014, 3, 6); }, {2, 3, 4, 5}, {}},
        {"data final", [](E& e) { e.dataFinal = QDate(2014, 3, 31); }, {1, 2, 3, 4}, {}},
        {"tipo ficha FM", [](E& e) { e.ens = {QStringLiteral("FM")}; }, {1, 5}, {}},
        {"tipo ficha EF (extra)", [](E& e) { e.ens = {QStringLiteral("EF")}; }, {4}, {}},
        {"tipo ficha EI (restos lê o empenho)", [](E& e) { e.ens = {QStringLiteral("EI")}; }, {}, {}},
        {"entidade",
         [](E& e) { e.escopo = EscopoListagem::Entidade, e.empresa = QStringLiteral("2"); },
         {3, 4},
         {}},
        {"grupo", [](E& e) { e.escopo = EscopoListagem::Grupo, e.empresasDoGrupo = {2}; }, {3, 4}, {}},
        {"grupo sem entidades", [](E& e) { e.escopo = EscopoListagem::Grupo; }, {1, 2, 3, 4, 5}, {}},
        {"emp LC101", [](E& e) { e.listaemp = {QStringLiteral("DV")}; }, {2}, {}},
        {"tipo emp",
         [](E& e) {
             // A list of two types forms one condition, and this case expects commitments 3 and 4
             // from it.
             e.tpem = {QStringLiteral("GL"), QStringLiteral("ES")};
         },
         {3, 4},
         {}},
        {"tipo emp com aspa", [](E& e) { e.tpem = {QStringLiteral("O'")}; }, {}, QStringLiteral("O'")},
        {"CA grupo", [](E& e) { e.vinGrupo = QStringLiteral("00"); }, {1}, {}},
        {"CA grupo %", [](E& e) { e.vinGrupo = QStringLiteral("0%"); }, {}, QStringLiteral("0%")},
        {"CA grupo _", [](E& e) { e.vinGrupo = QStringLiteral("_0"); }, {}, QStringLiteral("_0")},
        {"CA grupo aspa", [](E& e) { e.vinGrupo = QStringLiteral("0'"); }, {}, QStringLiteral("0'")},
        {"CA código", [](E& e) { e.vinCodigo = QStringLiteral("000"); }, {1}, {}},
        {"incorporáveis", [](E& e) { e.incorpa = true; }, {1}, {}},
        {"fonte idu", [](E& e) { e.fonInduso = QStringLiteral("1"); }, {1, 5}, {}},
        {"fonte grupo", [](E& e) { e.fonGrupo = QStringLiteral("01"); }, {1, 5}, {}},
        {"fonte grupo aspa", [](E& e) { e.fonGrupo = QStringLiteral("0'"); }, {}, QStringLiteral("0'")},
        {"fonte código", [](E& e) { e.fonCodigo = QStringLiteral("10"); }, {1, 5}, {}},
        {"fundo", [](E& e) { e.fundo = QStringLiteral("5"); }, {1, 5}, {}},
        {"conta débito", [](E& e) { e.contaDebito = QStringLiteral("3311"); }, {1}, {}},
        {"conta débito aspa", [](E& e) { e.contaDebito = QStringLiteral("3'"); }, {}, QStringLiteral("3'")},
        {"conta crédito % literal",
         [](E& e) { e.contaCredito = QStringLiteral("218%"); },
         {1},
         QStringLiteral("218%")},
        {"conta crédito _ literal",
         [](E& e) { e.contaCredito = QStringLiteral("21_"); },
         {},
         QStringLiteral("21_")},
        {"conta crédito só %", [](E& e) { e.contaCredito = QStringLiteral("%"); }, {}, {}},
        {"fornecedor de", [](E& e) { e.fornecedorDe = QStringLiteral("11"); }, {2, 3, 4}, {}},
        {"fornecedor até", [](E& e) { e.fornecedorAte = QStringLiteral(" 10 "); }, {1, 5}, {}},
        {"id folha de", [](E& e) { e.idFolhaDe = QStringLiteral("7"); }, {1}, {}},
        {"id folha até", [](E& e) { e.idFolhaAte = QStringLiteral("6"); }, {}, {}},
        {"local", [](E& e) { e.local = QStringLiteral("0201"); }, {1, 2, 5}, {}},
        {"local %", [](E& e) { e.local = QStringLiteral("02%"); }, {}, QStringLiteral("02%")},
        {"local aspa", [](E& e) { e.local = QStringLiteral("0'"); }, {}, QStringLiteral("0'")},
        {"funcional 04.122", [](E& e) { e.funcional = QStringLiteral("04.122.____.____.____"); }, {1, 5}, {}},
        {"funcional em branco",
         [](E& e) { e.funcional = QStringLiteral("  .   .    .    .    "); },
         {1, 2, 3, 4, 5},
         {}},
        {"funcional com espaços",
         [](E& e) { e.funcional = QStringLiteral("10.   .0002.    .    "); },
         {2},
         {}},
        {"categoria em branco",
         [](E& e) { e.categoria = QStringLiteral(" . .  .  .  .  "); },
         {1, 2, 3, 4, 5},
         {}},
        {"categoria 3.3.90.30.01", [](E& e) { e.categoria = QStringLiteral("3.3.90.30.01.__"); }, {1}, {}},
        {"categoria 3.3", [](E& e) { e.categoria = QStringLiteral("3.3. _. _. _. _"); }, {1, 2}, {}},
    };
    for (const Caso& caso : casos) {
        // All cases share one test, so the case name on each failure is the only way to tell them
        // apart.
        SCOPED_TRACE(caso.nome);
        EscolhasListagem e = nenhuma();
        caso.escolhe(e);
        EXPECT_EQ(empenhos(e), caso.esperados);
        // Only cases that carry a typed text check the SQL; an empty QString skips the check.
        if (!caso.digitado.isEmpty()) {
            const ConsultaListagem q = montaConsulta(e);
            // The typed text must reach the database only as a bound value in q.params. If "O'"
            // appeared here, it would sit inside the statement text itself.
            EXPECT_FALSE(q.sql.contains(caso.digitado));
        }
    }
}

// With no choices, no parameter is bound, and the SQL ends right after the last join with its
// trailing space, so no WHERE clause was added.
TEST_F(ListaEmpPorCodConsultaTest, NoConditionHasNoWhereClause) {
    const ConsultaListagem q = montaConsulta(nenhuma());
    EXPECT_TRUE(q.params.isEmpty());
    EXPECT_TRUE(
        q.sql.endsWith(QStringLiteral("INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA=DESDIS.EMPRESA ")));
}

TEST_F(ListaEmpPorCodConsultaTest, MaskPatternsComeFromThePositions) {
    EscolhasListagem e = nenhuma();
    e.funcional = QStringLiteral("04.122.    .    .    ");
    e.categoria = QStringLiteral(" . .  .  .  .  ");
    const ConsultaListagem q = montaConsulta(e);
    // Only the funcional pattern is bound; the fully blank categoria contributes no parameter.
    EXPECT_EQ(q.params, QVariantList{QStringLiteral("04.122.____.____.____")});
    // Whatever the edit gives for an empty position: a space, the mask's "_", or nothing at the end.
    const char* const textos[] = {"04.122.____.____.____", "04.122.    .    .    ", "04.122", "04.122.x"};
    for (const char* t : textos) {
        EXPECT_EQ(padraoMascara(QString::fromLatin1(t), QStringLiteral("99.999.9999.9999.9999")),
                  QStringLiteral("04.122.____.____.____"))
            << t;
    }
    // A mask with no digit at all gives an empty QString, which adds no condition; this matches
    // the "categoria em branco" case.
    EXPECT_EQ(padraoMascara(QStringLiteral(" . .  .  .  .  "), QStringLiteral("9.9.99.99.99.99")), QString());
    // Digits that were typed are kept and each empty position becomes "_", so "3.3.90.  .  .  "
    // gives "3.3.90.__.__.__".
    EXPECT_EQ(padraoMascara(QStringLiteral("3.3.90.  .  .  "), QStringLiteral("9.9.99.99.99.99")),
              QStringLiteral("3.3.90.__.__.__"));
}

// Each refusal is thrown as EscolhaInvalida, and its userText names the field and quotes what was
// typed. "1 OR 1=1" is refused because it is not a number.
TEST_F(ListaEmpPorCodConsultaTest, NumbersAndTheEntityAreChecked) {
    struct Recusa {
        std::function<void(EscolhasListagem&)> escolhe;
        QString texto;
    };
    const QList<Recusa> recusas{
        {[](EscolhasListagem& e) { e.escopo = EscopoListagem::Entidade; },
         QStringLiteral("Empresa deve ser informada!")},
        {[](EscolhasListagem& e) { e.escopo = EscopoListagem::Entidade, e.empresa = QStringLiteral("1a"); },
         QStringLiteral("Informe apenas números em \"Entidade\" (foi digitado \"1a\").")},
        {[](EscolhasListagem& e) { e.fornecedorDe = QStringLiteral("ABC"); },
         QStringLiteral("Informe apenas números em \"Fornecedor De:\" (foi digitado \"ABC\").")},
        {[](EscolhasListagem& e) { e.fornecedorAte = QStringLiteral("1 OR 1=1"); },
         QStringLiteral("Informe apenas números em \"Fornecedor Até\" (foi digitado \"1 OR 1=1\").")},
        {[](EscolhasListagem& e) { e.idFolhaAte = QStringLiteral("7'"); },
         QStringLiteral("Informe apenas números em \"N º do ID Folha Até:\" (foi digitado \"7'\").")},
        {[](EscolhasListagem& e) { e.fundo = QStringLiteral("x"); },
         QStringLiteral("Informe apenas números em \"Fundo\" (foi digitado \"x\").")},
        {[](EscolhasListagem& e) { e.fonInduso = QStringLiteral("-"); },
         QStringLiteral("Informe apenas números em \"Idu:\" (foi digitado \"-\").")},
    };
    for (const Recusa& r : recusas) {
        EscolhasListagem e = nenhuma();
        r.escolhe(e);
        // If montaConsulta returns instead of throwing, the case fails, and the failure message is
        // the expected text, which identifies the case. Any other exception type escapes the loop
        // and fails the test.
        try {
            montaConsulta(e);
            ADD_FAILURE() << r.texto.toStdString();
        } catch (const EscolhaInvalida& erro) {
            EXPECT_EQ(erro.userText(), r.texto);
        }
    }
}

// The same March 2014 range is read at each of the three stages. The rows of each stage are
// compared by index against the sorted output of linhas.
TEST_F(ListaEmpPorCodConsultaTest, TheThreeStages) {
    EscolhasListagem e = nenhuma();
    e.dataInicial = QDate(2014, 3, 1);
    e.dataFinal = QDate(2014, 3, 31);
    // The value is kept as text so that the Decimal is compared exactly through toString.
    struct Esperado {
        int pkemp, numsub, numliq;
        const char* va;
        const char* cpf;
    };
    // The totals are plain sums of the rows: 1000.10 + 450.00 + 250.25 + 99.99 = 1800.34.
    // Commitment 1 appears at the later stages as 600.05 + 400.05, which is its full 1000.10. In
    // Pago, those two rows keep liquidation numbers 1 and 2 but carry their own sub numbers 3 and
    // 4.
    const struct {
        EstagioDespesa tipo;
        QVector<Esperado> linhas;
        const char* total;
    } estagios[] = {
        {EstagioDespesa::Empenhado,
         {{1, 0, 0, "1000.10", ""}, {2, 0, 0, "450.00", ""}, {3, 0, 0, "250.25", ""}, {4, 0, 0, "99.99", ""}},
         "1800.34"},
        {EstagioDespesa::Liquidado,
         {{1, 1, 1, "600.05", ""}, {1, 2, 2, "400.05", ""}, {2, 1, 1, "450.00", "12345678909"}},
         "1450.10"},
        {EstagioDespesa::Pago,
         {{1, 3, 1, "600.05", ""}, {1, 4, 2, "400.05", ""}, {2, 2, 1, "450.00", "12345678909"}},
         "1450.10"},
    };
    for (const auto& st : estagios) {
        SCOPED_TRACE(static_cast<int>(st.tipo));
        e.tipo = st.tipo;
        const QVector<Linha> l = linhas(e);
        // Stopping here on a size mismatch keeps the index loop below from reading past either
        // vector.
        ASSERT_EQ(l.size(), st.linhas.size());
        Decimal total;
        for (qsizetype i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].pkemp, st.linhas[i].pkemp);
            EXPECT_EQ(l[i].numsub, st.linhas[i].numsub);
            EXPECT_EQ(l[i].numliq, st.linhas[i].numliq);
            EXPECT_EQ(l[i].va.toString(), QString::fromLatin1(st.linhas[i].va));
            EXPECT_EQ(l[i].cpf, QString::fromLatin1(st.linhas[i].cpf));
            total += l[i].va;
        }
        // The total is formatted with two decimals to match the expected text.
        EXPECT_EQ(total.toString(2), QString::fromLatin1(st.total));
    }
}

TEST_F(ListaEmpPorCodConsultaTest, SortOrderOfTheLevels) {
    // An empty list of levels, or a list of empty levels, gives no sort order.
    EXPECT_EQ(ordemListagem({}), QString());
    EXPECT_EQ(ordemListagem({QString(), QString()}), QString());
    // The chosen levels are upper-cased and followed by DT and NEMPG, so rows within the last
    // level are ordered by date and then by commitment number.
    EXPECT_EQ(ordemListagem({QStringLiteral("Função"), QStringLiteral("Programa")}),
              QStringLiteral("FUNCAO;PROGRAMA;DT;NEMPG"));
    // A known level name maps to itself, and an unknown one maps to an empty QString.
    EXPECT_EQ(RetornaNomeLogicoCampo(QStringLiteral("Elemento")), QStringLiteral("Elemento"));
    EXPECT_EQ(RetornaNomeLogicoCampo(QStringLiteral("Nada")), QString());
    EXPECT_EQ(niveisAgrupamento().size(), 21);
}

}  // namespace
