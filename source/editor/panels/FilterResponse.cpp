/*
 * Finds the display's magnitudes by sending a scaled impulse through the ladder filter and taking
 * an FFT of the output. update calls compute only when the settings differ.
 */
#include "editor/panels/FilterResponse.h"

FilterResponse::FilterResponse()
{
    // Gives valid magnitudes at the default settings before the first update. Calling update with
    // those same settings then returns false.
    compute();
}

bool FilterResponse::update (Settings settings)
{
    if (! (settings.sampleRate > 0.0))
        settings.sampleRate = fallbackSampleRate;

    if (computed && settings == current)
        return false;

    current = settings;
    compute();
    return true;
}

void FilterResponse::compute()
{
    filter.setEnabled (true);
    filter.setCutoffFrequencyHz (current.cutoff);
    filter.setResonance (current.resonance);
    filter.setDrive (current.drive);
    // Preparing after the settings starts the filter at them, without the voices' smoothing ramp.
    filter.prepare (current.sampleRate);

    std::fill (transform.begin(), transform.end(), 0.0f);
    std::fill (otherChannel.begin(), otherChannel.end(), 0.0f);
    transform[0] = impulseHeight;
    filter.process (transform.data(), otherChannel.data(), fftSize);

    // The frequency-only transform leaves magnitudes in the first half. Dividing by the impulse
    // height turns them back into gain.
    fft.performFrequencyOnlyForwardTransform (transform.data());

    for (int i = 0; i < numBins; ++i)
        magnitudes[(size_t) i] = transform[(size_t) i] / impulseHeight;

    computed = true;
}
