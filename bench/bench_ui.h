#pragma once

#include "bench_data.h"

namespace morvella::bench {

// Whether the command line asks for the start-up child below.
bool isStartupChild(int argc, char **argv);

// The program's start as ui/main.cpp does it, in a child process: prints a
// line once the main window is shown, then ends.
int startInThisProcess(int argc, char **argv);

// Anzeige_aktual and selecting an entry on the real main window, loaded with
// the writer-layout files of `inputs`, and the start-up until the window shows.
void registerUiBenchmarks(const DataInputs &inputs);

} // namespace morvella::bench
