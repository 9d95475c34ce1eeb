#pragma once

#include <array>

namespace morvella {

inline constexpr int kColumnCount = 40;

// Every value that passes through a field must lie within this bound,
// whatever narrower range its column has.
inline constexpr double kGeneralBound = 20000.0;

struct Column
{
    const char *group;   // caption of the frame that holds the field
    const char *caption; // caption of the label beside the field
    double min;          // accepted range, both ends included
    double max;
};

// Column k is the (k+1)-th number after the name on a line of the particle file.
extern const std::array<Column, kColumnCount> kColumns;

// The flags column is one number; these texts explain its bits beside the field.
extern const std::array<const char *, 3> kFlagLegend;

} // namespace morvella
