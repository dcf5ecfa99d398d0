// Last December's court files in the new exercise: reading their records, the import of the
// carried-over liquidations (LQD1213.TXT) and of the bank balances by source (CTB1213.TXT), each read
// and asked first and written in one transaction, and the two register windows around them.
#include "config/accounts/ExercicioAnterior.h"
#include "../ConfigFixture.h"
#include "config/accounts/UCadFonteConta.h"
#include "config/accounts/UCadLiqRestos.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

using namespace karvo;
using namespace karvo::config;
using karvo::ui::MessageBox;

namespace {

TEST(ValorTribunal, DecimalCommaWhateverTheLocale) {
    struct Caso {
        const char* nome;
        QString texto;
        std::optional<QString> esperado;
    };
    const Caso casos[] = {
        {"zero", "00000000000000,00", "0.00"},
        {"positivo", "00000000001500,50", "1500.50"},
        {"negativo", "-0000000000150,00", "-150.00"},
        {"ponto", "00000000001500.50", std::nullopt},
        {"sem_centavos", "0000000000150000", std::nullopt},
        {"letras", "0000000000ABC,00", std::nullopt},
        {"vazio", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        const std::optional<Decimal> v = anterior::valorTribunal(c.texto);
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.nome;
        if (v) {
            EXPECT_EQ(v->toString(2), *c.esperado) << c.nome;
        }
    }
}

TEST(LinhasCtb, AgencyOfFourDigitsAndTheBadBalanceNamed) {
    // Hand-written record 11: organ 01, unit 02, bank 001, agency 1234, account 000000012345, check
    // digit 6, type 01, source 100000, three amounts of 13, the final balance of 17, the sequence.
    const QString conta = QStringLiteral(
        "11"
        "01"
        "02"
        "001"
        "1234"
        "000000012345"
        "6"
        "01"
        "100000"
        "0000001000,00"
        "0000000500,00"
        "0000000000,00");
    const QString boa = conta + QStringLiteral(
                                    "00000000001500,00"
                                    "000002");
    const QString ruim = conta + QStringLiteral(
                                     "0000000000150000 "
                                     "000003");
    ASSERT_EQ(boa.size(), 96);
    ASSERT_EQ(ruim.size(), 96);
    QStringList erros;
    const QList<anterior::LinhaCtb> l =
        anterior::linhasCtb({QStringLiteral("10xx"), boa, ruim, QStringLiteral("91xx")}, &erros);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].orgao, "01");
    EXPECT_EQ(l[0].unidade, "02");
    EXPECT_EQ(l[0].banco, "001");
    EXPECT_EQ(l[0].agencia, "1234");
    EXPECT_EQ(l[0].conta, "000000012345");
    EXPECT_EQ(l[0].digVerif, "6");
    EXPECT_EQ(l[0].tipoConta, "01");
    EXPECT_EQ(l[0].fonte, "100000");
    EXPECT_EQ(l[0].saldoFinal.toString(2), "1500.00");
    EXPECT_EQ(erros, QStringList{"Linha 3 do arquivo: Saldo inválido."});
}

TEST(LerArquivo, AnyLetterCaseWindows1252AndTheClosingRecordLeftOut) {
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("Lqd1213.Txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("11 PRE\xc7O\r\n12\r\n99 fim\r\n");
    f.close();
    const auto lido = anterior::leArquivo(pasta.path(), QStringLiteral("LQD1213.TXT"));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->linhas, (QStringList{QStringLiteral("11 PREÇO"), QStringLiteral("12")}));
    EXPECT_FALSE(anterior::leArquivo(pasta.path(), QStringLiteral("CTB1213.TXT")).has_value());
}

