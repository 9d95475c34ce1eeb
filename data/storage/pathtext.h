#pragma once

#include <QString>

namespace morvella {

// The path in `typed` as people paste it: without the blanks and line ends
// around it; without one pair of double quotes around it (Explorer's "Als
// Pfad kopieren" adds them) or of single quotes (a shell's quoting, as Linux
// file managers and terminals give a path, with '\'' for a quote inside); and
// a file URL (file:///…, as a file manager copies a file) as the path it
// names, percent-escapes decoded, in the system's separators. A file name
// cannot hold '"' on Windows, and no particle file's path ends in a blank,
// while a path with one would make a second file beside the real one.
QString usablePath(const QString &typed);

} // namespace morvella
