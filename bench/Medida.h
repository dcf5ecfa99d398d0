#pragma once

// What every benchmark program prints with and measures: its output and the process's peak memory.
#include <sys/resource.h>

#include <QTextStream>

inline QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

inline double picoMemoriaMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
