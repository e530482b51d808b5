#pragma once

#include "core/WaveDrawing.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

class SynthVoice;

/** The user's drawn waveform as the processor keeps it: the drawing as it was left in the editor,
    and the cycle last handed to the voices, which is what "Custom" plays. Kept here rather than in
    the editor so that both outlive its window and go into the saved state.

    Message thread, or a host's thread loading state: a lock of its own serialises hand-overs, which
    the voices' tables cache expects to come from one thread at a time. The audio thread never takes
    it (the voices pick new tables up through their own lock-free hand-over). */
class DrawnWave
{
public:
    /** The longest cycle kept: as long as a wave file's marked frame may be. */
    static constexpr int maxCycleLength = 1 << 16;

    /** The largest magnitude a kept sample may have, as for wave files. */
    static constexpr float maxSampleMagnitude = 1000.0f;

    explicit DrawnWave (const std::vector<SynthVoice*>& voices);

    /** True for a cycle that may be kept: empty (nothing drawn), or at most maxCycleLength finite
        samples of at most maxSampleMagnitude. */
    static bool isAcceptableCycle (const std::vector<float>& cycle) noexcept;

    /** Keeps the cycle and hands it to every voice. An unacceptable cycle is refused (nothing changes,
        false). An empty cycle makes "Custom" silent again. */
    bool handOver (const std::vector<float>& cycle);

    /** The cycle last handed over; empty while nothing has been. */
    std::vector<float> getCycle() const;

    /** The drawing as the editor left it. An invalid drawing is refused (false). */
    bool setDrawing (const WaveDrawing&);
    WaveDrawing getDrawing() const;

private:
    const std::vector<SynthVoice*>& voices;
    juce::CriticalSection lock;
    std::vector<float> cycle;
    WaveDrawing drawing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawnWave)
};
