// The month analysis on a small municipality: a clean month finds nothing; each of the fourteen
// checks reports its exact lines for a fixture that breaks what it looks at; the options; the
// fill of court codes of units of measure; the hook that ends a run.
#include "generator/analysis/AnaliseMensal.h"
#include "../DemoRequest.h"
#include "../QtPrinters.h"
#include "TestDatabase.h"
#include "generator/adjustments/AjustesPreGeracao.h"
#include "generator/engine/RunContext.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using karvo::test::TestDatabase;

namespace {

// Builds a month of 2014 as a run would: mes 3 gives "03", mesAno "0314", and the range 2014-03-01
// to 2014-03-31, with the last day taken from daysInMonth so February ends on the 28th.
RunContext contexto(int mes = 3) {
    RunContext ctx;
    ctx.kind = RunKind::Monthly;
    ctx.codEntidade = 1;
    ctx.exerc = QStringLiteral("2014");
    ctx.mes = QString::number(mes).rightJustified(2, u'0');
    ctx.mesAno = ctx.mes + QStringLiteral("14");
    ctx.dataIni = QDate(2014, mes, 1);
    ctx.dataFim = QDate(2014, mes, ctx.dataIni.daysInMonth());
    return ctx;
}

// Reads the unit's court code in its own read-only transaction; a null code comes back as an empty
// text, which the tests read as no code.
QString unidadeMedida(TestDatabase& db, const QString& sigla) {
    karvo::db::Transaction tx(db.connection(), karvo::db::Transaction::Mode::ReadOnly);
    return tx.scalar(QStringLiteral("SELECT TCEMT_COD FROM CADUNIMEDIDA WHERE SIGLA = ?"), {sigla})
        .toString();
}

// The base fixture alone is a clean month: nothing is found, and the memo is empty rather than
// holding blank lines.
TEST(AnaliseMensal, CleanMonthFindsNothing) {
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    const AnaliseResultado result = analisarMes(contexto(), db.connection());
    EXPECT_FALSE(result.encontrou()) << result.memo().join(u'\n').toStdString();
    EXPECT_TRUE(result.memo().isEmpty());
}

// The demo database's March must also pass every check; on failure the memo is printed.
TEST(AnaliseMensal, DemoMonthOfTheCityHallIsClean) {
    TestDatabase db({QStringLiteral("db/demo")});
    const AnaliseResultado result = analisarMes(contexto(), db.connection());
    EXPECT_FALSE(result.encontrou()) << result.memo().join(u'\n').toStdString();
}

// One case of the table: the fixture added on top of base.sql, the check expected to report, and
// its exact lines; mes and the two options default to March with both validations on.
struct Caso {
    const char* nome;
    const char* fixture;
    int numero;  // the check that reports; 0: nothing is reported
    QStringList linhas;
    int mes = 3;
    bool cnpjCpf = true;
    bool fornecedorContrato = true;
};

// The shared prefix of every finding on work 7, and the tail of each coordinate outside the
// GGMMSSSS layout.
const QString kObra7 = QStringLiteral("Obra: 000007/2014 com o campo ");
const QString kGraus = QStringLiteral(
    " inválido, efetue a correção de acordo com o Layout do KARVO GGMMSSSS(Campo Numérico - GG: Graus, MM: "
    "Minutos, SSSS: Segundos)");
const QString kBoletim = QStringLiteral(
    "\". Entre no VORNIS > Relatórios > Boletim de Caixa > e faça uma Analise de Inconsistências do periodo "
    "gerado.");

// Each check has a case with its own fixture; the "SemValidar" cases run the same fixtures with
// cnpjCpf or fornecedorContrato off and expect no finding, SaldoEmJaneiro runs month 1, and
// expected lines repeat where the check repeats them (CT-9, OP 8), so a check that merged
// duplicates would fail.
const Caso kCasos[] = {
    {"Fornecedores",
     "01_fornecedores.sql",
     1,
     {QStringLiteral("########## => VERIFICANDO CPF/CNPJ DOS FORNECEDORES"), QStringLiteral(" "),
      QStringLiteral("Fornecedor: 000003 - BETA COMÉRCIO LTDA com o CNPJ inválido"),
      QStringLiteral("Fornecedor: 000004 - MARIA DE SOUZA com o CPF inválido"),
      QStringLiteral("Fornecedor: 000005 - GAMA SERVIÇOS com o CPF/CNPJ inválido"),
      QStringLiteral("Fornecedor: 000007 - EPSILON LTDA com o CNPJ inválido"),
      QStringLiteral("Fornecedor: 000008 - ZETA LTDA com o CNPJ inválido")}},
    {"FornecedoresSemValidar", "01_fornecedores.sql", 0, {}, 3, false, true},
    {"Reforco",
     "02_reforco.sql",
     2,
     {QStringLiteral("########## => VERIFICANDO EMPENHOS DE REFORÇO"), QStringLiteral(" "),
      QStringLiteral(
          "Encontrados Empenhos de Reforço dentro do mês. Procedimento não permitido pelo SAEPC (Sistema "
          "de Análise e Envio de Prestação de Contas)"),
      QStringLiteral("Solução: Zerar o valor dos empenhos abaixo."),
      QStringLiteral("Empenho: 000011/OR   Data: 07/03/2012   Ficha: 1   Valor: 10,00"),
      QStringLiteral("Empenho: 000012/OR   Data: 05/03/2014   Ficha: 1   Valor: 1.234,50"),
      QStringLiteral("Empenho: 000030/OR   Data: 01/03/2014   Ficha: 1   Valor: 1,00"),
      QStringLiteral("Empenho: 000031/OR   Data: 31/03/2014   Ficha: 1   Valor: 2,00")}},
    {"UnidadeDaObra",
     "03_obra_unidade.sql",
     3,
     {QStringLiteral("########## => VERIFICANDO A UNIDADE EXECUTORA DA OBRA COM A DO EMPENHO"),
      QStringLiteral(" "),
      QStringLiteral(
          "Empenho: 000013/OR - Unid.Executora da Obra (0204001) diferente da Unid.Executora do Empenho "
          "(0203001)"),
      QStringLiteral(
          "Empenho: 000030/OR - Unid.Executora da Obra (0204001) diferente da Unid.Executora do Empenho "
          "(0203001)"),
      QStringLiteral(
          "Empenho: 000031/OR - Unid.Executora da Obra (0204001) diferente da Unid.Executora do Empenho "
          "(0203001)")}},
    {"CadastroDeObras",
     "04_obras.sql",
     4,
     {QStringLiteral("########## => VERIFICANDO CADASTRO DE OBRAS"), QStringLiteral(" "),
      kObra7 + QStringLiteral("\"Situação\" não informado"),
      kObra7 + QStringLiteral("\"Unidade Executora\" não informado"),
      kObra7 + QStringLiteral("\"Descrição da Obra\" não informado"),
      kObra7 + QStringLiteral("\"Localização da Obra\" não informado"),
      kObra7 + QStringLiteral("\"Latitude Inicial\"") + kGraus,
      kObra7 + QStringLiteral("\"Longitude Inicial\"") + kGraus,
      kObra7 + QStringLiteral("\"Unidade de Medida\" não informado"),
      kObra7 + QStringLiteral("\"Quantidade\" não informado"),
      QStringLiteral("Obra: 000008/2014 com o campo \"Latitude Inicial\" não informado"),
      QStringLiteral("Obra: 000009/2014 com o campo \"Latitude Inicial\"") + kGraus}},
    {"FornecedorDoContrato",
     "05_contrato_fornecedor.sql",
     5,
     {QStringLiteral("########## => CONTRATOS - Verificação dos Fornecedores"), QStringLiteral(" "),
      QStringLiteral("Empenho: 14 - Contrato: CT-2 fornecedor do empenho (1) diferente do fornecedor do "
                     "contrato (2).")}},
    {"FornecedorDoContratoSemValidar", "05_contrato_fornecedor.sql", 0, {}, 3, true, false},
    {"Vigencia",
     "06_vigencia.sql",
     6,
     {QStringLiteral("########## => CONTRATOS - Verificação da Data de Vigência..."), QStringLiteral(" "),
      QStringLiteral("Contrato: CT-3 com a Data Inicial maior que a Data Final da Vigência.")}},
    {"Publicacao",
     "07_publicacao.sql",
     7,
     {QStringLiteral("########## => CONTRATOS - Verificação da Data de Publicação..."), QStringLiteral(" "),
      QStringLiteral("Contrato: CT-4 com a Data de Publicação (10/01/2015) maior que o exercício atual."),
      QStringLiteral("Contrato: CT-9 com a Data de Publicação (01/01/2015) maior que o exercício atual."),
      QStringLiteral("Contrato: CT-9 com a Data de Publicação (01/01/2015) maior que o exercício atual.")}},
    {"HistoricoDaOP",
     "08_historico_op.sql",
     8,
     {QStringLiteral("########## => ORDENS DE PAGAMENTO - Histórico da OP"), QStringLiteral(" "),
      QStringLiteral("Ordem de Pagamento: 7 com o campo Histórico vazio."),
      QStringLiteral("Ordem de Pagamento: 8 com o campo Histórico vazio."),
      QStringLiteral("Ordem de Pagamento: 8 com o campo Histórico vazio."),
      QStringLiteral("Ordem de Pagamento: 9 com o campo Histórico vazio."),
      QStringLiteral("Ordem de Pagamento: 11 com o campo Histórico vazio."),
      QStringLiteral("Ordem de Pagamento: 14 com o campo Histórico vazio.")}},
    {"FichasExtra",
     "09_extra.sql",
     9,
     {QStringLiteral("########## => VERIFICANDO FICHAS EXTRA-ORÇAMENTÁRIA"), QStringLiteral(" "),
      QStringLiteral("Ficha Extra: 502 sem informação do Desdobramento do SubTipo."),
      QStringLiteral("Ficha Extra: 503 sem informação do Tipo."),
      QStringLiteral("Ficha Extra: 503 sem informação do SubTipo."),
      QStringLiteral("Ficha Extra: 503 sem informação do Desdobramento do SubTipo."), QStringLiteral(" "),
      QStringLiteral(
          "==> Para Corrigir (Neste Sistema) abra Menu Configurações - Tipo Ficha Extra - Procure os "
          "campos que estiverem faltando informação na coluna Tipo, SubTipo e Desdobramento do Subtipo")}},
    {"RestosAPagar",
     "10_restos.sql",
     10,
     {QStringLiteral("########## => VERIFICANDO RESTOS À PAGAR"), QStringLiteral(" "),
      QStringLiteral("Empenho: 51/2012 com Unidade Executora inválida."),
      QStringLiteral("Empenho: 51/2012 com Funcional inválida."),
      QStringLiteral("Empenho: 51/2012 com Categoria Econômica inválida."),
      QStringLiteral("Empenho: 52/2013 com Unidade Executora inválida."),
      QStringLiteral("Empenho: 52/2013 com Funcional inválida."),
      QStringLiteral("Empenho: 52/2013 com Categoria Econômica inválida."),
      QStringLiteral(
          "==> Para Corrigir abra o VORNIS - Empenho - Quadro do Dados do Resto a Pagar - Campos Local, "
          "Funcional e Natureza")}},
    {"SaldoDasContas",
     "11_saldo.sql",
     11,
     {QStringLiteral("########## => VERIFICANDO SALDO DAS CONTAS CORRENTES"), QStringLiteral(" "),
      QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"20/03/2014") + kBoletim}},
    // The opening balances of 1 January are not compared; the same difference on the 2nd is.
    {"SaldoEmJaneiro",
     "11_saldo_janeiro.sql",
     11,
     {QStringLiteral("########## => VERIFICANDO SALDO DAS CONTAS CORRENTES"), QStringLiteral(" "),
      QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"02/01/2014") + kBoletim},
     1},
    // An amount given back counts on both sides of the day, so the day balances.
    {"SaldoComDevolucao", "11_saldo_devolucao.sql", 0, {}},
    {"SaldoDaTransferencia",
     "11_saldo_transferencia.sql",
     11,
     {QStringLiteral("########## => VERIFICANDO SALDO DAS CONTAS CORRENTES"), QStringLiteral(" "),
      QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"01/03/2014") + kBoletim,
      QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"22/03/2014") + kBoletim,
      QStringLiteral("Erro de Saldo de Conta Corrente na Data: \"31/03/2014") + kBoletim}},
    {"UnidadesDeMedida",
     "12_unidades.sql",
     12,
     {QStringLiteral("########## => UNIDADE DE MEDIDA - Verificação da Unidade de Medida..."),
      QStringLiteral(" "),
      QStringLiteral(
          "Atenção! Existe no Cadastro de Unidade de Medida, itens sem código do TCE configurado para "
          "geração dos arquivos."),
      QStringLiteral("Corrigir em Compras > Cadastros > Produtos > Cadastro de Unidades de Medida"),
      QStringLiteral("Unidade de Medida: XYZ - Coisa")}},
    {"FonteDeRecurso",
     "13_fonte.sql",
     13,
     {QStringLiteral("########## => DESPESAS - Verificação da Fonte de Recurso..."), QStringLiteral(" "),
      QStringLiteral(
          "Atenção! Existe Despesa com a configuração da Fonte de Recurso divergente com o orçamento."),
      QStringLiteral("Corrigir em VORNIS > Despesa > Fichas da Despesa > Manutenção de Ficha."),
      QStringLiteral("Ficha: 2 - 0101"), QStringLiteral("Ficha: 9 - 0100")}},
    {"Fechamento",
     "14_fechamento.sql",
     14,
     {QStringLiteral("########## => FECHAMENTO - Verificação de Fechamento..."), QStringLiteral(" "),
      QStringLiteral("Atenção! Não foi realizado nenhum fechamento mensal nesta Entidade. Acione em VORNIS > "
                     "Diário / Razão")}},
};

