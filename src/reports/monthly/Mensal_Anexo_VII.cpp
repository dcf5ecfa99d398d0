/*
 * Lists the commitments still to pay at the month's end, grouped by the month of their date.
 * calcula puts the exercise year in the page title and the document title, and passes
 * periodo().fim to CALCULA_APAGAR. montaCorpo groups rows on MES, with a month-name header and a
 * footer summing the three money fields. nomeMes turns MES into the name that both bands print.
 */
#include "reports/monthly/Mensal_Anexo_VII.h"

#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// These are the three money fields in column order, shared by camposTotal and the month footer's
// sums.
const char* const kValores[] = {"PROCESSADO", "NPROCESSADO", "APAGAR"};

}  // namespace

TFrmMen_Anexo_VII::TFrmMen_Anexo_VII(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                     QWidget* owner)
    : RelatorioMensal(servicos, contexto, owner) {
    montaLayout();
}

TFrmMen_Anexo_VII::~TFrmMen_Anexo_VII() = default;

QString TFrmMen_Anexo_VII::titulo() const {
    return QStringLiteral("TCE MS - ANEXO VII - RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE:");
}

QString TFrmMen_Anexo_VII::nomeMes(int mes) {
    static const char* const nomes[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                        "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                        "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
    // Any MES outside 1 to 12 gives an empty name. A null MES becomes 0 through toInt(), so its
    // header is blank and its footer reads "TOTAL A SEREM PAGOS EM :".
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QList<ColunaAnexo> TFrmMen_Anexo_VII::colunas() const {
    // The mask is computed once and shared by the three money columns.
    const QString valor = mascaraValor();
    return {
        {QStringLiteral("Data"), QStringLiteral("DATAE"), 0, 20, HAlign::Center, QStringLiteral("dd/MM/yyyy"),
         false},
        {QStringLiteral("Empenho"), QStringLiteral("NEMPG"), 21, 16, HAlign::Right, {}, false},
        {QStringLiteral("Tipo"), QStringLiteral("TPEM"), 38, 8, HAlign::Center, {}, false},
        {QStringLiteral("Local"), QStringLiteral("CODLO"), 47, 14, HAlign::Left, {}, false},
        {QStringLiteral("Funcional"), QStringLiteral("CFPRO"), 62, 42, HAlign::Left, {}, false},
        {QStringLiteral("Cat. Econ."), QStringLiteral("CATEC"), 105, 25, HAlign::Left, {}, false},
        {QStringLiteral("Processo"), QStringLiteral("PROC"), 131, 24, HAlign::Left, {}, false},
        {QStringLiteral("Credor"), QStringLiteral("NOME"), 156, 60, HAlign::Left, {}, true},
        {QStringLiteral("PROCESSADO"), QStringLiteral("PROCESSADO"), 217, 21, HAlign::Right, valor, false},
        {QStringLiteral("NÃO\nPROCESSADO"), QStringLiteral("NPROCESSADO"), 239, 21, HAlign::Right, valor,
         false},
        {QStringLiteral("A PAGAR"), QStringLiteral("APAGAR"), 261, 20, HAlign::Right, valor, false},
    };
}

QStringList TFrmMen_Anexo_VII::camposTotal() const {
    QStringList out;
    for (const char* v : kValores)
        out << QString::fromLatin1(v);
    return out;
}

void TFrmMen_Anexo_VII::montaCorpo() {
    // The group key is MES, which the query sorts first (ORDER BY 1), so each month forms one run
    // of rows.
    Group& g = Relatorio().addGroup(QStringLiteral("ppGroup1"), QStringLiteral("MES"));
    Band& cab = g.header();
    cab.name = QStringLiteral("ppGroupHeaderBand1");
    cab.height = 5;
    elementoTexto<Label>(cab, QStringLiteral("ppVariable1"), {0, 0.5, 100, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->onPrint = [](ElementEvent& e) { e.text = nomeMes(e.context.value(QStringLiteral("MES")).toInt()); };
    Band& rod = g.footer();
    rod.name = QStringLiteral("ppGroupFooterBand1");
    rod.height = 6;
    elementoTexto<Label>(rod, QStringLiteral("ppVariable2"), {100, 0.5, 116, 4}, fonteRelatorio(7, true),
                         HAlign::Right)
        ->onPrint = [](ElementEvent& e) {
        // For example MES 3 prints "TOTAL A SEREM PAGOS EM MARÇO:".
        e.text = QStringLiteral("TOTAL A SEREM PAGOS EM ") +
                 nomeMes(e.context.value(QStringLiteral("MES")).toInt()) + u':';
    };
    // The footer sums the three money fields within each month group.
    somas(rod, 1, g.name, camposTotal());
    colocaRotuloTotal(156, 60);
    paraCarta(Orientation::Landscape);
}

bool TFrmMen_Anexo_VII::calcula() {
    // The exercise year is read from the data module. The year text is set here when calcula runs,
    // while titulo() keeps the fixed text.
    const QString ano = servicos().dm().ExercicioAtual;
    Relatorio().find<Label>(QStringLiteral("ppTitulo1"))->text =
        QStringLiteral("RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE ") + ano;
    // The preview's and the PDF's title: the designed one with the year, as the page has it.
    Relatorio().documentTitle =
        QStringLiteral("TCE MS - ANEXO VII - RELAÇÃO DOS EMPENHOS A SEREM PAGOS NO ANO DE ") + ano;
    const shell::SqlCondition condicao = filtro(QStringLiteral("V"), QStringLiteral("F"));
    // periodo().fim binds to CALCULA_APAGAR's single ? because it comes first in the SQL text,
    // before condicao.sql's placeholders.
    QVariantList params{periodo().fim};
    params += condicao.params;
    abre(QStringLiteral(
             "SELECT EXTRACT(MONTH FROM E.DATAE) AS MES, E.DATAE, V.NEMPG, E.TPEM, F.CODLO, F.CFPRO, "
             "V.CATEC, E.PROC, D.NOME, V.PROCESSADO, V.NPROCESSADO, V.APAGAR FROM CALCULA_APAGAR(?) V "
             "INNER JOIN DESDIS F ON F.FICHA = V.FICHA INNER JOIN DESPES E ON E.PKEMP = V.PKEMP "
             "INNER JOIN DESFOR D ON D.CODIF = E.CODIF WHERE F.EXTRA = 'N'") +
             condicao.sql + QStringLiteral(" ORDER BY 1, 2, 3, V.PKEMP"),
         params);
    return true;
}

}  // namespace karvo::reports
