// XML data packets: court code tables, nested tables, round trips, corrupt files, file names.

#include "DiscoCheio.h"
#include "TestDatabase.h"
#include "platform/core/Cp1252.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/FileNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using karvo::Decimal;
using namespace karvo::dataset;

namespace {

// Resolves a fixture under the source tree's tests/fixtures/dataset folder, so tests don't depend
// on the working directory.
QString fixture(const QString& name) {
    return karvo::test::sourcePath(QStringLiteral("tests/fixtures/dataset/") + name);
}

// Returns an empty array when the file can't be opened; callers check isEmpty to catch a missing
// fixture.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Serialises into memory, so tests can compare the exact bytes a save would write.
QByteArray save(const DataSet& ds) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ds.saveToDevice(buffer);
    return buffer.data();
}

// Loads from bytes through a read-only buffer, with the same file name given for every call.
void load(DataSet& ds, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ds.loadFromDevice(buffer, QStringLiteral("teste.xml"));
}

// Dereferences the result of parse without a check, so it takes only literals known to parse.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

}  // namespace

// The lookup by 'CODIGO' shows that field names also match in any case. locate moves the current
// record, which asString then reads.
TEST(DataPacket, CodeTableIsFoundWithoutRegardToCaseAndLooksUpACode) {
    DataSet ds;
    // The folder holds MS_Funcao.xml; the program asks for MS_FUNCAO.XML.
    ds.loadFromFile(fixture(QStringLiteral("MS_FUNCAO.XML")));
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.field("Codigo").type, FieldType::String);
    EXPECT_EQ(ds.field("Descricao").size, 100);
    EXPECT_TRUE(ds.contains("Codigo", {"10"}));
    EXPECT_FALSE(ds.contains("Codigo", {"99"}));
    EXPECT_EQ(ds.lookup("CODIGO", {"12"}, "Descricao").toString(), QString::fromUtf8("Educação"));
    ASSERT_TRUE(ds.locate("Codigo", {"02"}));
    EXPECT_EQ(ds.asString("Descricao"), QString::fromUtf8("Judiciária"));
}

// Loading a file the program wrote and saving it again must give back every byte, the declaration
// and layout included.
TEST(DataPacket, OwnFilesRoundTripByteForByte) {
    for (const char* file : {"MS_Funcao.xml", "ZOZAV_VALIDA_FONTE_REC.XML"}) {
        const QString name = QString::fromLatin1(file);
        const QByteArray original = readAll(fixture(name));
        ASSERT_FALSE(original.isEmpty()) << name.toStdString();
        DataSet ds;
        load(ds, original);
        EXPECT_EQ(save(ds), original) << name.toStdString();
    }
}

// nested gives the detail rows of the current master record, so the same call shows other rows
// after each locate. A multi-field locate joins the names with ';' and takes one value per field.
TEST(DataPacket, NestedTableOfSourceCombinations) {
    DataSet ds;
    ds.loadFromFile(fixture(QStringLiteral("zozav_valida_fonte_rec.xml")));
    ASSERT_EQ(ds.recordCount(), 3);
    ASSERT_TRUE(ds.locate("CODRE", {"1112.02.00"}));
    DataSet& fontes = ds.nested("FONTEDADOS");
    EXPECT_EQ(fontes.recordCount(), 2);
    EXPECT_TRUE(fontes.locate("FONGRUPO;FONCODIGO;VINGRUPO", {"2", "00", "XX"}));
    ASSERT_TRUE(ds.locate("CODRE", {"1721.01.02"}));
    EXPECT_EQ(ds.asString("OBS"), QString::fromUtf8("Cota-Parte do FPM – Educação"));
    // The detail set is put on its first row before it is read.
    ds.nested("FONTEDADOS").first();
    EXPECT_EQ(ds.nested("FONTEDADOS").asString("VINGRUPO"), QStringLiteral("5XX"));
    // A master with no details has an empty detail set, not an error.
    ASSERT_TRUE(ds.locate("CODRE", {"9999.99.99"}));
    EXPECT_EQ(ds.nested("FONTEDADOS").recordCount(), 0);
}