class AnaliseCaso : public ::testing::TestWithParam<Caso> {};

TEST_P(AnaliseCaso, ReportsExactlyItsLines) {
    const Caso& caso = GetParam();
    // A fresh database per case, so one fixture's data never reaches another case.
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    db.runFixture(QStringLiteral("analysis/") + QString::fromLatin1(caso.fixture));
    RunContext ctx = contexto(caso.mes);
    ctx.options.cnpjCpf = caso.cnpjCpf;
    ctx.options.fornecedorContrato = caso.fornecedorContrato;

    const AnaliseResultado result = analisarMes(ctx, db.connection());

    // Numero 0 means the check must stay silent: encontrou() is false, and the memo is printed if
    // it is not.
    if (caso.numero == 0) {
        EXPECT_FALSE(result.encontrou()) << result.memo().join(u'\n').toStdString();
        return;
    }
    // ASSERT rather than EXPECT because the lines below index verificacoes[0]; a second check
    // reporting also fails here, since each fixture must break only what its own check reads.
    ASSERT_EQ(result.verificacoes.size(), 1) << result.memo().join(u'\n').toStdString();
    EXPECT_EQ(result.verificacoes[0].numero, caso.numero);
    EXPECT_EQ(result.verificacoes[0].linhas, caso.linhas);
    // The memo wraps a check's lines in a blank line before and after: for Vigencia that is " ",
    // header, " ", the CT-3 line, " ", five entries.
    QStringList memo{QStringLiteral(" ")};
    memo << caso.linhas << QStringLiteral(" ");
    EXPECT_EQ(result.memo(), memo);
}