// The line reader of the large files: the same lines as the whole file split at its breaks, the
// closing record left out, whatever break each line ends with and wherever the reading's blocks fall.
TEST(LeitorLinhas, EachLineOnceWhateverItsBreakAndTheClosingRecordLeftOut) {
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QStringList linhas;
    };
    const QByteArray longa = "11" + QByteArray(5000, 'x');
    // A CR LF whose CR ends the first block read and whose LF starts the second.
    const QByteArray naDivisa = QByteArray(65535, 'a') + "\r\nb\r\n99";
    const Caso casos[] = {
        {"cr_lf", "11a\r\n11b\r\n99\r\n", {"11a", "11b"}},
        {"lf", "a\nb\n99\n", {"a", "b"}},
        {"cr", "a\rb\r99", {"a", "b"}},
        {"misturadas_e_vazias", "a\r\n\nb\r\r99", {"a", "", "b", ""}},
        {"sem_quebra_no_fim", "a\r\n99", {"a"}},
        {"vazio", "", {}},
        {"so_o_fechamento", "99\r\n", {}},
        {"windows_1252", "PRE\xc7O\r\n99", {QStringLiteral("PREÇO")}},
        {"linha_longa_cortada",
         longa + "\r\nb\r\n99",
         {QString::fromLatin1(longa.left(anterior::LeitorLinhas::kLinhaMaxima)), "b"}},
        {"quebra_entre_blocos",
         naDivisa,
         {QString(anterior::LeitorLinhas::kLinhaMaxima, u'a'), QStringLiteral("b")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        QFile f(pasta.filePath(QStringLiteral("Ctb1213.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        anterior::LeitorLinhas leitor(pasta.path(), QStringLiteral("CTB1213.TXT"));
        ASSERT_TRUE(leitor.aberto());
        EXPECT_EQ(leitor.tamanho(), c.conteudo.size());
        QStringList lidas;
        QString linha;
        while (leitor.proxima(linha)) {
            lidas << linha;
            EXPECT_EQ(leitor.numero(), lidas.size());
        }
        EXPECT_EQ(lidas, c.linhas);
        EXPECT_EQ(leitor.lidos(), c.conteudo.size());
        EXPECT_FALSE(leitor.proxima(linha));
    }
    EXPECT_FALSE(anterior::LeitorLinhas(QDir::tempPath(), QStringLiteral("NENHUM_CTB1213.TXT")).aberto());
}

class ImportaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst.db().runFixture("config/liq_restos.sql");
        // The registers start empty (the demo has a row in each).
        inst.run("DELETE FROM ZOZAV_LIQRESTOS; DELETE FROM ZOZAV_DESCON_FR;");
        pasta = inst.programa() + QStringLiteral("anterior/");
        test::copiaPasta(QStringLiteral("tests/fixtures/config/anterior"), pasta);
    }
    void TearDown() override {
        liq.reset();
        fonte.reset();
        MessageBox::clearNextAnswers();
    }
    QStringList linhas(const QString& sql) {
        QStringList l;
        db::Transaction tx(inst.db().connection(), db::Transaction::Mode::ReadOnly);
        db::Statement s(inst.db().connection(), sql);
        s.execute(tx);
        while (s.next()) {
            QStringList campos;
            for (int i = 0; i < s.columnCount(); ++i)
                campos << test::texto(s.value(i));
            l << campos.join(u'|');
        }
        tx.commit();
        return l;
    }
    QStringList liquidacoes() {
        return linhas(
            QStringLiteral("SELECT EMPRESA, NUMEMP, NUMOP, NUMLIQ, DATALIQ, VALORLIQ FROM ZOZAV_LIQRESTOS "
                           "ORDER BY EMPRESA, NUMEMP, NUMLIQ"));
    }
    QStringList saldos() {
        return linhas(
            QStringLiteral("SELECT CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL, FRTRANSF1, ORGTRANSF1, "
                           "UNITRANSF1, SALDOTRANSF1 FROM ZOZAV_DESCON_FR ORDER BY CONTA, FONTEREC"));
    }
    void abreLiq() {
        liq = std::make_unique<TFrmCadLiqRestos>(*inst.dm);
        liq->show();
        boxes.clear();
    }
    void abreFonte() {
        fonte = std::make_unique<TFrmCadFonteConta>(*inst.dm);
        fonte->show();
        boxes.clear();
    }
    void importaLiq(const QString& entidade, std::initializer_list<QMessageBox::StandardButton> respostas) {
        liq->EdImporta->setText(pasta);
        liq->EdEmpresa->setText(entidade);
        for (auto r : respostas)
            MessageBox::setNextAnswer(r);
        liq->BtnImportar->click();
    }

    test::Instalacao inst;
    MessageBox::Recorder boxes;
    QString pasta;
    std::unique_ptr<TFrmCadLiqRestos> liq;
    std::unique_ptr<TFrmCadFonteConta> fonte;
};

const QStringList kLiquidacoesDoArquivo{"1|3|502|834021|2014-01-20|450.00",
                                        "1|7|501|834011|2014-01-15|300.00",
                                        "1|7|501|834012|2014-02-20|200.00"};

TEST_F(ImportaTest, LiquidationsOfProcessedCarriedOverCommitmentsWithAnOrder) {
    abreLiq();
    importaLiq(QStringLiteral("1"), {QMessageBox::Yes, QMessageBox::No});
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Confirma Importação dos Dados ?",
                           "Deseja Excluir Dados Anteriores da Entidade indicada ?", "Processo Terminado!"}));
    EXPECT_EQ(liquidacoes(), kLiquidacoesDoArquivo);
    // The file's unit goes to the commitment that had none; the one that agrees stays.
    EXPECT_EQ(inst.scalar("SELECT CODUNI_MS FROM DESPES WHERE PKEMP = 83401").toInt(), 2);
    EXPECT_EQ(inst.scalar("SELECT CODUNI_MS FROM DESPES WHERE PKEMP = 83402").toInt(), 1);
    EXPECT_EQ(liq->CdsCadLiqRestos().recordCount(), 3);

    // Again without deleting: nothing more.
    boxes.clear();
    importaLiq(QStringLiteral("1"), {QMessageBox::Yes, QMessageBox::No});
    EXPECT_EQ(liquidacoes(), kLiquidacoesDoArquivo);
}

