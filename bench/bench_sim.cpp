/*
 * Simulates the whole lives of 100 particles of one long-lived entry in two ways: together in a
 * ParticleBatch that keeps advancing until it is done, and one after the other with
 * simulateParticle, which returns every frame. Both also time spreadOf on the same parameters.
 * Each body builds its Input before the timing starts and hands the frames of one iteration to
 * setCounters, so the two report their speed in the same unit, particle frames per second.
 */
#include "bench_sim.h"

#include "particlesim.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace morvella::bench {



// Slow smoke as a game's file has it: 32 s of life, rising, dragged,
// animated, with every random error at work; no fade ends it early.
Row longestLivedEntry()
{
    // Starts with every column at 0, so a column not named below stays 0.
    Row row{};
    const auto set = [&row](Col column, double value) { row[size_t(index(column))] = value; };
    set(Col::ColourR, 180), set(Col::ColourG, 170), set(Col::ColourB, 160), set(Col::ColourVariation, 10);
    set(Col::FadeColourR, 90), set(Col::FadeColourG, 90), set(Col::FadeColourB, 90), set(Col::ColourFadeTime, 8000);
    set(Col::InitialRadius, 0.4), set(Col::ExpansionRate, 0.004), set(Col::ExpansionRateError, 0.002);
    set(Col::FadeToBlackStart, 255), set(Col::FadeToBlackTime, 20), set(Col::FadeToBlackAmount, 40);
    set(Col::AlphaStart, 200), set(Col::AlphaFadeTime, 1000), set(Col::AlphaFadeAmount, 150);
    set(Col::ZAngleChangeTime, 2), set(Col::ZAngleChange, 4), set(Col::ZRadiusStart, 0.1);
    set(Col::ZRadiusChangeTime, 10), set(Col::ZRadiusChange, 0.01);
    set(Col::AnimationSpeed, 12), set(Col::LastFrame, 4), set(Col::Spin, 2), set(Col::RotationRateError, 3);
    set(Col::Gravity, -0.0005), set(Col::Drag, 96), set(Col::LifeSpan, 32000);
    set(Col::PositionError, 0.3), set(Col::VelocityError, 0.01), set(Col::WindFactor, 1);
    set(Col::Flags, 64 + 32);
    return row;
}

namespace {

constexpr int kParticles = 100;
// At this rate a life of 32 s comes to 1920 frames.
constexpr int kFramesPerSecond = 60;

struct Input
{
    ParticleParams params = paramsFromRow(longestLivedEntry(), viceCity(), viceCity().typeIndex("SMOKE"));
    // Only the frame rate and the velocity are set; the other assumptions keep their defaults.
    Assumptions assumptions = [] {
        Assumptions a;
        a.framesPerSecond = kFramesPerSecond;
        a.velocity = {0.01f, 0, 0.02f};
        return a;
    }();
};

void setCounters(benchmark::State &state, int64_t frames)
{
    // The argument is the total over all particles in one iteration, and the counter shows the
    // mean for one particle: 190000 frames give 1900. The item count takes the total times the
    // iterations.
    state.counters["frames"] = double(frames) / kParticles;
    state.SetItemsProcessed(int64_t(state.iterations()) * frames);
}

} // namespace

void registerSimBenchmarks()
{
    // All made in one frame, as the spread over a life is shown.
    benchmark::RegisterBenchmark("particle life/100", [](benchmark::State &state) {
        const Input input;
        int64_t frames = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(spreadOf(input.params, kViceCityRules));
            // A batch is used up once advance returns false, so every iteration needs a new one,
            // and making it is part of the time.
            ParticleBatch batch(input.params, kViceCityRules, input.assumptions, 1, kParticles);
            while (batch.advance())
                benchmark::ClobberMemory();
            // Set back to 0 because setCounters multiplies by the iterations itself; a running sum
            // would count them twice.
            frames = 0;
            for (int k = 0; k < kParticles; ++k)
                frames += batch.framesDrawn(k);
        }
        setCounters(state, frames);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    // One at a time with every frame kept, as the plot of one life needs them.
    benchmark::RegisterBenchmark("particle life kept/100", [](benchmark::State &state) {
        const Input input;
        int64_t frames = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(spreadOf(input.params, kViceCityRules));
            frames = 0;
            for (int k = 0; k < kParticles; ++k) {
                // The last argument differs from particle to particle but repeats in every
                // iteration, so each iteration is given the same work.
                const ParticleLife life = simulateParticle(input.params, kViceCityRules, input.assumptions, uint64_t(k));
                frames += int64_t(life.frames.size());
                benchmark::DoNotOptimize(life.frames.data());
            }
        }
        setCounters(state, frames);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace morvella::bench
