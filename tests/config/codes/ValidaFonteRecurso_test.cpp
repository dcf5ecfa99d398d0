// The check of the source-of-funds codes and the write-back of the corrections: the rules as one
// table of cases, the findings read from the database, and the write-back as one transaction.
#include "config/codes/ValidaFonteRecurso.h"
#include "../ConfigFixture.h"
#include "platform/dataset/DataSet.h"

#include <gtest/gtest.h>

using namespace karvo;
using namespace karvo::config;
using karvo::generator::CombinacaoFonte;
namespace fr = karvo::config::fonterecurso;

namespace {

struct Caso {
    const char* nome;
    const char* tipo;  // "DESPESA" or "RECEITA"
    const char* grupo;
    const char* especificacao;
    const char* detalhamento;
    bool rubricaExiste;
    // Expected: no finding when erro is null.
    const char* erro;
    const char* marcas;  // failed parts: G, E, D, C (rubric)
    const char* criterioDet;
};

// The rubric of the revenue cases, in file order.
const QList<CombinacaoFonte> kRubrica{
    {"1", "00", "000"}, {"1", "01", "XXX"}, {"2", "00", "5XX"}, {"2", "00", "010"}};

const Caso kCasos[] = {
    {"despesa aceita", "DESPESA", "1", "00", "002", true, nullptr, "", ""},
    {"especificacao 0", "DESPESA", "1", "0", "002", true, "Especificação Inválido", "E", ""},
    {"detalhamento 00", "DESPESA", "2", "01", "00", true, "Detalhamento Inválido", "D", ""},
    {"grupo e detalhamento fora da lista", "DESPESA", "3", "01", "001", true, "Grupo Detalhamento Inválido",
     "GD", ""},
    {"tudo vazio", "DESPESA", "", "", "", true, "Grupo Especificação Detalhamento Inválido", "GED", ""},
    {"banco 1.99.999", "BANCO", "1", "99", "999", true, "Especificação Detalhamento Inválido", "ED", ""},
    {"rubrica ausente", "RECEITA", "1", "00", "000", false,
     "Rúbrica inválida para consistência. Verifique em "
     "Configurações > Config.Receita",
     "GEDC", ""},
    {"XXX aceita qualquer detalhamento", "RECEITA", "1", "01", "123", true, nullptr, "", ""},
    {"5XX aceita detalhamento com 5", "RECEITA", "2", "00", "507", true, nullptr, "", ""},
    {"detalhamento igual a uma linha seguinte", "RECEITA", "2", "00", "010", true, nullptr, "", ""},
    {"detalhamento sem linha", "RECEITA", "2", "00", "020", true, "Detalhamento Inválido", "D",
     "'000','XXX'"},
    {"nenhuma linha do grupo e especificacao", "RECEITA", "1", "02", "000", true,
     "Especificação Detalhamento Inválido", "ED", "'000','XXX'"},
    {"grupo fora da rubrica", "RECEITA", "3", "00", "000", true, "Grupo Especificação Detalhamento Inválido",
     "GED", "'000','XXX'"},
    {"grupo vazio vale 0", "RECEITA", "", "00", "000", true, "Grupo Especificação Detalhamento Inválido",
     "GED", "'000','XXX'"},
    {"grupo com zero a esquerda", "RECEITA", "01", "1", "999", true, nullptr, "", ""},
    {"grupo nao numerico", "RECEITA", "A", "00", "000", true, "Grupo Especificação Detalhamento Inválido",
     "GED", "'000','XXX'"},
    {"especificacao nao numerica", "RECEITA", "1", "0X", "000", true, "Especificação Detalhamento Inválido",
     "ED", "'000','XXX'"},
};

TEST(ValidaFonteRecursoTest, EachPartIsJudgedByItsRule) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        fr::Leitura l;
        l.tipo = QString::fromUtf8(c.tipo);
        l.empresa = 1;
        l.ficha = QStringLiteral("10");
        l.grupo = QString::fromUtf8(c.grupo);
        l.especificacao = QString::fromUtf8(c.especificacao);
        l.detalhamento = QString::fromUtf8(c.detalhamento);
        l.subdetalhamento = QStringLiteral("001");
        const std::optional<fr::Achado> a =
            l.tipo == fr::kReceita
                ? fr::validaReceita(l, QStringLiteral("1112.02.00"), c.rubricaExiste ? &kRubrica : nullptr)
                : fr::validaDespesa(l);
        if (!c.erro) {
            EXPECT_FALSE(a.has_value());
            continue;
        }
        // ASSERT_TRUE returns from the whole test function, so a case that yields no finding ends
        // the loop there and the later cases do not run.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->erro, QString::fromUtf8(c.erro));
        // Each flag is expected true exactly when its letter is present: "GD" expects erroGrupo
        // and erroDetalhe true, and erroEspecif and erroCatec false. An empty string expects all
        // four false.
        const QString marcas = QString::fromUtf8(c.marcas);
        EXPECT_EQ(a->erroGrupo, marcas.contains(u'G'));
        EXPECT_EQ(a->erroEspecif, marcas.contains(u'E'));
        EXPECT_EQ(a->erroDetalhe, marcas.contains(u'D'));
        EXPECT_EQ(a->erroCatec, marcas.contains(u'C'));
        // The criteria are filled only for a revenue judged against a rubric. criterioGru is the
        // group column of each kRubrica row, quoted and in order: "'1','1','2','2'". criterioEsp
        // is the specification column: "'00','01','00','00'". Each is expected only when its part
        // failed, and empty otherwise.
        if (l.tipo == fr::kReceita && c.rubricaExiste) {
            EXPECT_EQ(a->criterioDet, QString::fromUtf8(c.criterioDet));
            EXPECT_EQ(a->criterioGru, a->erroGrupo ? QStringLiteral("'1','1','2','2'") : QString());
            EXPECT_EQ(a->criterioEsp, a->erroEspecif ? QStringLiteral("'00','01','00','00'") : QString());
        }
    }
}

