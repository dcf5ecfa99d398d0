// Bidding completion of unenforceable commitments and the bidding search: the process number's
// normalisation, every search filter (a quote or a percent sign searched as typed), the choice
// filling the commitment's bidding columns, a cancelled search, and a refused save.
#include "config/codes/UCompletarLicitacao.h"
#include "../ConfigFixture.h"
#include "config/lookups/PesqLicita.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Two more biddings beside the demo's 000012/14: one of 2013 without an integrated bidding, one of
// 2009 still open.
const char* const kLicitacoes =
    "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, MODLIC, LICITACAO, OBS) VALUES (2, "
    "NULL, 2, "
    "'000020/13', 'DI01', '7', 'PAPEL 100% RECICLADO');"
    "INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, PROCESSO, LICIT, COMP) VALUES (16, 1, '000045/09', "
    "'ADM''9', "
    "'PREGÃO PRESENCIAL', '1');"
    "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, PROCLIC, MODLIC, LICITACAO, OBS) VALUES (3, 16, "
    "1, "
    "'000045/09', 'PP01', '2', 'CAIXA D''ÁGUA');";

// The cases expect underscores of the mask to be ignored and the digits padded to six, a missing
// year to take the last two digits of the second argument and a one-digit year to be padded, so
// "1_2___/15" gives 000012/15 and "45____/9_" gives 000045/09; an empty mask or text comes back as
// it was, and a year with no number gives nullopt.
TEST(NormalizaProcesso, NumberAndYearAreWrittenInFull) {
    struct Caso {
        QString digitado, mexer;
        std::optional<QString> esperado;
    };
    for (const Caso& c : {Caso{"123___/__", "2017", "000123/17"}, Caso{"45____/9_", "2017", "000045/09"},
                          Caso{"12", "2014", "000012/14"}, Caso{"000012/14", "2017", "000012/14"},
                          Caso{"1_2___/15", "2014", "000012/15"}, Caso{"______/__", "2014", "______/__"},
                          Caso{"", "2014", ""}, Caso{"______/16", "2014", std::nullopt}}) {
        EXPECT_EQ(normalizaProcesso(c.digitado, c.mexer), c.esperado) << c.digitado.toStdString();
    }
    // An unknown modality code gives an empty name, and an empty name gives an empty code.
    EXPECT_EQ(nomeModalidade("IN01"), QStringLiteral("INEXIGIBILIDADE"));
    EXPECT_EQ(nomeModalidade("XX01"), QString());
    EXPECT_EQ(codigoModalidade(QStringLiteral("PREGÃO ELETRÔNICO")), QStringLiteral("PE01"));
    EXPECT_EQ(codigoModalidade(QString()), QString());
}

