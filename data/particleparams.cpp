/*
 * Turns one table row into the values a game holds for an entry, in the widths and signs of the
 * ParticleParams fields. Columns are fetched through the Game that is passed in, so the same row
 * can come out differently for another game. Whole numbers pass a range check before they are
 * cast, decimals a check that the game has the column. What depends on the type and not on the row
 * is looked up by the type's index.
 */
#include "particleparams.h"

#include <cmath>
#include <string_view>

namespace morvella {

namespace {

// Compares names, not indices, because the same type can sit at a different index in each game.
ParticleParams::Special specialOf(const Game &game, int type)
{
    using S = ParticleParams::Special;
    // Covers -1, the value for no type, and keeps the index into types() within range.
    if (type < 0 || type >= game.typeCount())
        return S::None;
    const std::string_view name = game.types()[size_t(type)].name;
    if (name == "EXPLOSION_MEDIUM")
        return S::ExplosionMedium;
    if (name == "EXPLOSION_LARGE")
        return S::ExplosionLarge;
    if (name == "ENGINE_STEAM" || name == "EXHAUST_FUMES")
        return S::TwiceTheSpeed;
    if (name == "DEBRIS")
        return S::Debris;
    if (name == "WATER_HYDRANT")
        return S::WaterHydrant;
    if (name == "CAR_SPLASH" || name == "BOAT_SPLASH")
        return S::Splash;
    if (name == "WATERDROP" || name == "HEATHAZE" || name == "BEASTIE")
        return S::OwnMotion;
    return S::None;
}

} // namespace

ParticleParams paramsFromRow(const Row &row, const Game &game, int type)
{
    // The model's value is already kept in the column's width and sign.
    const auto value = [&](Col column) { return game.gameValue(column, row[size_t(index(column))]); };
    // Casting a NaN or a double outside int64_t's range is undefined, so those become 0; 9e18 lies
    // just below the limit of about 9.22e18. Other values lose their fraction toward zero: -2.7
    // becomes -2.
    const auto whole = [&](Col column) {
        const double v = value(column);
        return std::isfinite(v) && std::abs(v) < 9e18 ? int64_t(v) : 0;
    };
    const auto decimal = [&](Col column) { return game.hasColumn(column) ? float(value(column)) : 0.0f; };

    ParticleParams p;
    p.type = type;
    // Without a type one texture is assumed, since a count of 0 means that the set has none.
    p.textureCount = type < 0 ? 1 : int(game.textureSet(type).size());
    p.special = specialOf(game, type);
    p.frameBits = game.columnInfo(Col::FirstFrame).stored == Stored::Unsigned8 ? 8 : 16;
    p.colour = {uint8_t(whole(Col::ColourR)), uint8_t(whole(Col::ColourG)), uint8_t(whole(Col::ColourB))};
    p.colourVariation = int(whole(Col::ColourVariation));
    p.fadeColour = {uint8_t(whole(Col::FadeColourR)), uint8_t(whole(Col::FadeColourG)), uint8_t(whole(Col::FadeColourB))};
    p.colourFadeTime = uint32_t(whole(Col::ColourFadeTime));
    p.radius = decimal(Col::InitialRadius);
    p.expansion = decimal(Col::ExpansionRate);
    p.intensity = uint8_t(whole(Col::FadeToBlackStart));
    p.intensityFadeTime = int(whole(Col::FadeToBlackTime));
    p.intensityFadeAmount = int16_t(whole(Col::FadeToBlackAmount));
    p.alpha = uint8_t(whole(Col::AlphaStart));
    p.alphaFadeTime = int(whole(Col::AlphaFadeTime));
    p.alphaFadeAmount = int16_t(whole(Col::AlphaFadeAmount));
    p.zAngle = uint16_t(whole(Col::ZAngleStart));
    p.zAngleTime = uint16_t(whole(Col::ZAngleChangeTime));
    p.zAngleStep = int16_t(whole(Col::ZAngleChange));
    p.zRadius = decimal(Col::ZRadiusStart);
    p.zRadiusTime = uint16_t(whole(Col::ZRadiusChangeTime));
    p.zRadiusStep = decimal(Col::ZRadiusChange);
    p.animationSpeed = uint16_t(whole(Col::AnimationSpeed));
    p.firstFrame = int(whole(Col::FirstFrame));
    p.lastFrame = int(whole(Col::LastFrame));
    p.spin = uint16_t(whole(Col::Spin));
    p.gravity = decimal(Col::Gravity);
    p.drag = int32_t(whole(Col::Drag));
    // A 0 among the game's values is passed over, so a drag of 0 never counts as slowing. p.drag
    // must be set before this loop.
    for (const int slowing : game.dragValues())
        p.dragSlows = p.dragSlows || (slowing != 0 && slowing == p.drag);
    p.lifeSpan = int32_t(whole(Col::LifeSpan));
    p.positionError = decimal(Col::PositionError);
    p.velocityError = decimal(Col::VelocityError);
    p.expansionError = decimal(Col::ExpansionRateError);
    p.spinError = int32_t(whole(Col::RotationRateError));
    p.lifeSpanErrorShape = uint32_t(whole(Col::LifeSpanErrorShape));
    p.windFactor = decimal(Col::WindFactor);
    p.flags = uint32_t(whole(Col::Flags));
    return p;
}

} // namespace morvella
