#include "particleparams.h"

#include "gamecheck.h"
#include "numberforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvella {

int32_t gameWhole(const Row &row, Col column)
{
    const double whole = gameWholeNumber(row[size_t(index(column))]);
    if (!std::isfinite(whole))
        return 0;
    constexpr double k32Bits = 4294967296.0;
    double low = std::fmod(whole, k32Bits);
    if (low < 0)
        low += k32Bits;
    return int32_t(uint32_t(low));
}

float gameDecimal(const Row &row, Col column)
{
    // The written text has 15 significant digits; a NaN is written as 0.
    const double read = parseFileToken(setdata(row[size_t(index(column))]).toStdString()).value_or(0);
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::abs(read) > kLargest)
        return std::copysign(std::numeric_limits<float>::infinity(), float(read));
    return float(read);
}

ParticleParams paramsFromRow(const Row &row, const ParticleRules &rules, int type, int textureCount)
{
    const auto whole = [&row](Col column) { return gameWhole(row, column); };
    const auto decimal = [&row](Col column) { return gameDecimal(row, column); };
    const auto fadeTime = [&](Col column) { return rules.signedFadeTimes ? int(int16_t(whole(column))) : int(uint16_t(whole(column))); };
    const auto frame = [&](Col column) {
        return rules.frameBits == 8 ? int(uint8_t(whole(column))) : int(uint16_t(whole(column)));
    };

    ParticleParams p;
    p.type = type;
    p.textureCount = textureCount;
    p.colour = {uint8_t(whole(Col::ColourR)), uint8_t(whole(Col::ColourG)), uint8_t(whole(Col::ColourB))};
    // The loader caps the variation at 100 before it keeps it in 8 bits.
    p.colourVariation = uint8_t(std::min(whole(Col::ColourVariation), 100));
    p.fadeColour = {uint8_t(whole(Col::FadeColourR)), uint8_t(whole(Col::FadeColourG)), uint8_t(whole(Col::FadeColourB))};
    p.colourFadeTime = uint32_t(whole(Col::ColourFadeTime));
    p.radius = decimal(Col::InitialRadius);
    p.expansion = decimal(Col::ExpansionRate);
    p.intensity = uint8_t(whole(Col::FadeToBlackStart));
    p.intensityFadeTime = fadeTime(Col::FadeToBlackTime);
    p.intensityFadeAmount = int16_t(whole(Col::FadeToBlackAmount));
    p.alpha = uint8_t(whole(Col::AlphaStart));
    p.alphaFadeTime = fadeTime(Col::AlphaFadeTime);
    p.alphaFadeAmount = int16_t(whole(Col::AlphaFadeAmount));
    p.zAngle = uint16_t(whole(Col::ZAngleStart));
    p.zAngleTime = uint16_t(whole(Col::ZAngleChangeTime));
    p.zAngleStep = int16_t(whole(Col::ZAngleChange));
    p.zRadius = decimal(Col::ZRadiusStart);
    p.zRadiusTime = uint16_t(whole(Col::ZRadiusChangeTime));
    p.zRadiusStep = decimal(Col::ZRadiusChange);
    p.animationSpeed = uint16_t(whole(Col::AnimationSpeed));
    p.firstFrame = frame(Col::FirstFrame);
    p.lastFrame = frame(Col::LastFrame);
    p.spin = uint16_t(whole(Col::Spin));
    p.gravity = decimal(Col::Gravity);
    p.drag = whole(Col::Drag);
    p.lifeSpan = whole(Col::LifeSpan);
    p.positionError = decimal(Col::PositionError);
    p.velocityError = decimal(Col::VelocityError);
    p.expansionError = decimal(Col::ExpansionRateError);
    p.spinError = whole(Col::RotationRateError);
    p.lifeSpanErrorShape = uint32_t(whole(Col::LifeSpanErrorShape));
    p.windFactor = rules.wind ? decimal(Col::WindFactor) : 0;
    p.flags = uint32_t(whole(Col::Flags));
    return p;
}

} // namespace morvella
