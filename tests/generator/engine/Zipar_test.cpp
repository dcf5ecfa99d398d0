// The archive of a run: built under a temporary name, it replaces the earlier archive only when
// complete, so a program killed while zipping leaves the earlier archive whole.
#include "generator/engine/Zipar.h"
#include "../RunFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>
#include <QTemporaryDir>
#include <csignal>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// What a run's archive left beside it: its temporaries and compressed copies.
QStringList sobras(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({QStringLiteral("*.zip.*")}, QDir::Files);
}

// A run that stops with `vezes` compressions of `file` handed over.
void paraComprimindo(const QString& zip, const QString& file, int vezes) {
    CompactacaoAntecipada antecipada(zip);
    for (int i = 0; i < vezes; ++i)
        antecipada.adiciona(file);
}

TEST(Zipar, KillBetweenTheBuildAndTheReplacementKeepsTheEarlierArchive) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("BALANCETE_03.zip"));
    const QString ide = dir.filePath(QStringLiteral("IDE.TXT"));
    const QString emp = dir.filePath(QStringLiteral("EMP0314.TXT"));
    writeFile(ide, "ide de março\r\n");
    ASSERT_TRUE(Zipar(zip, {ide}));
    writeFile(emp, "empenhos de março\r\n");

    // A second copy of the program is killed once its new archive is built, before it replaces the
    // earlier one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Zipar(zip, {ide, emp}, nullptr, [] { ::kill(::getpid(), SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the copy was not killed where it should";

    EXPECT_EQ(zipEntries(zip).keys(), QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_TRUE(QFile::exists(zip + zipTemporarySuffix())) << "the killed copy's temporary is still there";

    // The next run clears what the killed one left and replaces the archive.
    QString error;
    ASSERT_TRUE(Zipar(zip, {ide, emp}, &error)) << error.toStdString();
    EXPECT_EQ(zipEntries(zip).keys(),
              (QStringList{QStringLiteral("EMP0314.TXT"), QStringLiteral("IDE.TXT")}));
    EXPECT_EQ(sobras(dir), QStringList());
}

// The files closed during the run are compressed while the next ones are written; the archive copies
// those compressed bytes, but only for a file still as it was when it was compressed.
TEST(Zipar, FilesCompressedDuringTheRunGoInAsTheyAreWhenTheArchiveIsMade) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("BALANCETE_03.zip"));
    const QString stale = zip + QStringLiteral(".antecipado.7");
    writeFile(stale, "copia de uma geração interrompida");
    const QString ide = dir.filePath(QStringLiteral("IDE.TXT"));
    const QString lnc = dir.filePath(QStringLiteral("LNC0314.TXT"));
    const QString ctb = dir.filePath(QStringLiteral("CTB0314.TXT"));
    writeFile(ide, "ide de março\r\n");
    writeFile(lnc, QByteArray("100100000106") + QByteArray(1024, ' ') + "000001\r\n");
    writeFile(ctb, "contas bancárias\r\n");
    const QMap<QString, QByteArray> esperado{{QStringLiteral("CTB0314.TXT"), readFile(ctb)},
                                             {QStringLiteral("IDE.TXT"), readFile(ide)},
                                             {QStringLiteral("LNC0314.TXT"), "linha nova\r\n"}};
    {
        CompactacaoAntecipada antecipada(zip);
        EXPECT_FALSE(QFile::exists(stale)) << "what an earlier run left is removed when a run starts";
        antecipada.adiciona(ide);
        antecipada.adiciona(lnc);
        antecipada.aguarda();
        const QString copiaIde = antecipada.copia(ide);
        ASSERT_FALSE(copiaIde.isEmpty());
        ASSERT_FALSE(antecipada.copia(lnc).isEmpty());
        // LNC written again after its copy was made; CTB never handed over.
        writeFile(lnc, esperado.value(QStringLiteral("LNC0314.TXT")));
        EXPECT_TRUE(antecipada.copia(lnc).isEmpty());

        QString error;
        ASSERT_TRUE(Zipar(zip, {ide, lnc, ctb}, &error, {}, &antecipada)) << error.toStdString();
        EXPECT_EQ(zipEntries(zip), esperado);
        EXPECT_TRUE(QFile::exists(copiaIde)) << "the archive's clean-up took the run's own copy";
    }
    EXPECT_EQ(sobras(dir), QStringList());

    // A run that stops with files still to compress leaves no copy behind.
    paraComprimindo(zip, lnc, 20);
    EXPECT_EQ(sobras(dir), QStringList());
}

