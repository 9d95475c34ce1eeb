/*
 * Generates the particle tables and file texts that the benchmarks work on. One value generator
 * feeds both the bare value list and the random table; two functions then turn a table into text,
 * one through the editor's own writer and one with irregular blanks and comment lines. The last
 * builds its text directly from the game's column rules, without a table. Each random generator
 * starts from its own constant seed, so a change in one function leaves the draws of the others as
 * they were.
 */
#include "inputs.h"

#include "gamecheck.h"
#include "numberforms.h"
#include "particlefile.h"

#include <random>

namespace morvella::bench {

namespace {

double sampleValue(std::mt19937 &random)
{
    // Of 20 kinds, 10 are whole numbers from 0 to 255, 7 are short decimals, 2 are tiny rates and
    // 1 is a quotient.
    const unsigned kind = random() % 20;
    if (kind < 10) // colours, frames, flags
        return double(random() % 256);
    if (kind < 17) { // short decimals, as people type them
        const int decimals = 1 + int(random() % 3);
        double scale = 1;
        for (int k = 0; k < decimals; ++k)
            scale *= 10;
        // A draw of 1234 with 2 decimals gives 12.34, and about one in four becomes negative.
        const double magnitude = double(random() % 2000) / scale;
        return random() % 4 == 0 ? -magnitude : magnitude;
    }
    if (kind < 19) // tiny rates in exponent form, such as 2.5E-05
        return double(1 + random() % 99) / 1e6;
    // Computed by an edit: the shortest exact form has 16 or 17 digits.
    return double(1 + random() % 1000) / double(3 + random() % 97);
}

} // namespace

std::vector<double> sampleValues(int count)
{
    std::mt19937 random(1);
    std::vector<double> values(size_t(count), 0.0);
    for (double &value : values)
        value = sampleValue(random);
    return values;
}

ParticleTable sampleTable(int entries)
{
    std::mt19937 random(2);
    ParticleTable table;
    Row row{};
    for (int entry = 0; entry < entries; ++entry) {
        QByteArray name = "PART_" + QByteArray::number(entry);
        name.truncate(3 + int(random() % 21));
        // The bound is drawn anew at each check, so a name may stop growing early. It is at most
        // 23, so a name of 22 can gain one more letter and a name of 23 none.
        while (name.size() < 3 + qsizetype(random() % 21))
            name.append(char('A' + random() % 26));
        for (double &value : row)
            value = sampleValue(random);
        table.Neuer_Eintrag(name, row);
    }
    return table;
}

QByteArray writerLayout(const ParticleTable &table)
{
    return particleText(table);
}

QByteArray handLayout(const ParticleTable &table)
{
    std::mt19937 random(3);
    static const char *const kRuns[] = {" ", "\t", "  ", " \t", "\t\t", "   \t ", "\t  "};
    const auto run = [&random] { return kRuns[random() % std::size(kRuns)]; };

    QByteArray text = "; particle types, typed by hand\r\n;\r\n";
    // Slots count from 1, so the last entry is at entryCount() itself.
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        if (random() % 4 == 0)
            text += "; ---- next group ----\r\n";
        if (random() % 3 == 0)
            text += run();
        text += table.name(slot).toByteArray();
        // A line that stops early leaves its later columns 0.
        const int numbers = random() % 5 == 0 ? 20 + int(random() % 20) : kColumnCount;
        for (int column = 0; column < numbers; ++column) {
            text += run();
            text += setdata(table.value(slot, column));
        }
        text += "\r\n";
    }
    text += ";the end\r\n";
    return text;
}

QByteArray gameLikeLayout(int entries)
{
    std::mt19937 random(4);
    QByteArray text = ";\tparticle types, one a line\r\n;\r\n";
    for (int entry = 0; entry < entries; ++entry) {
        const Game &game = viceCity();
        // With 83 known types, entry 82 takes the last game name and entry 83 becomes "MOD_83".
        text += entry < game.typeCount() ? QByteArray(game.types()[size_t(entry)].name) : "MOD_" + QByteArray::number(entry);
        Row row{};
        for (int column = 0; column < kColumnCount; ++column) {
            double value = 0;
            // The fade amounts look back at row[column - 1], so each fade time must sit in the
            // column just before its amount and be filled first. A time of 4 gives an amount from
            // 4 to 40 in steps of 4; a time of 0 allows any whole amount from 0 to 100.
            if (column == index(Col::Flags))
                value = 4 + 64 * (random() % 2);
            else if (column == index(Col::Drag))
                value = 90;
            else if (column == index(Col::AlphaStart))
                value = 255;
            else if (column == index(Col::FirstFrame) || column == index(Col::LastFrame))
                value = 0;
            else if (column == index(Col::ColourVariation))
                value = 0; // the colour fade below would lose it
            else if (column == index(Col::FadeToBlackTime) || column == index(Col::AlphaFadeTime))
                value = double(random() % 11);
            else if (column == index(Col::FadeToBlackAmount) || column == index(Col::AlphaFadeAmount))
                // At least its time, or the game fades nothing.
                value = row[size_t(column - 1)] == 0 ? double(random() % 101)
                                                     : row[size_t(column - 1)] * double(1 + random() % 10);
            else if (game.columnInfo(Col(column)).read == GameRead::Whole)
                value = double(random() % 101);
            else
                value = double(random() % 2000) / (random() % 2 ? 100 : 1000);
            row[size_t(column)] = value;
            text += '\t' + setdata(value);
        }
        text += "\r\n";
    }
    return text + ";the end\r\n";
}

} // namespace morvella::bench
