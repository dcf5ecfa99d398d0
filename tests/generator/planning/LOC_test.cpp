// LOC: the budget law.
#include "../identification/IdentificationFixture.h"
#include "generator/planning/PlanningWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using LeisTest = IdentificationTest;

QString seq(int n) {
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Record 10 is 2 + 6 law number + 8 date + three 6-character percentages + 278 blanks + 6 = 318.
TEST_F(LeisTest, LocBudgetLawFieldByField) {
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_LOC(*run);
    EXPECT_EQ(
        lines(QStringLiteral("LOC2014.TXT"), 318),
        (QStringList{QStringLiteral("10") + QStringLiteral("001250") + QStringLiteral("05122013") +
                         QStringLiteral("020,00") +  // percentage 20
                         QStringLiteral("000,00") + QStringLiteral("000,00") + QString(278, u' ') + seq(1),
                     QStringLiteral("11") + QStringLiteral("04") +
                         s(QStringLiteral("DIÁRIO OFICIAL DO MUNICÍPIO"), 300) +  // leading blanks dropped
                         QStringLiteral("16122013") + seq(2),
                     closingRecord(318, 3)}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(LeisTest, LocWithoutLawNumberOrWithoutParameters) {
    db->run(QStringLiteral("UPDATE PARAMORC SET LEI = NULL, DTLEI = NULL, DTPUBLICACAO = NULL; COMMIT;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_LOC(*run);
    const QStringList l = lines(QStringLiteral("LOC2014.TXT"), 318);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].left(16), QStringLiteral("10000000") + QStringLiteral("00000000"));
    EXPECT_EQ(l[1].mid(304, 8), QStringLiteral("00000000"));
    const QString achado = QStringLiteral(
        "Número LOA|O número da LOA não pode ser vazio|Módulo Orçamento > Parâmetros > "
        "Orçamentário|1");
    EXPECT_EQ(findings(), QStringList{achado});

    log.clear();
    // Without any parameters row the file holds only the closing record, yet the same
    // missing-number finding is logged again.
    db->run(QStringLiteral("DELETE FROM PARAMORC; COMMIT;"));
    auto none = makeRun(RunKind::Planning);
    ANEXO_I_LOC(*none);
    EXPECT_EQ(lines(QStringLiteral("LOC2014.TXT"), 318), QStringList{closingRecord(318, 1)});
    EXPECT_EQ(findings(), QStringList{achado});
}

}  // namespace
