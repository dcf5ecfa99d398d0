// The annual average of March 2014: each budget line's sum of January to March times 12 over 3,
// rounded once (100,00 gives 400,00), for the expense and the revenue, the kind asked first, an
// entity, a group with its name, and an empty result.
#include "../AnalisesTestSupport.h"

#include "reports/monthly/UMediaFicha.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

// Revenue fields are read as printed. The expense band uses its own names, most ending in "1", and
// its two extra columns for the programme code and the budget unit.
const QStringList kReceita{"FICHA", "CODRE", "NOMRE", "EMPRESA", "VALOR"};
const QStringList kDespesa{"FICHA1", "CATEC1", "NOME1", "EMPRESA1", "VALOR1", "CFPRO1", "CODLO1"};

class MediaFicha : public AnalisesTest {
  protected:
    // A helper queues the answer to the kind question and prints with 0 as the month. The period
    // printed still follows the context, so contexto(3) gives March.
    report::Document media(const ContextoImpressao& c, QMessageBox::StandardButton resposta) {
        ui::MessageBox::Recorder caixas;
        ui::MessageBox::setNextAnswer(resposta);
        const report::Document doc = imprime<TFrmMediaFicha>(c, 0);
        // Exactly one box must appear, the kind question. Yes answers "&Despesa", and No or Cancel
        // give the revenue, as the tests below show.
        EXPECT_EQ(caixas.boxes().size(), 1);
        if (!caixas.boxes().isEmpty()) {
            const ui::Box& box = caixas.boxes().front().box;
            EXPECT_EQ(box.caption, QStringLiteral("Escolha um Tipo"));
            EXPECT_EQ(box.text, QStringLiteral("Escolha que tipo de Ficha deseja Emitir Abaixo."));
            EXPECT_EQ(box.buttonTexts, (QStringList{"&Despesa", "&Receita"}));
        }
        return doc;
    }
};

TEST_F(MediaFicha, ProjectionMultipliesFirstAndRoundsOnce) {
    const struct {
        const char* soma;
        int mes;
        const char* esperado;
    } casos[] = {{"100.00", 3, "400.00"}, {"300.00", 3, "1200.00"}, {"100.00", 7, "171.43"},
                 {"0.01", 12, "0.01"},    {"-50.00", 3, "-200.00"}, {"33.33", 3, "133.32"}};
    // projecao multiplies by 12 before dividing by the month and rounds once. 100,00 × 12 / 7 =
    // 171,428… gives 171,43; dividing first would give 14,29 × 12 = 171,48. 33,33 × 12 / 3 gives
    // 133,32.
    for (const auto& c : casos)
        EXPECT_EQ(TFrmMediaFicha::projecao(*Decimal::parse(QString::fromLatin1(c.soma)), c.mes).toString(2),
                  QString::fromLatin1(c.esperado))
            << c.soma << " / " << c.mes;
}

TEST_F(MediaFicha, ExpenseOfMarch) {
    const report::Document doc = media(contexto(3), QMessageBox::Yes);
    // VarTIPO is static, so the kind chosen stays after the print and is shared by every test.
    EXPECT_EQ(TFrmMediaFicha::VarTIPO, QStringLiteral("DESPESA"));
    EXPECT_EQ(textos(doc, "ppTitulo1"), QStringList{TFrmMediaFicha::tituloDespesa()});
    EXPECT_EQ(textos(doc, "Periodo1"), QStringList{"MÊS/ANO:  MARÇO DE 2014"});
    // 301: 100,00 in March (its April commitment left out); 302: 200,00; 303: 50,00; 304: 30,00.
    EXPECT_EQ(
        linhasDe(doc, kDespesa),
        (QStringList{
            "301 | 3.3.90.30.00 | MATERIAL DE CONSUMO | 1 | 400,00 | 10.301.0001.2001 | 02.01",
            "302 | 3.3.90.39.00 | OUTROS SERVIÇOS DE TERCEIROS - PJ | 1 | 800,00 | 12.361.0002.2002 | 03.01",
            "303 | 4.4.90.52.00 | EQUIPAMENTOS E MATERIAL PERMANENTE | 2 | 200,00 | 01.031.0003.2003 | 01.01",
            "304 | 3.3.90.30.00 | MATERIAL DE CONSUMO | 1 | 120,00 | 12.361.0002.2004 | 03.02"}));
    // The total is 400,00 + 800,00 + 200,00 + 120,00 = 1.520,00.
    EXPECT_EQ(textos(doc, "ppTotal1"), QStringList{"1.520,00"});
    EXPECT_EQ(textos(doc, "ppTitFICHA1"), QStringList{"Ficha"});
    EXPECT_EQ(textos(doc, "ppTitCODLO1"), QStringList{"Unid.Orç."});
}

