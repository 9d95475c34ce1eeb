#pragma once

#include "particletable.h"

#include <QByteArray>

#include <vector>

// The benchmark makes its own particle files, so every run reads the same
// bytes without shipping large files.
namespace morvella::bench {

inline constexpr int kSizes[] = {100, 10'000, 100'000};

// Values as a real particle table holds them: mostly colours, frame counts and
// short decimals, now and then a value an edit computed (such as 1/3), whose
// shortest form has more than 15 digits.
std::vector<double> sampleValues(int count);

// A table of `entries` entries with names of 3 to 23 characters.
ParticleTable sampleTable(int entries);

// The file as the editor writes it.
QByteArray writerLayout(const ParticleTable &table);

// The same entries as a person might have typed them: runs of spaces and tabs
// mixed, comment lines between entries, and some lines that stop before the
// 40th number.
QByteArray handLayout(const ParticleTable &table);

// A file of `entries` lines with values of the kinds the game's own file has:
// whole numbers where the game reads whole numbers, short decimals elsewhere,
// flags that exist. The first 83 lines carry the game's type names.
QByteArray gameLikeLayout(int entries);

} // namespace morvella::bench