// Builds one record that sets every field kind, including a required text, a nested table and
// values at their limits. A second record has empty texts and leaves everything else unset. The
// test then checks the saved XML and a reload.
TEST(DataPacket, EveryFieldKindSurvivesASaveAndALoad) {
    DataSet ds;
    ds.createDataSet({FieldDef::string("TEXTO", 60).withRequired(), FieldDef::fixedString("FIXO", 4),
                      FieldDef::smallInt("PEQ"), FieldDef::integer("INT"), FieldDef::bigInt("GRANDE"),
                      FieldDef::decimal("VALOR", 2, 15), FieldDef::currency("MOEDA"),
                      FieldDef::floating("REAL"), FieldDef::date("DATA"), FieldDef::time("HORA"),
                      FieldDef::dateTime("MOMENTO"), FieldDef::memo("OBS"), FieldDef::blob("BIN"),
                      FieldDef::boolean("ATIVO"),
                      FieldDef::nested("ITENS", {FieldDef::integer("N"), FieldDef::string("D", 10)})});
    // The quote, angle brackets and ampersand must be escaped. The arrow and the emoji are outside
    // Windows-1252 and must become character references.
    const QString tricky = QString::fromUtf8("Ação \"São\" <João> & Cia – € → 😀");
    ds.append();
    ds.setValue("TEXTO", tricky);
    ds.setValue("FIXO", QStringLiteral("AB  "));
    ds.setValue("PEQ", -7);
    ds.setValue("INT", 2147483647);
    ds.setValue("GRANDE", Q_INT64_C(-9000000000000));
    ds.setValue("VALOR", QVariant::fromValue(dec("-1234567890123.45")));
    ds.setValue("MOEDA", QVariant::fromValue(dec("0.0001")));
    ds.setValue("REAL", 0.1);
    ds.setValue("DATA", QDate(2014, 3, 5));
    ds.setValue("HORA", QTime(13, 45, 30, 250));
    ds.setValue("MOMENTO", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    ds.setValue("OBS", QStringLiteral("linha 1\r\nlinha 2\ttab"));
    ds.setValue("BIN", QByteArray("\x00\x01\xFF\x80", 4));
    ds.setValue("ATIVO", false);
    ds.nested("ITENS").append();
    ds.nested("ITENS").setValue("N", 1);
    ds.nested("ITENS").setValue("D", QString::fromUtf8("é"));
    ds.nested("ITENS").post();
    ds.post();
    ds.append();
    ds.setValue("TEXTO", QString());  // empty, not null
    ds.setValue("FIXO", QString());
    ds.post();

    const QByteArray first = save(ds);
    // A new packet declares standalone with no encoding, and two spaces separate the declaration
    // from the root element.
    EXPECT_TRUE(first.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"));
    EXPECT_TRUE(
        first.contains(karvo::cp1252::encode(QString::fromUtf8("Ação"))));  // one byte per accented letter
    EXPECT_TRUE(first.contains("&#8594;"));                                 // → is not in Windows-1252
    // The emoji is written as one reference to its code point, 128512, which lies above 65535, and
    // not as two halves.
    EXPECT_TRUE(first.contains("&#128512;"));
    // Carriage return and line feed inside an attribute are written as references, because an XML
    // reader turns literal ones in attribute values into spaces.
    EXPECT_TRUE(first.contains("&#13;&#10;"));
    // Dates are written as yyyymmdd. Times are written as hh:mm:ss with the milliseconds, 250
    // here, right after the seconds.
    EXPECT_TRUE(first.contains(" DATA=\"20140305\" HORA=\"13:45:30250\""));

    DataSet back;
    load(back, first);
    ASSERT_EQ(back.recordCount(), 2);
    ASSERT_EQ(back.fieldCount(), ds.fieldCount());
    // The field definitions survive too: each field's name, type, size, scale, and its required
    // and money flags.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        EXPECT_EQ(back.field(i).name, ds.field(i).name);
        EXPECT_EQ(back.field(i).type, ds.field(i).type) << ds.field(i).name.toStdString();
        EXPECT_EQ(back.field(i).size, ds.field(i).size) << ds.field(i).name.toStdString();
        EXPECT_EQ(back.field(i).scale, ds.field(i).scale) << ds.field(i).name.toStdString();
        EXPECT_EQ(back.field(i).required, ds.field(i).required) << ds.field(i).name.toStdString();
        EXPECT_EQ(back.field(i).money, ds.field(i).money) << ds.field(i).name.toStdString();
    }
    back.first();
    ds.first();
    for (const char* name : {"TEXTO", "FIXO", "PEQ", "INT", "GRANDE", "VALOR", "MOEDA", "REAL", "DATA",
                             "HORA", "MOMENTO", "OBS", "BIN", "ATIVO"})
        EXPECT_EQ(back.value(name), ds.value(name)) << name;
    EXPECT_EQ(back.nested("ITENS").asString("D"), QString::fromUtf8("é"));
    // In the second record, TEXTO was set to an empty string and must come back as a non-null
    // string, while PEQ was never set and stays null.
    back.next();
    EXPECT_EQ(back.value("TEXTO").typeId(), QMetaType::QString);
    EXPECT_FALSE(back.isNull("TEXTO"));
    EXPECT_TRUE(back.isNull("PEQ"));

    // Saving the reloaded set gives the same bytes, so a load followed by a save changes nothing.
    EXPECT_EQ(save(back), first);
}

// Of the four rows, the one with RowState 2 is dropped, leaving two records. The row with RowState
// 8 carries only Orgao, and the test expects that value on record 003. The unknown Extra attribute
// is ignored.
TEST(DataPacket, ForeignPacketsAreReadTolerantlyAndKeepTheirDeclaration) {
    // Attribute order changed, names in other letter cases, no WIDTH, extra PARAMS attributes,
    // a nested ROWDATA wrapper, a saved change log and text in UTF-8 as declared.
    const QByteArray bytes =
        QString::fromUtf8(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<DATAPACKET Version=\"2.0\">\n  <METADATA>\n    <FIELDS>\n"
            "      <FIELD WIDTH=\"3\" fieldtype=\"string\" attrname=\"CodOrgao\"/>\n"
            "      <FIELD fieldtype=\"string\" SUBTYPE=\"FixedChar\" attrname=\"Tipo\" WIDTH=\"2\"/>\n"
            "      <FIELD ATTRNAME=\"Orgao\" FIELDTYPE=\"string\"/>\n"
            "      <FIELD attrname=\"Valor\" fieldtype=\"fixed\"/>\n"
            "      <FIELD attrname=\"Itens\" fieldtype=\"nested\"><FIELDS>"
            "<FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></FIELD>\n"
            "    </FIELDS>\n    <PARAMS LCID=\"1046\" CHANGE_LOG=\"1 0 4\"/>\n  </METADATA>\n"
            "  <ROWDATA>\n"
            "    <ROW Orgao=\"Câmara Municipal\" codorgao=\"001\" Tipo=\"01\" Extra=\"x\">"
            "<Itens><ROWDATA><ROW X=\"7\"/><ROW X=\"8\"/></ROWDATA></Itens></ROW>\n"
            "    <ROW RowState=\"2\" CodOrgao=\"002\" Orgao=\"apagado\"/>\n"
            "    <ROW CodOrgao=\"003\" Orgao=\"Prefeitura\" Valor=\"1.5\"/>\n"
            "    <ROW RowState=\"8\" Orgao=\"Prefeitura Municipal\"/>\n"
            "  </ROWDATA>\n</DATAPACKET>\n")
            .toUtf8();
    DataSet ds;
    load(ds, bytes);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field("Tipo").type, FieldType::FixedString);
    // A string field without WIDTH has size 0.
    EXPECT_EQ(ds.field("Orgao").size, 0);
    ASSERT_TRUE(ds.locate("CodOrgao", {"001"}));
    EXPECT_EQ(ds.asString("Orgao"), QString::fromUtf8("Câmara Municipal"));
    EXPECT_EQ(ds.nested("Itens").recordCount(), 2);
    ASSERT_TRUE(ds.locate("CodOrgao", {"003"}));
    EXPECT_EQ(ds.asString("Orgao"), QStringLiteral("Prefeitura Municipal"));
    EXPECT_EQ(ds.asDecimal("Valor"), dec("2"));  // no DECIMALS: a whole number, rounded

    // The save keeps the packet's own UTF-8 declaration and writes its text as UTF-8, and a second
    // round trip reproduces it exactly.
    const QByteArray saved = save(ds);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>  <DATAPACKET"));
    EXPECT_TRUE(saved.contains(QString::fromUtf8("Câmara").toUtf8()));
    DataSet again;
    load(again, saved);
    EXPECT_EQ(save(again), saved);
}

