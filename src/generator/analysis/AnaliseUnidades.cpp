// Check 12 of the month analysis: units of measure without the court's code get one when their
// description or symbol is known; the ones still without a code are listed.
#include "generator/analysis/AnaliseSql.h"
#include "generator/analysis/AnaliseVerificacoes.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace karvo::generator::analise {

namespace {

// A row of the court's table: its code, the lower-case descriptions that name it and its
// lower-case symbol.
struct CodigoUnidade {
    const char* codigo;
    QStringList descricoes;
    QString sigla;
};

// In the court's order: the first row that matches wins, so the symbol "m" of "metro" ("11")
// comes before the description "mês" ("53").
const QList<CodigoUnidade>& tabela() {
    // Built once on first use and shared by every call; the order of the rows is the order in
    // which they are matched.
    static const QList<CodigoUnidade> rows = {
        {"01", {QStringLiteral("unidade")}, QStringLiteral("un")},
        {"02", {QStringLiteral("milheiro")}, QStringLiteral("mil")},
        {"03", {QStringLiteral("conjunto")}, QStringLiteral("cj")},
        {"04", {QStringLiteral("porcentagem")}, QStringLiteral("%")},
        {"05", {QStringLiteral("barra")}, QStringLiteral("br")},
        {"06", {QStringLiteral("litro")}, QStringLiteral("l")},
        {"07", {QStringLiteral("mililitro")}, QStringLiteral("ml")},
        {"11", {QStringLiteral("metro")}, QStringLiteral("m")},
        {"12", {QStringLiteral("m²")}, QStringLiteral("m²")},
        {"13", {QStringLiteral("m³")}, QStringLiteral("m³")},
        {"14", {QStringLiteral("centímetro")}, QStringLiteral("cm")},
        {"15", {QStringLiteral("cm³"), QStringLiteral("centímetro cúbico")}, QStringLiteral("cm³")},
        {"16", {QStringLiteral("decímetro")}, QStringLiteral("dm")},
        {"17", {QStringLiteral("dm³"), QStringLiteral("decímetro cúbico")}, QStringLiteral("dm³")},
        {"21", {QStringLiteral("quilograma")}, QStringLiteral("kg")},
        {"22", {QStringLiteral("grama")}, QStringLiteral("g")},
        {"23", {QStringLiteral("tonelada")}, QStringLiteral("t")},
        {"24", {QStringLiteral("tonelada por quilometro")}, QStringLiteral("t/km")},
        {"31", {QStringLiteral("quilometro")}, QStringLiteral("km")},
        {"32", {QStringLiteral("hectare")}, QStringLiteral("ha")},
        {"33", {QStringLiteral("quilometro quadrado")}, QStringLiteral("km²")},
        {"41", {QStringLiteral("hora")}, QStringLiteral("h")},
        {"42", {QStringLiteral("minutos")}, QStringLiteral("min")},
        {"51", {QStringLiteral("dia")}, QStringLiteral("d")},
        {"52", {QStringLiteral("semana")}, QStringLiteral("s")},
        {"53", {QStringLiteral("mês")}, QStringLiteral("m")},
        {"54", {QStringLiteral("ano")}, QStringLiteral("a")},
        {"61", {QStringLiteral("real")}, QStringLiteral("r$")},
        {"62", {QStringLiteral("dólar")}, QStringLiteral("u$")},
        {"99", {QStringLiteral("grupo")}, QStringLiteral("gp")},
    };
    return rows;
}

}  // namespace

QString codigoUnidadeMedida(const QString& descricao, const QString& sigla) {
    // Both inputs are lower-cased and compared whole, without trimming. "KG" with any description
    // gives "21". "M" with "Mês" stops at row "11" by its symbol, before row "53" is reached. "
    // kg" with a leading space matches nothing.
    const QString d = descricao.toLower();
    const QString s = sigla.toLower();
    for (const CodigoUnidade& row : tabela()) {
        if (row.descricoes.contains(d) || row.sigla == s)
            return QString::fromLatin1(row.codigo);
    }
    // No row matched: the caller leaves the unit without a code, so it shows up in the listing
    // that follows.
    return {};
}

QStringList verificaUnidadesMedida(db::Connection& connection) {
    {
        // The writes get their own transaction inside this block and are committed before the
        // listing opens its own. The listing therefore sees the codes just given.
        db::Transaction tx(connection);
        // Every unit without a code is read into memory before any update runs, so the updates
        // never run under an open cursor over the same rows.
        const Linhas semCodigo(tx, QStringLiteral("select sigla, descricao from CadUniMedida  "
                                                  "where TceMT_Cod is null       "));
        if (!semCodigo.isEmpty()) {
            // Prepared once, and only when there is something to update; it is then executed once
            // for each unit that gets a code.
            db::Statement update(connection, QStringLiteral("UPDATE CadUniMedida SET TceMT_Cod = ? "
                                                            "WHERE Sigla = ? AND TceMT_Cod IS NULL"));
            for (int i = 0; i < semCodigo.count(); ++i) {
                const QString sigla = texto(semCodigo.value(i, QStringLiteral("SIGLA")));
                const QString codigo =
                    codigoUnidadeMedida(texto(semCodigo.value(i, QStringLiteral("DESCRICAO"))), sigla);
                // The update is keyed by symbol and still requires the code to be null. Units that
                // share a symbol all take the code found for the first of them, and a later row
                // with that symbol changes nothing.
                if (!codigo.isEmpty())
                    update.execute(tx, {codigo, sigla});
            }
        }
        tx.commit();
    }

    QStringList lines;
    db::Transaction tx(connection, db::Transaction::Mode::ReadOnly);
    cadaLinha(
        tx,
        QStringLiteral("SELECT Sigla,Descricao FROM CadUniMedida   WHERE TceMT_Cod IS NULL        "
                       "ORDER BY Sigla"),
        {}, [&](const db::Statement& row) {
            // The two explanation lines are added only before the first unit found. A base where
            // every unit has a code therefore gives an empty list, which means the check found
            // nothing.
            if (lines.isEmpty())
                lines << QStringLiteral(
                             "Atenção! Existe no Cadastro de Unidade de Medida, itens sem código do TCE "
                             "configurado para geração dos arquivos.")
                      << QStringLiteral(
                             "Corrigir em Compras > Cadastros > Produtos > Cadastro de Unidades de Medida");
            // One line per unit still without a code, in symbol order; a null symbol or
            // description shows as empty text.
            lines << QStringLiteral("Unidade de Medida: ") + texto(row.value(u"SIGLA")) +
                         QStringLiteral(" - ") + texto(row.value(u"DESCRICAO"));
        });
    tx.commit();
    return lines;
}

}  // namespace karvo::generator::analise
