#pragma once

#include "generator/engine/RunObserver.h"
#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace karvo::dataset {
class DataSet;
}

namespace karvo::generator {

class GenerationRun;
class CriterioLnc;
struct IdentidadeConta;
struct ChaveAcao;
struct AcaoAmp;
class TabelasTce;

// The places where the steps built apart from the driver plug in. Each is a small interface whose
// default does nothing (and lets the run go on), so the driver runs whole today and the steps can
// be added one by one without reshaping it: give RunHooks::standard() the real object.

// Pre-generation checks.
class PreGenerationChecks {
  public:
    virtual ~PreGenerationChecks() = default;
    // Before the new log exists: the checks that stop at once (entities without
    // court organ code, revenue fichas without court rubric, the previous month's sending record).
    // A message means: show it and stop.
    virtual std::optional<RunMessage> stopChecks(GenerationRun& /*run*/) { return std::nullopt; }
    // After the adjustments: the checks whose findings go to the log (sources of
    // funds, the court table of allowed sources, bank accounts' court fields and classes). Errors
    // are counted through GenerationRun::Log or GenerationRun::addErrosGeral; the driver stops when there are
    // any.
    virtual void logChecks(GenerationRun& /*run*/) {}
    // Monthly only, after the analysis and once the folder exists: payments
    // without apportionment and apportionments that differ (dialog "DIARIO TCE", through
    // RunObserver::choose). false stops the run.
    virtual bool apportionment(GenerationRun& /*run*/) { return true; }
};

// `FazAjustes`, the pre-generation adjustments written to the database (after the checks that stop
// at once).
class Adjustments {
  public:
    virtual ~Adjustments() = default;
    virtual void FazAjustes(GenerationRun& /*run*/) {}
};

// Monthly: `ANALISAR` of the month. true means it found something and has shown it (the
// analysis window): the run ends before the subfolder is made.
class MonthAnalysis {
  public:
    virtual ~MonthAnalysis() = default;
    virtual bool ANALISAR(GenerationRun& /*run*/) { return false; }
};

// The cross-file registries: the journal-link table `CdsChaveLnc`, the month's journal rows
// `CdsGerarLnc`, the bank-balance comparison `CdsFR` (FONTES_RECURSOS.XML) and the plan-action
// registry `CdsAMP_DSP` (AMP_DSP.XML). Writers reach them through GenerationRun::registries().
// The defaults keep nothing: no link is registered (every entry answers "00"), no comparison is
// kept, and DSP accepts every action. The real registries are Registros (Registros.h).
class Registries {
  public:
    virtual ~Registries() = default;

    // --- journal links (REC "01", AOC "03", EMP "04", ANL "05", LQD "06", ALQ "07", OPS "10",
    // TRB "15"; read back and saved by LNC). Writers call GravaLNC only while "Gerar Arquivos do
    // Plano de Contas" is ticked, right after writing the line:
    //   run.registries().GravaLNC(run, CriterioLnc::ordemPagamento(nroOp), "10", 60);
    // `GravaLNC`: links every journal row the criterion matches to the file code followed by the
    // first `tamanho` characters of the line just written (VsLinha).
    virtual void GravaLNC(GenerationRun& /*run*/, const CriterioLnc& /*criterio*/, const QString& /*arquivo*/,
                          int /*tamanho*/) {}
    // `Obter_Chave_Arquivo`: the link of a journal row (152 characters: the file code, then the
    // key blank-padded to 150), or "00" when it has none.
    virtual QString Obter_Chave_Arquivo(const QVariant& /*sequencia*/) { return QStringLiteral("00"); }
    // The link table saved as CHAVE_LNC.XML beside the program (LNC, at its end). When that folder
    // refuses the file the user is told in a box and the run goes on; false then.
    virtual bool SalvarChaveLnc(GenerationRun& /*run*/) { return true; }