// Without an encoding attribute, the bytes are read as Windows-1252. The same bytes declared as
// ISO-8859-1 must still yield the en dash and the euro sign, as the last check shows.
TEST(DataPacket, WindowsTextWithoutDeclaredEncodingAndLatin1Declarations) {
    const QByteArray ansi = karvo::cp1252::encode(QString::fromUtf8(
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>"
        "<ROWDATA><ROW N=\"Conceição – 5€\"/></ROWDATA></DATAPACKET>"));
    DataSet ds;
    load(ds, ansi);
    ds.first();
    EXPECT_EQ(ds.asString("N"), QString::fromUtf8("Conceição – 5€"));

    QByteArray latin1 = ansi;
    latin1.replace("standalone", "encoding=\"ISO-8859-1\" standalone");
    // Loading into ds again replaces what the first load put there.
    load(ds, latin1);
    const QByteArray saved = save(ds);
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"));
    // Latin-1 has no byte for the en dash or the euro sign, so they are written as references to
    // their code points, 8211 and 8364.
    EXPECT_TRUE(saved.contains("&#8211;")) << saved.constData();  // not in Latin-1: a reference
    EXPECT_TRUE(saved.contains("&#8364;"));
    DataSet again;
    load(again, saved);
    again.first();
    EXPECT_EQ(again.asString("N"), QString::fromUtf8("Conceição – 5€"));
}

