/*
 * Builds the SUBANEXO II and III trial balances in memory. antesDoCabecalho asks for the analytic
 * or synthetic kind and stores it in m_tipo; listaContas and calcula read it, and until it is set
 * analitico() is false. calcula reads the postings once into SomasPorConta with two predicates:
 * one for the previous balance, one for the month's movement. It then walks the account list, sums
 * the postings of each account's code or code prefix, and derives eight amounts on the account's
 * natural side into CdsRelatorio. montaCorpo adds a second title line and report-wide totals of
 * the eight amount columns.
 */
#include "reports/annual/Prest_Anexo_II.h"

#include "platform/report/Calc.h"
#include "reports/common/SomasPorConta.h"
#include "shell/BaseDados.h"
#include "shell/Funcoes.h"
#include "shell/ServicosRelatorio.h"
#include "shell/ui/FormHelpers.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The amount columns in print order, with the title over each pair.
const char* const kValores[] = {"DEVANT",     "CREANT", "DEBITOMES", "DEVMOV",
                                "CREDITOMES", "CREMOV", "DEVSAL",    "CRESAL"};
// Entry i is the sub-title over kValores[i]; pair title p spans columns 2p and 2p+1.
const char* const kSubtitulos[] = {"Devedor", "Credor",    "No Mês",  "Até o Mês",
                                   "No Mês",  "Até o Mês", "Devedor", "Credor"};
const char* const kTitulosPares[] = {"Saldo do Mês Anterior (R$)", "Movimento a Débito (R$)",
                                     "Movimento a Crédito (R$)", "Saldo para o Mês Seguinte (R$)"};
// Column i starts at 85 + 24.4·i mm and is 24.0 mm wide, so column 7 runs from 255.8 to 279.8 mm,
// inside kLarguraRelatorio.
constexpr double kLarguraConta = 84.0;
constexpr double kInicioValores = 85.0;
constexpr double kLarguraValor = 24.4;

double xValor(int i) {
    return kInicioValores + i * kLarguraValor;
}

