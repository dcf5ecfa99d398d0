/*
 * Writes the court chart rows for the accounts the synthetic journal moves, then gives each
 * synthetic journal row that has a commitment its own key, all in one transaction. Each entry of
 * kPlano is upserted on BALCO, so a second run updates the same rows instead of adding new ones.
 * The scale is not used: the chart is fixed, and only the account count and the number of keyed
 * rows go to the log.
 */
#include "SinteticoPlanoContas.h"

#include "platform/db/Database.h"

#include <QElapsedTimer>

namespace karvo::bench {
namespace {

// Levels 1 to 6 of the accounts the synthetic journal moves (622110000, 622130100, 111110100),
// kept as they are when the demo already has them.
struct Conta {
    // Written twice: as BALCO, the match key of the upsert, and as CODIGO_TCE.
    const char* balco;
    const char* titulo;
    const char* tipo;
    const char* natureza;
    // Shorter paths leave the later entries null by aggregate initialisation, and texto turns them
    // into NULL for the unused N columns; for example 600000000 fills only N1.
    const char* niveis[6];
};

const Conta kPlano[] = {
    {"600000000", "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO", "S", nullptr, {"600000000"}},
    {"620000000", "EXECUÇÃO DO ORÇAMENTO", "S", nullptr, {"600000000", "620000000"}},
    {"622000000", "EXECUÇÃO DA DESPESA", "S", "C", {"600000000", "620000000", "622000000"}},
    {"622100000",
     "DISPONIBILIDADES DE CRÉDITO",
     "S",
     "C",
     {"600000000", "620000000", "622000000", "622100000"}},
    {"622110000",
     "CRÉDITO DISPONÍVEL",
     "A",
     "C",
     {"600000000", "620000000", "622000000", "622100000", "622110000"}},
    {"622130000",
     "CRÉDITO UTILIZADO",
     "S",
     "C",
     {"600000000", "620000000", "622000000", "622100000", "622130000"}},
    {"622130100",
     "CRÉDITO EMPENHADO A LIQUIDAR",
     "A",
     "C",
     {"600000000", "620000000", "622000000", "622100000", "622130000", "622130100"}},
    {"100000000", "ATIVO", "S", "D", {"100000000"}},
    {"110000000", "ATIVO CIRCULANTE", "S", "D", {"100000000", "110000000"}},
    {"111000000", "CAIXA E EQUIVALENTES DE CAIXA", "S", "D", {"100000000", "110000000", "111000000"}},
    {"111100000",
     "CAIXA E EQUIVALENTES EM MOEDA NACIONAL",
     "S",
     "D",
     {"100000000", "110000000", "111000000", "111100000"}},
    {"111110000",
     "CAIXA E EQUIVALENTES - CONSOLIDAÇÃO",
     "S",
     "D",
     {"100000000", "110000000", "111000000", "111100000", "111110000"}},
    {"111110100",
     "BANCOS CONTA MOVIMENTO",
     "A",
     "D",
     {"100000000", "110000000", "111000000", "111100000", "111110000", "111110100"}},
};

// A null pointer becomes an invalid QVariant, bound as SQL NULL. This happens for the natureza of
// the two top control accounts and for the unused levels.
QVariant texto(const char* value) {
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

}  // namespace

void geraPlanoContas(db::Connection& connection, const Escala& /*escala*/,
                     const std::function<void(const QString&)>& log) {
    QElapsedTimer clock;
    clock.start();
    db::Transaction tx(connection);
    for (const Conta& c : kPlano) {
        // The order must follow the placeholders: BALCO, TITCO, TIPO, D_C, CODIGO_TCE, then the
        // six levels. ENVIADO_TCE is a literal in the SQL.
        QVariantList params{texto(c.balco), texto(c.titulo), texto(c.tipo), texto(c.natureza),
                            texto(c.balco)};
        for (const char* n : c.niveis)
            params << texto(n);
        tx.execute(QStringLiteral(
                       "UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, CODIGO_TCE, "
                       "ENVIADO_TCE, N1, N2, N3, N4, N5, N6) VALUES (?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?) "
                       "MATCHING (BALCO)"),
                   params);
    }
    // Synthetic journal rows start at 10000000.
    const qint64 chaves =
        tx.execute(QStringLiteral("UPDATE CONDIA_TCE SET CHAVE = CAST(PKEMP AS VARCHAR(12)) "
                                  "WHERE SEQUENCIA >= 10000000 AND PKEMP IS NOT NULL"));
    // Committed before the log line, so the elapsed time also covers the commit.
    tx.commit();
    log(QStringLiteral("plano de contas: %1 contas, %2 lançamentos com chave (%3 s)")
            .arg(std::size(kPlano))
            .arg(chaves)
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
}

}  // namespace karvo::bench
