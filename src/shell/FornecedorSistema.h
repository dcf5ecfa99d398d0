#pragma once

#include <QList>
#include <QString>

namespace karvo::shell {

// A value of the supplier's section that is missing or not in its form.
struct FalhaFornecedor {
    QString chave;   // the key of the section (CNPJ, CEP, ...)
    QString motivo;  // what is wrong, in Portuguese: "não foi informado", "não é um CNPJ válido..."

    bool operator==(const FalhaFornecedor&) const = default;
};

// `FornecedorSistema`: the supplier of the accounting software and the person it names as
// responsible, as both ISI files (planning and monthly) write them.
//
// Kept per installation in TCEMSPARAM.INI of the data folder (the file of the generation window's
// options), section [FORNECEDOR_SISTEMA], one key per value; every key is required:
//
//   [FORNECEDOR_SISTEMA]
//   CNPJ=11222333000181          14 digits with valid check digits
//   RAZAO_SOCIAL=...             up to 100 characters
//   ENDERECO=...                 street and number, up to 50
//   BAIRRO=...                   up to 20
//   CIDADE=...                   up to 20
//   UF=MS                        2 letters
//   CEP=79002000                 8 digits
//   FONE=6733210000              10 digits, area code first
//   EMAIL=...                    an e-mail address, up to 80
//   CPF_RESPONSAVEL=52998224725  11 digits with valid check digits
//   NOME_RESPONSAVEL=...         up to 50
//   EMAIL_RESPONSAVEL=...        an e-mail address, up to 100
//   SISTEMA=...                  name of the accounting system, up to 50
//
// Two optional keys give the footer of the program's printed lists: FIGURA_RODAPE, a small picture
// file (its path relative to the data folder), and CREDITO_RODAPE, the one-line credit beside it.
//
// Nothing is built into the program: a missing file, section or key reads as empty, and falhas()
// says which values cannot be written. Any code that needs the supplier (the ISI writers, a
// report's footer) reads it with load() from the installation's data folder (CaminhoDB "D").
struct FornecedorSistema {
    QString cnpj;
    QString razaoSocial;
    QString endereco;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
    QString fone;
    QString email;
    QString cpfResponsavel;
    QString nomeResponsavel;
    QString emailResponsavel;
    QString sistema;
    QString figuraRodape;   // optional: the footer's picture file, relative to the data folder
    QString creditoRodape;  // optional: the footer's credit line

    static QString fileName() { return QStringLiteral("TCEMSPARAM.INI"); }
    static QString section() { return QStringLiteral("FORNECEDOR_SISTEMA"); }

    // The installation's identity as the section of TCEMSPARAM.INI in `dataFolder` holds it, each
    // value trimmed; what is missing is empty.
    static FornecedorSistema load(const QString& dataFolder);

    // The values that are missing or not in their form, in the section's key order; empty when
    // every value can be written.
    QList<FalhaFornecedor> falhas() const;
};

}  // namespace karvo::shell