    // --- bank-balance comparison. `GravarARQ_FR_Comparativo`: adds `valor` to the column
    // `registro` (the writer's file code) of the row of the account, source of funds `fr` and
    // direction `tipo` ("ENT" or "SAI"). Empty organ and unit stand for the run's. Does nothing
    // while "Marcar/Desmarcar Todos." is unticked.
    virtual void GravarARQ_FR_Comparativo(GenerationRun& /*run*/, const QString& /*orgao*/,
                                          const QString& /*unidade*/, const QString& /*banco*/,
                                          const QString& /*agencia*/, const QString& /*conta*/,
                                          const QString& /*dv*/, const QString& /*tc*/, const QString& /*fr*/,
                                          const QString& /*tipo*/, const QString& /*registro*/,
                                          const Decimal& /*valor*/) {}
    // The same with the identity VerificaTipoContaCorrente gave (bank, agency, account, check digit
    // and class):
    //   run.registries().GravarARQ_FR_Comparativo(run, "", "", conta, fonte, "ENT", "EXT", valor);
    void GravarARQ_FR_Comparativo(GenerationRun& run, const QString& orgao, const QString& unidade,
                                  const IdentidadeConta& conta, const QString& fr, const QString& tipo,
                                  const QString& registro, const Decimal& valor);
    // The comparison table, for the grid of "Erros dos Saldos" (after a monthly run: the rows that
    // do not balance). The object lives as long as the registries; null when none is kept.
    virtual dataset::DataSet* CdsFR() { return nullptr; }

    // --- plan actions (AMP writes them, DSP checks against them).
    // AMP, when its query returns rows: AMP_DSP.XML of the data folder deleted, the registry empty.
    virtual void IniciarAMP_DSP(GenerationRun& /*run*/) {}
    // AMP, one row per action it writes.
    virtual void GravarAMP_DSP(GenerationRun& /*run*/, const AcaoAmp& /*acao*/) {}
    // AMP, after its last row: the registry saved as AMP_DSP.XML in the data folder.
    virtual void SalvarAMP_DSP(GenerationRun& /*run*/) {}
    // DSP: `AMP_VERIFICA_CHAVES` (true when AMP wrote nothing in this run or the action is in the
    // registry) and `AMP_VERIFICA_VALOR_RECURSO` (logs a budget total that differs from the
    // action's resources of the exercise's year of the plan; `empresa` is the DSP row's entity).
    virtual bool AMP_VERIFICA_CHAVES(GenerationRun& /*run*/, const ChaveAcao& /*chave*/) { return true; }
    virtual bool AMP_VERIFICA_VALOR_RECURSO(GenerationRun& /*run*/, const ChaveAcao& /*chave*/,
                                            const QString& /*empresa*/) {
        return true;
    }

    // Every run, as the generation starts: the journal-link table recreated empty (the driver has
    // deleted CHAVE_LNC.XML beside the program).
    virtual void startGeneration(GenerationRun& /*run*/) {}
    // Monthly with "Gerar Arquivos do Plano de Contas" ticked, before the writers: load the journal
    // rows.
    virtual void loadJournal(GenerationRun& /*run*/) {}
    // Monthly, before the writers, called only while "Marcar/Desmarcar Todos." is ticked: start a new
    // comparison (FONTES_RECURSOS.XML of the output folder).
    virtual void CriarARQ_FR_Comparativo(GenerationRun& /*run*/) {}
    // After the last monthly writer and the archive.
    virtual void closeJournal(GenerationRun& /*run*/) {}
    // Monthly, at the summary, asked only when this run kept a comparison: whether rows of it do
    // not balance (the registry then fills the grid of "Erros dos Saldos").
    virtual bool hasBalanceDivergences(GenerationRun& /*run*/) { return false; }
};

struct RunHooks {
    std::unique_ptr<PreGenerationChecks> checks = std::make_unique<PreGenerationChecks>();
    std::unique_ptr<Adjustments> adjustments = std::make_unique<Adjustments>();
    std::unique_ptr<MonthAnalysis> analysis = std::make_unique<MonthAnalysis>();
    std::unique_ptr<Registries> registries = std::make_unique<Registries>();
    // The court's code tables, read once per run (reach them with tabelasTce(run), which makes them
    // at first use). Shared, so that the engine needs no more than the tables' name.
    std::shared_ptr<TabelasTce> tabelas;
    // Court files whose writers the run treats as not built (a ticked one is logged as not
    // available and creates no file); the tests of that path name one here.
    QStringList semEscritor;

    // The hooks of the program (the one place where the real checks, adjustments, analysis and
    // registries are put in): run/StandardHooks.cpp, above the folders they come from.
    static RunHooks standard();
};

}  // namespace karvo::generator