// Names each instance after its case, as in
// Verificacoes/AnaliseCaso.ReportsExactlyItsLines/Vigencia, so the names must stay unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Verificacoes, AnaliseCaso, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nome); });

// The fixtures are loaded with check 14's first, yet the memo lists check 6 first: the order
// follows the checks, not the data; where two blocks meet, the closing blank of one and the
// opening blank of the next stand side by side.
TEST(AnaliseMensal, ChecksKeepTheirOrderInTheMemo) {
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    db.runFixture(QStringLiteral("analysis/14_fechamento.sql"));
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    const AnaliseResultado result = analisarMes(contexto(), db.connection());
    EXPECT_EQ(
        result.memo(),
        (QStringList{
            QStringLiteral(" "),
            QStringLiteral("########## => CONTRATOS - Verificação da Data de Vigência..."),
            QStringLiteral(" "),
            QStringLiteral("Contrato: CT-3 com a Data Inicial maior que a Data Final da Vigência."),
            QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral("########## => FECHAMENTO - Verificação de Fechamento..."), QStringLiteral(" "),
            QStringLiteral("Atenção! Não foi realizado nenhum fechamento mensal nesta Entidade. Acione "
                           "em VORNIS > Diário / Razão"),
            QStringLiteral(" ")}));
}