TEST_F(MediaFicha, RevenueOfMarchWhenAnsweredReceitaOrClosed) {
    // Cancel, as when the box is closed, leads to the revenue just as No does.
    for (QMessageBox::StandardButton resposta : {QMessageBox::No, QMessageBox::Cancel}) {
        const report::Document doc = media(contexto(3), resposta);
        EXPECT_EQ(TFrmMediaFicha::VarTIPO, QStringLiteral("RECEITA"));
        EXPECT_EQ(textos(doc, "ppTitulo"), QStringList{TFrmMediaFicha::tituloReceita()});
        // 201: 300,00 to March (April's 10,00 left out) gives 1.200,00; 203: 100,00 in March gives
        // 400,00 (not 399,96); 202: 500,00 gives 2.000,00.
        EXPECT_EQ(linhasDe(doc, kReceita),
                  (QStringList{"201 | 1112.02.00.00 | IMPOSTO PREDIAL E TERRITORIAL URBANO | 1 | 1.200,00",
                               "202 | 1724.01.00.00 | TRANSFERÊNCIAS DO FUNDEB | 1 | 2.000,00",
                               "203 | 1112.04.00.00 | IMPOSTO SOBRE A RENDA | 3 | 400,00"}));
        // The total is 1.200,00 + 2.000,00 + 400,00 = 3.600,00.
        EXPECT_EQ(textos(doc, "ppTotal"), QStringList{"3.600,00"});
    }
}

TEST_F(MediaFicha, EntityGroupAndEmptyResult) {
    const report::Document umaEntidade = media(entidade(3, 3), QMessageBox::No);
    EXPECT_EQ(linhasDe(umaEntidade, kReceita),
              QStringList{"203 | 1112.04.00.00 | IMPOSTO SOBRE A RENDA | 3 | 400,00"});
    EXPECT_EQ(textos(umaEntidade, "ppNomeEntidade"), QStringList{"PREFEITURA MUNICIPAL DE SERRA AZUL"});

    // Group 1 (entities 1 and 2): the group's name beside the period; entity 3 left out.
    const report::Document doGrupo = media(grupo(3), QMessageBox::Yes);
    EXPECT_EQ(textos(doGrupo, "TipoRelatorio1"), QStringList{"PODERES EXECUTIVO E LEGISLATIVO"});
    EXPECT_EQ(textos(doGrupo, "ppTotal1"), QStringList{"1.520,00"});
    const report::Document soReceitaDoGrupo = media(grupo(3), QMessageBox::No);
    // The group's revenue leaves out entity 3's 400,00: 1.200,00 + 2.000,00 = 3.200,00.
    EXPECT_EQ(textos(soReceitaDoGrupo, "ppTotal"), QStringList{"3.200,00"});

    const report::Document vazio = media(entidade(3, 2345), QMessageBox::Yes);
    EXPECT_TRUE(linhasDe(vazio, kDespesa).isEmpty());
    // With no rows, the total still prints as 0,00, and the chosen entity's name is still printed.
    EXPECT_EQ(textos(vazio, "ppTotal1"), QStringList{"0,00"});
    EXPECT_EQ(textos(vazio, "ppNomeEntidade1"), QStringList{"INSTITUTO DE PREVIDÊNCIA DE SERRA AZUL"});
}

TEST_F(MediaFicha, JanuaryIsTheMonthTimesTwelve) {
    const report::Document doc = media(contexto(1), QMessageBox::No);
    EXPECT_EQ(linhasDe(doc, kReceita),
              QStringList{"201 | 1112.02.00.00 | IMPOSTO PREDIAL E TERRITORIAL URBANO | 1 | 1.200,00"});
}

}  // namespace
