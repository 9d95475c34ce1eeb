/*
 * Constant tables describe the 40 numbers of a particle line from two sides: the captions and
 * accepted range of the editor's field, and how the game reads, stores and uses the value. The
 * tables are tied together by position alone: one index, normally taken from Col, picks the same
 * number in kColumns and kColumnMeanings. The last column is a sum of bits, which the legend and
 * the bit table then take apart. Nothing is computed or changed at run time, and the pointers lead
 * to string literals, so they stay valid for the whole run and nobody frees them.
 */
#include "columns.h"

namespace morvella {

namespace {
// Rows with -G to G have no narrower limit of their own, only the general bound of 20000. The
// range says what a field accepts, not what the game can hold: 300 as an initial intensity lies
// within it, yet wraps to 44 in the 8 bits named in kColumnMeanings.
constexpr double G = kGeneralBound;
// A whole number ends at the first character that is no digit, so the token 0.5 counts as 0 in
// such a column.
constexpr GameRead W = GameRead::Whole;
// A decimal keeps its fraction only behind a point: 0.5 stays 0.5, while 0,5 ends at the comma and
// counts as 0.
constexpr GameRead D = GameRead::Decimal;
}

// Row k must describe the same number as the Col value k, so a row moved here has to move in Col
// and kColumnMeanings too. The compiler rejects a surplus row but not a lacking one: the array
// would end in a row with null captions and the range 0 to 0. Captions do not identify a column,
// not even together with their group, since "Change Time :" stands twice under "Z Rotation", at
// index 17 and 20. The flags fit the general bound: all bits named in kFlagBits add up to 15871.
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

// The numbers and names repeat those of kFlagBits by hand, so a change to a bit has to be made in
// both places. A value is read by splitting it into these powers of two: 4129 is 4096 + 32 + 1,
// thus ZCHECK_BUMP, RAND_VERT_V and ZCHECK_FIRST.
const std::array<const char *, 3> kFlagLegend = {
    "1=ZCHECK_FIRST, 2=ZCHECK_STEP, 4=DRAW_OPAQUE, 8=SCREEN_TRAIL",
    "16=SPEED_TRAIL, 32=RAND_VERT_V, 64=CYCLE_ANIM, 128=DRAW_DARK, 256=VERT_TRAIL",
    "1024=DRAWTOP2D, 2048=CLIPOUT2D, 4096=ZCHECK_BUMP, 8192=ZCHECK_BUMP_FIRST",
};

// Unsigned 8 and 16 bits for colours, intensities, times and frames; signed
// 16 bits for the steps that may go either way; floats for the decimals.
const std::array<ColumnMeaning, kColumnCount> kColumnMeanings = {{
    {W, Stored::Unsigned8, "Startfarbe, Rotanteil", "0 bis 255"},
    {W, Stored::Unsigned8, "Startfarbe, Grünanteil", "0 bis 255"},
    {W, Stored::Unsigned8, "Startfarbe, Blauanteil", "0 bis 255"},
    {W, Stored::Signed32, "Farbabweichung: jeder Partikel weicht zufällig um bis zu diesen Anteil von der Startfarbe "
                       "ab; über 100 rechnet das Spiel mit 100", "Prozent"},
    {W, Stored::Unsigned8, "Zielfarbe der Überblendung, Rotanteil", "0 bis 255"},
    {W, Stored::Unsigned8, "Zielfarbe der Überblendung, Grünanteil", "0 bis 255"},
    {W, Stored::Unsigned8, "Zielfarbe der Überblendung, Blauanteil", "0 bis 255"},
    {W, Stored::Signed32, "Dauer der Überblendung von der Start- zur Zielfarbe; 0 = keine Überblendung",
     "Millisekunden"},
    {D, Stored::Float, "Anfangsradius des Sprites", "Welteinheiten"},
    {D, Stored::Float, "Wachstum: wird jedes Bild zur Größe addiert; unter Größe 0 verschwindet der Partikel",
     "Welteinheiten je Bild"},
    {W, Stored::Unsigned8, "Anfangshelligkeit beim Abdunkeln: Farbe × Wert / 256; 0 zeichnet schwarz", "0 bis 255"},
    {W, Stored::Unsigned16, "Wartezeit zwischen zwei Abdunkel-Schritten: so viele Bilder und eines mehr "
                       "(0 = ein Schritt je Bild)", "Bilder"},
    {W, Stored::Signed16, "Abzug von der Helligkeit je Schritt; negativ hellt auf, 0 = kein Abdunkeln",
     "-255 bis 255"},
    {W, Stored::Unsigned8, "Anfangsdeckkraft (Alpha); 0 = nie sichtbar", "0 bis 255"},
    {W, Stored::Unsigned16, "Wartezeit zwischen zwei Alpha-Schritten: so viele Bilder und eines mehr", "Bilder"},
    {W, Stored::Signed16, "Abzug von der Deckkraft je Schritt; bei Deckkraft 0 verschwindet der Partikel",
     "je Schritt"},
    {W, Stored::Unsigned16, "Startwinkel einer kreisförmigen Versetzung", "1/1024 Umdrehung (0 bis 1023)"},
    {W, Stored::Unsigned16, "Bilder zwischen zwei Winkelschritten: so viele und eines mehr", "Bilder"},
    {W, Stored::Signed16, "Winkeländerung je Schritt; 0 = aus", "1/1024 Umdrehung"},
    {D, Stored::Float, "Radius der kreisförmigen Versetzung; 0 = keine", "Welteinheiten"},
    {W, Stored::Unsigned16, "Bilder zwischen zwei Radiusschritten: so viele und eines mehr", "Bilder"},
    {D, Stored::Float, "Radiusänderung je Schritt", "Welteinheiten"},
    {W, Stored::Unsigned16, "Animationstempo: das Bild wechselt alle Wert + 2 Bilder; 0 = keine Animation", "Bilder"},
    {W, Stored::Unsigned8, "Erstes Animationsbild, gezählt im Texturensatz des Typs", "Bildnummer"},
    {W, Stored::Unsigned8, "Letztes Animationsbild; danach von vorn (CYCLE_ANIM) oder stehen bleiben",
     "Bildnummer, kleiner als die Bildzahl des Satzes"},
    {W, Stored::Signed32, "Drehung des Sprites, in zufälliger Richtung", "Grad je Bild"},
    {D, Stored::Float, "Schwerkraft: über 0 fällt der Partikel, unter 0 steigt er", "Welteinheiten je Schritt²"},
    {W, Stored::Signed32, "Bremsung: Geschwindigkeit × Wert / 100 je Schritt; nur 0 (keine), 50, 80, 90, 95, 96 und 99 "
                       "wirken, jeder andere Wert bremst nicht", "Prozent"},
    {W, Stored::Signed32, "Lebensdauer", "Millisekunden"},
    {D, Stored::Float, "Zufallsabweichung der Position (in der Höhe nur mit RAND_VERT_V)", "Welteinheiten"},
    {D, Stored::Float, "Zufallsabweichung der Geschwindigkeit (in der Höhe nur mit RAND_VERT_V)",
     "Welteinheiten je Schritt"},
    {D, Stored::Float, "Zufallsabweichung des Wachstums: addiert 0 bis 1,9 × Wert; nicht mit SCREEN_TRAIL",
     "Welteinheiten je Bild"},
    {W, Stored::Signed32, "Zufallsabweichung der Drehung: ± eine ganze Zufallszahl bis zu diesem Wert", "Grad je Bild"},
    {W, Stored::Signed32, "Streuung der Lebensdauer; 0 = aus", "höchstens 255"},
    {D, Stored::Float, "Faktor der Spurlänge, nur mit einem Spur-Flag", "Faktor"},
    {D, Stored::Float, "Streckung der Textur in X (nur Vice City)", "Faktor der Bildschirmgröße"},
    {D, Stored::Float, "Streckung der Textur in Y (nur Vice City)", "Faktor der Bildschirmgröße"},
    {D, Stored::Float, "Einfluss des Windes (nur Vice City)", "Faktor"},
    {D, Stored::Float, "Erzeugungsweite: ist die Kamera weiter entfernt, entsteht der Partikel nicht; 0 = immer",
     "Meter"},
    {W, Stored::Signed32, "Flags: die Summe der gesetzten Bits", "Bitmenge"},
}};

// Each row holds a single bit, so a flag is tested with a bitwise and against its value. The row
// number is no shift count: 512 is left out, which puts 1024, bit 10, into row 9. A value of 1536
// therefore matches DRAWTOP2D alone, and its remaining 512 matches no row. The array size is part
// of the declaration in columns.h and has to grow along with a new row. The meanings contain
// umlauts in narrow strings, so turning them into a QString depends on the encoding the compiler
// gave them.
const std::array<FlagBit, 13> kFlagBits = {{
    {1, "ZCHECK_FIRST", "Bodentest beim Entstehen; ohne Boden entsteht der Partikel nicht"},
    {2, "ZCHECK_STEP", "Bodenkollision in jedem Bild"},
    {4, "DRAW_OPAQUE", "normale Alpha-Mischung; ohne sie addiert das Zeichnen Licht, dunkle Farben verschwinden"},
    {8, "SCREEN_TRAIL", "Spur von der letzten Bildschirmposition; kein Wachstum"},
    {16, "SPEED_TRAIL", "Spur entlang der Geschwindigkeit"},
    {32, "RAND_VERT_V", "die Zufallsabweichungen von Position und Geschwindigkeit wirken auch in der Höhe"},
    {64, "CYCLE_ANIM", "die Animation läuft in Schleife"},
    {128, "DRAW_DARK", "andere Mischquelle, weiterhin additiv"},
    {256, "VERT_TRAIL", "senkrechte Streckung nach Geschwindigkeit × Spurlänge"},
    {1024, "DRAWTOP2D", "Position in Bildschirmpixeln: ein 2D-Effekt"},
    {2048, "CLIPOUT2D", "entfernt, sobald 10 Pixel außerhalb des Bildschirms"},
    {4096, "ZCHECK_BUMP", "prallt vom Boden ab (Patronenhülsen)"},
    {8192, "ZCHECK_BUMP_FIRST", "Bodenhöhe beim Entstehen für ZCHECK_BUMP"},
}};

} // namespace morvella
