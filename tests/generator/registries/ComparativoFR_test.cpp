// The bank-balance comparison: amounts of several writers on one account and source, the entry and
// exit sums, a divergence flagged and cleared by CTB, FONTES_RECURSOS.XML written when a writer
// ends, and the rows left for the grid at the end of a monthly run.
#include "../ArquivosDeTeste.h"
#include "../QtPrinters.h"
#include "../checks/ChecksFixture.h"
#include "generator/registries/Registros.h"
#include "generator/validators/ContaCorrente.h"
#include "platform/dataset/DataSetModel.h"

#include <gtest/gtest.h>

using namespace karvo::generator;
using namespace karvo::generator::test;
using karvo::Decimal;

namespace {

class ComparativoTest : public MunicipioTest {
  protected:
    void SetUp() override {
        MunicipioTest::SetUp();
        registros.startGeneration(run());
        registros.CriarARQ_FR_Comparativo(run());
    }
    QString arquivo() const { return QDir(pastas.saida()).filePath(QStringLiteral("FONTES_RECURSOS.XML")); }
    // A writer starts its file.
    void escritor(const QString& code) {
        if (run().hasOpenFile())
            run().Fechar_Arquivo();
        ASSERT_TRUE(arquivos.abre(run(), code));
    }
    void grava(const char* tipo, const char* registro, const char* quanto,
               const QString& conta = QStringLiteral("000000001111"),
               const QString& fonte = QStringLiteral("100000")) {
        registros.GravarARQ_FR_Comparativo(run(), QString(), QString(), QStringLiteral("001"),
                                           QStringLiteral("1234"), conta, QStringLiteral("1"),
                                           QStringLiteral("1"), fonte, QString::fromLatin1(tipo),
                                           QString::fromLatin1(registro), valor(quanto));
    }
    // Every row of a table: key, the nine columns (empty when null) and ERRO.
    static QStringList linhas(const karvo::dataset::DataSet& ds) {
        QStringList out;
        const QStringList cols{"ORGAO", "UNIDADE",      "BANCO", "AGENCIA", "CONTA", "DIGVERIF", "TIPOCONTA",
                               "TIPO",  "FONTERECURSO", "CTB",   "AEX",     "AOP",   "ARE",      "EXT",
                               "REC",   "TFR",          "TRB",   "OPS",     "ERRO"};
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList values;
            for (const QString& c : cols) {
                const QVariant v = ds.valueAt(r, ds.fieldIndex(c));
                values << (v.isNull() ? QString()
                           : v.metaType() == QMetaType::fromType<Decimal>()
                               ? v.value<Decimal>().toString(2, u',')
                               : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }
    QStringList noArquivo() const {
        karvo::dataset::DataSet ds;
        ds.loadFromFile(arquivo());
        return linhas(ds);
    }

    Registros registros;
    ArquivosDeTeste arquivos;
};

// The rows of the run's organ 02 and unit 05 on one account and source.
const QString kEnt = QStringLiteral("02|05|001|1234|000000001111|1|1|ENT|100000|");
const QString kSai = QStringLiteral("02|05|001|1234|000000001111|1|1|SAI|100000|");

TEST_F(ComparativoTest, EntradasESaidasComDivergenciaMarcadaEDesfeita) {
    ASSERT_TRUE(QFile::exists(arquivo()));
    EXPECT_EQ(noArquivo(), QStringList());

    escritor(QStringLiteral("REC"));
    grava("ENT", "REC", "60.00");
    grava("ENT", "REC", "40.00");
    EXPECT_EQ(linhas(registros.comparativo().CdsFR()),
              QStringList{kEnt + QStringLiteral("|||||100,00||||ERRO")});

    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "50.00");
    grava("SAI", "EXT", "30.00");
    grava("ENT", "EXT", "100.00", QStringLiteral("000000002222"));  // another account, never reached by CTB

    escritor(QStringLiteral("OPS"));
    grava("SAI", "OPS", "10.00");
    grava("ENT", "OPS", "7.00");  // not part of an entry's sum

    escritor(QStringLiteral("AOP"));
    grava("ENT", "AOP", "20.00");
    grava("SAI", "AOP", "5.00");  // not part of an exit's sum

    escritor(QStringLiteral("CTB"));
    grava("ENT", "CTB", "170.00");  // REC 100 + EXT 50 + AOP 20
    grava("SAI", "CTB", "40.00");   // EXT 30 + OPS 10
    EXPECT_EQ(
        linhas(registros.comparativo().CdsFR()),
        (QStringList{kEnt + QStringLiteral("170,00||20,00||50,00|100,00|||7,00|"),
                     kSai + QStringLiteral("40,00||5,00||30,00||||10,00|"),
                     QStringLiteral("02|05|001|1234|000000002222|1|1|ENT|100000|||||100,00|||||ERRO")}));

    // The end of the month: the file holds the last state; the grid keeps the divergent rows.
    registros.closeJournal(run());
    EXPECT_EQ(noArquivo(), linhas(registros.comparativo().CdsFR()));
    EXPECT_TRUE(registros.hasBalanceDivergences(run()));
    ASSERT_EQ(registros.CdsFR(), &registros.comparativo().CdsFR());
    EXPECT_EQ(linhas(*registros.CdsFR()),
              QStringList{QStringLiteral("02|05|001|1234|000000002222|1|1|ENT|100000|||||100,00|||||ERRO")});
}

// The file is written when a writer ends, with what it would hold had it been saved after every
// amount: nothing of a writer reaches it while the writer is still adding.
TEST_F(ComparativoTest, ArquivoGravadoAoFimDeCadaEscritor) {
    escritor(QStringLiteral("REC"));
    grava("ENT", "REC", "100.00");
    EXPECT_EQ(noArquivo(), QStringList());
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "1.00");
    EXPECT_EQ(noArquivo(), QStringList{kEnt + QStringLiteral("|||||100,00||||ERRO")});
    escritor(QStringLiteral("CTB"));
    grava("ENT", "CTB", "101.00");
    EXPECT_EQ(noArquivo(), QStringList{kEnt + QStringLiteral("||||1,00|100,00||||ERRO")});
    registros.closeJournal(run());
    EXPECT_EQ(noArquivo(), QStringList{kEnt + QStringLiteral("101,00||||1,00|100,00||||")});
    EXPECT_FALSE(registros.hasBalanceDivergences(run()));
    EXPECT_EQ(registros.CdsFR()->recordCount(), 0);
}

TEST_F(ComparativoTest, ChaveOrgaoEUnidade) {
    escritor(QStringLiteral("TRB"));
    // Empty organ and unit stand for the run's; one of them given keeps both as given.
    registros.GravarARQ_FR_Comparativo(run(), QString(), QString(), QStringLiteral("001"),
                                       QStringLiteral("1234"), QStringLiteral("000000001111"),
                                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100000"),
                                       QStringLiteral("SAI"), QStringLiteral("TRB"), valor("1.00"));
    registros.GravarARQ_FR_Comparativo(run(), QStringLiteral("02"), QString(), QStringLiteral("001"),
                                       QStringLiteral("1234"), QStringLiteral("000000001111"),
                                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100000"),
                                       QStringLiteral("SAI"), QStringLiteral("TRB"), valor("2.00"));
    // The identity VerificaTipoContaCorrente gives, through the interface the writers use; a
    // source longer than its field finds the row it made.
    const IdentidadeConta conta{QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("1234"),
                                QStringLiteral("000000001111"), QStringLiteral("1")};
    Registries& r = registros;
    r.GravarARQ_FR_Comparativo(run(), QString(), QString(), conta, QStringLiteral("1000000"),
                               QStringLiteral("SAI"), QStringLiteral("TRB"), valor("3.00"));
    r.GravarARQ_FR_Comparativo(run(), QString(), QString(), conta, QStringLiteral("1000009"),
                               QStringLiteral("SAI"), QStringLiteral("TRB"), valor("4.00"));
    EXPECT_EQ(linhas(registros.comparativo().CdsFR()),
              (QStringList{kSai + QStringLiteral("|||||||8,00||ERRO"),
                           QStringLiteral("02||001|1234|000000001111|1|1|SAI|100000||||||||2,00||ERRO")}));
}

// The account file writes every linked account of class 4 as the one account 888/8888/888...8/8,
// the other files write it with its ledger account: both meet in one row of the class's identity.
// Classes 1 and 2 keep their own accounts.
TEST_F(ComparativoTest, ContasVinculadasEncontramAContaDoCtb) {
    const auto soma = [&](const char* registro, const char* banco, const char* agencia, const char* conta,
                          const char* dv, const char* tc, const char* quanto) {
        registros.GravarARQ_FR_Comparativo(
            run(), QString(), QString(), QString::fromLatin1(banco), QString::fromLatin1(agencia),
            QString::fromLatin1(conta), QString::fromLatin1(dv), QString::fromLatin1(tc),
            QStringLiteral("100000"), QStringLiteral("ENT"), QString::fromLatin1(registro), valor(quanto));
    };
    escritor(QStringLiteral("EXT"));
    soma("EXT", "888", "8888", "111110200", "8", "4", "30.00");
    soma("EXT", "888", "8888", "111110300", "8", "04", "20.00");
    soma("EXT", "001", "1234", "000000001111", "1", "1", "5.00");
    escritor(QStringLiteral("CTB"));
    soma("CTB", "888", "8888", "888888888888", "8", "4", "50.00");
    soma("CTB", "001", "1234", "000000001111", "1", "1", "5.00");
    EXPECT_EQ(linhas(registros.comparativo().CdsFR()),
              (QStringList{QStringLiteral("02|05|888|8888|888888888888|8|4|ENT|100000|50,00||||50,00|||||"),
                           kEnt + QStringLiteral("5,00||||5,00|||||")}));
}

// Each file's column on its own: the amount lands in the file's column, and CTB's equal amount
// balances the row only where the column is part of the direction's sum.
TEST_F(ComparativoTest, CadaColunaNaSomaDaSuaDirecao) {
    struct Caso {
        const char* registro;
        const char* tipo;
        const char* erro;  // after CTB's equal amount
    };
    const Caso casos[] = {
        {"REC", "ENT", ""}, {"REC", "SAI", ""}, {"ARE", "ENT", ""},     {"ARE", "SAI", ""},
        {"EXT", "ENT", ""}, {"EXT", "SAI", ""}, {"AEX", "ENT", ""},     {"AEX", "SAI", ""},
        {"OPS", "SAI", ""}, {"AOP", "ENT", ""}, {"TRB", "ENT", ""},     {"TRB", "SAI", ""},
        {"TFR", "ENT", ""}, {"TFR", "SAI", ""}, {"OPS", "ENT", "ERRO"}, {"AOP", "SAI", "ERRO"},
    };
    for (const Caso& c : casos) {
        const QString registro = QString::fromLatin1(c.registro);
        registros.CriarARQ_FR_Comparativo(run());
        karvo::dataset::DataSet& fr = registros.comparativo().CdsFR();
        escritor(registro);
        grava(c.tipo, c.registro, "12.34");
        ASSERT_EQ(fr.recordCount(), 1) << c.registro;
        EXPECT_EQ(fr.asDecimal(registro), valor("12.34")) << c.registro << ' ' << c.tipo;
        // Before CTB the row balances only where the column is not part of the sum.
        EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), *c.erro ? QString() : QStringLiteral("ERRO"))
            << c.registro << ' ' << c.tipo;
        escritor(QStringLiteral("CTB"));
        grava(c.tipo, "CTB", "12.34");
        ASSERT_EQ(fr.recordCount(), 1) << c.registro;
        EXPECT_EQ(fr.asDecimal(QStringLiteral("CTB")), valor("12.34")) << c.registro << ' ' << c.tipo;
        EXPECT_EQ(fr.asString(QStringLiteral("ERRO")), QString::fromLatin1(c.erro))
            << c.registro << ' ' << c.tipo;
        // The other columns stay empty.
        for (const char* outra : {"AEX", "AOP", "ARE", "EXT", "REC", "TFR", "TRB", "OPS"}) {
            if (qstrcmp(outra, c.registro) != 0) {
                EXPECT_EQ(fr.asDecimal(QString::fromLatin1(outra)), Decimal())
                    << c.registro << " em " << outra;
            }
        }
        run().Fechar_Arquivo();
    }
}

