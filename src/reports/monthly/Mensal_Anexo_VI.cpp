/*
 * Builds two payment listings from one query template. TFrmMen_Anexo_VI lists budget payments
 * grouped by power. Once it has printed, it can run TFrmMen_Anexo_VI_Extra, which lists
 * extra-budgetary payments grouped by CODLO. pagamentos gives the shared SELECT, and each calcula
 * appends filtro's condition and its own ORDER BY. rodapeTotal gives each group footer a "Total
 * <name>" label and the group's VAPAG sum under the Valor column.
 */
#include "reports/monthly/Mensal_Anexo_VI.h"

#include "platform/report/Calc.h"
#include "platform/ui/MessageBox.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The payments of the month: budget lines (extra 'N', by power) or extra-budgetary ones (by unit).
QString pagamentos(bool extra) {
    // Only the joined table P differs between the two branches: TABPODER joined by power, or
    // TABUNIDADE joined by power, organ and unit. P's name is aliased NOME and the creditor's
    // NOME_1 so the two names stay apart. The string ends right after the two date placeholders,
    // so callers can append more conditions.
    return QStringLiteral(
               "SELECT F.PODER, P.NOME AS NOME, V.NEMPG, V.TPEM, F.CFPRO, F.CATEC, F.CODLO, V.DTPAG, E.PROC, "
               "D.NOME AS NOME_1, V.VAPAG FROM VIEWVAPAG V INNER JOIN DESDIS F ON F.FICHA = V.FICHA "
               "INNER JOIN DESFOR D ON D.CODIF = V.CODIF INNER JOIN DESPES E ON E.PKEMP = V.PKEMP ") +
           (extra ? QStringLiteral("INNER JOIN TABUNIDADE P ON P.PODER = F.PODER AND P.ORGAO = F.ORGAO "
                                   "AND P.UNIDADE = F.UNIDADE WHERE F.EXTRA = 'S'")
                  : QStringLiteral("INNER JOIN TABPODER P ON P.PODER = F.PODER WHERE F.EXTRA = 'N'")) +
           QStringLiteral(" AND V.DTPAG >= ? AND V.DTPAG <= ?");
}

void rodapeTotal(Band& rod, int n, const QString& grupo, const QString& campoRotulo,
                 const ColunaAnexo& valor) {
    rod.height = 6;
    // The label is right-aligned and ends 2 units before the value. It starts at valor.x - 90 with
    // width 88, so for Valor at 246 it spans 156 to 244.
    auto* rotulo = elementoTexto<Label>(rod, QStringLiteral("ppRotGrupo%1").arg(n),
                                        {valor.x - 90, 0.5, 88, 4}, fonteRelatorio(7, true), HAlign::Right);
    // campoRotulo is captured by value. The label reads that field from the current row at print
    // time, giving for example "Total " plus the group's NOME.
    rotulo->onPrint = [campoRotulo](ElementEvent& e) {
        e.text = QStringLiteral("Total ") + e.context.value(campoRotulo).toString();
    };
    auto* calc =
        elementoTexto<Calc>(rod, QStringLiteral("ppSoma%1VAPAG").arg(n), {valor.x, 0.5, valor.largura, 4},
                            fonteRelatorio(7, true), HAlign::Right);
    calc->field = QStringLiteral("VAPAG");
    // The sum of VAPAG is scoped to the group named grupo rather than to the whole report.
    calc->scope = CalcScope::Group;
    calc->group = grupo;
    calc->format = mascaraValor();
}

}  // namespace

