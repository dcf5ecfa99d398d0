// The verification tools: last December's bank file beside this year's accounts, the account types of
// the two exercises side by side, and the repair of liquidation dates.
#include "../ConfigFixture.h"
#include "config/accounts/UCompararContaBancaria.h"
#include "config/accounts/UVerifLiq.h"
#include "config/accounts/UVerificarContaCorrente.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

// Builds a bank-file line from bank, agency, account, check digit, type, source and final balance;
// organ and unit stay as a default-constructed LinhaCtb leaves them.
anterior::LinhaCtb linha(const char* banco, const char* agencia, const char* conta, const char* dv,
                         const char* tipo, const char* fonte, const char* saldo) {
    anterior::LinhaCtb l;
    l.banco = QString::fromLatin1(banco);
    l.agencia = QString::fromLatin1(agencia);
    l.conta = QString::fromLatin1(conta);
    l.digVerif = QString::fromLatin1(dv);
    l.tipoConta = QString::fromLatin1(tipo);
    l.fonte = QString::fromLatin1(fonte);
    // The balance text must parse, since the optional is dereferenced without a check; each case
    // here passes "5".
    l.saldoFinal = *Decimal::parse(QString::fromLatin1(saldo));
    return l;
}

// Builds one database account with its key, its source, a balance of 10, and the identity
// identidadeCtb derives from a register with bank 001, agency 1234, account 12345 and digit 6
// under the given class. Every account made here shares those register fields, so cases differ
// only by class, key and source.
ContaComparada conta(const char* chave, const char* classe, const char* fonte) {
    generator::ctb::ContaRegistro r;
    r.classe = QString::fromLatin1(classe);
    r.banco = QStringLiteral("001");
    r.agenciaXml = QStringLiteral("1234");
    r.contaXml = QStringLiteral("12345");
    r.dvContaXml = QStringLiteral("6");
    return {QString::fromLatin1(chave), QString::fromLatin1(fonte), Decimal::fromInt(10),
            generator::ctb::identidadeCtb(r, QStringLiteral("S"))};
}

// "file side / database side" of each comparison line: the file's account and source, the account key.
QStringList lado(const QList<LinhaComparacao>& linhas) {
    // Each comparison line becomes "bank.account.type.source/key". A side missing from the line
    // leaves that half empty: "/12345-6" is an account with no file line, and
    // "237.000000011111.01.100000/" is a file line with no account.
    QStringList l;
    for (const LinhaComparacao& c : linhas)
        l << (c.temArquivo ? c.banco1 + u'.' + c.conta1 + u'.' + c.tipo1 + u'.' + c.fr1 : QString()) + u'/' +
                 (c.temBanco ? c.conta : QString());
    return l;
}

