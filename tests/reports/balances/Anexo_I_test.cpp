// The budget execution analysis on the fixture journal: the simulated closing of the result for each
// combination of opening balances and result (a table of entities), the December closing, the
// computed postings added after the database's, the printed rows and "TOTAL DO SISTEMA" of March and
// December, and a closing that fails.
#include "../BalancetesTestSupport.h"
#include "../ReportsTestSupport.h"

#include "platform/db/Database.h"
#include "reports/balances/Anexo_I.h"
#include "reports/balances/FechamentoExercicio.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Header of entity 1, the entity each print of this suite selects unless it sets a group or
// another code.
const QString kExecutivo = QStringLiteral("MUNICÍPIO DE SERRA AZUL - PODER EXECUTIVO  (Cód. TCE - 0101)");

// Writes the account, then debit/credit with two decimals, a comma and no thousands mark, then the
// history. The result is trimmed, so a posting without history ends at its credit, as in "132101
// 300,00/0,00".
QString descreve(const LancamentoDiario& l) {
    return QStringLiteral("%1 %2/%3 %4")
        .arg(l.balco, l.debito.toString(2, u','), l.credito.toString(2, u','), l.histo.toString())
        .trimmed();
}

// Keeps, in list order, only the postings CALCULO or REVERSO appended; the database's postings
// carry calculado false.
QStringList calculados(const FechamentoExercicio& f) {
    QStringList out;
    for (const LancamentoDiario& l : f.lancamentos()) {
        if (l.calculado)
            out << descreve(l);
    }
    return out;
}

// Unlike the other suites here, this one keeps the base suite database and adds
// reports/analise.sql on top of it.
class AnaliseExecucao : public ReportsTest {
  protected:
    static void SetUpTestSuite() {
        ReportsTest::SetUpTestSuite();
        database->runFixture(QStringLiteral("reports/analise.sql"));
    }

    // Builds the print context for a month text such as "03 - MARÇO". Its first two characters
    // give MesATU "03" and the dates 01/03/2014 to 31/03/2014. An empty code leaves the scope to
    // the caller.
    ContextoImpressao contexto(const QString& textoMes, const QString& empresa) const {
        ContextoImpressao c;
        c.EdtMes = textoMes;
        c.MesATU = textoMes.left(2);
        c.DataIni = primeiroDiaMes(c.MesATU, QStringLiteral("2014"));
        c.DataFim = ultimoDiaMes(c.MesATU, QStringLiteral("2014"));
        c.vsDataAssinatura = QStringLiteral("31 de Marco de 2014");
        if (!empresa.isEmpty()) {
            c.RgEntidade = kEntidade;
            c.EdtEmpresa = empresa;
            c.CodEMP = shell::codigoEntidade(empresa);
        }
        return c;
    }
};

