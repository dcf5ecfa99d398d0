// The automatic filling of annexes VII, VIII and XXXII run directly (no window) on the fixture
// municipality: March 2014 (balance brought forward from February's liquidations or February's stored
// row), January (December of the year before), the eight area-and-kind groups, a second run, an
// entity that does not exist, and runs that fail and leave the table as it was.
#include "../AnexosDigitadosTest.h"

#include "platform/db/Statement.h"
#include "reports/entry/PreencheAnexos.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

class Preenchimento : public AnexosDigitadosTest {
  protected:
    // The stored values of one row, as exact texts, in the order asked.
    static QStringList linha(const QString& tabela, int entidade, const QString& mes, const QString& ano,
                             const QStringList& campos) {
        db::Transaction tx(database->connection(), db::Transaction::Mode::ReadOnly);
        db::Statement st(database->connection(),
                         QStringLiteral("SELECT ") + campos.join(u',') + QStringLiteral(" FROM ") + tabela +
                             QStringLiteral(" WHERE ENTIDADE = ? AND MES = ? AND ANO = ?"));
        st.execute(tx, {entidade, mes, ano});
        QStringList out;
        if (st.next()) {
            for (int i = 0; i < campos.size(); ++i)
                out << valor(st.value(i));
        }
        st.close();
        tx.commit();
        return out;
    }
    static QStringList grupo(const QString& prefixo, int primeiro) {
        QStringList c;
        for (int i = primeiro; i < primeiro + 4; ++i)
            c << prefixo + QStringLiteral("VALOR") + QString::number(i);
        return c;
    }
};

TEST_F(Preenchimento, MarchOfTheOwnRegimeFillsTheEightGroups) {
    const ResultadoPreenchimento r =
        MontaDadosAnexos(*dm, dados->CdsVII(), AnexoDigitado::VII, QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Preenchimento Automático da Entidade/Periodo: 1/3 Efetuado com Sucesso!"));
    EXPECT_EQ(r.linhas, 1);

    // brought forward, liquidated, paid, carried
    const struct {
        const char* prefixo;
        int primeiro;
        QStringList esperado;
    } casos[] = {
        // February's liquidations left 400,00 unpaid; March 1.500,00 liquidated, 1.200,00 paid.
        {"ED_", 1, {"400.00", "1500.00", "1200.00", "700.00"}},
        // No withheld liquidation in February: February's stored balance brought forward (80,00).
        {"ED_", 5, {"80.00", "250.00", "200.00", "130.00"}},
        // Nothing paid at all: the whole liquidated amount stays owed.
        {"SA_", 1, {"0.00", "500.00", "0.00", "500.00"}},
        {"SA_", 5, {"0.00", "0.00", "0.00", "0.00"}},
        // The carried-over class counts; April's liquidation does not.
        {"FU_", 1, {"0.00", "100.00", "40.00", "60.00"}},
        {"FU_", 5, {"0.00", "0.00", "0.00", "0.00"}},
        {"DE_", 1, {"0.00", "2000.00", "2000.00", "0.00"}},
        // Ledger account 218810102, February's stored 10,00 brought forward.
        {"DE_", 5, {"10.00", "150.00", "0.00", "160.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.prefixo) + std::to_string(c.primeiro));
        EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_VII"), 1, QStringLiteral("03"), QStringLiteral("2014"),
                        grupo(QString::fromLatin1(c.prefixo), c.primeiro)),
                  c.esperado);
    }
    // The typed row of March was overwritten, not doubled; the other months are untouched.
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII"),
                    QStringLiteral("ENTIDADE = 1 AND MES = '03' AND ANO = '2014'")),
              1);
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_VII"), 1, QStringLiteral("02"), QStringLiteral("2014"),
                    {QStringLiteral("ED_VALOR1"), QStringLiteral("ED_VALOR5")}),
              (QStringList{"5.00", "80.00"}));
    // The shared dataset holds the saved row, nothing pending.
    EXPECT_EQ(dados->CdsVII().changeCount(), 0);
}

