// Saving whole files: a save that meets a full disk fails with its cause named, leaves the old file
// as it was and no temporary file behind.
#include "platform/core/SaveFile.h"
#include "DiscoCheio.h"
#include "platform/core/IniFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <cerrno>
#include <functional>

using karvo::test::DiscoCheio;

namespace {

QByteArray conteudo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

struct Gravacao {
    const char* nome;
    // Saves a small text to `path`; false with the reason.
    std::function<bool(const QString& path, QString* motivo)> grava;
};

const Gravacao kGravacoes[] = {
    {"arquivo inteiro",
     [](const QString& path, QString* motivo) {
         return karvo::gravaArquivo(path, "novo conteúdo\r\n", motivo);
     }},
    {"arquivo INI",
     [](const QString& path, QString* motivo) {
         karvo::IniFile ini;
         ini.setValue(QStringLiteral("ZOZAV"), QStringLiteral("Caminho"), QStringLiteral("/saida"));
         return ini.save(path, motivo);
     }},
    {"escrita em partes",
     [](const QString& path, QString* motivo) {
         QSaveFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return false;
         for (int i = 0; i < 10; ++i)
             if (!karvo::gravaTudo(file, "linha\r\n", motivo))
                 return false;
         return karvo::concluiGravacao(file, motivo);
     }},
};

class SaveFileTest : public ::testing::TestWithParam<Gravacao> {};

TEST_P(SaveFileTest, FullDiskKeepsTheOldFileAndNamesTheCause) {
    DiscoCheio disco;
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    const QString path = disco.filePath(QStringLiteral("TCEMSPARAM.INI"));
    ASSERT_TRUE(karvo::gravaArquivo(path, "antigo\r\n"));
    disco.enche();

    QString motivo;
    EXPECT_FALSE(GetParam().grava(path, &motivo));
    EXPECT_EQ(motivo, QStringLiteral("disco cheio"));
    EXPECT_EQ(conteudo(path), QByteArray("antigo\r\n"));
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("TCEMSPARAM.INI")});
}

TEST_P(SaveFileTest, WithRoomTheFileIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TCEMSPARAM.INI"));
    ASSERT_TRUE(karvo::gravaArquivo(path, "antigo\r\n"));
    QString motivo;
    EXPECT_TRUE(GetParam().grava(path, &motivo)) << motivo.toStdString();
    EXPECT_NE(conteudo(path), QByteArray("antigo\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Gravacoes, SaveFileTest, ::testing::ValuesIn(kGravacoes), [](const auto& caso) {
    std::string n = caso.param.nome;
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return n;
});

TEST(SaveFile, AFolderThatDoesNotExistIsNamed) {
    QTemporaryDir dir;
    QString motivo;
    EXPECT_FALSE(karvo::gravaArquivo(dir.filePath(QStringLiteral("nada/arquivo.xml")), "x", &motivo));
    EXPECT_EQ(motivo, QStringLiteral("arquivo ou pasta inexistente"));
}

// The program shows Qt's texts in Portuguese while the C library speaks the system's language: a
// full disk is "disco cheio" whichever words the device's error came in, and also when a writer
// (Qt's PDF engine, a commit that lost its last flush) gave no cause at all.
TEST(SaveFile, AFullDiskIsNamedTheSameWhateverTheDeviceSays) {
    DiscoCheio disco;
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&translator);
    disco.enche();

    QFile direto(disco.filePath(QStringLiteral("direto.txt")));
    ASSERT_TRUE(direto.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_NE(direto.write(QByteArray(8192, 'x')), 8192);
    EXPECT_EQ(karvo::motivoErroArquivo(direto), QStringLiteral("disco cheio"))
        << direto.errorString().toStdString();

    QSaveFile semCausa(disco.filePath(QStringLiteral("sem-causa.pdf")));
    ASSERT_TRUE(semCausa.open(QIODevice::WriteOnly));
    EXPECT_EQ(karvo::motivoErroArquivo(semCausa), QStringLiteral("disco cheio"));
    semCausa.cancelWriting();

    EXPECT_EQ(karvo::motivoDoErro(0, disco.path()), QStringLiteral("disco cheio"));
    EXPECT_EQ(karvo::motivoDoErro(ENOSPC), QStringLiteral("disco cheio"));
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
