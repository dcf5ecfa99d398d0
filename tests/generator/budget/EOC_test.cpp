// EOC: the file holds only its closing record.
#include "../EscritorFixture.h"
#include "generator/budget/BudgetWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

class EocTest : public EscritorTest {
  protected:
    // Runs once for the suite, before its first test, and opens the database built from the budget
    // commitments script.
    static void SetUpTestSuite() { abreBase(QStringLiteral("budget/empenhos.sql")); }
};

TEST_F(EocTest, SoTemORegistroDeFechamento) {
    ANEXO_II_EOC(run());
    // The closing record is the only line: type 99, then 69 blanks, then sequence 000001, so the
    // record is 2 + 69 + 6 = 77 characters wide.
    EXPECT_EQ(linhas(QStringLiteral("EOC")),
              QStringList{QStringLiteral("99") + brancos(69) + QStringLiteral("000001")});
    EXPECT_TRUE(achados().isEmpty());
}

}  // namespace
