// The signature window: the entity line, the slots loaded from the store, the officer types, saving
// and reloading the file ASSINATURA_RELATORIO.XML.
#include "../ReportsTestSupport.h"

#include "reports/chooser/UDefineAssina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;
using karvo::ui::MessageBox;

namespace {

// Fixture for the signature window; each test opens windows through abre and checks the file at
// arquivoAssinatura().
class DefineAssina : public ReportsTest {
  protected:
    // The code is assigned before show(), and the tests then find it normalised (empty becomes
    // "0", "0001" shows as 1) with its slots loaded, so this order must be kept.
    std::unique_ptr<TFDefineAssina> abre(const QString& entidade) {
        auto w = std::make_unique<TFDefineAssina>(*servicos);
        w->VarCodEMP = entidade;
        w->show();
        return w;
    }
    // Chooses an officer type as the user does.
    static void escolheTipo(QComboBox* combo, int linha) {
        combo->setCurrentIndex(linha);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
        // signal is raised by hand to run the window's type handler.
        emit combo->activated(linha);
    }
    // The rows of the file as written.
    dataset::DataSet lidoDoArquivo() const {
        // Loads the file from disk into a fresh dataset, so the check sees only what was written
        // and not the window's copy.
        dataset::DataSet d;
        d.loadFromFile(arquivoAssinatura());
        return d;
    }
};

// An empty code opens the consolidated entity "0", creates the file with no rows, and shows every
// slot ticked and empty.
TEST_F(DefineAssina, ConsolidatedOpensOnEntityZeroAndCreatesTheFile) {
    ASSERT_FALSE(QFile::exists(arquivoAssinatura()));
    auto w = abre(QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Definições de Assinaturas para os Relatórios"));
    EXPECT_EQ(w->VarCodEMP, QStringLiteral("0"));
    EXPECT_EQ(w->LabEMP->text(), QStringLiteral(" Empresa: 0 - Consolidado. "));
    EXPECT_TRUE(QFile::exists(arquivoAssinatura()));
    EXPECT_EQ(lidoDoArquivo().recordCount(), 0);
    for (const QString& p : {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")}) {
        TFDefineAssina::Slot& s = w->slot(p);
        EXPECT_TRUE(s.check->isChecked()) << p.toStdString();
        EXPECT_TRUE(s.nome->text().isEmpty());
        EXPECT_EQ(s.tipo->currentIndex(), 0);
    }
    // Six entries: index 0 is the empty type, and 1 to 5 are the officer types used in the next
    // test.
    EXPECT_EQ(w->ComboTipoESQ->count(), 6);
    EXPECT_EQ(w->ComboTipoESQ->itemText(5), QStringLiteral("SECRETÁRIO DE FINANÇAS"));

    // No entity 0 in TABEMPRESA: an officer type falls back to the stored (empty) slot.
    w->EdtNomeESQ->setText(QStringLiteral("DIGITADO"));
    // Entity 0 has no data, so type 1 restores the stored slot, which is empty here, and the typed
    // name is lost.
    escolheTipo(w->ComboTipoESQ, 1);
    EXPECT_TRUE(w->EdtNomeESQ->text().isEmpty());
}

TEST_F(DefineAssina, OfficerTypesFillTheSlotFromTheEntity) {
    auto w = abre(QStringLiteral("0001"));
    EXPECT_EQ(w->LabEMP->text(), QStringLiteral(" Empresa: 1 - MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO"));
    const struct {
        int tipo;
        const char* nome;
        const char* cargo;
        const char* cpf;
    } casos[] = {
        {1, "JOÃO DA SILVA", "PREFEITO MUNICIPAL", "111.111.111-11"},
        {2, "MARIA CONTADORA", "CONTADORA CRC-MS 1234", "222.222.222-22"},  // CARGO_CONTADOR
        {3, "PEDRO TESOUREIRO", "TESOUREIRO", "333.333.333-33"},
        {4, "ANA ORDENADORA", "SECRETÁRIA DE ADMINISTRAÇÃO", "444.444.444-44"},
        {5, "JOSÉ FINANÇAS", "SECRETÁRIO DE FINANÇAS", "555.555.555-55"},
    };
    // Each type from 1 to 5 fills name, role and CPF of the centre slot from entity 1's officers.
    for (const auto& c : casos) {
        escolheTipo(w->ComboTipoCEN, c.tipo);
        EXPECT_EQ(w->EdtNomeCEN->text(), QString::fromUtf8(c.nome)) << c.tipo;
        EXPECT_EQ(w->EdtCargoCEN->text(), QString::fromUtf8(c.cargo)) << c.tipo;
        EXPECT_EQ(w->EdtCpfCEN->text(), QString::fromUtf8(c.cpf)) << c.tipo;
    }
    // A type leaves the check box alone; the empty type brings the stored slot back (none yet: ticked
    // and empty).
    w->CheckCEN->setChecked(false);
    // Choosing a type keeps the unticked box; only type 0, which reloads the stored slot, ticks it
    // again.
    escolheTipo(w->ComboTipoCEN, 3);
    EXPECT_FALSE(w->CheckCEN->isChecked());
    escolheTipo(w->ComboTipoCEN, 0);
    EXPECT_TRUE(w->CheckCEN->isChecked());
    EXPECT_TRUE(w->EdtNomeCEN->text().isEmpty());
}

TEST_F(DefineAssina, SavesOneRowPerEntityAndReloadsIt) {
    {
        auto w = abre(QStringLiteral("0001"));
        escolheTipo(w->ComboTipoESQ, 1);
        escolheTipo(w->ComboTipoDIR, 2);
        w->CheckCEN->setChecked(false);
        w->EdtNomeCEN->setFocus();
        // The keys are typed in lower case, and the field shows them in capitals.
        QTest::keyClicks(w->EdtNomeCEN, QStringLiteral("fulano"));  // typed in capitals
        EXPECT_EQ(w->EdtNomeCEN->text(), QStringLiteral("FULANO"));
        // The recorder collects the texts of the message boxes shown while it exists; the first
        // confirm gives exactly one.
        MessageBox::Recorder caixas;
        QTest::mouseClick(w->BtnConfirma, Qt::LeftButton);
        EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Salvo com Sucesso!")});
        // Saving again keeps one row.
        QTest::mouseClick(w->BtnConfirma, Qt::LeftButton);
        // A second confirm leaves the window open, and the file still holds a single row for the
        // entity.
        EXPECT_TRUE(w->isVisible());
    }
    // The window is gone at the end of the block, so this reads what the two confirms left on
    // disk.
    dataset::DataSet arquivo = lidoDoArquivo();
    ASSERT_EQ(arquivo.recordCount(), 1);
    arquivo.first();
    // Stored under the normalised code "1", not "0001" as typed.
    EXPECT_EQ(arquivo.asString(QStringLiteral("COD_EMPRESA")), QStringLiteral("1"));
    EXPECT_TRUE(arquivo.asBool(QStringLiteral("FAZ_ESQUERDA")));
    EXPECT_FALSE(arquivo.asBool(QStringLiteral("FAZ_CENTRO")));
    EXPECT_EQ(arquivo.asString(QStringLiteral("NOME_ESQUERDA")), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(arquivo.asString(QStringLiteral("NOME_CENTRO")), QStringLiteral("FULANO"));
    EXPECT_EQ(arquivo.asString(QStringLiteral("CARGO_DIREITA")), QStringLiteral("CONTADORA CRC-MS 1234"));
    EXPECT_EQ(arquivo.asInt(QStringLiteral("TIPO_ESQUERDA")), 1);
    // A name typed without choosing a type is saved with type 0.
    EXPECT_EQ(arquivo.asInt(QStringLiteral("TIPO_CENTRO")), 0);
    EXPECT_EQ(arquivo.asInt(QStringLiteral("TIPO_DIREITA")), 2);

    // Reopened (by the code as typed once more): the stored values and types.
    auto w = abre(QStringLiteral("1"));
    EXPECT_TRUE(w->CheckESQ->isChecked());
    EXPECT_FALSE(w->CheckCEN->isChecked());
    EXPECT_EQ(w->EdtNomeESQ->text(), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(w->EdtNomeCEN->text(), QStringLiteral("FULANO"));
    EXPECT_EQ(w->EdtCpfDIR->text(), QStringLiteral("222.222.222-22"));
    EXPECT_EQ(w->ComboTipoESQ->currentIndex(), 1);
    EXPECT_EQ(w->ComboTipoDIR->currentIndex(), 2);
    // Another entity has its own, still empty, slots.
    auto outra = abre(QStringLiteral("2"));
    EXPECT_TRUE(outra->EdtNomeESQ->text().isEmpty());
    EXPECT_EQ(outra->ComboTipoESQ->currentIndex(), 0);

    // And the chooser's check finds the row with its switches.
    EXPECT_TRUE(servicos->VerificaAssinatura(QStringLiteral("0001"),
                                             [](const QString&, const QString&) { return true; }));
    // With the row present, the check returns true and leaves the signature dataset on that single
    // row.
    EXPECT_EQ(servicos->CdsAssinatura().recordCount(), 1);
}

TEST_F(DefineAssina, ClosingWithoutConfirmingWritesNothing) {
    {
        auto w = abre(QStringLiteral("1"));
        escolheTipo(w->ComboTipoESQ, 1);
        QTest::mouseClick(w->BtnFechar, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
    // Opening the window created the file, but closing without confirming added no row.
    EXPECT_EQ(lidoDoArquivo().recordCount(), 0);
}

}  // namespace
