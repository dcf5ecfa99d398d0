/*
 * Value tests and a duplicate-organ query shared by the identification writers, each working on a
 * GenerationRun's query results or its idea of today.
 */
#include "generator/identification/IdentificacaoComum.h"

#include "generator/engine/GenerationRun.h"
#include "shell/Funcoes.h"

namespace karvo::generator::identificacao {
namespace {

QDate dateOf(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    // A timestamp keeps only its date part, so a time of day never makes today's publication count
    // as after today.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value.toDate();
}

}  // namespace

bool vazio(const QVariant& value) {
    return value.isNull() || !value.isValid() || funcoes::Empty(value.toString());
}

bool publicacaoInvalida(const GenerationRun& run, const QVariant& value) {
    const QDate d = dateOf(value);
    return !d.isValid() || d > run.today();
}

void verificaOrgaoDuplicado(GenerationRun& run) {
    const dataset::DataSet& q = run.ExecutaSQL(
        QStringLiteral("SELECT   COUNT(*),   CODAUDESP  FROM   TABEMPRESA  GROUP BY   CODAUDESP  "
                       "HAVING   COUNT(*) > 1 "));
    // Any row left means some CODAUDESP appears twice or more; one error covers all such codes.
    if (!q.eof())
        run.erro(QStringLiteral("Código do Órgão"),
                 QStringLiteral("Existe código de órgão Duplicado entre as Entidades."),
                 QStringLiteral("KARVO > Configurações > Entidade > Campo Órgão "));
}

}  // namespace karvo::generator::identificacao
