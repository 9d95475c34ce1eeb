#pragma once

#include "particletable.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace morvella::bench {

// The generated tables and files, one per size; they live as long as the run.
struct DataInputs
{
    std::deque<ParticleTable> tables;
    QStringList writerFiles;
    QStringList handFiles;
};

// Writes the input files into `folder` and registers the number form, read,
// write and round-trip benchmarks with their floors, and those of the texture dictionaries.
bool registerDataBenchmarks(DataInputs &inputs, const QString &folder);

} // namespace morvella::bench
