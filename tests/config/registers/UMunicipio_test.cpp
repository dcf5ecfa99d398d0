// The municipality and organ-type window: the municipality chosen once, the organ file filled from
// the court's table (and replaced when it belongs to another municipality), the organ rows kept by
// hand, the organ-type table.
#include "config/registers/UMunicipio.h"
#include "../ConfigFixture.h"
#include "config/registers/TipoOrgao.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Shown on opening when the client record has no municipality.
const QString kEscolha = QStringLiteral("Escolha um Municipio para listar as Opções ja cadastradas!");
const QString kGravado = QStringLiteral("Registro Gravado com Sucesso!!!");

// One row of the organ file as the tests compare it; the type code is kept as a QVariant, as the
// file stores it.
struct Orgao {
    int codMunicipio;
    QString municipio;
    int codOrgao;
    QString orgao;
    QVariant codTipo;
    QString tipo;
    // The defaulted comparison lets whole lists of rows be checked in one expectation, and the
    // printer below lets a failure show the rows.
    bool operator==(const Orgao&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Orgao& o) {
    return os << o.codMunicipio << '|' << o.municipio.toStdString() << '|' << o.codOrgao << '|'
              << o.orgao.toStdString() << '|' << o.codTipo.toString().toStdString() << '|'
              << o.tipo.toStdString();
}

class MunicipioTest : public ::testing::Test {
  protected:
    // IndiceComboMun is static and outlives each window, so it is reset and every test starts from
    // the first entry whatever an earlier test chose.
    void SetUp() override { TFrmMunicipio::IndiceComboMun = 0; }
    void TearDown() override { MessageBox::clearNextAnswers(); }

    // Showing the window runs its opening checks, so any warning about the municipality is already
    // recorded when this returns.
    std::unique_ptr<TFrmMunicipio> abre() {
        auto w = std::make_unique<TFrmMunicipio>(*inst.dm);
        w->show();
        return w;
    }
    // The organ file as saved.
    QList<Orgao> arquivo() {
        dataset::DataSet f;
        f.loadFromFile(caminhoTipoOrgao(inst.dados()));
        QList<Orgao> rows;
        for (f.first(); !f.eof(); f.next())
            rows << Orgao{f.asInt("CodMunicipio"), f.asString("Municipio"), f.asInt("CodOrgao"),
                          f.asString("Orgao"),     f.value("CodTipoOrgao"), f.asString("TipoOrgao")};
        return rows;
    }
    // Builds a file with the program's own fields, posting row by row, to set up the state a test
    // opens onto.
    void escreveArquivo(const QList<Orgao>& rows) {
        dataset::DataSet f;
        f.createDataSet(camposTipoOrgao());
        for (const Orgao& o : rows) {
            f.append();
            f.setValue("CodMunicipio", o.codMunicipio);
            f.setValue("Municipio", o.municipio);
            f.setValue("CodOrgao", o.codOrgao);
            f.setValue("Orgao", o.orgao);
            f.setValue("CodTipoOrgao", o.codTipo);
            f.setValue("TipoOrgao", o.tipo);
            f.post();
        }
        f.saveToFile(inst.dados() + kArquivoTipoOrgao);
    }
    QStringList itens(QComboBox* combo) {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i)
            l << combo->itemText(i);
        return l;
    }
    // Sets the index directly; -1 leaves no type chosen.
    void escolheTipo(TFrmMunicipio& w, int index) { w.ComboTipoOrgao->setCurrentIndex(index); }

    test::Instalacao inst{{QStringLiteral("db/demo")}, QStringLiteral("tests/fixtures/config/tabelas")};
    MessageBox::Recorder boxes;
};

// The rows expected once the file is filled for municipality 34; organ 8 has type 15, which has no
// description in the type table.
const QList<Orgao> kSaoJose{
    {34, "SÃO JOSÉ DO NORTE", 1, "PREFEITURA MUNICIPAL DE SÃO JOSÉ DO NORTE", 1, "PODER EXECUTIVO"},
    {34, "SÃO JOSÉ DO NORTE", 5, "FUNDO MUNICIPAL DE SAÚDE", 10, "FMS - FUNDO MUNICIPAL DE SAÚDE"},
    {34, "SÃO JOSÉ DO NORTE", 7, "SECRETARIA DE OBRAS", 99, "SECRETARIA MUNICIPAL"},
    {34, "SÃO JOSÉ DO NORTE", 8, "CONSÓRCIO INTERMUNICIPAL", 15, ""},
};

