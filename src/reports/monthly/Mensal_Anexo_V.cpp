/*
 * Lists the commitments dated in the month. calcula selects from DESPES joined to its ficha
 * (DESDIS) and its creditor (DESFOR), limited to non-extra lines between periodo()'s bounds plus
 * filtro's condition. colunas maps each selected field to a column. The total field and its label
 * come from the header's overrides, so montaCorpo only places the total label and sets the page.
 */
#include "reports/monthly/Mensal_Anexo_V.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmMen_Anexo_V::TFrmMen_Anexo_V(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                 QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_V::~TFrmMen_Anexo_V() = default;

QString TFrmMen_Anexo_V::titulo() const {
    return QStringLiteral("TCE MS - ANEXO V - RELAÇÃO DOS EMPENHOS EMITIDOS");
}

QList<ColunaAnexo> TFrmMen_Anexo_V::colunas() const {
    return {
        {QStringLiteral("No. Empenho"), QStringLiteral("NEMPG"), 0, 22, HAlign::Right, {}, false},
        {QStringLiteral("Tipo"), QStringLiteral("TPEM"), 24, 10, HAlign::Center, {}, false},
        {QStringLiteral("Data"), QStringLiteral("DATAE"), 35, 22, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Funcional"), QStringLiteral("CFPRO"), 58, 45, HAlign::Left, {}, false},
        {QStringLiteral("Cat. Econ."), QStringLiteral("CATEC"), 104, 26, HAlign::Left, {}, false},
        {QStringLiteral("Credor"), QStringLiteral("NOME"), 131, 108, HAlign::Left, {}, true},
        {QStringLiteral("Valor"), QStringLiteral("VADEM"), 240, 40, HAlign::Right, mascaraValor(), false},
    };
}

void TFrmMen_Anexo_V::montaCorpo() {
    // The total label starts at 131, the Credor column's x.
    colocaRotuloTotal(131, 100);
    paraCarta(Orientation::Portrait);
}

bool TFrmMen_Anexo_V::calcula() {
    const PeriodoMes p = periodo();
    const shell::SqlCondition condicao = filtro(QStringLiteral("E"), QStringLiteral("F"));
    // The two dates bind to the two ? in the base WHERE. condicao.params follow them because
    // condicao.sql is appended after that WHERE.
    QVariantList params{p.inicio, p.fim};
    params += condicao.params;
    // The E and F aliases given to filtro must match the aliases in this SELECT.
    abre(QStringLiteral("SELECT E.NEMPG, E.TPEM, E.DATAE, F.CFPRO, F.CATEC, D.NOME, E.VADEM FROM DESPES E "
                        "INNER JOIN DESDIS F ON F.FICHA = E.FICHA INNER JOIN DESFOR D ON D.CODIF = E.CODIF "
                        "WHERE F.EXTRA = 'N' AND E.DATAE >= ? AND E.DATAE <= ?") +
             condicao.sql + QStringLiteral(" ORDER BY E.DATAE, E.NEMPG, E.PKEMP"),
         params);
    return true;
}

}  // namespace karvo::reports
