/*
 * Simulates the year-end closing for the trial balance in memory and turns it into printed rows.
 * calcula has FechamentoExercicio compute the closing, splits every posting into the prior balance
 * and the chosen period through SomasPorConta, and fills the report's dataset with one row per
 * account. colunas lays out the code, the name and six value columns. montaCorpo adds the pair
 * titles above them and the per-system total. codigoImpresso gives the code that both the rows and
 * the footer's two-character test use. A false return from calcula means the closing failed and
 * nothing is printed.
 */
#include "reports/balances/Anexo_I.h"

#include "platform/report/Calc.h"
#include "platform/ui/MessageBox.h"
#include "reports/common/SomasPorConta.h"
#include "shell/BaseDados.h"
#include "shell/ErrorExplanations.h"
#include "shell/ServicosRelatorio.h"

namespace karvo::reports {

using namespace karvo::report;

namespace {

// The six value fields in column order; each debit and credit pair shares one title of
// kTitulosPares, so field i sits under pair i / 2.
const char* const kValores[] = {"DEVANT", "CREANT", "DEVMOV", "CREMOV", "DEVSAL", "CRESAL"};
const char* const kSubtitulos[] = {"Devedores", "Credores", "Débito", "Crédito", "Devedores", "Credores"};
const char* const kTitulosPares[] = {"Saldos Anteriores", "Movimento", "Saldos Atuais"};
// Laid out on the common landscape width, then scaled to the Letter portrait page.
constexpr double kInicioValores = 113.0;
constexpr double kLarguraValor = 28.0;

// The left edge of value column i; for example, i = 3 gives 113 + 3 × 28 = 197.
double xValor(int i) {
    return kInicioValores + i * kLarguraValor;
}

// Text that does not match this pattern gives a null QDate.
QDate data(const QString& texto) {
    return QDate::fromString(texto, QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

TFrmAnexo_I::TFrmAnexo_I(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                         QWidget* owner)
    : RelatorioCalculado(servicos, contexto, owner) {
    montaLayout();
}

TFrmAnexo_I::~TFrmAnexo_I() = default;

QString TFrmAnexo_I::titulo() const {
    return QStringLiteral("TCE MS - ORÇAMENTO - Análise da Execução para o Exercício seguinte");
}

// Traces: "112300" has "00" at characters 5 and 6, and the scan stops at the '3' in position 4,
// giving "1123". "100000" reaches n = 1 and gives "1". "123456" and any code shorter than five
// characters come back whole, since mid(4, 2) is then not "00".
QString TFrmAnexo_I::codigoImpresso(const QString& balco) {
    if (balco.mid(4, 2) != QLatin1String("00"))
        return balco;
    for (int n = 6; n >= 1; --n) {
        if (n > balco.size() || balco.at(n - 1) != u'0')
            return balco.left(n);
    }
    return balco.left(1);
}

QList<ColunaAnexo> TFrmAnexo_I::colunas() const {
    QList<ColunaAnexo> cols{
        {QStringLiteral("Código"), QStringLiteral("BALCO"), 0, 20, HAlign::Left, {}, false},
        {QStringLiteral("Nome da Conta"), QStringLiteral("NOME_CONTA"), 21, 91, HAlign::Left, {}, true},
    };
    // Each value column is half a unit narrower than its step, which leaves a gap between
    // neighbouring columns.
    for (int i = 0; i < 6; ++i)
        cols.append({QString::fromUtf8(kSubtitulos[i]), QString::fromLatin1(kValores[i]), xValor(i),
                     kLarguraValor - 0.5, HAlign::Right, mascaraValor(), false});
    return cols;
}

void TFrmAnexo_I::montaCorpo() {
    Report& r = Relatorio();
    Band& cab = r.pageHeader();
    // The extra 5 units make room for a second title row: the pair titles sit at 20, and the eight
    // column titles move down to 25.
    cab.height += 5;
    r.findElement(QStringLiteral("ppQuadroTitulos"))->rect.setHeight(11);
    for (int i = 1; i <= 8; ++i)
        r.findElement(QStringLiteral("ppTituloColuna%1").arg(i))->rect.moveTop(25);
    auto* contas = cab.add<Label>(QStringLiteral("ppTituloContas"), {0, 20, 112, 4});
    contas->font = fonteRelatorio(8, true);
    contas->hAlign = HAlign::Center;
    contas->text = QStringLiteral("Contas");
    for (int p = 0; p < 3; ++p) {
        // Pair p spans value columns 2p and 2p + 1; for example, p = 1 starts at 169 and is 55.5
        // wide.
        auto* l = cab.add<Label>(QStringLiteral("ppTituloPar%1").arg(p + 1),
                                 {xValor(2 * p), 20, 2 * kLarguraValor - 0.5, 4});
        l->font = fonteRelatorio(8, true);
        l->hAlign = HAlign::Center;
        l->text = QString::fromUtf8(kTitulosPares[p]);
    }

    // The system's group: "TOTAL DO SISTEMA" with the sums of its two-character accounts.
    Group& g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("ORDEM"));
    // ORDEM is the first character of BALCO, so a new group and its footer start with each change
    // of system.
    Band& rodape = g.footer();
    rodape.name = QStringLiteral("ppGroupFooterBand1");
    rodape.height = 7;
    auto* rotulo = rodape.add<Label>(QStringLiteral("ppRotuloSistema"), {21, 1, 91, 4});
    rotulo->font = fonteRelatorio(8, true);
    rotulo->text = QStringLiteral("TOTAL DO SISTEMA");
    for (int i = 0; i < 6; ++i) {
        const QString campo = QString::fromLatin1(kValores[i]);
        auto* calc =
            rodape.add<Calc>(QStringLiteral("ppDBCalc%1").arg(i + 1), {xValor(i), 1, kLarguraValor - 0.5, 4});
        calc->font = fonteRelatorio(7, true);
        calc->hAlign = HAlign::Right;
        calc->field = campo;
        calc->scope = CalcScope::Group;
        calc->group = g.name;
        calc->format = mascaraValor();
        // The handler passes the field's value only for rows whose printed code has two
        // characters; every other row gives an empty QVariant.
        calc->valueHandler = [campo](const PrintContext& ctx) -> QVariant {
            if (ctx.value(QStringLiteral("BALCO")).toString().size() != 2)
                return QVariant();
            return ctx.value(campo);
        };
    }

    // Letter portrait.
    paraRetrato(Paper::Letter, 6.35);
}

bool TFrmAnexo_I::calcula() {
    const ContextoImpressao& c = contexto();
    db::Connection& conexao = servicos().dm().Conexao();
    const QDate primeiroDia = data(c.DataIni);
    const QDate ultimoDia = data(c.DataFim);

    // The working set and its closing; any fault stops the print.
    m_fechamento.reset();
    try {
        FechamentoExercicio f(conexao, entidades(), ultimoDia);
        f.abre();
        f.CALCULO();
        // REVERSO runs only when the month text starts with "12"; every other month gets CALCULO
        // alone.
        if (c.EdtMes.left(2) == QLatin1String("12"))
            f.REVERSO();
        m_fechamento.emplace(std::move(f));
    } catch (...) {
        ui::MessageBox::show(
            {QMessageBox::Warning,
             QStringLiteral("Atenção"),
             QStringLiteral("Não foi possível simular o encerramento do exercício; o relatório "
                            "não foi impresso.\r\r") +
                 shell::describeException(std::current_exception()).message,
             QMessageBox::Ok,
             QMessageBox::Ok,
             {}},
            owner());
        return false;
    }

    std::vector<Lancamento> todos;
    todos.reserve(m_fechamento->lancamentos().size());
    // The working set includes the computed closing postings, so the sums below see the simulated
    // closing.
    for (const LancamentoDiario& l : m_fechamento->lancamentos())
        todos.push_back({l.balco, l.data, l.ie, l.debito, l.credito});
    // The first predicate selects postings on or before the period's first day (prior balance).
    // The second selects postings from the first to the last day (movement).
    const SomasPorConta somas(
        std::move(todos), [&](const Lancamento& l) { return l.data <= primeiroDia; },
        [&](const Lancamento& l) { return l.data >= primeiroDia && l.data <= ultimoDia; });

    dataset::DataSet contas;
    contas.setConnection(&conexao);
    // Accounts that have postings are joined to their chart entry, and CONPLA's accounts with "00"
    // in positions 5 and 6 are added to them. UNION drops duplicate rows, and the order is system,
    // then nature (D_C), then code.
    contas.setCommandText(QStringLiteral(
        "SELECT DISTINCT SUBSTRING(CONDIA.BALCO FROM 1 FOR 1) AS ORDEM, CONDIA.BALCO AS BALCO, "
        "CONPLA_GALM.TITCO AS NOME_CONTA, CONPLA_GALM.D_C AS D_C, SUBSTRING(CONDIA.BALCO FROM 2 FOR 1) AS "
        "TIP "
        "FROM CONDIA INNER JOIN CONPLA_GALM ON CONDIA.BALCO = CONPLA_GALM.BALCO "
        "AND CONDIA.EMPRESA = CONPLA_GALM.EMPRESA WHERE CONDIA.BALCO IS NOT NULL "
        "UNION SELECT SUBSTRING(BALCO FROM 1 FOR 1), BALCO, TITCO, D_C, SUBSTRING(BALCO FROM 2 FOR 1) "
        "FROM CONPLA WHERE SUBSTRING(BALCO FROM 5 FOR 2) = '00' ORDER BY 1, 4, 2"));
    contas.open();

    dataset::DataSet& cds = CdsRelatorio();
    QList<dataset::FieldDef> campos{dataset::FieldDef::string(QStringLiteral("ORDEM"), 6),
                                    dataset::FieldDef::string(QStringLiteral("BALCO"), 6),
                                    dataset::FieldDef::string(QStringLiteral("NOME_CONTA"), 90),
                                    dataset::FieldDef::string(QStringLiteral("D_C"), 1),
                                    dataset::FieldDef::string(QStringLiteral("TIP"), 6)};
    for (const char* v : kValores)
        campos << dataset::FieldDef::decimal(QString::fromLatin1(v), 2);
    cds.close();
    cds.createDataSet(campos);

    for (contas.first(); !contas.eof(); contas.next()) {
        const QString codigo = codigoImpresso(contas.asString(QStringLiteral("BALCO")));
        SomasPorConta::Somas s;
        // A one-character code is summed as its six-character form, such as "1" as "100000". The
        // second argument is true for that case and for full six-character codes.
        if (codigo.size() == 1)
            s = somas.soma(codigo + QStringLiteral("00000"), true);
        else
            s = somas.soma(codigo, codigo.size() >= 6);
        Decimal devAnt, creAnt, devSal, creSal;
        // Only the side of the account's nature is filled. Example: a debit account with 100
        // debited and 30 credited before the period gets 70 in DEVANT; a further 20 debited and 50
        // credited gives DEVSAL 70 + 20 − 50 = 40.
        if (contas.asString(QStringLiteral("D_C")) == QLatin1String("D")) {
            devAnt = s.antDeb - s.antCre;
            devSal = devAnt + s.movDeb - s.movCre;
        } else {
            creAnt = s.antCre - s.antDeb;
            creSal = creAnt + s.movCre - s.movDeb;
        }
        // Rows whose six values are all zero are dropped, except one-character system rows, which
        // always print.
        if (devAnt.isZero() && creAnt.isZero() && s.movDeb.isZero() && s.movCre.isZero() && devSal.isZero() &&
            creSal.isZero() && codigo.size() > 1)
            continue;
        cds.append();
        cds.setValue(QStringLiteral("ORDEM"), contas.value(QStringLiteral("ORDEM")));
        cds.setValue(QStringLiteral("BALCO"), codigo);
        cds.setValue(QStringLiteral("NOME_CONTA"), contas.value(QStringLiteral("NOME_CONTA")));
        cds.setValue(QStringLiteral("D_C"), contas.value(QStringLiteral("D_C")));
        cds.setValue(QStringLiteral("TIP"), contas.value(QStringLiteral("TIP")));
        const Decimal valores[] = {devAnt, creAnt, s.movDeb, s.movCre, devSal, creSal};
        for (int i = 0; i < 6; ++i)
            cds.setValue(QString::fromLatin1(kValores[i]), valores[i]);
        cds.post();
    }
    contas.close();
    return true;
}

}  // namespace karvo::reports