// A leading byte order mark is skipped. On save the declaration keeps its lower-case 'utf-8', and
// the text is written as raw UTF-8 bytes.
TEST(DataPacket, ByteOrderMarkAndDeclaredUtf8) {
    const QByteArray bytes =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" "
        "WIDTH=\"9\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW N=\"Jo\xC3\xA3o\"/></ROWDATA>"
        "</DATAPACKET>";
    DataSet ds;
    load(ds, bytes);
    ds.first();
    EXPECT_EQ(ds.asString("N"), QString::fromUtf8("João"));
    EXPECT_TRUE(
        save(ds).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>  <DATAPACKET"));
    EXPECT_TRUE(save(ds).contains("Jo\xC3\xA3o"));
}

// fragment is a piece of text that the error message must contain.
struct BrokenCase {
    const char* name;
    const char* bytes;
    const char* fragment;
};

class BrokenPacketTest : public ::testing::TestWithParam<BrokenCase> {};

// A failed load throws DataPacketError and must leave the earlier rows, field definitions and
// navigation as they were.
TEST_P(BrokenPacketTest, GivesAPortugueseMessageAndLeavesTheDataSetAsItWas) {
    DataSet ds;
    ds.loadFromFile(fixture(QStringLiteral("MS_Funcao.xml")));
    // A sort is set so that the earlier state holds more than the loaded rows.
    ds.setSort("Codigo");
    try {
        load(ds, QByteArray(GetParam().bytes));
        FAIL() << "no error";
    } catch (const DataPacketError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().fragment))) << e.text().toStdString();
    }
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.fieldCount(), 2);
    EXPECT_TRUE(ds.locate("Codigo", {"04"}));
}

// In bad_integer the second ROW is reported as 'linha 1', so rows count from zero. 20140231 is
// rejected because February has no 31st day. A and a clash because field names ignore case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPacketTest,
    ::testing::Values(
        BrokenCase{"empty", "   \r\n", "está vazio"},
        BrokenCase{"not_xml", "Codigo;Descricao\r\n01;Legislativa\r\n", "não está no formato XML"},
        BrokenCase{"binary", "\x96\x19\xE0\xBD\x01\x00\x00\x00", "pacote binário antigo"},
        BrokenCase{"malformed", "<DATAPACKET><METADATA><FIELDS></METADATA>",
                   "não é um pacote de dados válido"},
        BrokenCase{
            "truncated",
            "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"Codigo\" "
            "fieldtype=\"string\" WIDTH=\"2\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW "
            "Codigo=\"01\"/><ROW Co",
            "corrompido"},
        BrokenCase{"wrong_root", "<?xml version=\"1.0\"?><TABELA/>", "DATAPACKET não foi encontrado"},
        BrokenCase{"no_metadata", "<DATAPACKET Version=\"2.0\"></DATAPACKET>", "definição dos campos"},
        BrokenCase{"rows_before_fields", "<DATAPACKET><ROWDATA><ROW/></ROWDATA></DATAPACKET>",
                   "antes da definição"},
        BrokenCase{
            "unknown_type",
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"guid\"/></FIELDS></METADATA>"
            "</DATAPACKET>",
            "tipo de campo desconhecido \"guid\""},
        BrokenCase{"nameless_field",
                   "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>",
                   "campo sem nome"},
        BrokenCase{
            "bad_integer",
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
            "<ROWDATA><ROW A=\"1\"/><ROW A=\"x1\"/></ROWDATA></DATAPACKET>",
            "valor inválido \"x1\" no campo \"A\" (linha 1)"},
        BrokenCase{
            "bad_date",
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS></METADATA>"
            "<ROWDATA><ROW D=\"20140231\"/></ROWDATA></DATAPACKET>",
            "valor inválido \"20140231\""},
        BrokenCase{
            "duplicate_field",
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"a\" "
            "fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>",
            "definido duas vezes"},
        BrokenCase{"unknown_encoding", "<?xml version=\"1.0\" encoding=\"X-KLINGON\"?><DATAPACKET/>",
                   "codificação de texto desconhecida"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// A missing file's message names the file, and a corrupt file's message starts with 'O arquivo "'
// and its full path. After both failures the data set is still inactive.
TEST(DataPacket, MissingAndCorruptFilesNameTheFile) {
    DataSet ds;
    try {
        ds.loadFromFile(fixture(QStringLiteral("NAO_EXISTE.XML")));
        FAIL();
    } catch (const DataPacketError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NAO_EXISTE.XML")));
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("não foi encontrado")));
    }
    try {
        ds.loadFromFile(fixture(QStringLiteral("Broken_truncated.xml")));
        FAIL();
    } catch (const DataPacketError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("O arquivo \"") +
                                        fixture(QStringLiteral("Broken_truncated.xml"))))
            << e.text().toStdString();
    }
    EXPECT_FALSE(ds.isActive());
}

