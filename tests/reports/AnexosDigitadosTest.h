#pragma once

// The report-test set-up with the typed annexes and the liquidations of tests/fixtures/reports/
// anexos.sql over the fixture municipality (exercise 2014), and a way to read the database directly.

#include "ReportsTestSupport.h"

#include "platform/core/Decimal.h"
#include "platform/db/Database.h"
#include "reports/entry/DadosAnexos.h"

#include <memory>

namespace karvo::reports::test {

class AnexosDigitadosTest : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/anexos.sql"));
    }
    void SetUp() override {
        ReportsTest::SetUp();
        dados = std::make_unique<DadosAnexos>(*dm);
    }
    void TearDown() override {
        dados.reset();
        ReportsTest::TearDown();
    }

    // One value read through a connection of the test's own.
    static QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        db::Transaction tx(database->connection(), db::Transaction::Mode::ReadOnly);
        const QVariant v = tx.scalar(sql, params);
        tx.commit();
        return v;
    }
    static int conta(const QString& tabela, const QString& onde = QStringLiteral("1 = 1"),
                     const QVariantList& params = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE ") + onde,
                      params)
            .toInt();
    }
    // An exact amount as text ("1500.00"); "null" when absent.
    static QString valor(const QVariant& v) {
        if (v.isNull())
            return QStringLiteral("null");
        if (v.typeId() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().toString();
        return v.toString();
    }

    std::unique_ptr<DadosAnexos> dados;
};

}  // namespace karvo::reports::test
