#pragma once

#include <QList>
#include <QString>

namespace karvo::generator {

class GenerationRun;

using WriterFunction = void (*)(GenerationRun& run);

// One court-file writer in the driver's order. `write` is null while the writer is not built yet:
// the driver then logs, for a ticked file, that it is not available (GenerationRun::writerNotAvailable).
struct WriterEntry {
    QString code;  // the court file code ("IDE", "EMP", ...)
    QString name;  // the writer's name ("ANEXO_II_EMP")
    WriterFunction write;
};

// The sets the driver writes, in the court's order. The tables list every family's writers, so they
// sit above the families, in run/Writers.cpp; the engine knows them by these names only.
// The planning set (11 writers, ending with DSP).
const QList<WriterEntry>& planningWriters();
// The monthly set (41 writers, ending with CTB).
const QList<WriterEntry>& monthlyWriters();

}  // namespace karvo::generator
