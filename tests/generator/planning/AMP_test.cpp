// AMP: the actions and targets of the multi-year plan, with the plan-action registry AMP_DSP.XML
// that AMP rebuilds.
#include "PlanejamentoFixture.h"

#include "platform/dataset/DataSet.h"

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::Decimal;

namespace {

using PlanejamentoAmp = PlanejamentoTest;

// One line per action and organ/unit: sphere 2 for functions 08 and 10, targets and resources of
// the four years; a negative resource is written with its sign and logged against line 1; the
// action without indicator and court unit of measure, and the one whose function and sub-function
// the court tables lack, are logged and still written.
TEST_F(PlanejamentoAmp, AcoesComMetasERecursos) {
    // The message text is attached so that a run which does not complete shows why.
    ASSERT_EQ(gerar({QStringLiteral("AMP")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    // The record width is 384, as the closing record shows: 2 + 376 blanks + a 6-digit sequence.
    const QStringList l = linhas(QStringLiteral("AMP"), 384);
    // There are five action lines plus the closing record, because action 0003 has two organ/unit
    // pairs and so takes two lines.
    ASSERT_EQ(l.size(), 6);
    // A target of 1 in the 12-position form: nine integer digits, a comma and two decimals.
    const QString um = QStringLiteral("000000001,00");
    // The 20 header positions are type 10, programme (4), organ (2), unit (2), function (2),
    // sub-function (3), nature (1), action (3) and sphere (1). Then come description 200, product
    // 60, unit of measure 2, four targets and four resources of 12 each, and the sequence 6, which
    // makes 384 in all.
    EXPECT_EQ(l[0], QStringLiteral("10"
                                   "0001"
                                   "02"
                                   "01"
                                   "01"
                                   "031"
                                   "2"
                                   "001"
                                   "1") +
                        txt("MANUTENÇÃO DA CÂMARA MUNICIPAL", 200) + txt("CÂMARA MANTIDA", 60) +
                        QStringLiteral("01") + um + um + um + um +
                        QStringLiteral("000400000,00"
                                       "000420000,00"
                                       "000440000,00"
                                       "000460000,00"
                                       "000001"));
    // The sign takes the first of the 12 positions, so -5000.50 keeps only eight integer digits:
    // -00005000,50.
    EXPECT_EQ(l[1], QStringLiteral("10"
                                   "0002"
                                   "01"
                                   "01"
                                   "04"
                                   "122"
                                   "2"
                                   "002"
                                   "1") +
                        txt("MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO", 200) +
                        txt("SECRETARIA MANTIDA", 60) + QStringLiteral("01") + um + um + um + um +
                        QStringLiteral("000150000,00"
                                       "000160000,00"
                                       "-00005000,50"
                                       "000180000,00"
                                       "000002"));
    // Function 10 gives sphere 2. Targets keep their decimals, as in 6,50 for the fourth year.
    EXPECT_EQ(l[2], QStringLiteral("10"
                                   "0003"
                                   "01"
                                   "01"
                                   "10"
                                   "301"
                                   "2"
                                   "003"
                                   "2") +
                        txt("MANUTENÇÃO DA ATENÇÃO BÁSICA", 200) + txt("UNIDADES DE SAÚDE MANTIDAS E E", 60) +
                        QStringLiteral("01"
                                       "000000005,00"
                                       "000000005,00"
                                       "000000006,00"
                                       "000000006,50"
                                       "000300000,00"
                                       "000320000,00"
                                       "000340000,00"
                                       "000360000,00"
                                       "000003"));
    // The same action 0003 again, now for organ 03 and unit 02, with its own targets and resources
    // and the next sequence.
    EXPECT_EQ(l[3], QStringLiteral("10"
                                   "0003"
                                   "03"
                                   "02"
                                   "10"
                                   "301"
                                   "2"
                                   "003"
                                   "2") +
                        txt("MANUTENÇÃO DA ATENÇÃO BÁSICA", 200) + txt("UNIDADES DE SAÚDE MANTIDAS E E", 60) +
                        QStringLiteral("01"
                                       "000000002,00"
                                       "000000002,00"
                                       "000000002,00"
                                       "000000002,00"
                                       "000200000,00"
                                       "000210000,00"
                                       "000220000,00"
                                       "000230000,00"
                                       "000004"));
    // The action without a product text gets 60 blanks and unit of measure 00. Function 08 gives
    // sphere 2.
    EXPECT_EQ(l[4], QStringLiteral("10"
                                   "0004"
                                   "01"
                                   "01"
                                   "08"
                                   "244"
                                   "1"
                                   "005"
                                   "2") +
                        txt("CONSTRUÇÃO DO CENTRO DE CONVIVÊNCIA", 200) + brancos(60) +
                        QStringLiteral("00"
                                       "000001200,50"
                                       "000000000,00"
                                       "000000000,00"
                                       "000000000,00"
                                       "000080000,00"
                                       "000020000,00"
                                       "000000000,00"
                                       "000000000,00"
                                       "000005"));
    // The closing record's sequence, 000006, is one more than the last action line.
    EXPECT_EQ(l[5], QStringLiteral("99") + brancos(376) + QStringLiteral("000006"));

    // The same guidance text ends both the function finding and the sub-function finding.
    const QString portaria =
        QStringLiteral("Altere para um código válido conforme PORTARIA Nº 42, DE 14 DE ABRIL DE 1999.");
    EXPECT_EQ(
        achados(QStringLiteral("AMP")),
        (QStringList{
            QStringLiteral("ERRO|Valor Recursos do 3º Ano|O Valor do Recursos esta NEGATIVO (Valor: "
                           "-5.000,50). Programa: 0002|Módulo PPA/LDO > Programas PPA > Ações|1"),
            QStringLiteral("ERRO|Descrição Ação Reduzida|A descrição da ação reduzida não pode ser vazio.  "
                           "Programa: 0004 Ação: 1.005|Módulo PPA/LDO > Tabelas Auxiliares > Proj.Ativ. > "
                           "Campo Indicador|5"),
            QStringLiteral("ERRO|Unidade Medida|Referência inválida à Tabela de Unidade de Medida do TCE. "
                           "Programa: 0004 Ação: 1.005|Definir em Módulo VORNIS > Cadastros Auxiliares > "
                           "12-Produtos > Unidade de Medida de Produtos|5"),
            QStringLiteral("ERRO|Código Função|O código 08 de Função não existe na tabela oficial do TCE. "
                           "Programa: 0004|") +
                portaria + QStringLiteral("|5"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 244 de Sub Função não existe na tabela oficial do "
                "TCE. Programa: 0004|") +
                portaria + QStringLiteral("|5")}));
}

// The registry holds one row per line of AMP with the key values as the query gave them (organ and
// unit without leading zeros) and the four years' resources.
TEST_F(PlanejamentoAmp, RegistroAmpDspDepoisDaGeracao) {
    // AMP_DSP.XML lives in the data folder next to the organ-type file.
    const QString arquivo = QDir(pastas.dados()).filePath(QStringLiteral("AMP_DSP.XML"));
    // A stale registry is written first, so the test shows that AMP replaces an existing registry
    // and does not only create a new one.
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("<DATAPACKET>de uma geração anterior</DATAPACKET>");
    velho.close();
    ASSERT_EQ(gerar({QStringLiteral("AMP")}), RunOutcome::Status::Completed) << mensagens().toStdString();

    karvo::dataset::DataSet registro;
    registro.loadFromFile(arquivo);
    QStringList rows;
    // The loop walks the registry from its first row until eof, so every row is read.
    for (registro.first(); !registro.eof(); registro.next()) {
        QStringList values;
        // The key fields are read as strings and compared exactly as stored, so organ and unit
        // appear as 2 and 1 rather than 02 and 01.
        for (const char* field : {"CODPROGRAMA", "CODORGAO", "CODUNIDADE", "CODFUNCAO", "CODSUBFUNCAO",
                                  "NATUREZAACAO", "NROPROJATIV"})
            values << registro.asString(QString::fromLatin1(field));
        // toString(2) gives a dot decimal such as 400000.00, unlike the comma AMP writes.
        for (const char* field : {"RECURSO1", "RECURSO2", "RECURSO3", "RECURSO4"})
            values << registro.asDecimal(QString::fromLatin1(field)).toString(2);
        rows << values.join(u';');
    }
    // One row per action line and none for the closing record. The negative third-year resource is
    // stored as -5000.50, just as it was written.
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("0001;2;1;01;031;2;001;400000.00;420000.00;440000.00;460000.00"),
                           QStringLiteral("0002;1;1;04;122;2;002;150000.00;160000.00;-5000.50;180000.00"),
                           QStringLiteral("0003;1;1;10;301;2;003;300000.00;320000.00;340000.00;360000.00"),
                           QStringLiteral("0003;3;2;10;301;2;003;200000.00;210000.00;220000.00;230000.00"),
                           QStringLiteral("0004;1;1;08;244;1;005;80000.00;20000.00;0.00;0.00")}));
}

// Without actions AMP writes only its closing record and leaves the registry of an earlier run as
// it was; DSP then makes no integrity check.
TEST_F(PlanejamentoAmp, SemAcoesORegistroFicaComoEstava) {
    // Emptying the action table leaves AMP with no detail lines at all.
    db->run(QStringLiteral("DELETE FROM PPA_ACOES;"));
    const QString arquivo = QDir(pastas.dados()).filePath(QStringLiteral("AMP_DSP.XML"));
    // The old bytes are kept so the registry can be compared byte for byte after the run.
    const QByteArray antigo("<DATAPACKET>de uma geração anterior</DATAPACKET>");
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write(antigo);
    velho.close();
    // AMP and DSP are generated in the same run, so DSP meets the registry exactly as AMP left it.
    ASSERT_EQ(gerar({QStringLiteral("AMP"), QStringLiteral("DSP")}), RunOutcome::Status::Completed)
        << mensagens().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("AMP"), 384),
              QStringList{QStringLiteral("99") + brancos(376) + QStringLiteral("000001")});
    // The registry must be byte-identical to what the test wrote, so an empty AMP does not rewrite
    // it.
    EXPECT_EQ(lerArquivo(arquivo), antigo);
    for (const QString& a : achados(QStringLiteral("DSP")))
        EXPECT_FALSE(a.contains(QStringLiteral("Integridade"))) << a.toStdString();
    // Even with no actions, DSP still writes 14 lines of width 46.
    EXPECT_EQ(linhas(QStringLiteral("DSP"), 46).size(), 14);
}

