#pragma once

#include "generator/engine/RunHooks.h"
#include "generator/registries/AmpDsp.h"
#include "generator/registries/ChaveLnc.h"
#include "generator/registries/ComparativoFR.h"

namespace karvo::generator {

// The cross-file registries of the program (RunHooks::standard): the journal links, the
// bank-balance comparison and the plan actions, kept for the life of the generation window and
// reset by the driver's steps.
class Registros : public Registries {
  public:
    // As the generation starts: the link table empty, AMP has written nothing.
    void startGeneration(GenerationRun& run) override;
    // Before the monthly writers: the month's journal rows.
    void loadJournal(GenerationRun& run) override;
    void CriarARQ_FR_Comparativo(GenerationRun& run) override;
    // After the monthly writers: the journal rows dropped, the last writer's amounts written.
    void closeJournal(GenerationRun& run) override;
    // At the summary: FONTES_RECURSOS.XML read back, the grid's table left with the rows that do
    // not balance.
    bool hasBalanceDivergences(GenerationRun& run) override;

    void GravaLNC(GenerationRun& run, const CriterioLnc& criterio, const QString& arquivo,
                  int tamanho) override;
    QString Obter_Chave_Arquivo(const QVariant& sequencia) override;
    bool SalvarChaveLnc(GenerationRun& run) override;

    using Registries::GravarARQ_FR_Comparativo;
    void GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                  const QString& banco, const QString& agencia, const QString& conta,
                                  const QString& dv, const QString& tc, const QString& fr,
                                  const QString& tipo, const QString& registro,
                                  const Decimal& valor) override;
    dataset::DataSet* CdsFR() override { return &m_comparativo.CdsFR(); }

    void IniciarAMP_DSP(GenerationRun& run) override;
    void GravarAMP_DSP(GenerationRun& run, const AcaoAmp& acao) override;
    void SalvarAMP_DSP(GenerationRun& run) override;
    bool AMP_VERIFICA_CHAVES(GenerationRun& run, const ChaveAcao& chave) override;
    bool AMP_VERIFICA_VALOR_RECURSO(GenerationRun& run, const ChaveAcao& chave,
                                    const QString& empresa) override;

    ChaveLnc& chaveLnc() { return m_chaveLnc; }
    ComparativoFR& comparativo() { return m_comparativo; }
    AmpDsp& ampDsp() { return m_ampDsp; }

  private:
    ChaveLnc m_chaveLnc;
    ComparativoFR m_comparativo;
    AmpDsp m_ampDsp;
};

}  // namespace karvo::generator