// The context carries its dates as "dd.MM.yyyy" text; text in any other form gives an invalid
// QDate.
QDate data(const QString& texto) {
    return QDate::fromString(texto, QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

BalanceteVerificacao::BalanceteVerificacao(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner, Sistema sistema)
    : RelatorioCalculado(servicos, contexto, owner), m_sistema(sistema) {}

// Scans from the ninth character down and stops at the first one that is not '0': "311100000"
// gives "3111" and "300000000" gives "3". A code shorter than nine characters comes back whole,
// since n exceeds its size at once. An all-zero code falls through to its first character.
QString BalanceteVerificacao::prefixoSintetico(const QString& balco) {
    for (int n = 9; n >= 1; --n) {
        if (n > balco.size() || balco.at(n - 1) != u'0')
            return balco.left(n);
    }
    return balco.left(1);
}

// "3" gives "300000000" matched exactly; "3111" matches every code starting with it; a
// nine-character prefix matches only itself.
BalanceteVerificacao::Padrao BalanceteVerificacao::padrao(const QString& prefixo) {
    if (prefixo.size() == 1)
        return {prefixo + QStringLiteral("00000000"), true};
    if (prefixo.size() >= 2 && prefixo.size() <= 8)
        return {prefixo, false};
    return {prefixo, true};
}

QList<ColunaAnexo> BalanceteVerificacao::colunas() const {
    QList<ColunaAnexo> cols;
    // The account name column wraps, so a long name grows the row; its title names the system.
    cols.append({m_sistema == Sistema::Financeiro ? QStringLiteral("do Sistema Financeiro")
                                                  : QStringLiteral("do Sistema Orçamentário"),
                 QStringLiteral("NOME_CONTA"),
                 0,
                 kLarguraConta,
                 HAlign::Left,
                 {},
                 true});
    // Each amount column is 0.4 mm narrower than its step, which leaves a gap before the next one.
    for (int i = 0; i < 8; ++i)
        cols.append({QString::fromUtf8(kSubtitulos[i]), QString::fromLatin1(kValores[i]), xValor(i),
                     kLarguraValor - 0.4, HAlign::Right, mascaraValor(), false});
    return cols;
}

void BalanceteVerificacao::montaCorpo() {
    Report& r = Relatorio();
    // The column titles take two lines: the pair's title over the sub-columns.
    Band& cab = r.pageHeader();
    // The header grows 5 mm for the pair titles at top 20. The column titles, the account column
    // and the eight amounts, move down to 25 under them, and their box grows to 11 mm to hold both
    // lines.
    cab.height += 5;
    r.findElement(QStringLiteral("ppQuadroTitulos"))->rect.setHeight(11);
    for (int i = 1; i <= 9; ++i)
        r.findElement(QStringLiteral("ppTituloColuna%1").arg(i))->rect.moveTop(25);
    // antesDoCabecalho fills this label's text with the chosen kind.
    auto* analSint = cab.add<Label>(QStringLiteral("ppLabAnalSint"), {0, 20, kLarguraConta, 4});
    analSint->font = fonteRelatorio(8, true);
    analSint->hAlign = HAlign::Center;
    for (int p = 0; p < 4; ++p) {
        // Pair p starts at 85 + 48.8·p and is 48.4 mm wide. For example, p = 1, "Movimento a
        // Débito", covers DEBITOMES and DEVMOV from 133.8 mm.
        auto* l = cab.add<Label>(QStringLiteral("ppTituloPar%1").arg(p + 1),
                                 {xValor(2 * p), 20, 2 * kLarguraValor - 0.4, 4});
        l->font = fonteRelatorio(8, true);
        l->hAlign = HAlign::Center;
        l->text = QString::fromUtf8(kTitulosPares[p]);
    }
    // "Totais" and the sum of every amount column over the printed rows.
    Band& sum = r.summary();
    auto* rotulo = sum.add<Label>(QStringLiteral("ppRotuloTotais"), {0, 2, kLarguraConta, 4});
    rotulo->font = fonteRelatorio(8, true);
    rotulo->hAlign = HAlign::Right;
    rotulo->text = QStringLiteral("Totais");
    for (int i = 0; i < 8; ++i) {
        // Report scope sums the field over every row of the print; each total is named ppTotal
        // followed by its field.
        auto* calc = sum.add<Calc>(QStringLiteral("ppTotal") + QString::fromLatin1(kValores[i]),
                                   {xValor(i), 2, kLarguraValor - 0.4, 4});
        calc->font = fonteRelatorio(8, true);
        calc->hAlign = HAlign::Right;
        calc->field = QString::fromLatin1(kValores[i]);
        calc->scope = CalcScope::Report;
        calc->format = mascaraValor();
    }
}

void BalanceteVerificacao::antesDoCabecalho() {
    // The Yes button reads "Analitica" and No reads "Sintética", with No as the default; any
    // answer other than Yes gives SINTETICO.
    const QMessageBox::StandardButton resposta = shell::ui::ShowMessageEspecial(
        QStringLiteral("Escolha que tipo de Relatorio deseja Emitir Abaixo."),
        shell::ui::MsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
        QStringLiteral("Escolha um Tipo"), {QStringLiteral("&Analitica"), QStringLiteral("&Sintética")},
        QMessageBox::No, owner());
    m_tipo = resposta == QMessageBox::Yes ? QStringLiteral("ANALITICO") : QStringLiteral("SINTETICO");
    Relatorio().find<Label>(QStringLiteral("ppLabAnalSint"))->text =
        analitico() ? QStringLiteral("Contas Analíticas") : QStringLiteral("Contas Sintéticas");
}

// Analytic lists each posting account with its own title. Synthetic maps each posting account to
// its N5 account through the second join C, taking the title and TIPO from it while D_C stays the
// posting account's. DISTINCT with GROUP BY lists each account once, ordered by its first code
// character, then name, then TIPO.
Instrucao BalanceteVerificacao::listaContas() const {
    const bool financeiro = m_sistema == Sistema::Financeiro;
    const shell::SqlCondition entidade = condicaoEntidade(QStringLiteral("CONDIA_TCE.UG"));
    Instrucao i;
    QString conta;
    if (analitico()) {
        conta = QStringLiteral(
            "CONDIA_TCE.BALCO AS BALCO, CONDIA_TCE.BALCO || ' - ' || CONPLA_TCE.TITCO AS NOME_CONTA, "
            "CONPLA_TCE.D_C, CONPLA_TCE.TIPO FROM CONDIA_TCE "
            "INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ");
    } else {
        conta = QStringLiteral(
            "CONPLA_TCE.N5 AS BALCO, C.BALCO || ' - ' || C.TITCO AS NOME_CONTA, CONPLA_TCE.D_C, C.TIPO "
            "FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
            "INNER JOIN CONPLA_TCE C ON C.BALCO = CONPLA_TCE.N5 ");
    }
    i.sql = QStringLiteral("SELECT DISTINCT SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 1) AS ORDEM, ") + conta +
            QStringLiteral("WHERE CONDIA_TCE.BALCO IS NOT NULL ");
    // The analytic budgetary balance lists every entity's accounts of the month; its sums are still
    // the chosen entities'.
    const bool comEntidade = financeiro || !analitico();
    // The financial analytic balance keeps only accounts of TIPO 'A'.
    if (financeiro && analitico())
        i.sql += QStringLiteral("AND CONPLA_TCE.TIPO = 'A' ");
    if (comEntidade) {
        i.sql += entidade.sql;
        i.parametros += entidade.params;
    }
    // The financial list takes accounts with postings up to the month; the budgetary one only
    // those posted within the month itself.
    i.sql += financeiro
                 ? QStringLiteral(
                       "AND CONPLA_TCE.IDENTIFICADOR_SUP_FINAN = 'F' "
                       "AND EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= ? ")
                 : QStringLiteral("AND CONPLA_TCE.GRUPO = 'O' AND EXTRACT(MONTH FROM CONDIA_TCE.DATAE) = ? ");
    // MesATU is month text such as "03", bound as 3; the year comes from CADCLI.MEXER.
    i.parametros << contexto().MesATU.toInt();
    i.sql += QStringLiteral(
        "AND EXTRACT(YEAR FROM CONDIA_TCE.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
        "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 4");
    return i;
}

// Only an upper date bound is set. The date is bound before the entity values because its '?'
// precedes the entity text in the statement. Only postings with IE below 30 are read.
Instrucao BalanceteVerificacao::lancamentos() const {
    const shell::SqlCondition entidade = condicaoEntidade(QStringLiteral("CONDIA_TCE.UG"));
    Instrucao i;
    i.sql =
        QStringLiteral(
            "SELECT CONDIA_TCE.BALCO, CONDIA_TCE.DATAE, CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI, CONDIA_TCE.IE "
            "FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
            "WHERE CONDIA_TCE.IE < 30 AND CONDIA_TCE.DATAE <= ? ") +
        (m_sistema == Sistema::Financeiro ? QStringLiteral("AND CONPLA_TCE.IDENTIFICADOR_SUP_FINAN = 'F' ")
                                          : QStringLiteral("AND CONPLA_TCE.GRUPO = 'O' ")) +
        entidade.sql;
    i.parametros << data(contexto().DataFim);
    i.parametros += entidade.params;
    return i;
}

bool BalanceteVerificacao::calcula() {
    const ContextoImpressao& c = contexto();
    db::Connection& conexao = servicos().dm().Conexao();
    const QDate primeiroDia = data(c.DataIni);
    const QDate ultimoDia = data(c.DataFim);
    // The previous balance: up to the exercise's first day in January, else up to the last day of
    // the month before.
    QDate comparacao = primeiroDia;
    // DecPeri's result is read as MM/yyyy: left(2) is the month and mid(3) the year, and UltDia
    // supplies the day. In January the cut-off stays at DataIni itself.
    if (c.MesATU != QLatin1String("01")) {
        const QString anterior = funcoes::DecPeri(primeiroDia.toString(QStringLiteral("MM/yyyy")), 1);
        comparacao = QDate(anterior.mid(3).toInt(), anterior.left(2).toInt(), funcoes::UltDia(anterior));
    }

    // The postings of the year up to the month's end, read once.
    dataset::DataSet q;
    q.setConnection(&conexao);
    const Instrucao postings = lancamentos();
    q.setCommandText(postings.sql);
    q.setParams(postings.parametros);
    q.open();
    std::vector<Lancamento> todos;
    // Reserves room from the record count so the loop does not reallocate.
    todos.reserve(static_cast<size_t>(q.recordCount()));
    for (q.first(); !q.eof(); q.next()) {
        Lancamento l;
        l.balco = q.asString(QStringLiteral("BALCO"));
        l.data = q.asDate(QStringLiteral("DATAE"));
        l.ie = q.asInt(QStringLiteral("IE"));
        // A null debit or credit leaves that member at its default value.
        if (!q.isNull(QStringLiteral("DEBIT")))
            l.debito = q.asDecimal(QStringLiteral("DEBIT"));
        if (!q.isNull(QStringLiteral("CREDI")))
            l.credito = q.asDecimal(QStringLiteral("CREDI"));
        todos.push_back(l);
    }
    q.close();
    const SomasPorConta somas(
        std::move(todos), [&](const Lancamento& l) { return l.data <= comparacao; },
        [&](const Lancamento& l) {
            return l.data >= primeiroDia && l.data <= ultimoDia && l.ie != 0 && l.ie != 1 && l.ie != 2;
        });

    dataset::DataSet contas;
    contas.setConnection(&conexao);
    const Instrucao lista = listaContas();
    contas.setCommandText(lista.sql);
    contas.setParams(lista.parametros);
    contas.open();

    dataset::DataSet& cds = CdsRelatorio();
    QList<dataset::FieldDef> campos{dataset::FieldDef::string(QStringLiteral("ORDEM"), 21),
                                    dataset::FieldDef::string(QStringLiteral("BALCO"), 21),
                                    dataset::FieldDef::string(QStringLiteral("NOME_CONTA"), 114),
                                    dataset::FieldDef::string(QStringLiteral("D_C"), 1)};
    for (const char* v : kValores)
        campos << dataset::FieldDef::decimal(QString::fromLatin1(v), 2);
    campos << dataset::FieldDef::fixedString(QStringLiteral("GRUPO"), 2)
           << dataset::FieldDef::string(QStringLiteral("TIPO"), 1);
    // Closing and recreating the dataset makes every calcula start from no rows with this field
    // list; GRUPO is filled with two spaces below.
    cds.close();
    cds.createDataSet(campos);

    for (contas.first(); !contas.eof(); contas.next()) {
        const QString balco = contas.asString(QStringLiteral("BALCO"));
        // Analytic rows use the whole code; synthetic rows use the cut prefix, such as "3111" for
        // "311100000", whose pattern gathers every code starting with it.
        const QString prefixo = analitico() ? balco : prefixoSintetico(balco);
        const Padrao p = padrao(prefixo);
        const SomasPorConta::Somas s = somas.soma(p.texto, p.exato);
        const bool devedora = contas.asString(QStringLiteral("D_C")) == QLatin1String("D");
        Decimal devAnt, creAnt, devSal, creSal;
        // Debit-natured example: previous debits of 1000 and credits of 400 give devAnt 600. Month
        // debits of 200 and credits of 50 then give devSal 750 and devMov 800. A credit account
        // mirrors this on the credit side.
        if (devedora) {
            devAnt = s.antDeb - s.antCre;
            devSal = s.movDeb - s.movCre + devAnt;
        } else {
            creAnt = s.antCre - s.antDeb;
            creSal = s.movCre - s.movDeb + creAnt;
        }
        const Decimal devMov = s.movDeb + devAnt;
        const Decimal creMov = s.movCre + creAnt;
        // A row is dropped when all six balances are zero, unless it is a system row, whose prefix
        // is one character.
        if (devAnt.isZero() && creAnt.isZero() && devMov.isZero() && creMov.isZero() && devSal.isZero() &&
            creSal.isZero() && prefixo.size() > 1)
            continue;
        cds.append();
        cds.setValue(QStringLiteral("ORDEM"), contas.value(QStringLiteral("ORDEM")));
        // BALCO stores the prefix, so a synthetic row prints the cut code rather than the posting
        // account's.
        cds.setValue(QStringLiteral("BALCO"), prefixo);
        cds.setValue(QStringLiteral("NOME_CONTA"), contas.value(QStringLiteral("NOME_CONTA")));
        cds.setValue(QStringLiteral("D_C"), contas.value(QStringLiteral("D_C")));
        cds.setValue(QStringLiteral("TIPO"), contas.value(QStringLiteral("TIPO")));
        cds.setValue(QStringLiteral("GRUPO"), QStringLiteral("  "));
        // Same order as kValores, so each amount lands in its own column.
        const Decimal valores[] = {devAnt, creAnt, s.movDeb, devMov, s.movCre, creMov, devSal, creSal};
        for (int i = 0; i < 8; ++i)
            cds.setValue(QString::fromLatin1(kValores[i]), valores[i]);
        cds.post();
    }
    contas.close();
    // Returns true on every path; an account list with no rows simply leaves the dataset empty.
    return true;
}

TFrmPrest_Anexo_II::TFrmPrest_Anexo_II(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                                       QWidget* owner)
    : BalanceteVerificacao(servicos, contexto, owner, Sistema::Financeiro) {
    // Called here, not in BalanceteVerificacao's constructor, because virtual calls made during
    // construction only reach the overrides of the class being built, and titulo() is defined only
    // in this final class.
    montaLayout();
}

QString TFrmPrest_Anexo_II::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO II - BALANCETE DE VERIFICAÇÃO DO SISTEMA FINANCEIRO");
}

TFrmPrest_Anexo_III::TFrmPrest_Anexo_III(shell::ServicosRelatorio& servicos,
                                         const ContextoImpressao& contexto, QWidget* owner)
    : BalanceteVerificacao(servicos, contexto, owner, Sistema::Orcamentario) {
    montaLayout();
}

QString TFrmPrest_Anexo_III::titulo() const {
    return QStringLiteral("TCE MS - SUBANEXO III - BALANCETE DE VERIFICAÇÃO DO SISTEMA ORÇAMENTÁRIO");
}

}  // namespace karvo::reports
