#include "particlerules.h"

namespace morvella {

const ParticleRules kViceCityRules = {
    ParticleRules::Fade::DividedEveryFrame,
    /*growthBySpeed*/ true,
    /*wind*/ true,
    /*spinInRadians*/ false,
    /*zAngleModulus*/ 1024,
};

const ParticleRules kGta3Rules = {
    ParticleRules::Fade::WholeAmountEveryInterval,
    /*growthBySpeed*/ false,
    /*wind*/ false,
    /*spinInRadians*/ true,
    /*zAngleModulus*/ 1023,
};

} // namespace morvella
