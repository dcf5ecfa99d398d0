#pragma once

// The client's header and the supplier's footer of the program's own printed lists (the sendings
// list, the generation log).

#include <QImage>
#include <QString>

namespace karvo::report {
class Band;
}

namespace karvo::shell {
class TDM;
}

namespace karvo::forms {

// The installation record's name, address and tax id, and the client's logo (table LOGO, printed
// when its MOSTRA is "S").
struct DadosCliente {
    QString nome;
    QString endereco;
    QString cnpj;
    QImage logo;
};
DadosCliente leDadosCliente(shell::TDM& dm);

// The footer's small picture and one-line credit of the software's supplier.
struct RodapeRelatorio {
    QImage figura;
    QString credito = QStringLiteral("KARVO - Prestação de Contas Municipal");
};

// The footer as the installation sets it beside its supplier identity: TCEMSPARAM.INI of the data
// folder, section [FORNECEDOR_SISTEMA], keys FIGURA_RODAPE (a picture file, relative to the data
// folder) and CREDITO_RODAPE. A missing key keeps the program's credit and no picture; a picture
// that cannot be read is left out and `aviso` (when given) names the file.
RodapeRelatorio leRodapeRelatorio(const QString& dataFolder, QString* aviso = nullptr);

// Puts the logo (when there is one), the client's name (14 pt bold), the address and "CNPJ:" with
// the tax id (8 pt) at the top of the band; returns the height they take, in millimetres.
double montaCabecalhoCliente(report::Band& band, const DadosCliente& cliente, double largura);

// Puts the footer's picture and credit at the top of the band; returns the height they take.
double montaRodape(report::Band& band, const RodapeRelatorio& rodape, double largura);

}  // namespace karvo::forms
