/*
 * Looks up the fixed facts of a particle type by its slot in the file and combines them with that
 * slot's row of values into the parameters for the preview. The built-in table is found by
 * position: slots count from 1, indexes from 0. previewType() comes first, since previewParams()
 * takes the index and the number of textures from its result. Both must be given the same slot, or
 * one type's values are read with another's index and frame count.
 */
#include "previewtype.h"

#include "particlerules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace morvella {

namespace {

// What the game's code passes of its own in place of the file's values.
constexpr unsigned kSize = 1, kColour = 2;

// One type's entry in the table below. Its position is the type's index, so a row put in or moved
// shifts the types of the slots after it. The last member holds kSize and kColour as bits: 0
// leaves both to the file, 1 replaces the size only, and 3 replaces both.
struct TypeRow
{
    const char *name;
    const char *textures; // in frame order, separated by blanks
    unsigned passed;
};

// Vice City's types in the game's order, until the game's model in the data
// library carries them; only this file knows the table.
constexpr TypeRow kTypes[] = {
    {"SPARK", "rainsmall", 0},
    {"SPARK_SMALL", "rainsmall", 0},
    {"WATER_SPARK", "spark", 0},
    {"WHEEL_DIRT", "smokeII_3", kSize | kColour},
    {"SAND", "smokeII_3", kSize | kColour},
    {"WHEEL_WATER", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"BLOOD", "blood", 0},
    {"BLOOD_SMALL", "bloodsplat2", 0},
    {"BLOOD_SPURT", "bloodsplat2", 0},
    {"DEBRIS", "gameleaf01_64 letter", 0},
    {"DEBRIS2", "gunge", 0},
    {"FLYERS", "newspaper02_64", 0},
    {"WATER", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"FLAME", "flame1", 0},
    {"FIREBALL", "flame1", 0},
    {"GUNFLASH", "gunflash1 gunflash2 gunflash3 gunflash4", 0},
    {"GUNFLASH_NOANIM", "gunflash1 gunflash2 gunflash3 gunflash4", kSize},
    {"GUNSMOKE", "", 0},
    {"GUNSMOKE2", "rubber1 rubber2 rubber3 rubber4 rubber5", 0},
    {"CIGARETTE_SMOKE", "gunsmoke3", 0},
    {"SMOKE", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"SMOKE_SLOWMOTION", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"DRY_ICE", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"TEARGAS", "heathaze", 0},
    {"GARAGEPAINT_SPRAY", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"SHARD", "raindrop4", 0},
    {"SPLASH", "carsplash_01 carsplash_02 carsplash_03 carsplash_04", kSize | kColour},
    {"CARFLAME", "flame1", 0},
    {"STEAM", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"STEAM2", "smokeII_3", 0},
    {"STEAM_NY", "smokeII_3", 0},
    {"STEAM_NY_SLOWMOTION", "smokeII_3", kSize | kColour},
    {"GROUND_STEAM", "smokeII_3", 0},
    {"ENGINE_STEAM", "smokeII_3", 0},
    {"RAINDROP", "raindrop4", 0},
    {"RAINDROP_SMALL", "rainsmall", 0},
    {"RAIN_SPLASH", "splash1 splash2 splash3 splash4 splash5", 0},
    {"RAIN_SPLASH_BIGGROW", "splash1 splash2 splash3 splash4 splash5", 0},
    {"RAIN_SPLASHUP", "splash_up1 splash_up2", 0},
    {"WATERSPRAY", "waterspray1 waterspray2 waterspray3", 0},
    {"WATERDROP", "", 0},
    {"BLOODDROP", "", 0},
    {"EXPLOSION_MEDIUM", "explo01 explo02 explo03 explo04 explo05 explo06", kSize | kColour},
    {"EXPLOSION_LARGE", "explo01 explo02 explo03 explo04 explo05 explo06", kSize | kColour},
    {"EXPLOSION_MFAST", "explo01 explo02 explo03 explo04 explo05 explo06", 0},
    {"EXPLOSION_LFAST", "explo01 explo02 explo03 explo04 explo05 explo06", 0},
    {"CAR_SPLASH", "carsplash_01 carsplash_02 carsplash_03 carsplash_04", kSize | kColour},
    {"BOAT_SPLASH", "boatwake2", 0},
    {"BOAT_THRUSTJET", "rubber1 rubber2 rubber3 rubber4 rubber5", 0},
    {"WATER_HYDRANT", "carsplash_01 carsplash_02 carsplash_03 carsplash_04", 0},
    {"WATER_CANNON", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"EXTINGUISH_STEAM", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"PED_SPLASH", "carsplash_01 carsplash_02 carsplash_03 carsplash_04", 0},
    {"PEDFOOT_DUST", "smokeII_3", 0},
    {"CAR_DUST", "smokeII_3", 0},
    {"HELI_DUST", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"HELI_ATTACK", "rainsmall", 0},
    {"ENGINE_SMOKE", "cloudmasked", 0},
    {"ENGINE_SMOKE2", "cloudmasked", 0},
    {"CARFLAME_SMOKE", "cloudmasked", 0},
    {"FIREBALL_SMOKE", "cloudmasked", 0},
    {"PAINT_SMOKE", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"TREE_LEAVES", "gameleaf01_64 letter", 0},
    {"CARCOLLISION_DUST", "collisionsmoke", 0},
    {"CAR_DEBRIS", "cardebris_01 cardebris_02 cardebris_03 cardebris_04", kSize | kColour},
    {"BIRD_DEBRIS", "cardebris_01 cardebris_02 cardebris_03 cardebris_04", kSize | kColour},
    {"HELI_DEBRIS", "cardebris_01 cardebris_02 cardebris_03 cardebris_04", kSize | kColour},
    {"EXHAUST_FUMES", "smokeII_3", 0},
    {"RUBBER_SMOKE", "rubber1 rubber2 rubber3 rubber4 rubber5", kSize | kColour},
    {"BURNINGRUBBER_SMOKE", "collisionsmoke", 0},
    {"BULLETHIT_SMOKE", "smoke1 smoke2 smoke3 smoke4 smoke5", 0},
    {"GUNSHELL_FIRST", "gunshell", 0},
    {"GUNSHELL", "gunshell", 0},
    {"GUNSHELL_BUMP1", "gunshell", 0},
    {"GUNSHELL_BUMP2", "gunshell", 0},
    {"ROCKET_SMOKE", "cloudmasked", 0},
    {"TEST", "cloudmasked", 0},
    {"BIRD_FRONT", "birdf_01 birdf_02 birdf_03 birdf_04", 0},
    {"SHIP_SIDE", "boats_01 boats_02 boats_03 boats_04 boats_05 boats_06 boats_07 boats_08", 0},
    {"BEASTIE", "beastie", 0},
    {"RAINDROP_2D", "raindrop4", 0},
    {"HEATHAZE", "", 0},
    {"HEATHAZE_IN_DIST", "", 0},
};

// The types that come from cars, which the game makes on every other frame only.
constexpr std::string_view kCarTypes[] = {"ENGINE_SMOKE",   "ENGINE_SMOKE2", "ENGINE_STEAM",        "CARFLAME_SMOKE",
                                          "RUBBER_SMOKE",   "EXHAUST_FUMES", "BURNINGRUBBER_SMOKE", "CARCOLLISION_DUST"};

} // namespace

