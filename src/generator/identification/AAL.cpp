// AAL: the entity's changes of organ or budget unit that take effect in the run's month, from the
// register of organ and unit changes.
#include "generator/engine/GenerationRun.h"
#include "generator/identification/IdentificationWriters.h"

namespace karvo::generator {

using enum RetKind;

namespace {

// Record 10: one change, the codes before and after it, its validity and justification.
const RecordLayout kReg10{"10",
                          {
                              campo(QStringLiteral("Código do Órgão Anterior"), N, 2),
                              campo(QStringLiteral("Código da Unidade Anterior"), N, 2),
                              campo(QStringLiteral("Código do Órgão Atual"), N, 2),
                              campo(QStringLiteral("Código da Unidade Atual"), N, 2),
                              campo(QStringLiteral("Data de Início"), DSBarra, 8),
                              campo(QStringLiteral("Data de Fim"), DSBarra, 8),
                              campo(QStringLiteral("Justificativa"), S, 255),
                          }};
const FileLayout kAal{"AAL", {&kReg10}};

// The changes starting in the month and not ended before it; a change without end is never
// reported. In the order they start.
const QString kAlteracoes = QStringLiteral(
    "SELECT AO.ORGAO_ORI, AO.UNID_ORI, AO.ORGAO_DEST, AO.UNID_DEST, AO.DATA_INICIO, AO.DATA_FIM, "
    "AO.JUSTIFICATIVA FROM ZOZAV_ALT_ORGAO AO "
    "WHERE AO.EMPRESA = ? AND AO.DATA_INICIO BETWEEN ? AND ? AND AO.DATA_FIM >= ? "
    "ORDER BY AO.DATA_INICIO, AO.ID");

}  // namespace

void ANEXO_II_AAL(GenerationRun& run) {
    if (!run.Criar_Arquivo(kAal))
        return;
    const RunContext& ctx = run.ctx();
    const QString titulo = QStringLiteral("10 – Detalhamento da Alteração do Órgão/Unidade");
    run.setDescrREG(titulo);
    dataset::DataSet& q =
        run.ExecutaSQL(kAlteracoes, {ctx.entidade(), ctx.dataIni, ctx.dataFim, ctx.dataIni});
    run.percorre(q, [&] {
        run.setDescrREG(titulo);
        run.GravaRegistro(kReg10,
                          {q.value(QStringLiteral("ORGAO_ORI")), q.value(QStringLiteral("UNID_ORI")),
                           q.value(QStringLiteral("ORGAO_DEST")), q.value(QStringLiteral("UNID_DEST")),
                           q.value(QStringLiteral("DATA_INICIO")), q.value(QStringLiteral("DATA_FIM")),
                           q.value(QStringLiteral("JUSTIFICATIVA"))});
    });
    run.Fechar_Arquivo();
}

}  // namespace karvo::generator