// The organ code checks: a code held by two entities is logged once, against line 1, before the
// actions; an entity without organ code logs its actions and writes them with organ 00.
TEST_F(PlanejamentoAmp, OrgaoDuplicadoEOrgaoVazio) {
    struct Caso {
        const char* nome;
        const char* sql;
        QString achado;
        // Index into achados("AMP") where the case's finding must appear.
        int posicao;  // among the file's findings
    };
    // The first case gives entity 3 the organ code 1, which another entity already holds. The
    // second case clears entity 3's organ code.
    const Caso casos[] = {
        {"duplicado", "UPDATE TABEMPRESA SET CODAUDESP = 1 WHERE EMPRESA = 3;",
         QStringLiteral("ERRO|Código do Órgão|Existe código de órgão Duplicado entre as Entidades.|KARVO > "
                        "Configurações > Entidade > Campo Órgão |1"),
         0},
        // Without an organ code the health fund's action comes first in programme 0003 (line 3),
        // after the negative resource of line 2.
        {"vazio", "UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 3;",
         QStringLiteral("ERRO|Código do Órgão|O código do órgão não pode ser vazio. Programa: 0003|KARVO > "
                        "Configurações > Entidade > Campo Órgão |3"),
         1},
    };
    for (const Caso& c : casos) {
        novaBase();
        db->run(QString::fromUtf8(c.sql));
        ASSERT_EQ(gerar({QStringLiteral("AMP")}), RunOutcome::Status::Completed) << mensagens().toStdString();
        const QStringList a = achados(QStringLiteral("AMP"));
        // Checking the size first keeps the indexing on the next line inside the list.
        ASSERT_GT(a.size(), c.posicao) << c.nome;
        EXPECT_EQ(a[c.posicao], c.achado) << c.nome;
        // The finding must occur exactly once, not once for each action it affects.
        EXPECT_EQ(a.count(c.achado), 1) << c.nome;
        // Neither check drops a line: both cases still produce five actions plus the closing
        // record.
        EXPECT_EQ(linhas(QStringLiteral("AMP"), 384).size(), 6) << c.nome;
    }
    // The action of the entity without organ code, written with organ 00, its unit and sphere 2.
    EXPECT_EQ(linhas(QStringLiteral("AMP"), 384)[2].left(20), QStringLiteral("10"
                                                                             "0003"
                                                                             "00"
                                                                             "02"
                                                                             "10"
                                                                             "301"
                                                                             "2"
                                                                             "003"
                                                                             "2"));
}

