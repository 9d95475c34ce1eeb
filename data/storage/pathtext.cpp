/*
 * Strips blanks and one pair of quotes from a typed path, then turns a local file: URL into a
 * native path.
 */
#include "pathtext.h"

#include <QDir>
#include <QUrl>

namespace morvella {

namespace {

bool enclosedIn(const QString &text, QChar quote)
{
    // A lone quote mark both starts and ends itself; without the length check, sliced would get a
    // count of -1.
    return text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote);
}

} // namespace

QString usablePath(const QString &typed)
{
    QString path = typed.trimmed();
    if (enclosedIn(path, QLatin1Char('"'))) {
        path = path.sliced(1, path.size() - 2).trimmed();
    } else if (enclosedIn(path, QLatin1Char('\''))) {
        // Shells write an apostrophe within single quotes as '\'', so 'it'\''s' gives it's.
        path = path.sliced(1, path.size() - 2).replace(QLatin1String("'\\''"), QLatin1String("'")).trimmed();
    }
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        if (const QUrl url(path); url.isValid() && url.isLocalFile())
            path = QDir::toNativeSeparators(url.toLocalFile());
    }
    return path;
}

} // namespace morvella