// An empty but non-null combination list accepts even group 9. A null pointer instead yields the
// "Rúbrica inválida" finding with all four marks, as in the "rubrica ausente" case.
TEST(ValidaFonteRecursoTest, ARubricWithoutCombinationsAcceptsAnything) {
    const QList<CombinacaoFonte> vazia;
    fr::Leitura l;
    l.grupo = QStringLiteral("9");
    EXPECT_FALSE(fr::validaReceita(l, QStringLiteral("1721.01.02"), &vazia).has_value());
}

// The demo with fichas of its own: expense ficha 9077 (budget row too), revenue ficha 9005,
// bank account 90077.
class GravacaoTest : public ::testing::Test {
  protected:
    // Expected outcomes of these rows: 9077 (3.01.888) fails group and detail. 9078 (1.00.002)
    // passes, like the "despesa aceita" case, so it gives no finding. Bank 90077 fails
    // specification and detail. Revenue 9005 fails specification and detail. Group 002 already has
    // code 004, which the write-back test relies on.
    void SetUp() override {
        inst.run(
            "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9077, 1, '339030', '3', '01', '888', '001');"
            "INSERT INTO DESORC (FICHA, EMPRESA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9077, 1, '3', '01', '888', '001');"
            "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9078, 1, '339039', '1', '00', '002', '001');"
            "INSERT INTO DESCON (CONTA, EMPRESA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES ('90077', 1, '1', '99', '999', '001');"
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, COD_MS, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9005, 1, 'N', '11120200', '1', '05', '000', '001');"
            "INSERT INTO RECORC (FICHA, EMPRESA, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
            "VALUES (9005, 1, '1', '05', '000', '001');"
            "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'SAUDE');"
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('002', '004', 'SUS');");
    }
    QString fonte(const QString& tabela, const QString& chave, const QVariant& valor) {
        const QString sql = QStringLiteral(
                                "SELECT FONGRUPO || '.' || FONCODIGO || '.' || VINGRUPO || '.' || "
                                "VINCODIGO FROM %1 WHERE %2 = ?")
                                .arg(tabela, chave);
        return inst.scalar(sql, {valor}).toString();
    }
    // Moves the findings cursor to the row with this Tipo and Ficha. It returns false when there
    // is none, so callers ASSERT it before editing.
    bool vaiPara(const QString& tipo, const QString& ficha) {
        return achados.locate(QStringLiteral("Tipo;Ficha"), {tipo, ficha});
    }
    // Edits the current finding one field per call with edit, set and post. gravaCorrecoes and
    // atribuicoes read these posted values.
    void corrige(const QString& campo, const QString& valor) {
        achados.edit();
        achados.setValue(campo, valor);
        achados.post();
    }
    // Runs the full check, refilling achados. It returns an empty string on success, otherwise a
    // message.
    QString valida() { return fr::valida(inst.db().connection(), inst.tabelas(), achados); }

