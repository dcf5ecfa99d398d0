// Bidding publications: the numbering of a bidding's publications (when its bidding is left or
// picked, and at the latest on saving), the defaults of a new one, the checks, the pick lists.
#include "config/registers/UCadPublicLic.h"
#include "../ConfigFixture.h"
#include "config/lookups/ULocCadLic.h"
#include "forms/DateEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

class PublicacaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = std::make_unique<TFrmCadPublicLic>(*inst.dm);
        w->show();
        boxes.clear();
    }
    void preenche(const QString& numlic, const QString& numero, const QString& tipo) {
        QTest::keyClicks(w->DbNumLic, numlic);
        QTest::keyClicks(w->DbNumero, numero);
        const int i = w->DbTipoPubl->findText(tipo);
        w->DbTipoPubl->setCurrentIndex(i);
        emit w->DbTipoPubl->activated(i);
    }
    QString publicacao(int numlic, int codpubl, const QString& colunas) {
        return inst
            .scalar("SELECT " + colunas + " FROM PUBLICLIC WHERE NUMLIC = ? AND CODPUBL = ?",
                    {numlic, codpubl})
            .toString();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadPublicLic> w;
};

TEST_F(PublicacaoTest, TheNextNumberFollowsTheHighestOfTheBidding) {
    EXPECT_EQ(TFrmCadPublicLic::proximaPublicacao(*inst.dm, 15), 3);
    EXPECT_EQ(TFrmCadPublicLic::proximaPublicacao(*inst.dm, 99), 1);
    inst.run("UPDATE PUBLICLIC SET CODPUBL = 7 WHERE NUMLIC = 15 AND CODPUBL = 2;");
    EXPECT_EQ(TFrmCadPublicLic::proximaPublicacao(*inst.dm, 15), 8);
}

TEST_F(PublicacaoTest, ANewPublicationIsNumberedWhenItsBiddingIsLeft) {
    w->BtnIncluirClick();
    EXPECT_EQ(w->DbEdital->currentText(), QStringLiteral("N"));
    EXPECT_EQ(w->DbDataEmissao->date(), QDate::currentDate());
    EXPECT_EQ(w->DbHora->text().size(), 5);
    preenche("15", "300", QStringLiteral("Jornal Regional"));
    w->DbNumLicExit();
    EXPECT_EQ(w->CdsPublicLic().asInt("CODPUBL"), 3);
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(publicacao(15, 3, "NROPUBL || '|' || TIPOPUBL || '|' || EDITAL || '|' || DTPUB"),
              QStringLiteral("300|Jornal Regional|N|") + QDate::currentDate().toString(Qt::ISODate));
    // The supplier is optional.
    EXPECT_TRUE(publicacao(15, 3, "CODIF").isEmpty());
}

TEST_F(PublicacaoTest, APublicationWhoseBiddingWasNeverLeftIsNumberedOnSaving) {
    inst.run("UPDATE PUBLICLIC SET CODPUBL = 7 WHERE NUMLIC = 15 AND CODPUBL = 2;");
    w->BtnIncluirClick();
    preenche("15", "301", QStringLiteral("Outros"));
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(publicacao(15, 8, "NROPUBL"), QStringLiteral("301"));
    // A new bidding starts at 1.
    w->BtnIncluirClick();
    preenche("40", "1", QStringLiteral("Outros"));
    w->BtnConfirmaClick();
    EXPECT_EQ(publicacao(40, 1, "NROPUBL"), QStringLiteral("1"));
}

TEST_F(PublicacaoTest, EditingNeverRenumbers) {
    ASSERT_TRUE(w->CdsPublicLic().locate("NUMLIC;CODPUBL", {15, 1}));
    w->DBGrid1->showCurrentRow();
    w->BtnAlterarClick();
    w->DbNumLicExit();
    w->DbNumero->clear();
    QTest::keyClicks(w->DbNumero, "1251");
    w->BtnConfirmaClick();
    EXPECT_EQ(publicacao(15, 1, "NROPUBL"), QStringLiteral("1251"));
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM PUBLICLIC WHERE NUMLIC = 15").toInt(), 2);
}

TEST_F(PublicacaoTest, ConfirmarChecksBiddingNumberTypeAndDate) {
    w->BtnIncluirClick();
    w->DbDataEmissao->clear();
    w->BtnConfirmaClick();
    QTest::keyClicks(w->DbNumLic, "15");
    w->BtnConfirmaClick();
    QTest::keyClicks(w->DbNumero, "9");
    w->BtnConfirmaClick();
    w->DbTipoPubl->setCurrentIndex(0);
    emit w->DbTipoPubl->activated(0);
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Número da Licitação Obrigatório!", "Número da Publicação Obrigatório!",
                           "Tipo Obrigatório!", "Data de Publicação Obrigatório!"}));
    EXPECT_TRUE(w->emEdicao());
}

TEST_F(PublicacaoTest, ThePickListsFillBiddingAndSupplier) {
    w->BtnIncluirClick();
    test::quandoAbrirModal<TFrmLocCadLic>([](TFrmLocCadLic* pick) {
        ASSERT_TRUE(pick->Cds().locate("NUMLIC", {15}));
        pick->BtnConfirmar->click();
    });
    w->LocCadLicClick();
    EXPECT_EQ(w->DbNumLic->text(), QStringLiteral("15"));
    EXPECT_EQ(w->CdsPublicLic().asInt("CODPUBL"), 3);

    test::quandoAbrirModal<TFrmLocCodif>([](TFrmLocCodif* pick) {
        ASSERT_TRUE(pick->Cds().locate("CODIF", {2}));
        pick->BtnConfirmar->click();
    });
    w->LocCodifClick();
    EXPECT_EQ(w->DbCodif->text(), QStringLiteral("2"));
    EXPECT_EQ(w->LbCodif->text(), QStringLiteral("PAPELARIA CENTRAL LTDA"));

    // A typed supplier shows its name; a cancelled pick list leaves the label.
    w->DbCodif->clear();
    QTest::keyClicks(w->DbCodif, "1");
    w->DbCodifExit();
    EXPECT_EQ(w->LbCodif->text(), QStringLiteral("CONSTRUTORA VALE DO SOL LTDA"));
    test::quandoAbrirModal<TFrmLocCodif>([](TFrmLocCodif* pick) { pick->BtnCancelar->click(); });
    w->DbCodif->clear();
    QTest::keyClicks(w->DbCodif, "77");
    w->DbCodifExit();
    EXPECT_EQ(w->DbCodif->text(), QStringLiteral("77"));
}

}  // namespace
