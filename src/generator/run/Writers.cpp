/*
 * Builds the two fixed, ordered writer lists the run steps through, one of ANEXO_I_ writers and
 * one of ANEXO_II_ writers. Each entry pairs a file code with its prefixed name and its writer
 * function. Both lists are function-local statics, built once on the first call and returned by
 * reference, so every caller shares the same list.
 */
#include "generator/engine/Writers.h"

#include "generator/budget/BudgetWriters.h"
#include "generator/budget/ExtraWriters.h"
#include "generator/budget/RestosWriters.h"
#include "generator/contracts/ContractWriters.h"
#include "generator/identification/IdentificationWriters.h"
#include "generator/ledger/LedgerWriters.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/procurement/ProcurementWriters.h"
#include "generator/treasury/TreasuryWriters.h"

namespace karvo::generator {
namespace {

// Every court file has its writer, declared in its family's header (identification/, planning/,
// budget/, treasury/...); the order is the court's and must not change.
WriterEntry entry(const char* prefix, const char* code, WriterFunction write) {
    // For ("ANEXO_II_", "CTB") the entry holds "CTB", "ANEXO_II_CTB" and the function; prefix and
    // code are read as Latin-1.
    const QString c = QString::fromLatin1(code);
    return {c, QString::fromLatin1(prefix) + c, write};
}

}  // namespace

const QList<WriterEntry>& planningWriters() {
    static const QList<WriterEntry> writers{
        entry("ANEXO_I_", "IDE", &ANEXO_I_IDE), entry("ANEXO_I_", "ORGAO", &ANEXO_I_ORGAO),
        entry("ANEXO_I_", "ISI", &ANEXO_I_ISI), entry("ANEXO_I_", "UOC", &ANEXO_I_UOC),
        entry("ANEXO_I_", "LPP", &ANEXO_I_LPP), entry("ANEXO_I_", "PRO", &ANEXO_I_PRO),
        entry("ANEXO_I_", "AMP", &ANEXO_I_AMP), entry("ANEXO_I_", "LDO", &ANEXO_I_LDO),
        entry("ANEXO_I_", "LOC", &ANEXO_I_LOC), entry("ANEXO_I_", "REC", &ANEXO_I_REC),
        entry("ANEXO_I_", "DSP", &ANEXO_I_DSP),
    };
    // The reference points at the static, which lives until the program ends, so callers may keep
    // it.
    return writers;
}

// CTB stays last, so its amounts are the final ones added to the bank-balance comparison. They are
// saved by closeJournal after the list ends, not by a following writer.
const QList<WriterEntry>& monthlyWriters() {
    static const QList<WriterEntry> writers{
        entry("ANEXO_II_", "IDE", &ANEXO_II_IDE), entry("ANEXO_II_", "ORGAO", &ANEXO_II_ORGAO),
        entry("ANEXO_II_", "ISI", &ANEXO_II_ISI), entry("ANEXO_II_", "UOC", &ANEXO_II_UOC),
        entry("ANEXO_II_", "REC", &ANEXO_II_REC), entry("ANEXO_II_", "ARE", &ANEXO_II_ARE),
        entry("ANEXO_II_", "AOC", &ANEXO_II_AOC), entry("ANEXO_II_", "COB", &ANEXO_II_COB),
        entry("ANEXO_II_", "EMP", &ANEXO_II_EMP), entry("ANEXO_II_", "ANL", &ANEXO_II_ANL),
        entry("ANEXO_II_", "EOC", &ANEXO_II_EOC), entry("ANEXO_II_", "LQD", &ANEXO_II_LQD),
        entry("ANEXO_II_", "ALQ", &ANEXO_II_ALQ), entry("ANEXO_II_", "EXT", &ANEXO_II_EXT),
        entry("ANEXO_II_", "AEX", &ANEXO_II_AEX), entry("ANEXO_II_", "OPS", &ANEXO_II_OPS),
        entry("ANEXO_II_", "AOP", &ANEXO_II_AOP), entry("ANEXO_II_", "RSP", &ANEXO_II_RSP),
        entry("ANEXO_II_", "CON", &ANEXO_II_CON), entry("ANEXO_II_", "CVC", &ANEXO_II_CVC),
        entry("ANEXO_II_", "ECL", &ANEXO_II_ECL), entry("ANEXO_II_", "DFR", &ANEXO_II_DFR),
        entry("ANEXO_II_", "DIC", &ANEXO_II_DIC), entry("ANEXO_II_", "DCL", &ANEXO_II_DCL),
        entry("ANEXO_II_", "PAR", &ANEXO_II_PAR), entry("ANEXO_II_", "PCT", &ANEXO_II_PCT),
        entry("ANEXO_II_", "BLC", &ANEXO_II_BLC), entry("ANEXO_II_", "TRB", &ANEXO_II_TRB),
        entry("ANEXO_II_", "TFR", &ANEXO_II_TFR), entry("ANEXO_II_", "AAL", &ANEXO_II_AAL),
        entry("ANEXO_II_", "ABL", &ANEXO_II_ABL), entry("ANEXO_II_", "ARP", &ANEXO_II_ARP),
        entry("ANEXO_II_", "DMR", &ANEXO_II_DMR), entry("ANEXO_II_", "DSI", &ANEXO_II_DSI),
        entry("ANEXO_II_", "HBL", &ANEXO_II_HBL), entry("ANEXO_II_", "HML", &ANEXO_II_HML),
        entry("ANEXO_II_", "JGL", &ANEXO_II_JGL), entry("ANEXO_II_", "LNC", &ANEXO_II_LNC),
        entry("ANEXO_II_", "PRL", &ANEXO_II_PRL), entry("ANEXO_II_", "RPL", &ANEXO_II_RPL),
        entry("ANEXO_II_", "CTB", &ANEXO_II_CTB),
    };
    // As with the planning list, one shared instance is returned by reference.
    return writers;
}

}  // namespace karvo::generator