TEST_F(Preenchimento, TheGeneralRegimeReadsItsOwnElementAndItsOwnPreviousRow) {
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII,
                                                      QStringLiteral("1"), QStringLiteral("03"));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    const QString t = QStringLiteral("TCEMT_ANX_VIII");
    EXPECT_EQ(linha(t, 1, "03", "2014", grupo("ED_", 1)), (QStringList{"0.00", "700.00", "700.00", "0.00"}));
    // The withheld contributions are the same records; no stored February row of annex VIII.
    EXPECT_EQ(linha(t, 1, "03", "2014", grupo("ED_", 5)), (QStringList{"0.00", "250.00", "200.00", "50.00"}));
    EXPECT_EQ(linha(t, 1, "03", "2014", grupo("SA_", 1)), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(linha(t, 1, "03", "2014", grupo("DE_", 5)), (QStringList{"0.00", "150.00", "0.00", "150.00"}));
}

TEST_F(Preenchimento, JanuaryBringsForwardDecemberOfTheYearBefore) {
    const ResultadoPreenchimento r =
        MontaDadosAnexos(*dm, dados->CdsVII(), AnexoDigitado::VII, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    const QString t = QStringLiteral("TCEMT_ANX_VII");
    // December 2013's liquidations: 90,00 liquidated, 30,00 paid.
    EXPECT_EQ(linha(t, 1, "01", "2014", grupo("ED_", 1)), (QStringList{"60.00", "10.00", "10.00", "60.00"}));
    // No health liquidation in December: the row stored for 12/2013.
    EXPECT_EQ(linha(t, 1, "01", "2014", grupo("SA_", 1)), (QStringList{"33.33", "0.00", "0.00", "33.33"}));
}

TEST_F(Preenchimento, ASecondRunLeavesOneRowWithTheSameValues) {
    const QStringList todos = grupo("ED_", 1) + grupo("ED_", 5) + grupo("SA_", 1) + grupo("SA_", 5) +
                              grupo("FU_", 1) + grupo("FU_", 5) + grupo("DE_", 1) + grupo("DE_", 5);
    ASSERT_TRUE(MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "2", "4").sucesso);
    const QStringList primeira = linha(QStringLiteral("TCEMT_ANX_VIII"), 2, "04", "2014", todos);
    ASSERT_EQ(primeira.size(), 32);
    // The window reads the table again before a second run; the dataset kept open works as well.
    ASSERT_TRUE(MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "2", "04").sucesso);
    dados->CdsVIII().close();
    ASSERT_TRUE(MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "2", "4").sucesso);
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VIII"),
                    QStringLiteral("ENTIDADE = 2 AND MES = '04' AND ANO = '2014'")),
              1);
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_VIII"), 2, "04", "2014", todos), primeira);
}

TEST_F(Preenchimento, AnnexXXXIIAddsTheMonthsLiquidationsByElement) {
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, dados->CdsXXXII(), AnexoDigitado::XXXII,
                                                      QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    // Administration: every 3 and 4 element but pensions and benefits (1.500 + 500 + 700 + 2.000 + 100).
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_XXXII"), 1, "03", "2014",
                    {"VL_PROV", "VL_OUTR", "VL_DADM", "VL_DAPL"}),
              (QStringList{"5000.00", "800.00", "4800.00", "45.67"}));
    // A month without liquidations gives a row of zeros.
    ASSERT_TRUE(MontaDadosAnexos(*dm, dados->CdsXXXII(), AnexoDigitado::XXXII, "1", "6").sucesso);
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_XXXII"), 1, "06", "2014",
                    {"VL_PROV", "VL_OUTR", "VL_DADM", "VL_DAPL"}),
              (QStringList{"0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(Preenchimento, AnEntityThatDoesNotExistWritesNothingAndSucceeds) {
    const int antes = conta(QStringLiteral("TCEMT_ANX_VII"));
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, dados->CdsVII(), AnexoDigitado::VII, "99", "3");
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(r.linhas, 0);
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII")), antes);
}

