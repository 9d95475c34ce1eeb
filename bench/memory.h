#pragma once

#include "summary.h"

#include <QString>

namespace morvella::bench {

// Whether the command line asks for the child below.
bool isMemoryChild(int argc, char **argv);

// Run in a fresh child process of the benchmark, so that no memory freed
// earlier can be reused unseen: reads the file at `path` into a new document,
// then changes 10 000 of its values, and prints the peak and kept resident
// set growth of each step and the table's own size.
int measureReadInThisProcess(const QString &path);

// Starts that child for `path` and collects what it printed.
PeakMemory measureRead(const QString &layout, const QString &path);

} // namespace morvella::bench
