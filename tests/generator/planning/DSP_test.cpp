// The expense budget of the planning set (DSP): budget lines with their sources of funds, and the
// integrity of the budget against the plan actions AMP wrote in the same run.
#include "PlanejamentoFixture.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using PlanejamentoDsp = PlanejamentoTest;

// Builds a record 10, one budget line: "10", the 23-character key, a 12-character amount, three
// blanks and the sequence. That gives 2 + 23 + 12 + 3 + 6 = 46 characters, the width at which
// linhas() reads DSP.
QString linha10(const char* chave, const char* valor, const char* seq) {
    return QStringLiteral("10") + QString::fromLatin1(chave) + QString::fromLatin1(valor) + brancos(3) +
           QString::fromLatin1(seq);
}
// Builds a record 11, one source of funds for the key of the record 10 above it: "11", the key, a
// 3-character source, the amount and the sequence, again 2 + 23 + 3 + 12 + 6 = 46 characters.
QString linha11(const char* chave, const char* fonteRecurso, const char* valor, const char* seq) {
    return QStringLiteral("11") + QString::fromLatin1(chave) + QString::fromLatin1(fonteRecurso) +
           QString::fromLatin1(valor) + QString::fromLatin1(seq);
}

// Programme, organ, unit, function, sub-function, nature, action number and element of each line.
const char* const k0002 =
    "0002"
    "01"
    "01"
    "04"
    "122"
    "2"
    "002"
    "339039";
const char* const k0003 =
    "0003"
    "01"
    "01"
    "10"
    "301"
    "2"
    "003"
    "339030";
const char* const k0004 =
    "0004"
    "01"
    "01"
    "08"
    "244"
    "1"
    "005"
    "449051";
const char* const k0009 =
    "0009"
    "01"
    "01"
    "04"
    "122"
    "2"
    "099"
    "339039";
const char* const k0001 =
    "0001"
    "02"
    "01"
    "01"
    "031"
    "2"
    "001"
    "319011";
// Same action as k0003 but with organ 03 and unit 02, so the action appears once more under a
// second entity; OrgaoVazioDaDoisErros blanks the organ of this entity.
const char* const k0003Fundo =
    "0003"
    "03"
    "02"
    "10"
    "301"
    "2"
    "003"
    "339030";

// The DSP file every run with DSP must write. Each record 10 is followed by its sources, whose
// amounts add up to its own: for 0002, 100.000,00 + 50.000,00 = 150.000,00. The closing record 99
// fills 38 blanks to keep 46 characters, and its sequence 14 is the line count.
const QStringList& linhasEsperadas() {
    static const QStringList l{linha10(k0002, "000150000,00", "000001"),
                               linha11(k0002, "100", "000100000,00", "000002"),
                               linha11(k0002, "101", "000050000,00", "000003"),
                               linha10(k0003, "000250000,00", "000004"),
                               linha11(k0003, "102", "000250000,00", "000005"),
                               linha10(k0004, "000080000,00", "000006"),
                               linha11(k0004, "100", "000080000,00", "000007"),
                               linha10(k0009, "000001234,50", "000008"),
                               linha11(k0009, "377", "000001234,50", "000009"),
                               linha10(k0001, "000400000,00", "000010"),
                               linha11(k0001, "100", "000400000,00", "000011"),
                               linha10(k0003Fundo, "000200000,00", "000012"),
                               linha11(k0003Fundo, "102", "000200000,00", "000013"),
                               QStringLiteral("99") + brancos(38) + QStringLiteral("000014")};
    return l;
}

const QString kConferir = QStringLiteral("Efetuar conferência no sistema entre Orçamento e PPA.");

QStringList achadosSemAmp() {
    return {QStringLiteral("ERRO|Código Função|O código 08 de Função não existe na tabela oficial do TCE||6"),
            QStringLiteral(
                "ERRO|Código Sub Função|O código 244 de Sub Função não existe na tabela oficial do TCE||6"),
            QStringLiteral(
                "ERRO|Código do Grupo da Fonte Recursos|O código do Grupo das Fontes de Recursos \"3\" não "
                "existe na tabela oficial do TCE||9"),
            QStringLiteral(
                "ERRO|Código da Especificação da Fonte Recursos|O código da Especificação da Fonte de "
                "Recursos  \"77\" não existe na tabela oficial do TCE|Analise as Despesas Orçamentárias e "
                "seus Cód. de Fontes de Recursos. Precisam ser válidos conforme \"SUBANEXO V - "
                "FONTES/DESTINAÇÃO DE RECURSOS\" do Layout.|9")};
}

