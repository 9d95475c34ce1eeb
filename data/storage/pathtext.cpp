#include "pathtext.h"

namespace morvella {

QString usablePath(const QString &typed)
{
    QString path = typed.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.sliced(1, path.size() - 2).trimmed();
    return path;
}

} // namespace morvella
