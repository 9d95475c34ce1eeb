/*
 * Keeps the line layout of each game's particle file and tells which game a type name gives away.
 * The column orders are built at compile time and reached as spans through a table indexed by
 * GameId. The name lookup compares the two games' type lists once, on its first call, and
 * afterwards only searches the sorted result, as reading a file asks it for entry after entry.
 */
#include "filegame.h"

#include "gamecheck.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace morvella {

namespace {

constexpr auto kViceCityColumns = [] {
    std::array<Col, kColumnCount> columns{};
    for (int k = 0; k < kColumnCount; ++k)
        columns[size_t(k)] = Col(k);
    return columns;
}();

// Up to the trail length as in Vice City; then, without stretch and wind,
// the create range and the flags.
constexpr auto kGta3Columns = [] {
    std::array<Col, 37> columns{};
    // With the trail length at index 34 this fills slots 0 to 34, right up to the two set by hand
    // below. A column inserted before it would push the last one into slot 35, where the create
    // range overwrites it.
    for (int k = 0; k <= index(Col::TrailLengthMultiplier); ++k)
        columns[size_t(k)] = Col(k);
    columns[35] = Col::CreateRange;
    columns[36] = Col::Flags;
    return columns;
}();

// Looked up by the value of GameId, so the rows must stay in the enum's order. Each span only
// points at its array above, which has static storage.
const std::array<FileLayout, kGameCount> kLayouts = {{
    {GameId::ViceCity, "Vice City", kViceCityColumns, kGameTypeCount},
    {GameId::Gta3, "GTA III", kGta3Columns, kGta3TypeCount},
}};

struct ExclusiveName
{
    std::string_view name;
    GameId game;
};

bool contains(const auto &names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(), [name](const auto &n) { return std::string_view(n) == name; });
}

// The names of one game's types that the other game lacks, sorted.
std::vector<ExclusiveName> exclusiveNames()
{
    std::vector<ExclusiveName> names;
    for (const GameType &type : kGameTypes)
        if (!contains(kGta3TypeNames, type.name))
            names.push_back({type.name, GameId::ViceCity});
    std::vector<std::string_view> viceCity;
    for (const GameType &type : kGameTypes)
        viceCity.push_back(type.name);
    for (const char *name : kGta3TypeNames)
        if (!contains(viceCity, name))
            names.push_back({name, GameId::Gta3});
    // onlyGameWithType() does a binary search, which needs this order by name.
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return names;
}

} // namespace

// With fewer names than kGta3TypeCount the remaining elements would be null pointers, from which
// contains() cannot make a string_view.
const std::array<const char *, kGta3TypeCount> kGta3TypeNames = {
    "SPARK", "SPARK_SMALL", "WHEEL_DIRT", "WHEEL_WATER", "BLOOD", "BLOOD_SMALL", "BLOOD_SPURT", "DEBRIS",
    "DEBRIS2", "WATER", "FLAME", "FIREBALL", "GUNFLASH", "GUNFLASH_NOANIM", "GUNSMOKE", "GUNSMOKE2",
    "SMOKE", "SMOKE_SLOWMOTION", "GARAGEPAINT_SPRAY", "SHARD", "SPLASH", "CARFLAME", "STEAM", "STEAM2",
    "STEAM_NY", "STEAM_NY_SLOWMOTION", "ENGINE_STEAM", "RAINDROP", "RAINDROP_SMALL", "RAIN_SPLASH",
    "RAIN_SPLASH_BIGGROW", "RAIN_SPLASHUP", "WATERSPRAY", "EXPLOSION_MEDIUM", "EXPLOSION_LARGE",
    "EXPLOSION_MFAST", "EXPLOSION_LFAST", "CAR_SPLASH", "BOAT_SPLASH", "BOAT_THRUSTJET", "BOAT_WAKE",
    "WATER_HYDRANT", "WATER_CANNON", "EXTINGUISH_STEAM", "PED_SPLASH", "PEDFOOT_DUST", "HELI_DUST",
    "HELI_ATTACK", "ENGINE_SMOKE", "ENGINE_SMOKE2", "CARFLAME_SMOKE", "FIREBALL_SMOKE", "PAINT_SMOKE",
    "TREE_LEAVES", "CARCOLLISION_DUST", "CAR_DEBRIS", "HELI_DEBRIS", "EXHAUST_FUMES", "RUBBER_SMOKE",
    "BURNINGRUBBER_SMOKE", "BULLETHIT_SMOKE", "GUNSHELL_FIRST", "GUNSHELL", "GUNSHELL_BUMP1",
    "GUNSHELL_BUMP2", "TEST", "BIRD_FRONT", "RAINDROP_2D",
};

bool FileLayout::has(Col column) const
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

const FileLayout &fileLayout(GameId game)
{
    return kLayouts[size_t(game)];
}

std::optional<GameId> onlyGameWithType(QByteArrayView name)
{
    static const std::vector<ExclusiveName> names = exclusiveNames();
    const std::string_view key(name.data(), size_t(name.size()));
    const auto found = std::lower_bound(names.begin(), names.end(), key,
                                        [](const ExclusiveName &a, std::string_view b) { return a.name < b; });
    // lower_bound gives the first name not less than the key, so a name that both games have, or
    // neither, lands on a neighbour or the end; only equality counts as found.
    if (found != names.end() && found->name == key)
        return found->game;
    return std::nullopt;
}

} // namespace morvella
