#pragma once

#include "columns.h"

#include <QMargins>
#include <QRect>

#include <array>

// Where every control of the two windows stands. Positions are in twips, as
// the layout was drawn; toPixels() is the one place that turns them into
// pixels. A control inside a frame is placed relative to the frame.
namespace morvella::layout {

struct Twips
{
    int left, top, width, height;
};

// 15 twips are one pixel at 96 dots per inch, times `scale`, which is 1 but
// on a screen too small for the window as drawn (see fittingScale); Qt's
// device pixel ratio scales the rest.
QRect toPixels(const Twips &rect, double scale = 1);
// A font's pixel size shrunk by the same factor, so that captions stay in their labels.
int toPixels(int fontPixels, double scale);

// What a window manager's title bar and borders take, as far as can be told
// before the window is shown: generous, so that a window sized by it fits.
inline constexpr QMargins kFrameEstimate = {4, 32, 4, 4};

// The factor that the main window's twips are drawn at, so that the window,
// with `fixed` added (its menu bar and frame, which keep their size), fits
// the free area `available`: 1 where it fits as drawn, less where not.
double fittingScale(const QSize &fixed, const QRect &available);

// Where a window of `frame` size goes on a screen whose free area is
// `available`: centred, but never with its top-left corner off that area, so
// that a window larger than the screen keeps its title bar and menu in reach.
QPoint placeOnScreen(const QSize &frame, const QRect &available);

inline constexpr Twips kMainClient = {0, 0, 10185, 9840};
inline constexpr Twips kInfoWindow = {0, 0, 6375, 2535};

struct Control
{
    const char *name;
    Twips rect;
};

inline constexpr Control kNameList = {"Nameindex", {120, 120, 3135, 315}};
inline constexpr Control kPathBox = {"Pfad", {3360, 120, 6375, 285}};
inline constexpr Control kGoButton = {"Command3", {9720, 120, 375, 300}};
// The game of the loaded file, in the free place between the frames "Particles" and "Flags".
inline constexpr Control kGameLabel = {"Spiel", {6360, 4800, 3735, 375}};

inline constexpr int kFrameCount = 14;
// Frame k + 1; its caption is the group of the columns it holds.
extern const std::array<Twips, kFrameCount> kFrames;

inline constexpr int kFieldWidth = 1215;
inline constexpr int kFieldHeight = 375;

struct Field
{
    int frame;        // 1 to 14
    int left, top;    // the field, kFieldWidth × kFieldHeight
    Control label;    // beside it, with the column's caption
    bool leftAligned; // captions are right-aligned towards their field but for the flags value
};

// Indexed by column.
extern const std::array<Field, kColumnCount> kFields;

// The order Tab takes through the fields, as the window reads: after the path
// box, "Go" and the name list, frame by frame down the left column of frames,
// then down the middle one (with the two wide frames below it), then down the
// right one; top to bottom within a frame, its left half first.
extern const std::array<int, kColumnCount> kTabOrder;

// The flags frame also holds the legend of the flag bits, in three columns
// separated by two vertical lines; each line of it is the check box of its bit.
inline constexpr int kFlagsFrame = 14;
extern const std::array<Control, 3> kLegendLabels;

// Right of the flags value: the bits of it that the game does not know, where there are any.
inline constexpr Control kUnknownFlags = {"weitereBits", {2040, 240, 3975, 435}};

struct VerticalLine
{
    const char *name;
    int x, top, bottom;
};
extern const std::array<VerticalLine, 2> kLegendLines;

// In the free left edge of the frames of the two colours, beside their three
// fields: the colour they make; the start colour also as the game draws it,
// scaled by the start intensity.
struct ColourSwatch
{
    const char *name;
    int frame;
    Col first; // the red column; green and blue follow it
    bool drawn;
    Twips rect;
};
extern const std::array<ColourSwatch, 2> kColourSwatches;

} // namespace morvella::layout