TEST_F(AnaliseExecucao, EachResultIsClosedOnceByTheFirstGroupThatHolds) {
    // Each row holds the entity, the three figures CALCULO leaves in resultado() as printed with a
    // comma, the group letter it records (a space when none) and the postings it appends as
    // descreve writes them. Entity 11 traced: a result of -50,00 debits 391101 and 491101 by 50,00
    // and credits 361101 and 461101 by the same.
    const struct {
        int entidade;
        const char* o351;
        const char* o361;
        const char* r491;
        char grupo;
        QStringList lancamentos;
    } casos[] = {
        // a and b both hold: a closes the deficit, once.
        {11,
         "100,00",
         "200,00",
         "-50,00",
         'a',
         {"391101 50,00/0,00 466", "361101 0,00/50,00 468", "491101 50,00/0,00 469",
          "461101 0,00/50,00 470"}},
        // A deficit equal to O351 closes against 351101 (no group of the table held).
        {12,
         "80,00",
         "0,00",
         "-80,00",
         'b',
         {"391101 80,00/0,00 496", "351101 0,00/80,00 467", "491101 80,00/0,00 469",
          "461101 0,00/80,00 470"}},
        // A zero result: no patrimonial posting, the two economic ones at zero; kind 35 not read.
        {13, "30,00", "0,00", "0,00", ' ', {"491101 0,00/0,00 492", "451101 0,00/0,00 491"}},
        // O351 negative: group c, whose amounts exceed the deficit.
        {14,
         "-40,00",
         "0,00",
         "-60,00",
         'c',
         {"391101 -40,00/0,00 465", "391101 100,00/0,00 466", "351101 0,00/-40,00 467",
          "361101 0,00/100,00 482", "491101 60,00/0,00 469", "461101 0,00/60,00 470"}},
        {15,
         "0,00",
         "300,00",
         "100,00",
         'd',
         {"391101 0,00/100,00 484", "361101 100,00/0,00 494", "491101 0,00/100,00 492",
          "451101 100,00/0,00 491"}},
        // D491 = O361 with O351 not zero: d takes the equality, f does not add a second closing.
        {16,
         "5,00",
         "100,00",
         "100,00",
         'd',
         {"391101 0,00/100,00 484", "361101 100,00/0,00 494", "491101 0,00/100,00 492",
          "451101 100,00/0,00 491"}},
        {17,
         "0,00",
         "100,00",
         "150,00",
         'e',
         {"391101 0,00/100,00 493", "361101 100,00/0,00 495", "391101 0,00/50,00 484",
          "351101 50,00/0,00 482", "491101 0,00/150,00 492", "451101 150,00/0,00 491"}},
        // No group of the table holds (O361 negative, O351 zero): h closes it.
        {18,
         "0,00",
         "-20,00",
         "-70,00",
         'h',
         {"391101 70,00/0,00 466", "361101 0,00/70,00 468", "491101 70,00/0,00 469",
          "461101 0,00/70,00 470"}},
    };
    // Each case closes one entity on 31/03/2014 with a new closing object, calling abre first and
    // then CALCULO.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entidade);
        FechamentoExercicio f(dm->Conexao(), {caso.entidade}, QDate(2014, 3, 31));
        f.abre();
        // The size and highest sequence are taken before CALCULO, so what it appends can be told
        // from what the database gave.
        const size_t doBanco = f.lancamentos().size();
        int maior = 0;
        for (const LancamentoDiario& l : f.lancamentos())
            maior = std::max(maior, l.sequencia);
        f.CALCULO();
        EXPECT_EQ(f.resultado().O351.toString(2, u','), QString::fromLatin1(caso.o351));
        EXPECT_EQ(f.resultado().O361.toString(2, u','), QString::fromLatin1(caso.o361));
        EXPECT_EQ(f.resultado().R491.toString(2, u','), QString::fromLatin1(caso.r491));
        EXPECT_EQ(f.resultado().grupo, QChar::fromLatin1(caso.grupo));
        EXPECT_EQ(calculados(f), caso.lancamentos);
        // The database's postings stay; the computed ones are added, dated on the closing date, of
        // kind 35, numbered after the database's highest.
        ASSERT_EQ(f.lancamentos().size(), doBanco + static_cast<size_t>(caso.lancamentos.size()));
        // With the database's highest at n, the first computed posting takes n + 1 in both
        // sequencia and seq and the next n + 2, with no gaps.
        int esperado = maior + 1;
        for (size_t i = 0; i < f.lancamentos().size(); ++i) {
            const LancamentoDiario& l = f.lancamentos()[i];
            // Loaded postings come first and computed ones after, so calculado is false exactly
            // for the first doBanco.
            EXPECT_EQ(l.calculado, i >= doBanco);
            if (!l.calculado)
                continue;
            EXPECT_EQ(l.ie, 35);
            EXPECT_EQ(l.data, QDate(2014, 3, 31));
            EXPECT_EQ(l.sequencia, esperado);
            EXPECT_EQ(l.seq, esperado);
            ++esperado;
        }
    }
}

