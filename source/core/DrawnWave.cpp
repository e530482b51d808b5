/*
 * Checks a drawn cycle and keeps it under the lock, then builds a one-channel buffer from it and
 * gives that buffer to each voice. The drawing is kept alongside under the same lock, and both
 * getters return copies.
 */
#include "core/DrawnWave.h"

#include "engine/SynthVoice.h"

#include <cmath>

DrawnWave::DrawnWave (const std::vector<SynthVoice*>& v) : voices (v) {}

bool DrawnWave::isAcceptableCycle (const std::vector<float>& samples) noexcept
{
    return samples.size() <= (size_t) maxCycleLength
           && std::all_of (samples.begin(), samples.end(),
                           [] (float s) { return std::isfinite (s) && std::abs (s) <= maxSampleMagnitude; });
}

bool DrawnWave::handOver (const std::vector<float>& newCycle)
{
    if (! isAcceptableCycle (newCycle))
        return false;

    const juce::ScopedLock sl (lock);
    cycle = newCycle;

    // An empty cycle gives a zero-sample buffer; the copy is skipped because there is nothing to
    // copy.
    juce::AudioBuffer<float> buffer (1, (int) cycle.size());

    if (! cycle.empty())
        buffer.copyFrom (0, 0, cycle.data(), (int) cycle.size());

    // This stays inside the lock, so voices receive hand-overs from one caller at a time.
    for (auto* voice : voices)
        voice->setCustomBuffer (buffer);

    return true;
}

std::vector<float> DrawnWave::getCycle() const
{
    const juce::ScopedLock sl (lock);
    return cycle;
}

bool DrawnWave::setDrawing (const WaveDrawing& newDrawing)
{
    if (! newDrawing.isValid())
        return false;

    const juce::ScopedLock sl (lock);
    drawing = newDrawing;
    return true;
}

WaveDrawing DrawnWave::getDrawing() const
{
    const juce::ScopedLock sl (lock);
    return drawing;
}
