#include "engine/VoiceLadderFilter.h"
#include "engine/LadderKernel.h"

namespace
{
/** JUCE's tanh table for the ladder: 128 points over [-5, 5] and a guard point, built exactly as
    juce::dsp::LookupTableTransform builds it. */
struct SaturationTable
{
    SaturationTable()
    {
        for (int i = 0; i < 128; ++i)
            values[(size_t) i] = std::tanh (juce::jlimit (-5.0f, 5.0f, juce::jmap ((float) i, 0.0f, 127.0f, -5.0f, 5.0f)));

        values[128] = values[127];
        LadderKernel::makePairs (values.data(), pairs.data());
    }

    std::array<float, LadderKernel::tableSize> values;
    std::array<float, 2 * (LadderKernel::tableSize - 1)> pairs;
    // The index arithmetic of JUCE's table: scaler * x + offset.
    LadderKernel::Saturation kernelTable { values.data(), 127.0f / (5.0f - -5.0f), 5.0f * (127.0f / (5.0f - -5.0f)), pairs.data() };
};

const SaturationTable& saturationTable()
{
    static const SaturationTable table;
    return table;
}
} // namespace

VoiceLadderFilter::VoiceLadderFilter()
{
    // JUCE's ladder starts at a 1 kHz sample rate, zero resonance and a drive of 1.2 (not the
    // drive parameter's default of 1) until it is prepared and set: kept, so that an unprepared or
    // not yet set filter sounds as JUCE's does.
    prepare (1000.0);
    setResonance (0.0f);
    setDrive (1.2f);
}

void VoiceLadderFilter::prepare (double sampleRate) noexcept
{
    const auto rate = (float) sampleRate;
    cutoffFreqScaler = (float) (-2.0 * juce::MathConstants<double>::pi) / rate;
    // 50 ms ramps, counted as JUCE's smoother counts them.
    for (auto* ramp : { &cutoffTransformSmoother, &scaledResonanceSmoother })
    {
        ramp->stepsToTarget = (int) std::floor ((double) 0.05f * (double) rate);
        ramp->setCurrentAndTargetValue (ramp->target);
    }
    setCutoffFrequencyHz (cutoffFreqHz);
    reset();
}

void VoiceLadderFilter::reset() noexcept
{
    for (auto& s : state)
        s.fill (0.0f);

    cutoffTransformSmoother.setCurrentAndTargetValue (cutoffTransformSmoother.target);
    scaledResonanceSmoother.setCurrentAndTargetValue (scaledResonanceSmoother.target);
}

void VoiceLadderFilter::setCutoffFrequencyHz (float hertz) noexcept
{
    cutoffFreqHz = hertz;
    cutoffTransformSmoother.setTargetValue (std::exp (cutoffFreqHz * cutoffFreqScaler));
}

void VoiceLadderFilter::setResonance (float newResonance) noexcept
{
    resonance = newResonance;
    scaledResonanceSmoother.setTargetValue (juce::jmap (resonance, 0.1f, 1.0f));
}

void VoiceLadderFilter::setDrive (float newDrive) noexcept
{
    drive = newDrive;
    gain = std::pow (drive, -2.642f) * 0.6103f + 0.3903f;
    drive2 = drive * 0.04f + 0.96f;
    gain2 = std::pow (drive2, -2.642f) * 0.6103f + 0.3903f;
}

void VoiceLadderFilter::process (float* left, float* right, int numSamples) noexcept
{
    if (! enabled)
        return;

    const auto& table = saturationTable().kernelTable;
    auto l = state[0], r = state[1];

    for (int n = 0; n < numSamples; ++n)
    {
        const auto a1 = cutoffTransformSmoother.getNextValue();
        const auto scaledResonance = scaledResonanceSmoother.getNextValue();
        left[n] = LadderKernel::processScalar (left[n], l.data(), drive, drive2, gain, gain2, a1, scaledResonance, table);
        right[n] = LadderKernel::processScalar (right[n], r.data(), drive, drive2, gain, gain2, a1, scaledResonance, table);
    }

    state[0] = l;
    state[1] = r;
}

void VoiceLadderFilter::processVoices (VoiceLadderFilter* const* filters, float* const* lefts, float* const* rights,
                                       int numFilters, int numSamples) noexcept
{
    jassert (numSamples <= maxBatchSamples);
    constexpr int filtersPerGroup = LadderKernel::maxLanes / 2;

    // Only enabled filters take lanes: a patch with the filter off costs nothing here.
    VoiceLadderFilter* group[filtersPerGroup];
    float* groupLefts[filtersPerGroup];
    float* groupRights[filtersPerGroup];
    int count = 0;

    for (int i = 0; i < numFilters; ++i)
    {
        if (! filters[i]->enabled)
            continue;

        group[count] = filters[i];
        groupLefts[count] = lefts[i];
        groupRights[count] = rights[i];

        if (++count == filtersPerGroup)
        {
            processGroup (group, groupLefts, groupRights, count, numSamples);
            count = 0;
        }
    }

    if (count > 0)
        processGroup (group, groupLefts, groupRights, count, numSamples);
}

void VoiceLadderFilter::processGroup (VoiceLadderFilter* const* filters, float* const* lefts, float* const* rights,
                                      int count, int numSamples) noexcept
{
    // Lanes: [f0 left, f0 right, f1 left, f1 right, ...]; the padding up to a whole granule filters
    // silence and is dropped. Every filter here is enabled (processVoices leaves the others out).
    constexpr int granule = LadderKernel::laneGranule;
    const int numLanes = (2 * count + granule - 1) / granule * granule;
    LadderKernel::Block block;

    for (int lane = 2 * count; lane < numLanes; ++lane)
    {
        block.drive[lane] = block.drive2[lane] = 1.0f;
        block.gain[lane] = block.gain2[lane] = 0.0f;

        for (auto& s : block.state)
            s[lane] = 0.0f;

        block.a1.load (lane, {});
        block.resonance.load (lane, {});

        for (int n = 0; n < numSamples; ++n)
            block.io[n][lane] = 0.0f;
    }

    for (int k = 0; k < count; ++k)
    {
        const auto* f = filters[k];

        for (int ch = 0; ch < 2; ++ch)
        {
            const int lane = 2 * k + ch;
            block.drive[lane] = f->drive;
            block.drive2[lane] = f->drive2;
            block.gain[lane] = f->gain;
            block.gain2[lane] = f->gain2;

            for (int s = 0; s < 5; ++s)
                block.state[s][lane] = f->state[(size_t) ch][(size_t) s];

            block.a1.load (lane, f->cutoffTransformSmoother);
            block.resonance.load (lane, f->scaledResonanceSmoother);
        }

        const float* left = lefts[k];
        const float* right = rights[k];

        for (int n = 0; n < numSamples; ++n)
        {
            block.io[n][2 * k] = left[n];
            block.io[n][2 * k + 1] = right[n];
        }
    }

    LadderKernel::process (block, saturationTable().kernelTable, numLanes, numSamples);

    for (int k = 0; k < count; ++k)
    {
        auto* f = filters[k];

        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 5; ++s)
                f->state[(size_t) ch][(size_t) s] = block.state[s][2 * k + ch];

        // Both channels' ramps stepped alike.
        block.a1.store (2 * k, f->cutoffTransformSmoother);
        block.resonance.store (2 * k, f->scaledResonanceSmoother);

        float* left = lefts[k];
        float* right = rights[k];

        for (int n = 0; n < numSamples; ++n)
        {
            left[n] = block.io[n][2 * k];
            right[n] = block.io[n][2 * k + 1];
        }
    }
}
