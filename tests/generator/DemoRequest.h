#pragma once

// The monthly request of March 2014 for an entity of the demo municipality (db/demo), as the
// generation window makes it: the entity's court organ and unit (TABEMPRESA.CODAUDESP and COD_UNID),
// which differ, so a writer that swaps them writes other lines.
#include "RunFixture.h"

namespace karvo::generator::test {

inline constexpr int kDemoPrefeitura = 1;
inline constexpr int kDemoCamara = 2;

inline RunRequest demoMonthlyRequest(const QString& output, int entidade = kDemoPrefeitura) {
    RunRequest r = monthlyRequest(output);
    r.entidade = entidade;
    r.entityIndex = entidade - 1;
    if (entidade == kDemoCamara) {
        r.entityText = QStringLiteral("0002 - CÂMARA MUNICIPAL DE VALE DO SOL");
        r.orgao = QStringLiteral("02");
        r.unidade = QStringLiteral("03");
    } else {
        r.entityText = QStringLiteral("0001 - PREFEITURA MUNICIPAL DE VALE DO SOL");
        r.orgao = QStringLiteral("01");
        r.unidade = QStringLiteral("02");
    }
    return r;
}

}  // namespace karvo::generator::test
