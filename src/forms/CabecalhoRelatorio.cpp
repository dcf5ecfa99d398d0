/*
 * Reads the client and supplier data that the program's own printed lists show and lays it out in
 * report bands. leDadosCliente and leRodapeRelatorio gather the data first. montaCabecalhoCliente
 * and montaRodape then place labels, pictures and a line at fixed millimetre positions. Each
 * returns the band height the caller must reserve.
 */
#include "forms/CabecalhoRelatorio.h"

#include "platform/dataset/DataSet.h"
#include "platform/report/Band.h"
#include "shell/BaseDados.h"
#include "shell/FornecedorSistema.h"

#include <QDir>
#include <QImageReader>

namespace karvo::forms {

using namespace karvo::report;

RodapeRelatorio leRodapeRelatorio(const QString& dataFolder, QString* aviso) {
    using shell::FornecedorSistema;
    RodapeRelatorio rodape;
    const FornecedorSistema f = FornecedorSistema::load(dataFolder);
    // An empty credit key keeps RodapeRelatorio's default credit.
    if (!f.creditoRodape.isEmpty())
        rodape.credito = f.creditoRodape;
    if (f.figuraRodape.isEmpty())
        return rodape;
    // A relative picture name resolves against the data folder; QDir::filePath keeps an absolute
    // one unchanged.
    const QString caminho = QDir(dataFolder).filePath(f.figuraRodape);
    QImageReader leitor(caminho);
    const QImage figura = leitor.read();
    // A missing or unreadable file gives a null image. The footer then goes without a picture, and
    // only the warning, when asked for, reports it.
    if (!figura.isNull())
        rodape.figura = figura;
    else if (aviso)
        *aviso = QStringLiteral(
                     "Não foi possível ler a figura do rodapé \"%1\" (chave FIGURA_RODAPE da "
                     "seção [%2] do arquivo %3). O relatório será impresso sem a figura.")
                     .arg(QDir::toNativeSeparators(caminho), FornecedorSistema::section(),
                          FornecedorSistema::fileName());
    return rodape;
}

DadosCliente leDadosCliente(shell::TDM& dm) {
    const shell::ClientRecord cliente = dm.Cliente();
    DadosCliente d{cliente.CLNT1, cliente.ENDERE, cliente.CGC, {}};
    dataset::DataSet& logo = dm.CdsLogo();
    // Closing and opening again rereads the logo table, so a logo changed since the last read is
    // seen; the table is closed again at the end.
    logo.close();
    logo.open();
    logo.first();
    // Only the first row counts, and only when its trimmed MOSTRA is exactly "S". Bytes that do
    // not decode give a null image, which the header treats as no logo.
    if (!logo.isEmpty() && logo.asString(QStringLiteral("MOSTRA")).trimmed() == QStringLiteral("S"))
        d.logo = QImage::fromData(logo.value(QStringLiteral("LOGO")).toByteArray());
    logo.close();
    return d;
}

double montaCabecalhoCliente(Band& band, const DadosCliente& cliente, double largura) {
    double esquerda = 0;
    if (!cliente.logo.isNull()) {
        auto* logo = band.add<Picture>(QStringLiteral("ppLogo"), QRectF(0, 0, 22, 18));
        logo->image = cliente.logo;
        // With the 22 mm logo the text column starts at 25 mm, leaving a 3 mm gap; each label
        // spans largura minus that offset.
        esquerda = 25;
    }
    auto* nome = band.add<Label>(QStringLiteral("LbCliente"), QRectF(esquerda, 0, largura - esquerda, 7));
    nome->text = cliente.nome;
    nome->font = FontSpec{QStringLiteral("DejaVu Sans"), 14.0, true};
    auto* endereco =
        band.add<Label>(QStringLiteral("LbEndereco"), QRectF(esquerda, 7.5, largura - esquerda, 4));
    endereco->text = cliente.endereco;
    endereco->font = FontSpec{QStringLiteral("DejaVu Sans"), 8.0};
    auto* cnpj = band.add<Label>(QStringLiteral("LbCnpj"), QRectF(esquerda, 11.5, largura - esquerda, 4));
    cnpj->text = QStringLiteral("CNPJ: ") + cliente.cnpj;
    cnpj->font = FontSpec{QStringLiteral("DejaVu Sans"), 8.0};
    // The CNPJ line ends at 11.5 + 4 = 15.5 mm, so 16 is reserved; the 18 mm logo needs 19.
    return cliente.logo.isNull() ? 16.0 : 19.0;
}

double montaRodape(Band& band, const RodapeRelatorio& rodape, double largura) {
    auto* linha = band.add<Line>(QStringLiteral("LnRodape"), QRectF(0, 0, largura, 0.5));
    linha->side = LineSide::Top;
    double esquerda = 0;
    if (!rodape.figura.isNull()) {
        auto* figura = band.add<Picture>(QStringLiteral("ppRodapeFigura"), QRectF(0, 1, 8, 5));
        figura->image = rodape.figura;
        esquerda = 10;
    }
    auto* credito = band.add<Label>(QStringLiteral("LbCredito"), QRectF(esquerda, 1.5, largura / 2, 4));
    credito->text = rodape.credito;
    credito->font = FontSpec{QStringLiteral("DejaVu Sans"), 7.0};
    // The 5 mm picture placed at 1 mm ends at 6 mm; the credit ends at 5.5, so 6 covers both.
    return 6.0;
}

}  // namespace karvo::forms
