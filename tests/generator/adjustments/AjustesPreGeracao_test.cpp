// The pre-generation adjustments on small fixtures: the discount block (with its locks restored to
// each row's own value, also when a statement fails half-way), the court fields of bank accounts,
// and the document numbering of liquidations from 64-bit counters.
#include "generator/adjustments/AjustesPreGeracao.h"
#include "../QtPrinters.h"
#include "../RunFixture.h"
#include "TestDatabase.h"
#include "generator/engine/GenerationRun.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using karvo::test::TestDatabase;

namespace {

// Every row of a query, its columns joined by "|" (null as "-", dates as yyyy-MM-dd).
template <class Banco>
QStringList linhas(Banco& db, const QString& sql) {
    // Each call opens its own read-only transaction, so a snapshot taken before a run and one
    // taken after it are separate reads; rows keep the query's ORDER BY, so comparing lists checks
    // order as well as content.
    karvo::db::Transaction tx(db.connection(), karvo::db::Transaction::Mode::ReadOnly);
    karvo::db::Statement st(db.connection(), sql);
    st.execute(tx);
    QStringList rows;
    while (st.next()) {
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            // A null column becomes "-" so it never equals an empty text, a DATE becomes
            // yyyy-MM-dd, and anything else takes QVariant's text: a lock of 28 February 2014
            // reads "2014-02-28" and an account with no lock reads "CX|-".
            cols << (v.isNull()                                     ? QStringLiteral("-")
                     : v.metaType() == QMetaType::fromType<QDate>() ? v.toDate().toString(Qt::ISODate)
                                                                    : v.toString());
        }
        rows << cols.join(u'|');
    }
    return rows;
}

// Ordered by payment order and cheque number, so each order's cheques sit together in number
// order, as the expected lists read them.
const QString kCheques =
    QStringLiteral("SELECT ORDPG, CHEQORD, CONTA, CONTAD, CHEQN FROM CHEQORD ORDER BY 1, 2");
const QString kCreditos = QStringLiteral("SELECT ORDPG, CONTA, CONTAD, NOME FROM ORDCRE ORDER BY 1, 4");
const QString kDescontos = QStringLiteral("SELECT PKEMP, NUMSUB, CONTA, CONTAD FROM DESCSUB ORDER BY 1, 2");
// The entity's journal lock gets an "E" prefix so it sorts into one list with the accounts'
// reconciliation locks: A1, A2, B1, CX, then E1, E2, which puts entity 1 at index 4.
const QString kTravas = QStringLiteral(
    "SELECT 'E' || EMPRESA, TRAVA FROM TABEMPRESA UNION ALL SELECT CONTA, TRAVA_CONC_USUARIO FROM DESCON "
    "ORDER BY 1");

// The fixture's locks before any adjustment; every test that runs the discount block expects
// exactly these back afterwards.
const QStringList kTravasOriginais{QStringLiteral("A1|2014-02-28"), QStringLiteral("A2|2014-01-31"),
                                   QStringLiteral("B1|2014-03-15"), QStringLiteral("CX|-"),
                                   QStringLiteral("E1|2014-03-31"), QStringLiteral("E2|2014-02-28")};

// A run of the adjustments as the driver makes it, with the wait box counted.
struct Execucao {
    test::Folders folders;
    test::RecordingObserver observer;
    RunHooks hooks;
    GenerationLog log;
    // Declared after folders, observer, hooks and log because members are built in declaration
    // order and the run's constructor takes all four; placed earlier, it would receive members not
    // yet constructed.
    GenerationRun run;
    // How often the wait box was shown and closed, counted through the two callbacks given to
    // AguardeVista.
    int mostrado = 0;
    int fechado = 0;

