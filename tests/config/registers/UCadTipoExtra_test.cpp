// The register of the court's extra-budgetary codes and its search: the numbering proposed while
// typing, the checks of "Confirmar" in their order, duplicates, cancel, delete, the mode toggle, and
// the search by description.
#include "config/registers/UCadTipoExtra.h"
#include "../ConfigFixture.h"
#include "config/lookups/ULocSubTipo.h"
#include "platform/ui/MessageBox.h"
#include "shell/Migracao.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Each test starts from the pre-migration fixture. abre then optionally seeds the four codes and
// opens the register window, discarding boxes raised while it opens.
class TipoExtraTest : public ::testing::Test {
  protected:
    void TearDown() override {
        w.reset();
        // The answer queue is static, so unused answers are dropped before the next test.
        MessageBox::clearNextAnswers();
    }
    void SetUp() override { inst.db().runFixture("config/antes_da_migracao.sql"); }
    void abre(bool semeia = true) {
        // abre(false) skips the seeding, leaving the table empty for the empty-list test.
        if (semeia)
            shell::AplicaUpdate(*inst.dm);  // 1/1 INSS, 1/2 RPPS, 1/3 IRRF, 4/1, no breakdowns
        w = std::make_unique<TFrmCadTipoExtra>(*inst.dm);
        w->show();
        boxes.clear();
    }
    void escolheTipo(int item) {
        w->CbTipo->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the handler a
        // user's pick would run.
        emit w->CbTipo->activated(item);
    }
    void digita(QLineEdit* campo, const QString& texto) {
        // Cleared first so the typed text replaces any proposal rather than being appended to it.
        campo->clear();
        test::digita(campo, texto);
    }
    // A new code typed whole, the proposals run as the user leaves each field.
    void novo(int item, const QString& subtipo, const QString& desdobra, const QString& descricao = {}) {
        // The exit handlers always run in field order: type, subtype, description, breakdown. A
        // null argument skips only the typing, keeping the proposal, while an empty non-null
        // string clears the field.
        w->BtnIncluirClick();
        escolheTipo(item);
        w->CbTipoExit();
        if (!subtipo.isNull())
            digita(w->SubTipo, subtipo);
        w->SubTipoExit();
        if (!descricao.isNull())
            digita(w->Descr_subTipo, descricao);
        w->Descr_subTipoExit();
        if (!desdobra.isNull())
            digita(w->Desdobra, desdobra);
        w->DesdobraExit();
    }
    // Counts every row of the table, so a cancelled or refused insert leaves it unchanged.
    int codigos() { return inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA").toInt(); }
    QString linha(int tipo, int subtipo, int desdobra) {
        // Gives "CODIGO|DESCR_SUBTIPO|DESCR_DESDOBRA", with null descriptions as empty. With "=",
        // a breakdown parameter never matches a NULL breakdown, so rows without one are not found
        // here.
        return inst
            .scalar(
                "SELECT CAST(CODIGO AS VARCHAR(10)) || '|' || COALESCE(DESCR_SUBTIPO, '') || '|' || "
                "COALESCE(DESCR_DESDOBRA, '') FROM TIPO_EXTRA WHERE CODTIPO = ? AND CODSUBTIPO = ? AND "
                "CODDESDSUBTIPO = ?",
                {tipo, subtipo, desdobra})
            .toString();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadTipoExtra> w;
};

TEST_F(TipoExtraTest, OpensInBrowseModeAsARegister) {
    abre();
    EXPECT_TRUE(w->modoCadastro());
    EXPECT_FALSE(w->emEdicao());
    // The four seeded codes: 1/1, 1/2, 1/3 and 4/1.
    EXPECT_EQ(w->CdsSub().recordCount(), 4);
    EXPECT_EQ(w->DBGrid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Desdobram."));
    EXPECT_FALSE(w->SubTipo->isEnabled());
    EXPECT_FALSE(w->CbTipo->isEnabled());
    EXPECT_EQ(w->CbTipo->currentIndex(), -1);
    EXPECT_TRUE(w->BtnIncluir->isEnabled());
    EXPECT_FALSE(w->BtnConfirma->isEnabled());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_TRUE(
        w->MemoRegras->toPlainText().contains(QStringLiteral("Regra para o campo Desdobramento do SubTipo")));
}

TEST_F(TipoExtraTest, AlterarAndExcluirOnAnEmptyListOnlyTellSo) {
    abre(false);
    w->BtnAlterarClick();
    w->BtnExcluirClick();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes().at(0).box.text, QStringLiteral("Não existem registros para alterar!!!"));
    EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Informação"));
    EXPECT_EQ(boxes.boxes().at(1).box.text, QStringLiteral("Não existem registros para excluir!!!"));
    EXPECT_FALSE(w->emEdicao());
}

TEST_F(TipoExtraTest, IncluirProposesTheNumbersAndSaves) {
    abre();
    w->BtnIncluirClick();
    EXPECT_TRUE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(w->CbTipo->currentIndex(), 0);
    // The new code is proposed as 5, the next after the four seeded codes.
    EXPECT_EQ(w->CdsSub().asInt("CODIGO"), 5);
    // Type 01: the next subtype; subtype 004 of type 01 takes its fixed description and, having no
    // breakdown yet, none is proposed.
    w->CbTipoExit();
    // Type 01 already has subtypes 1 to 3, so 4 is proposed.
    EXPECT_EQ(w->SubTipo->text(), QStringLiteral("4"));
    w->SubTipoExit();
    EXPECT_EQ(w->Descr_subTipo->text(), QStringLiteral("ISSQN"));
    EXPECT_EQ(w->Desdobra->text(), QString());
    digita(w->Desdobra, QStringLiteral("1"));
    w->DesdobraExit();
    EXPECT_EQ(w->Descr_desdobra->text(), QStringLiteral("ISSQN"));
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fecha&r"));
    // The row is saved with code 5 and the fixed description in both description fields.
    EXPECT_EQ(linha(1, 4, 1), QStringLiteral("5|ISSQN|ISSQN"));
    EXPECT_EQ(w->CdsSub().asInt("CODIGO"), 5);
    EXPECT_EQ(w->CbTipo->currentIndex(), 0);
    // No transaction is left open after the save.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

TEST_F(TipoExtraTest, BreakdownProposalsFollowTheTypeAndSubtype) {
    abre();
    struct Caso {
        const char* nome;
        int item;
        QString subtipo;  // null: keep the proposal
        QString subtipoProposto, desdobraProposto, descricao;
    };
    const Caso casos[] = {
        // 1/1 has a row without breakdown: the next one is 1.
        {"inss", 0, "1", "4", "1", "INSS"},
        // Type 02 has no code yet: no subtype is proposed; any pair but the numbered ones gets 0.
        {"debitos_sem_codigo", 1, "7", "", "0", ""},
        {"camara", 3, "1", "2", "1", "Câmara Municipal"},
        {"fms_sem_codigo", 3, "3", "2", "", "FMS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        escolheTipo(c.item);
        w->CbTipoExit();
        EXPECT_EQ(w->SubTipo->text(), c.subtipoProposto);
        digita(w->SubTipo, c.subtipo);
        w->SubTipoExit();
        EXPECT_EQ(w->Desdobra->text(), c.desdobraProposto);
        EXPECT_EQ(w->Descr_subTipo->text(), c.descricao);
        // Each case is cancelled, so nothing is saved and the next case's proposals see only the
        // seeded rows.
        w->BtnFecharClick();
    }
    // A subtype left empty: nothing is proposed and nothing fails.
    w->BtnIncluirClick();
    // Type 02 is chosen with no exit call, and the subtype's exit then runs on an empty field.
    escolheTipo(1);
    w->SubTipo->clear();
    w->SubTipoExit();
    EXPECT_TRUE(w->Desdobra->text().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(TipoExtraTest, TheSubtypeDescriptionOfAFixedPairCannotBeTypedOver) {
    abre();
    // Type 01 with subtype 002 is a fixed pair, so its description is forced to RPPS whatever was
    // typed.
    novo(0, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("QUALQUER COISA"));
    EXPECT_EQ(w->Descr_subTipo->text(), QStringLiteral("RPPS"));
    digita(w->Descr_subTipo, QStringLiteral("minúsculas"));
    // The field upper-cases as it is typed, but on exit the fixed description replaces the typed
    // one.
    EXPECT_EQ(w->Descr_subTipo->text(), QStringLiteral("MINÚSCULAS"));
    w->Descr_subTipoExit();
    EXPECT_EQ(w->Descr_subTipo->text(), QStringLiteral("RPPS"));
}

TEST_F(TipoExtraTest, ConfirmarChecksInOrderAndKeepsTheEdit) {
    abre();
    const QString zero4 = QStringLiteral(
        "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 "
        "ou 002 quando o Tipo for 4 e o SubTipo for 003");
    struct Caso {
        const char* nome;
        int item;
        QString subtipo, desdobra, mensagem;
        QMessageBox::Icon icone;
        const char* foco;
    };
    // Each case fails exactly one check, and earlier checks pass, so the message shows the order
    // in which they are checked. "00" counts as zero just as "0" does.
    const Caso casos[] = {
        {"sem_tipo", -1, "1", "1", "Selecione o Tipo de Lançamento!!!", QMessageBox::Information, "CbTipo"},
        {"sem_subtipo", 0, "", "1", "Informe o Código do SubTipo!!!", QMessageBox::Information, "SubTipo"},
        {"subtipo_zero", 0, "0", "1", "O Códido do SubTipo do Lançamento Extra não pode ser ZERO.",
         QMessageBox::NoIcon, "SubTipo"},
        {"subtipo_00", 1, "00", "0", "O Códido do SubTipo do Lançamento Extra não pode ser ZERO.",
         QMessageBox::NoIcon, "SubTipo"},
        {"sem_desdobramento", 0, "1", "", "Informe o Código do Desdobramento do SubTipo!!!",
         QMessageBox::Information, "Desdobra"},
        {"fms_5", 3, "3", "5", zero4, QMessageBox::NoIcon, "Desdobra"},
        {"debitos_1", 1, "7", "1", "O Desdobramento de Subtipo do Lançamento precisa ser Zero.",
         QMessageBox::NoIcon, "Desdobra"},
        {"inss_zero", 0, "1", "0",
         "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 "
         "e o SubTipo for 001,002,003 ou 004",
         QMessageBox::NoIcon, "Desdobra"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        {
            // Sets the type without firing the combo's handlers, so no proposal overwrites the
            // fields typed next. Index -1 leaves no type chosen.
            const QSignalBlocker b(w->CbTipo);
            w->CbTipo->setCurrentIndex(c.item);
        }
        digita(w->SubTipo, c.subtipo);
        digita(w->Desdobra, c.desdobra);
        boxes.clear();
        w->BtnConfirmaClick();
        // Only the first failing check speaks; one box per confirm.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().at(0).box.text, c.mensagem);
        EXPECT_EQ(boxes.boxes().at(0).box.icon, c.icone);
        ASSERT_NE(w->focusWidget(), nullptr);
        // Focus is moved to the field that failed.
        EXPECT_EQ(w->focusWidget()->objectName(), QString::fromLatin1(c.foco));
        EXPECT_TRUE(w->emEdicao());
        w->BtnFecharClick();
    }
    // No case was saved: the count is still the four seeded rows.
    EXPECT_EQ(codigos(), 4);

    // Accepted ones: 04/003 with 001, 02/007 with 000 (stored as 0).
    novo(3, QStringLiteral("3"), QStringLiteral("1"));
    w->BtnConfirmaClick();
    novo(1, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("OUTROS DÉBITOS"));
    w->BtnConfirmaClick();
    EXPECT_EQ(linha(4, 3, 1), QStringLiteral("5|FMS|FMS"));
    EXPECT_EQ(linha(2, 7, 0), QStringLiteral("6|OUTROS DÉBITOS|OUTROS DÉBITOS"));
}

TEST_F(TipoExtraTest, ANewDuplicateIsRefusedNamingTheNextBreakdownButAnEditIsNot) {
    abre();
    novo(0, QStringLiteral("1"), QStringLiteral("1"));
    w->BtnConfirmaClick();
    boxes.clear();
    novo(0, QStringLiteral("1"), QStringLiteral("1"));
    // The typed 1 is kept because the text was given explicitly, even though 1/1/1 now exists.
    EXPECT_EQ(w->Desdobra->text(), QStringLiteral("1"));
    w->BtnConfirmaClick();
    // The refusal names 2, the next free breakdown after the saved 1/1/1.
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Este código de Desdobramento já foi utilizado!\rCódigo "
                                         "indicado para utilização: \"2\"")});
    EXPECT_TRUE(w->emEdicao());
    w->BtnFecharClick();
    // Five rows: the four seeds and the first 1/1/1.
    EXPECT_EQ(codigos(), 5);

    // The seeded 1/1 without breakdown edited into 1/1/1: accepted.
    const int inss = inst.scalar(
                             "SELECT CODIGO FROM TIPO_EXTRA WHERE CODTIPO = 1 AND CODSUBTIPO = 1 AND "
                             "CODDESDSUBTIPO IS NULL")
                         .toInt();
    // Selecting the seeded 1/1 with no breakdown and altering it to breakdown 1 is accepted.
    // Duplicates are refused only on insert, so two 1/1/1 rows then exist.
    ASSERT_TRUE(w->CdsSub().locate("CODIGO", {inss}));
    w->DBGrid->showCurrentRow();
    w->BtnAlterarClick();
    EXPECT_EQ(w->CbTipo->currentIndex(), 0);
    digita(w->Desdobra, QStringLiteral("1"));
    boxes.clear();
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA WHERE CODTIPO = 1 AND CODSUBTIPO = 1 AND "
                          "CODDESDSUBTIPO = 1")
                  .toInt(),
              2);
}

TEST_F(TipoExtraTest, CancelarDropsTheNewRowAndClearsTheFields) {
    abre();
    novo(0, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("OUTRO"));
    w->BtnFecharClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(w->BtnFechar->text(), QStringLiteral("Fecha&r"));
    EXPECT_TRUE(w->SubTipo->text().isEmpty());
    EXPECT_TRUE(w->Descr_subTipo->text().isEmpty());
    EXPECT_EQ(w->CbTipo->currentIndex(), -1);
    // The dataset is back to four rows, so the appended row was dropped rather than kept unsaved.
    EXPECT_EQ(w->CdsSub().recordCount(), 4);
    EXPECT_EQ(codigos(), 4);
    // In browse mode the same button closes the window.
    w->BtnFecharClick();
    EXPECT_FALSE(w->isVisible());
}

// "Incluir" reads the list again; "Cancelar" then returns to the code the user was on, not to the
// first one, so the next "Alterar" changes that code.
TEST_F(TipoExtraTest, CancelarAfterIncluirReturnsToTheCodeTheUserWasOn) {
    abre();
    dataset::DataSet& t = w->CdsSub();
    ASSERT_EQ(t.recordCount(), 4);
    ASSERT_TRUE(t.locate("CODTIPO;CODSUBTIPO", {4, 1}));
    w->DBGrid->showCurrentRow();
    // Ensures the chosen code is not the first row, so a return to the first row after Cancelar
    // would be caught.
    ASSERT_NE(t.recNo(), 0);
    const int codigo = t.asInt("CODIGO");
    const QString descricao = t.asString("DESCR_SUBTIPO");

    novo(0, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("OUTRO"));
    w->BtnFecharClick();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(t.asInt("CODIGO"), codigo);
    // The grid's current row follows the dataset's record back to the same code.
    EXPECT_EQ(w->DBGrid->currentIndex().row(), t.recNo());

    w->BtnAlterarClick();
    ASSERT_TRUE(w->emEdicao());
    // Index 3 is type 04, the code selected before the insert.
    EXPECT_EQ(w->CbTipo->currentIndex(), 3);
    EXPECT_EQ(w->SubTipo->text(), QStringLiteral("1"));
    digita(w->Desdobra, QStringLiteral("2"));
    digita(w->Descr_desdobra, QStringLiteral("REPASSE À CÂMARA"));
    w->BtnConfirmaClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    // The same code and subtype description now carry breakdown 2 with the typed description.
    EXPECT_EQ(linha(4, 1, 2), QStringLiteral("%1|%2|REPASSE À CÂMARA").arg(codigo).arg(descricao));
    EXPECT_EQ(t.asInt("CODIGO"), codigo);
    EXPECT_EQ(codigos(), 4);
    // Nothing was written to type 1, which would have happened had the edit landed on the first
    // row.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA WHERE CODTIPO = 1 AND CODDESDSUBTIPO = 2").toInt(),
              0);
}

TEST_F(TipoExtraTest, ExcluirAsksFirst) {
    abre();
    ASSERT_TRUE(w->CdsSub().locate("CODTIPO;CODSUBTIPO", {4, 1}));
    w->DBGrid->showCurrentRow();
    MessageBox::setNextAnswer(QMessageBox::No);
    // With No, nothing is deleted and the count stays at four.
    w->BtnExcluirClick();
    EXPECT_EQ(codigos(), 4);
    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnExcluirClick();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().at(0), QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(boxes.texts().at(1), QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(codigos(), 3);
    // Yes removes 4/1, the only type 04 code.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM TIPO_EXTRA WHERE CODTIPO = 4").toInt(), 0);
}

TEST_F(TipoExtraTest, AdicionarAlterarTogglesTheRegisterControls) {
    abre();
    // Link mode hides the register controls. BtnAdicionar toggles between the two modes, showing
    // Localizar in link mode.
    w->modoVinculo();
    EXPECT_FALSE(w->modoCadastro());
    w->BtnAdicionarClick();
    EXPECT_TRUE(w->modoCadastro());
    EXPECT_TRUE(w->BtnIncluir->isVisible());
    EXPECT_TRUE(w->BtnConfirma->isVisible());
    w->BtnAdicionarClick();
    EXPECT_FALSE(w->modoCadastro());
    EXPECT_FALSE(w->BtnExcluir->isVisible());
    EXPECT_TRUE(w->BtnLocalizar->isVisible());
}

TEST_F(TipoExtraTest, LocalizarFindsCodesByDescriptionAndMovesTheList) {
    abre();
    // Puts % and _ into a description to test whether the search treats them as literal
    // characters.
    inst.run("UPDATE TIPO_EXTRA SET DESCR_DESDOBRA = '100% REPASSE_X' WHERE CODTIPO = 4;");
    TFrmLocSubTipo busca(*inst.dm);
    busca.show();
    const auto codigosListados = [&] {
        QList<int> l;
        for (int row = 0; row < busca.CdsLoc().recordCount(); ++row)
            l << busca.CdsLoc().valueAt(row, busca.CdsLoc().fieldIndex("CODTIPO")).toInt() * 10 +
                     busca.CdsLoc().valueAt(row, busca.CdsLoc().fieldIndex("CODSUBTIPO")).toInt();
        return l;
    };
    EXPECT_EQ(codigosListados(), (QList<int>{11, 12, 13, 41}));
    EXPECT_EQ(busca.CdsLoc().lookup("CODTIPO", {4}, "DESCRICAO").toString(),
              QStringLiteral("TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS - 100% REPASSE_X"));
    struct Caso {
        const char* texto;
        QList<int> codigos;
    };
    // " RRF " is trimmed and finds 13. Lowercase "rpp" finds nothing, so matching is case
    // sensitive. "%", "0%" and "_X" match only the row holding those characters, and "R_PS" finds
    // nothing, so they are not wildcards. Empty text lists every code.
    for (const Caso& c : {Caso{"RPP", {12}}, Caso{" RRF ", {13}}, Caso{"rpp", {}}, Caso{"0%", {41}},
                          Caso{"%", {41}}, Caso{"_X", {41}}, Caso{"R_PS", {}}, Caso{"", {11, 12, 13, 41}}}) {
        busca.EdtLocalizar->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(codigosListados(), c.codigos) << c.texto;
    }
    busca.EdtLocalizar->setText(QStringLiteral("IRRF"));
    busca.BtnConfirmaClick();
    // Confirming with IRRF accepts the dialog and returns that code.
    ASSERT_TRUE(busca.codigo().has_value());
    EXPECT_EQ(busca.result(), QDialog::Accepted);
    const int irrf =
        inst.scalar("SELECT CODIGO FROM TIPO_EXTRA WHERE CODTIPO = 1 AND CODSUBTIPO = 3").toInt();
    EXPECT_EQ(*busca.codigo(), irrf);

    // From the register: the list moves to the chosen code.
    test::quandoAbrirModal<TFrmLocSubTipo>([](TFrmLocSubTipo* d) {
        d->EdtLocalizar->setText(QStringLiteral("IRRF"));
        d->BtnConfirmaClick();
    });
    w->BtnLocalizarClick();
    EXPECT_EQ(w->CdsSub().asInt("CODIGO"), irrf);
    // The combo follows the found code's type, 01, at index 0.
    EXPECT_EQ(w->CbTipo->currentIndex(), 0);
}

}  // namespace
