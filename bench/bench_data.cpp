/*
 * Generates the input files and registers the benchmarks that format, parse, read, check and write
 * particle data and load texture dictionaries. Most of them are paired by name, through
 * compareWithFloor, with a "floor/" benchmark that serves as their yardstick. The input files are
 * written during registration, but the benchmark bodies open them later, during the run, so the
 * folder has to last until then. The writing benchmarks also keep references to the tables in
 * DataInputs, which must therefore outlive the run. The first input file that cannot be written
 * ends the registration with false, and what was registered before it stays registered.
 */
#include "bench_data.h"

#include "floors.h"
#include "gamecheck.h"
#include "inputs.h"
#include "numberforms.h"
#include "particlefile.h"
#include "particlefileio.h"
#include "summary.h"
#include "texturedictionary.h"
#include "texturefile.h"
#include "txdbuilder.h"

#include <QFile>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace morvella::bench {

namespace {

// Numbers handled in one iteration. The item counts multiply by this constant, not by the size of
// the vectors, so the loops must go over exactly this many values.
constexpr int kValueCount = 4096;

std::string sizeName(int entries)
{
    return std::to_string(entries);
}

void setFileBytes(benchmark::State &state, const QString &path)
{
    // The size is looked up after the loop, so the writing benchmarks can use this for files that
    // they make themselves. One file size is taken to stand for every iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}

void registerNumberForms()
{
    const std::vector<double> values = sampleValues(kValueCount);
    std::vector<std::string> displayTexts;
    std::vector<std::string> fileTexts;
    for (const double value : values) {
        char text[kMaxNumberText];
        // The formatting happens while the arguments are evaluated, so the buffer is filled before
        // the string copies from it. The return value tells the string where the text ends.
        displayTexts.emplace_back(text, formatDisplayTo(text, value));
        fileTexts.emplace_back(text, setdataTo(text, value));
    }

    benchmark::RegisterBenchmark("format/display", [values](benchmark::State &state) {
        char text[kMaxNumberText];
        for (auto _ : state)
            for (const double value : values) {
                benchmark::DoNotOptimize(formatDisplayTo(text, value));
                // DoNotOptimize covers only the returned value; this makes the compiler treat the
                // characters in the buffer as read too, so that it cannot drop the writes.
                benchmark::ClobberMemory();
            }
        state.SetItemsProcessed(int64_t(state.iterations()) * kValueCount);
    });
    benchmark::RegisterBenchmark("floor/format", [values](benchmark::State &state) {
        char text[kMaxNumberText];
        for (auto _ : state)
            for (const double value : values) {
                // The general form with precision 15 gives up to 15 significant digits without
                // trailing zeros: 0.25 becomes "0.25" and a third becomes "0.333333333333333".
                benchmark::DoNotOptimize(
                    std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr);
                benchmark::ClobberMemory();
            }
        state.SetItemsProcessed(int64_t(state.iterations()) * kValueCount);
    });
    compareWithFloor("format/display", "floor/format");

    benchmark::RegisterBenchmark("parse/display", [displayTexts](benchmark::State &state) {
        for (auto _ : state)
            for (const std::string &text : displayTexts)
                benchmark::DoNotOptimize(parseDisplay(std::string_view(text)));
        state.SetItemsProcessed(int64_t(state.iterations()) * kValueCount);
    });
    // The floor parses the file form of the same numbers, while "parse/display" parses the display
    // form, so the two differ in their text as well as in their parser.
    benchmark::RegisterBenchmark("floor/parse", [fileTexts](benchmark::State &state) {
        for (auto _ : state)
            for (const std::string &text : fileTexts) {
                // from_chars leaves its target untouched when a text does not parse, so the value
                // needs a start of its own.
                double value = 0;
                benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value).ptr);
                benchmark::DoNotOptimize(value);
            }
        state.SetItemsProcessed(int64_t(state.iterations()) * kValueCount);
    });
    compareWithFloor("parse/display", "floor/parse");
}

