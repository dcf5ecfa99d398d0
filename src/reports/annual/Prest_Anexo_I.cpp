#include "reports/annual/Prest_Anexo_I.h"

#include <QDate>

namespace karvo::reports {

using namespace karvo::report;

namespace {

// A null value becomes an empty string, so the composed texts never carry the text of a null.
QString textoDe(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Null gives an empty text, which textoMandato uses to detect a missing start; any date prints as
// day/month/four-digit year.
QString dataCurta(const QVariant& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// An RG that is null or only blanks gives an empty line whatever the issuing body holds; otherwise
// RG "1234" with body "SSP" gives "1234-SSP".
QString textoRG(const QVariant& rg, const QVariant& orgao) {
    if (textoDe(rg).trimmed().isEmpty())
        return QString();
    return textoDe(rg) + u'-' + textoDe(orgao);
}

// Only the street decides; a missing number, district or city still prints its label with nothing
// after it, as in "Rua A,  - Bairro:  - Cidade/UF: /".
QString textoEndereco(const QVariant& endereco, const QVariant& numero, const QVariant& bairro,
                      const QVariant& municipio, const QVariant& estado) {
    if (textoDe(endereco).trimmed().isEmpty())
        return QString();
    return textoDe(endereco) + QStringLiteral(", ") + textoDe(numero) + QStringLiteral(" - Bairro: ") +
           textoDe(bairro) + QStringLiteral(" - Cidade/UF: ") + textoDe(municipio) + u'/' + textoDe(estado);
}

// A missing start gives an empty line; a missing end still prints "De " with the start date, then
// " até " with nothing after it.
QString textoMandato(const QVariant& inicio, const QVariant& fim) {
    if (dataCurta(inicio).isEmpty())
        return QString();
    return QStringLiteral("De ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
}

TFrmPrest_Anexo_I::TFrmPrest_Anexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioAnexo(servicos, contexto, owner) {
    montaLayout();
}

QString TFrmPrest_Anexo_I::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO I - CADASTRO DOS RESPONSÁVEIS");
}

void TFrmPrest_Anexo_I::montaCorpo() {
    // colunas() is empty, so the detail band holds only the card built below, under its designer
    // name.
    Relatorio().detail().name = QStringLiteral("ppDetailBand1");
    const auto campo = [](const char* rotulo, const char* nome) {
        LinhaCartao l;
        l.rotulo = QString::fromUtf8(rotulo);
        // A plain line's component takes the field's own name, and it prints that field.
        l.nome = l.campo = QString::fromLatin1(nome);
        return l;
    };
    const auto composto = [](const char* rotulo, const char* nome,
                             std::function<QString(const PrintContext&)> f) {
        LinhaCartao l;
        l.rotulo = QString::fromUtf8(rotulo);
        l.nome = QString::fromLatin1(nome);
        l.composto = std::move(f);
        return l;
    };
    // The card's lines print in the order of this list.
    montaCartao(
        {
            campo("NOME:", "NOME"),
            campo("CARGO:", "CARGO"),
            composto("RG:", "ppLabRG",
                     [](const PrintContext& c) {
                         return textoRG(c.value(QStringLiteral("RG")), c.value(QStringLiteral("ORGAO_EXP")));
                     }),
            campo("CPF:", "CPF"),
            composto("ENDEREÇO:", "ppLabEnd",
                     [](const PrintContext& c) {
                         return textoEndereco(
                             c.value(QStringLiteral("ENDERECO")), c.value(QStringLiteral("NUMERO")),
                             c.value(QStringLiteral("BAIRRO")), c.value(QStringLiteral("MUNICIPIO")),
                             c.value(QStringLiteral("ESTADO")));
                     }),
            campo("TELEFONE:", "FONE"),
            campo("FILIAÇÃO:", "FILIACAO"),
            composto("PERÍODO CARGO / MANDATO:", "ppLabMand",
                     [](const PrintContext& c) {
                         return textoMandato(c.value(QStringLiteral("DATA_INICIO")),
                                             c.value(QStringLiteral("DATA_FIM")));
                     }),
            campo("E-MAIL:", "EMAIL"),
        },
        44.7, 128.3, 7.2);
}

Instrucao TFrmPrest_Anexo_I::instrucao(const shell::SqlCondition& filtro) const {
    Instrucao i;
    // The filter text begins with this class's " WHERE EMPRESA" prefix, so it must sit between the
    // table and the ORDER BY; its bound values pass on unchanged and in order.
    i.sql = QStringLiteral("SELECT * FROM RESPONSAVEIS ") + filtro.sql + QStringLiteral(" ORDER BY NOME ");
    i.parametros = filtro.params;
    return i;
}

}  // namespace karvo::reports