TEST_F(MunicipioTest, FirstUseAsksForTheMunicipalityAndFillsTheFileFromTheCourt) {
    // With no municipality stored, the window warns once, offers the municipality list and keeps
    // the organ actions off.
    inst.run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = NULL;"));
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuração do Código do Municipio e dos Tipos de Orgãos"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().at(0).box.text, kEscolha);
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Warning);
    EXPECT_EQ(itens(w->ComboMUN), (QStringList{"12 - VALE DO SOL", "34 - SÃO JOSÉ DO NORTE"}));
    EXPECT_TRUE(w->ComboMUN->isEnabled());
    EXPECT_FALSE(w->BtnConfirma->isEnabled());
    EXPECT_TRUE(w->BtnFechar->isEnabled());
    EXPECT_FALSE(w->BtnIncluir->isEnabled());
    EXPECT_FALSE(w->emEdicao());  // the edit look is for the municipality list only
    // No organ file exists until a municipality is chosen.
    EXPECT_FALSE(existeTipoOrgao(inst.dados()));

    w->ComboMUN->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent as a user's choice would send
    // it; index 1 is municipality 34.
    emit w->ComboMUN->activated(1);
    // Still only the opening warning: the choice itself raises no message.
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(inst.scalar("SELECT COD_MUNIC FROM CADCLI").toInt(), 34);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
    EXPECT_EQ(arquivo(), kSaoJose);
    EXPECT_EQ(w->Municipio(), (QStringList{"34", "SÃO JOSÉ DO NORTE"}));
    // The static index remembers the choice for windows opened later.
    EXPECT_EQ(TFrmMunicipio::IndiceComboMun, 1);
    EXPECT_FALSE(w->ComboMUN->isEnabled());
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 4);

    // The next opening finds the municipality and keeps the list closed.
    w = abre();
    // No new warning: the stored municipality is found and the list stays locked on it.
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(w->ComboMUN->currentText(), QStringLiteral("34 - SÃO JOSÉ DO NORTE"));
    EXPECT_FALSE(w->ComboMUN->isEnabled());
}

