// The driver's call sites of the steps built apart from it: the checks, the adjustments, the
// month's analysis and the registries, in the driver's order, and where each one stops the run.
#include "DriverFixture.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// One call list that all four tracing hooks hold by reference, so their entries interleave in the
// order the driver calls them.
struct Trace {
    QStringList calls;
};

class TracingChecks : public PreGenerationChecks {
  public:
    TracingChecks(Trace& trace) : m_trace(trace) {}
    std::optional<RunMessage> stopMessage;
    bool logError = false;
    bool logWarning = false;
    bool proceed = true;
    // Records the entity code it saw, with 0 when the context has none, and returns stopMessage;
    // any value there is the immediate stop that ImmediateCheckStopsBeforeTheNewLog expects.
    std::optional<RunMessage> stopChecks(GenerationRun& run) override {
        m_trace.calls << QStringLiteral("stopChecks %1").arg(run.ctx().codEntidade.value_or(0));
        return stopMessage;
    }
    // Records the month as the context holds it ("03" for March), then adds a warning finding, an
    // error finding, or both, as the test asks.
    void logChecks(GenerationRun& run) override {
        m_trace.calls << QStringLiteral("logChecks %1").arg(run.ctx().mes);
        if (logWarning)
            run.achado(GenerationRun::Gravidade::Advertencia, QStringLiteral("CTB"),
                       QStringLiteral("Conta Corrente"), QStringLiteral("aviso"), QString());
        if (logError)
            run.achado(GenerationRun::Gravidade::Erro, QStringLiteral("FonteDeRecurso"),
                       QStringLiteral(" Fonte de Recurso: 3.00.000"),
                       QStringLiteral("Entidade/Ficha de DESPESA no VORNIS - Ficha: 1/10"), QString());
    }
    // Returning false stops the run here; ApportionmentStopLeavesTheFolder shows the subfolder
    // then exists but holds no IDE.TXT.
    bool apportionment(GenerationRun&) override {
        m_trace.calls << QStringLiteral("apportionment");
        return proceed;
    }

  private:
    Trace& m_trace;
};

class TracingAdjustments : public Adjustments {
  public:
    TracingAdjustments(Trace& trace) : m_trace(trace) {}
    void FazAjustes(GenerationRun&) override { m_trace.calls << QStringLiteral("FazAjustes"); }

  private:
    Trace& m_trace;
};

class TracingAnalysis : public MonthAnalysis {
  public:
    TracingAnalysis(Trace& trace) : m_trace(trace) {}
    bool found = false;
    // Returning true means the month's analysis found something;
    // AnalysisFindingsEndTheRunBeforeTheFolder shows the run then stops before it creates the
    // subfolder.
    bool ANALISAR(GenerationRun&) override {
        m_trace.calls << QStringLiteral("ANALISAR");
        return found;
    }

  private:
    Trace& m_trace;
};

class TracingRegistries : public Registries {
  public:
    TracingRegistries(Trace& trace) : m_trace(trace) {}
    bool divergences = false;
    void startGeneration(GenerationRun&) override { m_trace.calls << QStringLiteral("startGeneration"); }
    void loadJournal(GenerationRun&) override { m_trace.calls << QStringLiteral("loadJournal"); }
    void CriarARQ_FR_Comparativo(GenerationRun&) override {
        m_trace.calls << QStringLiteral("CriarARQ_FR_Comparativo");
    }
    void closeJournal(GenerationRun&) override { m_trace.calls << QStringLiteral("closeJournal"); }
    // The driver only calls this when the run keeps a comparison; returning true makes the run end
    // on the divergence error.
    bool hasBalanceDivergences(GenerationRun&) override {
        m_trace.calls << QStringLiteral("hasBalanceDivergences");
        return divergences;
    }

  private:
    Trace& m_trace;
};

class DriverHooksTest : public DriverTest {
  protected:
    // The base driver is replaced by one whose hooks all write to `trace`. Raw pointers are taken
    // before the unique_ptrs move into `hooks`, so each test can still set the hooks' flags after
    // the driver owns them. Only IDE is ticked, so a run is short.
    void SetUp() override {
        DriverTest::SetUp();
        RunHooks hooks;
        auto c = std::make_unique<TracingChecks>(trace);
        auto a = std::make_unique<TracingAnalysis>(trace);
        auto r = std::make_unique<TracingRegistries>(trace);
        checks = c.get();
        analysis = a.get();
        registries = r.get();
        hooks.checks = std::move(c);
        hooks.adjustments = std::make_unique<TracingAdjustments>(trace);
        hooks.analysis = std::move(a);
        hooks.registries = std::move(r);
        driver = std::make_unique<Driver>(environment(db->connection(), folders), observer, std::move(hooks));
        request = monthlyRequest(folders.output());
        tickOnly(request, {QStringLiteral("IDE")});
    }
    Trace trace;
    TracingChecks* checks = nullptr;
    TracingAnalysis* analysis = nullptr;
    TracingRegistries* registries = nullptr;
    RunRequest request;
};