TEST_F(ImportaTest, DeletionReplacesTheEntitysRowsOnly) {
    inst.run(
        "INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ) VALUES (1, 1, 1, 1);"
        "INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ) VALUES (2, 1, 1, 1);");
    abreLiq();
    importaLiq(QStringLiteral("1"), {QMessageBox::Yes, QMessageBox::Yes});
    QStringList esperado = kLiquidacoesDoArquivo;
    esperado << "2|1|1|1||";
    EXPECT_EQ(liquidacoes(), esperado);
}

TEST_F(ImportaTest, LiquidationImportRefusalsWriteNothing) {
    inst.run("INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ) VALUES (1, 1, 1, 1);");
    abreLiq();
    // A wrong folder: told before anything is asked or deleted.
    liq->EdImporta->setText(pasta + QStringLiteral("nada/"));
    liq->EdEmpresa->setText(QStringLiteral("1"));
    liq->BtnImportar->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Arquivo não foi encontrado! Verifique!"});
    // No entity, an unknown one, a No to the confirmation.
    boxes.clear();
    importaLiq(QString(), {});
    importaLiq(QStringLiteral("77"), {});
    importaLiq(QStringLiteral("1"), {QMessageBox::No});
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Entidade não foi informado! Verifique!", "Entidade não cadastrada! Verifique!",
                           "Confirma Importação dos Dados ?"}));
    EXPECT_EQ(liquidacoes(), QStringList{"1|1|1|1||"});
}

TEST_F(ImportaTest, AFailureOnTheLastLineUndoesEvenTheDeletion) {
    inst.db().runFixture("config/liq_restos_recusa.sql");
    inst.run("INSERT INTO ZOZAV_LIQRESTOS (EMPRESA, NUMEMP, NUMOP, NUMLIQ) VALUES (1, 1, 1, 1);");
    abreLiq();
    importaLiq(QStringLiteral("1"), {QMessageBox::Yes, QMessageBox::Yes});
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(boxes.texts().at(2).startsWith("Erro ao fazer a Importação. \rErro: "))
        << boxes.texts().at(2).toStdString();
    EXPECT_TRUE(boxes.texts().at(2).contains("Liquidação bloqueada pelo teste"));
    EXPECT_EQ(liquidacoes(), QStringList{"1|1|1|1||"});
    EXPECT_TRUE(inst.scalar("SELECT CODUNI_MS FROM DESPES WHERE PKEMP = 83401").isNull());
}

TEST_F(ImportaTest, ABadLineStopsTheLiquidationImportBeforeAnyQuestion) {
    QFile f(pasta + QStringLiteral("lqd1213.txt"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A record 11 whose value has no decimal comma, then the closing record.
    f.write(QByteArray("11")
                .append(QByteArray(46, '0'))
                .append("0000071211201383401315012014100000")
                .append("000000030000 ")
                .append(QByteArray(262, ' '))
                .append("\r\n99\r\n"));
    f.close();
    abreLiq();
    importaLiq(QStringLiteral("1"), {});
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0),
              "Erro ao fazer a Importação. \rErro: Linha 9 do arquivo: Valor da liquidação inválido.");
    EXPECT_TRUE(liquidacoes().isEmpty());
}