    // Builds the context of a monthly run of entity 1 in 2014; the month is zero-padded (3 gives
    // "03"), and detalhamento is the option the discount tests switch on and off.
    explicit Execucao(karvo::db::Connection& connection, bool detalhamento, int mes = 3)
        : run(test::environment(connection, folders), observer, hooks, log) {
        RunContext& ctx = run.context();
        ctx.kind = RunKind::Monthly;
        ctx.codEntidade = 1;
        ctx.exerc = QStringLiteral("2014");
        ctx.mes = QString::number(mes).rightJustified(2, u'0');
        ctx.options.detalhamento = detalhamento;
    }
    void FazAjustes() {
        // The first callback counts a show and the second a close, so a test can tell whether the
        // box opened and whether it was closed again.
        AjustesPreGeracao ajustes(AguardeVista{[this] { ++mostrado; }, [this] { ++fechado; }});
        ajustes.FazAjustes(run);
    }
};

class DescontosTest : public ::testing::Test {
  protected:
    // A member, so each test starts from a fresh database built from the discount fixture and no
    // test sees another's changes.
    TestDatabase db{{}, {QStringLiteral("analysis/ajustes_descontos.sql")}};
};

// Snapshots are taken before the run and compared after it: with detalhamento off, cheques,
// credits, discounts and locks stay as they were and the wait box never opens.
TEST_F(DescontosTest, UntickedOptionChangesNoLockChequeCreditOrDiscount) {
    const QStringList cheques = linhas(db, kCheques), creditos = linhas(db, kCreditos),
                      descontos = linhas(db, kDescontos);
    Execucao execucao(db.connection(), false);
    execucao.FazAjustes();
    EXPECT_EQ(linhas(db, kCheques), cheques);
    EXPECT_EQ(linhas(db, kCreditos), creditos);
    EXPECT_EQ(linhas(db, kDescontos), descontos);
    EXPECT_EQ(linhas(db, kTravas), kTravasOriginais);
    EXPECT_EQ(execucao.mostrado, 0);
}

TEST_F(DescontosTest, DiscountsOnTheCashAccountMoveToTheOrdersFirstAccount) {
    Execucao execucao(db.connection(), true);
    execucao.FazAjustes();
    // In the expected rows, order 10's discount cheque now carries A1|1 like its first cheque,
    // while order 25's first cheque has no CONTAD and its discount cheque stays on CX|3.
    EXPECT_EQ(linhas(db, kCheques),
              (QStringList{QStringLiteral("10|1|A1|1|000123"), QStringLiteral("10|2|A1|1|DESCON"),
                           QStringLiteral("20|1|A2|2|000124"), QStringLiteral("20|2|A1|1|DESCON"),
                           QStringLiteral("25|1|A1|-|000126"), QStringLiteral("25|2|CX|3|DESCON"),
                           QStringLiteral("30|1|A2|2|000125"), QStringLiteral("30|2|A2|2|DESCON")}));
    EXPECT_EQ(linhas(db, kCreditos), (QStringList{QStringLiteral("10|CX|3|Pagamento a fornecedor"),
                                                  QStringLiteral("10|A1|1|Receita Desc. INSS"),
                                                  QStringLiteral("20|A1|1|Receita Desc. ISS"),
                                                  QStringLiteral("30|A2|2|Receita Desc. IRRF")}));
    EXPECT_EQ(linhas(db, kDescontos), (QStringList{QStringLiteral("100|1|A1|1"), QStringLiteral("100|2|CX|3"),
                                                   QStringLiteral("200|1|A1|1"), QStringLiteral("250|1|CX|3"),
                                                   QStringLiteral("300|1|A2|2")}));
    // Each lock is back to its own value, the empty one included.
    EXPECT_EQ(linhas(db, kTravas), kTravasOriginais);
    // The block runs behind the wait box, which is shown once and closed once.
    EXPECT_EQ(execucao.mostrado, 1);
    EXPECT_EQ(execucao.fechado, 1);
}