// With AMP in the run: the city hall's health action has 250.000,00 in the budget and 300.000,00
// in the plan's first year; programme 0009 is not in the plan. The lines that agree with the plan
// (0002 with two sources, the chamber's 0001, the fund's 0003) log nothing.
TEST_F(PlanejamentoDsp, OrcamentoConferidoComAsAcoesDoPpa) {
    // AMP is listed before DSP so that the plan actions are there for the comparison.
    ASSERT_EQ(gerar({QStringLiteral("AMP"), QStringLiteral("DSP")}), RunOutcome::Status::Completed)
        << mensagens().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("DSP"), 46), linhasEsperadas());
    QStringList esperados = achadosSemAmp();
    esperados.insert(
        0, QStringLiteral("ERRO|Integridade entre os arquivos AMP e DSP|O somatório dos Recursos do DSP é "
                          "diferente dos Recursos do 1º ano no AMP. ENT: 1, PROGR: 0003, ORG/UNID: 1, "
                          "FUNÇÃO: 10, SUBFUNÇÃO: 301, NAT.AÇÃO: 2, PROJ.ATIV: 003. Valor AMP: "
                          "300.000,00 - Valor DSP: 250.000,00|") +
               kConferir + QStringLiteral("|4"));
    esperados.insert(
        3, QStringLiteral("ERRO|Integridade entre os arquivos AMP e DSP|Empresa: 1 , PROGRAMA: 0009 , "
                          "ORG/UNID: 1 , FUNÇÃO: 04 , SUBFUNÇÃO: 122 , NAT.AÇÃO: 2 , PROJ.ATIV.: 099 , "
                          "ELEM.DESP.: 339039 , VALOR RECURSO: 1234,5. Esta chave não existe dentro do "
                          "arquivo de Ações e Metas do PPA.|") +
               kConferir + QStringLiteral("|8"));
    EXPECT_EQ(achados(QStringLiteral("DSP")), esperados);
}

// Without AMP in the run every action is accepted: the same lines, no integrity finding.
TEST_F(PlanejamentoDsp, SemAmpNaGeracaoNaoHaConferencia) {
    ASSERT_EQ(gerar({QStringLiteral("DSP")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("DSP"), 46), linhasEsperadas());
    EXPECT_EQ(achados(QStringLiteral("DSP")), achadosSemAmp());
}

// An entity without organ code: two errors for its line, which is written with organ 00 and
// followed by its sources.
TEST_F(PlanejamentoDsp, OrgaoVazioDaDoisErros) {
    // Entity 3 is the one named by the first organ finding. With CODAUDESP null, its lines are
    // written with organ 00 instead of the 03 of k0003Fundo.
    db->run(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 3;"));
    ASSERT_EQ(gerar({QStringLiteral("DSP")}), RunOutcome::Status::Completed) << mensagens().toStdString();
    const QStringList l = linhas(QStringLiteral("DSP"), 46);
    ASSERT_EQ(l.size(), 14);
    EXPECT_EQ(l[11], linha10("0003"
                             "00"
                             "02"
                             "10"
                             "301"
                             "2"
                             "003"
                             "339030",
                             "000200000,00", "000012"));
    EXPECT_EQ(l[12], linha11("0003"
                             "00"
                             "02"
                             "10"
                             "301"
                             "2"
                             "003"
                             "339030",
                             "102", "000200000,00", "000013"));
    const QString resolver = QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão ");
    QStringList esperados = achadosSemAmp();
    esperados << QStringLiteral(
                     "ERRO|Código do Órgão|O código do órgão da entidade FUNDO MUNICIPAL DE SAÚDE não pode "
                     "ser vazio|") +
                     resolver + QStringLiteral("|12")
              << QStringLiteral("ERRO|Código do Órgão|O código do órgão não pode ser vazio|") + resolver +
                     QStringLiteral("|12");
    EXPECT_EQ(achados(QStringLiteral("DSP")), esperados);
}

// The whole plan and budget in one run: the four files, the registry read by DSP, the file list.
TEST_F(PlanejamentoDsp, OsQuatroArquivosNaMesmaGeracao) {
    ASSERT_EQ(
        gerar({QStringLiteral("PRO"), QStringLiteral("AMP"), QStringLiteral("REC"), QStringLiteral("DSP")}),
        RunOutcome::Status::Completed)
        << mensagens().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("PRO"), 411).size(), 5);
    EXPECT_EQ(linhas(QStringLiteral("AMP"), 384).size(), 6);
    EXPECT_EQ(linhas(QStringLiteral("REC"), 133).size(), 17);
    EXPECT_EQ(linhas(QStringLiteral("DSP"), 46), linhasEsperadas());
    QStringList arquivos;
    // Each observer row gives a written file's name and line count. The counts match those read
    // above, and DSP has the 14 lines of linhasEsperadas.
    for (const FileRow& row : observer.rows)
        arquivos << row.arquivo + u' ' + row.linhas;
    EXPECT_EQ(arquivos, (QStringList{QStringLiteral("PRO2014.TXT 5"), QStringLiteral("AMP2014.TXT 6"),
                                     QStringLiteral("REC2014.TXT 17"), QStringLiteral("DSP2014.TXT 14")}));
    // Six DSP findings, the same count as with AMP alone: the four of achadosSemAmp plus the two
    // integrity findings.
    EXPECT_EQ(achados(QStringLiteral("DSP")).size(), 6);
}

}  // namespace
