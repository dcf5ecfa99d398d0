// The data module's report services: the entity code, the report header, the signature store and
// its check, the entity groups.
#include "../ReportsTestSupport.h"

#include "platform/dataset/DataSetError.h"
#include "shell/ShellErrors.h"

#include <QFile>

using namespace karvo;
using namespace karvo::reports::test;
using karvo::shell::codigoEntidade;

namespace {

using Servicos = ReportsTest;

// Table of inputs and results: keeps only the digits, takes the last four and drops leading zeros,
// so "12345" gives "2345", "1a2" gives "12", "1) or (1=1" gives "111", and empty or "0000" gives
// "0".
TEST(CodigoEntidade, KeepsTheLastFourDigitsWithoutLeadingZeros) {
    const struct {
        const char* digitado;
        const char* codigo;
    } casos[] = {{"0012", "12"}, {"12", "12"},  {"12345", "2345"}, {"", "0"},
                 {"0000", "0"},  {"1a2", "12"}, {"2345", "2345"},  {"1) or (1=1", "111"}};
    for (const auto& c : casos)
        EXPECT_EQ(codigoEntidade(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.codigo))
            << c.digitado;
}

TEST_F(Servicos, HeaderOfEachKindOfEntity) {
    const struct {
        int entidade;
        const char* nome;
        const char* endereco;
        const char* cnpj;
    } casos[] = {
        // Its own name with the court code.
        {1, "MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)", "AV. BRASIL, 500",
         "11.222.333/0002-62"},
        // No court code: no suffix.
        {2, "CÂMARA MUNICIPAL DE SERRA AZUL", "PRAÇA CENTRAL, 1", "22.333.444/0001-55"},
        // MNOME "T": the installation record.
        {3, "PREFEITURA MUNICIPAL DE SERRA AZUL", "RUA DAS FLORES, 10", "11.222.333/0001-81"},
        // The consolidated print (no entity 0): the installation record too.
        {0, "PREFEITURA MUNICIPAL DE SERRA AZUL", "RUA DAS FLORES, 10", "11.222.333/0001-81"},
    };
    for (const auto& c : casos) {
        // Retorna_Entidade fills the one-row dataset that Cabecalho returns, so it must run before
        // each read.
        servicos->Retorna_Entidade(c.entidade);
        dataset::DataSet& h = servicos->Cabecalho();
        ASSERT_EQ(h.recordCount(), 1) << c.entidade;
        // Entity 1's name gets two spaces and the court code; entity 3 (MNOME "T") and the missing
        // entity 0 both take the installation record.
        EXPECT_EQ(h.asString(QStringLiteral("NOME_ENTIDADE")), QString::fromUtf8(c.nome)) << c.entidade;
        EXPECT_EQ(h.asString(QStringLiteral("ENDERECO_ENTIDADE")), QString::fromUtf8(c.endereco))
            << c.entidade;
        EXPECT_EQ(h.asString(QStringLiteral("CNPJ_ENTIDADE")), QString::fromUtf8(c.cnpj)) << c.entidade;
    }
    // The client dataset is left open after the header is built.
    EXPECT_TRUE(dm->CdsCliente().isActive());
}

TEST_F(Servicos, OneHeaderTextWithoutTheCourtCode) {
    // Returns one field without the court suffix; the field name must match exactly, so "nome" and
    // the unknown "CGC" give an empty string.
    EXPECT_EQ(servicos->Retorna_Entidade2(QStringLiteral("NOME"), 1),
              QStringLiteral("MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO"));
    EXPECT_EQ(servicos->Retorna_Entidade2(QStringLiteral("ENDERECO"), 2), QStringLiteral("PRAÇA CENTRAL, 1"));
    EXPECT_EQ(servicos->Retorna_Entidade2(QStringLiteral("CNPJ"), 3), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(servicos->Retorna_Entidade2(QStringLiteral("nome"), 1), QString());
    EXPECT_EQ(servicos->Retorna_Entidade2(QStringLiteral("CGC"), 1), QString());
}

TEST_F(Servicos, GroupListsBindTheTypedCode) {
    const struct {
        const char* grupo;
        const char* lista;
        const char* filtro;
    } casos[] = {
        {"1", "(1,2) ", "( (EMPRESA = 1 )  OR (EMPRESA = 2 ) )"},
        {" 1 ", "(1,2) ", "( (EMPRESA = 1 )  OR (EMPRESA = 2 ) )"},
        {"2", "", ""},  // a group without entities
        {"99", "", ""},
        {"", "", ""},
        // Typed text never becomes SQL: not a number, no group.
        {"1 or 1=1", "", ""},
        {"1; DELETE FROM TABEMPREL", "", ""},
    };
    for (const auto& c : casos) {
        // ACHA_GRUPO gives the list "(1,2) " with a trailing space, and ACHA_GRUPO_XML gives an OR
        // of equalities on the given field; spaces around the code are ignored, and anything not a
        // number gives empty text.
        EXPECT_EQ(servicos->ACHA_GRUPO(QString::fromLatin1(c.grupo)), QString::fromLatin1(c.lista))
            << c.grupo;
        EXPECT_EQ(servicos->ACHA_GRUPO_XML(QStringLiteral("EMPRESA"), QString::fromLatin1(c.grupo)),
                  QString::fromLatin1(c.filtro))
            << c.grupo;
    }
    // The same group as a list of integers.
    EXPECT_EQ(servicos->EmpresasDoGrupo(QStringLiteral("1")), (QList<int>{1, 2}));
}

TEST_F(Servicos, AMissingSignatureFileIsCreatedAsAnXmlPacket) {
    ASSERT_FALSE(QFile::exists(arquivoAssinatura()));
    QStringList perguntas;
    const bool segue =
        servicos->VerificaAssinatura(QStringLiteral("0012"), [&](const QString& c, const QString& t) {
            perguntas << c << t;
            return false;  // "Não": print without signatures
        });
    EXPECT_TRUE(segue);
    ASSERT_EQ(perguntas.size(), 2);
    EXPECT_EQ(perguntas[0], QStringLiteral("Definir Assinaturas?"));
    // The text quotes the normalised code "12" rather than the typed "0012", and breaks lines with
    // \r.
    EXPECT_EQ(perguntas[1], QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"12\" \r"
                                           "Deseja definir as assinaturas agora?\r\r"
                                           "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as "
                                           "assinaturas."));

    QFile f(arquivoAssinatura());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The new file is an XML data packet whose metadata declares each signature field, even though
    // it has no rows.
    EXPECT_TRUE(bytes.startsWith("<?xml")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.contains("<DATAPACKET"));
    for (const char* campo :
         {"COD_EMPRESA", "FAZ_ESQUERDA", "NOME_CENTRO", "CARGO_DIREITA", "CPF_ESQUERDA", "TIPO_DIREITA"})
        EXPECT_TRUE(bytes.contains(QByteArray("attrname=\"") + campo + '"')) << campo;
}

// Answering yes returns false, which tells the caller to define the signatures before printing.
TEST_F(Servicos, AYesMeansDefineTheSignaturesFirst) {
    EXPECT_FALSE(
        servicos->VerificaAssinatura(QString(), [](const QString&, const QString&) { return true; }));
}

TEST_F(Servicos, AStoredRowIsFoundByTheNormalisedCodeAndStaysFiltered) {
    // The three flags become FAZ_ESQUERDA, FAZ_CENTRO and FAZ_DIREITA, as the checks below show.
    gravaAssinatura(QStringLiteral("12"), true, false, true);
    gravaAssinatura(QStringLiteral("0"), false, true, false);
    bool perguntou = false;
    EXPECT_TRUE(servicos->VerificaAssinatura(QStringLiteral("0012"), [&](const QString&, const QString&) {
        perguntou = true;
        return true;
    }));
    // A stored row for the normalised code means no question is asked.
    EXPECT_FALSE(perguntou);
    dataset::DataSet& s = servicos->CdsAssinatura();
    // The dataset is filtered to the entity's row, so the row for "0" is hidden.
    ASSERT_EQ(s.recordCount(), 1);
    s.first();
    EXPECT_EQ(s.asString(QStringLiteral("COD_EMPRESA")), QStringLiteral("12"));
    EXPECT_TRUE(s.asBool(QStringLiteral("FAZ_ESQUERDA")));
    EXPECT_FALSE(s.asBool(QStringLiteral("FAZ_CENTRO")));

    // The consolidated and group prints use the row of "0".
    EXPECT_TRUE(servicos->VerificaAssinatura(QStringLiteral("0"),
                                             [](const QString&, const QString&) { return true; }));
    // A second check filters the same dataset again, now to the row of "0".
    ASSERT_EQ(s.recordCount(), 1);
    s.first();
    EXPECT_TRUE(s.asBool(QStringLiteral("FAZ_CENTRO")));
}

TEST_F(Servicos, ACorruptSignatureFileIsReportedAndLeftAsItIs) {
    const QByteArray corrupto("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIE");
    folder.write(QStringLiteral("data/ARQ2014/assinatura_relatorio.xml"), corrupto);
    // A truncated packet makes the load throw, and the bytes on disk are compared afterwards to
    // show that nothing rewrote them.
    EXPECT_THROW(servicos->abrirAssinaturas(), dataset::DataPacketError);
    QFile f(pastaDados() + QStringLiteral("assinatura_relatorio.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), corrupto);
}

TEST_F(Servicos, AFileWithoutTheStoresFieldsIsRefused) {
    folder.write(
        QStringLiteral("data/ARQ2014/ASSINATURA_RELATORIO.XML"),
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"COD_EMPRESA\" fieldtype=\"string\" WIDTH=\"6\"/></FIELDS><PARAMS/></METADATA>"
        "<ROWDATA><ROW COD_EMPRESA=\"1\"/></ROWDATA></DATAPACKET>");
    // A packet without the signature fields is refused with a shell error that names a missing
    // field; FAIL marks the case where nothing is thrown.
    try {
        servicos->abrirAssinaturas();
        FAIL() << "no error";
    } catch (const shell::ShellError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("FAZ_ESQUERDA"))) << e.text().toStdString();
    }
}

}  // namespace
