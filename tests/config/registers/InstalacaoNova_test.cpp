// A fresh installation of the demo municipality configured through the windows as a user would:
// the municipality and its organ file, each entity's organ, the revenue rubrics, the sendings of the
// months before the one to generate, a decree. Afterwards the generator's configuration checks pass.
#include "../ConfigFixture.h"
#include "config/codes/UConfigReceita.h"
#include "config/registers/TipoOrgao.h"
#include "config/registers/UCadDecretoPregao.h"
#include "config/registers/UCadTceEnvio.h"
#include "config/registers/UEntidade.h"
#include "config/registers/UMunicipio.h"
#include "forms/DateEdit.h"
#include "generator/checks/VerificacoesPreGeracao.h"
#include "generator/engine/GenerationLog.h"
#include "generator/engine/GenerationRun.h"
#include "generator/engine/RunHooks.h"
#include "generator/validators/TabelasTce.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using namespace karvo::generator;
using karvo::ui::MessageBox;

namespace {

class InstalacaoNovaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts from the database of a fresh installation, loaded from this SQL
        // fixture.
        inst.db().runFixture("config/instalacao_nova.sql");
        // IndiceComboMun is static, so it is reset here; otherwise a value left by one test would
        // carry into the next.
        TFrmMunicipio::IndiceComboMun = 0;
    }

    // The configuration checks of a monthly run of March 2014 for the city hall, as the driver runs
    // them: the checks that stop the run, then the ones it logs (a logged error stops it too, with
    // "Existem Configurações Inválidas!"), and the organ lookup of the organ file.
    struct Verificacao {
        // Set when a stopping check returns a message; verificacoes then returns at once, so erros
        // stays 0 and registrados stays empty.
        std::optional<RunMessage> parada;
        // Read from ErrosGeral after the logged checks and the organ lookup have both run.
        int erros = 0;
        // The description of every row the run logged, in log order.
        QStringList registrados;
    };
    // Builds a new GenerationRun on each call, so the calls before and after the windows are two
    // independent runs over the same database.
    Verificacao verificacoes() {
        // The run works on the installation's own connection and folders, and writes its output
        // into the temporary directory.
        RunEnvironment env;
        env.connection = &inst.db().connection();
        env.programFolder = saida.path();
        env.dataFolder = inst.dados();
        env.tableFolder = inst.tabelas();
        env.login = QStringLiteral("operador");
        RunObserver observer;
        RunHooks hooks;
        GenerationLog log;
        GenerationRun run(env, observer, hooks, log);
        RunContext& c = run.context();
        c.kind = RunKind::Monthly;
        c.codEntidade = 1;
        // mesAno is the month followed by the last two digits of exerc: "03" and "2014" give
        // "0314".
        c.mes = QStringLiteral("03");
        c.exerc = QStringLiteral("2014");
        c.mesAno = QStringLiteral("0314");
        c.dataIni = QDate(2014, 3, 1);
        c.dataFim = QDate(2014, 3, 31);
        // Read from CADCLI rather than fixed, so the second call sees the municipality that
        // municipio() saved.
        c.codMunic = inst.scalar("SELECT COD_MUNIC FROM CADCLI").toString();
        c.contaTce = inst.scalar("SELECT CONTATCE FROM CADCLI").toString().trimmed();
        c.uf = QStringLiteral("MS");
        c.entityText = QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL");
        c.entidadeEscolhida = 1;
        VerificacoesPreGeracao checks;
        Verificacao v;
        v.parada = checks.stopChecks(run);
        // A stopping check ends the run as the driver does, so logChecks and the organ lookup are
        // skipped.
        if (v.parada)
            return v;
        checks.logChecks(run);
        // The organ lookup runs only when an organ-type file is present in the data folder; the
        // first test asserts that it is absent at the start.
        if (existeTipoOrgao(inst.dados())) {
            for (const int empresa : {1, 2}) {
                const QString codAudesp =
                    inst.scalar("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?", {empresa}).toString();
                const QString tipo =
                    inst.scalar("SELECT TIPO_TCE FROM TABEMPRESA WHERE EMPRESA = ?", {empresa}).toString();
                // Looks up each entity's organ from its CODAUDESP and TIPO_TCE; a failed lookup
                // counts toward ErrosGeral.
                tabelasTce(run).BuscaOrgao(run, QString::number(empresa), codAudesp, tipo);
            }
        }
        v.erros = run.ErrosGeral();
        for (const LogRow& r : log.rows())
            v.registrados << r.descricao;
        return v;
    }

    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the organ
    // list is loaded on activation: two organs for the demo municipality.
    void municipio() {
        TFrmMunicipio w(*inst.dm);
        w.show();
        ASSERT_TRUE(w.ComboMUN->isEnabled());
        ASSERT_EQ(w.ComboMUN->itemText(0), QStringLiteral("12 - VALE DO SOL"));
        w.ComboMUN->setCurrentIndex(0);
        emit w.ComboMUN->activated(0);
        EXPECT_EQ(w.orgaos().recordCount(), 2);
        w.BtnFechar->click();
    }

    // Makes the grid row whose EMPRESA matches current, then opens it for change; a missing entity
    // leaves the current row as it was.
    void orgaoDaEntidade(TFrmEntidade& w, int empresa, const QString& orgao) {
        dataset::DataSet& e = inst.dm->CdsEntidade();
        for (int row = 0; row < e.recordCount(); ++row)
            if (e.valueAt(row, e.fieldIndex("EMPRESA")).toInt() == empresa)
                w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, 0));
        w.BtnAlterar->click();
        // Every item that starts with the prefix is activated, so the last match wins; the " - "
        // in the prefix keeps "1 - " from matching "10 - ".
        for (int i = 0; i < w.CbEnt->count(); ++i) {
            if (w.CbEnt->itemText(i).startsWith(orgao)) {
                w.CbEnt->setCurrentIndex(i);
                emit w.CbEnt->activated(i);
            }
        }
        // The combo's exit handler is called directly, since no focus change happens in the test.
        w.CbEntExit();
        w.BtnConfirma->click();
        EXPECT_FALSE(w.emEdicao());
    }

    // Entity 1 gets organ 1 and entity 2 gets organ 2; the main test later checks that CODAUDESP,
    // TIPO_TCE and COD_UNID all equal EMPRESA for both entities.
    void entidades() {
        TFrmEntidade w(*inst.dm);
        w.show();
        ASSERT_TRUE(w.isVisible());
        orgaoDaEntidade(w, 1, QStringLiteral("1 - "));
        orgaoDaEntidade(w, 2, QStringLiteral("2 - "));
        w.BtnFechar->click();
    }

    void receitas() {
        TFrmConfigReceita w(*inst.dm);
        w.show();
        // The first opening proposed the rubric of ficha 1; ficha 2 is chosen in the pick list.
        ASSERT_TRUE(w.CdsConfigRec().locate("FICHA", {2}));
        w.DbgFichas->showCurrentRow();
        // Delete is sent to ficha 2's row and F3 opens the pick list for it.
        QTest::keyClick(w.DbgFichas, Qt::Key_Delete);
        QTest::keyClick(w.DbgFichas, Qt::Key_F3);
        TFrmPesqReceitasTCE* p = w.pesquisa();
        ASSERT_NE(p, nullptr);
        // The filter must leave exactly one rubric, so Return on the current row picks that one.
        p->EdPesquisa->setText(QStringLiteral("cota-parte"));
        ASSERT_EQ(p->receitas().recordCount(), 1);
        p->DBREC->showCurrentRow();
        QTest::keyClick(p->DBREC, Qt::Key_Return);
        // The demo's FUNDEB deduction (ficha 21) has no proposal: it is chosen in the pick list too.
        ASSERT_TRUE(w.CdsConfigRec().locate("FICHA", {21}));
        w.DbgFichas->showCurrentRow();
        QTest::keyClick(w.DbgFichas, Qt::Key_F3);
        p = w.pesquisa();
        ASSERT_NE(p, nullptr);
        p->EdPesquisa->setText(QStringLiteral("fundeb"));
        ASSERT_EQ(p->receitas().recordCount(), 1);
        p->DBREC->showCurrentRow();
        QTest::keyClick(p->DBREC, Qt::Key_Return);
        w.BtnConfirma->click();
        w.BtnFechar->click();
    }

    // Dates are typed as the digits ddMMyyyy: "10022014" is 10 February 2014.
    void envio(TFrmCadTceEnvio& w, const QString& mes, const QString& data) {
        w.BtnInserir->click();
        QTest::keyClicks(w.DbMes, mes);
        QTest::keyClicks(w.DbDtEnvio->edit(), data);
        w.BtnOk->click();
        EXPECT_FALSE(w.emEdicao());
    }

    void envios() {
        TFrmCadTceEnvio w(*inst.dm);
        w.show();
        w.ComboTipoENT->setCurrentIndex(0);
        emit w.ComboTipoENT->activated(0);
        // Sendings for January and February, the months before March that verificacoes checks.
        envio(w, QStringLiteral("1"), QStringLiteral("10022014"));
        envio(w, QStringLiteral("2"), QStringLiteral("10032014"));
        EXPECT_EQ(w.pnMsg->text(), QStringLiteral(".: 2 Registros encontrados."));
        w.BtnVoltar->click();
    }

    void decreto() {
        TFrmCadDecretoPregao w(*inst.dm);
        w.show();
        w.BtnIncluir->click();
        QTest::keyClicks(w.DbEmpresa, QStringLiteral("1"));
        QTest::keyClicks(w.DbNumero, QStringLiteral("1520"));
        // Type item 1 is stored as TIPO '2', as the main test's query expects.
        w.DbTipo->setCurrentIndex(1);
        emit w.DbTipo->activated(1);
        QTest::keyClicks(w.DbDataEmissao->edit(), QStringLiteral("05032014"));
        QTest::keyClicks(w.DbDataPublicacao->edit(), QStringLiteral("06032014"));
        w.BtnConfirma->click();
        w.BtnFechar->click();
    }

    test::Instalacao inst;
    // Used as the run's program folder, so its output stays out of the installation.
    QTemporaryDir saida;
    // Records the text of every message box shown, which the main test compares at the end.
    MessageBox::Recorder boxes;
};

