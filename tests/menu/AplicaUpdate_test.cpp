// The one-time data migration: the extra-budgetary types seeded once, the fichas re-pointed, the
// unit codes filled at every call, and all of it undone together when a statement fails.
#include "../config/ConfigFixture.h"
#include "platform/db/Database.h"
#include "shell/Migracao.h"

#include <gtest/gtest.h>

using namespace karvo;

namespace {

class AplicaUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.db().runFixture("config/antes_da_migracao.sql");
        inst.db().runFixture("config/extras_antigos.sql");
    }

    // EXTRA: ficha -> (COD_TIPOEXTRA's type and subtype, TIPO_TCE, SUBTIPO_TCE).
    QString extra(int ficha) {
        return inst
            .scalar(
                "SELECT COALESCE(CAST(T.CODTIPO AS VARCHAR(5)) || '.' || CAST(T.CODSUBTIPO AS VARCHAR(5)), "
                "'-') || '|' || COALESCE(CAST(E.TIPO_TCE AS VARCHAR(5)), '-') || '|' || "
                "COALESCE(CAST(E.SUBTIPO_TCE AS VARCHAR(5)), '-') FROM EXTRA E LEFT JOIN TIPO_EXTRA T ON "
                "T.CODIGO = E.COD_TIPOEXTRA WHERE E.EXTRA = ?",
                {ficha})
            .toString();
    }
    int tipos() { return inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA").toInt(); }
    QVariant unidade(int empresa) {
        return inst.scalar("SELECT COD_UNID FROM TABEMPRESA WHERE EMPRESA = ?", {empresa});
    }

    test::Instalacao inst;
};

TEST_F(AplicaUpdateTest, AnEmptyTypeTableIsSeededAndTheFichasRepointed) {
    ASSERT_EQ(tipos(), 0);
    shell::AplicaUpdate(*inst.dm);
    EXPECT_EQ(tipos(), 4);
    EXPECT_EQ(
        inst.scalar("SELECT DESCR_SUBTIPO FROM TIPO_EXTRA WHERE CODTIPO = 1 AND CODSUBTIPO = 3").toString(),
        QStringLiteral("IRRF"));
    EXPECT_EQ(extra(10), QStringLiteral("1.1|-|-"));
    EXPECT_EQ(extra(11), QStringLiteral("1.3|-|-"));
    EXPECT_EQ(extra(12), QStringLiteral("4.1|-|-"));
    EXPECT_EQ(extra(13), QStringLiteral("-|-|-"));
    EXPECT_EQ(unidade(2).toInt(), 2);
    // The city hall's unit (02, its organ 01) is left as it is.
    EXPECT_EQ(unidade(1).toInt(), 2);
}

TEST_F(AplicaUpdateTest, ATypeTableWithRowsIsLeftAloneButUnitsAreStillFilled) {
    inst.run("INSERT INTO TIPO_EXTRA (CODTIPO, CODSUBTIPO, DESCR_SUBTIPO) VALUES (9, 9, 'JÁ CADASTRADO');");
    shell::AplicaUpdate(*inst.dm);
    EXPECT_EQ(tipos(), 1);
    EXPECT_EQ(extra(10), QStringLiteral("-|1|1"));
    EXPECT_EQ(extra(12), QStringLiteral("-|4|1"));
    EXPECT_EQ(unidade(2).toInt(), 2);

    // A second call changes nothing more.
    shell::AplicaUpdate(*inst.dm);
    EXPECT_EQ(tipos(), 1);
    EXPECT_EQ(extra(11), QStringLiteral("-|1|3"));
}

TEST_F(AplicaUpdateTest, AFailedSeedingChangesNothing) {
    inst.db().runFixture("config/tipo_extra_quebrado.sql");
    EXPECT_THROW(shell::AplicaUpdate(*inst.dm), db::Error);
    // The fichas keep their old classification; nothing of the migration stays.
    EXPECT_EQ(tipos(), 0);
    EXPECT_EQ(extra(10), QStringLiteral("-|1|1"));
    EXPECT_EQ(extra(12), QStringLiteral("-|4|1"));
    EXPECT_TRUE(unidade(2).isNull());
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

}  // namespace
