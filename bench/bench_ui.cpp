#include "bench_ui.h"

#include "inputs.h"
#include "mainwindow.h"
#include "numberforms.h"
#include "qtdialogs.h"
#include "summary.h"
#include "version.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace morvella::bench {

namespace {

constexpr char kStartupOption[] = "--start-up";
constexpr char kShownLine[] = "shown";

// Nobody sits at the benchmark: every question is answered No, every file dialog cancelled.
class Unattended final : public Dialogs
{
public:
    Answer ask(const Question &) override { return Answer::No; }
    std::optional<QString> openFileName(const QString &, const QString &, Accept, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Colour> chooseColour(const Colour &, const QString &) override { return std::nullopt; }
};

Unattended unattended;

// A shown main window that has read `path` through its path box and "Go".
std::unique_ptr<MainWindow> loadedWindow(const QString &path, int entries)
{
    auto window = std::make_unique<MainWindow>(unattended);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->findChild<QLineEdit *>("Pfad")->setText(path);
    window->findChild<QPushButton *>("Command3")->click();
    QApplication::processEvents();
    if (window->table().entryCount() != entries)
        return nullptr;
    return window;
}

// Another entry, as a click in the list chooses it: the 40 fields are filled
// and each change is checked.
void select(MainWindow &window, int index)
{
    QComboBox *names = window.findChild<QComboBox *>("Nameindex");
    names->setCurrentIndex(index);
    emit names->activated(index);
}

// Registers `name` twice: the routine alone, and with the layout and
// painting it posts, which the user waits for as well ("+paint"). `prepare`
// runs untimed before each iteration.
void registerWindowBenchmark(const std::string &name, const QString &path, int entries,
                             std::function<void(MainWindow &, int)> prepare,
                             std::function<void(MainWindow &, int)> routine)
{
    for (const bool paint : {false, true}) {
        const std::string fullName = paint ? name + "+paint/" + std::to_string(entries)
                                           : name + "/" + std::to_string(entries);
        benchmark::RegisterBenchmark(fullName.c_str(), [=](benchmark::State &state) {
            const auto window = loadedWindow(path, entries);
            if (!window) {
                state.SkipWithError("the window did not load the file");
                return;
            }
            int iteration = 0;
            for (auto _ : state) {
                ++iteration;
                state.PauseTiming();
                prepare(*window, iteration);
                QApplication::processEvents();
                state.ResumeTiming();
                routine(*window, iteration);
                if (paint)
                    QApplication::processEvents();
            }
        })->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
}

// Changes every value of the first `count` entries through their fields, as
// typing does: each moves by one, so the entries still differ from each other.
void changeEntries(MainWindow &window, int count)
{
    for (int index = 0; index < count; ++index) {
        select(window, index);
        for (int column = 0; column < kColumnCount; ++column) {
            auto *field = window.findChild<QLineEdit *>(QStringLiteral("dat(%1)").arg(column));
            const double value = window.table().value(index + 1, column);
            field->setText(formatDisplay(value > 0 ? value - 1 : value + 1));
        }
    }
}

void registerWindow(const QString &path, int entries)
{
    // As after a load, the fields show another entry than the first.
    registerWindowBenchmark(
        "Anzeige_aktual", path, entries, [entries](MainWindow &window, int) { select(window, entries / 2); },
        [](MainWindow &window, int) { window.Anzeige_aktual(); });
    registerWindowBenchmark(
        "select", path, entries, [](MainWindow &, int) {},
        [entries](MainWindow &window, int iteration) { select(window, iteration % entries); });
    // Entries whose every value is changed: each field gets its marks.
    const int changed = std::min(entries, 100);
    registerWindowBenchmark(
        "select changed", path, entries,
        [changed](MainWindow &window, int iteration) {
            if (iteration == 1)
                changeEntries(window, changed);
        },
        [changed](MainWindow &window, int iteration) { select(window, iteration % changed); });
    // Opening the name list must not measure every name.
    registerWindowBenchmark(
        "Nameindex popup", path, entries,
        [](MainWindow &window, int) { window.findChild<QComboBox *>("Nameindex")->hidePopup(); },
        [](MainWindow &window, int) { window.findChild<QComboBox *>("Nameindex")->showPopup(); });
}

void registerStartup()
{
    // Within the running program: the window built, shown and painted.
    benchmark::RegisterBenchmark("start-up/window", [](benchmark::State &state) {
        for (auto _ : state) {
            auto window = std::make_unique<MainWindow>(unattended);
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get())) {
                state.SkipWithError("the window was not shown");
                break;
            }
            QApplication::processEvents();
            state.PauseTiming();
            window.reset();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    // What the user waits for: from starting the process until its window is shown.
    benchmark::RegisterBenchmark("start-up/process", [](benchmark::State &state) {
        for (auto _ : state) {
            QProcess child;
            QElapsedTimer timer;
            timer.start();
            child.start(QCoreApplication::applicationFilePath(), {kStartupOption});
            while (!child.canReadLine() && child.waitForReadyRead(10'000)) {
            }
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            const bool shown = child.readLine().trimmed() == kShownLine;
            child.waitForFinished();
            if (!shown) {
                state.SkipWithError("the child did not show its window");
                break;
            }
            state.SetIterationTime(seconds);
        }
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

bool isStartupChild(int argc, char **argv)
{
    return argc == 2 && qstrcmp(argv[1], kStartupOption) == 0;
}

int startInThisProcess(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvella"));
    QApplication::setApplicationVersion(QStringLiteral(MORVELLA_VERSION));
    installGermanQtTranslation();

    QtDialogs dialogs;
    MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QApplication::processEvents();
    std::printf("%s\n", kShownLine);
    std::fflush(stdout);
    return 0;
}

void registerUiBenchmarks(const DataInputs &inputs)
{
    for (size_t k = 0; k < std::size(kSizes); ++k)
        registerWindow(inputs.writerFiles[int(k)], kSizes[k]);
    registerStartup();
}

} // namespace morvella::bench
