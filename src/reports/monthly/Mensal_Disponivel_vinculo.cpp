/*
 * Builds and fills a month-end cash-availability report per code of application (vínculo group and
 * code). The constructor calls montaLayout once, which sets up two-line column titles, groups on
 * VINGRUPO and VINCODIGO with their sums, a legend in the code's footer, a group per cash class
 * over the bank-account detail lines, and a summary. SpeedButton1Click sums committed, liquidated,
 * paid and cash per code pair through somaPorCodigo. It then reads every registered code and keeps
 * those that pass the filters in m_codigos, and collects each code's accounts by cash class.
 * Finally it flattens everything into m_linhas, prints and empties the rows. m_codigos stays
 * filled for codigos().
 */
#include "reports/monthly/Mensal_Disponivel_vinculo.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/monthly/FamiliaMensal.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

#include <QMap>
#include <algorithm>

namespace karvo::reports {

using namespace karvo::report;

namespace {

constexpr double kLargura = analise::kLarguraCarta;
const QString kFormato = QStringLiteral("#,#00.00");

// The cash classes of the account list: code, title, the ledger account's beginning.
struct Classe {
    const char* cod;
    const char* tit;
};
// Each cod is matched as a prefix of DESCON.BALCO (LIKE cod%). The array's order is the order the
// classes appear under a code.
const Classe kClasses[] = {{"3111", "TESOURARIA"},
                           {"3112", "BANCOS, CONTA MOVIMENTO"},
                           {"3113", "BANCOS, CONTA ESPECIAL"},
                           {"3114", "APLICAÇÕES FINANCEIRAS"},
                           {"3115", "OUTRAS DISPONIBILIDADES"},
                           {"3121", "BANCOS, CONTA VINCULADA"}};

struct Soma {
    const char* campo;
    const char* titulo;
};
// A "\n" in a title splits it into two stacked header labels.
const Soma kSomas[] = {{"EMP", "Empenhado"},
                       {"VALIQ", "Liquidado"},
                       {"VAPAG", "Pago"},
                       {"APAGAR", "Total\nA Pagar"},
                       {"APAGARLIQ", "A Pagar\nLiquidado"},
                       {"SALDO", "Disponibilidade\nFinanceira"}};
// Left edge of sum column i: 74 + 21.5·i, so column 0 starts at 74 and column 5 at 181.5. Each
// Calc is 21 wide.
double colunaSoma(int i) {
    return 74 + i * 21.5;
}

void somas(Band& band, const QString& prefixo, double y, CalcScope escopo) {
    for (int i = 0; i < 6; ++i) {
        const QString campo = QString::fromLatin1(kSomas[i].campo);
        auto* c = elementoTexto<Calc>(band, prefixo + campo, {colunaSoma(i), y, 21, 4},
                                      fonteRelatorio(7, true), HAlign::Right);
        c->field = campo;
        c->scope = escopo;
        c->format = kFormato;
    }
}

// A null value counts as a zero Decimal.
Decimal valor(const QVariant& v) {
    return v.isNull() ? Decimal() : v.value<Decimal>();
}

using Chave = std::pair<QString, QString>;

// A sum per code of application: the statement's first two columns the key, the third the sum.
QMap<Chave, Decimal> somaPorCodigo(db::Connection& c, db::Transaction& tx, const QString& sql,
                                   const QVariantList& valores) {
    // Values add up under their (group, code) key, so two rows with the same pair, say 50 and 25,
    // give 75. Pairs the statement never returns stay absent and read as zero through QMap::value.
    QMap<Chave, Decimal> out;
    db::Statement s(c, sql);
    s.execute(tx, valores);
    while (s.next())
        out[{s.value(0).toString(), s.value(1).toString()}] += valor(s.value(2));
    return out;
}

}  // namespace

TFRMDISPONIVEL::TFRMDISPONIVEL(shell::ServicosRelatorio& servicos, const ContextoImpressao& contexto,
                               QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner), m_moldura(servicos, contexto) {
    montaLayout();
}

TFRMDISPONIVEL::~TFRMDISPONIVEL() = default;

QString TFRMDISPONIVEL::titulo() {
    return QStringLiteral("TCE MS - DISPONIBILIDADES POR CÓDIGO DE APLICAÇÃO");
}

void TFRMDISPONIVEL::montaLayout() {
    Report& r = m_relatorio;
    const double y = analise::iniciaLayout(r, titulo(), m_linhas, false);
    Band& cab = r.pageHeader();
    auto* quadro = cab.add<Box>(QStringLiteral("ppQuadroTitulos"), {0, y, kLargura, 8.5});
    quadro->fill = corSilver();
    // A title with a line break gives two labels 4 apart. For example, "Total\nA Pagar" gives
    // ppTitAPAGAR_1 "Total" at y+0.25 and ppTitAPAGAR_2 "A Pagar" at y+4.25. The 8.5-high box
    // holds both lines.
    for (int i = 0; i < 6; ++i) {
        const QStringList partes = QString::fromUtf8(kSomas[i].titulo).split(u'\n');
        for (int k = 0; k < partes.size(); ++k)
            elementoTexto<Label>(
                cab, QStringLiteral("ppTit%1_%2").arg(QString::fromLatin1(kSomas[i].campo)).arg(k + 1),
                {colunaSoma(i), y + 0.25 + 4 * k, 21, 4}, fonteRelatorio(7, true), HAlign::Right)
                ->text = partes.at(k);
    }
    cab.height = y + 9.5;

    // Group of the vínculo group, then of the code: a silver box, the code, its name and its sums.
    const char* const chaves[] = {"VINGRUPO", "VINCODIGO"};
    const char* const nomes[] = {"VINGRUPONOME", "VINCODIGONOME"};
    // The group and code headers differ only in the code's indent (x = 1 for the group, 4 for the
    // code) and their field names.
    for (int n = 0; n < 2; ++n) {
        Group& g = r.addGroup(QStringLiteral("Grupo%1").arg(n + 1), QString::fromLatin1(chaves[n]));
        Band& gh = g.header();
        gh.name = QStringLiteral("ppGroupHeaderBand%1").arg(n + 1);
        gh.height = 5.5;
        auto* box = gh.add<Box>(QStringLiteral("ppQuadroGrupo%1").arg(n + 1), {0, 0.5, kLargura, 5});
        box->fill = corSilver();
        elementoTexto<DataField>(gh, QStringLiteral("ppCodigo%1").arg(n + 1), {1.0 + 3.0 * n, 1, 10, 4},
                                 fonteRelatorio(7, true), HAlign::Left)
            ->field = QString::fromLatin1(chaves[n]);
        elementoTexto<DataField>(gh, QStringLiteral("ppNome%1").arg(n + 1), {13, 1, 60, 4},
                                 fonteRelatorio(7, true), HAlign::Left)
            ->field = QString::fromLatin1(nomes[n]);
        // Both headers show their group's sums, using the prefixes pp1 and pp2.
        somas(gh, QStringLiteral("pp%1").arg(n + 1), 1, CalcScope::Auto);
    }
    // The code's footer: the legend under its account list.
    {
        // groups().back() is Grupo2 only because Grupo3 is added after this block. Adding the
        // class group first would put the legend under each cash class instead.
        Band& gf = r.groups().back()->footer();
        gf.name = QStringLiteral("ppGroupFooterBand2");
        gf.height = 5;
        // A small silver swatch placed left of the legend text.
        auto* box = gf.add<Box>(QStringLiteral("ppLegendaQuadro"), {6, 1.5, 3, 2.5});
        box->fill = corSilver();
        elementoTexto<Label>(gf, QStringLiteral("ppLegenda"), {10, 1, 60, 4}, fonteRelatorio(7), HAlign::Left)
            ->text = QStringLiteral("--> Insuficiência financeira");
    }
    // The accounts of the code by cash class.
    {
        // A cash-class header prints titles in two rows: the first two on top and the rest below,
        // with BANCO under TITULO. The class code, title and balance sum sit in the third row.
        Group& g = r.addGroup(QStringLiteral("Grupo3"), QStringLiteral("COD"));
        Band& gh = g.header();
        gh.name = QStringLiteral("ppGroupHeaderBand3");
        gh.height = 13;
        const struct {
            const char* nome;
            const char* texto;
            double x;
            double w;
            HAlign a;
        } titulos[] = {{"ppTitCod", "COD.BALCO", 6, 18, HAlign::Left},
                       {"ppTitTit", "TITULO", 25, 60, HAlign::Left},
                       {"ppTitBanco", "BANCO", 25, 60, HAlign::Left},
                       {"ppTitConta", "CONTA", 86, 25, HAlign::Left},
                       {"ppTitRecurso", "RECURSO", 112, 30, HAlign::Left},
                       {"ppTitSaldoConta", "Saldo da Conta", 160, 40, HAlign::Right}};
        for (int i = 0; i < 6; ++i)
            elementoTexto<Label>(gh, QString::fromLatin1(titulos[i].nome),
                                 {titulos[i].x, i < 2 ? 0.5 : 4.5, titulos[i].w, 4}, fonteRelatorio(6, true),
                                 titulos[i].a)
                ->text = QString::fromLatin1(titulos[i].texto);
        elementoTexto<DataField>(gh, QStringLiteral("ppCOD"), {6, 8.5, 18, 4}, fonteRelatorio(7, true),
                                 HAlign::Left)
            ->field = QStringLiteral("COD");
        elementoTexto<DataField>(gh, QStringLiteral("ppTIT"), {25, 8.5, 80, 4}, fonteRelatorio(7, true),
                                 HAlign::Left)
            ->field = QStringLiteral("TIT");
        // Sums SALDOCONTA over the class's account rows.
        auto* somaClasse = elementoTexto<Calc>(gh, QStringLiteral("ppSomaClasse"), {160, 8.5, 40, 4},
                                               fonteRelatorio(7, true), HAlign::Right);
        somaClasse->field = QStringLiteral("SALDOCONTA");
        somaClasse->format = kFormato;
        // A code without accounts has no COD on its row, so the class header is hidden for it.
        gh.beforePrint = [](BandEvent& e) {
            e.visible = !e.context.value(QStringLiteral("COD")).toString().isEmpty();
        };
    }

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 4.5;
    elementoTexto<DataField>(det, QStringLiteral("BANCO"), {25, 0.25, 60, 4}, fonteRelatorio(7), HAlign::Left)
        ->field = QStringLiteral("BANCO");
    elementoTexto<DataField>(det, QStringLiteral("CONTA"), {86, 0.25, 25, 4}, fonteRelatorio(7), HAlign::Left)
        ->field = QStringLiteral("CONTA");
    elementoTexto<DataField>(det, QStringLiteral("RECUR"), {112, 0.25, 40, 4}, fonteRelatorio(7),
                             HAlign::Left)
        ->field = QStringLiteral("RECUR");
    auto* saldo = elementoTexto<DataField>(det, QStringLiteral("SALDOCONTA"), {160, 0.25, 40, 4},
                                           fonteRelatorio(7), HAlign::Right);
    saldo->field = QStringLiteral("SALDOCONTA");
    saldo->format = kFormato;
    // Rows without an account (CONTA null) print no detail line.
    det.beforePrint = [](BandEvent& e) { e.visible = !e.context.value(QStringLiteral("CONTA")).isNull(); };

    Band& sum = analise::fechaLayout(r, kLargura);
    elementoTexto<Label>(sum, QStringLiteral("ppRotuloTotal"), {13, 1.5, 50, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("TOTAL");
    // The code's sums appear on only one of its rows, so the report totals count each code once.
    somas(sum, QStringLiteral("ppTotal"), 1.5, CalcScope::Report);
    sum.height = analise::assinaturas(sum, 10, kLargura);
}

void TFRMDISPONIVEL::SpeedButton1Click() {
    shell::TDM& dm = m_servicos.dm();
    Report& r = m_relatorio;
    const PeriodoMes periodo = m_moldura.preparaMes(r, Tag);
    // Both filters select the same entities. naFicha applies to the budget line (DESDIS) of the
    // commitment sums, and naConta to the bank account (DESCON) of the cash sums.
    const bool grupoEntidades = m_contexto.RgEntidade == kGrupo;
    const QList<int> empresas = empresasDoEscopo(m_servicos, m_contexto);
    const shell::SqlCondition naFicha = filtroEmpresas(empresas, grupoEntidades, QStringLiteral("DESDIS"));
    const shell::SqlCondition naConta = filtroEmpresas(empresas, grupoEntidades, QStringLiteral("DESCON"));
    // The date is the first placeholder of every sum statement and the filter's values follow it.
    auto valores = [&](const shell::SqlCondition& cond) {
        QVariantList v{periodo.fim};
        v += cond.params;
        return v;
    };

    db::Connection& c = dm.Conexao();
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);
    // Committed, liquidated and paid take one code of application: the commitment's own, or its
    // budget line's when the commitment has none (so paid never leaves its liquidated behind).
    const QString codigo = QStringLiteral(
        "CASE WHEN COALESCE(E.VINGRUPO, '') = '' THEN DESDIS.VINGRUPO ELSE E.VINGRUPO END, "
        "CASE WHEN COALESCE(E.VINGRUPO, '') = '' THEN DESDIS.VINCODIGO ELSE E.VINCODIGO END");
    // Committed value by commitment date up to the month's end. GROUP BY 1, 2 refers to the two
    // CASE columns.
    const auto emp = somaPorCodigo(
        c, tx,
        QStringLiteral("SELECT ") + codigo +
            QStringLiteral(
                ", SUM(E.VADEM) FROM DESPES E "
                "INNER JOIN DESDIS ON DESDIS.FICHA = E.FICHA WHERE DESDIS.EXTRA = 'N' AND E.DATAE <= ?") +
            naFicha.sql + QStringLiteral(" GROUP BY 1, 2"),
        valores(naFicha));
    // Payments join the liquidations with the payment date in the DATAE column, so the same date
    // bound covers both. UNION ALL keeps equal rows from the two sources.
    const auto liq = somaPorCodigo(
        c, tx,
        // A commitment paid without liquidations counts as liquidated by its payment.
        QStringLiteral("SELECT ") + codigo +
            QStringLiteral(
                ", SUM(D.VADEM) FROM (SELECT L.PKEMP, L.DATAE, L.VADEM FROM VIEWLIQ L UNION ALL "
                "SELECT P.PKEMP, P.DTPAG, P.VAPAG FROM DESPES P "
                "WHERE COALESCE(P.SUBEM, 0) = 0 AND P.VAPAG <> 0) D "
                "INNER JOIN DESPES E ON E.PKEMP = D.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA = E.FICHA "
                "WHERE DESDIS.EXTRA = 'N' AND D.DATAE <= ?") +
            naFicha.sql + QStringLiteral(" GROUP BY 1, 2"),
        valores(naFicha));
    // Paid value by payment date up to the month's end.
    const auto pag = somaPorCodigo(
        c, tx,
        QStringLiteral("SELECT ") + codigo +
            QStringLiteral(
                ", SUM(D.VAPAG) FROM VIEWVAPAG D "
                "INNER JOIN DESPES E ON E.PKEMP = D.PKEMP INNER JOIN DESDIS ON DESDIS.FICHA = E.FICHA "
                "WHERE DESDIS.EXTRA = 'N' AND D.DTPAG <= ?") +
            naFicha.sql + QStringLiteral(" GROUP BY 1, 2"),
        valores(naFicha));
    // An account without debits (or credits) still has its cash: an absent sum counts 0.
    const auto saldo =
        somaPorCodigo(c, tx,
                      QStringLiteral("SELECT DESCON.VINGRUPO, DESCON.VINCODIGO, "
                                     "COALESCE(SUM(D.CREDI), 0) - COALESCE(SUM(D.DEBIT), 0) FROM ORDCAI D "
                                     "INNER JOIN DESCON ON DESCON.CONTA = D.CONTA WHERE D.DTLAN <= ?") +
                          naConta.sql + QStringLiteral(" GROUP BY DESCON.VINGRUPO, DESCON.VINCODIGO"),
                      valores(naConta));

    // The codes of application; those with neither commitments nor cash are left out, and the
    // chooser's vínculo keeps only the typed group and code.
    const QString vinGrupo = m_contexto.EdVingrupo.trimmed();
    const QString vinCodigo = m_contexto.EdVinCodigo.trimmed();
    // Cleared on each print and left filled afterwards for codigos().
    m_codigos.clear();
    {
        // Every registered code joined to its group, in group and code order. That order is what
        // the report's group breaks follow. Sums under pairs missing from VINCODIGO are never
        // printed.
        db::Statement s(
            c, QStringLiteral("SELECT DISTINCT V.VINGRUPO, V.VINCODIGO, V.VINCODIGONOME, VG.VINGRUPONOME "
                              "FROM VINCODIGO V INNER JOIN VINGRUPO VG ON VG.VINGRUPO = V.VINGRUPO "
                              "ORDER BY 1, 2"));
        s.execute(tx);
        while (s.next()) {
            Codigo k;
            k.VINGRUPO = s.value(0).toString();
            k.VINCODIGO = s.value(1).toString();
            k.VINCODIGONOME = s.value(2).toString();
            k.VINGRUPONOME = s.value(3).toString();
            const Chave chave{k.VINGRUPO, k.VINCODIGO};
            k.EMP = emp.value(chave);
            k.VALIQ = liq.value(chave);
            k.VAPAG = pag.value(chave);
            k.SALDO = saldo.value(chave);
            // Only commitments and cash decide this. A code with EMP 0 and SALDO 0 but 10 paid is
            // left out, and so is one whose sums net to zero.
            if (k.EMP == Decimal() && k.SALDO == Decimal())
                continue;
            // Typed values are compared exactly after trimming. Unlike the expense report, a code
            // typed alone also filters here.
            if (!vinGrupo.isEmpty() && k.VINGRUPO != vinGrupo)
                continue;
            if (!vinCodigo.isEmpty() && k.VINCODIGO != vinCodigo)
                continue;
            m_codigos << k;
        }
    }

    // The bank accounts by cash class; an account whose bank is not registered is not listed.
    struct Conta {
        QString cod, tit, banco, conta, recur;
        Decimal saldo;
    };
    QMap<Chave, QList<Conta>> contas;
    {
        // Prepared once and run once per cash class with the class prefix first, then the date,
        // then the entity values. Each class's accounts come ordered by bank name, then account.
        db::Statement s(c,
                        QStringLiteral("SELECT DESCON.VINGRUPO, DESCON.VINCODIGO, BANCOS.NOME, DESCON.CONTA, "
                                       "DESCON.RECUR, COALESCE(SUM(B.CREDI), 0) - COALESCE(SUM(B.DEBIT), 0) "
                                       "FROM ORDCAI B INNER JOIN DESCON ON DESCON.CONTA = B.CONTA "
                                       "INNER JOIN BANCOS ON BANCOS.BANCO = DESCON.BANCO "
                                       "WHERE DESCON.BALCO LIKE ? AND B.DTLAN <= ?") +
                            naConta.sql +
                            QStringLiteral(" GROUP BY DESCON.VINGRUPO, DESCON.VINCODIGO, BANCOS.NOME, "
                                           "DESCON.CONTA, DESCON.RECUR ORDER BY 3, 4"));
        // Classes are appended in kClasses order, so within a code each class's accounts are
        // contiguous and Grupo3 breaks once per class.
        for (const Classe& classe : kClasses) {
            QVariantList v{QString::fromLatin1(classe.cod) + u'%', periodo.fim};
            v += naConta.params;
            s.execute(tx, v);
            while (s.next())
                contas[{s.value(0).toString(), s.value(1).toString()}].append(
                    {QString::fromLatin1(classe.cod), QString::fromUtf8(classe.tit), s.value(2).toString(),
                     s.value(3).toString(), s.value(4).toString(), valor(s.value(5))});
        }
    }
    tx.commit();

    m_linhas.clear();
    // The field order matches the row vectors below: four code fields, six sums, then six account
    // fields.
    m_linhas.setFields({QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                        QStringLiteral("VINCODIGONOME"), QStringLiteral("VINGRUPONOME"),
                        QStringLiteral("EMP"), QStringLiteral("VALIQ"), QStringLiteral("VAPAG"),
                        QStringLiteral("APAGAR"), QStringLiteral("APAGARLIQ"), QStringLiteral("SALDO"),
                        QStringLiteral("COD"), QStringLiteral("TIT"), QStringLiteral("BANCO"),
                        QStringLiteral("CONTA"), QStringLiteral("RECUR"), QStringLiteral("SALDOCONTA")});
    auto d = [](const Decimal& x) { return QVariant::fromValue(x); };
    for (const Codigo& k : m_codigos) {
        // The code's sums ride on its first row only, so the group sums count them once.
        const QVector<QVariant> somasCodigo{d(k.EMP),      d(k.VALIQ),       d(k.VAPAG),
                                            d(k.APAGAR()), d(k.APAGARLIQ()), d(k.SALDO)};
        // Six nulls stand in the sums' place on a code's later rows.
        const QVector<QVariant> nulos(6);
        const QList<Conta> lista = contas.value({k.VINGRUPO, k.VINCODIGO});
        // A code without accounts still gets one row, so its headers and sums print. Its row stops
        // after the sums.
        if (lista.isEmpty()) {
            m_linhas.addRow(QVector<QVariant>{k.VINGRUPO, k.VINCODIGO, k.VINCODIGONOME, k.VINGRUPONOME} +
                            somasCodigo);
            continue;
        }
        bool primeira = true;
        // With three accounts and EMP 100, the rows carry 100, null and null, so the code's sum
        // reads 100 rather than 300.
        for (const Conta& conta : lista) {
            m_linhas.addRow(QVector<QVariant>{k.VINGRUPO, k.VINCODIGO, k.VINCODIGONOME, k.VINGRUPONOME} +
                            (primeira ? somasCodigo : nulos) +
                            QVector<QVariant>{conta.cod, conta.tit, conta.banco, conta.conta, conta.recur,
                                              d(conta.saldo)});
            primeira = false;
        }
    }
    // Rows exist only while printing and are emptied right after.
    RBPrint(r, m_owner);
    m_linhas.clear();
}

}  // namespace karvo::reports
