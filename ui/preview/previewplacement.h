#pragma once

#include <QRect>

namespace morvella {

// Where the preview's frame goes when it first opens, in screen
// coordinates: wholly within `screen` (the room the desktop leaves free),
// beside `main`, the editor's frame, where there is room to its right, its
// left, below or above it, in that order; else where it covers the least of
// `fields`, the editor's fields. A `frame` larger than the screen is made to fit.
QRect previewPlacement(const QRect &screen, const QRect &main, const QRect &fields, QSize frame);

} // namespace morvella