// Amounts are compared to the cent.
TEST_F(ComparativoTest, ComparacaoEmCentavos) {
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "100.00");
    escritor(QStringLiteral("CTB"));
    grava("ENT", "CTB", "100.004");
    EXPECT_EQ(registros.comparativo().CdsFR().asString(QStringLiteral("ERRO")), QString());
    grava("ENT", "CTB", "0.002");  // 100,006 is 100,01
    EXPECT_EQ(registros.comparativo().CdsFR().asString(QStringLiteral("ERRO")), QStringLiteral("ERRO"));
}

TEST_F(ComparativoTest, ColunaDesconhecidaEncerraAGeracao) {
    escritor(QStringLiteral("EXT"));
    EXPECT_THROW(grava("ENT", "XYZ", "1.00"), std::invalid_argument);
    EXPECT_THROW(grava("ENT", "ERRO", "1.00"), std::invalid_argument);
}

// With "Marcar/Desmarcar Todos." unticked nothing is kept.
TEST_F(ComparativoTest, SemMarcarTodosNadaEGuardado) {
    avulsa->ctx().options.marcarTodos = false;
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "1.00");
    escritor(QStringLiteral("CTB"));
    registros.closeJournal(run());
    EXPECT_EQ(registros.comparativo().CdsFR().recordCount(), 0);
    EXPECT_EQ(noArquivo(), QStringList());
}