TEST_F(MunicipioTest, WithoutAMunicipalityFecharClosesTheWindow) {
    inst.run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = NULL;"));
    auto w = abre();
    w->BtnFechar->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MunicipioTest, AMunicipalityThatCannotBeSavedIsReported) {
    // With no client row the municipality cannot be stored; the error is shown and no organ file
    // is written.
    inst.run(QStringLiteral("DELETE FROM CADCLI;"));
    auto w = abre();
    boxes.clear();
    w->ComboMUN->setCurrentIndex(0);
    emit w->ComboMUN->activated(0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro ao Gravar o Registro do Municipio!")});
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Erro"));
    EXPECT_FALSE(existeTipoOrgao(inst.dados()));
}

TEST_F(MunicipioTest, AFileWithARowOfAnotherMunicipalityIsReplacedWhole) {
    inst.run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = 34;"));
    // The typed organ 99 belongs to municipality 34 but the second row does not, so opening
    // discards both and writes the court's four rows for 34.
    escreveArquivo({{34, "SÃO JOSÉ DO NORTE", 99, "ORGÃO DIGITADO", 4, "ADM. DIRETA - FUNDO ESPECIAL"},
                    {12, "VALE DO SOL", 1, "PREFEITURA", 1, "PODER EXECUTIVO"}});
    auto w = abre();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(arquivo(), kSaoJose);
}

TEST_F(MunicipioTest, AFileOfTheMunicipalityIsKept) {
    // The client keeps the demo's municipality, which the organ edit test below shows is 12 (VALE
    // DO SOL), so this single row of 12 is kept as it is.
    escreveArquivo({{12, "VALE DO SOL", 3, "ORGÃO DIGITADO", 4, "ADM. DIRETA - FUNDO ESPECIAL"}});
    auto w = abre();
    EXPECT_EQ(arquivo().size(), 1);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
    // Column 5 holds the type description.
    EXPECT_EQ(w->DBGrid1->model()->headerData(5, Qt::Horizontal).toString(),
              QStringLiteral("Descrição do Tipo do Orgão"));
}

TEST_F(MunicipioTest, DeletingEveryOrganAndReopeningRefillsFromTheCourt) {
    inst.copiaTipoOrgaoDemo();
    auto w = abre();
    ASSERT_EQ(w->orgaos().recordCount(), 2);
    // No keeps both rows; the two Yes answers after it delete them one at a time.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->BtnExcluirClick();
    EXPECT_EQ(arquivo().size(), 2);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    EXPECT_TRUE(arquivo().isEmpty());
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Registro Excluído com Sucesso!!!")));
    boxes.clear();
    // With the file empty, deleting and altering each refuse with their own message and ask
    // nothing.
    w->BtnExcluirClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Não há Registros para Excluir!")});
    boxes.clear();
    w->BtnAlterarClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Não existem registros para alterar!!!")});
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Informação"));

    // An empty file is refilled from the court's table on the next opening.
    w = abre();
    EXPECT_EQ(arquivo().size(), 2);
    EXPECT_EQ(arquivo().at(1).orgao, QStringLiteral("CÂMARA MUNICIPAL DE VALE DO SOL"));
}

TEST_F(MunicipioTest, AnOrganCodeAlreadySavedIsRefusedForANewRowOnly) {
    inst.copiaTipoOrgaoDemo();
    auto w = abre();
    // Adding fills the municipality fields from the stored one and locks them, and the close
    // button is relabelled to cancel while the row is edited.
    w->BtnIncluirClick();
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(w->EdCodMunicipio->text(), QStringLiteral("12"));
    EXPECT_EQ(w->EdMunicipio->text(), QStringLiteral("VALE DO SOL"));
    EXPECT_FALSE(w->EdCodMunicipio->isEnabled());
    EXPECT_FALSE(w->ComboMUN->isEnabled());
    // Organ code 2 is already in the demo file, so the first confirmation is refused and the edit
    // stays open.
    test::digita(w->EdCodOrgao, QStringLiteral("2"));
    test::digita(w->EdOrgao, QStringLiteral("fundo de saúde"));
    EXPECT_EQ(w->EdOrgao->text(), QStringLiteral("FUNDO DE SAÚDE"));  // upper case as typed
    // Index 3 stands for type 4, as the saved row below shows.
    escolheTipo(*w, 3);
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("O Código do Orgão informado ja existe no Cadastro!!!")});
    EXPECT_TRUE(w->BtnConfirma->isEnabled());

    boxes.clear();
    // The refused code is cleared first, so the new code replaces it.
    w->EdCodOrgao->clear();
    test::digita(w->EdCodOrgao, QStringLiteral("3"));
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{kGravado});
    // A saved row ends the edit: the button reads Fechar again, confirming is off and no type
    // stays chosen.
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_FALSE(w->BtnConfirma->isEnabled());
    EXPECT_EQ(w->ComboTipoOrgao->currentIndex(), -1);
    ASSERT_EQ(arquivo().size(), 3);
    EXPECT_EQ(arquivo().at(2),
              (Orgao{12, "VALE DO SOL", 3, "FUNDO DE SAÚDE", 4, "ADM. DIRETA - FUNDO ESPECIAL"}));

    // Changing a row to a code another row has is accepted.
    boxes.clear();
    ASSERT_TRUE(w->orgaos().locate("CodOrgao", {3}));
    w->BtnAlterarClick();
    // Altering selects the row's own type, index 3 again.
    EXPECT_EQ(w->ComboTipoOrgao->currentIndex(), 3);
    w->EdCodOrgao->clear();
    // Code 1 already belongs to another row; the duplicate check is for new rows only, so the
    // change is saved.
    test::digita(w->EdCodOrgao, QStringLiteral("1"));
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{kGravado});
    EXPECT_EQ(arquivo().at(2).codOrgao, 1);
}

