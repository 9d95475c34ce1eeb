#pragma once

#include "particlesim.h"

#include <array>
#include <cstdint>
#include <vector>

namespace morvella {

// Many particles of one entry, each with its own draws, frame by frame: what
// one of them shows over its life, and between which values all of them lie,
// for the plots of a life and its words.
struct LifeBand
{
    struct Frame
    {
        double ms = 0;
        int alive = 0;
        float smallestSize = 0, largestSize = 0;
        uint8_t lowestIntensity = 0, highestIntensity = 0;
        uint8_t lowestAlpha = 0, highestAlpha = 0;
        int lowestFrame = 0, highestFrame = 0;
    };

    ParticleLife sample;        // the first particle's whole life
    std::vector<Frame> frames;  // while any is there, as made first
    Spread spread;              // the ends of every draw
    // How many of them ended for each reason, indexed by EndReason.
    std::array<int, kEndReasons> ends{};
    // The size in the last drawn frame, smallest and largest.
    float smallestEndSize = 0, largestEndSize = 0;
    // How much room a picture of them needs: the largest size, and how far a
    // particle moves from where it was made, sideways or up and down, its size
    // included, while all of them live and within three seconds. Those that
    // fly further leave the picture.
    float reach = 0;
};

// How long a picture follows a particle that moves away from where it was
// made: one that flies further leaves it.
inline constexpr double kFollowedMs = 3000;

LifeBand lifeBand(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                  uint64_t seed, int count = 64);

} // namespace morvella
