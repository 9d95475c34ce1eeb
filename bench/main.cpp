/*
 * Runs the whole benchmark program, or one of two child roles when the command line asks for it.
 * The normal path writes the input files to a temporary folder, registers the benchmarks, runs
 * them through a collecting reporter, measures memory in child processes and prints the summary.
 * The folder must outlive all of that, since the memory children still read files from it.
 */
#include "bench_compare.h"
#include "bench_data.h"
#include "bench_preview.h"
#include "bench_sim.h"
#include "bench_ui.h"
#include "memory.h"
#include "summary.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace morvella::bench;

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform notes each window feature it lacks (fixed sizes,
// raising the popup, grabbing the keyboard); none of them is a fault here.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // This check comes before any Qt application exists, so the memory child measures without one;
    // isMemoryChild has made sure that argv[2] is there.
    if (isMemoryChild(argc, argv))
        return measureReadInThisProcess(QString::fromLocal8Bit(argv[2]));
    // The windows are measured without a display; children inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (isStartupChild(argc, argv))
        return startInThisProcess(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qtHandler = qInstallMessageHandler(dropPlatformNotes);
    QApplication app(argc, argv);

    QTemporaryDir folder;
    DataInputs inputs;
    // The input paths are filled in here, so this must precede the registrations that take inputs.
    if (!folder.isValid() || !registerDataBenchmarks(inputs, folder.path())) {
        std::fprintf(stderr, "could not write the input files\n");
        return 1;
    }
    registerUiBenchmarks(inputs);
    registerCompareBenchmarks(inputs, folder.path());
    registerSimBenchmarks();
    registerPreviewBenchmarks();

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // measureRead needs the application object above to find the program's own path.
    const std::vector<PeakMemory> memory = {measureRead("writer", inputs.writerFiles.last()),
                                            measureRead("hand", inputs.handFiles.last())};
    printSummary(reporter.seconds(), memory);
    benchmark::Shutdown();
    return 0;
}
