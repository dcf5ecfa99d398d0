#pragma once

// Small pieces the identification and law writers share.

#include <QString>
#include <QVariant>

namespace karvo::generator {

class GenerationRun;

namespace identificacao {

// `Empty` of a database value: null, empty or blanks only.
bool vazio(const QVariant& value);

// Whether the publication date is missing or after today.
bool publicacaoInvalida(const GenerationRun& run, const QVariant& value);

// `VerificaOrgaoDuplicado` in CdsAux before the writer's own query; an error of the open file
// ("Código do Órgão", "Existe código de órgão Duplicado entre as Entidades.") when some organ code
// is held by more than one entity.
void verificaOrgaoDuplicado(GenerationRun& run);

}  // namespace identificacao
}  // namespace karvo::generator