// The file's lines are of organ 01, unit 01; the demo's city hall is organ 01, unit 02.
const QStringList kSaldosDoArquivo{
    // Same source as the account's own, another unit than the entity's: transfer 1 to the entity's.
    "12345-6|100000|01|01|1500.00|100000|01|02|1500.00",
    // The file's source differs from the account's own (102000): transfer 1 back to it, in the
    // entity's organ and unit.
    "23456-7|100000|01|01|800.00|102000|01|02|800.00",
    // A negative balance goes to source 100000, in the line's organ and unit.
    "67890-1|100000|01|01|-150.00|100000|01|01|-150.00", "CAIXA|100000|01|01|50.00|100000|01|02|50.00"};

TEST_F(ImportaTest, BalancesByAccountSourceOrganAndUnit) {
    abreFonte();
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QStringLiteral("1"));
    MessageBox::setNextAnswer(QMessageBox::Ok);   // the account not found
    MessageBox::setNextAnswer(QMessageBox::Yes);  // the type of 67890-1
    fonte->BtnImportar->click();
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{
            "Importação Ignorada! \rConta não encontrada para importação: 11111-1\rBanco: 237 Agencia: "
            "101\rAjustar Campos XML no GALM",
            "Conta Corrente com tipo de conta diferente que exercício anterior: 67890-1\rDeseja atualizar "
            "o cad. atual com o mesmo tipo de conta do exercício anterior ?",
            "Processo Terminado!"}));
    EXPECT_EQ(boxes.boxes().at(1).box.caption, QStringLiteral("Tipo de Conta"));
    EXPECT_EQ(saldos(), kSaldosDoArquivo);
    EXPECT_EQ(inst.scalar("SELECT CLASSPI FROM DESCON WHERE CONTA = '67890-1'").toString(), "2");
    EXPECT_FALSE(fonte->isVisible());  // the import ends by closing the window

    // Again, the type kept this time: the rows are replaced, not doubled.
    abreFonte();
    EXPECT_EQ(fonte->CdsCadFonteConta().recordCount(), 4);
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QStringLiteral("1"));
    inst.run(
        "UPDATE DESCON SET CLASSPI = '1' WHERE CONTA = '67890-1';"
        "UPDATE ZOZAV_DESCON_FR SET SALDOINICIAL = 1 WHERE CONTA = '12345-6';");
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::setNextAnswer(QMessageBox::No);
    fonte->BtnImportar->click();
    EXPECT_EQ(saldos(), kSaldosDoArquivo);
    EXPECT_EQ(inst.scalar("SELECT CLASSPI FROM DESCON WHERE CONTA = '67890-1'").toString(), "1");
}