// Entity 1: after CALCULO the database's posting numbered 1 still appears once and unflagged. A
// closing of 300,00 is appended with the same four accounts as entity 11's case.
TEST_F(AnaliseExecucao, PostingOneOfTheDatabaseIsKept) {
    FechamentoExercicio f(dm->Conexao(), {1}, QDate(2014, 3, 31));
    f.abre();
    f.CALCULO();
    int comNumero1 = 0;
    for (const LancamentoDiario& l : f.lancamentos()) {
        if (l.sequencia == 1) {
            ++comNumero1;
            EXPECT_FALSE(l.calculado);
            EXPECT_EQ(descreve(l), QStringLiteral("111101 1000,00/0,00"));
        }
    }
    EXPECT_EQ(comNumero1, 1);
    EXPECT_EQ(calculados(f), (QStringList{"391101 300,00/0,00 466", "361101 0,00/300,00 468",
                                          "491101 300,00/0,00 469", "461101 0,00/300,00 470"}));
}

// REVERSO runs after CALCULO and appends its postings after CALCULO's two zero ones, the same pair
// a zero result gives above.
TEST_F(AnaliseExecucao, DecemberClosing) {
    FechamentoExercicio f(dm->Conexao(), {20}, QDate(2014, 12, 31));
    f.abre();
    f.CALCULO();
    f.REVERSO();
    EXPECT_EQ(calculados(f),
              (QStringList{"491101 0,00/0,00 492", "451101 0,00/0,00 491", "161101 500,00/0,00 471",
                           "151101 0,00/800,00 471", "163101 500,00/0,00 472", "153101 0,00/500,00 473",
                           "132101 300,00/0,00", "153101 0,00/300,00 476", "325101 120,00/0,00",
                           "242101 75,00/0,00", "241101 0,00/75,00"}));
    // Local list; within this test it hides the support helper of the same name.
    QStringList textos;
    for (const LancamentoDiario& l : f.lancamentos()) {
        // The database's closing postings of kinds 34 and 36 are gone; the computed ones are of kind 36
        // (CALCULO's of kind 35).
        if (!l.calculado) {
            EXPECT_TRUE(l.ie != 34 && l.ie != 36) << descreve(l).toStdString();
        }
        // Only postings with a discri are collected, each with its account in front.
        if (!l.discri.isEmpty())
            textos << l.balco + QStringLiteral(": ") + l.discri;
    }
    // The 132101 text spells 800,00 received less 500,00 spent, giving 300,00, the amount of that
    // posting's debit. 242101's 75,00 moves to 241101.
    EXPECT_EQ(
        textos,
        (QStringList{
            "132101: Valor transf. da conta 153101-Receita Arrecadada, resultado da exec financ/orcam a "
            "saber: Receita Arrec:800,00 Despesa Realizd:500,00  Superav Verif:300,00",
            "242101: Saldo desta conta transferido para conta 241101",
            "241101: Saldo Transferido da conta 242101"}));
}

// Group footers of entity 1's March print, each summing the detail rows of one system. The first
// equals row 11. The third adds 36 and 39: period debit 300,00, period credit 300,00, closing at
// 300,00 + (-300,00) = 0,00.
const QStringList kRodapesMarco{
    "TOTAL DO SISTEMA | 1.200,00 | 0,00 | 7,00 | 100,00 | 1.107,00 | 0,00",
    "TOTAL DO SISTEMA | 0,00 | 900,00 | 100,00 | 0,00 | 0,00 | 800,00",
    "TOTAL DO SISTEMA | 0,00 | 0,00 | 300,00 | 300,00 | 0,00 | 0,00",
    "TOTAL DO SISTEMA | -300,00 | 0,00 | 300,00 | 300,00 | 0,00 | 300,00",
};

