/*
 * Builds a check box for each bit named in the legend's texts and keeps the boxes in step with one
 * 32-bit number. showValue() is the way in: it stores the number and the game's known bits, then
 * sets help, enabling and ticks. A click runs through tick(), which emits the whole new number but
 * leaves m_flags as it is; a later showValue() brings the change back. m_boxes and m_bits run in
 * parallel, so index k means the same bit in both.
 */
#include "flagboxes.h"

#include "columns.h"
#include "fieldhelp.h"
#include "layout.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace morvella {

namespace {

// Converting a double outside the target's range to an unsigned integer is undefined in C++, so a
// value that is not finite, negative or above 32 bits counts as no flags.
std::uint32_t gameFlags(const Game &game, double value)
{
    const double flags = game.gameValue(Col::Flags, value);
    return std::isfinite(flags) && flags >= 0 && flags <= double(UINT32_MAX) ? std::uint32_t(flags) : 0;
}

// "512 + 16384"; a long run of bits, as -1 sets them all, by their sum.
QString bitList(std::uint32_t bits)
{
    QStringList parts;
    for (int k = 0; k < 32; ++k)
        if (bits & (std::uint32_t(1) << k))
            parts.append(QString::number(std::uint32_t(1) << k));
    // 7 gives "1 + 2 + 4"; 15 has four bits and stays "15".
    return parts.size() <= 3 ? parts.join(QStringLiteral(" + ")) : QString::number(bits);
}

} // namespace

FlagBoxes::FlagBoxes(QGroupBox *frame, double scale)
    : QObject(frame)
{
    // One row height for all three columns, as the legend's lines had one line height.
    int row = INT_MAX;
    QList<QStringList> lines;
    for (size_t k = 0; k < layout::kLegendLabels.size(); ++k) {
        lines.append(flagLegend()[k].split(QStringLiteral(", ")));
        // The integer division rounds down, so the lines of a column never need more than its
        // height, and the tightest column decides: 57 pixels for five lines would allow 11 each.
        row = std::min(row, layout::toPixels(layout::kLegendLabels[k].rect, scale).height() / int(lines.back().size()));
    }
    for (size_t k = 0; k < layout::kLegendLabels.size(); ++k) {
        // The column keeps the legend's place and name.
        auto *column = new QWidget(frame);
        column->setObjectName(layout::kLegendLabels[k].name);
        column->setGeometry(layout::toPixels(layout::kLegendLabels[k].rect, scale));
        // The style's indicator is taller than a line of the small print the window may need.
        column->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; } QCheckBox::indicator { width: %1px; height: %1px; }")
                                  .arg(std::max(row - 3, 6)));
        const QStringList &texts = lines[qsizetype(k)];
        for (qsizetype line = 0; line < texts.size(); ++line) {
            auto *box = new QCheckBox(texts[line], column);
            // The text before "=" is the bit in decimal: a line that starts with "512=" gives the
            // name Flag512 and the bit 512.
            const QString bitText = texts[line].section(QLatin1Char('='), 0, 0);
            box->setObjectName(QStringLiteral("Flag") + bitText);
            box->setGeometry(0, int(line) * row, column->width(), row);
            const unsigned bit = bitText.toUInt();
            // clicked comes from the user and not from setChecked(), so showBits() can set the
            // ticks without sending an edit.
            connect(box, &QCheckBox::clicked, this, [this, bit](bool set) { tick(bit, set); });
            m_boxes.append(box);
            m_bits.append(bit);
        }
    }

    m_unknown = new QLabel(frame);
    m_unknown->setObjectName(layout::kUnknownFlags.name);
    m_unknown->setGeometry(layout::toPixels(layout::kUnknownFlags.rect, scale));
    m_unknown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_unknown->setWordWrap(true);
    m_unknown->setToolTip(QStringLiteral("Bits, die das Spiel nicht kennt. Sie bleiben im Wert, wenn ein Haken gesetzt "
                                         "oder entfernt wird."));
}

void FlagBoxes::fitFont(const QFont &font)
{
    QFont fitted = font;
    const auto fits = [this] {
        return std::all_of(m_boxes.begin(), m_boxes.end(),
                           [](const QCheckBox *box) { return box->sizeHint().width() <= box->width(); });
    };
    // QFontInfo gives pixels even for a font set in points. Where no size fits, the boxes are left
    // at 5 pixels, the last one tried.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 4; --pixels) {
        fitted.setPixelSize(pixels);
        for (QCheckBox *box : m_boxes)
            box->setFont(fitted);
        if (fits())
            break;
    }
}

void FlagBoxes::showValue(const Game &game, std::optional<double> value)
{
    m_shows = value.has_value();
    m_flags = value ? gameFlags(game, *value) : 0;
    m_known = game.knownFlags();
    const std::span<const FlagBit> bits = game.flagBits();
    for (qsizetype k = 0; k < m_boxes.size(); ++k) {
        const auto bit = std::find_if(bits.begin(), bits.end(), [&](const FlagBit &b) { return b.value == m_bits[k]; });
        const QString help = bit != bits.end() ? fieldhelp::flagHelp(*bit)
                                               : QStringLiteral("%1 kennt dieses Bit nicht.").arg(QString::fromLatin1(game.name()));
        m_boxes[k]->setToolTip(fieldhelp::wrapped({help}));
        m_boxes[k]->setAccessibleDescription(help);
    }
    // m_shows and m_known may have changed above, so the last choice is applied again to every
    // box.
    setTakesInput(m_takesInput);
    showBits();
}

void FlagBoxes::setTakesInput(bool takes)
{
    m_takesInput = takes;
    // With no value shown there are no bits to change.
    for (qsizetype k = 0; k < m_boxes.size(); ++k)
        m_boxes[k]->setEnabled(takes && m_shows && (m_known & m_bits[k]) != 0);
}

void FlagBoxes::tick(unsigned bit, bool set)
{
    // With m_flags 5, ticking 2 gives 7 and clearing 4 gives 1; bits without a box pass through
    // untouched.
    const std::uint32_t flags = set ? m_flags | bit : m_flags & ~bit;
    emit valueEdited(double(flags));
    // Where the edit was not taken, the boxes show again what the value holds.
    showBits();
}

void FlagBoxes::showBits()
{
    for (qsizetype k = 0; k < m_boxes.size(); ++k)
        m_boxes[k]->setChecked((m_flags & m_bits[k]) != 0);
    // With m_flags 5 and only bit 1 known, this leaves 4. A bit that has a box but is unknown
    // shows up both as a disabled tick and in this line.
    const std::uint32_t unknown = m_flags & ~m_known;
    m_unknown->setText(m_shows && unknown != 0 ? QStringLiteral("Dem Spiel unbekannte Bits: ") + bitList(unknown)
                                               : QString());
    m_unknown->setAccessibleName(m_unknown->text());
}

} // namespace morvella