// Units without a court code get one during the analysis and raise no finding; MT keeps its own
// 99, and the expectations give 'm' (described 'Mês') the code of 'M' (Metro), not that of 'MES'.
TEST(AnaliseMensal, UnitsOfMeasureGetTheirCourtCodeAndKeepAnExistingOne) {
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    db.run(QStringLiteral(
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('MES', 'mês', NULL);"
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('m', 'Mês', NULL);"
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('M', 'Metro', NULL);"
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('MT', 'METRO', '99');"
        "INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, TCEMT_COD) VALUES ('CC', 'Centímetro Cúbico', NULL);"
        "COMMIT;"));
    const AnaliseResultado result = analisarMes(contexto(), db.connection());
    EXPECT_FALSE(result.encontrou()) << result.memo().join(u'\n').toStdString();
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("MES")), QStringLiteral("53"));
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("m")), QStringLiteral("11"));
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("M")), QStringLiteral("11"));
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("MT")), QStringLiteral("99"));
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("CC")), QStringLiteral("15"));
}

TEST(AnaliseMensal, TheFillOfUnitsStaysWhenALaterCheckFails) {
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    db.runFixture(QStringLiteral("analysis/12_unidades.sql"));
    // Check 13 reads DESORC: without it the analysis ends with a database error after check 12.
    db.run(QStringLiteral("DROP TABLE DESORC;"));
    EXPECT_THROW(analisarMes(contexto(), db.connection()), karvo::db::Error);
    // KG still has its code after the error, so the fill made by check 12 is not undone when a
    // later check fails.
    EXPECT_EQ(unidadeMedida(db, QStringLiteral("KG")), QStringLiteral("21"));
}

