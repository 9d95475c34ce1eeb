#include "particlerules.h"

namespace morvella {

const ParticleRules kViceCityRules = {
    ParticleRules::Fade::DividedEveryFrame,
    /*growthBySpeed*/ true,
    /*wind*/ true,
    /*spinInRadians*/ false,
    /*zAngleModulus*/ kSineSteps,
};

const ParticleRules kGta3Rules = {
    ParticleRules::Fade::WholeAmountEveryInterval,
    /*growthBySpeed*/ false,
    /*wind*/ false,
    /*spinInRadians*/ true,
    /*zAngleModulus*/ kSineSteps - 1,
};

} // namespace morvella
