// The court chart window: the prefix rule, "Padrão CódigoTCE" from the court's table (the longest
// prefix wins; one transaction, so a refused account leaves every code as it was; a missing table
// named), the month of first sending and "Gravar".
#include "config/codes/UPcasp.h"
#include "../ConfigFixture.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// This question comes first whenever "Padrão" is clicked. The tests compare the recorded boxes
// with it.
const QString kPergunta = QStringLiteral(
    "Configuração Inicial da Correlação com o Plano de Contas do Tribunal MS !\rConfirma início de "
    "configuração padrão ?");

// ObterParametro keeps only the digits. A nine-digit code then loses its trailing zeros, while a
// shorter one is kept whole. For example, "3.3.1.9.0.11.00" gives 331901100, which becomes
// "3319011", and its inner zero stays. All zeros or no digits give an empty prefix.
TEST(PcaspPrefixo, CodesOfNineDigitsLoseTheZerosThatEndThem) {
    struct Caso {
        const char* nome;
        QString balco, prefixo;
    };
    const Caso casos[] = {
        {"dois_zeros_no_fim", "3.1.1.1.1.01.00", "3111101"},
        {"zeros_ate_o_grupo", "3.1.1.0.0.00.00", "311"},
        {"sem_zero_no_fim", "4.1.7.2.1.01.02", "417210102"},
        {"zero_no_meio_fica", "3.3.1.9.0.11.00", "3319011"},
        {"zeros_do_elemento_tambem", "333903000", "333903"},
        {"mais_curto_vai_inteiro", "3.1.1.0", "3110"},
        {"so_zeros", "0.0.0.0.0.00.00", ""},
        {"sem_digitos", "--", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TFrmPcasp::ObterParametro(c.balco), c.prefixo) << c.nome;
}

class PcaspTest : public ::testing::Test {
  protected:
    void TearDown() override {
        w.reset();
        MessageBox::clearNextAnswers();
    }
    // tabelas is the folder passed to the window for the court's tables. Tests pass a fixture
    // folder or an empty temporary one to choose which table is read.
    void abre(const QString& tabelas = {}) {
        w = std::make_unique<TFrmPcasp>(*inst.dm, nullptr, tabelas);
        w->show();
        boxes.clear();
    }
    // CODIGO_TCE of every account, as stored ("-" for none).
    QMap<QString, QString> codigos() {
        QMap<QString, QString> m;
        // The codes are read straight from the database in a read-only transaction. They show only
        // what was committed, never unsaved grid edits.
        db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
        for (const char* balco : {"311110000", "311110100", "311120100", "311120101", "331901100",
                                  "333903000", "333903900", "411120200", "417210102", "521110000"}) {
            const QVariant v = tx.scalar(QStringLiteral("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = ?"),
                                         {QString::fromLatin1(balco)});
            m.insert(QString::fromLatin1(balco), v.isNull() ? QStringLiteral("-") : v.toString());
        }
        tx.commit();
        return m;
    }
    // The same ten keys, all set to "-", which is the state expected when nothing was written.
    // Building it from codigos() keeps the keys in step.
    QMap<QString, QString> semCodigo() {
        QMap<QString, QString> m = codigos();
        for (auto it = m.begin(); it != m.end(); ++it)
            it.value() = QStringLiteral("-");
        return m;
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    std::unique_ptr<TFrmPcasp> w;
};

TEST_F(PcaspTest, ListsTheCourtChartWithOnlyTheCourtColumnsTyped) {
    abre();
    // db/demo/55's ten accounts, db/demo/70's seven and db/demo/76's twelve.
    EXPECT_EQ(w->CdsCon().recordCount(), 29);
    const QAbstractItemModel* m = w->Dbxml->model();
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("100000000"));
    // Only columns 3 and 4 can be typed in. The read-only key column has its own background, which
    // the editable columns lack.
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(m->flags(m->index(0, col)).testFlag(Qt::ItemIsEditable), col >= 3) << col;
    EXPECT_EQ(w->Dbxml->cellColors(1, 0, false).background, QColor(0xC0, 0xDC, 0xC0));
    EXPECT_NE(w->Dbxml->cellColors(1, 3, false).background, QColor(0xC0, 0xDC, 0xC0));
}

TEST_F(PcaspTest, PadraoGivesEveryAccountTheCodeOfItsLongestCourtPrefix) {
    abre();
    // Answering No to kPergunta changes nothing.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->BtnPadrao->click();
    EXPECT_EQ(codigos(), semCodigo());

    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnPadrao->click();
    EXPECT_EQ(boxes.texts(), (QStringList{kPergunta, QStringLiteral("Processo Finalizado !")}));
    // 311120100 and 311120101 get the same code, so one table prefix covers both. 311110000 and
    // 521110000 match no prefix and stay "-".
    EXPECT_EQ(codigos(), (QMap<QString, QString>{{"311110000", "-"},
                                                 {"311110100", "111110100"},
                                                 {"311120100", "111111900"},
                                                 {"311120101", "111111900"},
                                                 {"331901100", "311110100"},
                                                 {"333903000", "331110100"},
                                                 {"333903900", "332310100"},
                                                 {"411120200", "411210100"},
                                                 {"417210102", "452110100"},
                                                 {"521110000", "-"}}));
    // The grid shows them at once.
    EXPECT_EQ(w->CdsCon().lookup("BALCO", {QStringLiteral("311120101")}, "CODIGO_TCE").toString(),
              QStringLiteral("111111900"));
    // The update's transaction is closed, whether it ended in commit or rollback.
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

TEST_F(PcaspTest, ALaterLongerPrefixOverridesAndACodeWithoutDigitsCoversNothing) {
    // This fixture table holds the prefix 311, which now codes 311110000 as well. 331901100,
    // 411120200 and 521110000 stay "-".
    abre(test::sourcePath(QStringLiteral("tests/fixtures/config/plano")));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnPadrao->click();
    QMap<QString, QString> esperado = semCodigo();
    // 311... first, then 3111201... over it; 333903... covers both expense elements here.
    esperado[QStringLiteral("311110000")] = QStringLiteral("111000000");
    esperado[QStringLiteral("311110100")] = QStringLiteral("111000000");
    esperado[QStringLiteral("311120100")] = QStringLiteral("111111900");
    esperado[QStringLiteral("311120101")] = QStringLiteral("111111900");
    esperado[QStringLiteral("333903000")] = QStringLiteral("331110100");
    esperado[QStringLiteral("333903900")] = QStringLiteral("331110100");
    esperado[QStringLiteral("417210102")] = QStringLiteral("452110100");
    EXPECT_EQ(codigos(), esperado);
}

TEST_F(PcaspTest, ARefusedAccountLeavesEveryCodeAsItWas) {
    inst.db().runFixture("config/conpla_recusa.sql");
    // The account refused by the fixture makes Padrão roll back. The preset "ANTIGO" surviving
    // proves the earlier stored value is kept.
    inst.run("UPDATE CONPLA_TCE SET CODIGO_TCE = 'ANTIGO' WHERE BALCO = '311110100';");
    abre();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnPadrao->click();
    // Two boxes are recorded: the question, then the error carrying the database's message.
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().at(1).contains(QStringLiteral("Conta bloqueada pelo teste")))
        << boxes.texts().at(1).toStdString();
    QMap<QString, QString> esperado = semCodigo();
    esperado[QStringLiteral("311110100")] = QStringLiteral("ANTIGO");
    EXPECT_EQ(codigos(), esperado);
    EXPECT_FALSE(inst.dm->InTransaction(inst.dm->TD));
}

// An empty folder has no PLANO_CONTAS_MS.XML. After the question, a warning names the file and
// nothing is written.
TEST_F(PcaspTest, AMissingCourtTableIsNamedAndNothingChanges) {
    QTemporaryDir vazia;
    abre(vazia.path());
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnPadrao->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    const karvo::ui::Box& aviso = boxes.boxes().at(1).box;
    EXPECT_EQ(aviso.caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("PLANO_CONTAS_MS.XML"))) << aviso.text.toStdString();
    EXPECT_TRUE(aviso.text.contains(QStringLiteral("não foi encontrado"))) << aviso.text.toStdString();
    EXPECT_EQ(codigos(), semCodigo());
}

