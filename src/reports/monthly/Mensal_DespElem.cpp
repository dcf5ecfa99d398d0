/*
 * Builds and fills a month-end report of expense by economic classification. The constructor calls
 * montaLayout once, which lays out the page header with the vínculo headings and column titles,
 * four nested groups, a hidden detail band and a summary with totals and signatures.
 * SpeedButton1Click prepares the month, fills the vínculo headings and sums what is left to pay
 * per classification code. It then loads one row per classification into m_linhas with those sums
 * attached, prints, and empties the rows. Both statements take their vínculo and entity filter
 * from condicao, after the procedure's date bound.
 */
#include "reports/monthly/Mensal_DespElem.h"

#include "platform/core/Decimal.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/Calc.h"
#include "reports/common/RBPrint.h"
#include "reports/common/RelatorioAnexo.h"
#include "reports/monthly/FamiliaMensal.h"
#include "shell/BaseDados.h"
#include "shell/ServicosRelatorio.h"

#include <QHash>

namespace karvo::reports {

using namespace karvo::report;

namespace {

constexpr double kLargura = analise::kLarguraA4;

// One value column: the row field it sums and its column title. The array's order is the
// left-to-right order of the columns in every band.
struct Soma {
    const char* campo;
    const char* titulo;
};
const Soma kSomas[] = {{"VEMP", "Empenhada"},
                       {"VLIQ", "Liquidada"},
                       {"LIQAPAGAR", "Liq. à Pagar"},
                       {"NLIQAPAGAR", "Não Liq. à Pagar"},
                       {"VAPG", "Paga"}};
// Left edge of value column i: 83 + 23·i, so column 0 starts at 83 and column 4 at 175. Each Calc
// is 22 wide, which leaves 1 between columns.
double colunaSoma(int i) {
    return 83 + i * 23;
}

// The level's key field, the field it prints as its code and its name.
struct Nivel {
    const char* chave;
    const char* nome;
};
const Nivel kNiveis[] = {{"CODCATEGORIA", "CATEGORIA"},
                         {"CHAVEGRUPO", "GRUPO"},
                         {"CHAVEMODALIDADE", "MODALIDADE"},
                         {"CODCATEC", "CATEC"}};

// Places one Calc per value column on the band, named prefix plus field so that names stay
// distinct across bands. Level headers pass CalcScope::Auto and the summary passes
// CalcScope::Report.
void somas(Band& band, const QString& prefixo, double y, bool negrito, CalcScope escopo) {
    for (int i = 0; i < 5; ++i) {
        const QString campo = QString::fromLatin1(kSomas[i].campo);
        auto* c = elementoTexto<Calc>(band, prefixo + campo, {colunaSoma(i), y, 22, 4},
                                      fonteRelatorio(7, negrito), HAlign::Right);
        c->field = campo;
        c->scope = escopo;
        c->format = mascaraValor();
    }
}

// The vínculo (only with a group typed) and the entity scope, on the given aliases.
shell::SqlCondition condicao(shell::ServicosRelatorio& servicos, const ContextoImpressao& c,
                             const QString& vinculo, const QString& entidade) {
    // Builds the extra WHERE text and its bound values in the same order. With group "01" and no
    // code, for example, it yields " AND Z.VINGRUPO = ?" with one value. A code without a group
    // adds nothing.
    shell::SqlCondition cond;
    const QString grupo = c.EdVingrupo.trimmed();
    const QString codigo = c.EdVinCodigo.trimmed();
    if (!grupo.isEmpty()) {
        cond.sql += QStringLiteral(" AND ") + vinculo + QStringLiteral(".VINGRUPO = ?");
        cond.params << grupo;
        if (!codigo.isEmpty()) {
            cond.sql += QStringLiteral(" AND ") + vinculo + QStringLiteral(".VINCODIGO = ?");
            cond.params << codigo;
        }
    }
    // The entity filter goes after the vínculo test, so its values follow the vínculo values in
    // cond.params.
    const shell::SqlCondition escopo =
        filtroEmpresas(empresasDoEscopo(servicos, c), c.RgEntidade == kGrupo, entidade);
    cond.sql += escopo.sql;
    cond.params += escopo.params;
    return cond;
}

// A null sum becomes a zero Decimal, so every value field holds a Decimal for the Calc sums.
QVariant decimal(const QVariant& v) {
    return QVariant::fromValue(v.isNull() ? Decimal() : v.value<Decimal>());
}

}  // namespace

TFRM_Mensal_DespElem::TFRM_Mensal_DespElem(shell::ServicosRelatorio& servicos,
                                           const ContextoImpressao& contexto, QWidget* owner)
    : m_servicos(servicos), m_contexto(contexto), m_owner(owner), m_moldura(servicos, contexto) {
    // The layout is built once here and reused by every print.
    montaLayout();
}

TFRM_Mensal_DespElem::~TFRM_Mensal_DespElem() = default;

QString TFRM_Mensal_DespElem::titulo() {
    return QStringLiteral("TCE MS - DESPESA POR ELEMENTO CONSOLIDADO");
}

void TFRM_Mensal_DespElem::montaLayout() {
    Report& r = m_relatorio;
    double y = analise::iniciaLayout(r, titulo(), m_linhas, true);
    Band& cab = r.pageHeader();
    elementoTexto<Label>(cab, QStringLiteral("Tit3"), {0, y, kLargura, 4}, fonteRelatorio(8, true),
                         HAlign::Left);
    elementoTexto<Label>(cab, QStringLiteral("Tit4"), {0, y + 4, kLargura, 4}, fonteRelatorio(8, true),
                         HAlign::Left);
    // Leaves room for the two heading lines (4 each) before the grey title box.
    y += 8.5;
    auto* quadro = cab.add<Box>(QStringLiteral("ppQuadroTitulos"), {0, y, kLargura, 5});
    quadro->fill = corSilver();
    elementoTexto<Label>(cab, QStringLiteral("ppTitCodigo"), {1, y + 0.5, 80, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("Classificação");
    for (int i = 0; i < 5; ++i)
        elementoTexto<Label>(cab, QStringLiteral("ppTit") + QString::fromLatin1(kSomas[i].campo),
                             {colunaSoma(i), y + 0.5, 22, 4}, fonteRelatorio(7, true), HAlign::Right)
            ->text = QString::fromUtf8(kSomas[i].titulo);
    cab.height = y + 6;

    // Level n groups on kNiveis[n].chave and prints that key as its code. Those keys are the
    // category, "cat.grp", "cat.grp.mod" and the full code, so a group or modality code that
    // recurs under another category still starts a new group.
    for (int n = 0; n < 4; ++n) {
        const QString chave = QString::fromLatin1(kNiveis[n].chave);
        Group& g = r.addGroup(QStringLiteral("Grupo%1").arg(n + 1), chave);
        g.keepTogether = true;
        Band& gh = g.header();
        gh.name = QStringLiteral("ppGroupHeaderBand%1").arg(n + 1);
        gh.height = 4.5;
        // The first three levels print bold and the full-code level plain. The code is indented
        // 1.5 per level (x = 1.5·n) while its width shrinks by the same amount, so every level's
        // code ends at 23.5.
        const bool negrito = n < 3;
        // The code ends where the name begins.
        elementoTexto<DataField>(gh, QStringLiteral("ppCodigo%1").arg(n + 1),
                                 {1.5 * n, 0.25, 23.5 - 1.5 * n, 4}, fonteRelatorio(7, negrito), HAlign::Left)
            ->field = chave;
        auto* nome = elementoTexto<DataField>(gh, QStringLiteral("ppNome%1").arg(n + 1), {24, 0.25, 58, 4},
                                              fonteRelatorio(7, negrito), HAlign::Left);
        nome->field = QString::fromLatin1(kNiveis[n].nome);
        // A long name is set smaller, down to the legible size, then wraps and its header grows rather
        // than losing its end.
        nome->autoStretch = true;
        // Header Calcs are prefixed pp1 to pp4 by level, which keeps their names distinct.
        somas(gh, QStringLiteral("pp%1").arg(n + 1), 0.25, negrito, CalcScope::Auto);
    }

    Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand1");
    // Each full code already prints as its own level-4 header with its values, so the detail band
    // has no height and is never shown. The rows only feed the headers.
    det.height = 0;
    det.beforePrint = [](BandEvent& e) { e.visible = false; };

    // The summary's total Calcs sum over the whole report, and the signatures are placed below
    // them from 10 down.
    Band& sum = analise::fechaLayout(r, kLargura);
    elementoTexto<Label>(sum, QStringLiteral("ppRotuloTotal"), {22, 1.5, 60, 4}, fonteRelatorio(7, true),
                         HAlign::Left)
        ->text = QStringLiteral("TOTAL: ");
    somas(sum, QStringLiteral("ppTotal"), 1.5, true, CalcScope::Report);
    sum.height = analise::assinaturas(sum, 10, kLargura);
}

void TFRM_Mensal_DespElem::SpeedButton1Click() {
    shell::TDM& dm = m_servicos.dm();
    Report& r = m_relatorio;
    // periodo.fim bounds both procedures below.
    const PeriodoMes periodo = m_moldura.preparaMes(r, Tag);

    db::Connection& c = dm.Conexao();
    // The heading lookups and both statements run in this one read-only transaction, which is
    // committed before printing.
    db::Transaction tx(c, db::Transaction::Mode::ReadOnly);

    // The vínculo headings: the names of the typed group and code.
    QString tit3, tit4;
    const QString vinGrupo = m_contexto.EdVingrupo.trimmed();
    const QString vinCodigo = m_contexto.EdVinCodigo.trimmed();
    // The code heading is only looked up with a group typed, matching condicao, which ignores a
    // code alone. Both headings are reassigned on every print, so an empty group clears the text
    // of an earlier run.
    if (!vinGrupo.isEmpty()) {
        tit3 = QStringLiteral("GRUPO : ") + vinGrupo + QStringLiteral(" - ") +
               tx.scalar(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = ?"), {vinGrupo})
                   .toString();
        if (!vinCodigo.isEmpty())
            tit4 = QStringLiteral("CODIGO : ") + vinCodigo + QStringLiteral(" - ") +
                   tx.scalar(QStringLiteral(
                                 "SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = ? AND VINCODIGO = ?"),
                             {vinGrupo, vinCodigo})
                       .toString();
    }
    r.find<Label>(QStringLiteral("Tit3"))->text = tit3;
    r.find<Label>(QStringLiteral("Tit4"))->text = tit4;

    // Both statements keep to the budget lines (EXTRA 'N'): the procedures also return the commitments
    // of the extra-budgetary fichas, the carried-over ones among them.
    // What is left to pay per classification code.
    QHash<QString, std::pair<QVariant, QVariant>> aPagar;
    {
        // Aliases: Z for the to-pay procedure and B for its budget line.
        const shell::SqlCondition cond =
            condicao(m_servicos, m_contexto, QStringLiteral("Z"), QStringLiteral("B"));
        db::Statement s(c, QStringLiteral("SELECT Z.CATEC, SUM(Z.PROCESSADO), SUM(Z.NPROCESSADO) "
                                          "FROM CALCULA_APAGAR(?) Z INNER JOIN DESDIS B ON B.FICHA = Z.FICHA "
                                          "WHERE B.EXTRA = 'N'") +
                               cond.sql + QStringLiteral(" GROUP BY Z.CATEC"));
        // The procedure's date is the first placeholder, so it goes before the filter's values.
        QVariantList valores{periodo.fim};
        valores += cond.params;
        s.execute(tx, valores);
        while (s.next())
            aPagar.insert(s.value(0).toString(), {decimal(s.value(1)), decimal(s.value(2))});
    }

    m_linhas.clear();
    // The field order must match the value order of addRow below.
    m_linhas.setFields({QStringLiteral("CODCATEGORIA"), QStringLiteral("CODGRUPO"),
                        QStringLiteral("CODMODALIDADE"), QStringLiteral("CODELEMENTO"),
                        QStringLiteral("CODDESDOBRO"), QStringLiteral("CODCATEC"), QStringLiteral("CATEC"),
                        QStringLiteral("CATEGORIA"), QStringLiteral("GRUPO"), QStringLiteral("MODALIDADE"),
                        QStringLiteral("ELEMENTO"), QStringLiteral("VEMP"), QStringLiteral("VLIQ"),
                        QStringLiteral("VAPG"), QStringLiteral("LIQAPAGAR"), QStringLiteral("NLIQAPAGAR"),
                        QStringLiteral("CHAVEGRUPO"), QStringLiteral("CHAVEMODALIDADE")});
    {
        // Here the vínculo is tested on the situation rows (X) and the entity on their budget line
        // (F).
        const shell::SqlCondition cond =
            condicao(m_servicos, m_contexto, QStringLiteral("X"), QStringLiteral("F"));
        db::Statement s(
            c,
            QStringLiteral(
                "SELECT X.CATEGORIA, X.GRUPO, X.MODALIDADE, X.ELEMENTO, X.DESDOBRO, A.CATEC, A.NOME, B.NOME, "
                "C.NOME, D.NOME, E.NOME, SUM(X.VADEM), SUM(X.VALIQ), SUM(X.VAPAG) "
                "FROM CALCULA_SITUACAO(?) X "
                "INNER JOIN TABCATEC A ON A.CATEC = X.CATEGORIA||'.'||X.GRUPO||'.'||X.MODALIDADE||'.'||"
                "X.ELEMENTO||'.'||X.DESDOBRO "
                "INNER JOIN TABCATEGORIA B ON B.CATEGORIA = X.CATEGORIA "
                "INNER JOIN TABGRUPO C ON C.GRUPO = X.GRUPO "
                "INNER JOIN TABMODALIDADE D ON D.MODALIDADE = X.MODALIDADE "
                "INNER JOIN TABELEMENTO E ON E.ELEMENTO = X.ELEMENTO "
                "INNER JOIN DESDIS F ON F.FICHA = X.FICHA WHERE F.EXTRA = 'N'") +
                cond.sql +
                QStringLiteral(
                    " GROUP BY X.CATEGORIA, X.GRUPO, X.MODALIDADE, X.ELEMENTO, X.DESDOBRO, A.CATEC, "
                    "A.NOME, B.NOME, C.NOME, D.NOME, E.NOME ORDER BY A.CATEC"));
        QVariantList valores{periodo.fim};
        valores += cond.params;
        s.execute(tx, valores);
        // The rows arrive ordered by the full code, which begins with category, group and
        // modality, so each group's rows arrive together.
        while (s.next()) {
            const QString cat = s.value(0).toString(), grp = s.value(1).toString(),
                          mod = s.value(2).toString();
            // A code with nothing to pay gets two zero Decimals.
            const auto pagar = aPagar.value(s.value(5).toString(),
                                            {QVariant::fromValue(Decimal()), QVariant::fromValue(Decimal())});
            // The last two values are the composite group keys. For example, category "3", group
            // "1" and modality "90" give "3.1" and "3.1.90".
            m_linhas.addRow({cat, grp, mod, s.value(3), s.value(4), s.value(5), s.value(6), s.value(7),
                             s.value(8), s.value(9), s.value(10), decimal(s.value(11)), decimal(s.value(12)),
                             decimal(s.value(13)), pagar.first, pagar.second, cat + u'.' + grp,
                             cat + u'.' + grp + u'.' + mod});
        }
    }
    // Printing reads only m_linhas, so the transaction can end first.
    tx.commit();
    RBPrint(r, m_owner);
    // After printing the rows are emptied, so linhas() holds none between prints.
    m_linhas.clear();
}

}  // namespace karvo::reports
