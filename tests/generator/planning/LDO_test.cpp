// LDO: the budget guidelines law, its fiscal and bimonthly targets and the law documents.
#include "../identification/IdentificationFixture.h"
#include "generator/engine/Driver.h"
#include "generator/planning/PlanningWriters.h"

#include <algorithm>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// Six-digit zero-padded sequence that ends each record: seq(3) gives "000003".
QString seq(int n) {
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Fills record 10 to 318 characters: 2 + 6 law number + 8 date + 296 + 6 sequence.
const QString kBranco296(296, u' ');

class LdoTest : public IdentificationTest {
  protected:
    // The three law texts in the run's folder, in letter cases of their own.
    void documentos() {
        // These names differ only in letter case from the LDO01214.DOC and PPA01214.DOC that the
        // findings print. The document check therefore has to match file names without regard to
        // case.
        writeFile(folders.output() + QStringLiteral("/LDO01214.doc"), "lei");
        writeFile(folders.output() + QStringLiteral("/loa01214.DOC"), "lei");
        writeFile(folders.output() + QStringLiteral("/Ppa01214.Doc"), "lei");
    }
    // Builds a planning run, writes LDO through ANEXO_I_LDO and reads LDO2014.TXT at width 318.
    // Each call writes the file anew, so a test can change the database and call it again.
    QStringList ldo() {
        auto run = makeRun(RunKind::Planning);
        ANEXO_I_LDO(*run);
        return lines(QStringLiteral("LDO2014.TXT"), 318);
    }
};

// One bimester target of 100,00 in the 14-character amount form. Record 21 holds six of them: 2 +
// 6 × 14 + 226 + 6 = 318.
const QString kBimestre100 = QStringLiteral("00000000100,00");

TEST_F(LdoTest, LawTargetsAndBimestersFieldByField) {
    documentos();
    // Record 11 is 2 + 2 + 300-character vehicle + 8-digit date + 6 = 318. Record 20 holds five
    // 14-character targets, 2 + 70 + 240 + 6 = 318, and a negative target takes its sign in the
    // first position.
    EXPECT_EQ(ldo(),
              (QStringList{QStringLiteral("10") + QStringLiteral("001240") + QStringLiteral("15072013") +
                               kBranco296 + seq(1),
                           QStringLiteral("11") + QStringLiteral("04") +
                               s(QStringLiteral("JORNAL OFICIAL"), 300) + QStringLiteral("17072013") + seq(2),
                           QStringLiteral("20") + QStringLiteral("00000000600,00") +  // revenue
                               QStringLiteral("00000000550,00") +                     // expense
                               QStringLiteral("00000000025,50") +                     // primary result
                               QStringLiteral("-0000000010,00") +                     // nominal result
                               QStringLiteral("00000001000,00") +                     // net consolidated debt
                               QString(240, u' ') + seq(3),
                           QStringLiteral("21") + kBimestre100 + kBimestre100 + kBimestre100 + kBimestre100 +
                               kBimestre100 + kBimestre100 + QString(226, u' ') + seq(4),
                           closingRecord(318, 5)}));
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();

    // A law number longer than its field: its first six characters.
    db->run(QStringLiteral("UPDATE PPA_CADASTRO SET LEI = '124099999' WHERE CODLEI = 2; COMMIT;"));
    // The number after the record type "10" comes out as "124099".
    EXPECT_EQ(ldo().value(0).left(8), QStringLiteral("10124099"));
}

TEST_F(LdoTest, MissingLawDocumentsAreWarnings) {
    writeFile(folders.output() + QStringLiteral("/loa01214.doc"), "lei");  // found in another letter case
    EXPECT_EQ(ldo().size(), 5);
    const QString resolver =
        QStringLiteral("O Vinculo deste arquivo deve ser feito manualmente pelo usuário.");
    EXPECT_EQ(
        findings(),
        (QStringList{QStringLiteral("Arquivo \"LDO01214.DOC\" da LDO|Deve-se apresentar juntamente com estes "
                                    "arquivos os textos das leis que traduzam a Lei do LDO.|") +
                         resolver + QStringLiteral("|1"),
                     QStringLiteral("Arquivo \"PPA01214.DOC\" da PPA|Deve-se apresentar juntamente com estes "
                                    "arquivos os textos das leis que traduzam a Lei do PPA.|") +
                         resolver + QStringLiteral("|1")}));
    for (const LogRow& r : log.rows())
        EXPECT_EQ(r.status, QStringLiteral("ADVERTENCIA"));
    // A file with warnings only gets the warning status and state in the file list.
    EXPECT_EQ(observer.rows[0].status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(observer.rows[0].state, FileState::Warnings);
}

TEST_F(LdoTest, DeveloperMarkerMakesThePlaceholders) {
    // With the developer marker in the program folder, the missing LOA and PPA texts are created
    // holding "Teste" and nothing is logged. The LDO text, already present in lower case, keeps
    // its content and gets no upper-case copy.
    writeFile(folders.program() + u'/' + Driver::developerMarker(), "");
    writeFile(folders.output() + QStringLiteral("/ldo01214.DOC"), "lei");
    ldo();
    EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
    EXPECT_EQ(readFile(folders.output() + QStringLiteral("/LOA01214.doc")), QByteArray("Teste"));
    EXPECT_EQ(readFile(folders.output() + QStringLiteral("/PPA01214.doc")), QByteArray("Teste"));
    EXPECT_EQ(readFile(folders.output() + QStringLiteral("/ldo01214.DOC")), QByteArray("lei"));
    EXPECT_FALSE(QFile::exists(folders.output() + QStringLiteral("/LDO01214.doc")));
}

TEST_F(LdoTest, WithoutLawOnlyTheClosingRecordAndNoDocumentCheck) {
    db->run(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO'; COMMIT;"));
    EXPECT_EQ(ldo(), QStringList{closingRecord(318, 1)});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(LdoTest, OnlyTheRevenueTargetAndNoBimesters) {
    documentos();
    db->run(QStringLiteral(
        "DELETE FROM LDO_META WHERE ESP <> 'Receita Total';\nDELETE FROM LDO_METASBIM;\nCOMMIT;"));
    const QStringList l = ldo();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[2], QStringLiteral("20") + QStringLiteral("00000000600,00") +
                        QStringLiteral("00000000000,00") + QStringLiteral("00000000000,00") +
                        QStringLiteral("00000000000,00") + QStringLiteral("00000000000,00") +
                        QString(240, u' ') + seq(3));
    EXPECT_EQ(findings(),
              QStringList{QStringLiteral("Metas Bimestrais da LDO|As Metas Bimestrais não foram digitadas "
                                         "na LDO|Módulo PPA/LDO > Lei da LDO > Aba Metas Bimestrais|4")});
}

// One case of the sum check: the bimester values as an SQL list, the revenue literal, whether a
// difference is logged, and where record 21 lands.
struct CasoSoma {
    const char* nome;
    const char* bimestres;  // BIM01..BIM06
    const char* receita;    // the revenue target, NULL: no row (nor record 20)
    bool diferente;
    int linha;  // the line of record 21
};

// The six bimesters against the revenue target, to the cent.
TEST_F(LdoTest, SumOfTheBimestersIsComparedAsAnExactAmount) {
    const CasoSoma casos[] = {
        {"Igual", "100, 100, 100, 100, 100, 100", "600.00", false, 4},
        {"CentavosQueFecham", "100.10, 100.10, 100.10, 100.10, 100.10, 99.50", "600.00", false, 4},
        {"UmCentavo", "0.01, 0.01, 0.01, 0.01, 0.01, 0.01", "0.06", false, 4},
        {"Cinquenta", "100, 100, 100, 100, 100, 100", "600.50", true, 4},
        {"SemMeta", "100, 100, 100, 100, 100, 100", nullptr, true, 3},
    };
    documentos();
    for (const CasoSoma& c : casos) {
        SCOPED_TRACE(c.nome);
        // Findings accumulate across runs, so each case starts from an empty log.
        log.clear();
        QString sql = QStringLiteral(
                          "DELETE FROM LDO_METASBIM;\nDELETE FROM LDO_META;\n"
                          "INSERT INTO LDO_METASBIM (ANO, BIM01, BIM02, BIM03, BIM04, BIM05, BIM06) "
                          "VALUES (2014, %1);\n")
                          .arg(QString::fromLatin1(c.bimestres));
        if (c.receita)
            sql +=
                QStringLiteral("INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Receita Total', %1);\n")
                    .arg(QString::fromLatin1(c.receita));
        db->run(sql + QStringLiteral("COMMIT;"));
        // The closing record comes right after record 21, so the file has linha + 1 lines.
        EXPECT_EQ(ldo().size(), c.linha + 1);
        EXPECT_EQ(findings(),
                  c.diferente
                      ? QStringList{QStringLiteral(
                                        "Soma das Metas Bimestrais da LDO|A Soma das Metas Bimestrais estão "
                                        "diferentes do Resultado da Receita que foi digitada na LDO "
                                        "Metas|Módulo PPA/LDO > Lei da LDO > Aba Metas Fiscais e "
                                        "Bimestrais|") +
                                    QString::number(c.linha)}
                      : QStringList());
    }
}

// Laws and fiscal targets give the same file whichever the database stored first: the laws by
// number; of two targets of one kind the later year's, and in one year the higher amount.
TEST_F(LdoTest, SameFileWhateverTheOrderTheRowsWereStored) {
    // Two LDO laws, with 1240 stored under the lower CODLEI. Revenue targets come from two years,
    // and two expense targets from one year.
    const QStringList insercoes{
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, VEICPUBL, TIPO_LANC) "
                       "VALUES (2, 'LDO', '1240', '2013-07-15', '2013-07-17', 'JORNAL OFICIAL', 'NV');"),
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, VEICPUBL, TIPO_LANC) "
                       "VALUES (8, 'LDO', '1100', '2012-07-10', '2012-07-12', 'DIÁRIO OFICIAL', 'NV');"),
        QStringLiteral("INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Receita Total', 600.00);"),
        QStringLiteral("INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2013, 'Receita Total', 650.00);"),
        QStringLiteral("INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Despesa Total', 550.00);"),
        QStringLiteral("INSERT INTO LDO_META (ANO, ESP, VCRRA) VALUES (2014, 'Despesa Total', 500.00);"),
    };
    const QString zero = QStringLiteral("00000000000,00");
    // Law 1100 comes before 1240, each with its records 10 and 11; then a single record 20 and a
    // single record 21 follow. The 2014 revenue of 600,00 beats 2013's 650,00, the expense of
    // 550,00 beats 500,00, and the targets with no row are zero.
    const QStringList esperado{
        QStringLiteral("10") + QStringLiteral("001100") + QStringLiteral("10072012") + kBranco296 + seq(1),
        QStringLiteral("11") + QStringLiteral("04") + s(QStringLiteral("DIÁRIO OFICIAL"), 300) +
            QStringLiteral("12072012") + seq(2),
        QStringLiteral("10") + QStringLiteral("001240") + QStringLiteral("15072013") + kBranco296 + seq(3),
        QStringLiteral("11") + QStringLiteral("04") + s(QStringLiteral("JORNAL OFICIAL"), 300) +
            QStringLiteral("17072013") + seq(4),
        QStringLiteral("20") + QStringLiteral("00000000600,00") +  // revenue of 2014
            QStringLiteral("00000000550,00") +                     // the higher expense of 2014
            zero + zero + zero + QString(240, u' ') + seq(5),
        QStringLiteral("21") + kBimestre100 + kBimestre100 + kBimestre100 + kBimestre100 + kBimestre100 +
            kBimestre100 + QString(226, u' ') + seq(6),
        closingRecord(318, 7)};
    for (const bool inversa : {false, true}) {
        SCOPED_TRACE(inversa ? "inversa" : "direta");
        // Resets the fixture so that the rows of the previous order are gone before this order is
        // stored.
        SetUp();  // a fresh database, the rows stored in this order
        log.clear();
        documentos();
        QStringList ordem = insercoes;
        if (inversa)
            std::reverse(ordem.begin(), ordem.end());
        db->run(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO';\nDELETE FROM LDO_META;\n") +
                ordem.join(u'\n') + QStringLiteral("\nCOMMIT;"));
        EXPECT_EQ(ldo(), esperado);
        EXPECT_TRUE(log.isEmpty()) << findings().join(u'\n').toStdString();
    }
}

}  // namespace
