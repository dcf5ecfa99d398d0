// TRB on tests/fixtures/treasury/transferencias.sql: March 2014 field by field (two transfers that
// add up, one court account on both sides, cash to cash, an account without check digit, the
// month's last day, a class 4 destination), the comparison rows, the journal links, the working
// files, a month without transfers and a program folder that refuses them.
#include "../EscritorFixture.h"
#include "generator/registries/ComparativoFR.h"
#include "generator/treasury/TreasuryWriters.h"

#include <QDir>
#include <QFile>

using namespace karvo::generator;
using namespace karvo::generator::test;

namespace {

// The run's organ 02 and unit 05.
const QString kOrgaoUnidade = QStringLiteral("0205");
// Bank, agency, account, check digit and class.
const QString kA1 = QStringLiteral(
    "001"
    "1234"
    "000000011111"
    "1"
    "01");
const QString kB1 = QStringLiteral(
    "104"
    "0500"
    "000000022222"
    "2"
    "02");
const QString kSdv = QStringLiteral(
    "001"
    "1234"
    "000000033333"
    "0"
    "01");
const QString kV4 = QStringLiteral(
    "888"
    "8888"
    "000111110200"
    "8"
    "04");

QString registro10(const QString& origem, const char* fonte, const char* valor, const char* seq) {
    return QStringLiteral("10") + kOrgaoUnidade + origem + QString::fromLatin1(fonte) +
           QString::fromLatin1(valor) + brancos(24) + QString::fromLatin1(seq);
}

QString registro11(const QString& origem, const char* fonte, const QString& destino, const char* valor,
                   const char* seq) {
    // The destination's unit is the run's.
    return QStringLiteral("11") + kOrgaoUnidade + origem + QString::fromLatin1(fonte) + QStringLiteral("05") +
           destino + QString::fromLatin1(valor) + QString::fromLatin1(seq);
}

class TrbTest : public EscritorTest {
  protected:
    static void SetUpTestSuite() { abreBase(QStringLiteral("treasury/transferencias.sql")); }

