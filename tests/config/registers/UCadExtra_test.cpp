// The register of refused extra-budgetary numbers: its required fields, the proposal of the
// replacement number and the save in category 1.
#include "config/registers/UCadExtra.h"
#include "../ConfigFixture.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

class CadExtraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An extra-budgetary commitment of the city hall below 1015, and a replacement of the chamber.
        inst.run(
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (1014, 14, 1, '2014-03-25', "
            "10.00, 'EX');"
            "INSERT INTO KARVO_MS_EXTRA (EMPRESA, CATEGORIA, NUMERODE, NUMEROPARA) VALUES (2, 1, 500, "
            "1012);");
        w = std::make_unique<TFrmCadExtra>(*inst.dm);
        w->show();
        boxes.clear();
    }
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    void digita(QLineEdit* campo, const QString& texto) {
        campo->clear();
        QTest::keyClicks(campo, texto);
    }
    // "entity/category/from=to" of the stored rows.
    QStringList gravados() {
        QStringList l;
        db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
        db::Statement s(inst.db().connection(),
                        "SELECT EMPRESA, CATEGORIA, NUMERODE, NUMEROPARA FROM "
                        "KARVO_MS_EXTRA ORDER BY EMPRESA, NUMERODE");
        s.execute(tx);
        while (s.next())
            l << QStringLiteral("%1/%2/%3=%4")
                     .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                          s.value(3).toString());
        tx.commit();
        return l;
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmCadExtra> w;
};

TEST_F(CadExtraTest, ListsTheRefusedNumbersOfEveryEntity) {
    EXPECT_EQ(w->PnTitulo->text(), QStringLiteral("Configuração de Número Extra Inválido"));
    EXPECT_EQ(w->CdsCadExtra().recordCount(), 2);
    const QAbstractItemModel* m = w->DBGrid1->model();
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("NUMEROPARA"));
    EXPECT_EQ(w->LbDica->text(), QStringLiteral("( Informe '0' para obter automaticamente )"));
}

TEST_F(CadExtraTest, RequiredFieldsInScreenOrder) {
    struct Caso {
        const char* nome;
        QString empresa, de, para, mensagem;
    };
    const Caso casos[] = {
        {"nada", "", "", "", "Campo Empresa Obrigatório!"},
        {"so_entidade", "1", "", "", "Campo Número Extra de.. Obrigatório!"},
        {"sem_para", "1", "1015", "", "Campo Número Extra para.. Obrigatório!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        digita(w->DbEmpresa, c.empresa);
        digita(w->DbNumeroDe, c.de);
        digita(w->DbNumeroPara, c.para);
        boxes.clear();
        w->BtnConfirmaClick();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes().at(0).box.text, c.mensagem);
        EXPECT_EQ(boxes.boxes().at(0).box.caption, QStringLiteral("Atenção"));
        w->BtnFecharClick();
    }
    EXPECT_EQ(gravados().size(), 2);
}

TEST_F(CadExtraTest, TheReplacementIsProposedFromTheEntityCommitments) {
    struct Caso {
        const char* nome;
        QString empresa, de, digitado, proposto;
    };
    const Caso casos[] = {
        // 1014 is extra-budgetary and 1013 already replaces 1099: 1012, though the chamber uses it.
        {"abaixo_de_1015", "1", "1015", "0", "1012"},           {"vazio_tambem", "1", "1012", "", "1011"},
        {"nada_abaixo_fica_0", "1", "1001", "0", "0"},          {"digitado_fica", "1", "1015", "777", "777"},
        {"outra_entidade_sem_empenhos", "2", "1015", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->BtnIncluirClick();
        digita(w->DbEmpresa, c.empresa);
        digita(w->DbNumeroDe, c.de);
        digita(w->DbNumeroPara, c.digitado);
        w->DbNumeroParaExit();
        EXPECT_EQ(w->DbNumeroPara->text(), c.proposto);
        w->BtnFecharClick();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CadExtraTest, ConfirmarSavesInCategoryOne) {
    w->BtnIncluirClick();
    digita(w->DbEmpresa, QStringLiteral("1"));
    w->DbEmpresaExit();
    EXPECT_EQ(w->LbEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO SOL"));
    digita(w->DbNumeroDe, QStringLiteral("1015"));
    digita(w->DbNumeroPara, QStringLiteral("0"));
    w->DbNumeroParaExit();
    w->BtnConfirmaClick();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(gravados(), (QStringList{"1/1/1015=1012", "1/1/1099=1013", "2/1/500=1012"}));
    EXPECT_EQ(w->CdsCadExtra().recordCount(), 3);

    // The next proposal skips the replacement just saved; 0 is kept when nothing qualifies.
    w->BtnIncluirClick();
    digita(w->DbEmpresa, QStringLiteral("1"));
    digita(w->DbNumeroDe, QStringLiteral("1001"));
    digita(w->DbNumeroPara, QStringLiteral("0"));
    w->DbNumeroParaExit();
    w->BtnConfirmaClick();
    EXPECT_EQ(gravados(), (QStringList{"1/1/1001=0", "1/1/1015=1012", "1/1/1099=1013", "2/1/500=1012"}));
}

// The window stood open while the server restarted (here its attachment is ended on the server,
// which the program cannot see until it asks): the first "Confirmar" saves the row on a new
// attachment, says nothing of a failure, and the list, read before, reads through the new one.
TEST_F(CadExtraTest, TheFirstSaveAfterTheServerRestartedSavesTheRow) {
    inst.db().endAttachmentOf(inst.dm->Conexao());
    w->BtnIncluirClick();
    digita(w->DbEmpresa, QStringLiteral("1"));
    digita(w->DbNumeroDe, QStringLiteral("1015"));
    digita(w->DbNumeroPara, QStringLiteral("777"));
    w->BtnConfirmaClick();

    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->emEdicao());
    EXPECT_EQ(gravados(), (QStringList{"1/1/1015=777", "1/1/1099=1013", "2/1/500=1012"}));
    EXPECT_EQ(w->CdsCadExtra().recordCount(), 3);
    EXPECT_EQ(w->CdsCadExtra().connection(), &inst.dm->Conexao());
    EXPECT_TRUE(inst.dm->Conexao().isAlive());
}

}  // namespace
