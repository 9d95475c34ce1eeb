#pragma once

#include "particletable.h"

#include <string>

// The least work any editor must do on the same file, measured in the same run
// so that every figure can be given as a ratio to it.
namespace morvella::bench {

// Reads the file's bytes and converts each number token with std::from_chars.
// Returns the sum of the values, so that nothing can be left out.
double floorRead(const std::string &path);

// Formats every value with std::to_chars to 15 significant digits into one
// buffer, with the names and one separator per value, and writes it at once.
bool floorWrite(const ParticleTable &table, const std::string &path);

} // namespace morvella::bench
