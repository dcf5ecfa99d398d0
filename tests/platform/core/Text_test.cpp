/*
 * Tests Windows-1252 conversion between QString and bytes, including block-wise handling of long
 * texts and reuse of a target string. Characters Windows-1252 cannot hold become '?' on encode,
 * and canEncode reports them. Also tests an INI file type that reads, edits and saves whole files,
 * matching section and key names in any case.
 */
#include "platform/core/Cp1252.h"
#include "platform/core/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace karvo;

// Each case must map both ways: encode gives the bytes, and decode gives back the same text.
TEST(Cp1252, MapsAccentsAndTheHighRangeBothWays) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("ação"), QByteArray("a\xE7\xE3o")},
        {QStringLiteral("€–“”"), QByteArray("\x80\x96\x93\x94")},
        {QStringLiteral("ÇÃÕÉ"), QByteArray("\xC7\xC3\xD5\xC9")},
        // Longer than a block of eight: accents in the middle of a line and near its end.
        {QStringLiteral("Secretaria de Educação e Saúde 2014 – “anexo”"),
         QByteArray("Secretaria de Educa\xE7\xE3o e Sa\xFA"
                    "de 2014 \x96 \x93"
                    "anexo\x94")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::encode(c.text), c.bytes);
        EXPECT_EQ(cp1252::decode(c.bytes), c.text);
    }
    // One unmappable character becomes one '?', and two in a row become two, so the text keeps its
    // length.
    EXPECT_EQ(cp1252::encode(QStringLiteral("日")), QByteArray("?"));
    EXPECT_EQ(cp1252::encode(QStringLiteral("0123456789 日本 abcdefghij")),
              QByteArray("0123456789 ?? abcdefghij"));
    // canEncode is what tells such a replacement apart from a real '?' in the text.
    EXPECT_FALSE(cp1252::canEncode(QStringLiteral("日")));
}

// Long texts are read and written in blocks: every byte, at places inside and across the blocks,
// maps as it does alone.
TEST(Cp1252, EveryByteAtEveryPlaceOfALongText) {
    // Every byte value is placed alone among forty 'a's, at positions at and around multiples of
    // eight. It must decode to the same character it gives when it stands alone.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QChar alone = cp1252::decode(one).at(0);
        for (const int at : {0, 7, 8, 15, 16, 17, 31, 39}) {
            QByteArray bytes(40, 'a');
            bytes[at] = char(b);
            const QString text = cp1252::decode(bytes);
            ASSERT_EQ(text.size(), 40);
            // decodeInto overwrites a string that starts longer than the input. The result must
            // end at the input's length, and an earlier copy of that string must stay unchanged.
            QString reused = QStringLiteral("an earlier, longer value of the same column, kept");
            const QString copy = reused;
            cp1252::decodeInto(bytes, reused);
            EXPECT_EQ(reused, text);
            EXPECT_EQ(copy, QStringLiteral("an earlier, longer value of the same column, kept"));
            // A prefix ending on the placed byte checks decodeInto with lengths that stop inside a
            // block.
            cp1252::decodeInto(bytes.left(at + 1), reused);
            EXPECT_EQ(reused, text.left(at + 1));
            EXPECT_EQ(text.at(at), alone) << b << " at " << at;
            EXPECT_EQ(text.left(at) + text.mid(at + 1), QString(39, u'a'));
            EXPECT_EQ(cp1252::encode(text), bytes) << b << " at " << at;
            EXPECT_TRUE(cp1252::canEncode(text));
        }
    }
    // Characters above the Windows-1252 range, placed inside blocks and at their edges, each
    // become a single '?'.
    for (const char16_t c : {u'\u0100', u'\u2028', u'\u4E00', u'\uFFFD'}) {
        for (const int at : {0, 8, 17, 39}) {
            QString text(40, u'a');
            text[at] = QChar(c);
            QByteArray expected(40, 'a');
            expected[at] = '?';
            EXPECT_EQ(cp1252::encode(text), expected);
            EXPECT_FALSE(cp1252::canEncode(text)) << at;
        }
    }
}

// Values are trimmed and lose their surrounding quotes. The third argument is returned only when
// the section or key is missing; a value that is present but empty wins over it.
TEST(IniFile, CaseInsensitiveNamesTrimmedValuesAndDefaults) {
    const IniFile ini =
        IniFile::parse(QByteArray("; comment\r\n[galm]\r\nANO = 2014 \r\nservidor=\r\n"
                                  "Caminho_Base_Dados=\"C:\\GALM_8\\\"\r\n"
                                  "TERMINAL_SERVICES= S \r\nano=1999\r\nNome=Jo\xE3o\r\n"));
    EXPECT_EQ(ini.value("GALM", "Ano"), "2014");  // the first of two equal keys wins
    EXPECT_EQ(ini.value("Galm", "SERVIDOR", "x"), "");
    EXPECT_EQ(ini.value("GALM", "Caminho_Base_Dados"), "C:\\GALM_8\\");
    EXPECT_EQ(ini.value("GALM", "TERMINAL_SERVICES"), "S");
    EXPECT_EQ(ini.value("GALM", "Nome"), QStringLiteral("João"));
    EXPECT_EQ(ini.value("GALM", "DLL", "padrão"), QStringLiteral("padrão"));
    EXPECT_EQ(ini.value("OUTRA", "Ano", "d"), "d");
}

// setValue changes a key found in any case, adds missing keys and sections, and keeps comment
// lines. Loading a missing file gives an empty file with no keys.
TEST(IniFile, SetValueKeepsOtherLinesAndSavesWhole) {
    IniFile ini = IniFile::parse(QByteArray("[ZOZAV]\r\n; keep me\r\nCOMBOMES=2\r\n"));
    ini.setValue("zozav", "combomes", "5");
    ini.setValue("ZOZAV", "PATH", "/tmp/saída");
    ini.setValue("NOVA", "K", "v");
    QTemporaryDir dir;
    const QString path = dir.filePath("TCEMSPARAM.INI");
    ASSERT_TRUE(ini.save(path));
    const IniFile back = IniFile::load(path);
    EXPECT_EQ(back.value("ZOZAV", "COMBOMES"), "5");
    EXPECT_EQ(back.value("ZOZAV", "PATH"), QStringLiteral("/tmp/saída"));
    EXPECT_EQ(back.value("NOVA", "K"), "v");
    EXPECT_TRUE(ini.toBytes().contains("; keep me\r\n"));
    EXPECT_FALSE(IniFile::load(dir.filePath("missing.ini")).contains("ZOZAV", "COMBOMES"));
}
