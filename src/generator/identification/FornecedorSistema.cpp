/*
 * Builds the software supplier's identity: defaults() fills every field with values built into the
 * program, and load() starts from those and replaces only the fields whose keys its INI section
 * holds.
 */
#include "generator/identification/FornecedorSistema.h"

#include "platform/core/IniFile.h"

#include <QDir>

namespace karvo::generator {

FornecedorSistema FornecedorSistema::defaults() {
    FornecedorSistema f;
    f.cnpj = QStringLiteral("12345678000195");
    f.razaoSocial = QStringLiteral("KARVO SISTEMAS DE GESTÃO PÚBLICA LTDA");
    f.endereco = QStringLiteral("AVENIDA AFONSO PENA, 1500");
    f.bairro = QStringLiteral("CENTRO");
    f.cidade = QStringLiteral("CAMPO GRANDE");
    f.uf = QStringLiteral("MS");
    f.cep = QStringLiteral("79002000");
    f.fone = QStringLiteral("6733210000");
    f.email = QStringLiteral("suporte@karvo.com.br");
    f.cpfResponsavel = QStringLiteral("52998224725");
    f.nomeResponsavel = QStringLiteral("CARLOS EDUARDO MENDES");
    f.emailResponsavel = QStringLiteral("carlos.mendes@karvo.com.br");
    f.sistema = QStringLiteral("KARVO");
    return f;
}

FornecedorSistema FornecedorSistema::load(const QString& dataFolder) {
    FornecedorSistema f = defaults();
    const IniFile ini = IniFile::load(QDir(dataFolder).filePath(fileName()));
    const QString s = section();
    // Leaves `target` untouched when the key is absent, so missing keys keep their defaults; a key
    // that is present replaces the default with whatever ini.value returns, even an empty text.
    const auto read = [&](const char* key, QString& target) {
        const QString k = QString::fromLatin1(key);
        if (ini.contains(s, k))
            target = ini.value(s, k);
    };
    // Each call is independent of the others, so the order of these reads does not matter.
    read("CNPJ", f.cnpj);
    read("RAZAO_SOCIAL", f.razaoSocial);
    read("ENDERECO", f.endereco);
    read("BAIRRO", f.bairro);
    read("CIDADE", f.cidade);
    read("UF", f.uf);
    read("CEP", f.cep);
    read("FONE", f.fone);
    read("EMAIL", f.email);
    read("CPF_RESPONSAVEL", f.cpfResponsavel);
    read("NOME_RESPONSAVEL", f.nomeResponsavel);
    read("EMAIL_RESPONSAVEL", f.emailResponsavel);
    read("SISTEMA", f.sistema);
    return f;
}

}  // namespace karvo::generator
