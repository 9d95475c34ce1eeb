/*
 * Holds the captions of the editor's fields and builds the three lines of text that explain the
 * flags column. The legend is made from Vice City's flag bits, the same table that GTA III's model
 * uses, so a bit added there appears here too. It is built at the first call and kept.
 */
#include "columns.h"

#include "game.h"

#include <QStringList>

namespace morvella {

// Indexed by Col, so a row's place must match its enumerator. A missing row would still compile:
// the captions after it would shift up and the last column would get null pointers.
const std::array<Column, kColumnCount> kColumns = {{
    {"Render Coluring :", "R :"},
    {"Render Coluring :", "G :"},
    {"Render Coluring :", "B :"},
    {"Color Variation :", "In % :"},
    {"Fade Destination Color :", "R :"},
    {"Fade Destination Color :", "G :"},
    {"Fade Destination Color :", "B :"},
    {"Color Fade Time :", "Time :"},
    {"Radius :", "Initial Radius :"},
    {"Radius :", "Expansion Rate :"},
    {"Color \"Fade-to-Black\" Options :", "Initial Intensity :"},
    {"Color \"Fade-to-Black\" Options :", "Fade Time (time between fade steps in frames) :"},
    {"Color \"Fade-to-Black\" Options :", "Fade Amount :"},
    {"Fade Alpha Options :", "Initial Intensity :"},
    {"Fade Alpha Options :", "Fade Time :"},
    {"Fade Alpha Options :", "Fade Amount :"},
    {"\"Z Rotation\" options :", "Initial Angle :"},
    {"\"Z Rotation\" options :", "Change Time :"},
    {"\"Z Rotation\" options :", "Angle Change Am. :"},
    {"\"Z Rotation\" options :", "Initial Z Radius :"},
    {"\"Z Rotation\" options :", "Change Time :"},
    {"\"Z Rotation\" options :", "Z Radius Change Am. :"},
    {"Animations :", "Animation Speed :"},
    {"Animations :", "Start Animation Frame :"},
    {"Animations :", "Final Animation Frame :"},
    {"Motion :", "Rotation Speed :"},
    {"Motion :", "Gravitational Acceleration :"},
    {"Motion :", "Drag/Friction Decceleration :"},
    {"Particles :", "Default Life-Span of Particle :"},
    {"Errors :", "Position Random Error :"},
    {"Errors :", "Velocity Random Error :"},
    // The game reads these four in this order; its own particle.cfg lists them so.
    {"Errors :", "Expansion Rate Error :"},
    {"Errors :", "Rotation Rate Error :"},
    {"Errors :", "Life-Span Error Shape :"},
    {"Errors :", "Trail Length Multiplier :"},
    {"Quality :", "Stretch value of texture in X :"},
    {"Quality :", "Stretch value of texture in Y :"},
    {"Quality :", "Wind factor :"},
    {"Quality :", "Particle Create Range :"},
    {"Flags :", "Value :"},
}};

const std::array<QString, 3> &flagLegend()
{
    static const std::array<QString, 3> legend = [] {
        // Each line of the legend starts at one of these bits.
        constexpr unsigned kLineStarts[] = {ZcheckFirst, SpeedTrail, DrawTop2d};
        std::array<QStringList, 3> lines;
        size_t line = 0;
        for (const FlagBit &bit : viceCity().flagBits()) {
            while (line + 1 < lines.size() && bit.value >= kLineStarts[line + 1])
                ++line;
            lines[line].append(QString::number(bit.value) + QLatin1Char('=') + QLatin1String(bit.name));
        }
        std::array<QString, 3> texts;
        for (size_t k = 0; k < texts.size(); ++k)
            texts[k] = lines[k].join(QStringLiteral(", "));
        return texts;
    }();
    return legend;
}

} // namespace morvella