TFrmMen_Anexo_VI::TFrmMen_Anexo_VI(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                   QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_VI::~TFrmMen_Anexo_VI() = default;

QString TFrmMen_Anexo_VI::titulo() const {
    return QStringLiteral("TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS PAGOS POR SECRETARIA");
}

QList<ColunaAnexo> TFrmMen_Anexo_VI::colunas() const {
    return {
        {QStringLiteral("Empenho"), QStringLiteral("NEMPG"), 0, 18, HAlign::Right, {}, false},
        {QStringLiteral("Tipo"), QStringLiteral("TPEM"), 19, 8, HAlign::Center, {}, false},
        {QStringLiteral("Data"), QStringLiteral("DTPAG"), 28, 21, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Funcional"), QStringLiteral("CFPRO"), 50, 44, HAlign::Left, {}, false},
        {QStringLiteral("Cat. Econ."), QStringLiteral("CATEC"), 95, 25, HAlign::Left, {}, false},
        {QStringLiteral("Local"), QStringLiteral("CODLO"), 121, 15, HAlign::Left, {}, false},
        {QStringLiteral("Processo"), QStringLiteral("PROC"), 137, 25, HAlign::Left, {}, false},
        {QStringLiteral("Credor"), QStringLiteral("NOME_1"), 163, 82, HAlign::Left, {}, true},
        {QStringLiteral("Valor"), QStringLiteral("VAPAG"), 246, 35, HAlign::Right, mascaraValor(), false},
    };
}

void TFrmMen_Anexo_VI::montaCorpo() {
    // A new group starts where PODER changes, which is why calcula orders by F.PODER first.
    Group& g = grupoCodigoNome(1, QStringLiteral("PODER"), QStringLiteral("NOME"), 8, 150);
    // constLast() is the Valor column (x 246, width 35). This holds only while Valor stays the
    // last entry in colunas.
    rodapeTotal(g.footer(), 1, g.name, QStringLiteral("NOME"), colunas().constLast());
    colocaRotuloTotal(163, 80);
    paraCarta(Orientation::Portrait);
}

bool TFrmMen_Anexo_VI::calcula() {
    const PeriodoMes p = periodo();
    const shell::SqlCondition condicao = filtro(QStringLiteral("V"), QStringLiteral("F"));
    QVariantList params{p.inicio, p.fim};
    params += condicao.params;
    // After the power, rows are ordered by payment date, commitment number, PKEMP and NUMSUB.
    abre(pagamentos(false) + condicao.sql +
             QStringLiteral(" ORDER BY F.PODER, V.DTPAG, V.NEMPG, V.PKEMP, V.NUMSUB"),
         params);
    return true;
}

void TFrmMen_Anexo_VI::SpeedButton1Click() {
    // The base print runs first. Nothing more happens when impresso() reports that nothing was
    // printed.
    RelatorioMensal::SpeedButton1Click();
    if (!impresso())
        return;
    // The dialog defaults to No, so only an explicit Yes prints the extra listing.
    const int resposta = ui::MessageBox::show({QMessageBox::Question,
                                               QStringLiteral("Atenção"),
                                               QStringLiteral("Imprimir também os pagamentos extra?"),
                                               QMessageBox::Yes | QMessageBox::No,
                                               QMessageBox::No,
                                               {}},
                                              owner());
    if (resposta != QMessageBox::Yes)
        return;
    // The extra report is a local object built with the same services, context and owner. It
    // exists only for this call, so its print runs to the end before this method returns.
    TFrmMen_Anexo_VI_Extra extra(servicos(), contexto(), owner());
    // Tag is copied from this report before the extra report prints.
    extra.Tag = Tag;
    extra.SpeedButton1Click();
}

TFrmMen_Anexo_VI_Extra::TFrmMen_Anexo_VI_Extra(shell::ServicosRelatorio& servicos,
                                               const ContextoImpressao& contexto, QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_VI_Extra::~TFrmMen_Anexo_VI_Extra() = default;

QString TFrmMen_Anexo_VI_Extra::titulo() const {
    return QStringLiteral("TCE MS - ANEXO VI - RELAÇÃO DOS EMPENHOS EXTRA ORÇAMENTÁRIOS PAGOS NO MÊS");
}

QList<ColunaAnexo> TFrmMen_Anexo_VI_Extra::colunas() const {
    return {
        {QStringLiteral("DISCR"), QStringLiteral("NOME"), 0, 70, HAlign::Left, {}, true},
        {QStringLiteral("Data"), QStringLiteral("DTPAG"), 71, 21, HAlign::Center,
         QStringLiteral("dd/MM/yyyy"), false},
        {QStringLiteral("Empenho"), QStringLiteral("NEMPG"), 93, 18, HAlign::Right, {}, false},
        {QStringLiteral("Tipo"), QStringLiteral("TPEM"), 112, 8, HAlign::Center, {}, false},
        {QStringLiteral("Valor"), QStringLiteral("VAPAG"), 121, 32, HAlign::Right, mascaraValor(), false},
        {QStringLiteral("Credor"), QStringLiteral("NOME_1"), 155, 82, HAlign::Left, {}, true},
        {QStringLiteral("Local"), QStringLiteral("CODLO"), 238, 15, HAlign::Left, {}, false},
        {QStringLiteral("Processo"), QStringLiteral("PROC"), 254, 27, HAlign::Left, {}, false},
    };
}

void TFrmMen_Anexo_VI_Extra::montaCorpo() {
    // A new group starts where CODLO changes, which is why calcula orders by F.CODLO first.
    Group& g = Relatorio().addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODLO"));
    Band& cab = g.header();
    cab.name = QStringLiteral("ppGroupHeaderBand1");
    cab.height = 5;
    elementoTexto<DataField>(cab, QStringLiteral("ppCodGrupo1"), {0, 0.5, 8, 4}, fonteRelatorio(7, true),
                             HAlign::Left)
        ->field = QStringLiteral("PODER");
    elementoTexto<DataField>(cab, QStringLiteral("ppNomeGrupo1"), {9, 0.5, 150, 4}, fonteRelatorio(7, true),
                             HAlign::Left)
        ->field = QStringLiteral("NOME");
    g.footer().name = QStringLiteral("ppGroupFooterBand1");
    // Entry 4 is Valor in this layout (x 121, width 32), so the footer label spans 31 to 119.
    rodapeTotal(g.footer(), 1, g.name, QStringLiteral("NOME"), colunas().at(4));
    colocaRotuloTotal(20, 80);
    paraCarta(Orientation::Portrait);
}

bool TFrmMen_Anexo_VI_Extra::calcula() {
    const PeriodoMes p = periodo();
    const shell::SqlCondition condicao = filtro(QStringLiteral("V"), QStringLiteral("F"));
    QVariantList params{p.inicio, p.fim};
    params += condicao.params;
    // The extra rows are ordered by local first, then by payment date, commitment number, PKEMP
    // and NUMSUB.
    abre(pagamentos(true) + condicao.sql +
             QStringLiteral(" ORDER BY F.CODLO, V.DTPAG, V.NEMPG, V.PKEMP, V.NUMSUB"),
         params);
    return true;
}

}  // namespace karvo::reports