TEST_F(PcaspTest, OkFillsTheMonthOfAccountsWithoutOneUntilGravar) {
    abre();
    struct Caso {
        const char* digitado;
        const char* caixa;
        bool pergunta;
    };
    // Outside 01 to 12 nothing is asked or changed.
    for (const Caso& c : {Caso{"13", "13", false}, Caso{"00", "00", false}, Caso{"", "", false}}) {
        boxes.clear();
        w->EdtMes->setText(QString::fromLatin1(c.digitado));
        w->BtnOk->click();
        EXPECT_EQ(w->EdtMes->text(), QString::fromLatin1(c.caixa)) << c.digitado;
        EXPECT_TRUE(boxes.texts().isEmpty()) << c.digitado;
    }
    EXPECT_EQ(w->CdsCon().changeCount(), 0);

    boxes.clear();
    // "7" is padded to "07", and after Yes the month goes only to accounts with no month. That is
    // 29 minus the 10 already sent in January, giving 19 changes.
    w->EdtMes->setText(QStringLiteral("7"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->BtnOk->click();
    EXPECT_EQ(w->EdtMes->text(), QStringLiteral("07"));
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().at(1),
              QStringLiteral("Processo Finalizado !\rApós Conferência Confirme Gravar !"));
    // The three accounts sent in January keep their month; the other seven of db/demo/55 and
    // db/demo/76's twelve take July.
    EXPECT_EQ(w->CdsCon().changeCount(), 19);
    EXPECT_EQ(w->CdsCon().lookup("BALCO", {QStringLiteral("311110100")}, "ENVIADO_TCE").toString(),
              QStringLiteral("01"));
    // The database still has no month for 521110000 until Gravar.
    EXPECT_TRUE(inst.scalar("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '521110000'").isNull());

    boxes.clear();
    w->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(inst.scalar("SELECT ENVIADO_TCE FROM CONPLA_TCE WHERE BALCO = '521110000'").toString(),
              QStringLiteral("07"));
    // The three of db/demo/55 and the seven of db/demo/70.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM CONPLA_TCE WHERE ENVIADO_TCE = '01'").toInt(), 10);
}

TEST_F(PcaspTest, ACodeTypedInTheGridIsSavedByGravar) {
    abre();
    QAbstractItemModel* m = w->Dbxml->model();
    int linha = -1;
    for (int r = 0; r < m->rowCount() && linha < 0; ++r)
        if (m->data(m->index(r, 0)).toString() == QStringLiteral("521110000"))
            linha = r;
    ASSERT_GE(linha, 0);
    // Column 3 accepts the typed code, while the key column refuses an edit.
    ASSERT_TRUE(m->setData(m->index(linha, 3), QStringLiteral("521100000"), Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(linha, 0), QStringLiteral("999"), Qt::EditRole));
    w->BtnConfirma->click();
    EXPECT_EQ(inst.scalar("SELECT CODIGO_TCE FROM CONPLA_TCE WHERE BALCO = '521110000'").toString(),
              QStringLiteral("521100000"));
    // Gravar updates the existing row in place, so the table still holds 29 accounts.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM CONPLA_TCE").toInt(), 29);
}

}  // namespace
