/*
 * Draws the small triangles that mark findings and differences, and picks the colours for changed
 * and out-of-range values. The two paint methods draw into a box the caller gives, with the
 * painter's state restored afterwards; the icon methods run them on transparent pixmaps, and two
 * more work out the boxes for a field. No state is kept but two cached icons.
 */
#include "markpainter.h"

#include "gamecheck.h"

#include <QPainter>
#include <QPixmap>

namespace morvella {

namespace {

// Amber for a warning, crimson for an error: both stand out on a light and a
// dark field, and a dark outline keeps them apart from either.
QColor levelColour(int level)
{
    // Every level but Error comes out amber, so callers must sort out unmarked levels first, as
    // icon() and entryIcon() do.
    return level == int(Level::Error) ? QColor(0xd0, 0x10, 0x50) : QColor(0xf0, 0xa0, 0x00);
}

} // namespace

void MarkPainter::paintCorner(QPainter &painter, const QRect &box, int level)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(levelColour(level));
    painter.drawPolygon(QPolygon({box.topLeft(), box.topRight(), box.bottomRight()}));
    painter.restore();
}

QIcon MarkPainter::icon(int level)
{
    static const auto drawn = [](Level of) {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintCorner(painter, QRect(1, 1, 10, 10), int(of));
        return QIcon(pixmap);
    };
    // Drawn once, at the first call, since a QPixmap needs the running application.
    static const QIcon warning = drawn(Level::Warning), error = drawn(Level::Error);
    return level == int(Level::Error) ? error : level == int(Level::Warning) ? warning : QIcon();
}

void MarkPainter::paintDifference(QPainter &painter, const QRect &box, bool filled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x18, 0x60, 0xe0);
    painter.setPen(QPen(filled ? QColor(0x10, 0x20, 0x50) : blue, filled ? 1 : 1.5));
    painter.setBrush(filled ? QBrush(blue) : QBrush(Qt::NoBrush));
    painter.drawPolygon(QPolygon({box.bottomLeft(), box.topRight(), box.bottomRight()}));
    painter.restore();
}

QRect MarkPainter::differenceOf(const QSize &size)
{
    // At height 24 this covers rows 12 to 22, just under the 1 to 11 of cornerOf().
    return QRect(size.width() - 12, size.height() - 12, 11, 11);
}

QIcon MarkPainter::entryIcon(int level, int difference)
{
    const bool finding = level == int(Level::Error) || level == int(Level::Warning);
    if (difference == 0)
        return icon(level);
    QPixmap pixmap(finding ? 24 : 12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (finding)
        paintCorner(painter, QRect(1, 1, 10, 10), level);
    // Beside a finding the mark starts at 13, in the right half of the 24 pixels; alone it starts
    // at 1.
    paintDifference(painter, QRect(finding ? 13 : 1, 1, 10, 10), difference == 1);
    return QIcon(pixmap);
}

QRect MarkPainter::cornerOf(const QSize &size)
{
    // At width 100 this covers columns 88 to 98, leaving the last one to the frame.
    return QRect(size.width() - 12, 1, 11, 11);
}

QColor MarkPainter::changedTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base), highlight = palette.color(QPalette::Highlight);
    // Base 1.0 and highlight 0.2 give 0.76.
    const auto mix = [](float a, float b) { return a * 0.7f + b * 0.3f; };
    return QColor::fromRgbF(mix(base.redF(), highlight.redF()), mix(base.greenF(), highlight.greenF()),
                            mix(base.blueF(), highlight.blueF()));
}

QColor MarkPainter::outOfRangeText(const QPalette &palette)
{
    // Lightness runs from 0 to 255; exactly 128 counts as dark.
    const bool light = palette.color(QPalette::Base).lightness() > 128;
    return light ? QColor(0xc0, 0, 0) : QColor(0xff, 0x70, 0x70);
}

} // namespace morvella
