/*
 * Holds the positions of the controls in twips and turns them into pixels. fittingScale() tries
 * its scales through toPixels(), so the rounding that decides the fit is the one used for drawing.
 * placeOnScreen() works on pixels alone. The tables are tied together by position: a field's index
 * is its column, its frame number counts from 1 into kFrames, and kTabOrder lists column indexes.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace morvella::layout {

// Each number is rounded by itself, so a right edge can be a pixel off its exact place: left 120
// and width 2295 at scale 0.8 give 6 + 122 = 128, while the edge at 2415 would round to 129.
QRect toPixels(const Twips &rect, double scale)
{
    constexpr double kTwipsPerPixel = 15;
    const auto px = [scale](int twips) { return int(std::lround(twips * scale / kTwipsPerPixel)); };
    return QRect(px(rect.left), px(rect.top), px(rect.width), px(rect.height));
}

int toPixels(int fontPixels, double scale)
{
    return std::max(1, int(std::lround(fontPixels * scale)));
}

double fittingScale(const QSize &fixed, const QRect &available)
{
    // Either side can come out negative on a tiny screen; the ratio below is then negative too,
    // the loop is skipped and the lower limit is returned.
    const QSize room = available.size() - fixed;
    // 679 × 656 pixels at scale 1.
    const QSize drawn = toPixels(kMainClient).size();
    if (room.width() >= drawn.width() && room.height() >= drawn.height())
        return 1;
    // In steps of a thousandth, the first whose rounded pixels fit.
    double scale = std::floor(1000 * std::min(double(room.width()) / drawn.width(),
                                              double(room.height()) / drawn.height())) / 1000;
    // Rounding the ratio down keeps it from overshooting: room for 568 of the 656 rows, with width
    // to spare, gives 0.865, which draws 567 and fits at once.
    while (scale > 0.1) {
        const QSize client = toPixels(kMainClient, scale).size();
        if (client.width() <= room.width() && client.height() <= room.height())
            break;
        scale -= 0.001;
    }
    // At this limit the window may still be larger than the room.
    return std::max(scale, 0.1);
}

QPoint placeOnScreen(const QSize &frame, const QRect &available)
{
    // Half the spare room goes before the window: 600 in a room of 1000 starts 200 in. With 1200
    // the spare is negative, and it starts at the edge.
    const auto place = [](int start, int room, int size) { return start + std::max(0, (room - size) / 2); };
    return QPoint(place(available.left(), available.width(), frame.width()),
                  place(available.top(), available.height(), frame.height()));
}

// Fields and swatches refer to these rows by number, so a row put in between would move the
// controls of the later frames.
const std::array<Twips, kFrameCount> kFrames = {{
    {120, 600, 2295, 1455},   // Render Coluring
    {120, 2160, 2295, 735},   // Color Variation
    {120, 3000, 2295, 1575},  // Fade Destination Color
    {120, 4680, 2295, 735},   // Color Fade Time
    {2520, 3960, 3735, 1215}, // Radius
    {2520, 600, 3735, 1695},  // Color "Fade-to-Black" Options
    {2520, 2400, 3735, 1455}, // Fade Alpha Options
    {3720, 7200, 6375, 1455}, // "Z Rotation" options
    {6360, 2400, 3735, 1455}, // Animations
    {120, 5520, 3735, 1575},  // Motion
    {6360, 3960, 3735, 735},  // Particles
    {120, 7200, 3495, 2535},  // Errors
    {6360, 600, 3735, 1815},  // Quality
    {3960, 5280, 6135, 1815}, // Flags
}};

// The row's place decides the column, not the number in the label's name: column 1 has
// "Label1(2)". Column 3 lies at 840, 240 in frame 2, which itself starts at 120, 2160, so it
// stands at 960, 2400 in the window.
const std::array<Field, kColumnCount> kFields = {{
    {1, 840, 240, {"Label1(0)", {240, 300, 495, 255}}, false},
    {1, 840, 600, {"Label1(2)", {120, 660, 615, 255}}, false},
    {1, 840, 960, {"Label1(1)", {240, 1020, 495, 255}}, false},
    {2, 840, 240, {"Label1(3)", {240, 300, 495, 255}}, false},
    {3, 840, 240, {"Label1(4)", {240, 300, 495, 255}}, false},
    {3, 840, 600, {"Label1(6)", {240, 660, 495, 255}}, false},
    {3, 840, 960, {"Label1(5)", {240, 1020, 495, 255}}, false},
    {4, 840, 240, {"Label1(7)", {240, 265, 495, 255}}, false},
    {5, 2280, 240, {"Label1(9)", {1080, 300, 1095, 375}}, false},
    {5, 2280, 600, {"Label1(8)", {960, 660, 1215, 255}}, false},
    {6, 2280, 240, {"Label1(10)", {720, 300, 1455, 255}}, false},
    {6, 2280, 720, {"Label1(12)", {120, 600, 2055, 495}}, false},
    {6, 2280, 1080, {"Label1(11)", {840, 1150, 1335, 255}}, false},
    {7, 2280, 240, {"Label1(13)", {1080, 240, 1095, 255}}, false},
    {7, 2280, 600, {"Label1(15)", {1080, 660, 1095, 255}}, false},
    {7, 2280, 960, {"Label1(14)", {1080, 1020, 1095, 255}}, false},
    {8, 1680, 240, {"Label1(16)", {600, 300, 975, 255}}, false},
    {8, 1680, 600, {"Label1(18)", {480, 660, 1095, 255}}, false},
    {8, 1680, 960, {"Label1(17)", {120, 1020, 1455, 255}}, false},
    {8, 4800, 240, {"Label1(19)", {3000, 300, 1695, 255}}, false},
    {8, 4800, 600, {"Label1(21)", {3000, 660, 1695, 255}}, false},
    {8, 4800, 960, {"Label1(20)", {3000, 1020, 1695, 255}}, false},
    {9, 2280, 240, {"Label1(22)", {480, 300, 1695, 255}}, false},
    {9, 2280, 600, {"Label1(24)", {480, 660, 1695, 255}}, false},
    {9, 2280, 960, {"Label1(23)", {480, 1020, 1695, 255}}, false},
    {10, 2280, 240, {"Label1(25)", {720, 300, 1455, 255}}, false},
    {10, 2280, 600, {"Label1(27)", {240, 660, 1935, 255}}, false},
    {10, 2280, 960, {"Label1(26)", {120, 1020, 2055, 255}}, false},
    {11, 2280, 240, {"Label1(28)", {120, 300, 2055, 255}}, false},
    {12, 2040, 240, {"Label1(29)", {120, 300, 1695, 255}}, false},
    {12, 2040, 600, {"Label1(31)", {120, 660, 1695, 255}}, false},
    // Each of these four captions keeps its label's left edge and width on the row of its column's field.
    {12, 2040, 960, {"Label1(30)", {120, 1020, 1695, 255}}, false},
    {12, 2040, 1320, {"Label1(32)", {360, 1380, 1455, 255}}, false},
    {12, 2040, 1680, {"Label1(34)", {120, 1740, 1695, 255}}, false},
    {12, 2040, 2040, {"Label1(33)", {120, 2100, 1695, 255}}, false},
    {13, 2280, 240, {"Label1(35)", {120, 300, 2055, 255}}, false},
    {13, 2280, 600, {"Label1(37)", {120, 660, 2055, 255}}, false},
    {13, 2280, 960, {"Label1(36)", {1080, 1020, 1095, 255}}, false},
    {13, 2280, 1320, {"Label1(38)", {480, 1380, 1695, 255}}, false},
    {14, 720, 240, {"Label5", {120, 300, 615, 255}}, true},
}};

// Each column stands here exactly once. A row left out would still compile: the array's end would
// be filled with 0, naming column 0 twice.
const std::array<int, kColumnCount> kTabOrder = {
    0,  1,  2,                  // Render Coluring
    3,                          // Color Variation
    4,  5,  6,                  // Fade Destination Color
    7,                          // Color Fade Time
    25, 26, 27,                 // Motion
    29, 30, 31, 32, 33, 34,     // Errors
    10, 11, 12,                 // Color "Fade-to-Black" Options
    13, 14, 15,                 // Fade Alpha Options
    8,  9,                      // Radius
    39,                         // Flags
    16, 17, 18, 19, 20, 21,     // "Z Rotation" options
    35, 36, 37, 38,             // Quality
    22, 23, 24,                 // Animations
    28,                         // Particles
};

// FlagBoxes pairs these by index with the legend's texts and divides their heights into rows, so a
// lower rectangle can shrink the check boxes of all three columns.
const std::array<Control, 3> kLegendLabels = {{
    {"Label2", {120, 720, 1455, 855}},
    {"Label3", {1920, 720, 1575, 975}},
    {"Label4", {3720, 720, 2295, 855}},
}};

// Each line runs in the gap between two columns: the first column ends at 1575 and the second
// starts at 1920, with the line at 1800.
const std::array<VerticalLine, 2> kLegendLines = {{
    {"Line1(0)", 1800, 720, 1680},
    {"Line1(1)", 3600, 720, 1680},
}};

// From 240 down 1095 twips ends at 1335, level with the bottom of the third field at 960 + 375.
const std::array<ColourSwatch, 2> kColourSwatches = {{
    {"Farbe", 1, Col::ColourR, true, {120, 240, 300, 1095}},
    {"Zielfarbe", 3, Col::FadeColourR, false, {120, 240, 300, 1095}},
}};

} // namespace morvella::layout
