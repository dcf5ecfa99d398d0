/*
 * Builds the budget-execution dataset by opening four sum statements grouped by FICHA, then the
 * budget lines query, and then filling one row per line by looking its FICHA up in each sum. The
 * four sums are commitments before the month, commitments up to its end, changes of lines with an
 * allocation, and changes of lines without one. Every condition is carried as SQL text plus
 * positional parameters, so the order in which text and parameters are joined must match. With a
 * vínculo, a set of FICHAs that carry it themselves decides which rows keep their authorisation
 * amounts.
 */
#include "reports/monthly/CdsAnalitico.h"

#include "platform/core/Decimal.h"

#include <QSet>

namespace karvo::reports {

using dataset::DataSet;
using dataset::FieldDef;

namespace {

// Both codes are bound as given (untrimmed), but they are tested trimmed, so a code of only spaces
// adds no condition.
shell::SqlCondition vinculo(const FiltrosAnalitico& f, const QString& alias) {
    shell::SqlCondition c;
    if (!f.vinGrupo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINGRUPO = ?");
        c.params << f.vinGrupo;
    }
    if (!f.vinCodigo.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND ") + alias + QStringLiteral(".VINCODIGO = ?");
        c.params << f.vinCodigo;
    }
    return c;
}

// The text and the parameters of b are appended after those of a in the same order. The `?`
// placeholders are positional, so swapping the arguments breaks the binding unless the SQL is
// swapped too.
shell::SqlCondition junta(shell::SqlCondition a, const shell::SqlCondition& b) {
    a.sql += b.sql;
    a.params += b.params;
    return a;
}

// A one-sum-per-line statement, opened.
void abreSoma(DataSet& ds, db::Connection& conexao, const QString& sql, const QVariantList& params) {
    // The dataset is closed first so the same DataSet can be reopened with a new statement.
    ds.close();
    ds.setConnection(&conexao);
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.open();
}

Decimal busca(const DataSet& ds, const QVariant& ficha, const QString& campo) {
    const QVariant v = ds.lookup(QStringLiteral("FICHA"), {ficha}, campo);
    // A FICHA missing from the sum, or a null sum, gives the default Decimal, which the rows use
    // as 0.
    return v.isNull() ? Decimal() : v.value<Decimal>();
}

}  // namespace

void montaCdsAnalitico(db::Connection& conexao, const FiltrosAnalitico& filtros, const PeriodoMes& periodo,
                       DataSet& cds) {
    const bool comVinculo = !filtros.vinGrupo.trimmed().isEmpty() || !filtros.vinCodigo.trimmed().isEmpty();
    const shell::SqlCondition escopoDesdis =
        filtroEmpresas(filtros.empresas, filtros.grupo, QStringLiteral("DESDIS"));
    // k restricts the commitments by vínculo and the lines by entity. Its parameters follow the
    // date, because the date placeholder comes before k.sql in the text.
    const shell::SqlCondition k = junta(vinculo(filtros, QStringLiteral("DESPES")), escopoDesdis);

    // The four sums by line.
    DataSet anterior, realizada, altdo, credEsp;
    const QString empenhado = QStringLiteral(
        "SELECT DESPES.FICHA, SUM(DESPES.VADEM) AS VALOR FROM DESPES "
        "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA WHERE DESPES.DATAE %1 ?");
    // This sum uses a strict `<` against the month's first day, so it stops just before the month.
    // The next sum uses `<=` against the last day, and their difference is the month's movement.
    abreSoma(anterior, conexao,
             empenhado.arg(QStringLiteral("<")) + k.sql + QStringLiteral(" GROUP BY DESPES.FICHA"),
             QVariantList{periodo.inicio} + k.params);
    abreSoma(realizada, conexao,
             empenhado.arg(QStringLiteral("<=")) + k.sql + QStringLiteral(" GROUP BY DESPES.FICHA"),
             QVariantList{periodo.fim} + k.params);
    const QString alterado = QStringLiteral(
        "SELECT DESALD.FICHA, SUM(DESALD.VALOR) AS VALOR FROM DESALD "
        "INNER JOIN DESDIS ON DESALD.FICHA = DESDIS.FICHA WHERE DESDIS.DOTAC %1 0 AND DESALD.DTLAN <= ?");
    // Allocation changes ignore the vínculo and are only scoped by entity. `DOTAC <> 0` feeds
    // ALTDO, while `DOTAC = 0` feeds the special credits.
    abreSoma(altdo, conexao,
             alterado.arg(QStringLiteral("<>")) + escopoDesdis.sql + QStringLiteral(" GROUP BY DESALD.FICHA"),
             QVariantList{periodo.fim} + escopoDesdis.params);
    abreSoma(credEsp, conexao,
             alterado.arg(QStringLiteral("=")) + escopoDesdis.sql + QStringLiteral(" GROUP BY DESALD.FICHA"),
             QVariantList{periodo.fim} + escopoDesdis.params);

    // The lines: with a vínculo, those with a commitment of it or of it themselves.
    shell::SqlCondition r = filtroEmpresas(filtros.empresas, filtros.grupo, QStringLiteral("F"));
    if (comVinculo) {
        const shell::SqlCondition ve = vinculo(filtros, QStringLiteral("E"));
        const shell::SqlCondition vf = vinculo(filtros, QStringLiteral("F"));
        shell::SqlCondition linhas;
        // A line qualifies if any nonzero commitment carries the vínculo, or if the line carries
        // it itself; F.FICHA > 0 only anchors the second branch. The parameters are ve then vf,
        // and linhas goes before r to match the text.
        linhas.sql = QStringLiteral(" AND (F.FICHA IN (SELECT E.FICHA FROM DESPES E WHERE E.VADEM <> 0") +
                     ve.sql + QStringLiteral(") OR (F.FICHA > 0") + vf.sql + QStringLiteral("))");
        linhas.params = ve.params + vf.params;
        r = junta(linhas, r);
    }
    DataSet linhas;
    abreSoma(
        linhas, conexao,
        QStringLiteral(
            "SELECT F.PODER, P.NOME AS NPODER, F.ORGAO, O.NOME AS NORGAO, F.UNIDADE AS CODLO, "
            "U.NOME AS UNIDADE, F.CFPRO, A.NOME AS PROJATIV, F.CATEC, C.NOME AS CATEGORIA, F.FICHA, "
            "F.DOTAC, B.NOME AS ACAO FROM DESDIS F "
            "INNER JOIN TABPODER P ON P.PODER = F.PODER "
            "INNER JOIN TABORGAO O ON O.PODER = F.PODER AND O.ORGAO = F.ORGAO "
            "INNER JOIN TABUNIDADE U ON U.PODER = F.PODER AND U.ORGAO = F.ORGAO AND U.UNIDADE = F.UNIDADE "
            "INNER JOIN TABPROJATIV A ON A.PROJATIV = F.PROJATIV "
            "INNER JOIN TABCATEC C ON C.CATEGORIA = F.CATEGORIA AND C.GRUPO = F.GRUPO "
            "AND C.MODALIDADE = F.MODALIDADE AND C.ELEMENTO = F.ELEMENTO AND C.DESDOBRO = F.DESDOBRO "
            "INNER JOIN TABACAO B ON B.PROJATIV = F.PROJATIV AND B.ACAO = F.ACAO "
            "WHERE F.EXTRA = 'N'") +
            r.sql + QStringLiteral(" ORDER BY F.PODER, F.ORGAO, F.UNIDADE, F.CFPRO, F.CATEC, F.FICHA"),
        r.params);

    // The lines that carry the vínculo themselves.
    QSet<int> autorizadas;
    if (comVinculo) {
        const shell::SqlCondition l = junta(vinculo(filtros, QStringLiteral("DESDIS")), escopoDesdis);
        DataSet proprias;
        abreSoma(proprias, conexao, QStringLiteral("SELECT FICHA FROM DESDIS WHERE EXTRA = 'N'") + l.sql,
                 l.params);
        // These FICHAs are the only ones that keep ORCAMENTARIO, CRED_ESP and TOTAL when a vínculo
        // is set.
        for (proprias.first(); !proprias.eof(); proprias.next())
            autorizadas.insert(proprias.asInt(QStringLiteral("FICHA")));
    }

    const QStringList textos{
        QStringLiteral("PODER"),     QStringLiteral("NPODER"),   QStringLiteral("ORGAO"),
        QStringLiteral("NORGAO"),    QStringLiteral("CODLO"),    QStringLiteral("UNIDADE"),
        QStringLiteral("CFPRO"),     QStringLiteral("PROJATIV"), QStringLiteral("CATEC"),
        QStringLiteral("CATEGORIA"), QStringLiteral("ACAO")};
    // The widths pair with textos by index, so both lists must keep eleven entries in the same
    // order.
    const int larguras[] = {2, 60, 3, 60, 7, 60, 21, 60, 12, 60, 60};
    QList<FieldDef> campos;
    for (int i = 0; i < textos.size(); ++i)
        campos << FieldDef::string(textos.at(i), larguras[i]);
    campos << FieldDef::integer(QStringLiteral("FICHA"));
    for (const char* c : {"DOTAC", "ALTDO", "CRED_ESP", "REALIZADA", "REALIZADAANT", "ORCAMENTARIO", "MES",
                          "TOTAL", "DIFERENCA"})
        campos << FieldDef::currency(QString::fromLatin1(c));
    // The field definition is rebuilt on every call, so any earlier rows and fields of cds are
    // discarded.
    cds.close();
    cds.clearFields();
    cds.createDataSet(campos);

    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const QVariant ficha = linhas.value(QStringLiteral("FICHA"));
        const Decimal dotac =
            linhas.isNull(QStringLiteral("DOTAC")) ? Decimal() : linhas.asDecimal(QStringLiteral("DOTAC"));
        const Decimal alt = busca(altdo, ficha, QStringLiteral("VALOR"));
        const Decimal esp = busca(credEsp, ficha, QStringLiteral("VALOR"));
        const Decimal real = busca(realizada, ficha, QStringLiteral("VALOR"));
        const Decimal ant = busca(anterior, ficha, QStringLiteral("VALOR"));
        // For example, DOTAC 1000, ALTDO 200, CRED_ESP 50, REALIZADA 700 and REALIZADAANT 500 give
        // ORCAMENTARIO 1200, TOTAL 1250, MES 200 and DIFERENCA 550.
        Decimal orcamentario = dotac + alt;
        Decimal credito = esp;
        Decimal total = orcamentario + credito;
        // An unauthorised line keeps its raw DOTAC and ALTDO but zeroes the three authorisation
        // amounts. With the numbers above, DIFERENCA becomes -700.
        if (comVinculo && !autorizadas.contains(ficha.toInt()))
            orcamentario = credito = total = Decimal();
        cds.append();
        for (const QString& t : textos)
            cds.setValue(t, linhas.value(t));
        cds.setValue(QStringLiteral("FICHA"), ficha);
        cds.setValue(QStringLiteral("DOTAC"), dotac);
        cds.setValue(QStringLiteral("ALTDO"), alt);
        cds.setValue(QStringLiteral("CRED_ESP"), credito);
        cds.setValue(QStringLiteral("REALIZADA"), real);
        cds.setValue(QStringLiteral("REALIZADAANT"), ant);
        cds.setValue(QStringLiteral("ORCAMENTARIO"), orcamentario);
        cds.setValue(QStringLiteral("MES"), real - ant);
        cds.setValue(QStringLiteral("TOTAL"), total);
        cds.setValue(QStringLiteral("DIFERENCA"), total - real);
        cds.post();
    }
    // The cursor is left on the first row for the consumer.
    cds.first();
}

}  // namespace karvo::reports
