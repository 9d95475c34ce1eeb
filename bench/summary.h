#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace morvella::bench {

// Measures a benchmark against the floor of the same work.
void compareWithFloor(const std::string &name, const std::string &floorName);

// Keeps every benchmark's time per iteration for the summary at the end.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // Seconds per iteration (real time) by benchmark name.
    const std::map<std::string, double> &seconds() const { return m_seconds; }

private:
    std::map<std::string, double> m_seconds;
};

struct PeakMemory
{
    std::string layout;
    double peakBytes = 0;     // peak resident set growth while the file is read
    double retainedBytes = 0; // resident set growth once it is read
    double tableBytes = 0;    // entries × (40 × 8 + name length)
    int edits = 0;               // values then changed, each to another value
    double editPeakBytes = 0;    // peak growth while they were changed, over what the read kept
    double editRetainedBytes = 0; // growth once they were changed
};

// The ratios to the floors, the growth from 10 000 to 100 000 entries, the
// memory figures and the targets, with whether each was met.
void printSummary(const std::map<std::string, double> &seconds, const std::vector<PeakMemory> &memory);

} // namespace morvella::bench
