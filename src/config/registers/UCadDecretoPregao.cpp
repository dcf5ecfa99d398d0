/*
 * Register window for the municipal decrees that regulate reverse auctions and price registration.
 * It is built on the data module's shared CdsCadDecretoPregao instead of a dataset of its own. The
 * constructor lays out entity, number, type and two dates, each with a missing-value message.
 * abreTabela fetches the shared set before the base opens it.
 */
#include "config/registers/UCadDecretoPregao.h"

#include "platform/dataset/DataSet.h"
#include "shell/BaseDados.h"

namespace karvo::config {

TFrmCadDecretoPregao::TFrmCadDecretoPregao(shell::TDM& dm, QWidget* parent)
    : forms::TFrmCadastroBase(
          dm, dm.CdsCadDecretoPregao(),
          QStringLiteral("Decreto Municipal Regulamentador do Pregão / Registro de Preços"), parent) {
    setObjectName(QStringLiteral("FrmCadDecretoPregao"));
    addEntityField(QStringLiteral("Entidade"), QStringLiteral("EMPRESA"),
                   QStringLiteral("Campo Empresa Obrigatório!"));
    DbNumero = addTextField(QStringLiteral("Número do Decreto Municipal"), QStringLiteral("NUMERO"),
                            QStringLiteral("Campo Número Obrigatório!"), QStringLiteral("DbNumero"), true);
    // The combo shows "1 - Registro de Preço" or "2 - Pregão" and stores just "1" or "2" in TIPO.
    DbTipo = addListField(QStringLiteral("Tipo de Decreto Regulamentador"), QStringLiteral("TIPO"),
                          {{QStringLiteral("1 - Registro de Preço"), QStringLiteral("1")},
                           {QStringLiteral("2 - Pregão"), QStringLiteral("2")}},
                          QStringLiteral("Campo Tipo Obrigatório!"), QStringLiteral("DbTipo"));
    DbDataEmissao =
        addDateField(QStringLiteral("Data do Decreto Municipal"), QStringLiteral("DATAEMISSAO"),
                     QStringLiteral("Campo Data de Emissão Obrigatório!"), QStringLiteral("DbDataEmissao"));
    DbDataPublicacao = addDateField(
        QStringLiteral("Data da Publicação do Decreto Municipal"), QStringLiteral("DATAPUBLICACAO"),
        QStringLiteral("Campo Data de Publicação Obrigatório!"), QStringLiteral("DbDataPublicacao"));
}

void TFrmCadDecretoPregao::abreTabela() {
    dm().CdsCadDecretoPregao();  // on the current connection
    forms::TFrmCadastroBase::abreTabela();
}

}  // namespace karvo::config