class PesquisaTest : public ::testing::Test {
  protected:
    // The two extra biddings are inserted before the search window opens, so its first load lists
    // four.
    void SetUp() override {
        inst.run(kLicitacoes);
        w = std::make_unique<TFrmPesqLicita>(*inst.dm);
        w->show();
    }
    // The list keeps the query's row order, so comparisons also check the order.
    QStringList processos() {
        QStringList p;
        dataset::DataSet& q = w->Query1();
        for (int row = 0; row < q.recordCount(); ++row)
            p << q.valueAt(row, q.fieldIndex("PROCLIC")).toString();
        return p;
    }
    // Every filter is reset: the line edits are cleared and both combos are put on their last
    // item, which leaves the list unfiltered, as the single-filter cases show.
    void limpa() {
        for (QLineEdit* e :
             {w->edtlicitacao, w->edAno, w->editempresa, w->edModalidade, w->edProcAdm, w->edDesc})
            e->clear();
        w->cboModalidade->setCurrentIndex(w->cboModalidade->count() - 1);
        w->cboSituacao->setCurrentIndex(w->cboSituacao->count() - 1);
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmPesqLicita> w;
};

// The rows come ordered by year and then number: 09, 13, 14, 14.
TEST_F(PesquisaTest, OpeningListsEveryBiddingByYearAndNumber) {
    // 000077/14 is the chamber's invitation of April, closed without an integrated bidding.
    EXPECT_EQ(processos(), (QStringList{"000045/09", "000020/13", "000012/14", "000077/14"}));
    EXPECT_EQ(w->StatusBar->text(), QStringLiteral(" Registro 1 de 4"));
    dataset::DataSet& q = w->Query1();
    ASSERT_TRUE(q.locate("NLICITACAO", {1}));
    EXPECT_EQ(q.asString("MODALIDADE"), QStringLiteral("INEXIGIBILIDADE"));
    EXPECT_EQ(q.asString("SITUACAO").trimmed(), QStringLiteral("ENCERRADA"));
    EXPECT_EQ(q.asString("NUMLIC_INTEG"), QStringLiteral("000012/14"));
    ASSERT_TRUE(q.locate("NLICITACAO", {2}));
    EXPECT_EQ(q.asString("SITUACAO").trimmed(), QStringLiteral("ENCERRADA"));
    EXPECT_EQ(q.asString("ANO"), QStringLiteral("13"));
    EXPECT_EQ(q.asString("NUMERO"), QStringLiteral("000020"));
    ASSERT_TRUE(q.locate("NLICITACAO", {3}));
    EXPECT_EQ(q.asString("SITUACAO").trimmed(), QStringLiteral("ABERTA"));
    EXPECT_EQ(q.asString("OBS"), QStringLiteral("CAIXA D'ÁGUA"));
    // The colour of each situation.
    EXPECT_EQ(w->Grade->cellColors(0, 0, false).text, QColor(Qt::black));
    EXPECT_EQ(w->Grade->cellColors(1, 0, false).text, QColor(0, 0, 0x80));
    // Moving to the last record updates the status bar.
    w->BtnUltimo->click();
    EXPECT_EQ(w->StatusBar->text(), QStringLiteral(" Registro 4 de 4"));
}

TEST_F(PesquisaTest, EachFilterNarrowsTheListAndTakesItsValueAsTyped) {
    struct Caso {
        const char* nome;
        std::function<void()> filtra;
        QStringList esperado;
    };
    // A quote, a percent sign and an underscore are matched literally: "%" finds only the object
    // with "100%" and "_" finds nothing; a year matches only with four digits.
    const Caso casos[] = {
        {"process number", [this] { QTest::keyClicks(w->edtlicitacao, "12"); }, {"000012/14"}},
        {"year 2016 form", [this] { w->edAno->setText("2013"); }, {"000020/13"}},
        {"a two-digit year matches nothing", [this] { w->edAno->setText("13"); }, {}},
        {"modality",
         [this] { w->cboModalidade->setCurrentText(QStringLiteral("PREGÃO PRESENCIAL")); },
         {"000045/09"}},
        {"number within the modality", [this] { w->edModalidade->setText(" 7 "); }, {"000020/13"}},
        {"entity", [this] { w->editempresa->setText("1"); }, {"000045/09", "000012/14"}},
        {"administrative process with a quote", [this] { w->edProcAdm->setText("ADM'9"); }, {"000045/09"}},
        {"object with a quote", [this] { w->edDesc->setText("D'Á"); }, {"000045/09"}},
        {"object with a percent sign", [this] { w->edDesc->setText("100%"); }, {"000020/13"}},
        {"a percent sign is no wildcard", [this] { w->edDesc->setText("%"); }, {"000020/13"}},
        {"an underscore is no wildcard", [this] { w->edDesc->setText("_"); }, {}},
        {"a quote in the number within the modality", [this] { w->edModalidade->setText("7'"); }, {}},
        {"a quote in the year", [this] { w->edAno->setText("20'3"); }, {}},
        {"closed: also those without an integrated bidding",
         [this] { w->cboSituacao->setCurrentText("ENCERRADA"); },
         {"000020/13", "000012/14", "000077/14"}},
        {"open", [this] { w->cboSituacao->setCurrentText("ABERTA"); }, {"000045/09"}},
        {"annulled", [this] { w->cboSituacao->setCurrentText("ANULADA"); }, {}},
    };
    // Each case starts from limpa, so only its own filter applies, and no search may raise a box.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        c.filtra();
        w->BtnPesquisaClick();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(processos(), c.esperado);
    }
}

// Leaving the field with "45" fills the number to six digits and takes the installation's year,
// 14.
TEST_F(PesquisaTest, TheProcessNumberIsNormalisedOnLeavingAndAYearWithoutNumberIsRefused) {
    limpa();
    QTest::keyClicks(w->edtlicitacao, "45");
    EXPECT_TRUE(w->edtlicitacaoExit());
    EXPECT_EQ(w->edtlicitacao->text(), QStringLiteral("000045/14"));
    limpa();
    // Typing at position 7 puts 13 in the year part only, so a year with no number is refused with
    // one box and the list stays as it was.
    w->edtlicitacao->setCursorPosition(7);
    QTest::keyClicks(w->edtlicitacao, "13");
    const QStringList antes = processos();
    w->BtnPesquisaClick();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(processos(), antes);
}

class CompletarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.run(kLicitacoes);
        w = std::make_unique<TFrmCompletarLicitacao>(*inst.dm);
        w->show();
    }
    // Lista is called after both combos are set; index -1 means no entity.
    void escolhe(int entidade, int mes) {
        w->ComboTipoENT->setCurrentIndex(entidade);
        w->ComboMes->setCurrentIndex(mes);
        w->Lista();
    }
    QString despes(const QString& coluna) {
        // 5001 is the commitment that escolhe(0, 4) lists.
        return inst.scalar("SELECT " + coluna + " FROM DESPES WHERE PKEMP = 5001").toString();
    }
    // The search chooses the bidding of NLICITACAO `n`, or is cancelled (0).
    void escolheNaPesquisa(int n) {
        // The search dialog is replaced by a callback that runs the search and returns Accepted
        // only when it located the row, leaving that row current for the window to take.
        w->setMostraPesquisa([n](TFrmPesqLicita& p) {
            p.BtnPesquisaClick();
            if (n == 0 || !p.Query1().locate("NLICITACAO", {n}))
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCompletarLicitacao> w;
};

// Alterar with no open list only reports that there are no records to change.
TEST_F(CompletarTest, OpensWithNoEntityAndJanuaryAndNoList) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TCE - MS"));
    EXPECT_EQ(w->ComboTipoENT->currentIndex(), -1);
    EXPECT_EQ(w->ComboMes->currentText(), QStringLiteral("01 - JANEIRO"));
    EXPECT_EQ(w->ComboMes->itemText(2), QStringLiteral("03 - MARÇO"));
    EXPECT_FALSE(w->Cds().isActive());
    EXPECT_FALSE(w->PainelDados->isEnabled());
    EXPECT_FALSE(w->BtnConfirma->isEnabled());
    w->BtnAlterarClick();
    EXPECT_EQ(boxes.texts(), QStringList{"Não há Registros para Alterar!"});
}

// Only the fifth month of the first entity has a commitment, NEMPG 50; with no entity every
// entity's commitments are listed, still that one.
TEST_F(CompletarTest, ListsTheMonthsUnenforceableCommitmentsOfTheEntity) {
    escolhe(0, 4);
    ASSERT_EQ(w->Cds().recordCount(), 1);
    EXPECT_EQ(w->Cds().asInt("NEMPG"), 50);
    escolhe(1, 4);
    EXPECT_EQ(w->Cds().recordCount(), 0);
    // Without an entity, every entity's.
    escolhe(-1, 4);
    EXPECT_EQ(w->Cds().recordCount(), 1);
    escolhe(0, 2);
    EXPECT_EQ(w->Cds().recordCount(), 0);
}

TEST_F(CompletarTest, TheChosenBiddingFillsTheCommitmentAndIsSaved) {
    escolhe(0, 4);
    w->BtnAlterarClick();
    EXPECT_TRUE(w->PainelDados->isEnabled());
    EXPECT_TRUE(w->BtnConfirma->isEnabled());
    escolheNaPesquisa(1);
    w->sbPesq_LicitacaoClick();
    EXPECT_EQ(w->DbProclic->text(), QStringLiteral("000012/14"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->PainelDados->isEnabled());
    EXPECT_EQ(despes("NUMLIC"), QStringLiteral("1"));
    EXPECT_EQ(despes("PROCLIC"), QStringLiteral("000012/14"));
    // NUMLICMOD joins the number within the modality, padded to four, with the process year.
    EXPECT_EQ(despes("NUMLICMOD"), QStringLiteral("0003/14"));
    EXPECT_EQ(despes("LICIT"), QStringLiteral("INEXIGIBILIDADE"));
    EXPECT_EQ(despes("FUNDLEGAL"), QStringLiteral("INEXIGIBILIDADE (ART. 25)"));
    // Still listed after its completion.
    EXPECT_EQ(w->Cds().recordCount(), 1);

    // Another bidding: its modality's name.
    w->BtnAlterarClick();
    // Bidding 3 gives 0002/09 from its number 2 and year 09, and LICIT takes its modality's name.
    escolheNaPesquisa(3);
    w->sbPesq_LicitacaoClick();
    w->BtnConfirmaClick();
    EXPECT_EQ(despes("NUMLICMOD"), QStringLiteral("0002/09"));
    EXPECT_EQ(despes("LICIT"), QStringLiteral("PREGÃO PRESENCIAL"));
}

TEST_F(CompletarTest, ACancelledSearchLeavesTheBiddingEmpty) {
    inst.run(
        "UPDATE DESPES SET NUMLIC = 9, PROCLIC = '000009/14', NUMLICMOD = '0001/14' WHERE PKEMP = 5001;");
    escolhe(0, 4);
    w->BtnAlterarClick();
    escolheNaPesquisa(0);
    w->sbPesq_LicitacaoClick();
    w->BtnConfirmaClick();
    EXPECT_TRUE(despes("NUMLIC").isEmpty());
    EXPECT_TRUE(despes("PROCLIC").isEmpty());
    EXPECT_TRUE(despes("NUMLICMOD").isEmpty());
}

TEST_F(CompletarTest, ARefusedSaveIsReportedAndTheEditStays) {
    // The documentos_recusa fixture makes the save fail; the error box comes last, the panel stays
    // open with the chosen process, and DESPES keeps its empty NUMLIC.
    inst.db().runFixture("config/documentos_recusa.sql");
    escolhe(0, 4);
    w->BtnAlterarClick();
    escolheNaPesquisa(1);
    w->sbPesq_LicitacaoClick();
    w->BtnConfirmaClick();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(w->PainelDados->isEnabled());
    EXPECT_EQ(w->DbProclic->text(), QStringLiteral("000012/14"));
    EXPECT_TRUE(despes("NUMLIC").isEmpty());
}

}  // namespace