TEST(ComparaContas, TableOfCases) {
    struct Caso {
        const char* nome;
        QList<anterior::LinhaCtb> arquivo;
        QList<ContaComparada> contas;
        QStringList esperado;
    };
    // Each case gives the file lines, the accounts and the expected lines in lado's form. A file
    // line and an account share one line only where they match; otherwise each stands on a line of
    // its own.
    const Caso casos[] = {
        {"banco_mesma_fonte",
         {linha("001", "1234", "000000012345", "6", "01", "100000", "5")},
         {conta("12345-6", "1", "100000")},
         {"001.000000012345.01.100000/12345-6"}},
        {"caixa_classe_3",
         {linha("999", "9999", "999999999999", "9", "03", "100000", "5")},
         {conta("CAIXA", "3", "100000")},
         {"999.999999999999.03.100000/CAIXA"}},
        // Classes 4 and 5 as the bank file writes them, never by their ledger account.
        {"vinculada_classe_4",
         {linha("888", "8888", "888888888888", "8", "04", "101000", "5")},
         {conta("34567-8", "4", "101000")},
         {"888.888888888888.04.101000/34567-8"}},
        {"vinculada_classe_5",
         {linha("777", "7777", "777777777777", "7", "05", "100000", "5")},
         {conta("45678-9", "5", "100000")},
         {"777.777777777777.05.100000/45678-9"}},
        // An account without class keeps its own fields (type 00): it matches no line of another type.
        {"sem_classe",
         {linha("001", "1234", "000000012345", "6", "01", "100000", "5")},
         {conta("12345-6", "", "100000")},
         {"001.000000012345.01.100000/", "/12345-6"}},
        {"outra_fonte",
         {linha("001", "1234", "000000012345", "6", "01", "102000", "5")},
         {conta("12345-6", "1", "100000")},
         {"001.000000012345.01.102000/", "/12345-6"}},
        {"sem_arquivo",
         {},
         {conta("12345-6", "1", "100000"), conta("CAIXA", "3", "100000")},
         {"/12345-6", "/CAIXA"}},
        {"linha_sem_conta",
         {linha("237", "0101", "000000011111", "1", "01", "100000", "5")},
         {},
         {"237.000000011111.01.100000/"}},
    };
    // Streaming c.nome names the failing case, as this loop sets no SCOPED_TRACE.
    for (const Caso& c : casos)
        EXPECT_EQ(lado(comparaContas(c.arquivo, c.contas)), c.esperado) << c.nome;

    // The empty class of one account does not lend another's fields.
    const QList<LinhaComparacao> dois =
        comparaContas({}, {conta("CAIXA", "3", "100000"), conta("12345-6", "", "100000")});
    // With no file lines, each account yields its own line in the order given. The second line is
    // the class-less account, still with bank 001 and type 00 rather than anything taken from
    // CAIXA before it.
    ASSERT_EQ(dois.size(), 2);
    EXPECT_EQ(dois[1].banco2, "001");
    EXPECT_EQ(dois[1].tipo2, "00");
}

// Each test gets a fresh installation and a recorder of every message box shown. TearDown drops
// queued answers a test did not use, so they cannot answer a later test's boxes.
class VerificacaoTest : public ::testing::Test {
  protected:
    void TearDown() override { MessageBox::clearNextAnswers(); }
    test::Instalacao inst;
    MessageBox::Recorder boxes;
};

TEST_F(VerificacaoTest, VerificarWithTheFileAndWithout) {
    TFrmVerificarContaCorrente w(*inst.dm);
    w.show();
    EXPECT_TRUE(w.ComboTipoENT->isEnabled());
    // With the first entity type and a folder that has no CTB1213.txt, Verificar warns once and
    // goes on with the database side alone.
    w.ComboTipoENT->setCurrentIndex(0);
    w.edtLocal->setText(inst.programa() + QStringLiteral("nada/"));
    w.BtnVerificar->click();
    EXPECT_EQ(boxes.texts(),
              QStringList{"Atenção! No Local Indicado, Não Achou o Arquivo CTB1213.txt !\rTecle OK para "
                          "continuar a verificação!"});
    // CdsTemp1 holds the result. Without the file it has one row per account of entity 1, each
    // with an empty or null file-side bank.
    dataset::DataSet& t = w.CdsTemp1();
    // Every account of the city hall, database side only.
    const int contas = inst.scalar("SELECT COUNT(*) FROM DESCON WHERE EMPRESA = 1").toInt();
    EXPECT_EQ(t.recordCount(), contas);
    for (t.first(); !t.eof(); t.next())
        EXPECT_TRUE(t.isNull(QStringLiteral("BANCO1")) ||
                    t.asString(QStringLiteral("BANCO1")).trimmed().isEmpty());

    // The fixture folder copied to anterior/ supplies CTB1213.txt. The same window and table are
    // reused, so the second click refills CdsTemp1 with both sides.
    const QString pasta = inst.programa() + QStringLiteral("anterior/");
    test::copiaPasta(QStringLiteral("tests/fixtures/config/anterior"), pasta);
    boxes.clear();
    w.edtLocal->setText(pasta);
    w.BtnVerificar->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(t.locate(QStringLiteral("CONTA"), {QStringLiteral("12345-6")}));
    EXPECT_EQ(t.asString(QStringLiteral("FR1")), "100000");
    EXPECT_EQ(t.asDecimal(QStringLiteral("SALDOFINAL")).toString(2), "1500.00");
    // The two balances are kept in separate fields: the file's final balance of 1500.00 and the
    // initial one of 10000.00.
    EXPECT_EQ(t.asDecimal(QStringLiteral("SALDOINICIAL")).toString(2), "10000.00");
    ASSERT_TRUE(t.locate(QStringLiteral("CONTA"), {QStringLiteral("CAIXA")}));
    EXPECT_EQ(t.asString(QStringLiteral("BANCO1")), "999");
    // The negative balance read with its sign.
    ASSERT_TRUE(t.locate(QStringLiteral("CONTACORRENTE1"), {QStringLiteral("000000067890")}));
    EXPECT_EQ(t.asDecimal(QStringLiteral("SALDOFINAL")).toString(2), "-150.00");
}

