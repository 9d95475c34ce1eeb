/*
 * Turns a row of the editor's table into the typed numbers that the simulation runs on. Every
 * column passes through the game's model first, then through one of two paths: whole numbers are
 * cut to integers and cast to their field's type, decimals become floats. What depends on the type
 * rather than the row, its textures and special treatment, is looked up by index.
 */
#include "particleparams.h"

#include <cmath>
#include <type_traits>

namespace morvella {

namespace {

ParticleParams::Special specialOf(const Game &game, int type)
{
    // Type -1, for none, and an index past the model's types both count as ordinary.
    if (type < 0 || type >= game.typeCount())
        return ParticleParams::Special::None;
    return game.types()[size_t(type)].special;
}

} // namespace

ParticleParams paramsFromRow(const Row &row, const Game &game, int type)
{
    // The model's value is already kept in the column's width and sign.
    const auto value = [&](Col column) { return game.gameValue(column, row[size_t(index(column))]); };
    // Cuts the fraction off towards zero. Infinities, NaN and anything from 9e18 up give 0, since
    // converting a double that int64_t cannot hold is undefined.
    const auto whole = [&](Col column) {
        const double v = value(column);
        return std::isfinite(v) && std::abs(v) < 9e18 ? int64_t(v) : 0;
    };
    // A column that this game lacks reads as 0.
    const auto decimal = [&](Col column) { return game.hasColumn(column) ? float(value(column)) : 0.0f; };

    // Into each field as it comes: the value is already kept in its column's width.
    const auto keep = [&](auto &field, Col column) { field = std::remove_reference_t<decltype(field)>(whole(column)); };

    ParticleParams p;
    p.type = type;
    p.textureCount = type < 0 ? 1 : int(game.textureSet(type).size());
    p.special = specialOf(game, type);
    // The simulation wraps the frame number at this width: with 8 bits, 255 is followed by 0.
    p.frameBits = bitsOf(game.columnInfo(Col::FirstFrame).stored);
    keep(p.colour[0], Col::ColourR), keep(p.colour[1], Col::ColourG), keep(p.colour[2], Col::ColourB);
    keep(p.colourVariation, Col::ColourVariation);
    keep(p.fadeColour[0], Col::FadeColourR), keep(p.fadeColour[1], Col::FadeColourG);
    keep(p.fadeColour[2], Col::FadeColourB);
    keep(p.colourFadeTime, Col::ColourFadeTime);
    p.radius = decimal(Col::InitialRadius);
    p.expansion = decimal(Col::ExpansionRate);
    keep(p.intensity, Col::FadeToBlackStart);
    keep(p.intensityFadeTime, Col::FadeToBlackTime);
    keep(p.intensityFadeAmount, Col::FadeToBlackAmount);
    keep(p.alpha, Col::AlphaStart);
    keep(p.alphaFadeTime, Col::AlphaFadeTime);
    keep(p.alphaFadeAmount, Col::AlphaFadeAmount);
    keep(p.zAngle, Col::ZAngleStart);
    keep(p.zAngleTime, Col::ZAngleChangeTime);
    keep(p.zAngleStep, Col::ZAngleChange);
    p.zRadius = decimal(Col::ZRadiusStart);
    keep(p.zRadiusTime, Col::ZRadiusChangeTime);
    p.zRadiusStep = decimal(Col::ZRadiusChange);
    keep(p.animationSpeed, Col::AnimationSpeed);
    keep(p.firstFrame, Col::FirstFrame);
    keep(p.lastFrame, Col::LastFrame);
    keep(p.spin, Col::Spin);
    p.gravity = decimal(Col::Gravity);
    keep(p.drag, Col::Drag);
    // Needs the drag stored just above. A 0 among the model's values is passed over, so a drag of
    // 0 never counts as slowing; as a factor it would stop the particle at once.
    for (const int slowing : game.dragValues())
        p.dragSlows = p.dragSlows || (slowing != 0 && slowing == p.drag);
    keep(p.lifeSpan, Col::LifeSpan);
    p.positionError = decimal(Col::PositionError);
    p.velocityError = decimal(Col::VelocityError);
    p.expansionError = decimal(Col::ExpansionRateError);
    keep(p.spinError, Col::RotationRateError);
    keep(p.lifeSpanErrorShape, Col::LifeSpanErrorShape);
    p.windFactor = decimal(Col::WindFactor);
    keep(p.flags, Col::Flags);
    return p;
}

} // namespace morvella
