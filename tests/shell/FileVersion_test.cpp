// The version reader of Windows executables and the program's own version.
#include "shell/FileVersion.h"
#include "PeImageWriter.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

using namespace karvo;
using namespace karvo::shell;

namespace {

TEST(FileVersion, ReadsTheFixedFileVersion) {
    const auto v = readPeFileVersion(tools::makePeImage(std::array<quint16, 4>{8, 0, 0, 157}));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (VersionNumbers{8, 0, 0, 157}));
}

TEST(FileVersion, GetFileVersionJoinsTheNumbersWithoutSeparators) {
    test::ProgramFolder folder;
    folder.writeTool(std::array<quint16, 4>{8, 0, 0, 157});
    EXPECT_EQ(GetFileVersion(folder.path() + "pirno8.exe"), QStringLiteral("800157"));
    folder.writeTool(std::array<quint16, 4>{10, 2, 3, 65535});
    EXPECT_EQ(GetFileVersion(folder.path() + "pirno8.exe"), QStringLiteral("102365535"));
}

TEST(FileVersion, FilesWithoutVersionReadZero) {
    test::ProgramFolder folder;
    folder.writeTool(std::nullopt);  // an executable whose only resource is a manifest
    folder.write("texto.exe", "MZ isto não é um executável");
    EXPECT_EQ(GetFileVersion(folder.path() + "pirno8.exe"), QStringLiteral("0"));
    EXPECT_EQ(GetFileVersion(folder.path() + "texto.exe"), QStringLiteral("0"));
    EXPECT_EQ(GetFileVersion(folder.path() + "nao-existe.exe"), QStringLiteral("0"));
}

TEST(FileVersion, DamagedImagesNeverReadOutside) {
    const QByteArray image = tools::makePeImage(std::array<quint16, 4>{8, 0, 0, 157});
    // Every truncation, and a byte flipped at every position, is read safely (AddressSanitizer
    // builds catch a read past the end).
    // The version resource lies at file offset 0x258 (section at 0x200, three directories and the
    // data entry before it); its first word is its length.
    const qsizetype resourceEnd =
        0x258 + static_cast<uchar>(image.at(0x258)) + (static_cast<uchar>(image.at(0x259)) << 8);
    for (qsizetype n = 0; n < image.size(); ++n)
        EXPECT_EQ(readPeFileVersion(image.left(n)).has_value(), n >= resourceEnd) << "truncated at " << n;
    int stillRead = 0;
    for (qsizetype i = 0; i < image.size(); ++i) {
        QByteArray damaged = image;
        damaged[i] = static_cast<char>(damaged.at(i) ^ 0xFF);
        if (readPeFileVersion(damaged))
            ++stillRead;
    }
    EXPECT_GT(stillRead, 0);  // padding bytes do not matter
}

TEST(FileVersion, BuildInfoHasFourNumbers) {
    const QStringList parts = GetBuildInfo().split(u'.');
    ASSERT_EQ(parts.size(), 4);
    for (const QString& p : parts) {
        bool ok = false;
        p.toInt(&ok);
        EXPECT_TRUE(ok) << p.toStdString();
    }
    EXPECT_TRUE(GetBuildInfo().startsWith(QString::fromLatin1(KARVO_VERSION)));
}

}  // namespace
