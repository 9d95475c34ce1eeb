#include "columns.h"

namespace morvella {

namespace {
constexpr double G = kGeneralBound;
}

const std::array<Column, kColumnCount> kColumns = {{
    {"Render Coluring :", "R :", 0, 255},
    {"Render Coluring :", "G :", 0, 255},
    {"Render Coluring :", "B :", 0, 255},
    {"Color Variation :", "In % :", 0, 100},
    {"Fade Destination Color :", "R :", 0, 255},
    {"Fade Destination Color :", "G :", 0, 255},
    {"Fade Destination Color :", "B :", 0, 255},
    {"Color Fade Time :", "Time :", -G, G},
    {"Radius :", "Initial Radius :", -G, G},
    {"Radius :", "Expansion Rate :", -G, G},
    {"Color \"Fade-to-Black\" Options :", "Initial Intensity :", -G, G},
    {"Color \"Fade-to-Black\" Options :", "Fade Time (time between fade steps in frames) :", -G, G},
    {"Color \"Fade-to-Black\" Options :", "Fade Amount :", -255, 255},
    {"Fade Alpha Options :", "Initial Intensity :", -G, G},
    {"Fade Alpha Options :", "Fade Time :", -G, G},
    {"Fade Alpha Options :", "Fade Amount :", -G, G},
    {"\"Z Rotation\" options :", "Initial Angle :", 0, 1023},
    {"\"Z Rotation\" options :", "Change Time :", -G, G},
    {"\"Z Rotation\" options :", "Angle Change Am. :", -G, G},
    {"\"Z Rotation\" options :", "Initial Z Radius :", -G, G},
    {"\"Z Rotation\" options :", "Change Time :", -G, G},
    {"\"Z Rotation\" options :", "Z Radius Change Am. :", -G, G},
    {"Animations :", "Animation Speed :", -G, G},
    {"Animations :", "Start Animation Frame :", -G, G},
    {"Animations :", "Final Animation Frame :", -G, G},
    {"Motion :", "Rotation Speed :", -G, G},
    {"Motion :", "Gravitational Acceleration :", -G, G},
    {"Motion :", "Drag/Friction Decceleration :", -G, G},
    {"Particles :", "Default Life-Span of Particle :", -G, G},
    {"Errors :", "Position Random Error :", -G, G},
    {"Errors :", "Velocity Random Error :", -G, G},
    // The game reads these four in this order; its own particle.cfg lists them so.
    {"Errors :", "Expansion Rate Error :", -G, G},
    {"Errors :", "Rotation Rate Error :", -G, G},
    {"Errors :", "Life-Span Error Shape :", 0, 255},
    {"Errors :", "Trail Length Multiplier :", -G, G},
    {"Quality :", "Stretch value of texture in X :", -G, G},
    {"Quality :", "Stretch value of texture in Y :", -G, G},
    {"Quality :", "Wind factor :", -G, G},
    {"Quality :", "Particle Create Range :", -G, G},
    {"Flags :", "Value :", -G, G},
}};

const std::array<const char *, 3> kFlagLegend = {
    "1=ZCHECK_FIRST, 2=ZCHECK_STEP, 4=DRAW_OPAQUE, 8=SCREEN_TRAIL",
    "16=SPEED_TRAIL, 32=RAND_VERT_V, 64=CYCLE_ANIM, 128=DRAW_DARK, 256=VERT_TRAIL",
    "1024=DRAWTOP2D, 2048=CLIPOUT2D, 4096=ZCHECK_BUMP, 8192=ZCHECK_BUMP_FIRST",
};

} // namespace morvella
