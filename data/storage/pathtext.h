#pragma once

#include <QString>

namespace morvella {

// The path in `typed` as people paste it: without the blanks and line ends
// around it, and without one pair of double quotes around it (Explorer's
// "Als Pfad kopieren" adds them). A file name cannot hold '"' on Windows,
// and no particle file's path ends in a blank, while a path with one would
// make a second file beside the real one.
QString usablePath(const QString &typed);

} // namespace morvella
