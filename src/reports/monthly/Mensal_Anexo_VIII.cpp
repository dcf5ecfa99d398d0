/*
 * Lists the month's budget changes from DESALD, one row per change, split into cancellations,
 * supplementary credits and special credits. calcula builds three SELECTs joined by UNION ALL over
 * a shared FROM/WHERE. colunas and titulosFaixa lay out thirteen columns under two band titles.
 * montaCorpo adds the legend to the summary and shrinks the fonts so a portrait page holds them.
 * camposTotal names the three money fields that are totalled.
 */
#include "reports/monthly/Mensal_Anexo_VIII.h"

namespace karvo::reports {

using namespace karvo::report;

TFrmMen_Anexo_VIII::TFrmMen_Anexo_VIII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_VIII::~TFrmMen_Anexo_VIII() = default;

QString TFrmMen_Anexo_VIII::titulo() const {
    return QStringLiteral("TCE MS - ANEXO VIII - RELAÇÃO DAS ALTERAÇÕES ORÇAMENTÁRIAS");
}

QString TFrmMen_Anexo_VIII::legenda() {
    // This text is printed in the summary band below the total.
    return QStringLiteral(
        "Código Recursos: 1-Anulação  2-Excesso  3-Superavit Financeiro  4-Operações de Crédito  "
        "5-Superavit de Previsão");
}

QList<ColunaAnexo> TFrmMen_Anexo_VIII::colunas() const {
    const QString valor = mascaraValor();
    // Widths on the landscape grid the portrait page scales by 0.72: each title prints whole at the
    // legible size, the codes of the allocation at 6 points or more.
    return {
        {QStringLiteral("DECRETO\nNumero"), QStringLiteral("DECRETO"), 0, 14, HAlign::Right, {}, false},
        {QStringLiteral("Data"), QStringLiteral("DTLAN"), 15, 20, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Órgão"), QStringLiteral("NORGAO"), 36, 18, HAlign::Left, {}, true},
        {QStringLiteral("Local"), QStringLiteral("CODLO"), 55, 12.5, HAlign::Left, {}, false},
        {QStringLiteral("Unidade"), QStringLiteral("UNIDADE"), 68.5, 18, HAlign::Left, {}, true},
        {QStringLiteral("Funcional"), QStringLiteral("CFPRO"), 87.5, 40, HAlign::Left, {}, false},
        {QStringLiteral("Cat. Econ."), QStringLiteral("CATEC"), 128.5, 24, HAlign::Left, {}, false},
        {QStringLiteral("Descrição"), QStringLiteral("NOME"), 153.5, 18, HAlign::Left, {}, true},
        {QStringLiteral("Suplementares"), QStringLiteral("SUPLEMENTACAO"), 172.5, 25, HAlign::Right, valor,
         false},
        {QStringLiteral("Especiais"), QStringLiteral("ESPECIAL"), 198.5, 21, HAlign::Right, valor, false},
        {QStringLiteral("ExtraOrdinários"), QString(), 220.5, 28.5, HAlign::Right, {}, false},
        {QStringLiteral("Cancelamento"), QStringLiteral("CANCELAMENTO"), 250, 24, HAlign::Right, valor,
         false},
        {QStringLiteral("CO"), QStringLiteral("IE"), 275, 5.988, HAlign::Center, {}, false},
    };
}

QStringList TFrmMen_Anexo_VIII::camposTotal() const {
    return {QStringLiteral("CANCELAMENTO"), QStringLiteral("ESPECIAL"), QStringLiteral("SUPLEMENTACAO")};
}

QList<TituloFaixa> TFrmMen_Anexo_VIII::titulosFaixa() const {
    // "Dotação Orçamentária" starts at the Órgão column (36) and ends at 171.5, just before
    // Suplementares. "Créditos Adicionais" spans 172.5 to 249, over Suplementares, Especiais and
    // ExtraOrdinários.
    return {{QStringLiteral("Dotação Orçamentária"), 36, 135.5, 0},
            {QStringLiteral("Créditos Adicionais"), 172.5, 76.5, 0}};
}

void TFrmMen_Anexo_VIII::montaCorpo() {
    Band& sum = Relatorio().summary();
    // The legend sits 6.5 down in the summary band and spans the full report width.
    elementoTexto<Label>(sum, QStringLiteral("ppLegenda"), {0, 6.5, kLarguraRelatorio, 4}, fonteRelatorio(7),
                         HAlign::Left)
        ->text = legenda();
    colocaRotuloTotal(150, 40);
    paraCarta(Orientation::Portrait);
    // Thirteen columns on a portrait page: the rows in a smaller size.
    for (const auto& e : Relatorio().detail().elements()) {
        if (auto* t = dynamic_cast<TextElement*>(e.get()))
            t->font = fonteRelatorio(6);
    }
    // The count of 13 matches the number of entries colunas returns.
    for (int i = 1; i <= 13; ++i)
        Relatorio().find<Label>(QStringLiteral("ppTituloColuna%1").arg(i))->font = fonteRelatorio(6, true);
    for (Element* e : {Relatorio().findElement(QStringLiteral("ppTotal")),
                       Relatorio().findElement(QStringLiteral("ppTotal2")),
                       Relatorio().findElement(QStringLiteral("ppTotal3"))})
        static_cast<TextElement*>(e)->font = fonteRelatorio(6, true);
}

bool TFrmMen_Anexo_VIII::calcula() {
    const PeriodoMes p = periodo();
    // The condition is built on the F alias only, so it filters by the ficha's fields.
    const shell::SqlCondition f = filtro(QStringLiteral("F"));
    // The text ends in "AND ", so each branch appends its own condition right after the date
    // range.
    const QString de = QStringLiteral(
        " FROM DESALD D INNER JOIN DESDIS F ON F.FICHA = D.FICHA INNER JOIN TABCATEC T ON T.CATEC = F.CATEC "
        "INNER JOIN TABORGAO O ON O.PODER = F.PODER AND O.ORGAO = F.ORGAO "
        "INNER JOIN TABUNIDADE U ON U.PODER = F.PODER AND U.ORGAO = F.ORGAO AND U.UNIDADE = F.UNIDADE "
        "WHERE D.DTLAN >= ? AND D.DTLAN <= ? AND ");
    const QString colunas = QStringLiteral(
        "D.DECRETO, D.FICHA, D.DTLAN, F.CODLO, O.NOME AS NORGAO, U.NOME AS UNIDADE, F.CFPRO, F.CATEC, "
        "T.NOME, ");
    // The zero literals share the NUMERIC(18,2) type, so each money column has one type across the
    // three UNION branches. ID 1 takes negative values with IE below 5 as cancellations, negated
    // so VALOR -150 prints 150, and shows IE 0. ID 2 takes positive values on fichas with a
    // non-zero DOTAC as supplementary. ID 3 takes positive values on fichas with DOTAC 0 as
    // special. ORDER BY 4, 2, 3, 1 sorts by DTLAN, DECRETO, FICHA and then ID.
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,2))");
    // Every change its own row (two equal changes are two rows), by date, decree and ficha.
    const QString sql = QStringLiteral("SELECT CAST(1 AS SMALLINT) AS ID, ") + colunas + zero +
                        QStringLiteral(" AS SUPLEMENTACAO, ") + zero +
                        QStringLiteral(" AS ESPECIAL, -D.VALOR AS CANCELAMENTO, CAST(0 AS SMALLINT) AS IE") +
                        de + QStringLiteral("D.VALOR < 0 AND D.IE < 5") + f.sql +
                        QStringLiteral(" UNION ALL SELECT CAST(2 AS SMALLINT), ") + colunas +
                        QStringLiteral("D.VALOR, ") + zero + QStringLiteral(", ") + zero +
                        QStringLiteral(", D.IE") + de + QStringLiteral("D.VALOR > 0 AND F.DOTAC <> 0") +
                        f.sql + QStringLiteral(" UNION ALL SELECT CAST(3 AS SMALLINT), ") + colunas + zero +
                        QStringLiteral(", D.VALOR, ") + zero + QStringLiteral(", D.IE") + de +
                        QStringLiteral("D.VALOR > 0 AND F.DOTAC = 0") + f.sql +
                        QStringLiteral(" ORDER BY 4, 2, 3, 1");
    QVariantList params;
    // Each branch has its own two date placeholders followed by the filter's own. So the dates and
    // f.params repeat three times in branch order; a filter with one parameter gives 3 * (2 + 1) =
    // 9 values.
    for (int i = 0; i < 3; ++i) {
        params << p.inicio << p.fim;
        params += f.params;
    }
    abre(sql, params);
    return true;
}

}  // namespace karvo::reports
