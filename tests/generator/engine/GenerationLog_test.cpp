// The run's log when a run logs a finding per line: texts leave memory for a temporary file and
// come back whole, duplicates are still recognised, and the saved packet holds every finding.
#include "generator/engine/GenerationLog.h"
#include "generator/engine/TextSpool.h"
#include "generator/engine/ValorGuardado.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace karvo::generator;

namespace {

const QDateTime kWhen(QDate(2014, 3, 31), QTime(10, 20, 30, 400));

QString descricao(int i) {
    return QStringLiteral("O Numero da Liquidação do Empenho: %1/14 não cabe em 6 posições; ação nº %2")
        .arg(1000000 + i)
        .arg(i);
}

// A few thousand findings make several blocks of texts.
constexpr int kMany = 40000;

TEST(TextSpool, FullBlocksLeaveMemoryAndReadBackWhole) {
    TextSpool spool;
    std::vector<TextSpool::Ref> refs;
    for (int i = 0; i < kMany; ++i)
        refs.push_back(spool.append(descricao(i).toUtf8()));
    EXPECT_LE(spool.bytesInMemory(), 2 * TextSpool::kBlockSize);
    for (int i : {0, 1, 9999, kMany / 2, kMany - 1})
        EXPECT_EQ(spool.text(refs[size_t(i)]), descricao(i));
    EXPECT_TRUE(spool.equals(refs[0], descricao(0).toUtf8()));
    EXPECT_FALSE(spool.equals(refs[0], descricao(1).toUtf8()));
    const QString big(int(TextSpool::kBlockSize), u'x');  // a text wider than a block
    const TextSpool::Ref bigRef = spool.append(big.toUtf8());
    spool.append(QByteArrayLiteral("after"));
    EXPECT_EQ(spool.text(bigRef), big);
    EXPECT_EQ(spool.text(refs[3]), descricao(3));
}

TEST(TextSpool, WithoutATemporaryFolderTextsStayInMemory) {
    TextSpool spool(QStringLiteral("/nao-existe/karvo"));
    std::vector<TextSpool::Ref> refs;
    for (int i = 0; i < kMany; ++i)
        refs.push_back(spool.append(descricao(i).toUtf8()));
    EXPECT_GT(spool.bytesInMemory(), 2 * TextSpool::kBlockSize);
    for (int i : {0, kMany / 2, kMany - 1})
        EXPECT_EQ(spool.text(refs[size_t(i)]), descricao(i));
}

// A row put aside until its turn comes back with each value's type, so that it formats the same;
// a row cut short reads as nulls, never past its end.
TEST(ValorGuardado, RowsComeBackWithTheirTypesAndShortOnesStop) {
    const QVariantList linha{QVariant(),
                             QStringLiteral("Açúcar e café"),
                             QString(),
                             int(-7),
                             qlonglong(1) << 40,
                             QVariant::fromValue(karvo::Decimal(-123456, 2)),
                             QDate(2014, 3, 31),
                             1.5,
                             true,
                             QByteArray("\0\1x", 3)};
    QByteArray b;
    for (const QVariant& v : linha)
        valorGuardado::grava(b, v);
    TextSpool spool;
    const QVariantList lidos = valorGuardado::todos(spool.bytes(spool.append(b)));
    ASSERT_EQ(lidos.size(), linha.size());
    for (qsizetype i = 0; i < linha.size(); ++i) {
        EXPECT_EQ(lidos[i].typeId(), linha[i].typeId()) << i;
        EXPECT_EQ(lidos[i], linha[i]) << i;
    }

    for (qsizetype tamanho = 0; tamanho < b.size(); ++tamanho) {
        const QByteArray curto = b.left(tamanho);
        const char* p = curto.constData();
        const char* const fim = p + curto.size();
        for (qsizetype i = 0; i < linha.size(); ++i) {
            valorGuardado::le(p, fim);
            ASSERT_LE(p, fim) << tamanho;
        }
        EXPECT_TRUE(valorGuardado::le(p, fim).isNull());
    }
}

TEST(GenerationLog, ManyFindingsKeepEveryTextAndTheirDuplicates) {
    GenerationLog log;
    const QString resolver = QStringLiteral("Renumere as liquidações do exercício.");
    for (int i = 0; i < kMany; ++i)
        ASSERT_TRUE(log.add(GenerationLog::kAdvertencia, QStringLiteral("LQD0314.TXT"),
                            QStringLiteral("Numero da Liquidação"), descricao(i), resolver, i + 1, kWhen));
    // An early finding again (its text is in the file by now), at another line: a duplicate.
    EXPECT_FALSE(log.add(GenerationLog::kAdvertencia, QStringLiteral("LQD0314.TXT"),
                         QStringLiteral("Numero da Liquidação"), descricao(7), QString(), 99, kWhen));
    // The same description as an error, or of another file or field, is a finding of its own.
    EXPECT_TRUE(log.add(GenerationLog::kErro, QStringLiteral("LQD0314.TXT"),
                        QStringLiteral("Numero da Liquidação"), descricao(7), resolver, 99, kWhen));
    EXPECT_TRUE(log.add(GenerationLog::kAdvertencia, QStringLiteral("OPS0314.TXT"),
                        QStringLiteral("Numero da Liquidação"), descricao(7), resolver, 99, kWhen));
    EXPECT_TRUE(log.add(GenerationLog::kAdvertencia, QStringLiteral("LQD0314.TXT"), QStringLiteral("Empenho"),
                        descricao(7), resolver, 99, kWhen));
    EXPECT_EQ(log.size(), kMany + 3);
    EXPECT_EQ(log.duplicates(), 1);

    const LogRow row = log.row(12345);
    EXPECT_EQ(row.status, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(row.tipoArquivo, QStringLiteral("LQD0314.TXT"));
    EXPECT_EQ(row.arquivo, QStringLiteral("Numero da Liquidação"));
    EXPECT_EQ(row.registro, 12346);
    EXPECT_EQ(row.descricao, descricao(12345));
    EXPECT_EQ(row.resolver, resolver);
    EXPECT_EQ(row.data, QDate(2014, 3, 31));
    EXPECT_EQ(row.hora, QTime(10, 20, 30)) << "kept to the second";
    EXPECT_EQ(log.row(kMany).status, QStringLiteral("ERRO"));
    // Read in order across the blocks of findings (the early ones in the file, the last in memory).
    for (int i = 0; i < kMany; i += 997)
        ASSERT_EQ(log.row(i).registro, i + 1) << i;
    EXPECT_EQ(log.row(kMany - 1).descricao, descricao(kMany - 1));

    // Cut to the fields' widths; the cut texts make the duplicate.
    const QString longo = QString(60, u'A');
    EXPECT_TRUE(log.add(QStringLiteral("ADVERTENCIA-X"), longo, longo, QString(6000, u'd'),
                        QString(6000, u'r'), 1, kWhen));
    EXPECT_FALSE(log.add(QStringLiteral("ADVERTENCIA-Y"), longo + u'B', longo + u'C', QString(5001, u'd'),
                         QString(), 2, kWhen));
    const LogRow cut = log.row(log.size() - 1);
    EXPECT_EQ(cut.status.size(), 11);
    EXPECT_EQ(cut.tipoArquivo.size(), 50);
    EXPECT_EQ(cut.arquivo.size(), 50);
    EXPECT_EQ(cut.descricao.size(), 5000);
    EXPECT_EQ(cut.resolver.size(), 5000);

    // A finding without date and time reads back without them.
    EXPECT_TRUE(log.add(GenerationLog::kErro, QStringLiteral("IDE.TXT"), QString(),
                        QStringLiteral("sem data"), QString(), 0, QDateTime()));
    EXPECT_TRUE(log.row(log.size() - 1).data.isNull());
    EXPECT_TRUE(log.row(log.size() - 1).hora.isNull());

    log.clear();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(log.duplicates(), 0);
    EXPECT_TRUE(log.add(GenerationLog::kAdvertencia, QStringLiteral("LQD0314.TXT"),
                        QStringLiteral("Numero da Liquidação"), descricao(7), resolver, 1, kWhen));
    EXPECT_EQ(log.row(0).descricao, descricao(7));
}

TEST(GenerationLog, TheSavedPacketHoldsEveryFinding) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GenerationLog log;
    for (int i = 0; i < kMany; ++i)
        log.add(i % 3 ? GenerationLog::kAdvertencia : GenerationLog::kErro, QStringLiteral("LQD0314.TXT"),
                QStringLiteral("Numero da Liquidação"), descricao(i),
                QStringLiteral("Veja \"Liquidações\" & <corrija>"), i + 1, kWhen);
    const QString file = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    QString error;
    ASSERT_TRUE(log.save(file, &error)) << error.toStdString();

    karvo::dataset::DataSet saved;
    saved.loadFromFile(file);
    ASSERT_EQ(saved.recordCount(), kMany);
    for (int i : {0, 1, kMany - 1}) {
        saved.moveTo(i);
        EXPECT_EQ(saved.asString(QStringLiteral("STATUS")),
                  i % 3 ? QStringLiteral("ADVERTENCIA") : QStringLiteral("ERRO"));
        EXPECT_EQ(saved.asString(QStringLiteral("DESCRICAO")), descricao(i));
        EXPECT_EQ(saved.asString(QStringLiteral("RESOLVER")),
                  QStringLiteral("Veja \"Liquidações\" & <corrija>"));
        EXPECT_EQ(saved.asInt(QStringLiteral("REGISTRO")), i + 1);
        EXPECT_EQ(saved.value(QStringLiteral("DATA")).toDate(), QDate(2014, 3, 31));
        EXPECT_EQ(saved.value(QStringLiteral("HORA")).toTime(), QTime(10, 20, 30));
    }
}

// The summary saves the log once per message: a save again gives the file as the log stands, whether
// the log changed, the file went or someone else wrote over it in between.
TEST(GenerationLog, SavingAgainGivesTheFileAsTheLogStands) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    GenerationLog log;
    const auto add = [&](int i) {
        return log.add(GenerationLog::kErro, QStringLiteral("EMP0314.TXT"), QStringLiteral("Campo"),
                       descricao(i), QStringLiteral("Corrija."), i + 1, kWhen);
    };
    const auto rows = [&]() {
        karvo::dataset::DataSet saved;
        saved.loadFromFile(file);
        return saved.recordCount();
    };
    ASSERT_TRUE(add(0));
    ASSERT_TRUE(log.save(file));
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(rows(), 1);

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(rows(), 1) << "a file removed since is written again";

    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("<other/>");
    }
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(rows(), 1) << "a file written over since is written again";

    ASSERT_TRUE(add(1));
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(rows(), 2) << "a finding added since is saved";

    log.clear();
    ASSERT_TRUE(add(0));
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(rows(), 1) << "a log cleared and filled again is saved";
}

}  // namespace
