#include "generator/engine/Writers.h"

namespace karvo::generator {
namespace {

// To plug a writer in, declare it next to its code (engine/, budget/ or treasury/) and put its
// function in place of the nullptr below; the order is the court's and must not change.
WriterEntry entry(const char* prefix, const char* code, WriterFunction write) {
    const QString c = QString::fromLatin1(code);
    return {c, QString::fromLatin1(prefix) + c, write};
}

}  // namespace

const QList<WriterEntry>& planningWriters() {
    static const QList<WriterEntry> writers{
        entry("ANEXO_I_", "IDE", &ANEXO_I_IDE), entry("ANEXO_I_", "ORGAO", nullptr),
        entry("ANEXO_I_", "ISI", nullptr),      entry("ANEXO_I_", "UOC", nullptr),
        entry("ANEXO_I_", "LPP", nullptr),      entry("ANEXO_I_", "PRO", nullptr),
        entry("ANEXO_I_", "AMP", nullptr),      entry("ANEXO_I_", "LDO", nullptr),
        entry("ANEXO_I_", "LOC", nullptr),      entry("ANEXO_I_", "REC", nullptr),
        entry("ANEXO_I_", "DSP", nullptr),
    };
    return writers;
}

const QList<WriterEntry>& monthlyWriters() {
    static const QList<WriterEntry> writers{
        entry("ANEXO_II_", "IDE", &ANEXO_II_IDE), entry("ANEXO_II_", "ORGAO", nullptr),
        entry("ANEXO_II_", "ISI", nullptr),       entry("ANEXO_II_", "UOC", nullptr),
        entry("ANEXO_II_", "REC", nullptr),       entry("ANEXO_II_", "ARE", nullptr),
        entry("ANEXO_II_", "AOC", nullptr),       entry("ANEXO_II_", "COB", nullptr),
        entry("ANEXO_II_", "EMP", nullptr),       entry("ANEXO_II_", "ANL", nullptr),
        entry("ANEXO_II_", "EOC", nullptr),       entry("ANEXO_II_", "LQD", nullptr),
        entry("ANEXO_II_", "ALQ", nullptr),       entry("ANEXO_II_", "EXT", nullptr),
        entry("ANEXO_II_", "AEX", nullptr),       entry("ANEXO_II_", "OPS", nullptr),
        entry("ANEXO_II_", "AOP", nullptr),       entry("ANEXO_II_", "RSP", nullptr),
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
        entry("ANEXO_II_", "CTB", nullptr),
    };
    return writers;
}

}  // namespace karvo::generator
