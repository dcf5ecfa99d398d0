// The extra-budgetary ficha list and the link of a code to a ficha: the fichas of the chosen entity
// (never those of carried-over commitments), the code window opened in link mode for the ficha of
// that entity, a ficha number held by two entities, and a link the database refuses.
#include "config/codes/UExtraConfig.h"
#include "../ConfigFixture.h"
#include "config/registers/UCadTipoExtra.h"
#include "platform/ui/MessageBox.h"
#include "shell/Migracao.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

class ExtraConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.db().runFixture("config/antes_da_migracao.sql");
        inst.db().runFixture("config/extras_duas_entidades.sql");
        shell::AplicaUpdate(*inst.dm);
    }
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    void abre() {
        w = std::make_unique<TFrmExtraConfig>(*inst.dm);
        w->show();
        boxes.clear();
    }
    // "entity/ficha:type.subtype" of every listed ficha, in the list's order.
    QStringList fichas() {
        QStringList l;
        dataset::DataSet& d = w->CdsExtra();
        for (int row = 0; row < d.recordCount(); ++row)
            l << d.valueAt(row, d.fieldIndex("EMPRESA")).toString() + u'/' +
                     d.valueAt(row, d.fieldIndex("EXTRA")).toString() + u':' +
                     d.valueAt(row, d.fieldIndex("CODTIPO")).toString() + u'.' +
                     d.valueAt(row, d.fieldIndex("CODSUBTIPO")).toString();
        return l;
    }
    void vaiPara(int empresa, int ficha) {
        ASSERT_TRUE(w->CdsExtra().locate("EMPRESA;EXTRA", {empresa, ficha}));
        w->DbgExtra->showCurrentRow();
        w->MostraDescricao();
    }
    QVariant codigoDaFicha(int empresa, int ficha) {
        return inst.scalar("SELECT COD_TIPOEXTRA FROM EXTRA WHERE EMPRESA = ? AND EXTRA = ?",
                           {empresa, ficha});
    }
    int codigo(int tipo, int subtipo) {
        return inst
            .scalar("SELECT CODIGO FROM TIPO_EXTRA WHERE CODTIPO = ? AND CODSUBTIPO = ?", {tipo, subtipo})
            .toInt();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmExtraConfig> w;
};

TEST_F(ExtraConfigTest, ListsTheFichasOfTheChosenEntityWithTheirCodes) {
    abre();
    EXPECT_EQ(w->ComboTipoENT->currentIndex(), 0);
    // The city hall's ficha 901 is one of carried-over commitments; its ficha 930 lost its code
    // with the installation's codes (an installation before the migration).
    EXPECT_EQ(fichas(), (QStringList{"1/930:.", "1/950:."}));
    EXPECT_EQ(w->LabExtra->text(), QStringLiteral("Descr. Ficha Extra: INSS RETIDO DE FORNECEDORES"));
    EXPECT_FALSE(w->BtnAdicionar->isVisible());
    const QAbstractItemModel* m = w->DbgExtra->model();
    ASSERT_EQ(m->columnCount(), 10);
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(),
              QStringLiteral("Descrição do SubTipo e do Desdobramento"));

    w->ComboTipoENT->setCurrentIndex(1);
    // Without a code first (the April retention ficha 7761 among them); the migration gave the
    // chamber's withholdings theirs.
    EXPECT_EQ(fichas(), (QStringList{"2/903:.", "2/950:.", "2/7761:.", "2/901:1.1", "2/902:1.3"}));
    vaiPara(2, 902);
    EXPECT_EQ(w->LabExtra->text(),
              QStringLiteral("Descr. Ficha Extra: IRRF RETIDO DOS SERVIDORES DA CÂMARA"));
    EXPECT_EQ(w->CdsExtra().asString("DESCRICAO_TIPO"), QStringLiteral("IRRF"));

    // No entity: every entity's fichas.
    w->ComboTipoENT->setCurrentIndex(-1);
    EXPECT_EQ(fichas().size(), 7);
}