// Calls the discount block directly, without the wait box; with entity 1's journal lock null
// beforehand, index 4 must come back as "E1|-" rather than with a value, while discount 300 still
// reads as in the full run.
TEST_F(DescontosTest, EntityWithoutJournalLockKeepsItEmpty) {
    db.run(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = NULL WHERE EMPRESA = 1; COMMIT;"));
    ajustes::ajustaDescontos(db.connection(), 1);
    QStringList esperadas = kTravasOriginais;
    esperadas[4] = QStringLiteral("E1|-");
    EXPECT_EQ(linhas(db, kTravas), esperadas);
    EXPECT_EQ(linhas(db, kDescontos).value(4), QStringLiteral("300|1|A2|2"));
}

// An extra fixture makes one statement of the block fail; the db::Error reaches the caller, and
// every snapshot, locks included, must equal the state before the run, so nothing of the half-done
// block stays.
TEST_F(DescontosTest, FailureHalfWayLeavesLocksAndDiscountsAsTheyWere) {
    db.runFixture(QStringLiteral("analysis/ajustes_falha.sql"));
    const QStringList cheques = linhas(db, kCheques), creditos = linhas(db, kCreditos),
                      descontos = linhas(db, kDescontos);
    Execucao execucao(db.connection(), true);
    EXPECT_THROW(execucao.FazAjustes(), karvo::db::Error);
    EXPECT_EQ(linhas(db, kTravas), kTravasOriginais);
    EXPECT_EQ(linhas(db, kCheques), cheques);
    EXPECT_EQ(linhas(db, kCreditos), creditos);
    EXPECT_EQ(linhas(db, kDescontos), descontos);
    // The wait box does not stay open.
    EXPECT_EQ(execucao.mostrado, 1);
    EXPECT_EQ(execucao.fechado, 1);
}

TEST_F(DescontosTest, AnotherUserNeverSeesTheLocksOpen) {
    // The failing trigger reads the locks through an autonomous transaction, which sees only what is
    // committed, while the block stands between lifting and restoring them.
    db.run(QStringLiteral(
        "CREATE TABLE TRAVAS_VISTAS (TRAVA DATE, CONTAS INTEGER);\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER TU_DESCSUB_ESPIA FOR DESCSUB ACTIVE BEFORE UPDATE POSITION 0 AS\n"
        "BEGIN\n"
        "  IN AUTONOMOUS TRANSACTION DO\n"
        "    INSERT INTO TRAVAS_VISTAS SELECT TRAVA, (SELECT COUNT(*) FROM DESCON\n"
        "      WHERE EMPRESA = 1 AND TRAVA_CONC_USUARIO IS NOT NULL) FROM TABEMPRESA WHERE EMPRESA = 1;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    // Each update of DESCSUB fires the trigger, which logs the committed entity lock and the count
    // of locked accounts of entity 1.
    ajustes::ajustaDescontos(db.connection(), 1);
    const QStringList vistas = linhas(db, QStringLiteral("SELECT DISTINCT TRAVA, CONTAS FROM TRAVAS_VISTAS"));
    // One distinct row with the original entity lock and two locked accounts means that no firing
    // ever saw the locks lifted.
    EXPECT_EQ(vistas, QStringList{QStringLiteral("2014-03-31|2")});
}

// Worked rows: "12345-6" gets CONTA_XML "000000012345" (the number left-padded to twelve digits)
// and digit "6", and "9876-X" keeps "X" as its digit; A1 keeps the values it already had, and
// 555-5 and CX stay null.
TEST(ContasTce, AccountsWithoutCourtFieldsGetThemFromAgencyAndNumber) {
    TestDatabase db({}, {QStringLiteral("analysis/ajustes_contas.sql")});
    Execucao execucao(db.connection(), false);
    execucao.FazAjustes();
    EXPECT_EQ(linhas(db, QStringLiteral(
                             "SELECT CONTA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML FROM DESCON ORDER BY 1")),
              (QStringList{QStringLiteral("12345-6|0123|000000012345|6"),
                           QStringLiteral("1234567|0012|000000123456|7"), QStringLiteral("555-5|-|-|-"),
                           QStringLiteral("9876-X|3456|000000009876|X"), QStringLiteral("A1|0001|11111|1"),
                           QStringLiteral("CX|-|-|-")}));
}

// With CONTATCE set to 'N' on every client row, the court-field fill leaves DESCON exactly as it
// was.
TEST(ContasTce, NothingChangesWhenAccountsAreNotReportedByTheirCourtFields) {
    TestDatabase db({}, {QStringLiteral("analysis/ajustes_contas.sql")});
    db.run(QStringLiteral("UPDATE CADCLI SET CONTATCE = 'N'; COMMIT;"));
    const QString sql =
        QStringLiteral("SELECT CONTA, AGENCIA_XML, CONTA_XML, DV_CONTA_XML FROM DESCON ORDER BY 1");
    const QStringList antes = linhas(db, sql);
    ajustes::ajustaContasTce(db.connection(), 1);
    EXPECT_EQ(linhas(db, sql), antes);
}

// --- document numbering ---

const QString kNumeros = QStringLiteral("SELECT PKEMP, NUMSUB, NUMERODOC FROM DESSUB ORDER BY 1, 2");
// Sorted by kind, so with all three kinds stored, index 2 is the RECIBO counter.
const QString kControles = QStringLiteral(
    "SELECT TIPO_CONTROLE, CONTROLE, MES_INICIO FROM TCE_CONTROLE WHERE EMPRESA = 1 ORDER BY 1");

class DocumentosTest : public ::testing::Test {
  protected:
    TestDatabase db{{}, {QStringLiteral("analysis/ajustes_documentos.sql")}};
};

// A new counter starts at the exercise's last two digits followed by eight zeros (14 gives
// 1400000000) and each kind counts on its own, so 1400000001 appears under several liquidations;
// each stored counter is the last number given, with 3 as its start month.
TEST_F(DocumentosTest, FirstMonthNumbersTheMonthFromNewCountersAndEarlierMonthsFromTheirKeys) {
    Execucao execucao(db.connection(), false);
    execucao.FazAjustes();
    EXPECT_EQ(linhas(db, kNumeros),
              (QStringList{QStringLiteral("100|1|1400000001"), QStringLiteral("100|2|-"),
                           QStringLiteral("100|3|-"),          QStringLiteral("101|1|1400000001"),
                           QStringLiteral("101|2|1400000002"), QStringLiteral("102|1|-"),
                           QStringLiteral("102|2|55"),         QStringLiteral("103|1|-"),
                           QStringLiteral("123|4|12340"),      QStringLiteral("124|1|-"),
                           QStringLiteral("125|1|12510"),      QStringLiteral("126|1|12610"),
                           QStringLiteral("127|1|12710"),      QStringLiteral("127|2|1400000001"),
                           QStringLiteral("127|3|1400000003"), QStringLiteral("127|4|-"),
                           QStringLiteral("128|1|-"),          QStringLiteral("129|1|-"),
                           QStringLiteral("131|1|77"),         QStringLiteral("132|1|2345678901"),
                           QStringLiteral("140|1|-"),          QStringLiteral("140|2|-"),
                           QStringLiteral("300|1|1400000002"), QStringLiteral("300|2|-"),
                           QStringLiteral("400|1|-"),          QStringLiteral("9876543|21|5432198765")}));
    EXPECT_EQ(linhas(db, kControles),
              (QStringList{QStringLiteral("CUPOM|1400000003|3"), QStringLiteral("FOLHA|1400000001|3"),
                           QStringLiteral("RECIBO|1400000002|3")}));
}

TEST_F(DocumentosTest, ARepeatedRunNumbersOnlyWhatIsStillWithoutANumber) {
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 3);
    db.run(
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DOC) VALUES (100, 4, '2014-03-20', "
                       "10, 'RECIBO'); COMMIT;"));
    const QStringList antes = linhas(db, kNumeros);
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 3);
    QStringList esperados = antes;
    // Only the new row 100|4 (sorted at index 3) gets a number, the next RECIBO one: 1400000002 +
    // 1 = 1400000003; rows numbered by the first run keep theirs.
    esperados[3] = QStringLiteral("100|4|1400000003");
    EXPECT_EQ(linhas(db, kNumeros), esperados);
    EXPECT_EQ(linhas(db, kControles).value(2), QStringLiteral("RECIBO|1400000003|3"));
}