// The same entity is printed for March and for December, each through a new report object,
// checking the detail rows, footers and header.
TEST_F(AnaliseExecucao, PrintsTheBalanceAfterTheSimulatedClosing) {
    const struct {
        const char* mes;
        QStringList linhas;
        QStringList rodapes;
    } casos[] = {
        // March: a posting of 01/03 counts in both; the database's kind 35 never, its kind 36 does
        // outside December; the computed closing is dated 31/03 and moves 36, 39, 46 and 49.
        {"03 - MARÇO",
         {"1 | ATIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "11 | ATIVO CIRCULANTE | 1.200,00 | 0,00 | 7,00 | 100,00 | 1.107,00 | 0,00",
          "1111 | DISPONÍVEL | 1.200,00 | 0,00 | 7,00 | 100,00 | 1.107,00 | 0,00",
          "111101 | CAIXA | 900,00 | 0,00 | 0,00 | 100,00 | 800,00 | 0,00",
          "111102 | BANCOS | 300,00 | 0,00 | 7,00 | 0,00 | 307,00 | 0,00",
          "2 | PASSIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "21 | PASSIVO CIRCULANTE | 0,00 | 900,00 | 100,00 | 0,00 | 0,00 | 800,00",
          "211101 | FORNECEDORES | 0,00 | 900,00 | 100,00 | 0,00 | 0,00 | 800,00",
          "36 | SUPERÁVITS ACUMULADOS | 0,00 | 0,00 | 0,00 | 300,00 | 0,00 | 300,00",
          "39 | RESULTADO APURADO | 0,00 | 0,00 | 300,00 | 0,00 | 0,00 | -300,00",
          "46 | VARIAÇÕES PASSIVAS | 0,00 | 0,00 | 0,00 | 300,00 | 0,00 | 300,00",
          "49 | RESULTADO DO EXERCÍCIO | -300,00 | 0,00 | 300,00 | 0,00 | 0,00 | 0,00",
          "491101 | RESULTADO APURADO NO EXERCÍCIO | -300,00 | 0,00 | 300,00 | 0,00 | 0,00 | 0,00"},
         kRodapesMarco},
        // December: the database's kinds 34 and 36 give way to the computed closing.
        {"12 - DEZEMBRO",
         {"1 | ATIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "11 | ATIVO CIRCULANTE | 1.209,00 | 0,00 | 0,00 | 0,00 | 1.209,00 | 0,00",
          "1111 | DISPONÍVEL | 1.209,00 | 0,00 | 0,00 | 0,00 | 1.209,00 | 0,00",
          "111101 | CAIXA | 909,00 | 0,00 | 0,00 | 0,00 | 909,00 | 0,00",
          "111102 | BANCOS | 300,00 | 0,00 | 0,00 | 0,00 | 300,00 | 0,00",
          "2 | PASSIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
          "21 | PASSIVO CIRCULANTE | 0,00 | 900,00 | 0,00 | 0,00 | 0,00 | 900,00",
          "211101 | FORNECEDORES | 0,00 | 900,00 | 0,00 | 0,00 | 0,00 | 900,00",
          "36 | SUPERÁVITS ACUMULADOS | 0,00 | 0,00 | 0,00 | 300,00 | 0,00 | 300,00",
          "39 | RESULTADO APURADO | 0,00 | 0,00 | 300,00 | 0,00 | 0,00 | -300,00",
          "46 | VARIAÇÕES PASSIVAS | 0,00 | 0,00 | 0,00 | 300,00 | 0,00 | 300,00",
          "49 | RESULTADO DO EXERCÍCIO | -300,00 | 0,00 | 300,00 | 0,00 | 0,00 | 0,00",
          "491101 | RESULTADO APURADO NO EXERCÍCIO | -300,00 | 0,00 | 300,00 | 0,00 | 0,00 | 0,00"},
         {"TOTAL DO SISTEMA | 1.209,00 | 0,00 | 0,00 | 0,00 | 1.209,00 | 0,00",
          "TOTAL DO SISTEMA | 0,00 | 900,00 | 0,00 | 0,00 | 0,00 | 900,00", kRodapesMarco.at(2),
          kRodapesMarco.at(3)}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mes);
        const ContextoImpressao c = contexto(QString::fromUtf8(caso.mes), QStringLiteral("1"));
        servicos->VerificaAssinatura(c.CodEMP, [](const QString&, const QString&) { return false; });
        // Cleared so the one document checked is this month's.
        documentos.clear();
        TFrmAnexo_I r(*servicos, c, nullptr);
        // One click computes the closing and prints; the document lands in the list the support
        // code keeps.
        r.SpeedButton1Click();
        ASSERT_EQ(documentos.size(), 1u);
        const report::Document& doc = documentos.front();
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("detail")), caso.linhas);
        EXPECT_EQ(linhasDaBanda(doc, QStringLiteral("groupFooter")), caso.rodapes);
        EXPECT_EQ(textos(doc, QStringLiteral("ppNomeEntidade")), QStringList{kExecutivo});
        EXPECT_EQ(textos(doc, QStringLiteral("ppTitulo1")),
                  QStringList{
                      QStringLiteral("TCE MS - ORÇAMENTO - Análise da Execução para o Exercício seguinte")});
        // After the print, the report keeps its closing object while its dataset is already
        // closed.
        ASSERT_NE(r.fechamento(), nullptr);
        EXPECT_FALSE(r.CdsRelatorio().isActive());
    }
}

