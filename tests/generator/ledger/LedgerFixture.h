#pragma once

// The ledger writers on the chart and journal of tests/fixtures/ledger/plano.sql: March 2014 of
// the city hall (entity 1, organ 01 as the organ-type file knows it, unit 05), with the organ-type
// file in the data folder.
#include "../EscritorFixture.h"
#include "generator/ledger/LedgerWriters.h"

#include <QFile>

namespace karvo::generator::test {

// What follows a nine-digit account code up to its 30 positions.
inline const QString kZeros21 = QStringLiteral("000000000000000000000");

class LedgerTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("ledger/plano.sql")); }
    void SetUp() override {
        EscritorTest::SetUp();
        ctx().orgao = QStringLiteral("01");
        QFile::copy(karvo::test::sourcePath(QStringLiteral("tests/fixtures/checks/dados/TIPO_ORGAO.XML")),
                    pastas.dados() + QStringLiteral("/TIPO_ORGAO.XML"));
    }
};

}  // namespace karvo::generator::test