// Progress before each check and at the end; a "no" from the progress stops the analysis before the
// next check: the checks after it do not run (the units of measure keep no code) and the result says
// it was cancelled.
TEST(AnaliseMensal, ReportsProgressAndStopsWhenCancelled) {
    // The contract and unit fixtures give findings to checks 6 and 12, so there is data both
    // before and after the point where the last part cancels.
    TestDatabase db({}, {QStringLiteral("analysis/base.sql")});
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    db.runFixture(QStringLiteral("analysis/12_unidades.sql"));
    // One progress call: the checks done so far, the total, and the header of the check about to
    // run (empty at the end).
    struct Passo {
        int feitas, total;
        QString proxima;
    };
    QList<Passo> passos;
    const AnaliseResultado inteira =
        analisarMes(contexto(), db.connection(), [&](int f, int t, const QString& p) {
            passos << Passo{f, t, p};
            return true;
        });
    EXPECT_FALSE(inteira.cancelada);
    ASSERT_EQ(passos.size(), 15);  // fourteen checks with both options, then the end
    for (int i = 0; i < passos.size(); ++i) {
        // The done count rises by one per call from 0 to 14 while the total stays 14, so the last
        // call reports every check done.
        EXPECT_EQ(passos[i].feitas, i);
        EXPECT_EQ(passos[i].total, 14);
    }
    EXPECT_EQ(passos[0].proxima, QStringLiteral("########## => VERIFICANDO CPF/CNPJ DOS FORNECEDORES"));
    EXPECT_EQ(passos[13].proxima, QStringLiteral("########## => FECHAMENTO - Verificação de Fechamento..."));
    EXPECT_TRUE(passos[14].proxima.isEmpty());

    // Without the options the run makes twelve checks.
    RunContext semOpcoes = contexto();
    // Turning both options off drops the supplier document check and the contract supplier check,
    // the two that the SemValidar cases silence, so the total falls from 14 to 12.
    semOpcoes.options.cnpjCpf = false;
    semOpcoes.options.fornecedorContrato = false;
    int total = 0;
    analisarMes(semOpcoes, db.connection(), [&](int, int t, const QString&) {
        total = t;
        return true;
    });
    EXPECT_EQ(total, 12);

    // A fresh database: cancelled while check 7 (after the contract dates) is about to run.
    TestDatabase outra({}, {QStringLiteral("analysis/base.sql")});
    // A fresh database is needed because the full run above already gave KG its code, which would
    // hide that check 12 never ran.
    outra.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    outra.runFixture(QStringLiteral("analysis/12_unidades.sql"));
    int chamadas = 0;
    const AnaliseResultado parada =
        analisarMes(contexto(), outra.connection(), [&](int f, int, const QString&) {
            ++chamadas;
            // True for done counts 0 to 5 and false at 6: the seventh call stops the analysis
            // before check 7, so chamadas is 7 and checks 7 to 14 never run.
            return f < 6;
        });
    EXPECT_TRUE(parada.cancelada);
    EXPECT_EQ(chamadas, 7);
    EXPECT_TRUE(parada.linhas(12).isEmpty());
    EXPECT_TRUE(unidadeMedida(outra, QStringLiteral("KG")).isEmpty());  // check 12 never ran
}