// A run with "Marcar/Desmarcar Todos." unticked keeps no comparison; reading it back at its end
// gives what the last complete run stored.
TEST_F(ComparativoTest, SemMarcarTodosLeODaGeracaoAnterior) {
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "100.00");
    escritor(QStringLiteral("CTB"));
    registros.closeJournal(run());
    run().Fechar_Arquivo();

    avulsa = std::make_unique<RunAvulsa>(db->connection(), pastas);
    avulsa->ctx().options.marcarTodos = false;
    registros.startGeneration(run());
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "5.00");
    escritor(QStringLiteral("CTB"));
    grava("ENT", "CTB", "105.00");
    registros.closeJournal(run());
    EXPECT_TRUE(registros.hasBalanceDivergences(run()));
    EXPECT_EQ(linhas(*registros.CdsFR()), QStringList{kEnt + QStringLiteral("||||100,00|||||ERRO")});
}

// A new comparison replaces the file; reading a missing file at the end raises.
TEST_F(ComparativoTest, NovoComparativoEArquivoAusente) {
    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "1.00");
    registros.closeJournal(run());
    EXPECT_EQ(noArquivo().size(), 1);
    registros.startGeneration(run());
    registros.CriarARQ_FR_Comparativo(run());
    EXPECT_EQ(noArquivo(), QStringList());
    ASSERT_TRUE(QFile::remove(arquivo()));
    EXPECT_THROW(registros.hasBalanceDivergences(run()), karvo::dataset::DataPacketError);
}