    // The findings of this test's own fichas, in the table's order.
    QStringList proprios() {
        QStringList linhas;
        // Keeps only rows whose Ficha starts with "90", so the test's own rows are separated from
        // the demo data's findings.
        for (achados.first(); !achados.eof(); achados.next())
            if (achados.asString("Ficha").startsWith("90"))
                linhas << achados.asString("Tipo") + u'|' + achados.asString("Categoria") + u'|' +
                              achados.asString("Ficha") + u'|' + achados.asString("FonteRecurso") + u'|' +
                              achados.asString("FonteGrupo") + achados.asString("FonteEspecificacao") +
                              achados.asString("FonteDetalhamento") +
                              achados.asString("FonteSubDetalhamento") + u'|' + achados.asString("Erro") +
                              u'|' + achados.asString("CriterioEsp");
        return linhas;
    }

    // Gives the database connection and the tables folder that valida and fonte use.
    test::Instalacao inst;
    // The findings, filled by valida and edited in place by corrige.
    dataset::DataSet achados;
};

TEST_F(GravacaoTest, TheFindingsOfEachKindAreListedInOrder) {
    // Bank and expense findings carry an empty CriterioEsp; only the revenue finding has one. In
    // the concatenated parts a failed part appears as X's, for example "X01XXX001" for a failed
    // group and detail.
    EXPECT_EQ(valida(), QString());
    EXPECT_EQ(proprios(),
              (QStringList{
                  "BANCO||90077|1.99.999|1XXXXX001|Especificação Detalhamento Inválido|",
                  "DESPESA|339030|9077|3.01.888|X01XXX001|Grupo Detalhamento Inválido|",
                  "RECEITA|1112.02.00|9005|1.05.000|1XXXXX001|Especificação Detalhamento Inválido|"
                  "'00','01','02','00'",
              }));
}

TEST_F(GravacaoTest, WithoutTheCourtTableOnlyExpenseAndBankAreChecked) {
    // Without the revenue rule file, valida reports the missing file and folder but still fills in
    // the expense and bank findings: 9077 and 90077, 2 rows, with no RECEITA.
    QFile::remove(inst.tabelas() + "ZOZAV_VALIDA_FONTE_REC.XML");
    EXPECT_EQ(valida(), QStringLiteral("Arquivo \"ZOZAV_VALIDA_FONTE_REC.XML\" não encontrado na pasta \"") +
                            QDir::toNativeSeparators(inst.tabelas()));
    EXPECT_EQ(proprios().size(), 2);
}

TEST_F(GravacaoTest, CorrectingTheGroupOnlyWritesTheGroup) {
    valida();
    ASSERT_TRUE(vaiPara("DESPESA", "9077"));
    corrige("FonteGrupo", "2");
    // Only the group was changed, so only FONGRUPO is assigned. The other three parts of both
    // DESDIS and DESORC keep 01.888.001, and both tables change because ficha 9077 has a budget
    // row.
    EXPECT_EQ(fr::atribuicoes(achados).colunas, QStringList{"FONGRUPO"});
    // The bank finding is not corrected: nothing of it is written.
    EXPECT_EQ(fr::gravaCorrecoes(inst.db().connection(), achados), std::nullopt);
    EXPECT_EQ(fonte("DESDIS", "FICHA", 9077), "2.01.888.001");
    EXPECT_EQ(fonte("DESORC", "FICHA", 9077), "2.01.888.001");
    EXPECT_EQ(fonte("DESCON", "CONTA", "90077"), "1.99.999.001");
}

