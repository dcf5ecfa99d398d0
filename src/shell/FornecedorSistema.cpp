/*
 * Loads the system supplier's identity from its INI section and checks each required value for
 * presence, form and length. load reads every key through one helper that trims it; falhas runs
 * one check per required key in key order. Each check reports at most one Portuguese reason.
 * soDigitos, taxId, formaEmail and formaUf are the form tests the checks use. The two footer
 * values are loaded but never checked.
 */
#include "shell/FornecedorSistema.h"

#include "platform/core/IniFile.h"
#include "shell/AnaliseCnpjCpf.h"

#include <QDir>
#include <QRegularExpression>

namespace karvo::shell {

namespace {

// Only ASCII '0'..'9' count, and the length must be exact: a CEP "7900200" of 7 digits fails.
bool soDigitos(const QString& v, qsizetype quantos) {
    if (v.size() != quantos)
        return false;
    for (const QChar c : v)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A tax id of the right count of digits, nothing else in it, with valid check digits; the ids
// made of one repeated digit pass the check-digit rule but are nobody's.
bool taxId(const QString& v, qsizetype quantos, bool (*valido)(const QString&)) {
    // soDigitos has already fixed the size to quantos, so front() exists; "11111111111" has every
    // character equal to its first and is rejected before the check-digit rule runs.
    return soDigitos(v, quantos) && v.count(v.front()) != v.size() && valido(v);
}

bool formaEmail(const QString& v) {
    static const QRegularExpression forma(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s.]+$"));
    return forma.match(v).hasMatch();
}

bool formaUf(const QString& v) {
    // Exactly two ASCII capitals: "ms" and "M" fail.
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{2}$"));
    return forma.match(v).hasMatch();
}

}  // namespace

FornecedorSistema FornecedorSistema::load(const QString& dataFolder) {
    FornecedorSistema f;
    const IniFile ini = IniFile::load(QDir(dataFolder).filePath(fileName()));
    const QString s = section();
    // Every key comes from the same section and is trimmed, so " MS " is checked as "MS".
    const auto read = [&](const char* key, QString& target) {
        target = ini.value(s, QString::fromLatin1(key)).trimmed();
    };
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
    read("FIGURA_RODAPE", f.figuraRodape);
    read("CREDITO_RODAPE", f.creditoRodape);
    return f;
}

QList<FalhaFornecedor> FornecedorSistema::falhas() const {
    QList<FalhaFornecedor> out;
    // Each value: its key, the value, its form (or none) with the reason it fails, its widest text.
    const auto confere = [&out](const char* chave, const QString& valor, bool formaOk, const QString& forma,
                                int largura) {
        const QString k = QString::fromLatin1(chave);
        // Checked in this order, reporting only the first failure: missing, then wrong form, then
        // too long; largura 0 means no length limit, and free-text keys pass formaOk as true. CEP
        // "79.002-000" is not empty, fails soDigitos and reports its form with the value quoted.
        if (valor.isEmpty())
            out.append({k, QStringLiteral("não foi informada")});
        else if (!formaOk)
            out.append({k, QStringLiteral("não é ") + forma + QStringLiteral(" (valor \"") + valor +
                               QStringLiteral("\")")});
        else if (largura > 0 && valor.size() > largura)
            out.append({k, QStringLiteral("tem mais de %1 caracteres").arg(largura)});
    };
    confere(
        "CNPJ", cnpj, taxId(cnpj, 14, funcoes::CNPJ),
        QStringLiteral("um CNPJ válido: 14 dígitos, sem pontuação, com os dígitos verificadores corretos"),
        0);
    confere("RAZAO_SOCIAL", razaoSocial, true, {}, 100);
    confere("ENDERECO", endereco, true, {}, 50);
    confere("BAIRRO", bairro, true, {}, 20);
    confere("CIDADE", cidade, true, {}, 20);
    confere("UF", uf, formaUf(uf), QStringLiteral("uma UF válida: 2 letras maiúsculas"), 0);
    confere("CEP", cep, soDigitos(cep, 8), QStringLiteral("um CEP válido: 8 dígitos, sem pontuação"), 0);
    confere("FONE", fone, soDigitos(fone, 10),
            QStringLiteral("um telefone válido: 10 dígitos, o DDD primeiro, sem pontuação"), 0);
    // Both e-mail keys share the form test but differ in width: 80 here, 100 for the
    // responsible's.
    confere("EMAIL", email, formaEmail(email), QStringLiteral("um endereço de e-mail válido"), 80);
    confere("CPF_RESPONSAVEL", cpfResponsavel, taxId(cpfResponsavel, 11, funcoes::CPF),
            QStringLiteral("um CPF válido: 11 dígitos, sem pontuação, com os dígitos verificadores corretos"),
            0);
    confere("NOME_RESPONSAVEL", nomeResponsavel, true, {}, 50);
    confere("EMAIL_RESPONSAVEL", emailResponsavel, formaEmail(emailResponsavel),
            QStringLiteral("um endereço de e-mail válido"), 100);
    confere("SISTEMA", sistema, true, {}, 50);
    // figuraRodape and creditoRodape are never checked, so a missing footer never appears in the
    // list.
    return out;
}

}  // namespace karvo::shell