// A unit of measure with two court codes (its register without its key) gives the action two
// lines; the file is the same whichever code the database stored first: the lower code first.
TEST_F(PlanejamentoAmp, MesmoArquivoQualquerQueSejaAOrdemDasLinhas) {
    // Two rows for M2 that differ only in their court code, 03 and 04.
    const QString codigo03 = QStringLiteral(
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('M2', 'METRO QUADRADO', '03');\n");
    const QString codigo04 = QStringLiteral(
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('M2', 'METRO QUADRADO', '04');\n");
    const auto linha = [](const char* unidade, const char* seq) {
        return QStringLiteral(
                   "10"
                   "0004"
                   "01"
                   "01"
                   "08"
                   "244"
                   "1"
                   "005"
                   "2") +
               txt("CONSTRUÇÃO DO CENTRO DE CONVIVÊNCIA", 200) + brancos(60) + QString::fromLatin1(unidade) +
               QStringLiteral(
                   "000001200,50"
                   "000000000,00"
                   "000000000,00"
                   "000000000,00"
                   "000080000,00"
                   "000020000,00"
                   "000000000,00"
                   "000000000,00") +
               QString::fromLatin1(seq);
    };
    QList<QStringList> arquivos;
    // The same two rows are inserted in both orders.
    for (const QString& insercoes : {codigo03 + codigo04, codigo04 + codigo03}) {
        novaBase();
        // Dropping the primary key lets two rows share the key SIGLA 'M2'. The existing M2 row is
        // deleted first so that only the two inserted rows remain.
        db->run(QStringLiteral("ALTER TABLE CADUNIMEDIDA DROP CONSTRAINT PK_CADUNIMEDIDA;\nCOMMIT;\n"
                               "DELETE FROM CADUNIMEDIDA WHERE SIGLA = 'M2';\n") +
                insercoes + QStringLiteral("COMMIT;"));
        ASSERT_EQ(gerar({QStringLiteral("AMP")}), RunOutcome::Status::Completed) << mensagens().toStdString();
        const QStringList l = linhas(QStringLiteral("AMP"), 384);
        // Seven lines, because action 0004 now takes one line per court code.
        ASSERT_EQ(l.size(), 7) << insercoes.toStdString();
        // Code 03 comes before 04 in both orders, and the sequence numbers follow the line
        // positions.
        EXPECT_EQ(l[4], linha("03", "000005")) << insercoes.toStdString();
        EXPECT_EQ(l[5], linha("04", "000006")) << insercoes.toStdString();
        arquivos << l;
    }
    // The whole file, closing record included, must match between the two insertion orders.
    EXPECT_EQ(arquivos[0], arquivos[1]);
}

}  // namespace