TEST_F(GravacaoTest, ANewDetailGroupGetsItsCode000AndEveryKindIsWritten) {
    valida();
    ASSERT_TRUE(vaiPara("BANCO", "90077"));
    // Bank: specification, detail and subdetail corrected with group 1 kept, giving 1.00.002.004.
    // Expense: group, detail and subdetail. Revenue: only the specification, 05 to 01, with
    // subdetail 001 kept.
    corrige("FonteEspecificacao", "00");
    corrige("FonteDetalhamento", "002");
    corrige("FonteSubDetalhamento", "004");
    ASSERT_TRUE(vaiPara("DESPESA", "9077"));
    corrige("FonteGrupo", "1");
    corrige("FonteDetalhamento", "503");  // no code of application yet
    corrige("FonteSubDetalhamento", "000");
    ASSERT_TRUE(vaiPara("RECEITA", "9005"));
    corrige("FonteEspecificacao", "01");
    EXPECT_EQ(fr::gravaCorrecoes(inst.db().connection(), achados), std::nullopt);
    EXPECT_EQ(fonte("DESCON", "CONTA", "90077"), "1.00.002.004");
    EXPECT_EQ(fonte("DESDIS", "FICHA", 9077), "1.01.503.000");
    EXPECT_EQ(fonte("DESORC", "FICHA", 9077), "1.01.503.000");
    EXPECT_EQ(fonte("RECDIS", "FICHA", 9005), "1.01.000.001");
    EXPECT_EQ(fonte("RECORC", "FICHA", 9005), "1.01.000.001");
    // Detail 503 had no code of application, so the write-back inserts code 000 under group 503
    // with this name text.
    EXPECT_EQ(inst.scalar("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '503' AND VINCODIGO = '000'")
                  .toString(),
              "recursos que não se enquadram nos detalh");
    // Group 002 had a code: none is added.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '002'").toInt(), 1);
    // Corrected codes are no findings any more.
    valida();
    // Revalidating after the write-back finds none of the test's own rows.
    EXPECT_EQ(proprios(), QStringList());
}

TEST_F(GravacaoTest, ARefusedStatementRollsBackTheWholeWriteBack) {
    // The fixture makes a statement of the expense write-back fail with "Ficha bloqueada pelo
    // teste", after the bank correction has been sent.
    inst.db().runFixture("config/desorc_fonte_recusa.sql");
    valida();
    ASSERT_TRUE(vaiPara("BANCO", "90077"));
    corrige("FonteEspecificacao", "00");
    corrige("FonteDetalhamento", "002");
    ASSERT_TRUE(vaiPara("DESPESA", "9077"));
    corrige("FonteGrupo", "1");
    corrige("FonteDetalhamento", "504");
    const std::optional<QString> falha = fr::gravaCorrecoes(inst.db().connection(), achados);
    ASSERT_TRUE(falha.has_value());
    // The message joins its two lines with a carriage return ("\r") and carries the database's own
    // text after "Erro: ".
    EXPECT_TRUE(falha->startsWith("Erro na atualização da Fonte de Recurso na Despesa.\rErro: "));
    EXPECT_TRUE(falha->contains("Ficha bloqueada pelo teste"));
    // Nothing of it reached the database: the bank written before, DESDIS, the "000" code.
    EXPECT_EQ(fonte("DESCON", "CONTA", "90077"), "1.99.999.001");
    EXPECT_EQ(fonte("DESDIS", "FICHA", 9077), "3.01.888.001");
    EXPECT_EQ(fonte("DESORC", "FICHA", 9077), "3.01.888.001");
    // The code 000 that detail 504 would have gained is absent too.
    EXPECT_EQ(inst.scalar("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO = '504'").toInt(), 0);
    // The corrections stay pending in the findings.
    ASSERT_TRUE(vaiPara("DESPESA", "9077"));
    // The findings keep the edited values, so the same corrections can be written again once the
    // cause is removed.
    EXPECT_EQ(achados.asString("FonteGrupo"), "1");
    EXPECT_EQ(achados.asString("FonteDetalhamento"), "504");
    ASSERT_TRUE(vaiPara("BANCO", "90077"));
    EXPECT_EQ(achados.asString("FonteDetalhamento"), "002");
}

TEST_F(GravacaoTest, ValuesTravelBoundNotAsSqlText) {
    valida();
    ASSERT_TRUE(vaiPara("DESPESA", "9077"));
    // A lone quote is bound as a value, so it is stored as typed: the group reads back as "'" in
    // "'.01.888.001".
    corrige("FonteGrupo", "'");
    EXPECT_EQ(fr::gravaCorrecoes(inst.db().connection(), achados), std::nullopt);
    EXPECT_EQ(fonte("DESDIS", "FICHA", 9077), "'.01.888.001");
}

}  // namespace
