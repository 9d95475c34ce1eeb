#pragma once

#include <QByteArrayView>
#include <QString>

namespace morvella {

// Particle files are Windows-1252; names are kept as bytes and decoded only to be shown.
QString fromWindows1252(QByteArrayView bytes);

} // namespace morvella
