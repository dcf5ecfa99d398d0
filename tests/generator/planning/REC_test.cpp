// The revenue budget of the planning set (REC): rubrics with their court descriptions and their
// sources of funds, deductions as absolute values, the rubric the court table lacks.
#include "PlanejamentoFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using PlanejamentoRec = PlanejamentoTest;

// Builds a record 11 of REC: "11", then the 13 characters of organ (2), unit (2) and rubric (9)
// exactly as in its record 10, the 3-digit source, the 12-character value and 97 blanks before the
// sequence. 2 + 13 + 3 + 12 + 97 + 6 = 133, the width linhas checks on every line.
QString fonte(const char* orgaoUnidadeRubrica, const char* fonteRecurso, const char* valor, const char* seq) {
    return QStringLiteral("11") + QString::fromLatin1(orgaoUnidadeRubrica) +
           QString::fromLatin1(fonteRecurso) + QString::fromLatin1(valor) + brancos(97) +
           QString::fromLatin1(seq);
}

// Per entity and rubric a record 10 and its sources; the rubric planned at zero (13250000) writes
// nothing; the deduction of -1.000,00 is written as 000001000,00. 17210102001 is taken by its first
// 10 characters, which do not fit the 9 positions: written by the last 9 and logged once. The
// health fund's 17210102 has its own source only, and the city hall's keeps its own.
TEST_F(PlanejamentoRec, RubricasEFontesDeRecursos) {
    ASSERT_EQ(gerar({QStringLiteral("REC")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    const QStringList l = linhas(QStringLiteral("REC"), 133);
    // The sequence runs from 000001 to 000017 across records 10 and 11 alike. Each record 10 is
    // followed by its sources, and their values add up to the record 10: 80.000,00 + 20.000,00 =
    // 100.000,00, and 500,00 + 1.500,00 = 2.000,00. The synthetic rubric 011120000 is still
    // written although it is logged as an error. A rubric missing from the court table (721010200,
    // 019999900) gets 100 blanks for its description. The closing record is "99", 125 blanks and
    // the next sequence, again 133 wide.
    EXPECT_EQ(l, (QStringList{QStringLiteral("10"
                                             "01"
                                             "01"
                                             "011120000") +
                                  txt("IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA", 100) +
                                  QStringLiteral("000000500,00"
                                                 "000001"),
                              fonte("0101011120000", "100", "000000500,00", "000002"),
                              QStringLiteral("10"
                                             "01"
                                             "01"
                                             "011120200") +
                                  txt("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", 100) +
                                  QStringLiteral("000100000,00"
                                                 "000003"),
                              fonte("0101011120200", "100", "000080000,00", "000004"),
                              fonte("0101011120200", "101", "000020000,00", "000005"),
                              QStringLiteral("10"
                                             "01"
                                             "01"
                                             "017210102") +
                                  txt("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", 100) +
                                  QStringLiteral("000900000,00"
                                                 "000006"),
                              fonte("0101017210102", "102", "000900000,00", "000007"),
                              QStringLiteral("10"
                                             "01"
                                             "01"
                                             "721010200") +
                                  brancos(100) +
                                  QStringLiteral("000003000,00"
                                                 "000008"),
                              fonte("0101721010200", "102", "000003000,00", "000009"),
                              QStringLiteral("10"
                                             "01"
                                             "01"
                                             "917210102") +
                                  txt("DEDUÇÃO DE RECEITA PARA A FORMAÇÃO DO FUNDEB - FPM", 100) +
                                  QStringLiteral("000001000,00"
                                                 "000010"),
                              fonte("0101917210102", "102", "000001000,00", "000011"),
                              QStringLiteral("10"
                                             "02"
                                             "01"
                                             "019999900") +
                                  brancos(100) +
                                  QStringLiteral("000002000,00"
                                                 "000012"),
                              fonte("0201019999900", "199", "000000500,00", "000013"),
                              fonte("0201019999900", "302", "000001500,00", "000014"),
                              QStringLiteral("10"
                                             "03"
                                             "02"
                                             "017210102") +
                                  txt("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", 100) +
                                  QStringLiteral("000004000,00"
                                                 "000015"),
                              fonte("0302017210102", "100", "000004000,00", "000016"),
                              QStringLiteral("99") + brancos(125) + QStringLiteral("000017")}));

    // The "como resolver" text of the invalid-source finding, kept apart because it is long.
    const QString fontes = QStringLiteral(
        "Analise as Receitas Orçamentárias e seus Cód. de Fontes de Recursos. Precisam ser válidos conforme "
        "\"SUBANEXO V - FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.");
    EXPECT_EQ(
        achados(QStringLiteral("REC")),
        (QStringList{
            QStringLiteral(
                "ERRO|Rubrica não pode aceitar Valor|O Código da Receita \"11120000\" não  pode "
                "aceitar valores por ser uma conta \"Sintética\"|Configurações - Config. Receitas - "
                "Procure o Código de Receita e Altere para uma Conta Analitica.|1"),
            QStringLiteral(
                "ERRO|Rubrica não Encontrada|O Código da Receita \"1721010200\" não foi encontrada na "
                "tabela de Receitas do TCE|Configurações - Config. Receitas - Procure o Código de "
                "Receita e Altere para um válido.|8"),
            QStringLiteral(
                "ERRO|Rubrica da Receita|O valor \"1721010200\" não cabe nas 9 posições do campo "
                "\"Rubrica da Receita\" e foi gravado como \"721010200\".|Corrija o valor na origem dos "
                "dados: o leiaute do TCE admite no máximo 9 posições neste campo.|8"),
            QStringLiteral(
                "ERRO|Rubrica não Encontrada|O Código da Receita \"19999900\" não foi encontrada na "
                "tabela de Receitas do TCE|Configurações - Config. Receitas - Procure o Código de "
                "Receita e Altere para um válido.|12"),
            QStringLiteral(
                "ERRO|Código da Especificação da Fonte Recursos|O código da Especificação da Fonte "
                "de Recursos  \"99\" não existe na tabela oficial do TCE|") +
                fontes + QStringLiteral("|13"),
            QStringLiteral("ERRO|Código do Grupo da Fonte Recursos|O código do Grupo das Fontes de Recursos "
                           "\"3\" não existe na tabela oficial do TCE||14")}));
}

// A rubric the court table lacks gets a blank description (positions 16 to 115), not the name of
// the rubric written before it, and is logged as an error of its line.
TEST_F(PlanejamentoRec, RubricaForaDaTabelaDoTceFicaSemDescricao) {
    ASSERT_EQ(gerar({QStringLiteral("REC")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    const QStringList l = linhas(QStringLiteral("REC"), 133);
    // 17 lines: 16 records plus the closing line, the same count as in the full comparison above.
    ASSERT_EQ(l.size(), 17);
    // The line before it is the deduction's, whose name is known.
    EXPECT_EQ(l[9].mid(15, 100).trimmed(),
              QStringLiteral("DEDUÇÃO DE RECEITA PARA A FORMAÇÃO DO FUNDEB - FPM"));
    // l[11] is the 12th line, the record 10 of entity 02. mid(6, 9) skips the type, organ and unit
    // (2 + 2 + 2) and reads the 9-position rubric.
    EXPECT_EQ(l[11].mid(6, 9), QStringLiteral("019999900"));
    // mid(15, 100) is the description. A leftover name from the deduction's line would show here
    // as non-blank text.
    EXPECT_EQ(l[11].mid(15, 100), brancos(100));
    EXPECT_TRUE(
        achados(QStringLiteral("REC"))
            .contains(QStringLiteral("ERRO|Rubrica não Encontrada|O Código da Receita \"19999900\" não foi "
                                     "encontrada na tabela de Receitas do TCE|Configurações - Config. "
                                     "Receitas - Procure o Código de Receita e Altere para um válido.|12")));
    // The rubric that does not fit is logged again on its record 11: a duplicate, counted once.
    EXPECT_EQ(observer.rows.last().status, QStringLiteral("6 REGISTROS COM ERROS!"));
}

// An entity without unit code: the unit is logged as empty and as zero, and written 00.
TEST_F(PlanejamentoRec, UnidadeVazia) {
    db->run(QStringLiteral("UPDATE TABEMPRESA SET COD_UNID = NULL WHERE EMPRESA = 2;"));
    ASSERT_EQ(gerar({QStringLiteral("REC")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    const QStringList l = linhas(QStringLiteral("REC"), 133);
    ASSERT_EQ(l.size(), 17);
    // The record 10 keeps its place but writes the null unit as "00" after type 10 and organ 02.
    EXPECT_EQ(l[11].left(6), QStringLiteral("10"
                                            "02"
                                            "00"));
    // Its first source record copies the same organ and unit, so the record 11 shows "00" as well.
    EXPECT_EQ(l[12].left(6), QStringLiteral("11"
                                            "02"
                                            "00"));
    const QStringList a = achados(QStringLiteral("REC"));
    EXPECT_TRUE(
        a.contains(QStringLiteral("ERRO|Código da Unidade|O código da unidade  não pode ser vazio||12")));
    EXPECT_TRUE(
        a.contains(QStringLiteral("ERRO|Código da Unidade|O código da unidade não pode ser igual a zero. "
                                  "|Corrigir em Configurações > Unidade Orçamentária. Orgão: 2|12")));
}

// Without the court's revenue table the run ends at REC and leaves no REC file.
TEST_F(PlanejamentoRec, SemATabelaDeReceitasDoTceAGeracaoPara) {
    // ASSERT_TRUE stops the test if the XML could not be removed, since the failure checked below
    // would then prove nothing.
    ASSERT_TRUE(QFile::remove(QDir(pastas.tabelas()).filePath(QStringLiteral("MS_Receitas_2014.XML"))));
    // The run as a whole reports Failed, not just a finding in the log.
    EXPECT_EQ(gerar({QStringLiteral("REC")}), RunOutcome::Status::Failed);
    // The failure message names the missing table file, so the user can tell which table to
    // restore.
    EXPECT_TRUE(mensagens().contains(QStringLiteral("MS_Receitas_2014.XML"))) << mensagens().toStdString();
    // No partial REC file may stay behind in the output folder after the failure.
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("REC"))));
}

}  // namespace
