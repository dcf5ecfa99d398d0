/*
 * Builds the two fixed tables of court-file writers that the driver walks in order. Each entry
 * pairs a file code with its writer name (the annex prefix plus the code) and a function pointer,
 * which is null where no writer exists yet. Each table is built once, on its first call, and
 * handed out by reference after that.
 */
#include "generator/engine/Writers.h"

#include "generator/budget/BudgetWriters.h"
#include "generator/identification/IdentificationWriters.h"
#include "generator/planning/PlanningWriters.h"
#include "generator/treasury/TreasuryWriters.h"

namespace karvo::generator {
namespace {

// To plug a writer in, declare it in its family's header (identification/, planning/, budget/,
// treasury/...) and put its function in place of the nullptr below; the order is the court's and
// must not change.
WriterEntry entry(const char* prefix, const char* code, WriterFunction write) {
    // The code is converted once and used both alone and after the prefix: ("ANEXO_II_", "EMP")
    // gives code "EMP" and name "ANEXO_II_EMP".
    const QString c = QString::fromLatin1(code);
    return {c, QString::fromLatin1(prefix) + c, write};
}

}  // namespace

const QList<WriterEntry>& planningWriters() {
    // A function-local static, built on the first call only (once even across threads) and kept
    // until the program ends, so the references handed out stay valid.
    static const QList<WriterEntry> writers{
        entry("ANEXO_I_", "IDE", &ANEXO_I_IDE), entry("ANEXO_I_", "ORGAO", &ANEXO_I_ORGAO),
        entry("ANEXO_I_", "ISI", &ANEXO_I_ISI), entry("ANEXO_I_", "UOC", &ANEXO_I_UOC),
        entry("ANEXO_I_", "LPP", &ANEXO_I_LPP), entry("ANEXO_I_", "PRO", &ANEXO_I_PRO),
        entry("ANEXO_I_", "AMP", &ANEXO_I_AMP), entry("ANEXO_I_", "LDO", &ANEXO_I_LDO),
        entry("ANEXO_I_", "LOC", &ANEXO_I_LOC), entry("ANEXO_I_", "REC", &ANEXO_I_REC),
        entry("ANEXO_I_", "DSP", &ANEXO_I_DSP),
    };
    return writers;
}

const QList<WriterEntry>& monthlyWriters() {
    // 13 of these 41 entries have a function. The null ones keep their place, so every code stays
    // in the court's order and the driver can still report it.
    static const QList<WriterEntry> writers{
        entry("ANEXO_II_", "IDE", &ANEXO_II_IDE), entry("ANEXO_II_", "ORGAO", &ANEXO_II_ORGAO),
        entry("ANEXO_II_", "ISI", &ANEXO_II_ISI), entry("ANEXO_II_", "UOC", &ANEXO_II_UOC),
        entry("ANEXO_II_", "REC", nullptr),       entry("ANEXO_II_", "ARE", nullptr),
        entry("ANEXO_II_", "AOC", nullptr),       entry("ANEXO_II_", "COB", &ANEXO_II_COB),
        entry("ANEXO_II_", "EMP", &ANEXO_II_EMP), entry("ANEXO_II_", "ANL", &ANEXO_II_ANL),
        entry("ANEXO_II_", "EOC", &ANEXO_II_EOC), entry("ANEXO_II_", "LQD", &ANEXO_II_LQD),
        entry("ANEXO_II_", "ALQ", &ANEXO_II_ALQ), entry("ANEXO_II_", "EXT", nullptr),
        entry("ANEXO_II_", "AEX", nullptr),       entry("ANEXO_II_", "OPS", &ANEXO_II_OPS),
        entry("ANEXO_II_", "AOP", &ANEXO_II_AOP), entry("ANEXO_II_", "RSP", nullptr),
        entry("ANEXO_II_", "CON", nullptr),       entry("ANEXO_II_", "CVC", nullptr),
        entry("ANEXO_II_", "ECL", nullptr),       entry("ANEXO_II_", "DFR", nullptr),
        entry("ANEXO_II_", "DIC", nullptr),       entry("ANEXO_II_", "DCL", nullptr),
        entry("ANEXO_II_", "PAR", nullptr),       entry("ANEXO_II_", "PCT", nullptr),
        entry("ANEXO_II_", "BLC", nullptr),       entry("ANEXO_II_", "TRB", nullptr),
        entry("ANEXO_II_", "TFR", nullptr),       entry("ANEXO_II_", "AAL", nullptr),
        entry("ANEXO_II_", "ABL", nullptr),       entry("ANEXO_II_", "ARP", nullptr),
        entry("ANEXO_II_", "DMR", nullptr),       entry("ANEXO_II_", "DSI", nullptr),
        entry("ANEXO_II_", "HBL", nullptr),       entry("ANEXO_II_", "HML", nullptr),
        entry("ANEXO_II_", "JGL", nullptr),       entry("ANEXO_II_", "LNC", nullptr),
        entry("ANEXO_II_", "PRL", nullptr),       entry("ANEXO_II_", "RPL", nullptr),
        entry("ANEXO_II_", "CTB", &ANEXO_II_CTB),
    };
    return writers;
}

}  // namespace karvo::generator