// Group scope: the context carries the group's entity list from ACHA_GRUPO and its name, as the
// window would fill them.
TEST_F(AnaliseExecucao, GroupPrintsItsEntitiesAndNameAndEmptyResultPrintsBlank) {
    ContextoImpressao c = contexto(QStringLiteral("03 - MARÇO"), QString());
    c.RgEntidade = kGrupo;
    c.EdtGrupo = QStringLiteral("1");
    c.CodEMPRESAS = servicos->ACHA_GRUPO(c.EdtGrupo);
    c.NomeGrupo = QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO");
    documentos.clear();
    TFrmAnexo_I r(*servicos, c, nullptr);
    r.SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 1u);
    // Group 1 holds entities 1 and 2.
    EXPECT_EQ(r.entidades(), (QList<int>{1, 2}));
    EXPECT_EQ(textos(documentos.front(), QStringLiteral("TipoRelatorio")),
              QStringList{QStringLiteral("PODERES EXECUTIVO E LEGISLATIVO")});
    // Entity 1's rows only: the closing cases of entities 11 to 20 are not summed.
    EXPECT_EQ(linhasDaBanda(documentos.front(), QStringLiteral("groupFooter")), kRodapesMarco);

    // An entity without postings: the system rows at zero only.
    const ContextoImpressao vazio = contexto(QStringLiteral("03 - MARÇO"), QStringLiteral("2"));
    documentos.clear();
    TFrmAnexo_I r2(*servicos, vazio, nullptr);
    r2.SpeedButton1Click();
    ASSERT_EQ(documentos.size(), 1u);
    // With no postings, only the system rows 1 and 2 print, both at zero.
    EXPECT_EQ(linhasDaBanda(documentos.front(), QStringLiteral("detail")),
              (QStringList{"1 | ATIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00",
                           "2 | PASSIVO | 0,00 | 0,00 | 0,00 | 0,00 | 0,00 | 0,00"}));
}

// Six-digit codes lose their trailing zeros down to one digit, so "110000" prints "11" and
// "000000" prints "0". The seven-digit "1111010" prints whole although it ends in zero.
TEST_F(AnaliseExecucao, PrintedCode) {
    const struct {
        const char* balco;
        const char* impresso;
    } casos[] = {{"111101", "111101"}, {"111100", "1111"}, {"110000", "11"},      {"100000", "1"},
                 {"000000", "0"},      {"101000", "101"},  {"1111010", "1111010"}};
    for (const auto& caso : casos)
        EXPECT_EQ(TFrmAnexo_I::codigoImpresso(QString::fromLatin1(caso.balco)),
                  QString::fromLatin1(caso.impresso))
            << caso.balco;
}

// A statement of the closing that fails throws (the report then prints nothing and says why).
TEST_F(AnaliseExecucao, AFailedStatementOfTheClosingThrows) {
    // A second connection to the test database, so it can be detached without touching dm's.
    std::unique_ptr<db::Connection> outra = database->attachAnother();
    FechamentoExercicio f(*outra, {20}, QDate(2014, 12, 31));
    // abre and CALCULO run while it is attached and succeed.
    f.abre();
    f.CALCULO();
    // Once detached, the next statement REVERSO runs fails.
    outra->detach();
    // December's closing reads the commitments and payments for 325101.
    EXPECT_ANY_THROW(f.REVERSO());
}

}  // namespace