TEST_F(Preenchimento, TheEntityReachesSqlOnlyAsABoundValue) {
    const int antes = conta(QStringLiteral("TCEMT_ANX_VII"));
    for (const QString& entidade :
         {QStringLiteral("1 OR 1=1"), QStringLiteral("1; DELETE FROM TCEMT_ANX_VII")}) {
        const ResultadoPreenchimento r =
            MontaDadosAnexos(*dm, dados->CdsVII(), AnexoDigitado::VII, entidade, "3");
        EXPECT_FALSE(r.sucesso);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Informe o código numérico da entidade.")))
            << r.mensagem.toStdString();
    }
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, dados->CdsVII(), AnexoDigitado::VII, "1", "13");
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Informe um mês de 1 a 12."))) << r.mensagem.toStdString();
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII")), antes);
}

TEST_F(Preenchimento, AFailedQueryWritesNothingAndSaysWhatFailed) {
    // Two stored rows of annex VIII for the same previous month: the previous month's value is ambiguous.
    database->run(QStringLiteral(
        "INSERT INTO TCEMT_ANX_VIII (ENTIDADE, MES, ANO, ED_VALOR1) VALUES (3, '08', '2014', 1);"
        "INSERT INTO TCEMT_ANX_VIII (ENTIDADE, MES, ANO, ED_VALOR1) VALUES (3, '08', '2014', 2);"
        "COMMIT;"));
    const int antes = conta(QStringLiteral("TCEMT_ANX_VIII"));
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "3", "9");
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(
        QStringLiteral("O Preenchimento Automático da Entidade/Periodo: 3/9 não foi gravado.\r")))
        << r.mensagem.toStdString();
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VIII")), antes);
    EXPECT_EQ(dados->CdsVIII().changeCount(), 0);
    EXPECT_FALSE(dm->InTransaction(dm->TD));
}

TEST_F(Preenchimento, ARefusedRowRollsBackTheWholeRun) {
    database->runFixture(QStringLiteral("reports/anexos_recusa.sql"));
    dataset::DataSet& t = dados->CdsVII();
    t.open();
    const int linhasAntes = t.recordCount();
    const int antes = conta(QStringLiteral("TCEMT_ANX_VII"));
    // Every entity: 1, 2 and 3 are accepted, 2345 refused, so none is kept.
    const ResultadoPreenchimento r = MontaDadosAnexos(*dm, t, AnexoDigitado::VII, QString(), "5");
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Linha do anexo recusada pelo teste")))
        << r.mensagem.toStdString();
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII")), antes);
    EXPECT_EQ(conta(QStringLiteral("TCEMT_ANX_VII"), QStringLiteral("MES = '05'")), 0);
    // The shared dataset is as it was: the run's rows dropped, nothing pending.
    EXPECT_EQ(t.recordCount(), linhasAntes);
    EXPECT_EQ(t.changeCount(), 0);
    EXPECT_FALSE(dm->InTransaction(dm->TD));
}