// A RECIBO counter row starting in month 5 with value '7' already exists: in March, RECIBO
// liquidations (100|1, 101|2) stay unnumbered, other kinds (101|1) are still numbered, and the row
// keeps 7 and 5.
TEST_F(DocumentosTest, AMonthBeforeTheCountersStartNumbersNothingOfThatKind) {
    db.run(
        QStringLiteral("INSERT INTO TCE_CONTROLE (UF, EMPRESA, ANO, TIPO_CONTROLE, CONTROLE, MES_INICIO) "
                       "VALUES ('MS', 1, 2014, 'RECIBO', '7', 5); COMMIT;"));
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 3);
    const QStringList numeros = linhas(db, kNumeros);
    EXPECT_EQ(numeros.value(0), QStringLiteral("100|1|-"));
    EXPECT_EQ(numeros.value(4), QStringLiteral("101|2|-"));
    EXPECT_EQ(numeros.value(3), QStringLiteral("101|1|1400000001"));
    EXPECT_EQ(linhas(db, kControles).value(2), QStringLiteral("RECIBO|7|5"));
}

// A month with no liquidations stores each kind's counter as 0 with month 5; the next May run goes
// on from that 0, so the new receipt gets 1 and not a year-prefixed number.
TEST_F(DocumentosTest, AMonthWithoutLiquidationsStoresNoCounterAndTheNextRunNumbersFromOne) {
    db.run(QStringLiteral("DELETE FROM DESSUB WHERE DATAE < '2014-05-01'; COMMIT;"));
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 5);
    EXPECT_EQ(linhas(db, kControles), (QStringList{QStringLiteral("CUPOM|0|5"), QStringLiteral("FOLHA|0|5"),
                                                   QStringLiteral("RECIBO|0|5")}));
    db.run(
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DOC) VALUES (100, 9, '2014-05-02', "
                       "10, 'RECIBO'); COMMIT;"));
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 5);
    EXPECT_EQ(linhas(db, kNumeros), QStringList{QStringLiteral("100|9|1")});
}