TEST_F(MunicipioTest, RequiredFieldsOfAnOrganRow) {
    inst.copiaTipoOrgaoDemo();
    auto w = abre();
    struct Caso {
        const char* nome;
        QString codigo, descricao;
        int tipo;
        QString mensagem;
    };
    // A description of one blank counts as missing, and type -1 means no type chosen; each case
    // leaves out one field only.
    const QList<Caso> casos{
        {"sem_codigo", "", "X", 0, "Campo \"Código do Orgão\" Obrigatório!!!"},
        {"sem_descricao", "9", " ", 0, "Campo \"Descrição do Orgão\" Obrigatório!!!"},
        {"sem_tipo", "9", "X", -1, "Campo \"Tipo de Orgão\" Obrigatório!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        test::digita(w->EdCodOrgao, c.codigo);
        test::digita(w->EdOrgao, c.descricao);
        escolheTipo(*w, c.tipo);
        boxes.clear();
        w->BtnConfirmaClick();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(boxes.boxes().at(0).box.icon, QMessageBox::Warning);
        EXPECT_TRUE(w->BtnConfirma->isEnabled());
        // In edit mode the close button cancels: the row is dropped and the window stays open for
        // the next case.
        w->BtnFecharClick();
        EXPECT_FALSE(w->BtnConfirma->isEnabled());
        EXPECT_TRUE(w->isVisible());
    }
    // Three refusals and three cancels leave both the file and the list at two rows.
    EXPECT_EQ(arquivo().size(), 2);
    EXPECT_EQ(w->orgaos().recordCount(), 2);
}

TEST_F(MunicipioTest, AMunicipalityNameOfSeveralWordsIsStoredWhole) {
    // Municipality 34 has a name of several words that the new row must store whole; index 14
    // saves type 99.
    inst.run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = 34;"));
    auto w = abre();
    w->BtnIncluirClick();
    test::digita(w->EdCodOrgao, QStringLiteral("20"));
    test::digita(w->EdOrgao, QStringLiteral("ORGÃO NOVO"));
    escolheTipo(*w, 14);
    w->BtnConfirmaClick();
    ASSERT_EQ(arquivo().size(), 5);
    EXPECT_EQ(arquivo().at(4),
              (Orgao{34, "SÃO JOSÉ DO NORTE", 20, "ORGÃO NOVO", 99, "SECRETARIA MUNICIPAL"}));
}

TEST_F(MunicipioTest, ClickingARowShowsItsType) {
    inst.run(QStringLiteral("UPDATE CADCLI SET COD_MUNIC = 34;"));
    auto w = abre();
    // Pairs of organ code and the combo position of its type: type 1 at 0, type 10 at 9, type 99
    // at 14, and type 15, with no entry, clears the choice.
    const QList<std::pair<int, int>> casos{{1, 0}, {5, 9}, {7, 14}, {8, -1}};
    for (const auto& [orgao, posicao] : casos) {
        ASSERT_TRUE(w->orgaos().locate("CodOrgao", {orgao}));
        w->DBGrid1CellClick();
        EXPECT_EQ(w->ComboTipoOrgao->currentIndex(), posicao) << orgao;
    }
}

TEST_F(MunicipioTest, FecharClosesInBrowseModeAndCancelsInEditMode) {
    inst.copiaTipoOrgaoDemo();
    auto w = abre();
    w->BtnAlterarClick();
    w->EdOrgao->clear();
    test::digita(w->EdOrgao, QStringLiteral("OUTRO NOME"));
    // In edit mode Fechar cancels: the window stays, the label returns to Fechar and the row keeps
    // its stored name. The second click, now in browsing, closes.
    w->BtnFechar->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_EQ(w->orgaos().asString("Orgao"), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    w->BtnFechar->click();
    EXPECT_FALSE(w->isVisible());
}

struct TipoCaso {
    QString codigo;
    QString descricao;
};

// Codes must have two digits: "1" finds nothing though "01" does, and "00" and "15" are not types.
TEST(TipoOrgaoTest, AchaTipoOrgaoGivesTheDescriptionOfEachType) {
    const QList<TipoCaso> casos{
        {"01", "PODER EXECUTIVO"},
        {"03", "FUNDEF / FUNDEB"},
        {"04", "ADM.DIRETA - FUNDO ESPECIAL"},
        {"09", "RPPS(REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL)"},
        {"12", "FMCA - FUNDO MUNICIPAL DA CRIANÇA E ADOLESCENTE"},
        {"14", "FME - FUNDO MUNICIPAL DE EDUCAÇÃO"},
        {"99", "SECRETARIA MUNICIPAL"},
        {"15", ""},
        {"00", ""},
        {"1", ""},
    };
    for (const TipoCaso& c : casos)
        EXPECT_EQ(AchaTipoOrgao(c.codigo), c.descricao) << c.codigo.toStdString();
    // Fifteen entries: codes 01 to 14 at positions 0 to 13, then 99 at 14; a code outside the list
    // gives -1.
    ASSERT_EQ(tiposOrgao().size(), 15);
    EXPECT_EQ(tiposOrgao().at(14).item, QStringLiteral("99 - SECRETARIA MUNICIPAL"));
    EXPECT_EQ(tiposOrgao().at(5).item, QStringLiteral("06 - ADM. INDIRETA - FUNDAÇÃO"));
    EXPECT_EQ(posicaoTipoOrgao(1), 0);
    EXPECT_EQ(posicaoTipoOrgao(14), 13);
    EXPECT_EQ(posicaoTipoOrgao(99), 14);
    EXPECT_EQ(posicaoTipoOrgao(15), -1);
    EXPECT_EQ(posicaoTipoOrgao(0), -1);
}

}  // namespace
