#include "bench_data.h"
#include "memory.h"
#include "summary.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace morvella::bench;

int main(int argc, char **argv)
{
    if (isMemoryChild(argc, argv))
        return measureReadInThisProcess(QString::fromLocal8Bit(argv[2]));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);

    QTemporaryDir folder;
    DataInputs inputs;
    if (!folder.isValid() || !registerDataBenchmarks(inputs, folder.path())) {
        std::fprintf(stderr, "could not write the input files\n");
        return 1;
    }

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<PeakMemory> memory = {measureRead("writer", inputs.writerFiles.last()),
                                            measureRead("hand", inputs.handFiles.last())};
    printSummary(reporter.seconds(), memory);
    benchmark::Shutdown();
    return 0;
}