    QStringList confere(const QStringList& expected) {
        const QStringList lines = linhas(QStringLiteral("TRB"));
        EXPECT_EQ(larguraErrada(lines, 77), QStringList());
        EXPECT_EQ(lines, expected);
        return lines;
    }
    QString trabalho(const char* nome) const {
        return QDir(pastas.programa()).filePath(QString::fromLatin1(nome));
    }
    // TRB's amount of a comparison row, "-" when there is none.
    QString comparacao(const QString& banco, const QString& agencia, const QString& conta, const QString& dv,
                       const QString& tc, const QString& fonte, const QString& tipo) {
        karvo::dataset::DataSet& fr = registros().comparativo().CdsFR();
        if (!fr.locate(QStringLiteral("BANCO;AGENCIA;CONTA;DIGVERIF;TIPOCONTA;FONTERECURSO;TIPO"),
                       {banco, agencia, conta, dv, tc, fonte, tipo}))
            return QStringLiteral("-");
        return fr.asDecimal(QStringLiteral("TRB")).toString(2, u',');
    }
};

const QStringList kMarco{
    // The month's first day (28/02 stays out).
    registro10(kB1, "102050", "0000000001,00", "000001"),
    registro11(kB1, "102050", kA1, "0000000001,00", "000002"),
    // 05/03 and 06/03 add up; A1B -> A1 and SDV -> SDV2 (one court account) and cash to cash are
    // not here.
    registro10(kA1, "102050", "0000000150,00", "000003"),
    registro11(kA1, "102050", kB1, "0000000150,00", "000004"),
    // The account without check digit is read (its digit is "0").
    registro10(kSdv, "100000", "0000000040,00", "000005"),
    registro11(kSdv, "100000", kB1, "0000000040,00", "000006"),
    // The class 4 destination by its ledger account, under the destination's source.
    registro10(kA1, "101000", "0000000070,00", "000007"),
    registro11(kA1, "101000", kV4, "0000000070,00", "000008"),
    // The month's last day (01/04 stays out): 5,00 and 2,00 under the destination's source.
    registro10(kB1, "100000", "0000000007,00", "000009"),
    registro11(kB1, "100000", kA1, "0000000007,00", "000010"),
    QStringLiteral("99") + brancos(69) + QStringLiteral("000011"),
};

TEST_F(TrbTest, MarcoCampoACampo) {
    ANEXO_II_TRB(run());
    confere(kMarco);
    EXPECT_EQ(achados(), QStringList());

    // The working files: the staged rows, one running number over both, each record 11 pointing at
    // its record 10.
    karvo::dataset::DataSet t1, t2;
    t1.loadFromFile(trabalho("temporario1.XML"));
    t2.loadFromFile(trabalho("temporario2.XML"));
    QStringList r10, r11;
    for (t1.first(); !t1.eof(); t1.next())
        r10 << t1.asString(QStringLiteral("CONTAORIGEM")) + u'/' + t1.asString(QStringLiteral("SEQUENCIA"));
    for (t2.first(); !t2.eof(); t2.next())
        r11 << t2.asString(QStringLiteral("ContaOri")) + u'>' + t2.asString(QStringLiteral("ContaDes")) +
                   u'/' + t2.asString(QStringLiteral("SEQUENCIA")) + u'/' +
                   t2.asString(QStringLiteral("SEQUE1"));
    EXPECT_EQ(r10, (QStringList{"000000022222/1", "000000011111/3", "000000033333/5", "000000011111/7",
                                "000000022222/9"}));
    EXPECT_EQ(r11, (QStringList{"222222>111111/2/1", "111111>222222/4/3", "333330>222222/6/5",
                                "111111>111110200/8/7", "222222>111111/10/9"}));
}

TEST_F(TrbTest, ComparacaoDeCadaLado) {
    registros().CriarARQ_FR_Comparativo(run());
    ANEXO_II_TRB(run());
    struct Caso {
        QString banco, agencia, conta, dv, tc, fonte, tipo, valor;
    };
    const QList<Caso> casos{
        {"001", "1234", "000000011111", "1", "1", "102050", "SAI", "150,00"},
        {"104", "0500", "000000022222", "2", "2", "102050", "ENT", "150,00"},
        {"001", "1234", "000000033333", "0", "1", "100000", "SAI", "40,00"},
        {"104", "0500", "000000022222", "2", "2", "100000", "ENT", "40,00"},
        {"104", "0500", "000000022222", "2", "2", "100000", "SAI", "7,00"},
        {"001", "1234", "000000011111", "1", "1", "100000", "ENT", "7,00"},
        {"104", "0500", "000000022222", "2", "2", "102050", "SAI", "1,00"},
        {"001", "1234", "000000011111", "1", "1", "102050", "ENT", "1,00"},
        {"001", "1234", "000000011111", "1", "1", "101000", "SAI", "70,00"},
        // The class 4 account under its class's identity.
        {"888", "8888", "888888888888", "8", "4", "101000", "ENT", "70,00"},
        // Nothing of the transfers left out of the file.
        {"999", "9999", "999999999999", "9", "3", "100000", "SAI", "-"},
        {"001", "1234", "000000011111", "1", "1", "100000", "SAI", "-"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(comparacao(c.banco, c.agencia, c.conta, c.dv, c.tc, c.fonte, c.tipo), c.valor)
            << (c.conta + u' ' + c.fonte + u' ' + c.tipo).toStdString();
}

TEST_F(TrbTest, VinculosDoDiario) {
    ctx().options.gerarPlanoConta = true;
    registros().loadJournal(run());
    ANEXO_II_TRB(run());
    const QStringList lines = confere(kMarco);
    ASSERT_EQ(lines.size(), kMarco.size());
    const auto vinculo = [](const QString& linha) {
        return (QStringLiteral("15") + linha.left(58)).leftJustified(152, u' ');
    };
    // Each account's entries point at the first record 11 that names it, origin or destination.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(700), vinculo(lines[1]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(701), vinculo(lines[1]));
    EXPECT_EQ(registros().Obter_Chave_Arquivo(702), vinculo(lines[5]));
    // Another event.
    EXPECT_EQ(registros().Obter_Chave_Arquivo(703), QStringLiteral("00"));
}

TEST_F(TrbTest, SemPlanoDeContasNenhumVinculo) {
    registros().loadJournal(run());
    ANEXO_II_TRB(run());
    EXPECT_EQ(registros().Obter_Chave_Arquivo(700), QStringLiteral("00"));
}

// January has no transfers: the closing record alone, and the working files of an earlier run stay.
TEST_F(TrbTest, MesSemTransferencias) {
    QFile antigo(trabalho("temporario1.XML"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior");
    antigo.close();
    mes(1);
    ANEXO_II_TRB(run());
    confere({QStringLiteral("99") + brancos(69) + QStringLiteral("000001")});
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("anterior"));
    EXPECT_FALSE(QFile::exists(trabalho("temporario2.XML")));
}

// A program folder that refuses the working files: a warning names each, and the file is written.
TEST_F(TrbTest, PastaDoProgramaRecusada) {
    ASSERT_TRUE(QDir(pastas.programa()).removeRecursively());
    QFile bloqueio(pastas.programa());
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ANEXO_II_TRB(run());
    confere(kMarco);
    const QStringList found = achados();
    ASSERT_EQ(found.size(), 2) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[0].startsWith(GenerationLog::kAdvertencia + QStringLiteral("|Arquivo de trabalho|")) &&
                found[0].contains(QStringLiteral("temporario1.XML")))
        << found[0].toStdString();
    EXPECT_TRUE(found[1].contains(QStringLiteral("temporario2.XML"))) << found[1].toStdString();
}

}  // namespace
