// The court's numbering of the extra-budgetary types: fixed descriptions, which pairs number their
// breakdowns, and the refusals of a breakdown.
#include "config/registers/RegrasTipoExtra.h"

#include <gtest/gtest.h>

using namespace karvo::config;

namespace {

// Subtypes written with or without leading zeros ("1", "002", "03") are expected to give the same
// description. Pairs outside the listed ones, including an empty subtype, expect an empty string.
TEST(RegrasTipoExtra, FixedDescriptionsOfTypesAndSubtypes) {
    struct Caso {
        int tipo;
        QString subtipo, descricao;
    };
    const Caso casos[] = {
        {1, "1", "INSS"},   {1, "002", "RPPS"}, {1, "03", "IRRF"},
        {1, "4", "ISSQN"},  {1, "5", ""},       {4, "1", "Câmara Municipal"},
        {4, "2", "FUNDEB"}, {4, "003", "FMS"},  {4, "4", ""},
        {2, "1", ""},       {5, "3", ""},       {1, "", ""},
    };
    // The streamed type and subtype name the failing case, because the loop itself leaves no other
    // trace of which entry failed.
    for (const Caso& c : casos)
        EXPECT_EQ(descricaoFixa(c.tipo, c.subtipo), c.descricao) << c.tipo << "/" << c.subtipo.toStdString();
}

TEST(RegrasTipoExtra, BreakdownsOfEachTypeAndSubtype) {
    // The refusal texts are compared whole, so any change of wording in the rules has to be
    // repeated here.
    const QString zero1 = QStringLiteral(
        "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 e o SubTipo for "
        "001,002,003 ou 004");
    const QString zero41 = QStringLiteral(
        "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 001");
    const QString zero43 = QStringLiteral(
        "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 003");
    const QString so12 = QStringLiteral(
        "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 quando o Tipo for 4 e "
        "o "
        "SubTipo for 003");
    const QString precisaZero = QStringLiteral("O Desdobramento de Subtipo do Lançamento precisa ser Zero.");
    struct Caso {
        const char* nome;
        int tipo;
        QString subtipo, desdobramento, recusa;
        bool numerado;
    };
    // A short code is read as three digits. In "rpps_zero_de_um_digito", subtype "2" and breakdown
    // "0" count as 002 and 000, giving the type-1 zero refusal. 4/002 is not numbered, so zero
    // passes there. 4/003 is numbered and takes only 001 or 002, while 4/001 also takes 003 and
    // 004. An unnumbered pair such as 1/005 or 2/007 refuses any breakdown but zero.
    const Caso casos[] = {
        {"inss_com_desdobramento", 1, "1", "1", "", true},
        {"issqn_zero", 1, "004", "000", zero1, true},
        {"rpps_zero_de_um_digito", 1, "2", "0", zero1, true},
        {"tipo1_subtipo_novo_zero", 1, "5", "0", "", false},
        {"tipo1_subtipo_novo_com_desdobramento", 1, "5", "2", precisaZero, false},
        {"camara_zero", 4, "1", "0", zero41, true},
        {"camara_inativos", 4, "1", "3", "", true},
        {"camara_novo_desdobramento", 4, "1", "4", "", true},
        {"fundeb_zero", 4, "2", "0", "", false},
        {"fms_zero", 4, "3", "0", zero43, true},
        {"fms_5", 4, "3", "5", so12, true},
        {"fms_1", 4, "3", "1", "", true},
        {"fms_2", 4, "003", "002", "", true},
        {"debitos_7_com_1", 2, "7", "1", precisaZero, false},
        {"debitos_7_com_0", 2, "7", "0", "", false},
        {"diversos_zero", 5, "1", "000", "", false},
    };
    // Both answers are checked for each pair, so the refusal and the numbering flag must agree
    // case by case.
    for (const Caso& c : casos) {
        EXPECT_EQ(recusaDesdobramento(c.tipo, c.subtipo, c.desdobramento), c.recusa) << c.nome;
        EXPECT_EQ(desdobramentoNumerado(c.tipo, c.subtipo), c.numerado) << c.nome;
    }
}

// Codes are padded to three digits with leading zeros. As the "0012" case shows, a longer code
// keeps only its last three characters.
TEST(RegrasTipoExtra, CodesAreComparedAsThreeDigits) {
    EXPECT_EQ(tresDigitos(QStringLiteral("3")), QStringLiteral("003"));
    EXPECT_EQ(tresDigitos(QStringLiteral("00")), QStringLiteral("000"));
    EXPECT_EQ(tresDigitos(QStringLiteral("0012")), QStringLiteral("012"));
    // Five extra-budgetary types are expected, and the fourth, at index 3, must start with the
    // code "04".
    EXPECT_EQ(tiposExtra().size(), 5);
    EXPECT_EQ(tiposExtra().at(3).left(2), QStringLiteral("04"));
}

}  // namespace
