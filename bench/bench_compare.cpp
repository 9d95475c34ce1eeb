/*
 * Measures comparing two particle files at each entry count in kSizes. An altered copy of each
 * generated table is written to the folder; one benchmark then compares it with the writer file as
 * tables in memory, and another edits a field in a MainWindow that compares the two. The
 * registering functions only capture paths, and the benchmark bodies read the files when they run,
 * so the files have to stay in the folder until then. The tables and writer paths in DataInputs
 * must already be filled, in the order of kSizes.
 */
#include "bench_compare.h"

#include "comparison.h"
#include "inputs.h"
#include "mainwindow.h"
#include "particlefileio.h"
#include "tablecompare.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace morvella::bench {

namespace {

// Nobody sits at the benchmark: every question is answered No, every dialog cancelled.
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

// The table with a value of its own in every 7th entry, and another name for every 50th.
ParticleTable otherVersion(const ParticleTable &table)
{
    ParticleTable other;
    // Slots count from 1. Of 100 entries, 14 get a changed value (7, 14 and so on up to 98) and
    // two another name (50 and 100); slot 350 is the first to get both.
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        Row row = table.row(slot);
        if (slot % 7 == 0)
            row[8] += 0.25;
        other.Neuer_Eintrag(slot % 50 == 0 ? QByteArrayView("RENAMED") : table.name(slot), row);
    }
    return other;
}

struct ReadFile
{
    ParticleTable table;
    FileFacts facts;
};

std::shared_ptr<ReadFile> read(const QString &path)
{
    auto file = std::make_shared<ReadFile>();
    Row row{};
    StatusText status;
    Datei_oeffnen(file->table, row, path, status, &file->facts);
    return file;
}

void registerTables(const QString &minePath, const QString &otherPath, int entries)
{
    const std::string name = "compare/tables/" + std::to_string(entries);
    benchmark::RegisterBenchmark(name.c_str(), [minePath, otherPath](benchmark::State &state) {
        // Both reads come before the loop, so parsing is not part of the measured time.
        const std::shared_ptr<ReadFile> mine = read(minePath), other = read(otherPath);
        for (auto _ : state) {
            TableDifferences d = compareTables(mine->table, &mine->facts, other->table, &other->facts);
            benchmark::DoNotOptimize(d.values);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * mine->table.entryCount());
    })->Unit(benchmark::kMillisecond);
}

// One edit typed into a field while the window compares: the comparison of
// the entry anew and every view that follows it, fields, list and window.
void registerEdit(const QString &minePath, const QString &otherPath, int entries)
{
    const std::string name = "compare/edit/" + std::to_string(entries);
    benchmark::RegisterBenchmark(name.c_str(), [minePath, otherPath](benchmark::State &state) {
        Unattended dialogs;
        MainWindow window(dialogs);
        window.loadPath(minePath);
        window.compareWithPath(otherPath);
        // Column 8 is the one otherVersion alters, so the edit meets a value on which the files
        // disagree.
        auto *field = window.findChild<QLineEdit *>(QStringLiteral("dat(8)"));
        if (!window.comparison().isActive() || !field) {
            state.SkipWithError("could not compare");
            return;
        }
        // The 7th entry differs from the other file's in this field.
        const auto names = window.findChild<QComboBox *>(QStringLiteral("Nameindex"));
        // The list counts from 0, so index 6 is slot 7. QComboBox emits activated only for a
        // choice by the user, not for setCurrentIndex, so the signal is sent by hand.
        names->setCurrentIndex(6);
        emit names->activated(6);
        const QString texts[] = {QStringLiteral("0.5"), QStringLiteral("0.75")};
        int k = 0;
        for (auto _ : state) {
            // k flips between 1 and 0, so the texts alternate, 0.75 first. Setting the text a
            // QLineEdit already holds emits no textChanged, and the iteration would measure no
            // edit.
            field->setText(texts[k ^= 1]);
            benchmark::DoNotOptimize(window.comparison().differenceCount());
        }
    })->Unit(benchmark::kMicrosecond);
}

} // namespace

void registerCompareBenchmarks(const DataInputs &inputs, const QString &folder)
{
    for (size_t k = 0; k < std::size(kSizes); ++k) {
        const QString otherPath = folder + QStringLiteral("/compare-%1.cfg").arg(kSizes[k]);
        QFile file(otherPath);
        const QByteArray bytes = writerLayout(otherVersion(inputs.tables[k]));
        // A copy that cannot be written in full leaves out both benchmarks of this size; the other
        // sizes go on.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(otherPath));
            continue;
        }
        file.close();
        registerTables(inputs.writerFiles[int(k)], otherPath, kSizes[k]);
        registerEdit(inputs.writerFiles[int(k)], otherPath, kSizes[k]);
    }
}

} // namespace morvella::bench