// The hook of driver step 16.
class AnaliseHookTest : public ::testing::Test {
  protected:
    // Each test gets its own database, folders and recording observer.
    TestDatabase db{{}, {QStringLiteral("analysis/base.sql")}};
    test::Folders folders;
    test::RecordingObserver observer;
};

// On a clean month ANALISAR returns false so the run goes on, the show callback is never called,
// and no message reaches the observer.
TEST_F(AnaliseHookTest, CleanMonthLetsTheRunGoOnWithoutShowingAnything) {
    int shown = 0;
    RunHooks hooks;
    GenerationLog log;
    GenerationRun run(test::environment(db.connection(), folders), observer, hooks, log);
    run.context() = contexto();
    AnaliseMensal analise([&](GenerationRun&, const AnaliseResultado&) { ++shown; });
    EXPECT_FALSE(analise.ANALISAR(run));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(observer.messages.isEmpty());
}

TEST_F(AnaliseHookTest, FindingsAreShownOnceAndEndTheRun) {
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    QStringList memo;
    RunHooks hooks;
    GenerationLog log;
    GenerationRun run(test::environment(db.connection(), folders), observer, hooks, log);
    run.context() = contexto();
    // The show callback collects the memo; ANALISAR returns true when the month has findings, and
    // the memo arrives once with five entries, the CT-3 line at index 3.
    AnaliseMensal analise([&](GenerationRun&, const AnaliseResultado& r) { memo << r.memo(); });
    EXPECT_TRUE(analise.ANALISAR(run));
    EXPECT_EQ(memo.size(), 5);
    EXPECT_EQ(memo.value(3),
              QStringLiteral("Contrato: CT-3 com a Data Inicial maior que a Data Final da Vigência."));
    EXPECT_TRUE(log.isEmpty());  // findings never go to the generation log
}

