#pragma once

#include <QString>

namespace karvo::generator {

// `FornecedorSistema`: the supplier of the accounting software and the person it names as
// responsible, as both ISI files (planning and monthly) write them.
//
// Kept per installation in TCEMSPARAM.INI of the data folder (the file of the generation window's
// options), section [FORNECEDOR_SISTEMA], one key per value:
//
//   [FORNECEDOR_SISTEMA]
//   CNPJ=12345678000195
//   RAZAO_SOCIAL=KARVO SISTEMAS DE GESTÃO PÚBLICA LTDA
//   ENDERECO=AVENIDA AFONSO PENA, 1500
//   BAIRRO=CENTRO
//   CIDADE=CAMPO GRANDE
//   UF=MS
//   CEP=79002000
//   FONE=6733210000
//   EMAIL=suporte@karvo.com.br
//   CPF_RESPONSAVEL=52998224725
//   NOME_RESPONSAVEL=...
//   EMAIL_RESPONSAVEL=...
//   SISTEMA=KARVO
//
// A key that is missing keeps the value built into the program (defaults()), so an installation
// only writes the keys that differ; the demo runs on the defaults. The values are written as they
// stand: the ISI writers format them to their fields and check nothing.
struct FornecedorSistema {
    QString cnpj;              // 14 digits
    QString razaoSocial;       // up to 100
    QString endereco;          // street and number, up to 50
    QString bairro;            // up to 20
    QString cidade;            // up to 20
    QString uf;                // 2 letters
    QString cep;               // 8 digits
    QString fone;              // 10 digits, area code first
    QString email;             // up to 80
    QString cpfResponsavel;    // 11 digits
    QString nomeResponsavel;   // up to 50
    QString emailResponsavel;  // up to 100
    QString sistema;           // name of the accounting system, up to 50

    static QString fileName() { return QStringLiteral("TCEMSPARAM.INI"); }
    static QString section() { return QStringLiteral("FORNECEDOR_SISTEMA"); }

    // The identity built into the program.
    static FornecedorSistema defaults();
    // The installation's identity: the section of TCEMSPARAM.INI in `dataFolder` over the defaults
    // (a missing file or section gives the defaults).
    static FornecedorSistema load(const QString& dataFolder);
};

}  // namespace karvo::generator
