#pragma once

#include "reports/common/RelatorioAnexo.h"

namespace karvo::reports {

// SUBANEXO I: one card per responsible person of the chosen entity, entities or group, sorted by name;
// the RG with its issuing body, the address and the mandate are composed as each card prints. An
// entity without persons is refused with where to register them.
class TFrmPrest_Anexo_I final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto, QWidget* owner);

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" WHERE EMPRESA"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    void montaCorpo() override;
};

// The composed texts of a card, from the row's values.
QString textoRG(const QVariant& rg, const QVariant& orgao);
QString textoEndereco(const QVariant& endereco, const QVariant& numero, const QVariant& bairro,
                      const QVariant& municipio, const QVariant& estado);
QString textoMandato(const QVariant& inicio, const QVariant& fim);

}  // namespace karvo::reports
