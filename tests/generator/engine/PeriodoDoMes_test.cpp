// The month and the exercise up to the month bound as first and last day (DATAE BETWEEN ? AND ?)
// find exactly the rows that EXTRACT(MONTH ...) and EXTRACT(YEAR ...) against CADCLI.MEXER found,
// at the edges of the year: 31 December of the year before, 1 January, the month ends, 31
// December and 1 January of the next year, and a row without date.
#include "../ArquivosDeTeste.h"
#include "../checks/ChecksFixture.h"
#include "generator/registries/Registros.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Commitments 9001.. and journal rows 9001.. of entity 1 on the edge dates (Sequencia = PKEMP),
// and one journal row of entity 2 on 1 January.
const char* const kLinhas = R"(
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9001, '2013-12-31', 'N', NULL, 10);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9002, '2014-01-01', 'N', NULL, 10);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9003, '2014-01-31', 'S', 9002, 5);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9004, '2014-02-01', 'N', NULL, 10);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9005, '2014-02-28', 'S', 9004, 5);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9006, '2014-11-30', 'N', NULL, 10);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9007, '2014-12-01', 'N', NULL, 10);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9008, '2014-12-31', 'S', 9007, 5);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9009, '2015-01-01', 'S', 9007, 5);
INSERT INTO DESPES (PKEMP, DATAE, REFORCO, PKEMPA, VADEM) VALUES (9010, NULL, 'S', 9002, 5);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9001, 1, '2013-12-31', '2.R.001', 9001);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9002, 1, '2014-01-01', '2.R.001', 9002);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9003, 1, '2014-01-31', '2.R.001', 9003);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9004, 1, '2014-02-01', '2.R.001', 9004);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9007, 1, '2014-12-01', '2.R.001', 9007);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9008, 1, '2014-12-31', '2.R.001', 9008);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9009, 1, '2015-01-01', '2.R.001', 9009);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, PKEMP) VALUES (9011, 2, '2014-01-01', '2.R.001', 9002);
)";

class PeriodoDoMesTest : public MunicipioTest {
  protected:
    static void SetUpTestSuite() {
        abreBase();
        db->run(QString::fromLatin1(kLinhas));
    }
    void SetUp() override {
        MunicipioTest::SetUp();
        RunHooks hooks;
        hooks.registries = std::make_unique<Registros>();
        avulsa = std::make_unique<RunAvulsa>(db->connection(), pastas, std::move(hooks));
    }
    void mes(int m) {
        RunContext& c = avulsa->ctx();
        c.mes = QString::number(m).rightJustified(2, u'0');
        c.limitesDoMes(m);
    }
    const RunContext& ctx() { return avulsa->ctx(); }
    // The first column of every row, in order.
    QList<qint64> linhas(const QString& sql, const QVariantList& params) {
        karvo::db::Transaction tx(db->connection(), karvo::db::Transaction::Mode::ReadOnly);
        karvo::db::Statement q(db->connection(), sql);
        q.execute(tx, params);
        QList<qint64> result;
        while (q.next())
            result << q.value(0).toLongLong();
        return result;
    }
};

const QString kMesExtract = QStringLiteral(
    "SELECT PKEMP FROM DESPES A WHERE A.PKEMP > 9000 AND EXTRACT(MONTH FROM A.DATAE) = ? "
    "AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.mexer FROM cadcli) ORDER BY 1");
const QString kMesIntervalo =
    QStringLiteral("SELECT PKEMP FROM DESPES A WHERE A.PKEMP > 9000 AND A.DATAE BETWEEN ? AND ? ORDER BY 1");
const QString kAteOMesExtract = QStringLiteral(
    "SELECT R.PKEMP FROM DESPES R WHERE R.PKEMP > 9000 AND R.REFORCO = 'S' AND EXTRACT(MONTH FROM R.DATAE) "
    "<= ? "
    "AND EXTRACT(YEAR FROM R.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ORDER BY 1");
const QString kAteOMesIntervalo = QStringLiteral(
    "SELECT R.PKEMP FROM DESPES R WHERE R.PKEMP > 9000 AND R.REFORCO = 'S' AND R.DATAE BETWEEN ? AND ? "
    "ORDER BY 1");
const QString kDiarioExtract = QStringLiteral(
    "SELECT SEQUENCIA FROM ConDia_TCE where SEQUENCIA > 9000 AND UG = ? and EXTRACT(MONTH FROM DATAE) = ? "
    "AND EXTRACT(YEAR FROM DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ORDER BY 1");

struct Caso {
    int mes;
    QList<qint64> doMes;    // commitments of the month
    QList<qint64> ateOMes;  // reinforcements of the exercise up to the month
};

TEST_F(PeriodoDoMesTest, IntervaloEncontraAsMesmasLinhas) {
    const Caso casos[] = {
        {1, {9002, 9003}, {9003}},
        {2, {9004, 9005}, {9003, 9005}},
        {11, {9006}, {9003, 9005}},
        {12, {9007, 9008}, {9003, 9005, 9008}},
    };
    for (const Caso& c : casos) {
        mes(c.mes);
        const QList<qint64> doMes = linhas(kMesIntervalo, {ctx().dataIni, ctx().dataFim});
        EXPECT_EQ(doMes, c.doMes) << c.mes;
        EXPECT_EQ(doMes, linhas(kMesExtract, {c.mes})) << c.mes;
        const QList<qint64> ateOMes = linhas(kAteOMesIntervalo, {ctx().inicioExercicio(), ctx().dataFim});
        EXPECT_EQ(ateOMes, c.ateOMes) << c.mes;
        EXPECT_EQ(ateOMes, linhas(kAteOMesExtract, {c.mes})) << c.mes;
    }
}

// The month's journal the links are made from: the rows of entity 1 that EXTRACT found, each
// linked by its commitment; none of another month, year or entity.
TEST_F(PeriodoDoMesTest, DiarioDoMesNasBordasDoAno) {
    const QList<QPair<int, QList<qint64>>> casos{{1, {9002, 9003}}, {12, {9007, 9008}}};
    Registros& registros = static_cast<Registros&>(run().registries());
    for (const auto& [m, esperadas] : casos) {
        mes(m);
        EXPECT_EQ(linhas(kDiarioExtract, {1, m}), esperadas) << m;
        registros.startGeneration(run());
        registros.loadJournal(run());
        ArquivosDeTeste arquivos;
        ASSERT_TRUE(arquivos.abreComLinha(run(), QStringLiteral("EMP"), QStringLiteral("10LINHA")));
        for (qint64 pkemp = 9001; pkemp <= 9011; ++pkemp)
            registros.GravaLNC(run(), CriterioLnc::empenho(pkemp), QStringLiteral("04"), 7);
        run().Fechar_Arquivo();
        QList<qint64> ligadas;
        for (qint64 s = 9001; s <= 9011; ++s)
            if (registros.Obter_Chave_Arquivo(s) != u"00")
                ligadas << s;
        EXPECT_EQ(ligadas, esperadas) << m;
    }
}

}  // namespace
