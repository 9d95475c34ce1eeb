#include "particlerules.h"

namespace morvella {

const ParticleRules kViceCityRules = {
    ParticleRules::Fade::DividedEveryFrame,
    /*growthBySpeed*/ true,
    /*wind*/ true,
    /*spinInRadians*/ false,
    /*zAngleModulus*/ 1024,
    /*signedFadeTimes*/ true,
    /*frameBits*/ 8,
    /*poolSize*/ 750,
    {42, 43, 33, 67, 9, 49},
};

// GTA III treats the same types apart, at its own indices.
const ParticleRules kGta3Rules = {
    ParticleRules::Fade::WholeAmountEveryInterval,
    /*growthBySpeed*/ false,
    /*wind*/ false,
    /*spinInRadians*/ true,
    /*zAngleModulus*/ 1023,
    /*signedFadeTimes*/ false,
    /*frameBits*/ 16,
    /*poolSize*/ 1000,
    {33, 34, 26, 57, 7, 41},
};

} // namespace morvella
