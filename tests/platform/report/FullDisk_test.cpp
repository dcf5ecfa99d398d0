// Exports that meet a full disk, on a small real file system: the cause is named in Portuguese
// ("disco cheio"), the file that was there stays whole and nothing half-written is left behind.

#include "DiscoCheio.h"
#include "ReportTestSupport.h"
#include "SampleReports.h"

#include "platform/core/SaveFile.h"
#include "platform/report/Errors.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/XlsxExport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>

using namespace karvo::report;
using karvo::report::test::groupedReport;
using karvo::report::test::sampleRows;
using karvo::test::DiscoCheio;

namespace {

QByteArray conteudo(const QString& path) {
    // A file that cannot be opened reads as "<ausente>", so a missing file fails the comparison
    // with "antigo" visibly.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Qt's texts in Portuguese, as the program installs them.
struct QtEmPortugues {
    // The translator is a member so it outlives its installation; the destructor uninstalls it.
    QTranslator translator;
    QtEmPortugues() {
        // When Qt's Portuguese translations cannot be loaded nothing is installed, and messages
        // taken from Qt stay untranslated.
        if (translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator);
    }
    ~QtEmPortugues() { QCoreApplication::removeTranslator(&translator); }
};

// TMPDIR pointed elsewhere for one test.
struct PastaTemporaria {
    // Member initializers run before the constructor body, so the previous TMPDIR and whether it
    // was set are captured before it is overwritten.
    QByteArray antes = qgetenv("TMPDIR");
    bool tinha = qEnvironmentVariableIsSet("TMPDIR");
    explicit PastaTemporaria(const QString& pasta) { qputenv("TMPDIR", QFile::encodeName(pasta)); }
    ~PastaTemporaria() {
        if (tinha)
            qputenv("TMPDIR", antes);
        else
            qunsetenv("TMPDIR");
    }
};

struct Exportacao {
    const char* nome;
    const char* arquivo;
    std::function<void(const Document&, const QString&)> grava;
};

// Each export under test: the name used as the test's suffix, the target file name, and the writer
// to call.
const Exportacao kExportacoes[] = {
    {"pdf", "relatorio.pdf", [](const Document& d, const QString& p) { writePdfFile(d, p); }},
    {"planilha", "relatorio.xlsx", [](const Document& d, const QString& p) { writeXlsxFile(d, p); }},
};

class FullDisk : public ::testing::TestWithParam<Exportacao> {
  protected:
    // rows is declared before report and is bound by address in SetUp, so it stays alive for the
    // whole test; portugues installs translations for the fixture's lifetime.
    RowsPipeline rows = sampleRows();
    std::unique_ptr<Report> report = groupedReport(false, true);
    Document doc;
    QtEmPortugues portugues;

    void SetUp() override {
        report->bindPipeline(QStringLiteral("DADOS"), &rows);
        doc = report->run();
        ASSERT_GT(doc.pageCount(), 0);
    }
};

TEST_P(FullDisk, TheTargetFolderFullKeepsTheOldFileAndSaysDiscoCheio) {
    // The test is skipped where the small file system cannot be set up.
    DiscoCheio disco(256);
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    const QString path = disco.filePath(QString::fromLatin1(GetParam().arquivo));
    // The old content is written before the disk is filled, so the last checks show the export
    // neither truncated nor replaced it.
    ASSERT_TRUE(karvo::gravaArquivo(path, "antigo"));
    disco.enche();

    try {
        GetParam().grava(doc, path);
        FAIL() << "no error";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": disco cheio").arg(path));
    }
    EXPECT_EQ(conteudo(path), QByteArray("antigo"));
    // Only the target file may remain: no partial or temporary file left beside it.
    EXPECT_EQ(disco.arquivos(), QStringList{QString::fromLatin1(GetParam().arquivo)});
}

INSTANTIATE_TEST_SUITE_P(Exportacoes, FullDisk, ::testing::ValuesIn(kExportacoes),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// The spreadsheet is built in the temporary folder first: that folder full is said as such, in
// Portuguese, and the target is not touched.
TEST(FullDiskTemp, TheTemporaryFolderFullIsNamed) {
    DiscoCheio disco(256);
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    QtEmPortugues portugues;
    RowsPipeline rows = sampleRows();
    std::unique_ptr<Report> report = groupedReport(false, true);
    report->bindPipeline(QStringLiteral("DADOS"), &rows);
    const Document doc = report->run();
    // The target folder is created before TMPDIR is redirected, so it lands on the normal file
    // system and only the temporary build hits the full disk.
    QTemporaryDir destino;
    const QString path = destino.filePath(QStringLiteral("relatorio.xlsx"));
    ASSERT_TRUE(karvo::gravaArquivo(path, "antigo"));
    disco.enche();

    // TMPDIR points at the full disk until this object goes out of scope at the end of the test.
    PastaTemporaria temporaria(disco.path());
    try {
        writeXlsxFile(doc, path);
        FAIL() << "no error";
    } catch (const ExportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ")) &&
                    e.message().contains(QStringLiteral("pasta temporária")) &&
                    e.message().endsWith(QStringLiteral(": disco cheio")))
            << e.message().toStdString();
        // No part of the message may stay in untranslated English.
        EXPECT_FALSE(e.message().contains(QStringLiteral("error"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_EQ(conteudo(path), QByteArray("antigo"));
}

}  // namespace