TEST_F(VerificacaoTest, CompararOnlyIn2014) {
    // Setting MEXER to 2015 moves the exercise off 2014. The window refuses on show and is no
    // longer visible once pending events have run.
    inst.run("UPDATE CADCLI SET MEXER = '2015';");
    TFrmCompararContaBancaria w(*inst.dm);
    w.show();
    EXPECT_EQ(boxes.texts(), QStringList{"Configuração válida apenas no de Exercício 2014. "});
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

// With no 2013 database under the program folder, one error box is shown and the 2013 table stays
// empty. The 2014 table still lists every account whose initial balance is not zero.
TEST_F(VerificacaoTest, CompararWithoutThe2013DatabaseKeepsGrid2014Usable) {
    TFrmCompararContaBancaria w(*inst.dm);
    w.show();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith("Base de 2013 não encontrada. \rErro: "));
    EXPECT_TRUE(boxes.texts().at(0).contains("2013"));
    EXPECT_EQ(w.CdsCon2().recordCount(), 0);
    EXPECT_EQ(w.CdsCon().recordCount(),
              inst.scalar("SELECT COUNT(*) FROM DESCON WHERE SALDOINICIAL <> 0").toInt());

    // "Gravar" writes the type typed in grid "2014".
    ASSERT_TRUE(w.CdsCon().locate(QStringLiteral("CONTA"), {QStringLiteral("23456-7")}));
    // The type is edited and posted in CdsCon before Gravar, which writes the posted value to
    // DESCON.
    w.CdsCon().edit();
    w.CdsCon().setValue(QStringLiteral("CLASSPI"), QStringLiteral("5"));
    w.CdsCon().post();
    boxes.clear();
    w.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Salvo com sucesso!"});
    EXPECT_EQ(inst.scalar("SELECT CLASSPI FROM DESCON WHERE CONTA = '23456-7'").toString(), "5");
}

TEST_F(VerificacaoTest, CompararReadsTheBalancesOf2013) {
    // The demo's 2013 accounts, and one without balance that stays out.
    test::TestDatabase anterior({QStringLiteral("db/demo/2013")});
    anterior.run("INSERT INTO DESCON (CONTA, EMPRESA, CLASSPI, SALDO) VALUES ('99999-9', 1, '1', 0);");
    const QString pasta = inst.programa() + QStringLiteral("data/ARQ2013");
    QDir().mkpath(pasta);
    ASSERT_TRUE(QFile::link(anterior.path(), pasta + QStringLiteral("/GALM2013.FDB")));
    TFrmCompararContaBancaria w(*inst.dm);
    w.show();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    dataset::DataSet& d = w.CdsCon2();
    QStringList contas;
    for (d.first(); !d.eof(); d.next())
        contas << d.asString(QStringLiteral("CONTA")) + u'=' +
                      d.asDecimal(QStringLiteral("SALDO")).toString(2) + u'/' +
                      d.asString(QStringLiteral("FONINDUSO"));
    // Three accounts in this order, each with FONINDUSO 1; 99999-9 is absent.
    EXPECT_EQ(contas, (QStringList{"23456-7=800.00/1", "12345-6=10000.00/1", "54321-0=4200.00/1"}));
    // Column 5 of the 2013 grid is headed "Saldo Final".
    EXPECT_EQ(w.DBGrid2013->model()->headerData(5, Qt::Horizontal).toString(), "Saldo Final");
}

