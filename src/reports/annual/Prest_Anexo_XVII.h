#pragma once

#include "reports/common/DataSetPipeline.h"
#include "reports/common/RelatorioAnexo.h"

#include <array>
#include <memory>

namespace karvo::reports {

// SUBANEXO XVII: per contract signed in the month, its bidding's data, four lists (bidders enabled,
// bidders classified, proposals, result) and, on a page of its own closed by the date line and the
// signatures, the contracted bidders with the contract's terms. Each list is one statement over the
// month's contracts, opened once and linked to its contract by the bidding process number. An empty
// month is refused.
class TFrmPrest_Anexo_XVII final : public RelatorioAnexo {
  public:
    TFrmPrest_Anexo_XVII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner);
    ~TFrmPrest_Anexo_XVII() override;

    QString titulo() const override;

  protected:
    QList<ColunaAnexo> colunas() const override { return {}; }
    Instrucao instrucao(const shell::SqlCondition& filtro) const override;
    QString prefixoEntidade() const override { return QStringLiteral(" AND A.EMPRESA"); }
    QColor corInicial() const override { return QColor(); }
    bool recusaSemDados() const override { return true; }
    QString textoSemInformacao() const override { return QStringLiteral("Relatório sem Informação!"); }
    void montaCorpo() override;
    void imprime(report::Report& relatorio) override;

  private:
    // The lists: CdsProLic, CdsProLic2, CdsCadPro, CdsProLic4 and the section's CdsProLic3.
    static constexpr int kListas = 5;
    std::array<dataset::DataSet, kListas> m_listas;
    std::array<std::unique_ptr<DataSetPipeline>, kListas> m_pipelines;
    // The entity filter of the last statement, which the lists repeat.
    mutable shell::SqlCondition m_filtro;
};

}  // namespace karvo::reports
