#pragma once

#include "bench_data.h"

namespace morvella::bench {

// Comparing two files of each size once they are read (every 7th entry
// with a value of its own, every 50th under another name), and the
// comparison's and the fields' marks after one edit on the real main window.
void registerCompareBenchmarks(const DataInputs &inputs, const QString &folder);

} // namespace morvella::bench
