#pragma once

#include <cstdint>

/** The per-sample wavetable read of up to sixteen oscillators at once, as SIMD lanes, and the
    pitch powers of many notes at once.

    Lanes come in groups of eight: lanes 0-3 of a group feed the left channel and lanes 4-7 the
    right. Every lane reads the shared band tables at its own offset with linear interpolation,
    scales by its gain, advances by its increment and wraps into [0, tableSize). Unused lanes have
    gain 0 and increment 0. Each lane computes exactly what the scalar read computes, and every path
    sums a sample's lanes into its channel in one order: lane k of both groups first, then
    (lanes 0 + 1) + (lanes 2 + 3) of a channel, then into the buffer.

    The path is the one SimdSupport::activePath() names. Free of JUCE, so it builds and is tested
    on any CPU on its own. Audio thread; allocation-free. */
namespace OscillatorKernels
{
constexpr int lanesPerGroup = 8;
constexpr int maxGroups = 2;
constexpr int maxLanes = lanesPerGroup * maxGroups;

/** Samples per band (each band has a guard sample after them). */
constexpr int tableSize = 1024;

struct alignas (64) Lanes
{
    float position[maxLanes];
    float increment[maxLanes];
    float gain[maxLanes];
    std::int32_t tableOffset[maxLanes];   // where each lane's band starts, in pairs
};

/** Adds numSamples samples of every lane into left and right and advances the lanes' positions.
    bandPairs holds each table entry as (sample, next sample - sample): pair i at floats 2i, 2i+1. */
void render (const float* bandPairs, Lanes& lanes, int numGroups,
             float* left, float* right, int numSamples) noexcept;

/** hertz[i] = 440 * 2^((notes[i] - 69) / 12), in double precision and stored as floats, for count
    notes. One polynomial serves every path, operation for operation, so a note gives the same
    frequency on every machine and whichever path computes it. NaN stays NaN; notes far outside
    the audible range give 0 or infinity. */
void notesToHertz (const float* notes, float* hertz, int count) noexcept;
} // namespace OscillatorKernels
