/*
 * Collects benchmark times while they run and turns them into the closing report. Registration
 * code notes which floor belongs to which benchmark, the reporter stores seconds by benchmark
 * name, and the summary looks both up to print floor ratios, growth factors, memory figures and a
 * list of targets with verdicts. Names are the only link between these parts, so a renamed
 * benchmark must be renamed in the target list and in its floor pair too. A benchmark that did not
 * run leaves its lookups empty instead of failing.
 */
#include "summary.h"

#include <algorithm>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace morvella::bench {

namespace {

std::vector<std::pair<std::string, std::string>> &floorPairs()
{
    // One list serves the whole program. Being local to the function, it is created on first use,
    // so it is ready whenever the first pair is added.
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

std::string timeText(double seconds)
{
    char text[32];
    // The unit is the largest that keeps the figure at 1 or more, so 0.0123 becomes "12.3 ms";
    // anything below a microsecond is given in nanoseconds.
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    return text;
}

std::optional<double> find(const std::map<std::string, double> &seconds, const std::string &name)
{
    const auto it = seconds.find(name);
    return it == seconds.end() ? std::nullopt : std::optional<double>(it->second);
}

// Throughput of `name` as a share of its floor's.
std::optional<double> floorRatio(const std::map<std::string, double> &seconds, const std::string &name)
{
    for (const auto &[benchmarkName, floorName] : floorPairs()) {
        if (benchmarkName != name)
            continue;
        const auto time = find(seconds, name);
        const auto floor = find(seconds, floorName);
        // Both do the same work, so throughputs compare as the inverse of times: a floor of 10 ms
        // against 20 ms gives 0.5, half the floor's speed.
        if (time && floor)
            return *floor / *time;
    }
    return std::nullopt;
}

// Time at 100 000 entries over time at 10 000, for "<base>/100000".
std::optional<double> growth(const std::map<std::string, double> &seconds, const std::string &base)
{
    const auto large = find(seconds, base + "/100000");
    const auto small = find(seconds, base + "/10000");
    // Ten times the entries should take about ten times as long, so 10 means linear growth; 300 ms
    // against 25 ms gives 12.
    if (large && small)
        return *large / *small;
    return std::nullopt;
}

} // namespace

void compareWithFloor(const std::string &name, const std::string &floorName)
{
    // Pairs must be added before printSummary runs; their order here is the order of the first
    // table.
    floorPairs().emplace_back(name, floorName);
}

void CollectingReporter::ReportRuns(const std::vector<Run> &runs)
{
    // The base class prints the usual console lines; without this call the run would show nothing
    // until the summary.
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        // With repetitions the median stands for the benchmark.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // A later run of the same name replaces the earlier one, so the median takes the place of
        // the single repetitions reported before it. Mean, deviation and other aggregates are
        // passed over, as they would overwrite it.
        if (run.run_type == Run::RT_Iteration || median)
            m_seconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

void printSummary(const std::map<std::string, double> &seconds, const std::vector<PeakMemory> &memory)
{
    std::printf("\nThroughput as a share of the floor (floor time / time)\n");
    std::printf("  %-34s %12s %12s %8s\n", "benchmark", "time", "floor", "ratio");
    for (const auto &[name, floorName] : floorPairs()) {
        const auto time = find(seconds, name);
        const auto floor = find(seconds, floorName);
        // A command-line filter may have left out either of the two, and then the row is dropped.
        if (time && floor)
            std::printf("  %-34s %12s %12s %8.2f\n", name.c_str(), timeText(*time).c_str(),
                        timeText(*floor).c_str(), *floor / *time);
    }

    std::printf("\nGrowth from 10 000 to 100 000 entries (time at 100 000 / time at 10 000)\n");
    for (const auto &[name, time] : seconds) {
        const std::string suffix = "/100000";
        // The length test comes first because the subtraction is unsigned and would wrap round for
        // a shorter name. "select/100000" has 13 characters and the suffix 7, which leaves the
        // base "select".
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string base = name.substr(0, name.size() - suffix.size());
        if (const auto factor = growth(seconds, base))
            std::printf("  %-34s %8.2f\n", base.c_str(), *factor);
    }

    std::printf("\nPeak memory while a 100 000-entry file is read (growth of the resident set)\n");
    for (const PeakMemory &m : memory)
        std::printf("  %-8s peak %6.1f MiB, kept %6.1f MiB, table %6.1f MiB: peak %.2f x the table\n",
                    m.layout.c_str(), m.peakBytes / 1048576, m.retainedBytes / 1048576, m.tableBytes / 1048576,
                    m.peakBytes / m.tableBytes);
    // The edit figures count from the level after the read, so what the read kept is added before
    // dividing by the table: 40 MiB kept and an edit peak of 10 MiB over a table of 25 MiB give
    // 2.00. With no edits, max keeps the bytes per edit from dividing by zero.
    for (const PeakMemory &m : memory)
        std::printf("  %-8s %d edits then: peak %+.2f MiB, kept %+.2f MiB (%.0f bytes an edit): "
                    "%.2f x the table with what the read kept\n",
                    m.layout.c_str(), m.edits, m.editPeakBytes / 1048576, m.editRetainedBytes / 1048576,
                    m.editRetainedBytes / std::max(m.edits, 1), (m.retainedBytes + m.editPeakBytes) / m.tableBytes);

    // A figure that is fetched only when the table is printed, with its limit and the side of the
    // limit that counts as met.
    struct Target
    {
        std::string what;
        std::function<std::optional<double>()> measure;
        double limit;
        bool atLeast;
    };
    // The name is copied into the inner lambda because the parameter is gone once the outer one
    // returns; the times are held by reference, which is enough as the targets are used only
    // within this function.
    const auto ratio = [&seconds](std::string name) { return [&seconds, name] { return floorRatio(seconds, name); }; };
    const auto grows = [&seconds](std::string base) { return [&seconds, base] { return growth(seconds, base); }; };
    // Times are compared in milliseconds.
    const auto ms = [&seconds](std::string name) {
        return [&seconds, name]() -> std::optional<double> {
            const auto time = find(seconds, name);
            return time ? std::optional<double>(*time * 1e3) : std::nullopt;
        };
    };
    // Each name must match a registered benchmark letter for letter, or its row reads "not run".
    // The growth limit of 12 allows a fifth more than linear growth for ten times the entries.
    std::vector<Target> targets = {
        {"reading (writer layout) at 100 000, share of floor", ratio("Datei_oeffnen/writer/100000"), 0.5, true},
        {"reading (hand layout) at 100 000, share of floor", ratio("Datei_oeffnen/hand/100000"), 0.5, true},
        {"writing at 100, share of floor", ratio("writeParticleFile/100"), 1, true},
        {"writing at 10 000, share of floor", ratio("writeParticleFile/10000"), 1, true},
        {"writing at 100 000, share of floor", ratio("writeParticleFile/100000"), 1, true},
        {"reading (writer layout), 100 000 / 10 000", grows("Datei_oeffnen/writer"), 12, false},
        {"reading (hand layout), 100 000 / 10 000", grows("Datei_oeffnen/hand"), 12, false},
        {"writing, 100 000 / 10 000", grows("writeParticleFile"), 12, false},
        {"Anzeige_aktual at 10 000, ms", ms("Anzeige_aktual/10000"), 16, false},
        {"Anzeige_aktual+paint at 10 000, ms", ms("Anzeige_aktual+paint/10000"), 16, false},
        {"Anzeige_aktual, 100 000 / 10 000", grows("Anzeige_aktual"), 12, false},
        {"Anzeige_aktual+paint, 100 000 / 10 000", grows("Anzeige_aktual+paint"), 12, false},
        {"gamecheck (game-like values) at 100 000, ms", ms("gamecheck/gamelike/100000"), 50, false},
        {"comparing two files of 100 000 entries, ms", ms("compare/tables/100000"), 50, false},
        {"select at 10 000, ms", ms("select/10000"), 1, false},
        {"select at 100 000, ms", ms("select/100000"), 1, false},
        {"select+paint at 10 000, ms", ms("select+paint/10000"), 1, false},
        {"select changed at 10 000, ms", ms("select changed/10000"), 1, false},
        {"txd of 100 textures 64 x 64 (8888), ms", ms("txd/8888"), 20, false},
        {"txd of 100 textures 64 x 64 (PAL8), ms", ms("txd/pal8"), 20, false},
        {"txd of 100 textures 64 x 64 (DXT1), ms", ms("txd/dxt1"), 20, false},
        {"txd of 100 textures 64 x 64 (DXT3), ms", ms("txd/dxt3"), 20, false},
        {"particle life, 100 at 60/s for 32 s, ms", ms("particle life/100"), 1, false},
        {"preview frame at its default size, ms", ms("preview frame"), 4, false},
        {"preview frame of BIRD_FRONT, ms", ms("preview frame/BIRD_FRONT"), 4, false},
        {"preview frame of SHIP_SIDE, ms", ms("preview frame/SHIP_SIDE"), 4, false},
        {"start-up/window, ms", ms("start-up/window"), 200, false},
        {"start-up/process, ms", ms("start-up/process"), 200, false},
    };
    for (const PeakMemory &m : memory)
        targets.push_back({"peak memory (" + m.layout + " layout), times the table",
                           [m] { return std::optional<double>(m.peakBytes / m.tableBytes); }, 2.5, false});
    // The highest level during the edits, counted from before the read, is held to the same 2.5 as
    // the read itself.
    for (const PeakMemory &m : memory)
        targets.push_back({"peak memory with the edits (" + m.layout + "), times the table",
                           [m] { return std::optional<double>((m.retainedBytes + m.editPeakBytes) / m.tableBytes); },
                           2.5, false});

    std::printf("\nTargets\n");
    for (const Target &target : targets) {
        const auto value = target.measure();
        // A value exactly on the limit is met in both directions.
        const char *verdict = !value ? "not run"
                              : (target.atLeast ? *value >= target.limit : *value <= target.limit) ? "met"
                                                                                                     : "MISSED";
        // The dash stays when there is no value, so the row still shows its limit.
        char figure[32] = "-";
        if (value)
            std::snprintf(figure, sizeof figure, "%.3g", *value);
        std::printf("  %-52s %8s  %s %-6g %s\n", target.what.c_str(), figure, target.atLeast ? ">=" : "<=",
                    target.limit, verdict);
    }
}

} // namespace morvella::bench
