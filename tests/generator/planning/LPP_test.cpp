// LPP: the multi-year plan law and its latest amendment in force.
#include "../identification/IdentificationFixture.h"
#include "generator/planning/PlanningWriters.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using LeisTest = IdentificationTest;

QString seq(int n) {
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Fills records 10 and 20 to 318 characters: 2 + 6 + 8 + 296 + 6.
const QString kBranco296(296, u' ');

TEST_F(LeisTest, LppPlanLawAndItsLatestAmendment) {
    auto run = makeRun(RunKind::Planning);
    // Each law gives record 10 (number and law date) and record 11 (vehicle and publication date).
    // The amendment in force follows as records 20 and 21 in the same layouts.
    ANEXO_I_LPP(*run);
    EXPECT_EQ(
        lines(QStringLiteral("LPP2014.TXT"), 318),
        (QStringList{QStringLiteral("10") + QStringLiteral("002345") + QStringLiteral("20112013") +
                         kBranco296 + seq(1),
                     QStringLiteral("11") + QStringLiteral("04") +
                         s(QStringLiteral("DIÁRIO OFICIAL DO MUNICÍPIO"), 300) + QStringLiteral("22112013") +
                         seq(2),
                     // 1300 and 1299 are in force from 1 January 2014: the higher number
                     QStringLiteral("20") + QStringLiteral("001300") + QStringLiteral("20122013") +
                         kBranco296 + seq(3),
                     QStringLiteral("21") + QStringLiteral("04") +
                         s(QStringLiteral("DIÁRIO DA ASSEMBLEIA"), 300) + QStringLiteral("23122013") + seq(4),
                     closingRecord(318, 5)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
}

struct CasoPublicacao {
    const char* nome;
    const char* dtpubl;
    QString escrito;
    bool achado;
};

// The run's clock says 10 April 2014.
TEST_F(LeisTest, LppPublicationDateNotAfterToday) {
    const CasoPublicacao casos[] = {
        {"Hoje", "'2014-04-10'", QStringLiteral("10042014"), false},
        {"Amanha", "'2014-04-11'", QStringLiteral("00000000"), true},
        {"Vazia", "NULL", QStringLiteral("00000000"), true},
    };
    for (const CasoPublicacao& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        db->run(QStringLiteral("UPDATE PPA_CADASTRO SET DTPUBL = %1 WHERE CODLEI = 1; COMMIT;")
                    .arg(QString::fromLatin1(c.dtpubl)));
        auto run = makeRun(RunKind::Planning);
        ANEXO_I_LPP(*run);
        EXPECT_EQ(lines(QStringLiteral("LPP2014.TXT"), 318).value(1).mid(304, 8), c.escrito);
        EXPECT_EQ(findings(),
                  c.achado ? QStringList{QStringLiteral(
                                 "Data Lei Publicação PPA|A data de publicação da Lei do PPA não pode ser "
                                 "maior que a data atual ou vazia|Módulo PPA/LDO > Lei do PPA > Campo "
                                 "Data de Publicação|2")}
                           : QStringList());
    }
}

TEST_F(LeisTest, LppLawNumberIsItsFirstSixCharactersAndEmptyIsLogged) {
    // The nine-character number comes out as "123456".
    db->run(QStringLiteral("UPDATE PPA_CADASTRO SET LEI = '123456789' WHERE CODLEI = 1; COMMIT;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_LPP(*run);
    EXPECT_EQ(lines(QStringLiteral("LPP2014.TXT"), 318).value(0).left(8), QStringLiteral("10123456"));

    log.clear();
    db->run(QStringLiteral("UPDATE PPA_CADASTRO SET LEI = NULL, DTLEI = NULL WHERE CODLEI = 1; COMMIT;"));
    auto empty = makeRun(RunKind::Planning);
    ANEXO_I_LPP(*empty);
    EXPECT_EQ(lines(QStringLiteral("LPP2014.TXT"), 318).value(0).left(16),
              QStringLiteral("10") + QStringLiteral("000000") + QStringLiteral("00000000"));
    EXPECT_EQ(findings(),
              (QStringList{
                  QStringLiteral("Número Lei PPA|O número da Lei do PPA não pode ser vazio|Módulo PPA/LDO > "
                                 "Lei do PPA > Campo Lei|1"),
                  QStringLiteral("Data Lei PPA|A data da Lei do PPA não pode ser vazio|Módulo PPA/LDO > Lei "
                                 "do PPA > Campo Data da Lei|1")}));
}

TEST_F(LeisTest, LppWithoutAmendmentInForceOrWithoutLaw) {
    db->run(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE CODLEI IN (3, 4); COMMIT;"));
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_LPP(*run);
    const QStringList l = lines(QStringLiteral("LPP2014.TXT"), 318);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[2], closingRecord(318, 3));

    // With no PPA law left, only the closing record is written.
    db->run(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA'; COMMIT;"));
    auto none = makeRun(RunKind::Planning);
    ANEXO_I_LPP(*none);
    EXPECT_EQ(lines(QStringLiteral("LPP2014.TXT"), 318), QStringList{closingRecord(318, 1)});
}

// Two plan laws give the same file whichever the database stored first: by law number, each
// followed by the amendment in force.
TEST_F(LeisTest, LppLawsInTheOrderOfTheirNumbers) {
    // Recreates CODLEI 1, removed just below, with the values that LppPlanLawAndItsLatestAmendment
    // expects; lei2500 adds a second law under CODLEI 7.
    const QString lei2345 = QStringLiteral(
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, VEICPUBL, TIPO_LANC) "
        "VALUES (1, 'PPA', '2345', '2013-11-20', '2013-11-22', 'DIÁRIO OFICIAL DO MUNICÍPIO', 'NV');\n");
    const QString lei2500 = QStringLiteral(
        "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, VEICPUBL, TIPO_LANC) "
        "VALUES (7, 'PPA', '2500', '2013-12-05', '2013-12-06', 'JORNAL DO MUNICÍPIO', 'NV');\n");
    const QString alteracao20 =
        QStringLiteral("20") + QStringLiteral("001300") + QStringLiteral("20122013") + kBranco296;
    const QString alteracao21 = QStringLiteral("21") + QStringLiteral("04") +
                                s(QStringLiteral("DIÁRIO DA ASSEMBLEIA"), 300) + QStringLiteral("23122013");
    const QStringList esperado{
        QStringLiteral("10") + QStringLiteral("002345") + QStringLiteral("20112013") + kBranco296 + seq(1),
        QStringLiteral("11") + QStringLiteral("04") + s(QStringLiteral("DIÁRIO OFICIAL DO MUNICÍPIO"), 300) +
            QStringLiteral("22112013") + seq(2),
        alteracao20 + seq(3),
        alteracao21 + seq(4),
        QStringLiteral("10") + QStringLiteral("002500") + QStringLiteral("05122013") + kBranco296 + seq(5),
        QStringLiteral("11") + QStringLiteral("04") + s(QStringLiteral("JORNAL DO MUNICÍPIO"), 300) +
            QStringLiteral("06122013") + seq(6),
        alteracao20 + seq(7),
        alteracao21 + seq(8),
        closingRecord(318, 9)};
    for (const QString& insercoes : {lei2345 + lei2500, lei2500 + lei2345}) {
        // Resets the fixture so that each order starts from the same stored rows.
        SetUp();  // a fresh database, the laws stored in this order
        log.clear();
        db->run(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE CODLEI = 1;\n") + insercoes +
                QStringLiteral("COMMIT;"));
        auto run = makeRun(RunKind::Planning);
        ANEXO_I_LPP(*run);
        EXPECT_EQ(lines(QStringLiteral("LPP2014.TXT"), 318), esperado) << insercoes.toStdString();
        EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
    }
}

}  // namespace
