/*
 * Builds the models of Vice City and GTA III from static tables of columns, flag bits, particle
 * types and limits. Each model is created when viceCity() or gta3() is first called, and its
 * constructor derives a sorted name index and a map from line position to column. typeIndex() and
 * onlyGameWithType() search sorted names, while fieldRange() gathers one set of input limits for
 * both games. writtenWholeNumber() needs no model: it tells what the game reads from a number once
 * it is text. Table order carries meaning, as a type's row is its index and a column's row its
 * place in the editor.
 */
#include "game.h"

#include "numberforms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace morvella {

namespace {

// W and D fill the second field of a column row, how the game reads the token; the Stored aliases
// below fill the third, the type the number ends up in.
constexpr GameRead W = GameRead::Whole;
constexpr GameRead D = GameRead::Decimal;
constexpr Stored F = Stored::Float;
constexpr Stored U8 = Stored::Unsigned8;
constexpr Stored U16 = Stored::Unsigned16;
constexpr Stored S16 = Stored::Signed16;
constexpr Stored U32 = Stored::Unsigned32;
constexpr Stored S32 = Stored::Signed32;

// Shared range text of the colour, intensity and opacity columns, each of which is stored in one
// byte.
const char *const kColour = "0 bis 255";

// Vice City: each column where the editor shows it.
const std::array<ColumnInfo, kColumnCount> kViceCityColumns = {{
    {0, W, U8, 0, "Startfarbe, Rotanteil", nullptr, kColour},
    {1, W, U8, 0, "Startfarbe, Grünanteil", nullptr, kColour},
    {2, W, U8, 0, "Startfarbe, Blauanteil", nullptr, kColour},
    {3, W, U8, 100,
     "Farbabweichung: jeder Partikel wird um einen zufälligen Anteil bis zu diesem Wert heller oder dunkler, alle drei "
     "Farbanteile mit demselben Faktor (kein anderer Farbton). Über 100 rechnet das Spiel mit 100, ein negativer Wert "
     "wird zu 256 + Wert. Mit einer Farbüberblendung geht die Abweichung verloren",
     "Prozent", "0 bis 100"},
    {4, W, U8, 0, "Zielfarbe der Überblendung, Rotanteil", nullptr, kColour},
    {5, W, U8, 0, "Zielfarbe der Überblendung, Grünanteil", nullptr, kColour},
    {6, W, U8, 0, "Zielfarbe der Überblendung, Blauanteil", nullptr, kColour},
    {7, W, U32, 0, "Dauer der Überblendung von der Start- zur Zielfarbe; 0 = keine Überblendung",
     "Millisekunden Spielzeit", nullptr},
    {8, D, F, 0, "Anfangsradius des Sprites", "Welteinheiten", nullptr},
    {9, D, F, 0,
     "Wachstum je Bild: ein Wert bis 0 kommt so zur Größe hinzu, ein Wert über 0 mal (1 + Tempo), bewegte Partikel "
     "wachsen also schneller. Mit SCREEN_TRAIL wächst nichts. Unter Größe 0 verschwindet der Partikel",
     "Welteinheiten je Bild", nullptr},
    {10, W, U8, 0, "Anfangshelligkeit beim Abdunkeln: Farbe × Wert / 256; 0 zeichnet schwarz", nullptr, kColour},
    {11, W, S16, 0,
     "Dauer des Abdunkelns: beim Entstehen teilt das Spiel den Abzug ganzzahlig durch diesen Wert und zieht das "
     "Ergebnis jedes Bild ab, das ganze Leben lang; 0 = der ganze Abzug in jedem Bild. Ist der Abzug kleiner als die "
     "Dauer, dunkelt nichts ab",
     "Bilder", nullptr},
    {12, W, S16, 0,
     "Abzug von der Helligkeit: eine Rate, keine Summe. Etwa so viel geht je Dauer ab (Abzug ÷ Dauer in jedem Bild), "
     "das ganze Leben lang, bis 0: SMOKE des Spiels, 255 mit Dauer 5 und Abzug 25, verliert 5 je Bild und ist nach 51 "
     "Bildern schwarz. Negativ hellt auf, höchstens bis 255, von 255 aus also gar nicht; 0 = kein Abdunkeln",
     nullptr, "-255 bis 255"},
    {13, W, U8, 0,
     "Anfangsdeckkraft (Alpha); 0 = nie gezeichnet. Ohne DRAW_OPAQUE und DRAW_DARK sieht man die Deckkraft nicht",
     nullptr, kColour},
    {14, W, S16, 0,
     "Dauer des Ausblendens: wie beim Abdunkeln Abzug ÷ Dauer, ganzzahlig, in jedem Bild, das ganze Leben lang; 0 = "
     "der ganze Abzug in jedem Bild. Ist der Abzug kleiner als die Dauer, blendet nichts aus",
     "Bilder", nullptr},
    {15, W, S16, 0,
     "Abzug von der Deckkraft, eine Rate wie beim Abdunkeln: etwa so viel je Dauer, das ganze Leben lang; negativ hebt "
     "er die Deckkraft, höchstens bis 255. Bei Deckkraft 0 verschwindet der Partikel",
     nullptr, nullptr},
    {16, W, U16, 0,
     "Startwinkel einer kreisförmigen Versetzung; ein negativer Winkel liest außerhalb der Sinustabelle des Spiels",
     "1/1024 Umdrehung", "0 bis 1023"},
    {17, W, U16, 0, "Bilder zwischen zwei Winkelschritten: so viele und eines mehr", "Bilder", nullptr},
    {18, W, S16, 0,
     "Winkeländerung je Schritt; 0 = aus. Der Winkel hat 16 Bit: nach genug Schritten über 32767 oder unter 0 liest "
     "das Spiel außerhalb seiner Sinustabelle",
     "1/1024 Umdrehung", nullptr},
    {19, D, F, 0,
     "Radius der kreisförmigen Versetzung; 0 = keine. Der Partikel kreist mit √2 × Wert um seinen Weg", "Welteinheiten",
     nullptr},
    {20, W, U16, 0, "Bilder zwischen zwei Radiusschritten: so viele und eines mehr", "Bilder", nullptr},
    {21, D, F, 0, "Radiusänderung je Schritt", "Welteinheiten", nullptr},
    {22, W, U16, 0,
     "Animationstempo: alle Wert + 2 Bilder zeigt der Partikel die nächste Textur seines Satzes; 0 = keine Animation",
     "Bilder", nullptr},
    {23, W, U8, 0, "Erste Textur der Animation, als Nummer im Texturensatz des Typs ab 0", "Texturnummer", nullptr},
    {24, W, U8, 0,
     "Letzte Textur der Animation; danach von vorn (CYCLE_ANIM) oder stehen bleiben. 0 = die Nummer wählt nie eine "
     "Textur: jeder Partikel zeigt immer die erste Textur des Satzes",
     "Texturnummer", "kleiner als die Zahl der Texturen im Satz"},
    {25, W, U16, 0, "Drehung des Sprites, in zufälliger Richtung; jede Drehung verdeckt eine Spur", "Grad je Bild",
     nullptr},
    {26, D, F, 0, "Schwerkraft: über 0 fällt der Partikel, unter 0 steigt er", "Welteinheiten je Schritt²", nullptr},
    {27, W, S32, 0,
     "Bremsung: Geschwindigkeit × Wert / 100 je Schritt; nur 50, 80, 90, 95, 96 und 99 bremsen, jeder andere Wert "
     "nicht (die Datei des Spiels schreibt 0 oder 1 für keine Bremsung)",
     "Prozent", "50, 80, 90, 95, 96, 99"},
    {28, W, S32, 0, "Lebensdauer; bei 0 oder weniger verschwindet der Partikel bei seiner ersten Aktualisierung",
     "Millisekunden", nullptr},
    {29, D, F, 0, "Zufallsabweichung der Position (in der Höhe nur mit RAND_VERT_V)", "Welteinheiten", nullptr},
    {30, D, F, 0, "Zufallsabweichung der Geschwindigkeit (in der Höhe nur mit RAND_VERT_V)", "Welteinheiten je Schritt",
     nullptr},
    {31, D, F, 0, "Zufallsabweichung des Wachstums: addiert 0 bis 1,9 × Wert; nicht mit SCREEN_TRAIL",
     "Welteinheiten je Bild", nullptr},
    {32, W, S32, 0,
     "Zufallsabweichung der Drehung: beim Entstehen kommt eine ganze Zufallszahl von -(Wert - 1) bis Wert - 1 zur "
     "Drehung, 0 doppelt so oft. Mit 1 dreht also kein Sprite, ab 2 drehen manche und verdecken eine Spur",
     "Grad je Bild", nullptr},
    {33, W, U32, 0,
     "Streuung der Lebensdauer s: jeder Partikel lebt zwischen Lebensdauer × (1 - 1/s) und Lebensdauer × (1 + 0,9 × s); "
     "0 = aus. Ein negativer Wert wird zu einer riesigen Zahl",
     nullptr, "0 bis 255 (so die Kopfzeile der Datei des Spiels)"},
    {34, D, F, 0, "Faktor der Spurlänge, nur mit einem Spur-Flag", "Faktor", nullptr},
    {35, D, F, 0,
     "Streckung der Textur in X: in jedem Bild kommt zufällig 0,1 bis 1,0 × Wert zur Bildschirmgröße hinzu, die Größe "
     "flackert (nur Vice City)",
     "Faktor der Bildschirmgröße", nullptr},
    {36, D, F, 0,
     "Streckung der Textur in Y: in jedem Bild kommt zufällig 0,1 bis 1,0 × Wert zur Bildschirmgröße hinzu, die Größe "
     "flackert (nur Vice City)",
     "Faktor der Bildschirmgröße", nullptr},
    {37, D, F, 0, "Einfluss des Windes: schiebt bewegte Partikel (nie ruhende), immer Richtung -x, -y (nur Vice City)",
     "Faktor", nullptr},
    {38, D, F, 0, "Erzeugungsweite: ist die Kamera weiter entfernt, entsteht der Partikel nicht; 0 = immer", "Meter",
     nullptr},
    {39, W, U32, 0, "Flags: die Summe der gesetzten Bits", "Bitmenge", nullptr},
}};

// GTA III: the same reader three columns shorter; its fades, growth and spin follow other rules.
const std::array<ColumnInfo, kColumnCount> kGta3Columns = [] {
    // Starting from a copy means that a column not named below keeps Vice City's reading, storage
    // and help. A change to a row of kViceCityColumns therefore reaches GTA III too, unless that
    // row is replaced here.
    std::array<ColumnInfo, kColumnCount> columns = kViceCityColumns;
    // Replaces the whole row, so each call has to repeat the position, even where it is the same
    // as Vice City's. Calls that change only the unit or the stored type fetch the help text from
    // the Vice City row.
    const auto set = [&columns](Col column, ColumnInfo info) { columns[size_t(index(column))] = info; };
    set(Col::ExpansionRate, {9, D, F, 0, "Wachstum: kommt jedes Bild zur Größe hinzu, auch mit SCREEN_TRAIL; unter "
                                         "Größe 0 verschwindet der Partikel", "Welteinheiten je Bild", nullptr});
    set(Col::FadeToBlackTime, {11, W, U16, 0, "Bilder zwischen zwei Abdunkel-Schritten: so viele und eines mehr",
                               "Bilder", nullptr});
    set(Col::FadeToBlackAmount, {12, W, S16, 0, "Abzug von der Helligkeit je Schritt, das ganze Leben lang bis 0; "
                                                "negativ hellt auf, höchstens bis 255, von 255 aus also gar nicht; 0 = "
                                                "kein Abdunkeln", nullptr, "-255 bis 255"});
    set(Col::AlphaFadeTime, {14, W, U16, 0, "Bilder zwischen zwei Ausblend-Schritten: so viele und eines mehr", "Bilder",
                             nullptr});
    set(Col::AlphaFadeAmount, {15, W, S16, 0, "Abzug von der Deckkraft je Schritt, das ganze Leben lang; bei "
                                              "Deckkraft 0 verschwindet der Partikel", nullptr, nullptr});
    set(Col::ZAngleStart, {16, W, U16, 0, kViceCityColumns[size_t(index(Col::ZAngleStart))].help, "1/1023 Umdrehung",
                           "0 bis 1022"});
    set(Col::ZAngleChange, {18, W, S16, 0, kViceCityColumns[size_t(index(Col::ZAngleChange))].help, "1/1023 Umdrehung",
                            nullptr});
    set(Col::FirstFrame, {23, W, U16, 0, kViceCityColumns[size_t(index(Col::FirstFrame))].help, "Texturnummer", nullptr});
    set(Col::LastFrame, {24, W, U16, 0, kViceCityColumns[size_t(index(Col::LastFrame))].help, "Texturnummer",
                         "kleiner als die Zahl der Texturen im Satz"});
    set(Col::Spin, {25, W, U16, 0, "Drehung des Sprites, in zufälliger Richtung; das Spiel nimmt die Zahl als Bogenmaß: "
                                   "1 ist etwa 57 Grad. Den Winkel hält es in 0 bis 359: ein Vielfaches von 360 "
                                   "bringt ihn in jedem Bild auf 0, dann dreht nichts", "je Bild", nullptr});
    set(Col::ExpansionRateError, {31, D, F, 0, "Zufallsabweichung des Wachstums: addiert 0 bis 1,9 × Wert",
                                  "Welteinheiten je Bild", nullptr});
    // A position of -1 says that the game's lines lack the column. The constructor of Game skips
    // such columns, so they never appear among the line columns, though the rest of the row stays
    // filled.
    for (const Col absent : {Col::StretchX, Col::StretchY, Col::WindFactor})
        columns[size_t(index(absent))].position = -1;
    // With three columns gone, the last two move up from 38 and 39 to 35 and 36. Positions 0 to 36
    // are then taken without a gap, which matches the 37 numbers in kGta3Limits.
    columns[size_t(index(Col::CreateRange))].position = 35;
    columns[size_t(index(Col::Flags))].position = 36;
    return columns;
}();

// Both games share this table. The rows must stay in ascending order of value, because
// flagLegend() walks them once and starts its next line at the first bit that reaches a limit.
const FlagBit kFlagBits[] = {
    {ZcheckFirst, "ZCHECK_FIRST",
     "Bodentest beim Entstehen; ohne Boden entsteht der Partikel nicht. Am Boden reagieren nur RAINDROP, "
     "RAINDROP_SMALL, WHEEL_WATER, BLOOD und BLOOD_SMALL, andere fallen hindurch. Beim Fallen schaltet es ZCHECK_STEP "
     "und ZCHECK_BUMP ab"},
    {ZcheckStep, "ZCHECK_STEP",
     "Bodenkollision in jedem Bild (Gebäude); wirkt nicht zusammen mit ZCHECK_FIRST bei Schwerkraft über 0 und nie "
     "bei Schwerkraft unter 0; nur DEBRIS2 prallt ab. Beim Fallen schaltet es ZCHECK_BUMP ab"},
    {DrawOpaque, "DRAW_OPAQUE",
     "normale Alpha-Mischung; ohne sie addiert das Zeichnen Licht, dunkle Farben verschwinden, und ohne sie und "
     "DRAW_DARK sieht man die Deckkraft nicht"},
    {ScreenTrail, "SCREEN_TRAIL", "Spur von der letzten Bildschirmposition; in Vice City kein Wachstum"},
    {SpeedTrail, "SPEED_TRAIL", "Spur entlang der Geschwindigkeit"},
    {RandVertV, "RAND_VERT_V", "die Zufallsabweichungen von Position und Geschwindigkeit wirken auch in der Höhe"},
    {CycleAnim, "CYCLE_ANIM", "die Animation läuft in Schleife; ohne Animationstempo wirkt es nicht"},
    {DrawDark, "DRAW_DARK",
     "weiterhin additiv, das zugefügte Licht aber mit der Deckkraft gewichtet; neben DRAW_OPAQUE wirkt es nicht"},
    {VertTrail, "VERT_TRAIL", "senkrechte Streckung nach Geschwindigkeit × Spurlänge"},
    {DrawTop2d, "DRAWTOP2D", "Position in Bildschirmpixeln: ein 2D-Effekt; SPEED_TRAIL zeichnet damit keine Spur"},
    {Clipout2d, "CLIPOUT2D",
     "nur mit DRAWTOP2D: entfernt, sobald 10 Pixel außerhalb des Bildschirms; ohne DRAWTOP2D verschwindet der "
     "Partikel fast überall"},
    {ZcheckBump, "ZCHECK_BUMP",
     "Aufprall am Boden; nur die vier GUNSHELL-Typen reagieren. Ohne ZCHECK_BUMP_FIRST gilt die Bodenhöhe, die der "
     "letzte Partikel mit beiden Flags fand. Beim Fallen nie zusammen mit ZCHECK_FIRST oder ZCHECK_STEP"},
    {ZcheckBumpFirst, "ZCHECK_BUMP_FIRST", "Bodenhöhe beim Entstehen für ZCHECK_BUMP; allein bewirkt es nichts"},
};

// The drag values that slow a particle, the same six that the help of column 27 lists.
// kNoDragValues holds the two that the game's file uses for no drag; any other number does not
// brake either, but is in neither list.
const int kDragValues[] = {50, 80, 90, 95, 96, 99};
const int kNoDragValues[] = {0, 1};

// The textures of particle.txd, as the types' sets name them.
const char *const kRainSmall[] = {"rainsmall"};
// An array of one is still a set: the type rows take each of these arrays as a span, so a type
// with one texture and a type with eight are handled alike.
const char *const kSpark[] = {"spark"};
const char *const kSmokeII3[] = {"smokeII_3"};
// The order matters, because the animation columns pick a texture by its number in the set,
// counted from 0. The texture smokeII_3 is number 2 here but number 0 in kSmokeII3, so the same
// frame numbers mean different textures in the two games' STEAM2.
const char *const kSmokeII[] = {"smokeII_1", "smokeII_2", "smokeII_3", "smokeII_4", "smokeII_5"};
const char *const kSmoke[] = {"smoke1", "smoke2", "smoke3", "smoke4", "smoke5"};
const char *const kBlood[] = {"blood"};
const char *const kBloodSplat[] = {"bloodsplat2"};
// Used by Vice City's DEBRIS and TREE_LEAVES. The same types in GTA III take kLeaf, which lacks
// the second texture, so frame number 1 exists in one game only.
const char *const kLeafAndLetter[] = {"gameleaf01_64", "letter"};
const char *const kLeaf[] = {"gameleaf01_64"};
const char *const kGunge[] = {"gunge"};
const char *const kNewspaper[] = {"newspaper02_64"};
const char *const kFlame[] = {"flame1"};
const char *const kGunflash[] = {"gunflash1", "gunflash2", "gunflash3", "gunflash4"};
const char *const kRubber[] = {"rubber1", "rubber2", "rubber3", "rubber4", "rubber5"};
const char *const kGunsmoke3[] = {"gunsmoke3"};
const char *const kHeathaze[] = {"heathaze"};
const char *const kRaindrop4[] = {"raindrop4"};
// GTA III's set for SHARD, RAINDROP and RAINDROP_2D. Vice City gives these types kRaindrop4, where
// the last of these four textures is the sole one and has number 0.
const char *const kRaindrops[] = {"raindrop1", "raindrop2", "raindrop3", "raindrop4"};
const char *const kCarSplash[] = {"carsplash_01", "carsplash_02", "carsplash_03", "carsplash_04"};
const char *const kSplash[] = {"splash1", "splash2", "splash3", "splash4", "splash5"};
const char *const kSplashUp[] = {"splash_up1", "splash_up2"};
const char *const kWaterSpray[] = {"waterspray1", "waterspray2", "waterspray3"};
const char *const kExplosion[] = {"explo01", "explo02", "explo03", "explo04", "explo05", "explo06"};
const char *const kBoatWake[] = {"boatwake2"};
// Belongs to BOAT_WAKE, a type that only GTA III has. Vice City's BOAT_SPLASH uses kBoatWake
// instead.
const char *const kWakeOld[] = {"wake_old"};
const char *const kCloudMasked[] = {"cloudmasked"};
const char *const kCollisionSmoke[] = {"collisionsmoke"};
const char *const kCarDebris[] = {"cardebris_01", "cardebris_02", "cardebris_03", "cardebris_04"};
const char *const kGunshell[] = {"gunshell"};
const char *const kBird[] = {"birdf_01", "birdf_02", "birdf_03", "birdf_04"};
// The longest set: SHIP_SIDE can show numbers 0 to 7, so by the rule in the help of LastFrame, 7
// is the highest useful final frame.
const char *const kBoats[] = {"boats_01", "boats_02", "boats_03", "boats_04",
                              "boats_05", "boats_06", "boats_07", "boats_08"};
const char *const kBeastie[] = {"beastie"};

// The types that come from cars.
constexpr bool kFromCars = true;
// What the game's own code does apart for a type.
constexpr TypeSpecial kExplosionMedium = TypeSpecial::ExplosionMedium;
constexpr TypeSpecial kExplosionLarge = TypeSpecial::ExplosionLarge;
// Given to ENGINE_STEAM and EXHAUST_FUMES in both games.
constexpr TypeSpecial kTwiceTheSpeed = TypeSpecial::TwiceTheSpeed;
constexpr TypeSpecial kDebrisSpeed = TypeSpecial::Debris;
constexpr TypeSpecial kHydrant = TypeSpecial::WaterHydrant;
// Marks CAR_SPLASH and BOAT_SPLASH in both tables, but not SPLASH, RAIN_SPLASH or PED_SPLASH: the
// special case follows the type, not the word in its name or its texture set.
constexpr TypeSpecial kSinks = TypeSpecial::Splash;
// Only Vice City rows carry this one: WATERDROP, BEASTIE and HEATHAZE.
constexpr TypeSpecial kOwnMotion = TypeSpecial::OwnMotion;

// Masks for a type row's fourth field, which tells what the game's code passes for that type. The
// bits are joined with OR, so kDebris stands for size, colour, spin and frame together. GTA III's
// rows leave the field 0 because these facts are not known for it, not because nothing is passed.
constexpr unsigned kDebris = PassedSize | PassedColour | PassedSpin | PassedFrame;
constexpr unsigned kSplashes = PassedSize | PassedColour | PassedFrame | PassedLifeSpan;
constexpr unsigned kSizeAndColour = PassedSize | PassedColour;

// A row's place is the type's index, which typeIndex() returns and textureSet() takes, so a row
// inserted in the middle renumbers all that follow. The fields are the name, the texture set, the
// flag whose ground test the type reacts to, and the passed values; those left out at the end keep
// their defaults. Empty braces mean a type without a texture set.
const ParticleType kViceCityTypes[] = {
    {"SPARK", kRainSmall, 0, 0},
    {"SPARK_SMALL", kRainSmall, 0, 0},
    {"WATER_SPARK", kSpark, 0, 0},
    {"WHEEL_DIRT", kSmokeII3, 0, kSizeAndColour},
    {"SAND", kSmokeII3, 0, kSizeAndColour},
    {"WHEEL_WATER", kSmoke, ZcheckFirst, 0},
    {"BLOOD", kBlood, ZcheckFirst, 0},
    {"BLOOD_SMALL", kBloodSplat, ZcheckFirst, 0},
    {"BLOOD_SPURT", kBloodSplat, 0, 0},
    {"DEBRIS", kLeafAndLetter, 0, 0, 0, false, kDebrisSpeed},
    {"DEBRIS2", kGunge, 0, 0},
    {"FLYERS", kNewspaper, 0, 0},
    {"WATER", kSmoke, 0, 0},
    {"FLAME", kFlame, 0, 0},
    {"FIREBALL", kFlame, 0, 0},
    {"GUNFLASH", kGunflash, 0, 0},
    {"GUNFLASH_NOANIM", kGunflash, 0, PassedSize},
    {"GUNSMOKE", {}, 0, 0},
    {"GUNSMOKE2", kRubber, 0, 0},
    {"CIGARETTE_SMOKE", kGunsmoke3, 0, 0},
    {"SMOKE", kSmoke, 0, 0},
    {"SMOKE_SLOWMOTION", kSmoke, 0, 0},
    {"DRY_ICE", kSmoke, 0, 0},
    {"TEARGAS", kHeathaze, 0, 0},
    {"GARAGEPAINT_SPRAY", kSmoke, 0, 0},
    {"SHARD", kRaindrop4, 0, 0},
    {"SPLASH", kCarSplash, 0, kSplashes},
    {"CARFLAME", kFlame, 0, 0},
    {"STEAM", kSmoke, 0, 0},
    {"STEAM2", kSmokeII3, 0, 0},
    {"STEAM_NY", kSmokeII3, 0, 0},
    {"STEAM_NY_SLOWMOTION", kSmokeII3, 0, kSizeAndColour},
    {"GROUND_STEAM", kSmokeII3, 0, 0},
    {"ENGINE_STEAM", kSmokeII3, 0, 0, 0, kFromCars, kTwiceTheSpeed},
    {"RAINDROP", kRaindrop4, ZcheckFirst, 0},
    {"RAINDROP_SMALL", kRainSmall, ZcheckFirst, 0},
    {"RAIN_SPLASH", kSplash, 0, 0},
    {"RAIN_SPLASH_BIGGROW", kSplash, 0, 0},
    {"RAIN_SPLASHUP", kSplashUp, 0, 0},
    {"WATERSPRAY", kWaterSpray, 0, 0},
    {"WATERDROP", {}, 0, 0, 0, false, kOwnMotion},
    {"BLOODDROP", {}, 0, 0},
    {"EXPLOSION_MEDIUM", kExplosion, 0, kSizeAndColour, 0, false, kExplosionMedium},
    {"EXPLOSION_LARGE", kExplosion, 0, kSizeAndColour, 0, false, kExplosionLarge},
    {"EXPLOSION_MFAST", kExplosion, 0, 0},
    {"EXPLOSION_LFAST", kExplosion, 0, 0},
    {"CAR_SPLASH", kCarSplash, 0, kSplashes, 0, false, kSinks},
    {"BOAT_SPLASH", kBoatWake, 0, kSizeAndColour, 0, false, kSinks},
    {"BOAT_THRUSTJET", kRubber, 0, 0},
    {"WATER_HYDRANT", kCarSplash, 0, 0, 0, false, kHydrant},
    {"WATER_CANNON", kSmoke, 0, 0},
    {"EXTINGUISH_STEAM", kSmoke, 0, 0},
    {"PED_SPLASH", kCarSplash, 0, 0},
    {"PEDFOOT_DUST", kSmokeII3, 0, 0},
    {"CAR_DUST", kSmokeII3, 0, 0},
    {"HELI_DUST", kSmoke, 0, 0},
    {"HELI_ATTACK", kRainSmall, 0, 0},
    {"ENGINE_SMOKE", kCloudMasked, 0, 0, 0, kFromCars},
    {"ENGINE_SMOKE2", kCloudMasked, 0, 0, 0, kFromCars},
    {"CARFLAME_SMOKE", kCloudMasked, 0, 0, 0, kFromCars},
    {"FIREBALL_SMOKE", kCloudMasked, 0, 0},
    {"PAINT_SMOKE", kSmoke, 0, 0},
    {"TREE_LEAVES", kLeafAndLetter, 0, 0},
    {"CARCOLLISION_DUST", kCollisionSmoke, 0, 0, 0, kFromCars},
    {"CAR_DEBRIS", kCarDebris, 0, kDebris},
    {"BIRD_DEBRIS", kCarDebris, 0, kDebris},
    {"HELI_DEBRIS", kCarDebris, 0, kDebris},
    {"EXHAUST_FUMES", kSmokeII3, 0, 0, 0, kFromCars, kTwiceTheSpeed},
    {"RUBBER_SMOKE", kRubber, 0, kSizeAndColour, 0, kFromCars},
    {"BURNINGRUBBER_SMOKE", kCollisionSmoke, 0, 0, 0, kFromCars},
    {"BULLETHIT_SMOKE", kSmoke, 0, 0},
    {"GUNSHELL_FIRST", kGunshell, ZcheckBump, 0},
    {"GUNSHELL", kGunshell, ZcheckBump, 0},
    {"GUNSHELL_BUMP1", kGunshell, ZcheckBump, 0},
    {"GUNSHELL_BUMP2", kGunshell, ZcheckBump, 0},
    {"ROCKET_SMOKE", kCloudMasked, 0, 0},
    {"TEST", kCloudMasked, 0, 0},
    {"BIRD_FRONT", kBird, 0, 0},
    {"SHIP_SIDE", kBoats, 0, 0},
    {"BEASTIE", kBeastie, 0, 0, 0, false, kOwnMotion},
    {"RAINDROP_2D", kRaindrop4, 0, 0},
    {"HEATHAZE", {}, 0, 0, PassedStretch, false, kOwnMotion},
    {"HEATHAZE_IN_DIST", {}, 0, 0},
}; // 83 types

// GTA III's ground reactions are those of the same types in Vice City; what
// its code passes for a type is not known here.
const ParticleType kGta3Types[] = {
    {"SPARK", kRainSmall, 0, 0},
    {"SPARK_SMALL", kRainSmall, 0, 0},
    {"WHEEL_DIRT", kSmokeII, 0, 0},
    {"WHEEL_WATER", kSmoke, ZcheckFirst, 0},
    {"BLOOD", kBlood, ZcheckFirst, 0},
    {"BLOOD_SMALL", kBloodSplat, ZcheckFirst, 0},
    {"BLOOD_SPURT", kBloodSplat, 0, 0},
    {"DEBRIS", kLeaf, 0, 0, 0, false, kDebrisSpeed},
    {"DEBRIS2", kGunge, 0, 0},
    {"WATER", kSmoke, 0, 0},
    {"FLAME", kFlame, 0, 0},
    {"FIREBALL", kFlame, 0, 0},
    {"GUNFLASH", kGunflash, 0, 0},
    {"GUNFLASH_NOANIM", kGunflash, 0, 0},
    {"GUNSMOKE", {}, 0, 0},
    {"GUNSMOKE2", kRubber, 0, 0},
    {"SMOKE", kSmoke, 0, 0},
    {"SMOKE_SLOWMOTION", kSmoke, 0, 0},
    {"GARAGEPAINT_SPRAY", kSmoke, 0, 0},
    {"SHARD", kRaindrops, 0, 0},
    {"SPLASH", {}, 0, 0},
    {"CARFLAME", kFlame, 0, 0},
    {"STEAM", kSmoke, 0, 0},
    {"STEAM2", kSmokeII, 0, 0},
    {"STEAM_NY", kSmokeII, 0, 0},
    {"STEAM_NY_SLOWMOTION", kSmokeII, 0, 0},
    {"ENGINE_STEAM", kSmokeII, 0, 0, 0, kFromCars, kTwiceTheSpeed},
    {"RAINDROP", kRaindrops, ZcheckFirst, 0},
    {"RAINDROP_SMALL", kRainSmall, ZcheckFirst, 0},
    {"RAIN_SPLASH", kSplash, 0, 0},
    {"RAIN_SPLASH_BIGGROW", kSplash, 0, 0},
    {"RAIN_SPLASHUP", kSplashUp, 0, 0},
    {"WATERSPRAY", kWaterSpray, 0, 0},
    {"EXPLOSION_MEDIUM", kExplosion, 0, 0, 0, false, kExplosionMedium},
    {"EXPLOSION_LARGE", kExplosion, 0, 0, 0, false, kExplosionLarge},
    {"EXPLOSION_MFAST", kExplosion, 0, 0},
    {"EXPLOSION_LFAST", kExplosion, 0, 0},
    {"CAR_SPLASH", kCarSplash, 0, 0, 0, false, kSinks},
    {"BOAT_SPLASH", kSmoke, 0, 0, 0, false, kSinks},
    {"BOAT_THRUSTJET", kSmokeII, 0, 0},
    {"BOAT_WAKE", kWakeOld, 0, 0},
    {"WATER_HYDRANT", kCarSplash, 0, 0, 0, false, kHydrant},
    {"WATER_CANNON", kSmoke, 0, 0},
    {"EXTINGUISH_STEAM", kSmoke, 0, 0},
    {"PED_SPLASH", kCarSplash, 0, 0},
    {"PEDFOOT_DUST", kSmokeII, 0, 0},
    {"HELI_DUST", kSmoke, 0, 0},
    {"HELI_ATTACK", kRainSmall, 0, 0},
    {"ENGINE_SMOKE", kCloudMasked, 0, 0, 0, kFromCars},
    {"ENGINE_SMOKE2", kCloudMasked, 0, 0, 0, kFromCars},
    {"CARFLAME_SMOKE", kCloudMasked, 0, 0, 0, kFromCars},
    {"FIREBALL_SMOKE", kCloudMasked, 0, 0},
    {"PAINT_SMOKE", kSmoke, 0, 0},
    {"TREE_LEAVES", kLeaf, 0, 0},
    {"CARCOLLISION_DUST", kCollisionSmoke, 0, 0, 0, kFromCars},
    {"CAR_DEBRIS", kCarDebris, 0, 0},
    {"HELI_DEBRIS", kCarDebris, 0, 0},
    {"EXHAUST_FUMES", kSmokeII, 0, 0, 0, kFromCars, kTwiceTheSpeed},
    {"RUBBER_SMOKE", kRubber, 0, 0, 0, kFromCars},
    {"BURNINGRUBBER_SMOKE", kCollisionSmoke, 0, 0, 0, kFromCars},
    {"BULLETHIT_SMOKE", kSmoke, 0, 0},
    {"GUNSHELL_FIRST", kGunshell, ZcheckBump, 0},
    {"GUNSHELL", kGunshell, ZcheckBump, 0},
    {"GUNSHELL_BUMP1", kGunshell, ZcheckBump, 0},
    {"GUNSHELL_BUMP2", kGunshell, ZcheckBump, 0},
    {"TEST", kCloudMasked, 0, 0},
    {"BIRD_FRONT", kBird, 0, 0},
    {"RAINDROP_2D", kRaindrops, 0, 0},
}; // 68 types

// The arrays take their size from their rows, so a row lost or added by accident would compile and
// shift the later indexes. These checks catch a changed count, but not two rows that have swapped
// places.
static_assert(std::size(kViceCityTypes) == 83);
static_assert(std::size(kGta3Types) == 68);

// An entry is 148 bytes in Vice City, 136 in GTA III; its name starts 4 bytes in.
constexpr GameLimits kViceCityLimits{55'000, 500, 20, 40, 750, 144, kHeldFrameRate};
// The fourth value, the count of numbers on a line, must be one more than the highest position in
// the column table: 37 for positions 0 to 36. The sixth is the entry size less the 4 bytes before
// the name, so 136 - 4 = 132 here and 148 - 4 = 144 for Vice City.
constexpr GameLimits kGta3Limits{55'000, 500, 20, 37, 1000, 132, kHeldFrameRate};

// From here on the writer writes whole numbers in exponent form: "1E+15".
constexpr double kExponentForm = 1e15;

} // namespace

// Derives the lookups once, so the tables have to agree beforehand. Each position must be unique
// and below limits.numbers: a higher one would write outside m_lineColumns, and a gap would leave
// ColourR, the column with value 0, in the unused place.
Game::Game(GameId id, const char *name, const std::array<ColumnInfo, kColumnCount> &columns,
           std::span<const ParticleType> types, std::span<const FlagBit> flagBits, std::span<const int> dragValues,
           std::span<const int> noDragValues, const GameLimits &limits, const ParticleRules &rules)
    : m_id(id)
    , m_name(name)
    , m_columns(columns)
    , m_types(types)
    , m_flagBits(flagBits)
    , m_dragValues(dragValues)
    , m_noDragValues(noDragValues)
    , m_limits(limits)
    , m_rules(rules)
{
    // With OR instead of a sum, a bit that is listed twice does not disturb the mask.
    for (const FlagBit &bit : flagBits)
        m_knownFlags |= bit.value;
    // The size is taken before the append, so each name is paired with its row number in the
    // table. This must happen before the sort, which destroys the table's order.
    for (const ParticleType &type : types)
        m_sortedNames.emplace_back(type.name, int(m_sortedNames.size()));
    // Pairs sort by name and then by index, so if a name occurred twice, the lower index would
    // come first and typeIndex() would return that one.
    std::sort(m_sortedNames.begin(), m_sortedNames.end());
    m_lineColumns.resize(size_t(limits.numbers));
    // Turns the table round, from column to position into position to column. GTA III's
    // CreateRange is column 38 with position 35, so m_lineColumns[35] becomes CreateRange. The
    // test for position >= 0 keeps the absent columns from being used as a huge index.
    for (int column = 0; column < kColumnCount; ++column)
        if (const int position = columns[size_t(column)].position; position >= 0)
            m_lineColumns[size_t(position)] = Col(column);
}

// Finds the type's row number by binary search, or -1 for an unknown name. The match is exact,
// including upper and lower case.
int Game::typeIndex(std::string_view name) const
{
    const auto found = std::lower_bound(m_sortedNames.begin(), m_sortedNames.end(), name,
                                        [](const std::pair<std::string_view, int> &a, std::string_view b) {
                                            return a.first < b;
                                        });
    // The search gives the first name that is not less than the key, which need not be equal. For
    // "WATERFALL" it stops at WATERSPRAY, and the comparison turns that into -1. The test against
    // end() comes first because a key after the last name has no element to compare.
    return found != m_sortedNames.end() && found->first == name ? found->second : -1;
}

std::span<const char *const> Game::textureSet(int typeIndex) const
{
    // This also catches the -1 of typeIndex(), so its result can be passed on unchecked. A caller
    // cannot tell a bad index from a type such as GUNSMOKE, whose set is empty: both give an empty
    // span.
    if (typeIndex < 0 || typeIndex >= typeCount())
        return {};
    return m_types[size_t(typeIndex)].textures;
}

// Works on the number's written form, not on its value, because atoi sees only text. The result
// can be far from a truncation: 0.00001, written as "1E-05", gives 1, and 2.5e20 gives 2.
double writtenWholeNumber(double value)
{
    // NaN and the infinities have no digits to scan and come back unchanged, so a caller must
    // expect them in the result.
    if (!std::isfinite(value))
        return value;
    // A whole number below the exponent form is written in plain digits, so the scan would give
    // the same value. The range of int is not applied: 3000000000 comes back as it is. From 1e15
    // on, even whole numbers must take the path through the text.
    if (value == std::trunc(value) && std::abs(value) < kExponentForm)
        return value;
    // atoi takes the sign and the digits up to the first other character:
    // the point of "1.5", the "E" of "1E-05" and "1E+20".
    char text[kMaxNumberText];
    // The text ends at the returned pointer, and the scan tests for it before it reads a
    // character, so it does not depend on a terminating zero.
    const char *const end = setdataTo(text, value);
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    double whole = 0;
    // For "12.7" whole becomes 1, then 1 * 10 + 2 = 12, and the point ends the loop. If the text
    // starts with no digit, whole stays 0.
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        whole = whole * 10 + (*p - '0');
    // The sign is put back last, so -1.5 gives -1, toward zero. For -0.5 the result is a negative
    // zero, which compares equal to 0.
    return negative ? -whole : whole;
}

// The model is built at the first call and lives until the program ends, so references to it can
// be kept. The language makes sure that simultaneous first calls build it once.
const Game &viceCity()
{
    static const Game game(GameId::ViceCity, "GTA Vice City", kViceCityColumns, kViceCityTypes, kFlagBits,
                           kDragValues, kNoDragValues, kViceCityLimits, kViceCityRules);
    return game;
}

// Depends on kGta3Columns, which is filled by a lambda at start-up. The first call must therefore
// not come from the static initialiser of another source file, whose order relative to this one is
// not fixed.
const Game &gta3()
{
    static const Game game(GameId::Gta3, "GTA III", kGta3Columns, kGta3Types, kFlagBits, kDragValues, kNoDragValues,
                           kGta3Limits, kGta3Rules);
    return game;
}

// Gives one range per column for both games, as the editor's fields are the same whichever game is
// loaded. The table is made at the first call, from the models of both games; neither model asks
// for a range while it is built, so there is no circle.
ValueRange fieldRange(Col column)
{
    // Asked of every value typed and every mark shown.
    static const std::array<ValueRange, kColumnCount> ranges = [] {
        std::array<ValueRange, kColumnCount> r;
        // Every column starts with the general bound of -20000 to 20000, and the lines below
        // narrow a few. A new column therefore accepts that range until it is given its own.
        r.fill({-kGeneralBound, kGeneralBound});
        // The explicit reference type is needed: without it the lambda would return a copy, and
        // the assignments below would leave the table unchanged.
        const auto at = [&r](Col c) -> ValueRange & { return r[size_t(index(c))]; };
        const Game &game = viceCity();
        // A colour is what its byte holds.
        for (const Col colour : {Col::ColourR, Col::ColourG, Col::ColourB, Col::FadeColourR, Col::FadeColourG,
                                 Col::FadeColourB})
            at(colour) = {0, game.most(colour)};
        // Takes the column's own limit of 100 instead of the 255 its byte could hold, because the
        // game calculates with 100 for anything above.
        at(Col::ColourVariation) = {0, double(game.columnInfo(Col::ColourVariation).most)};
        // A negative amount brightens, at most as far as the intensity's byte holds.
        const double intensity = game.most(Col::FadeToBlackStart);
        // The intensity is stored in one byte, so this gives -255 to 255, although the amount
        // itself is a signed 16-bit number and could hold more.
        at(Col::FadeToBlackAmount) = {-intensity, intensity};
        // The start angle indexes the sine table, the longer of the games' tables.
        at(Col::ZAngleStart) = {0, double(std::max(viceCity().rules().zAngleModulus, gta3().rules().zAngleModulus) - 1)};
        // As the header of the game's own file says.
        at(Col::LifeSpanErrorShape) = {0, mostOf(Stored::Unsigned8)};
        return r;
    }();
    return ranges[size_t(index(column))];
}

// Any id other than Gta3 gives Vice City, so there is always a model to return and no null case.
const Game &gameOf(GameId game)
{
    return game == GameId::Gta3 ? gta3() : viceCity();
}

// Decides by id, not by address, and relies on there being exactly two games.
const Game &otherGame(const Game &game)
{
    return game.id() == GameId::Gta3 ? viceCity() : gta3();
}

// Returns nothing in two different cases: the name is in both games, such as SPARK, or in neither.
// SAND gives Vice City and BOAT_WAKE gives GTA III.
std::optional<GameId> onlyGameWithType(std::string_view name)
{
    // The reader asks this of every entry: the few names one game alone has, sorted.
    static const std::vector<std::pair<std::string_view, GameId>> exclusive = [] {
        std::vector<std::pair<std::string_view, GameId>> names;
        // Each game's types are looked up in the other model, and those not found there are kept.
        // With the present tables that leaves 17 names: 16 from Vice City, and BOAT_WAKE as the
        // only one from GTA III.
        for (const Game *game : {&viceCity(), &gta3()})
            for (const ParticleType &type : game->types())
                if (otherGame(*game).typeIndex(type.name) < 0)
                    names.emplace_back(type.name, game->id());
        // The binary search below needs this order, since the names were collected in table order,
        // one game after the other.
        std::sort(names.begin(), names.end());
        return names;
    }();
    // Compares only the name of each pair; the game plays no part. As with typeIndex(), the hit
    // may be a later name, so equality is tested afterwards.
    const auto found = std::lower_bound(exclusive.begin(), exclusive.end(), name,
                                        [](const auto &entry, std::string_view key) { return entry.first < key; });
    if (found == exclusive.end() || found->first != name)
        return std::nullopt;
    return found->second;
}

} // namespace morvella