// A file of hundreds of megabytes is compressed in pieces on several threads: the pieces one after
// the other must be the file's one deflate stream, with the file's checksum.
TEST(Zipar, LargeFileCompressedInPiecesReadsBackWholeWithItsChecksum) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("BALANCETE_03.zip"));
    const QString lnc = dir.filePath(QStringLiteral("LNC0314.TXT"));
    QByteArray conteudo;
    conteudo.reserve(21 << 20);
    for (int i = 0; conteudo.size() < (21 << 20) + 12345; ++i)
        conteudo += QByteArray::number(i).rightJustified(9, '0') + QByteArray(i % 97, ' ') + "EMPENHO\r\n";
    writeFile(lnc, conteudo);
    {
        CompactacaoAntecipada antecipada(zip);
        antecipada.adiciona(lnc);
        antecipada.aguarda();
        ASSERT_FALSE(antecipada.copia(lnc).isEmpty());
        QString error;
        ASSERT_TRUE(Zipar(zip, {lnc}, &error, {}, &antecipada)) << error.toStdString();
    }
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(archive, nullptr) << code;
    zip_stat_t st;
    ASSERT_EQ(zip_stat(archive, "LNC0314.TXT", 0, &st), 0);
    EXPECT_EQ(st.size, zip_uint64_t(conteudo.size()));
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(st.crc, zip_uint32_t(crc32(0, reinterpret_cast<const Bytef*>(conteudo.constData()),
                                         uInt(conteudo.size()))));
    // Read to its end: the library checks the checksum there.
    zip_file_t* f = zip_fopen(archive, "LNC0314.TXT", 0);
    ASSERT_NE(f, nullptr);
    QByteArray lido(conteudo.size() + 1, '\0');
    zip_int64_t total = 0;
    for (zip_int64_t n = 0;
         (n = zip_fread(f, lido.data() + total, zip_uint64_t(lido.size() - total))) != 0;) {
        ASSERT_GT(n, 0) << zip_strerror(archive);
        total += n;
    }
    zip_fclose(f);
    zip_close(archive);
    lido.truncate(total);
    EXPECT_TRUE(lido == conteudo);

    // A run that stops while such a file is in pieces: the threads end and leave nothing behind.
    paraComprimindo(zip, lnc, 3);
    EXPECT_EQ(sobras(dir), QStringList());
}

TEST(Zipar, FileThatCannotBeReadKeepsTheEarlierArchiveAndSaysWhy) {
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("PPA_LDO_LOA.zip"));
    const QString ide = dir.filePath(QStringLiteral("IDE.TXT"));
    writeFile(ide, "ide\r\n");
    ASSERT_TRUE(Zipar(zip, {ide}));
    QString error;
    EXPECT_FALSE(Zipar(zip, {ide, dir.filePath(QStringLiteral("LDO2014.TXT"))}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("LDO2014.TXT"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("não foi possível ler o arquivo")) ||
                error.contains(QStringLiteral("não foi possível abrir um arquivo")))
        << error.toStdString();
    EXPECT_EQ(zipEntries(zip).keys(), QStringList{QStringLiteral("IDE.TXT")});
    EXPECT_EQ(sobras(dir), QStringList());
}

}  // namespace