// Saving under TIPO_ORGAO.XML must overwrite the existing tipo_orgao.xml rather than add a second
// file, and must write exactly the bytes of an in-memory save.
TEST(DataPacket, SavingReplacesTheFileWhateverItsLetterCaseAndNeverLeavesHalfAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lower = QDir(dir.path()).filePath(QStringLiteral("tipo_orgao.xml"));
    {
        QFile f(lower);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("velho");
    }
    DataSet ds;
    ds.createDataSet({FieldDef::string("CodOrgao", 3), FieldDef::string("CodTipoOrgao", 2)});
    ds.append();
    ds.setValue("CodOrgao", QStringLiteral("001"));
    ds.setValue("CodTipoOrgao", QStringLiteral("02"));
    ds.post();
    ds.saveToFile(QDir(dir.path()).filePath(QStringLiteral("TIPO_ORGAO.XML")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tipo_orgao.xml")});
    EXPECT_EQ(readAll(lower), save(ds));

    // Saving into a folder that doesn't exist throws and creates neither that file nor any other.
    const QString missingFolder = QDir(dir.path()).filePath(QStringLiteral("nao/existe/X.XML"));
    EXPECT_THROW(ds.saveToFile(missingFolder), DataPacketError);
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tipo_orgao.xml")});
}

// A store saved on a full disk says so and keeps the file it had.
TEST(DataPacket, FullDiskKeepsTheStoredFile) {
    // Without a DiscoCheio folder available, the test is skipped and gives its reason.
    karvo::test::DiscoCheio disco;
    if (!disco.available())
        GTEST_SKIP() << disco.skipReason().toStdString();
    DataSet ds;
    ds.createDataSet({FieldDef::string(QStringLiteral("NOME"), 40)});
    ds.append();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("PREFEITO"));
    ds.post();
    const QString path = disco.filePath(QStringLiteral("ASSINATURA_RELATORIO.XML"));
    // The first save runs before the disk is filled, so there is an old file to keep.
    ds.saveToFile(path);
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    disco.enche();
    // The record is changed, so the failed save would have written different content.
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("SECRETÁRIO DE FINANÇAS"));
    ds.post();
    try {
        ds.saveToFile(path);
        FAIL() << "a full disk must be reported";
    } catch (const DataPacketError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("ASSINATURA_RELATORIO.XML")));
        // The message names the file and ends with the cause.
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("disco cheio"))) << e.text().toStdString();
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    // Only the stored file remains, so no temporary file was left behind.
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("ASSINATURA_RELATORIO.XML")});
}

// findFileNoCase returns the real path of a file whose name matches in any case, or an empty
// string when none does.
TEST(FileNames, FindFileNoCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"MS_Receitas_2014.XML", "ms_funcao.xml", "MS_FUNCAO.xml"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QDir d(dir.path());
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("ms_receitas_2014.xml")),
              d.filePath(QStringLiteral("MS_Receitas_2014.XML")));
    // Of two names that differ only in case, the exact match is returned; with no exact match the
    // test expects MS_FUNCAO.xml.
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("ms_funcao.xml")),
              d.filePath(QStringLiteral("ms_funcao.xml")));
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("Ms_Funcao.Xml")),
              d.filePath(QStringLiteral("MS_FUNCAO.xml")));
    EXPECT_TRUE(findFileNoCase(dir.path(), QStringLiteral("MS_SubFuncao.xml")).isEmpty());
    // For a file that doesn't exist, filePathNoCase gives the path with the name as it was
    // spelled.
    EXPECT_EQ(filePathNoCase(dir.path(), QStringLiteral("NOVO.XML")), d.filePath(QStringLiteral("NOVO.XML")));
}
