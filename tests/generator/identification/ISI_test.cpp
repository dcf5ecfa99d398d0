// ISI of both sets: the supplier identity (built in, or from TCEMSPARAM.INI) and the version.
#include "IdentificationFixture.h"
#include "generator/engine/GeraKarvoSettings.h"
#include "generator/identification/FornecedorSistema.h"
#include "shell/FileVersion.h"

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

using IsiTest = IdentificationTest;

// The version field: the digits of major, minor, release and build.
QString versao() {
    return s(karvo::shell::GetBuildInfo().remove(u'.'), 10);
}

// Positions 1 to 528 with the built-in supplier.
QString registroPadrao() {
    return QStringLiteral("10") + QStringLiteral("12345678000195") + QStringLiteral("2") +
           s(QStringLiteral("KARVO SISTEMAS DE GESTÃO PÚBLICA LTDA"), 100) +
           s(QStringLiteral("AVENIDA AFONSO PENA, 1500"), 50) + s(QStringLiteral("CENTRO"), 20) +
           s(QStringLiteral("CAMPO GRANDE"), 20) + QStringLiteral("MS") + QStringLiteral("79002000") +
           QStringLiteral("6733210000") + s(QStringLiteral("suporte@karvo.com.br"), 80) +
           QStringLiteral("52998224725") + s(QStringLiteral("CARLOS EDUARDO MENDES"), 50) +
           s(QStringLiteral("carlos.mendes@karvo.com.br"), 100) + s(QStringLiteral("KARVO"), 50) + versao();
}

TEST_F(IsiTest, MonthlyRecordFieldByField) {
    ASSERT_EQ(registroPadrao().size(), 528);
    auto run = makeRun(RunKind::Monthly);
    ANEXO_II_ISI(*run);
    EXPECT_EQ(lines(QStringLiteral("ISI0314.TXT"), 638),
              (QStringList{registroPadrao() + QStringLiteral("0") + QString(100, u' ') + QStringLiteral("1") +
                               QStringLiteral("1") + QStringLiteral("1") + QStringLiteral("000001"),
                           closingRecord(638, 2)}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(IsiTest, PlanningRecordEndsAfterTheVersion) {
    auto run = makeRun(RunKind::Planning);
    ANEXO_I_ISI(*run);
    EXPECT_EQ(lines(QStringLiteral("ISI2014.TXT"), 534),
              (QStringList{registroPadrao() + QStringLiteral("000001"), closingRecord(534, 2)}));
}

// The installation's section replaces the values it names; the driver's saving of its options
// keeps the section.
TEST_F(IsiTest, SupplierFromTheSettingsFile) {
    writeFile(folders.data() + QStringLiteral("/TCEMSPARAM.INI"),
              karvo::cp1252::encode(QStringLiteral(
                  "[ZOZAV]\r\nCAMINHO=/tmp/\r\n"
                  "[FORNECEDOR_SISTEMA]\r\n"
                  "CNPJ=98765432000198\r\n"
                  "RAZAO_SOCIAL=INFORMÁTICA PANTANAL LTDA\r\n"
                  "CEP=79.100000\r\n"
                  "NOME_RESPONSAVEL=ANA MARIA DE OLIVEIRA SANTOS DA CONCEIÇÃO FERREIRA LIMA\r\n"
                  "SISTEMA=\r\n")));
    GeraKarvoSettings options = GeraKarvoSettings::load(folders.data());
    options.comboTipo = 0;
    ASSERT_TRUE(options.save(folders.data()));

    const FornecedorSistema f = FornecedorSistema::load(folders.data());
    EXPECT_EQ(f.cnpj, QStringLiteral("98765432000198"));
    EXPECT_EQ(f.razaoSocial, QStringLiteral("INFORMÁTICA PANTANAL LTDA"));
    EXPECT_EQ(f.bairro, QStringLiteral("CENTRO"));  // not in the section: built in
    EXPECT_EQ(f.sistema, QString());                // in the section, empty

    auto run = makeRun(RunKind::Planning);
    ANEXO_I_ISI(*run);
    const QString linha = lines(QStringLiteral("ISI2014.TXT"), 534).value(0);
    EXPECT_EQ(linha.mid(2, 14), QStringLiteral("98765432000198"));
    EXPECT_EQ(linha.mid(17, 100), s(QStringLiteral("INFORMÁTICA PANTANAL LTDA"), 100));
    EXPECT_EQ(linha.mid(209, 8), QStringLiteral("79100000"));  // N: the dot goes
    EXPECT_EQ(linha.mid(318, 50), QStringLiteral("ANA MARIA DE OLIVEIRA SANTOS DA CONCEIÇÃO FERREIRA"));
    EXPECT_EQ(linha.mid(468, 50), QString(50, u' '));
    EXPECT_TRUE(log.isEmpty());
}

}  // namespace
