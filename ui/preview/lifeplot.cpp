/*
 * Paints a particle's life as five rows above one shared time axis. setBand only stores the band
 * and asks for a repaint; paintEvent then works out the whole layout anew from the widget's size
 * and the band's frames. Times become x positions through one common scale, so rows, colour strip,
 * life marks and axis line up. The band is not copied: it must outlive its use here, and a change
 * to its contents shows only after another repaint.
 */
#include "lifeplot.h"

#include <QPainter>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace morvella {

namespace {

// Pixels kept free left of the rows for captions and below them for the time labels.
constexpr int kLabelWidth = 74;
constexpr int kAxisHeight = 20;
// Rows 0 to 2 and 4 are curves; row 3 is the colour strip, which is drawn separately. A new row
// needs this count and the row numbers in paintEvent changed together.
constexpr int kRows = 5;

// A round step for about `ticks` marks over `span`.
double tickStep(double span, int ticks)
{
    // For a span of 1200 and 4 ticks, raw is 300 and magnitude 100; 100 and 200 are too small, so
    // the step is 500.
    const double raw = span / std::max(ticks, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    // Reached only if rounding leaves raw just above ten times the magnitude.
    return 10 * magnitude;
}

// Whole numbers from 100 up, otherwise three significant digits with a decimal comma: 1500 gives
// "1500", 0.25 gives "0,25".
QString number(double value)
{
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return std::abs(value) >= 100 ? german.toString(value, 'f', 0) : german.toString(value, 'g', 3);
}

} // namespace

LifePlot::LifePlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vorschauVerlauf"));
    setAccessibleName(QStringLiteral("Verlauf über die Lebenszeit"));
    // At this size the rows share 178 by 176 pixels, about 35 pixels of height each.
    setMinimumSize(260, 200);
}

// Null is allowed and brings up the message instead of the plot.
void LifePlot::setBand(const LifeBand *band)
{
    m_band = band;
    update();
}

void LifePlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Cleared before the early return, so that no labels of an earlier band remain when there is
    // nothing to plot.
    m_timeLabels.clear();
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    if (!m_band || m_band->frames.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Kein Verlauf: das Teilchen wird nie gezeichnet."));
        return;
    }
    const LifeBand &band = *m_band;
    const auto &frames = band.frames;
    // The axis reaches the last frame or the longest life, whichever is later. The minimum of 1
    // keeps xOf from dividing by zero.
    const double endMs = std::max({frames.back().ms, band.spread.longestLifeMs, 1.0});
    const QRect area = rect().adjusted(kLabelWidth, 4, -8, -kAxisHeight);
    const double rowHeight = double(area.height()) / kRows;
    const auto xOf = [&](double ms) { return area.left() + ms / endMs * area.width(); };
    const QColor bandColour = palette().highlight().color().lighter(150);
    const QColor lineColour = palette().highlight().color().darker(120);
    const QColor mid = palette().mid().color();

    // One plotted row: the band from `low` to `high` and the sample's `value`, scaled to `top`.
    const auto plotRow = [&](int row, const QString &caption, double top,
                             const std::function<double(const LifeBand::Frame &)> &low,
                             const std::function<double(const LifeBand::Frame &)> &high,
                             const std::function<double(const ParticleState &)> &value) {
        // Four pixels stay free below each row's base line, so that a curve at its top does not
        // touch the row above.
        const double y0 = area.top() + row * rowHeight, y1 = y0 + rowHeight - 4;
        const double scale = top > 0 ? (y1 - y0) / top : 0;
        // Screen y grows downwards, so 0 lies on the base line y1 and `top` on y0; values beyond
        // that range are held at the edge.
        const auto yOf = [&](double v) { return y1 - std::clamp(v, 0.0, top) * scale; };
        painter.setPen(palette().text().color());
        painter.drawText(QRectF(2, y0, kLabelWidth - 6, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         caption + QLatin1Char('\n') + number(top));
        painter.setPen(mid);
        painter.drawLine(QPointF(area.left(), y1), QPointF(area.right(), y1));
        // The outline runs forward along the upper values and back along the lower ones, which
        // makes one closed shape to fill.
        QPainterPath path;
        for (size_t k = 0; k < frames.size(); ++k)
            k == 0 ? path.moveTo(xOf(frames[k].ms), yOf(high(frames[k])))
                   : path.lineTo(xOf(frames[k].ms), yOf(high(frames[k])));
        // The index is tested before it is lowered, so the unsigned count ends after 0 without
        // wrapping.
        for (size_t k = frames.size(); k-- > 0;)
            path.lineTo(xOf(frames[k].ms), yOf(low(frames[k])));
        path.closeSubpath();
        painter.fillPath(path, bandColour);
        QPainterPath line;
        // The sample has its own frames and times, so it is placed by its own `ms` and may end
        // before the band does.
        const auto &sample = band.sample.frames;
        for (size_t k = 0; k < sample.size(); ++k)
            k == 0 ? line.moveTo(xOf(sample[k].ms), yOf(value(sample[k])))
                   : line.lineTo(xOf(sample[k].ms), yOf(value(sample[k])));
        painter.setPen(QPen(lineColour, 1.5));
        painter.drawPath(line);
    };

    // Size and animation frame have no fixed upper limit like the 255 of intensity and alpha, so
    // their scales come from the band's highest values.
    float largest = 0;
    int highestFrame = 0;
    for (const LifeBand::Frame &f : frames) {
        largest = std::max(largest, f.largestSize);
        highestFrame = std::max(highestFrame, f.highestFrame);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    plotRow(0, QStringLiteral("Größe"), std::max(double(largest), 1e-3),
            [](const LifeBand::Frame &f) { return f.smallestSize; },
            [](const LifeBand::Frame &f) { return f.largestSize; }, [](const ParticleState &s) { return s.size; });
    plotRow(1, QStringLiteral("Intensität"), 255, [](const LifeBand::Frame &f) { return f.lowestIntensity; },
            [](const LifeBand::Frame &f) { return f.highestIntensity; },
            [](const ParticleState &s) { return s.intensity; });
    plotRow(2, QStringLiteral("Alpha"), 255, [](const LifeBand::Frame &f) { return f.lowestAlpha; },
            [](const LifeBand::Frame &f) { return f.highestAlpha; }, [](const ParticleState &s) { return s.alpha; });
    // At least 1, so a particle that stays on frame 0 runs along the base line of a valid scale.
    plotRow(4, QStringLiteral("Bild"), std::max(highestFrame, 1), [](const LifeBand::Frame &f) { return f.lowestFrame; },
            [](const LifeBand::Frame &f) { return f.highestFrame; }, [](const ParticleState &s) { return s.frame; });

    // The colour as the game draws it, intensity included, frame by frame.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double stripTop = area.top() + 3 * rowHeight;
    painter.setPen(palette().text().color());
    painter.drawText(QRectF(2, stripTop, kLabelWidth - 6, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Farbe"));
    const auto &sample = band.sample.frames;
    for (size_t k = 0; k < sample.size(); ++k) {
        const Rgba c = sample[k].drawn();
        const double x0 = xOf(sample[k].ms);
        // A colour holds until the next sample's time; the last one has no successor and gets one
        // pixel.
        const double x1 = k + 1 < sample.size() ? xOf(sample[k + 1].ms) : x0 + 1;
        // At least one pixel wide, so that samples closer together than a pixel still show.
        painter.fillRect(QRectF(x0, stripTop + 2, std::max(x1 - x0, 1.0), rowHeight - 8), QColor(c.r, c.g, c.b));
    }

    // The shortest and the longest life the draws allow.
    painter.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
    for (const double ms : {band.spread.shortestLifeMs, band.spread.longestLifeMs})
        if (ms > 0 && ms <= endMs)
            painter.drawLine(QPointF(xOf(ms), area.top()), QPointF(xOf(ms), area.bottom()));

    // The time axis.
    painter.setPen(palette().text().color());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // About one mark per 70 pixels: 278 pixels ask for 3 marks, and for 1000 ms that gives a step
    // of 500.
    const double step = tickStep(endMs, std::max(2, area.width() / 70));
    // The small allowance keeps the mark at the very end when the summed steps overshoot it by a
    // rounding error.
    for (double ms = 0; ms <= endMs + 1e-9; ms += step) {
        const double x = xOf(ms);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        // Centred under its mark, but a label near the right edge ends at it.
        const QString label = number(ms);
        const double width = painter.fontMetrics().horizontalAdvance(label) + 2;
        // With the widget's right edge at 359, a label 30 wide under x = 352 would start at 337
        // and is moved to 329.
        const double left = std::min(x - width / 2, double(rect().right()) - width);
        painter.drawText(QRectF(left, area.bottom() + 3, width, kAxisHeight - 3), Qt::AlignHCenter | Qt::AlignTop,
                         label);
        m_timeLabels.append(QRectF(left, area.bottom() + 3, width, kAxisHeight - 3));
    }
    painter.drawText(QRectF(0, area.bottom() + 3, kLabelWidth - 6, kAxisHeight - 3), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("ms"));
}

} // namespace morvella
