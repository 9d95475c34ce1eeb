#include "previewplacement.h"

#include <QList>

#include <algorithm>
#include <cstdint>

namespace morvella {

namespace {

// `rect` moved the least way into `screen`, which it fits.
QRect within(QRect rect, const QRect &screen)
{
    rect.moveLeft(std::clamp(rect.left(), screen.left(), screen.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), screen.top(), screen.bottom() - rect.height() + 1));
    return rect;
}

int64_t area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : int64_t(rect.width()) * rect.height();
}

} // namespace

QRect previewPlacement(const QRect &screen, const QRect &main, const QRect &fields, QSize frame)
{
    frame = frame.boundedTo(screen.size());
    const int w = frame.width(), h = frame.height();
    // Beside each side of the editor, level with its top or its left edge.
    const QList<QRect> beside = {
        QRect(main.right() + 1, main.top(), w, h),
        QRect(main.left() - w, main.top(), w, h),
        QRect(main.left(), main.bottom() + 1, w, h),
        QRect(main.left(), main.top() - h, w, h),
    };
    for (const QRect &place : beside)
        if (screen.contains(place))
            return place;
    // No side has room: of the places moved onto the screen, and the
    // screen's corners, the one that covers the least of the fields, then of the editor.
    QList<QRect> places;
    for (const QRect &place : beside)
        places.append(within(place, screen));
    for (const QPoint corner : {screen.topRight(), screen.bottomRight(), screen.topLeft(), screen.bottomLeft()})
        places.append(within(QRect(corner - QPoint(w / 2, h / 2), frame), screen));
    const auto cost = [&](const QRect &place) {
        return std::pair(area(place & fields), area(place & main));
    };
    return *std::min_element(places.cbegin(), places.cend(),
                             [&](const QRect &a, const QRect &b) { return cost(a) < cost(b); });
}

} // namespace morvella
