#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QRect>

class QPainter;

namespace morvella {

// How the window marks what it tells about a value: the game check's corner
// triangle (on a field, in the name list and in the findings window), the
// tint of a changed value and the colour of a value out of its range. One
// place, so that the three views draw the same marks.
class MarkPainter
{
public:
    // A corner triangle in `box`, as spreadsheets mark a cell with a note; `level` is a Level.
    static void paintCorner(QPainter &painter, const QRect &box, int level);
    // The triangle as an icon for item views; none for a note, which is not marked.
    static QIcon icon(int level);
    // Where the triangle goes on a field of `size`: inside its frame, clear of
    // its text, which starts at the left.
    static QRect cornerOf(const QSize &size);

    // The comparison's mark, a blue triangle in the other corner of `box`
    // than the game check's: filled where the value or entry differs from
    // the other file, hollow for an entry the other file has not.
    static void paintDifference(QPainter &painter, const QRect &box, bool filled);
    // Where it goes on a field of `size`: below the game check's triangle.
    static QRect differenceOf(const QSize &size);
    // The name list's icon of an entry: the game check's triangle at `level`
    // and the comparison's beside it, either or both; none for neither.
    // `difference`: 0 none, 1 differing values, 2 only in this file.
    static QIcon entryIcon(int level, int difference);

    // The background of a changed field: the field's own, drawn a little
    // toward the selection colour, so that it shows in light and dark palettes alike.
    static QColor changedTint(const QPalette &palette);
    // The text of a value out of its range: a red that reads on the palette's base.
    static QColor outOfRangeText(const QPalette &palette);
};

} // namespace morvella