// Typed values are never lost without a word: a row that holds them is replaced only when the user
// agrees (asked with the number of such rows), and a month whose source gives nothing keeps them.
TEST_F(Preenchimento, TypedValuesAreReplacedOnlyWhenTheUserAgrees) {
    database->run(QStringLiteral(
        "DELETE FROM TCEMT_ANX_VIII WHERE ENTIDADE = 1 AND MES = '03' AND ANO = '2014';"
        "INSERT INTO TCEMT_ANX_VIII (ENTIDADE, MES, ANO, ED_VALOR1, ED_VALOR2, ED_VALOR3, ED_VALOR4) "
        "VALUES (1, '03', '2014', 999.99, 0, 0, 0);"
        "COMMIT;"));
    QList<int> perguntas;
    const ResultadoPreenchimento recusado =
        MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "1", "3", [&perguntas](int linhas) {
            perguntas << linhas;
            return false;
        });
    EXPECT_EQ(perguntas, QList<int>{1});
    EXPECT_FALSE(recusado.sucesso);
    EXPECT_TRUE(recusado.cancelado);
    EXPECT_EQ(recusado.mensagem,
              QStringLiteral("Preenchimento Automático cancelado: nenhum valor foi alterado."));
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_VIII"), 1, "03", "2014", grupo("ED_", 1)),
              (QStringList{"999.99", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(dados->CdsVIII().changeCount(), 0);
    EXPECT_FALSE(dm->InTransaction(dm->TD));

    perguntas.clear();
    const ResultadoPreenchimento aceito =
        MontaDadosAnexos(*dm, dados->CdsVIII(), AnexoDigitado::VIII, "1", "3", [&perguntas](int linhas) {
            perguntas << linhas;
            return true;
        });
    EXPECT_EQ(perguntas, QList<int>{1});
    ASSERT_TRUE(aceito.sucesso) << aceito.mensagem.toStdString();
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_VIII"), 1, "03", "2014", grupo("ED_", 1)),
              (QStringList{"0.00", "700.00", "700.00", "0.00"}));
}

TEST_F(Preenchimento, AMonthWithoutMovementKeepsTheTypedValues) {
    // Entity 3 has no liquidation in July; one row typed, one of zeros for annex XXXII.
    database->run(QStringLiteral(
        "DELETE FROM TCEMT_ANX_XXXII WHERE ENTIDADE = 3 AND ANO = '2014' AND MES IN ('07', '08');"
        "INSERT INTO TCEMT_ANX_XXXII (ENTIDADE, MES, ANO, VL_PROV, VL_OUTR, VL_DADM, VL_DAPL) "
        "VALUES (3, '07', '2014', 123.45, 0, 0, 6.70);"
        "INSERT INTO TCEMT_ANX_XXXII (ENTIDADE, MES, ANO, VL_PROV, VL_OUTR, VL_DADM, VL_DAPL) "
        "VALUES (3, '08', '2014', 0, 0, 0, 0);"
        "COMMIT;"));
    bool perguntou = false;
    auto pergunta = [&perguntou](int) {
        perguntou = true;
        return true;
    };
    const ResultadoPreenchimento r =
        MontaDadosAnexos(*dm, dados->CdsXXXII(), AnexoDigitado::XXXII, "3", "7", pergunta);
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(r.linhas, 0);
    EXPECT_EQ(r.mantidas, 1);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não há movimento da Entidade/Periodo: 3/7 para o Preenchimento "
                                         "Automático; os valores digitados foram mantidos."));
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_XXXII"), 3, "07", "2014",
                    {"VL_PROV", "VL_OUTR", "VL_DADM", "VL_DAPL"}),
              (QStringList{"123.45", "0.00", "0.00", "6.70"}));
    // A row without typed values is filled as before, with no question.
    const ResultadoPreenchimento zeros =
        MontaDadosAnexos(*dm, dados->CdsXXXII(), AnexoDigitado::XXXII, "3", "8", pergunta);
    ASSERT_TRUE(zeros.sucesso) << zeros.mensagem.toStdString();
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(zeros.linhas, 1);
    EXPECT_EQ(linha(QStringLiteral("TCEMT_ANX_XXXII"), 3, "08", "2014",
                    {"VL_PROV", "VL_OUTR", "VL_DADM", "VL_DAPL"}),
              (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    database->run(QStringLiteral(
        "DELETE FROM TCEMT_ANX_XXXII WHERE ENTIDADE = 3 AND ANO = '2014' AND MES IN ('07', '08'); COMMIT;"));
}

}  // namespace
