#pragma once

#include "engine/BandLadder.h"

#include <cstdint>
#include <cstring>

/** The per-sample wavetable read of up to sixteen oscillators at once, as SIMD lanes, and the
    pitch powers of many notes at once.

    Lanes come in groups of eight: lanes 0-3 of a group feed the left channel and lanes 4-7 the
    right. Every lane reads a band-limited table (BandLadder) at its own offset, scales by its gain
    and advances its phase by its step. A phase is a 32-bit fixed-point fraction of one cycle, so it
    wraps by itself, every step is exact and a lane's next position never waits on a comparison.
    The read keeps the phase's top 24 bits, which a float holds exactly, and scales them by the
    table's size (a power of two): the position, the entry and the fraction between entries t come
    out exact for any table. Between entries i and i + 1 the read is the cubic that passes through
    both values with the table's slopes there (cubic Hermite):
        d = y1 - y0, c3 = (m0 + m1) - (d + d), c2 = (d - c3) - m0,
        value = ((c3 t + c2) t + m0) t + y0.
    Unused lanes have gain 0 and step 0. Each lane computes exactly what the scalar read computes,
    and every path sums a sample's lanes into its channel in one order: lane k of both groups first,
    then (lanes 0 + 1) + (lanes 2 + 3) of a channel, then into the buffer.

    The path is the one SimdSupport::activePath() names. Free of JUCE, so it builds and is tested
    on any CPU on its own. Audio thread; allocation-free. */
namespace OscillatorKernels
{
constexpr int lanesPerGroup = 8;
constexpr int maxGroups = 2;
constexpr int maxLanes = lanesPerGroup * maxGroups;

/** The phase of one whole cycle (2^32). */
constexpr double phasesPerTable = 4294967296.0;

struct alignas (64) Lanes
{
    std::uint32_t phase[maxLanes];
    std::uint32_t step[maxLanes];
    float gain[maxLanes];
    std::int32_t tableOffset[maxLanes];   // where each lane's table starts, in entries
    float positionScale[maxLanes];        // the table's size / 2^24 (BandLadder::positionScale)
};

/** One lane's read of a table of (value, slope) entries at a phase: what every path computes. */
inline float readCubic (const float* entries, std::uint32_t phase, float positionScale) noexcept
{
    const float position = (float) (std::int32_t) (phase >> BandLadder::phaseShift) * positionScale;
    const auto i = (std::int32_t) position;
    const float t = position - (float) i;
    const float* e = entries + 2 * i;
    const float y0 = e[0], m0 = e[1], y1 = e[2], m1 = e[3];
    const float d = y1 - y0;
    const float c3 = (m0 + m1) - (d + d);
    const float c2 = (d - c3) - m0;
    return ((c3 * t + c2) * t + m0) * t + y0;
}

constexpr double wholeNumbers = 4503599627370496.0;   // 2^52
constexpr double highestStep = phasesPerTable * 1.0e5;  // below 2^51

/** The phase step that plays frequency at sampleRate: the cycles per sample in units of 2^-32,
    rounded to the nearest (ties to even); 0 for a frequency that is not a number, negative, or a
    hundred thousand times the rate or more. stepsPerHertz is 2^32 / sampleRate. */
inline std::uint32_t stepFor (float frequency, double stepsPerHertz) noexcept
{
    const double steps = (double) frequency * stepsPerHertz;
    const bool playable = steps >= 0.0 && steps < highestStep;

    // Below 2^51, adding 2^52 leaves no bits for a fraction: the sum is rounded to the nearest whole
    // number (ties to even) and holds it in its low bits, whose low 32 are the step with whole
    // turns of the table wrapped away. Two instructions, where a rounding call costs a library call.
    const double sum = steps + wholeNumbers;
    std::uint64_t bits;
    std::memcpy (&bits, &sum, sizeof (bits));
    return playable ? (std::uint32_t) bits : 0u;   // chosen, not branched to: loops of these vectorise
}

/** The frequency an oscillator plays for a note's power: a note that is not a number, or absurdly
    high, must not stall the read loop, so it plays 0 Hz. */
constexpr float highestPlayable = 4.0e6f;
inline float playableHertz (float hertz) noexcept  { return hertz >= 0.0f && hertz <= highestPlayable ? hertz : 0.0f; }

/** Adds numSamples samples of every lane into left and right and advances the lanes' phases.
    entries holds every table's (value, slope) entries: entry i at floats 2i, 2i+1. */
void render (const float* entries, Lanes& lanes, int numGroups,
             float* left, float* right, int numSamples) noexcept;

/** hertz[i] = 440 * 2^((notes[i] - 69) / 12) for count notes, in float arithmetic within 1 ulp of
    the exact power (0.0002 cent). One polynomial serves every path, operation for operation, so a
    note gives the same frequency on every machine and whichever path computes it. A note that is
    not a number gives NaN; notes far outside the audible range (infinite ones included) give a
    tiny or a huge frequency, which playableHertz turns into 0 where it matters. */
void notesToHertz (const float* notes, float* hertz, int count) noexcept;

/** For count notes at once: hertz[i] = playableHertz of notesToHertz, bins[i] = its
    BandLadder::binOf and steps[i] = its stepFor, the same on every path. */
void notesToPitches (const float* notes, int count, double stepsPerHertz,
                     float* hertz, std::int32_t* bins, std::uint32_t* steps) noexcept;
} // namespace OscillatorKernels