// Through the driver with only the analysis hook: the missing monthly closing stops the run before
// the BALANCETE folder is made, and the last message is the analysis box holding that finding.
TEST_F(AnaliseHookTest, MonthlyRunWithFindingsStopsBeforeTheFolder) {
    db.runFixture(QStringLiteral("analysis/14_fechamento.sql"));
    RunHooks hooks;
    hooks.analysis = std::make_unique<AnaliseMensal>();
    Driver driver(test::environment(db.connection(), folders), observer, std::move(hooks));
    const RunOutcome outcome = driver.BtnConfirmaClick(test::monthlyRequest(folders.output()));
    EXPECT_EQ(outcome.status, RunOutcome::Status::Stopped);
    EXPECT_FALSE(QDir(folders.output() + QStringLiteral("/BALANCETE")).exists());
    ASSERT_FALSE(observer.messages.isEmpty());
    EXPECT_EQ(observer.messages.last().caption, QStringLiteral("Análise de Inconsistências"));
    EXPECT_TRUE(observer.messages.last().text.contains(
        QStringLiteral("Atenção! Não foi realizado nenhum fechamento mensal nesta Entidade.")));
}

// "Fechar" pressed while the month is analysed: the run stops before the folder, says that the
// analysis was cancelled and shows none of its findings as the month's analysis.
TEST_F(AnaliseHookTest, FecharDuringTheAnalysisCancelsItAndTheRunSaysSo) {
    db.runFixture(QStringLiteral("analysis/06_vigencia.sql"));
    db.runFixture(QStringLiteral("analysis/14_fechamento.sql"));
    int shown = 0;
    RunHooks hooks;
    GenerationLog log;
    QList<int> progresso;
    // A local observer that records each partial progress value and presses "Fechar" through
    // requestClose when the value reaches 8; its run pointer is set after the run is built,
    // because the run takes the observer in its constructor.
    struct Observador : test::RecordingObserver {
        QList<int>* valores = nullptr;
        GenerationRun* run = nullptr;
        void partialProgress(int value, int) override {
            *valores << value;
            if (value == 8)
                run->requestClose();
        }
    } observador;
    observador.valores = &progresso;
    GenerationRun vigiada(test::environment(db.connection(), folders), observador, hooks, log);
    vigiada.context() = contexto();
    observador.run = &vigiada;
    AnaliseMensal analise([&](GenerationRun&, const AnaliseResultado&) { ++shown; });
    EXPECT_TRUE(analise.ANALISAR(vigiada));
    // Progress goes from 0 to 8 and no further: the close asked at 8 takes effect before another
    // check starts.
    EXPECT_EQ(progresso, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(analise.ultimoResultado().cancelada);
    EXPECT_EQ(shown, 0);
    // The only message is the cancel text under the analysis caption; findings made before the
    // close are not shown.
    ASSERT_EQ(observador.messages.size(), 1);
    EXPECT_EQ(observador.messages[0].caption, QStringLiteral("Análise de Inconsistências"));
    EXPECT_EQ(observador.messages[0].text, analiseCanceladaTexto());
}

// A clean month lets the driver complete and create the BALANCETE folder.
TEST_F(AnaliseHookTest, MonthlyRunOfACleanMonthGoesOn) {
    RunHooks hooks;
    hooks.analysis = std::make_unique<AnaliseMensal>();
    Driver driver(test::environment(db.connection(), folders), observer, std::move(hooks));
    const RunOutcome outcome = driver.BtnConfirmaClick(test::monthlyRequest(folders.output()));
    EXPECT_EQ(outcome.status, RunOutcome::Status::Completed);
    EXPECT_TRUE(QDir(folders.output() + QStringLiteral("/BALANCETE")).exists());
}

// The demo's own monthly request with both the adjustments and the analysis hooks must complete;
// on failure every observer message is printed, joined by "|".
TEST(AnaliseMensalDemo, DemoMonthlyRunWithAdjustmentsAndAnalysisGoesOn) {
    TestDatabase db({QStringLiteral("db/demo")});
    test::Folders folders;
    test::RecordingObserver observer;
    RunHooks hooks;
    hooks.adjustments = std::make_unique<AjustesPreGeracao>();
    hooks.analysis = std::make_unique<AnaliseMensal>();
    Driver driver(test::environment(db.connection(), folders), observer, std::move(hooks));
    RunRequest request = test::demoMonthlyRequest(folders.output());
    EXPECT_EQ(driver.BtnConfirmaClick(request).status, RunOutcome::Status::Completed)
        << observer.messageTexts().join(u'|').toStdString();
}

}  // namespace