class VerifLiqTest : public VerificacaoTest {
  protected:
    // Each test here starts from the liquidation fixture's DESSUB rows.
    void SetUp() override { inst.db().runFixture("config/liq_restos.sql"); }
    // Returns "liquidation date/payment date" of one DESSUB row in ISO form; a null date leaves
    // its half empty, as in "2014-02-10/".
    QString datas(int pkemp, int numsub) {
        const QVariant liq =
            inst.scalar("SELECT DATAE FROM DESSUB WHERE PKEMP = ? AND NUMSUB = ?", {pkemp, numsub});
        const QVariant pag =
            inst.scalar("SELECT DTPAG FROM DESSUB WHERE PKEMP = ? AND NUMSUB = ?", {pkemp, numsub});
        return liq.toDate().toString(Qt::ISODate) + u'/' + pag.toDate().toString(Qt::ISODate);
    }
};

TEST_F(VerifLiqTest, ProcessarSetsTheFirstDatesAndLogsEachChange) {
    TFrmVerifLiq w(*inst.dm);
    w.show();
    w.EdEmpresa->setText(QStringLiteral("1"));
    // Calling EdEmpresaExit directly fills LbEmpresa with the entity's name.
    w.EdEmpresaExit();
    EXPECT_EQ(w.LbEmpresa->text(), "PREFEITURA MUNICIPAL DE VALE DO SOL");
    w.EdEmpenho->setText(QStringLiteral("934"));
    // A No to the confirmation must leave the row's dates as they were.
    MessageBox::setNextAnswer(QMessageBox::No);
    w.BtnProcessar->click();
    EXPECT_EQ(datas(83405, 1), "2014-02-10/");

    boxes.clear();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // With Yes, the liquidation date moves from 10/02 to 03/02 and the empty payment date becomes
    // 20/02. Each change is logged with its date as day/month/year.
    w.BtnProcessar->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confirma Processamento dos Dados ?", "Processo Terminado!"}));
    EXPECT_EQ(w.MemoLog->toPlainText(),
              "Empenho: 934 - Dat.Liq: 03/02/2014\nEmpenho: 934 - Dat.Pag: 20/02/2014");
    EXPECT_EQ(datas(83405, 1), "2014-02-03/2014-02-20");

    // A liquidation already on its first date and whose rows lack the payment date: untouched, unlogged.
    w.MemoLog->clear();
    w.EdEmpenho->setText(QStringLiteral("935"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w.BtnProcessar->click();
    EXPECT_TRUE(w.MemoLog->toPlainText().isEmpty());
    // Both dates of commitment 935 stay as the fixture has them.
    EXPECT_EQ(datas(83406, 1), "2014-02-01/2014-02-07");
}

TEST_F(VerifLiqTest, ARefusedUpdateLeavesEveryDateAsItWas) {
    // With the refusal fixture loaded, the write fails. The error box comes last, and the dates
    // and the log stay as they were before the click.
    inst.db().runFixture("config/liq_restos_recusa.sql");
    TFrmVerifLiq w(*inst.dm);
    w.show();
    w.EdEmpresa->setText(QStringLiteral("1"));
    w.EdEmpenho->setText(QStringLiteral("934"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w.BtnProcessar->click();
    EXPECT_EQ(boxes.texts().last(), "Erro ao Gravar o Registro!");
    EXPECT_EQ(datas(83405, 1), "2014-02-10/");
    EXPECT_TRUE(w.MemoLog->toPlainText().isEmpty());
}

// Without an entity nothing can run: the user is told so at once, not asked to confirm first.
TEST_F(VerifLiqTest, ProcessarWithoutEntity) {
    TFrmVerifLiq w(*inst.dm);
    w.show();
    w.BtnProcessar->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Campo Empresa Obrigatório!"});
}

}  // namespace
