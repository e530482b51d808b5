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
    }

    std::array<float, LadderKernel::tableSize> values;
    // The index arithmetic of JUCE's table: scaler * x + offset.
    LadderKernel::Saturation kernelTable { values.data(), 127.0f / (5.0f - -5.0f), 5.0f * (127.0f / (5.0f - -5.0f)) };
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
    cutoffTransformSmoother.reset (rate, 0.05f);
    scaledResonanceSmoother.reset (rate, 0.05f);
    setCutoffFrequencyHz (cutoffFreqHz);
    reset();
}

void VoiceLadderFilter::reset() noexcept
{
    for (auto& s : state)
        s.fill (0.0f);

    cutoffTransformSmoother.setCurrentAndTargetValue (cutoffTransformSmoother.getTargetValue());
    scaledResonanceSmoother.setCurrentAndTargetValue (scaledResonanceSmoother.getTargetValue());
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
    // Lanes: [f0 left, f0 right, f1 left, f1 right, ...]; lanes of disabled filters and the padding
    // up to a whole granule filter silence and are dropped.
    constexpr int granule = LadderKernel::laneGranule;
    const int numLanes = (2 * count + granule - 1) / granule * granule;
    LadderKernel::Block block;
    bool active[LadderKernel::maxLanes / 2] {};

    for (int k = 0; k < numLanes / 2; ++k)
    {
        auto* f = k < count ? filters[k] : nullptr;
        active[k] = f != nullptr && f->enabled;

        for (int ch = 0; ch < 2; ++ch)
        {
            const int lane = 2 * k + ch;
            block.drive[lane] = active[k] ? f->drive : 1.0f;
            block.drive2[lane] = active[k] ? f->drive2 : 1.0f;
            block.gain[lane] = active[k] ? f->gain : 0.0f;
            block.gain2[lane] = active[k] ? f->gain2 : 0.0f;

            for (int s = 0; s < 5; ++s)
                block.state[s][lane] = active[k] ? f->state[(size_t) ch][(size_t) s] : 0.0f;
        }

        if (! active[k])
        {
            for (int n = 0; n < numSamples; ++n)
                block.a1[n][2 * k] = block.a1[n][2 * k + 1] = block.resonance[n][2 * k] = block.resonance[n][2 * k + 1]
                    = block.io[n][2 * k] = block.io[n][2 * k + 1] = 0.0f;

            continue;
        }

        const float* in[2] = { lefts[k], rights[k] };

        for (int n = 0; n < numSamples; ++n)
        {
            const auto a1 = f->cutoffTransformSmoother.getNextValue();
            const auto resonance = f->scaledResonanceSmoother.getNextValue();
            block.a1[n][2 * k] = block.a1[n][2 * k + 1] = a1;
            block.resonance[n][2 * k] = block.resonance[n][2 * k + 1] = resonance;
            block.io[n][2 * k] = in[0][n];
            block.io[n][2 * k + 1] = in[1][n];
        }
    }

    LadderKernel::process (block, saturationTable().kernelTable, numLanes, numSamples);

    for (int k = 0; k < count; ++k)
    {
        if (! active[k])
            continue;

        auto* f = filters[k];

        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 5; ++s)
                f->state[(size_t) ch][(size_t) s] = block.state[s][2 * k + ch];

        for (int n = 0; n < numSamples; ++n)
        {
            lefts[k][n] = block.io[n][2 * k];
            rights[k][n] = block.io[n][2 * k + 1];
        }
    }
}