TEST_F(InstalacaoNovaTest, AfterTheConfigurationWindowsTheConfigurationChecksPass) {
    // With no organ file, the first call to verificacoes skips the organ lookup.
    ASSERT_FALSE(existeTipoOrgao(inst.dados()));
    const Verificacao antes = verificacoes();
    ASSERT_TRUE(antes.parada.has_value());
    EXPECT_TRUE(antes.parada->text.startsWith(QStringLiteral("Existe entidade sem código configurado")));

    // The windows run in this order: municipality, entities, rubrics, sendings, decree.
    municipio();
    entidades();
    receitas();
    envios();
    decreto();

    // Only the municipality window's first-use question was asked.
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("Escolha um Municipio para listar as Opções ja cadastradas!"),
                           QStringLiteral("Salvo com sucesso!")}));
    // 12 comes from the first combo item, "12 - VALE DO SOL".
    EXPECT_EQ(inst.scalar("SELECT COD_MUNIC FROM CADCLI").toInt(), 12);
    EXPECT_EQ(
        inst.scalar("SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP = EMPRESA AND TIPO_TCE = EMPRESA AND "
                    "COD_UNID = CODAUDESP")
            .toInt(),
        2);
    EXPECT_EQ(inst.scalar("SELECT COD_MS FROM RECDIS WHERE FICHA = 1").toString(),
              QStringLiteral("11120200"));
    EXPECT_EQ(inst.scalar("SELECT COD_MS FROM RECDIS WHERE FICHA = 2").toString(),
              QStringLiteral("17210102"));
    EXPECT_EQ(
        inst.scalar("SELECT COUNT(*) FROM TCE_ENVIO WHERE UF = 'MS' AND EMPRESA = 1 AND ANO = 2014").toInt(),
        2);
    EXPECT_EQ(
        inst.scalar(
                "SELECT COUNT(*) FROM CADDECRETOPREGAO WHERE EMPRESA = 1 AND TIPO = '2' AND NUMERO = 1520")
            .toInt(),
        1);

    const Verificacao depois = verificacoes();
    // The streamed text is evaluated only when the assertion fails, that is, only when parada
    // holds a value.
    ASSERT_FALSE(depois.parada.has_value()) << depois.parada->text.toStdString();
    EXPECT_EQ(depois.erros, 0);
    EXPECT_TRUE(depois.registrados.isEmpty()) << depois.registrados.join(u'|').toStdString();
}

// Municipality, entities and rubrics are configured but no sending is recorded, so the run stops
// on February's missing sending.
TEST_F(InstalacaoNovaTest, WithoutThePreviousMonthsSendingTheRunStops) {
    municipio();
    entidades();
    receitas();
    const Verificacao resultado = verificacoes();
    ASSERT_TRUE(resultado.parada.has_value());
    EXPECT_TRUE(resultado.parada->text.startsWith(
        QStringLiteral("Não existe registro de controle do envio do mês anterior")))
        << resultado.parada->text.toStdString();
}

}  // namespace