TEST_F(ExtraConfigTest, ACodeIsLinkedToTheFichaOfItsOwnEntityOnly) {
    abre();
    w->ComboTipoENT->setCurrentIndex(1);
    vaiPara(2, 950);
    bool mostrada = false;
    w->setMostraCodigos([&](TFrmCadTipoExtra& codigos) {
        mostrada = true;
        codigos.show();
        EXPECT_FALSE(codigos.modoCadastro());
        EXPECT_FALSE(codigos.BtnIncluir->isVisible());
        EXPECT_TRUE(codigos.BtnLocalizar->isVisible());
        EXPECT_EQ(codigos.LabFicha->text(), QStringLiteral("Vinculando na FICHA: \"950\""));
        EXPECT_EQ(codigos.LabDica->text(),
                  QStringLiteral("Clique 2 vezes na grade acima para vincular o código "
                                 "escolhido a ficha selecionada."));
        ASSERT_TRUE(codigos.CdsSub().locate("CODIGO", {codigo(1, 1)}));
        codigos.DBGrid->showCurrentRow();
        codigos.DBGridDblClick();
        EXPECT_EQ(codigos.result(), QDialog::Accepted);
        EXPECT_FALSE(codigos.isVisible());
    });
    w->DbgExtraDblClick();
    ASSERT_TRUE(mostrada);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Gravação na Ficha Extra \"950\" efetuada com Sucesso!")});
    EXPECT_EQ(codigoDaFicha(2, 950).toInt(), codigo(1, 1));
    // The same number of the city hall keeps having no code.
    EXPECT_TRUE(codigoDaFicha(1, 950).isNull());
    // The list was read again and stays on the ficha.
    EXPECT_EQ(w->CdsExtra().asInt("EXTRA"), 950);
    EXPECT_EQ(w->CdsExtra().asInt("CODTIPO"), 1);
}

TEST_F(ExtraConfigTest, ALinkWithoutACodeIsRefused) {
    inst.run("DELETE FROM TIPO_EXTRA;");
    abre();
    w->setMostraCodigos([&](TFrmCadTipoExtra& codigos) {
        codigos.show();
        codigos.DBGridDblClick();
        EXPECT_TRUE(codigos.isVisible());
    });
    w->DbgExtraDblClick();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text,
              QStringLiteral("É necessário escolher um código antes de gravar!\rProcesso Cancelado!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Warning);
    EXPECT_TRUE(codigoDaFicha(1, 950).isNull());
}

TEST_F(ExtraConfigTest, AFailedLinkIsReportedAndTheCodeWindowStaysOpen) {
    inst.db().runFixture("config/extra_recusa.sql");
    abre();
    w->setMostraCodigos([&](TFrmCadTipoExtra& codigos) {
        codigos.show();
        ASSERT_TRUE(codigos.CdsSub().locate("CODIGO", {codigo(1, 3)}));
        codigos.DBGrid->showCurrentRow();
        codigos.DBGridDblClick();
        EXPECT_TRUE(codigos.isVisible());
        EXPECT_NE(codigos.result(), QDialog::Accepted);
    });
    w->DbgExtraDblClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!")});
    EXPECT_TRUE(codigoDaFicha(1, 950).isNull());
}

TEST_F(ExtraConfigTest, TheHiddenButtonOpensTheCodeWindowAsARegister) {
    abre();
    bool cadastro = false;
    w->setMostraCodigos([&](TFrmCadTipoExtra& codigos) {
        codigos.show();
        cadastro = codigos.modoCadastro();
        EXPECT_EQ(codigos.LabDica->text(),
                  QStringLiteral("Clique 2 vezes na grade acima para alterar o código escolhido."));
        EXPECT_TRUE(codigos.LabFicha->text().isEmpty());
    });
    w->BtnAdicionarClick();
    EXPECT_TRUE(cadastro);
}

}  // namespace
