#pragma once

// The plan-action registry `CdsAMP_DSP` (AMP_DSP.XML of the data folder): the actions the planning
// file AMP wrote, against which the planning expense file DSP checks its actions and amounts.
//
//   // AMP, when its query returns rows:
//   run.registries().IniciarAMP_DSP(run);
//   ... per action:  run.registries().GravarAMP_DSP(run, acao);   // then the record 10 line
//   run.registries().SalvarAMP_DSP(run);
//   // DSP, per row (both answer true when AMP wrote nothing in this run):
//   if (!run.registries().AMP_VERIFICA_CHAVES(run, chave)) run.erro(...);
//   run.registries().AMP_VERIFICA_VALOR_RECURSO(run, chave, empresa);  // logs by itself
//
// Actions are found through a hash index on the seven key values, compared as texts (blanks
// around them ignored), never through filter text.

#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"

#include <QString>
#include <array>
#include <optional>

namespace karvo::generator {

class GenerationRun;

// The seven values that name a plan action (programme, organ, unit, function, sub-function, nature
// of the action, project or activity number).
struct ChaveAcao {
    QString programa;   // CODPROGRAMA (4)
    QString orgao;      // CODORGAO (2)
    QString unidade;    // CODUNIDADE (2)
    QString funcao;     // CODFUNCAO (2)
    QString subfuncao;  // CODSUBFUNCAO (3)
    QString natureza;   // NATUREZAACAO (1)
    QString projAtiv;   // NROPROJATIV (3)
};

// One action of AMP with its resources in the four years of the plan.
struct AcaoAmp {
    ChaveAcao chave;
    std::array<Decimal, 4> recursos;  // RECURSO1 .. RECURSO4
};

class AmpDsp {
  public:
    static QString fileName() { return QStringLiteral("AMP_DSP.XML"); }
    static QList<dataset::FieldDef> fields();

    AmpDsp();

    // Start of a run: AMP has written nothing yet (`FezAMP` cleared).
    void iniciarExecucao();
    // AMP's start: AMP_DSP.XML of the data folder deleted, the registry recreated empty.
    void IniciarAMP_DSP(GenerationRun& run);
    // One action written by AMP (`FezAMP` set).
    void GravarAMP_DSP(const AcaoAmp& acao);
    // AMP's end: the registry saved as AMP_DSP.XML in the data folder; throws
    // dataset::DataPacketError when it cannot be written.
    void SalvarAMP_DSP(GenerationRun& run);
    bool FezAMP() const { return m_fezAmp; }

    // `AMP_VERIFICA_CHAVES`: true when AMP wrote nothing in this run or the action is registered.
    bool AMP_VERIFICA_CHAVES(const ChaveAcao& chave) const;
    // `AMP_VERIFICA_VALOR_RECURSO`: true when AMP wrote nothing in this run; false without a
    // message when the action is not registered; otherwise compares the budget total of the
    // action (DESORC) with its AMP resources of the exercise's year of the plan, logs the
    // difference as an error of the open file ("Integridade entre os arquivos AMP e DSP", both
    // amounts as "###.###.###.###.##0,00") and answers whether they agree. `empresa` is the entity
    // of the DSP row (for the message).
    bool AMP_VERIFICA_VALOR_RECURSO(GenerationRun& run, const ChaveAcao& chave, const QString& empresa);

    const dataset::DataSet& CdsAMP_DSP() const { return m_cds; }

  private:
    QVariantList chaveDe(const ChaveAcao& chave) const;
    bool localizar(const ChaveAcao& chave);

    dataset::DataSet m_cds;
    bool m_fezAmp = false;
    // The plan's first year (AnoIni), read once per run by the first budget check.
    std::optional<QVariant> m_anoIni;
};

}  // namespace karvo::generator
