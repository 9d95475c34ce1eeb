/*
 * Looks up the check named in the environment once, at start-up, then hands it each input that
 * libFuzzer makes.
 */
#include "targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// One executable for all checks, so the fuzz folder stays one target; the
// environment picks the check, and libFuzzer's own subprocesses inherit it.
namespace {

struct Target
{
    const char *name;
    void (*run)(const uint8_t *, size_t);
};

// A new row also needs its name in the usage message below, which is written out by hand.
constexpr Target kTargets[] = {
    {"reader", morvella::fuzz::reader},
    {"roundtrip", morvella::fuzz::roundTrip},
    {"numbers", morvella::fuzz::numberForms},
    {"txd", morvella::fuzz::textureDictionary},
    {"particle", morvella::fuzz::particleLife},
};

// Still null after the lookup ends the process, so LLVMFuzzerTestOneInput calls it untested.
void (*selected)(const uint8_t *, size_t) = nullptr;

} // namespace

[[noreturn]] void morvella::fuzz::fail(const char *what)
{
    std::fprintf(stderr, "morvella_fuzz: property broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *name = std::getenv("MORVELLA_FUZZ_TARGET");
    for (const Target &target : kTargets) {
        if (name && std::strcmp(name, target.name) == 0)
            selected = target.run;
    }
    // An unset variable and an unknown name both end here, before any input runs.
    if (!selected) {
        std::fprintf(stderr, "morvella_fuzz: set MORVELLA_FUZZ_TARGET to reader, roundtrip, numbers, txd or particle\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    selected(data, size);
    // Reached only when the check held, as fail() does not return.
    return 0;
}