// Finds the type by slot. Slot 4 gives index 3, WHEEL_DIRT, with one texture and both size and
// colour passed by the game; slot 17 gives index 16, GUNFLASH_NOANIM, with four textures and only
// the size passed.
PreviewType previewType(int slot)
{
    PreviewType type;
    // Slot 0 and negative slots stop here as well as those past the table's end, and the caller
    // gets a PreviewType as it is by default. The last valid slot equals the number of rows,
    // because the index is one less.
    if (slot < 1 || slot > int(std::size(kTypes)))
        return type;
    type.index = slot - 1;
    const TypeRow &row = kTypes[type.index];
    type.name = QString::fromLatin1(row.name);
    // Blanks separate the names, so no texture name may contain one. Skipping empty parts matters
    // for rows such as GUNSMOKE: splitting its empty text would otherwise give a list of one empty
    // name, and previewParams() would count one texture instead of none.
    type.textures = QString::fromLatin1(row.textures).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    type.passesSize = (row.passed & kSize) != 0;
    type.passesColour = (row.passed & kColour) != 0;
    // The match is by the whole name, not by position. A type renamed in kTypes needs the same
    // change in kCarTypes, or it silently loses the mark.
    type.everyOtherFrame =
        std::find(std::begin(kCarTypes), std::end(kCarTypes), std::string_view(row.name)) != std::end(kCarTypes);
    return type;
}

// The table is asked by slot and the rules by index, so for the fourth entry 4 goes to row() and 3
// to paramsFromRow(). The texture count comes from the split list: 2 for DEBRIS, 0 for a type
// without textures.
ParticleParams previewParams(const ParticleTable &table, int slot, const PreviewType &type)
{
    return paramsFromRow(table.row(slot), kViceCityRules, type.index, int(type.textures.size()));
}

} // namespace morvella