// Records the progress box of the import: the captions it showed and the steps its gauge took.
class ObservaProgresso : public QObject {
  public:
    ObservaProgresso() { qApp->installEventFilter(this); }
    ~ObservaProgresso() override { qApp->removeEventFilter(this); }
    QStringList etapas;
    QStringList titulos;
    QList<int> passos;
    int maximo = 0;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            if (auto* caixa = qobject_cast<QProgressDialog*>(objeto)) {
                etapas << caixa->labelText();
                titulos << caixa->windowTitle();
                maximo = caixa->maximum();
                if (auto* barra = caixa->findChild<QProgressBar*>(); barra && !m_barras.contains(barra)) {
                    m_barras << barra;
                    connect(barra, &QProgressBar::valueChanged, this, [this](int v) { passos << v; });
                }
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    QList<QProgressBar*> m_barras;
};

// A last December's file of a hundred thousand lines (the same accounts over and over, the balance of
// one changing each time, as a file joined from many would be) is read a line at a time under a
// progress box and gives what the small file gives: each account, source, organ and unit once, with
// its last line's balance, one question per account, one message per line not imported.
TEST_F(ImportaTest, ALargeFileIsReadUnderAProgressBoxWithTheSameResult) {
    QFile pequeno(pasta + QStringLiteral("ctb1213.txt"));
    ASSERT_TRUE(pequeno.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = pequeno.readAll().split('\n');
    pequeno.close();
    ASSERT_GE(linhas.size(), 8);
    // Lines 2 to 6: the accounts 12345-6 (balance at positions 74-90), 23456-7, CAIXA, a zero balance
    // and 67890-1; line 7 the account not registered; line 8 the closing record.
    const QByteArray conta = linhas.at(1).left(73);
    ASSERT_EQ(linhas.at(1).mid(73, 17), QByteArray("00000000001500,00"));
    const int repeticoes = 20000;
    QByteArray grande = linhas.at(0) + '\n' + linhas.at(6) + '\n';
    for (int i = 0; i < repeticoes; ++i) {
        const QByteArray saldo =
            QByteArray::number(i + 1 == repeticoes ? 1500 : i + 1).rightJustified(6, '0');
        grande += conta + QByteArray(8, '0') + saldo + ",00" + linhas.at(1).mid(90) + '\n';
        for (int l = 2; l <= 5; ++l)
            grande += linhas.at(l) + '\n';
    }
    grande += linhas.at(7);
    QFile f(pasta + QStringLiteral("ctb1213.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(grande), grande.size());
    f.close();

    abreFonte();
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QStringLiteral("1"));
    MessageBox::setNextAnswer(QMessageBox::Ok);   // the account not found
    MessageBox::setNextAnswer(QMessageBox::Yes);  // the type of 67890-1
    ObservaProgresso progresso;
    fonte->BtnImportar->click();

    EXPECT_EQ(
        boxes.texts(),
        (QStringList{
            "Importação Ignorada! \rConta não encontrada para importação: 11111-1\rBanco: 237 Agencia: "
            "101\rAjustar Campos XML no GALM",
            "Conta Corrente com tipo de conta diferente que exercício anterior: 67890-1\rDeseja atualizar "
            "o cad. atual com o mesmo tipo de conta do exercício anterior ?",
            "Processo Terminado!"}));
    EXPECT_EQ(saldos(), kSaldosDoArquivo);
    EXPECT_EQ(inst.scalar("SELECT CLASSPI FROM DESCON WHERE CONTA = '67890-1'").toString(), "2");

    EXPECT_EQ(progresso.etapas,
              (QStringList{"Lendo o arquivo CTB1213.TXT...", "Gravando os saldos importados..."}));
    EXPECT_EQ(progresso.titulos, (QStringList{"Importação de Saldos", "Importação de Saldos"}));
    ASSERT_GT(progresso.maximo, 0);
    // The gauge went the whole way, in many steps, each stage from the start.
    EXPECT_GT(progresso.passos.size(), 100);
    EXPECT_EQ(progresso.passos.count(progresso.maximo), 2);
}

TEST_F(ImportaTest, AnAccountRegisteredTwiceIsSkippedWithItsMessage) {
    inst.db().runFixture("config/saldos_caixa_duplo.sql");
    abreFonte();
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QStringLiteral("1"));
    fonte->BtnImportar->click();
    ASSERT_EQ(boxes.texts().size(), 4);
    EXPECT_EQ(boxes.texts().at(0),
              "Importação Ignorada! \rConta com mais de um relacionamento no cadastro: "
              "999999999999-9\rBanco: 999 Agencia: 9999");
    QStringList esperado = kSaldosDoArquivo;
    esperado.removeLast();
    EXPECT_EQ(saldos(), esperado);
}

TEST_F(ImportaTest, ABalanceRefusedUndoesTheWholeImport) {
    inst.db().runFixture("config/saldos_fonte_recusa.sql");
    inst.run(
        "INSERT INTO ZOZAV_DESCON_FR (CONTA, FONTEREC, CODORGAO, CODUNID, SALDOINICIAL) VALUES "
        "('12345-6', '100000', '01', '01', 7.00);");
    abreFonte();
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QStringLiteral("1"));
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    fonte->BtnImportar->click();
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(boxes.texts().at(2).contains("Saldo bloqueado pelo teste"))
        << boxes.texts().at(2).toStdString();
    EXPECT_EQ(saldos(), QStringList{"12345-6|100000|01|01|7.00||||"});
    EXPECT_EQ(inst.scalar("SELECT CLASSPI FROM DESCON WHERE CONTA = '67890-1'").toString(), "1");
    EXPECT_FALSE(fonte->isVisible());  // closed after the error as well
}

TEST_F(ImportaTest, BalanceImportRefusals) {
    abreFonte();
    fonte->EdImportar->setText(pasta + QStringLiteral("nada/"));
    fonte->EdEntidade->setText(QStringLiteral("1"));
    fonte->BtnImportar->click();
    fonte->EdImportar->setText(pasta);
    fonte->EdEntidade->setText(QString());
    fonte->BtnImportar->click();
    fonte->EdEntidade->setText(QStringLiteral("77"));
    fonte->BtnImportar->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Arquivo não foi encontrado! Verifique!", "Entidade não foi informado! Verifique!",
                           "Entidade não cadastrada! Verifique!"}));
    EXPECT_TRUE(saldos().isEmpty());
    EXPECT_TRUE(fonte->isVisible());  // nothing was imported: the user corrects the fields
}

