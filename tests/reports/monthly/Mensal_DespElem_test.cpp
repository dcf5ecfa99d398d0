// The expense by element at the end of March 2014: the four heading levels with their sums
// (committed, liquidated, liquidated to pay, not liquidated to pay, paid) of the budget lines only,
// the total, a vínculo group and code (their names in the header), a code without a group (no
// restriction), an entity, a group of entities with its name, and an empty result.
#include "../AnalisesTestSupport.h"

#include "reports/monthly/Mensal_DespElem.h"

using namespace karvo;
using namespace karvo::reports;
using namespace karvo::reports::test;

namespace {

using DespesaPorElemento = AnalisesTest;

const QStringList kSomas{"VEMP", "VLIQ", "LIQAPAGAR", "NLIQAPAGAR", "VAPG"};
QStringList nivel(int n) {
    return nomes(QStringLiteral("pp%1").arg(n), kSomas,
                 {QStringLiteral("ppCodigo%1").arg(n), QStringLiteral("ppNome%1").arg(n)});
}
const QStringList kTotal = nomes(QStringLiteral("ppTotal"), kSomas, {QStringLiteral("ppRotuloTotal")});

// The heading lines of the four levels in print order.
QStringList cabecalhos(const report::Document& doc) {
    QStringList out;
    for (const QString& linha : report::dumpText(doc).split(u'\n')) {
        const QStringList p = linha.split(u'\t');
        if (p.size() >= 6 && p.at(2).startsWith(QLatin1String("ppCodigo")))
            out << p.at(2).right(1) + u' ' + p.at(5);
    }
    return out;
}

TEST_F(DespesaPorElemento, TheFourLevelsWithTheirSums) {
    const report::Document doc = imprime<TFRM_Mensal_DespElem>(contexto(3), 3);
    EXPECT_EQ(textos(doc, "ppTitulo"), QStringList{"TCE MS - DESPESA POR ELEMENTO CONSOLIDADO"});
    EXPECT_EQ(cabecalhos(doc), (QStringList{"1 3", "2 3.3", "3 3.3.90", "4 3.3.90.30.00", "4 3.3.90.39.00",
                                            "1 4", "2 4.4", "3 4.4.90", "4 4.4.90.52.00"}));
    // 3.3.90.39.00 holds 302 only: the carried-over 1.650,00 of the extra-budgetary ficha 305 is no
    // budget expense.
    const QStringList linhas = linhasDe(doc, nivel(1)) + linhasDe(doc, nivel(4));
    EXPECT_EQ(linhas, (QStringList{
                          "3 | DESPESAS CORRENTES | 330,00 | 290,00 | 20,00 | 40,00 | 270,00",
                          "4 | DESPESAS DE CAPITAL | 50,00 | 0,00 | 0,00 | 50,00 | 0,00",
                          "3.3.90.30.00 | MATERIAL DE CONSUMO | 130,00 | 90,00 | 20,00 | 40,00 | 70,00",
                          "3.3.90.39.00 | OUTROS SERVIÇOS DE TERCEIROS - PJ | 200,00 | 200,00 | 0,00 | "
                          "0,00 | 200,00",
                          "4.4.90.52.00 | EQUIPAMENTOS E MATERIAL PERMANENTE | 50,00 | 0,00 | 0,00 | 50,00 | "
                          "0,00"}));
    EXPECT_EQ(linhasDe(doc, nivel(3)),
              (QStringList{"3.3.90 | APLICAÇÕES DIRETAS | 330,00 | 290,00 | 20,00 | 40,00 | 270,00",
                           "4.4.90 | APLICAÇÕES DIRETAS | 50,00 | 0,00 | 0,00 | 50,00 | 0,00"}));
    EXPECT_EQ(linhasDe(doc, kTotal), QStringList{"TOTAL: | 380,00 | 290,00 | 20,00 | 90,00 | 270,00"});
    EXPECT_TRUE(linhasDaBanda(doc, "detail").isEmpty());
    EXPECT_TRUE(textos(doc, "Tit3").join(QString()).isEmpty());
}

TEST_F(DespesaPorElemento, VinculoGroupAndCode) {
    const report::Document doc = imprime<TFRM_Mensal_DespElem>(vinculo(3, " 002 ", "010"), 3);
    EXPECT_EQ(textos(doc, "Tit3"), QStringList{"GRUPO : 002 - RECURSOS VINCULADOS"});
    EXPECT_EQ(textos(doc, "Tit4"), QStringList{"CODIGO : 010 - SAÚDE"});
    EXPECT_EQ(linhasDe(doc, kTotal), QStringList{"TOTAL: | 100,00 | 60,00 | 20,00 | 40,00 | 40,00"});

    const report::Document soGrupo = imprime<TFRM_Mensal_DespElem>(vinculo(3, "001", ""), 3);
    EXPECT_EQ(textos(soGrupo, "Tit3"), QStringList{"GRUPO : 001 - RECURSOS ORDINÁRIOS"});
    EXPECT_TRUE(textos(soGrupo, "Tit4").join(QString()).isEmpty());
    EXPECT_EQ(linhasDe(soGrupo, kTotal), QStringList{"TOTAL: | 280,00 | 230,00 | 0,00 | 50,00 | 230,00"});

    // A code without a group restricts nothing.
    const report::Document soCodigo = imprime<TFRM_Mensal_DespElem>(vinculo(3, "", "010"), 3);
    EXPECT_EQ(linhasDe(soCodigo, kTotal), QStringList{"TOTAL: | 380,00 | 290,00 | 20,00 | 90,00 | 270,00"});
    EXPECT_TRUE(textos(soCodigo, "Tit3").join(QString()).isEmpty());

    // A typed value reaches the database as a value: a quote finds nothing and breaks nothing.
    const report::Document aspas = imprime<TFRM_Mensal_DespElem>(vinculo(3, "1'0", ""), 3);
    EXPECT_EQ(linhasDe(aspas, kTotal), QStringList{"TOTAL: | 0,00 | 0,00 | 0,00 | 0,00 | 0,00"});
}

TEST_F(DespesaPorElemento, EntityGroupAndEmpty) {
    const report::Document dois = imprime<TFRM_Mensal_DespElem>(entidade(3, 2), 3);
    EXPECT_EQ(cabecalhos(dois), (QStringList{"1 4", "2 4.4", "3 4.4.90", "4 4.4.90.52.00"}));
    EXPECT_EQ(textos(dois, "ppNomeEntidade"), QStringList{"CÂMARA MUNICIPAL DE SERRA AZUL"});

    const report::Document doGrupo = imprime<TFRM_Mensal_DespElem>(grupo(3), 3);
    EXPECT_EQ(textos(doGrupo, "TipoRelatorio"), QStringList{"PODERES EXECUTIVO E LEGISLATIVO"});
    EXPECT_EQ(linhasDe(doGrupo, kTotal), QStringList{"TOTAL: | 380,00 | 290,00 | 20,00 | 90,00 | 270,00"});

    const report::Document vazio = imprime<TFRM_Mensal_DespElem>(entidade(3, 2345), 3);
    EXPECT_TRUE(cabecalhos(vazio).isEmpty());
    EXPECT_EQ(linhasDe(vazio, kTotal), QStringList{"TOTAL: | 0,00 | 0,00 | 0,00 | 0,00 | 0,00"});
}

TEST_F(DespesaPorElemento, FebruarysSituation) {
    // At the end of February: 302 committed and paid, 304 committed; nothing liquidated in DESSUB yet.
    const report::Document doc = imprime<TFRM_Mensal_DespElem>(contexto(2), 2);
    EXPECT_EQ(
        linhasDe(doc, nivel(4)),
        (QStringList{"3.3.90.30.00 | MATERIAL DE CONSUMO | 30,00 | 0,00 | 0,00 | 30,00 | 0,00",
                     "3.3.90.39.00 | OUTROS SERVIÇOS DE TERCEIROS - PJ | 200,00 | 200,00 | 0,00 | 0,00 | "
                     "200,00"}));
}

}  // namespace