// A month whose only liquidation is of a kind without a counter stores the three start values,
// 1400000000, with month 6, and uses none of them.
TEST_F(DocumentosTest, AMonthWithOtherKindsOnlyStoresTheStartValues) {
    db.run(
        QStringLiteral("DELETE FROM DESSUB; "
                       "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DOC) "
                       "VALUES (124, 2, '2014-06-01', 10, 'NOTA FISCAL'); COMMIT;"));
    ajustes::numeraDocumentos(db.connection(), 1, 2014, 6);
    EXPECT_EQ(linhas(db, kControles),
              (QStringList{QStringLiteral("CUPOM|1400000000|6"), QStringLiteral("FOLHA|1400000000|6"),
                           QStringLiteral("RECIBO|1400000000|6")}));
}

// Built from an empty database: in exercise 2022 the numbers start at 2200000001, above
// 2147483647, the largest 32-bit signed int, so they come out right only from 64-bit counters.
TEST(DocumentosAnoTest, CountersOfAYearFrom2022OnDoNotOverflow) {
    TestDatabase db;
    db.run(QStringLiteral(
        "INSERT INTO CADCLI (CLNT1, MEXER, EMPRESA) VALUES ('PREFEITURA', '2022', 1);"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO_TCE) VALUES (1, 'PREFEITURA', 1);"
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '333903900');"
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA) VALUES (1, 1, 1);"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DOC) VALUES (1, 1, '2022-08-03', 10, 'RECIBO');"
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, DOC) VALUES (1, 2, '2022-08-04', 10, 'CONTRATO');"
        "COMMIT;"));
    ajustes::numeraDocumentos(db.connection(), 1, 2022, 8);
    EXPECT_EQ(linhas(db, kNumeros),
              (QStringList{QStringLiteral("1|1|2200000001"), QStringLiteral("1|2|2200000002")}));
    EXPECT_EQ(linhas(db, kControles).value(2), QStringLiteral("RECIBO|2200000002|8"));
}

// With the month cleared the numbering does not run, so no counter row is stored at all.
TEST_F(DocumentosTest, ARunWithoutMonthNumbersNothing) {
    Execucao execucao(db.connection(), false);
    execucao.run.context().mes.clear();
    execucao.FazAjustes();
    EXPECT_TRUE(linhas(db, kControles).isEmpty());
}

}  // namespace