// The grid of "Erros dos Saldos": a model set once on the table follows it from run to run.
TEST_F(ComparativoTest, GradeDosErrosDosSaldos) {
    karvo::dataset::DataSet* grade = registros.CdsFR();
    ASSERT_NE(grade, nullptr);
    karvo::dataset::DataSetModel modelo(grade);
    QList<karvo::dataset::DataSetModel::Column> colunas;
    for (const ComparativoFR::Coluna& c : ComparativoFR::colunasGrade())
        colunas << karvo::dataset::DataSetModel::Column{c.campo, c.titulo};
    modelo.setColumns(colunas);
    ASSERT_EQ(modelo.columnCount(), 19);
    EXPECT_EQ(modelo.headerData(3, Qt::Horizontal).toString(), QStringLiteral("DF"));
    EXPECT_EQ(modelo.headerData(6, Qt::Horizontal).toString(), QStringLiteral("FR"));

    escritor(QStringLiteral("EXT"));
    grava("ENT", "EXT", "1234.50");
    escritor(QStringLiteral("CTB"));
    grava("SAI", "CTB", "2.00");
    grava("ENT", "CTB", "1234.50");
    registros.closeJournal(run());
    EXPECT_TRUE(registros.hasBalanceDivergences(run()));
    EXPECT_EQ(registros.CdsFR(), grade);
    ASSERT_EQ(modelo.rowCount(), 1);
    EXPECT_EQ(modelo.data(modelo.index(0, 5)).toString(), QStringLiteral("SAI"));
    EXPECT_EQ(modelo.data(modelo.index(0, 7)).toString(), QStringLiteral("2,00"));
    EXPECT_EQ(modelo.data(modelo.index(0, 16)).toString(), QStringLiteral("ERRO"));

    registros.startGeneration(run());
    registros.CriarARQ_FR_Comparativo(run());
    EXPECT_EQ(registros.CdsFR(), grade);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnCount(), 19);
}

}  // namespace