// Each iteration reads into a new table, as the first "Öffnen" of a run does,
// and notes what the game check needs of the raw file, as the window does.
void registerReading(const QString &path, const std::string &suffix)
{
    const std::string name = "Datei_oeffnen/" + suffix;
    const std::string floorName = "floor/read/" + suffix;
    // UseRealTime below reports elapsed time, since CPU time would leave out the waiting for the
    // disk.
    benchmark::RegisterBenchmark(name.c_str(), [path](benchmark::State &state) {
        StatusText status;
        for (auto _ : state) {
            // Declared inside the loop, so building and destroying the table are timed along with
            // the read.
            ParticleTable table;
            Row rowBuffer{};
            FileFacts facts;
            if (Datei_oeffnen(table, rowBuffer, path, status, &facts).failed) {
                // SkipWithError does not leave the loop by itself; the break has to follow it.
                state.SkipWithError("the file did not read");
                break;
            }
            benchmark::DoNotOptimize(table.entryCount());
        }
        setFileBytes(state, path);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(floorName.c_str(), [path](benchmark::State &state) {
        const std::string localPath = path.toStdString();
        for (auto _ : state)
            benchmark::DoNotOptimize(floorRead(localPath));
        setFileBytes(state, path);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    compareWithFloor(name, floorName);
}

// The whole game check after a load, as the window runs it for the name list's marks.
void registerGameCheck(const QString &path, const std::string &suffix)
{
    const std::string name = "gamecheck/" + suffix;
    benchmark::RegisterBenchmark(name.c_str(), [path](benchmark::State &state) {
        ParticleTable table;
        Row rowBuffer{};
        FileFacts facts;
        StatusText status;
        if (Datei_oeffnen(table, rowBuffer, path, status, &facts).failed) {
            state.SkipWithError("the file did not read");
            return;
        }
        // Declared outside the loop so that the counter can report it afterwards. Each iteration
        // checks the same table, read once before the timing, and the last count stands for all of
        // them.
        size_t findings = 0;
        for (auto _ : state) {
            findings = checkTable(table, &facts).size();
            benchmark::DoNotOptimize(findings);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * table.entryCount());
        state.counters["findings"] = double(findings);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerWriting(const ParticleTable &table, const QString &path, int entries)
{
    const std::string name = "writeParticleFile/" + sizeName(entries);
    const std::string floorName = "floor/write/" + sizeName(entries);
    // The table is captured by reference and the path by value. The body runs long after this
    // function has returned, so the caller's table must still be at the same address then.
    benchmark::RegisterBenchmark(name.c_str(), [&table, path](benchmark::State &state) {
        StatusText status;
        for (auto _ : state)
            if (!writeParticleFile(table, path, status)) {
                state.SkipWithError("the file was not written");
                break;
            }
        setFileBytes(state, path);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    // The safe save of bytes already made: what writeParticleFile costs beyond the
    // formatting, and at 100 entries most of it (QSaveFile syncs the data to disk).
    const std::string saveName = "QSaveFile alone/" + sizeName(entries);
    benchmark::RegisterBenchmark(saveName.c_str(), [&table, path](benchmark::State &state) {
        // Made once before the loop, so the formatting stays out of the time and only the saving
        // is measured.
        const QByteArray bytes = particleText(table);
        const QString localPath = path + ".savefile";
        for (auto _ : state) {
            QSaveFile file(localPath);
            // QSaveFile writes to a temporary file and puts it in place of the target only on
            // commit. Without the commit its destructor would discard the data, and the replacing
            // would go unmeasured.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
                state.SkipWithError("the file was not written");
                break;
            }
        }
        setFileBytes(state, localPath);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(floorName.c_str(), [&table, path](benchmark::State &state) {
        const std::string localPath = path.toStdString() + ".floor";
        for (auto _ : state)
            if (!floorWrite(table, localPath)) {
                state.SkipWithError("the file was not written");
                break;
            }
        setFileBytes(state, QString::fromStdString(localPath));
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    compareWithFloor(name, floorName);
    // Both kinds of save are set against the same floor, so their ratios can be compared directly.
    compareWithFloor(saveName, floorName);
}

void registerRoundTrip(const QString &input, const QString &output, int entries)
{
    const std::string name = "roundtrip/" + sizeName(entries);
    const std::string floorName = "floor/roundtrip/" + sizeName(entries);
    benchmark::RegisterBenchmark(name.c_str(), [input, output](benchmark::State &state) {
        StatusText status;
        for (auto _ : state) {
            ParticleTable table;
            Row rowBuffer{};
            // No FileFacts are passed here, unlike in registerReading, so this time need not equal
            // the sum of the separate read and write benchmarks.
            if (Datei_oeffnen(table, rowBuffer, input, status).failed || !writeParticleFile(table, output, status)) {
                state.SkipWithError("the round trip failed");
                break;
            }
        }
        setFileBytes(state, input);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(floorName.c_str(), [input, output](benchmark::State &state) {
        // The floor's write needs values in memory; it takes them from a read
        // done once, which only makes the floor faster.
        ParticleTable table;
        Row rowBuffer{};
        // The lambda is called on the spot and hands over the whole file, or an empty array if it
        // does not open.
        readParticleText(table, rowBuffer, [&] {
            QFile file(input);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }());
        const std::string localInput = input.toStdString();
        const std::string localOutput = output.toStdString() + ".floor";
        for (auto _ : state) {
            benchmark::DoNotOptimize(floorRead(localInput));
            if (!floorWrite(table, localOutput)) {
                state.SkipWithError("the file was not written");
                break;
            }
        }
        setFileBytes(state, input);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    compareWithFloor(name, floorName);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties a file that already exists, so no tail of an earlier, longer one remains.
    // A short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A dictionary as the preview reads it: 100 textures of 64 × 64 in one
// layout, with random pixels, so that every block takes its own branch.
QByteArray sampleDictionary(uint32_t rasterFormat, int compression, int levelBytes, int paletteEntries)
{
    // The fixed seed gives the same bytes on every run, which keeps results comparable between
    // runs.
    std::mt19937 random(28);
    QList<QByteArray> natives;
    for (int k = 0; k < 100; ++k) {
        txd::NativeTexture texture;
        texture.name = "texture" + QByteArray::number(k);
        texture.rasterFormat = rasterFormat;
        texture.compression = compression;
        texture.width = 64;
        texture.height = 64;
        // Four bytes for each palette entry: 256 entries make 1024 bytes, and 0 leaves the palette
        // empty for the layouts without one.
        texture.palette = QByteArray(4 * paletteEntries, '\x80');
        // May start uninitialised because the loop below sets every byte, each from the low eight
        // bits of one random number.
        QByteArray level(levelBytes, Qt::Uninitialized);
        for (char &byte : level)
            byte = char(random());
        texture.levels = {level};
        natives.append(txd::nativeSection(texture));
    }
    return txd::dictionary(natives);
}

void registerTextureDictionary(const QString &path, const std::string &layout)
{
    const std::string name = "txd/" + layout;
    benchmark::RegisterBenchmark(name.c_str(), [path](benchmark::State &state) {
        for (auto _ : state) {
            const TextureDictionary dictionary = loadTextureDictionary(path);
            // The 100 must match the number of textures sampleDictionary makes.
            if (!dictionary.error.isEmpty() || dictionary.textures.size() != 100) {
                state.SkipWithError("the dictionary did not read");
                break;
            }
            benchmark::DoNotOptimize(dictionary.textures.last().rgba.data());
        }
        setFileBytes(state, path);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

bool registerDataBenchmarks(DataInputs &inputs, const QString &folder)
{
    registerNumberForms();
    for (const int entries : kSizes) {
        // The reference stays valid while later sizes are appended, because a deque does not move
        // its elements when it grows at the end. registerWriting depends on this; a vector could
        // move the tables and leave its references dangling.
        const ParticleTable &table = inputs.tables.emplace_back(sampleTable(entries));
        const QString size = QString::number(entries);
        const QString writerPath = folder + "/writer_" + size + ".cfg";
        const QString handPath = folder + "/hand_" + size + ".cfg";
        if (!writeFile(writerPath, writerLayout(table)) || !writeFile(handPath, handLayout(table)))
            return false;
        inputs.writerFiles.push_back(writerPath);
        inputs.handFiles.push_back(handPath);
    }
    // One loop for each kind keeps its sizes next to each other in the output, as benchmarks run
    // in the order of their registration.
    for (size_t k = 0; k < std::size(kSizes); ++k) {
        registerReading(inputs.writerFiles[k], "writer/" + sizeName(kSizes[k]));
        registerReading(inputs.handFiles[k], "hand/" + sizeName(kSizes[k]));
    }
    for (size_t k = 0; k < std::size(kSizes); ++k)
        registerGameCheck(inputs.handFiles[k], sizeName(kSizes[k]));
    // The game's own kind of values, with a finding here and there rather than
    // the random values' nineteen an entry.
    const QString gameLike = folder + "/gamelike_100000.cfg";
    if (!writeFile(gameLike, gameLikeLayout(100'000)))
        return false;
    registerGameCheck(gameLike, "gamelike/100000");
    for (size_t k = 0; k < std::size(kSizes); ++k)
        registerWriting(inputs.tables[k], folder + "/written_" + QString::number(kSizes[k]) + ".cfg", kSizes[k]);
    for (size_t k = 0; k < std::size(kSizes); ++k)
        registerRoundTrip(inputs.writerFiles[k], folder + "/roundtrip_" + QString::number(kSizes[k]) + ".cfg",
                          kSizes[k]);
    struct DictionaryLayout
    {
        const char *name;
        uint32_t rasterFormat;
        int compression;
        // Bytes of the single level, which must fit the 64 × 64 pixels that sampleDictionary sets.
        int levelBytes;
        int paletteEntries;
    };
    // For 4096 pixels, 8888 takes four bytes each, 16384 in all, and pal8 one index byte each,
    // 4096, plus its palette. The DXT layouts store 256 blocks of 4 × 4 pixels: at 8 bytes a block
    // dxt1 needs 2048, at 16 bytes dxt3 needs 4096.
    const DictionaryLayout layouts[] = {
        {"8888", txd::kFormat8888, 0, 64 * 64 * 4, 0},
        {"pal8", txd::kPal8 | txd::kFormat8888, 0, 64 * 64, 256},
        {"dxt1", txd::kFormat1555, 1, 64 * 64 / 2, 0},
        {"dxt3", txd::kFormat4444, 3, 64 * 64, 0},
    };
    for (const DictionaryLayout &layout : layouts) {
        const QString path = folder + "/particle_" + layout.name + ".txd";
        if (!writeFile(path, sampleDictionary(layout.rasterFormat, layout.compression, layout.levelBytes,
                                              layout.paletteEntries)))
            return false;
        registerTextureDictionary(path, layout.name);
    }
    return true;
}

} // namespace morvella::bench