TEST_F(ImportaTest, RegisterCycleOfTheLiquidationsAndTheImportFieldsKept) {
    abreLiq();
    liq->EdImporta->setText(pasta);
    liq->BtnIncluir->click();
    EXPECT_FALSE(liq->BtnImportar->isEnabled());
    liq->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Campo Empresa Obrigatório!"});
    liq->DbEmpresa->setText(QStringLiteral("1"));
    liq->DbNumEmp->setText(QStringLiteral("5"));
    liq->DbNumOp->setText(QStringLiteral("6"));
    boxes.clear();
    liq->BtnConfirma->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Campo Liquidação Obrigatório!"});
    liq->BtnFechar->click();  // "Cancelar"
    EXPECT_FALSE(liq->emEdicao());
    EXPECT_TRUE(liq->BtnImportar->isEnabled());
    EXPECT_EQ(liq->EdImporta->text(), pasta);
    EXPECT_TRUE(liquidacoes().isEmpty());
}

// Each empty field of the row's key stops the save with its message, naming it as the window shows it.
TEST_F(ImportaTest, TheBalanceRegisterNamesEachEmptyFieldAsShown) {
    abreFonte();
    struct Caso {
        const char* nome;
        QString conta, fonteRec, orgao, unidade, mensagem;
    };
    const Caso casos[] = {
        {"sem_conta", "", "100000", "01", "01", "Campo Conta Obrigatório!"},
        {"sem_fonte", "12345-6", "", "01", "01", "Campo Fonte de Recurso Obrigatório!"},
        {"sem_orgao", "12345-6", "100000", "", "01", "Campo Órgão Origem Obrigatório!"},
        {"sem_unidade", "12345-6", "100000", "01", "", "Campo Unid Origem Obrigatório!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fonte->BtnIncluir->click();
        fonte->DbConta->setText(c.conta);
        fonte->DbFonteRec->setText(c.fonteRec);
        fonte->DbCodOrgao->setText(c.orgao);
        fonte->DbCodUnid->setText(c.unidade);
        boxes.clear();
        fonte->BtnConfirma->click();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_TRUE(fonte->emEdicao());
        fonte->BtnFechar->click();  // "Cancelar"
    }
    EXPECT_TRUE(saldos().isEmpty());
}

TEST_F(ImportaTest, TransferTwoTakesWhatTransferOneLeaves) {
    abreFonte();
    fonte->BtnIncluir->click();
    fonte->DbConta->setText(QStringLiteral("12345-6"));
    fonte->DbContaExit();
    EXPECT_EQ(fonte->LbConta->text(), "12345-6");  // the account's own number (CONTAC)
    fonte->DbSaldoInicial->setText(QStringLiteral("1000,00"));
    fonte->DbSaldoTransf1->setText(QStringLiteral("300,00"));
    fonte->DbFrTransf2->setText(QStringLiteral("102000"));
    fonte->DbOrgTransf2->setText(QStringLiteral("01"));
    fonte->DbUniTransf2->setText(QStringLiteral("01"));
    fonte->DbSaldoTransf2->setText(QStringLiteral("0"));
    fonte->DbSaldoTransf2Exit();
    EXPECT_EQ(fonte->DbSaldoTransf2->text(), "700,00");
}

}  // namespace
