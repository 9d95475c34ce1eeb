#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace morvella {

// Particle files are Windows-1252; names are kept as bytes and decoded only to be shown.
QString fromWindows1252(QByteArrayView bytes);
// Text as the file's bytes, for a name typed or pasted; a character that
// Windows-1252 lacks becomes "?", which no name of the game holds.
QByteArray toWindows1252(QStringView text);

} // namespace morvella