TEST_F(DriverHooksTest, StepsRunInTheDriversOrder) {
    request.options.gerarPlanoConta = true;
    ASSERT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    // gerarPlanoConta is set so that the comparison steps run too. The expected trace: the
    // immediate check first; then the adjustments; then the logged checks with month "03"; then
    // generation start and the analysis; then apportionment; and the journal and comparison steps
    // last.
    EXPECT_EQ(trace.calls, (QStringList{"stopChecks 1", "FazAjustes", "logChecks 03", "startGeneration",
                                        "ANALISAR", "apportionment", "loadJournal", "CriarARQ_FR_Comparativo",
                                        "closeJournal", "hasBalanceDivergences"}));
}

TEST_F(DriverHooksTest, ImmediateCheckStopsBeforeTheNewLog) {
    // An older log beside the program; because the immediate check stops before the new log
    // replaces it, the file must still read "<old/>".
    writeFile(besideProgram(Driver::logFileName()), "<old/>");
    checks->stopMessage =
        RunMessage{QString(), QStringLiteral("Existe entidade sem código configurado"), MessageIcon::None};
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Stopped);
    EXPECT_EQ(observer.messageTexts(), QStringList{QStringLiteral("Existe entidade sem código configurado")});
    EXPECT_EQ(readFile(besideProgram(Driver::logFileName())), QByteArray("<old/>"));
    EXPECT_EQ(trace.calls, QStringList{QStringLiteral("stopChecks 1")});
}

TEST_F(DriverHooksTest, ConfigurationErrorsStopWithTheLogSaved) {
    checks->logError = true;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Stopped);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].caption, QStringLiteral("ERRO"));
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Existem Configurações Inválidas!"));
    // The error finding makes the run show the log tab once, and save the one finding to
    // LOG_ERROS.XML before it stops.
    EXPECT_EQ(observer.logTabShown, 1);
    karvo::dataset::DataSet saved;
    saved.loadFromFile(besideProgram(Driver::logFileName()));
    ASSERT_EQ(saved.recordCount(), 1);
    saved.first();
    EXPECT_EQ(saved.asString(QStringLiteral("TIPOARQUIVO")).trimmed(), QStringLiteral("FonteDeRecurso"));
    EXPECT_FALSE(QDir(balancete()).exists());
    // Nothing after the logged checks ran: the stop falls between logChecks and startGeneration,
    // so no subfolder was made.
    EXPECT_EQ(trace.calls.last(), QStringLiteral("logChecks 03"));
}

TEST_F(DriverHooksTest, ConfigurationWarningsDoNotStop) {
    checks->logWarning = true;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("Advertências"));
}

TEST_F(DriverHooksTest, AnalysisFindingsEndTheRunBeforeTheFolder) {
    writeFile(besideProgram(Driver::logFileName()), "<old/>");
    analysis->found = true;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Stopped);
    EXPECT_FALSE(QDir(balancete()).exists());
    // Unlike the immediate stop, this stop comes after the old LOG_ERROS.XML has been dealt with;
    // with no findings, no file is left.
    EXPECT_FALSE(QFile::exists(besideProgram(Driver::logFileName())));
    // The observer is told the run started and then ended, once each, even when the run stops.
    EXPECT_EQ(observer.running, (QList<bool>{true, false}));
}

TEST_F(DriverHooksTest, ApportionmentStopLeavesTheFolder) {
    checks->proceed = false;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Stopped);
    EXPECT_TRUE(QDir(balancete()).exists());
    EXPECT_FALSE(QFile::exists(balancete(QStringLiteral("IDE.TXT"))));
}

TEST_F(DriverHooksTest, ComparisonIsReadOnlyWhenThisRunKeptOne) {
    registries->divergences = true;
    // With marcarTodos unticked the run keeps no comparison, so neither comparison step is called,
    // although hasBalanceDivergences would return true, and the run ends in plain success.
    request.options.marcarTodos = false;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    EXPECT_FALSE(trace.calls.contains(QStringLiteral("CriarARQ_FR_Comparativo")));
    EXPECT_FALSE(trace.calls.contains(QStringLiteral("hasBalanceDivergences")));
    EXPECT_EQ(observer.messages.last().text, QStringLiteral("Arquivos Gerados com Sucesso!"));

    observer.messages.clear();
    // The same request with marcarTodos ticked runs the comparison; the divergence becomes the
    // only message, and the balance tab is shown once.
    request.options.marcarTodos = true;
    EXPECT_EQ(driver->BtnConfirmaClick(request).status, Status::Completed);
    ASSERT_EQ(observer.messages.size(), 1);
    EXPECT_EQ(observer.messages[0].caption, QStringLiteral("ERRO"));
    EXPECT_EQ(observer.messages[0].text, QStringLiteral("Saldo dos Arquivos Gerados com divergencias!"));
    EXPECT_EQ(observer.balanceTabShown, 1);
}

}  // namespace
