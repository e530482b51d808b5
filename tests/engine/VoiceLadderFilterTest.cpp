/*
 * Checks VoiceLadderFilter in two ways, comparing with ASSERT_EQ so that any rounding difference
 * fails. First, it is matched sample for sample against JUCE's ladder filter in 24 dB low-pass
 * mode at three sample rates, through parameter changes, a reset and disabled blocks. Second, on
 * every SIMD path, many voices run together through processVoices must give exactly what each
 * voice gives when processed on its own.
 */
#include <gtest/gtest.h>

#include "SimdPathTest.h"
#include "engine/VoiceLadderFilter.h"

TEST (VoiceLadderFilterTest, MatchesJuceLadderSampleForSample)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        juce::dsp::LadderFilter<float> reference;
        reference.setMode (juce::dsp::LadderFilterMode::LPF24);
        // The spec is the sample rate, a largest block of 64 samples and two channels, matching
        // the buffers below.
        reference.prepare ({ rate, 64, 2 });
        VoiceLadderFilter filter;
        filter.prepare (rate);

        juce::Random random (42);
        juce::AudioBuffer<float> expected (2, 64), actual (2, 64);

        for (int block = 0; block < 400; ++block)
        {
            // Every seventh block draws new settings: cutoff from 20 to 10000 Hz, resonance from 0
            // to 1 and drive from 1 to 8. Both filters get the same values, so only their
            // arithmetic can differ.
            if (block % 7 == 0)
            {
                const float cutoff = 20.0f + random.nextFloat() * 9980.0f;
                const float resonance = random.nextFloat();
                const float drive = 1.0f + random.nextFloat() * 7.0f;
                reference.setCutoffFrequencyHz (cutoff);  filter.setCutoffFrequencyHz (cutoff);
                reference.setResonance (resonance);       filter.setResonance (resonance);
                reference.setDrive (drive);               filter.setDrive (drive);
            }

            // A reset partway through, with the filters holding state, checks that both clear it
            // the same way.
            if (block == 200)
            {
                reference.reset();
                filter.reset();
            }

            // Blocks 49, 99 and so on run disabled, and the next block enables them again, so both
            // switch-overs are compared.
            const bool enabled = block % 50 != 49;
            reference.setEnabled (enabled);
            filter.setEnabled (enabled);

            // The left channel stays within ±0.8 and the right reaches ±2.5, above full scale, so
            // the filter is compared at two input levels.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    expected.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (ch == 0 ? 0.8f : 2.5f));

            // The input is copied before processing, because the reference filters expected in
            // place.
            actual.makeCopyOf (expected);
            juce::dsp::AudioBlock<float> referenceBlock (expected);
            reference.process (juce::dsp::ProcessContextReplacing<float> (referenceBlock));
            filter.process (actual.getWritePointer (0), actual.getWritePointer (1), 64);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << "rate " << rate << " block " << block << " ch " << ch << " i " << i;
        }
    }
}

namespace
{
class VoiceLadderFilterPaths : public SimdPathTest {};
} // namespace

TEST_P (VoiceLadderFilterPaths, VoicesFilteredTogetherMatchEachOnItsOwn)
{
    // Voice counts run from one to twenty, odd and even, so processVoices meets many group sizes.
    for (int count : { 1, 3, 4, 7, 16, 20 })
    {
        // unique_ptr keeps each filter at a fixed address while the vectors grow, since filters
        // below holds raw pointers to them.
        std::vector<std::unique_ptr<VoiceLadderFilter>> together, alone;
        std::vector<juce::AudioBuffer<float>> togetherBuffers, aloneBuffers;
        // Seeding with the count makes each run repeat exactly.
        juce::Random random (count);

        for (int v = 0; v < count; ++v)
        {
            for (auto* list : { &together, &alone })
            {
                list->push_back (std::make_unique<VoiceLadderFilter>());
                list->back()->prepare (48000.0);
            }
            togetherBuffers.emplace_back (2, 64);
            aloneBuffers.emplace_back (2, 64);
        }

        for (int block = 0; block < 60; ++block)
        {
            std::vector<VoiceLadderFilter*> filters;
            std::vector<float*> lefts, rights;

            for (int v = 0; v < count; ++v)
            {
                // Every fifth block each voice gets new settings, applied to both of its copies,
                // and about one voice in four is disabled.
                if (block % 5 == 0)
                {
                    const float cutoff = 20.0f + random.nextFloat() * 9980.0f, res = random.nextFloat(), drive = 1.0f + random.nextFloat() * 7.0f;
                    const bool enabled = random.nextInt (4) != 0;
                    for (auto* list : { &together, &alone })
                    {
                        auto& f = *(*list)[(size_t) v];
                        f.setCutoffFrequencyHz (cutoff);
                        f.setResonance (res);
                        f.setDrive (drive);
                        f.setEnabled (enabled);
                    }
                }

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        togetherBuffers[(size_t) v].setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 3.0f);

                // The alone copy is processed at once, one voice at a time. The together buffers
                // only have their pointers gathered for the joint call.
                aloneBuffers[(size_t) v].makeCopyOf (togetherBuffers[(size_t) v]);
                alone[(size_t) v]->process (aloneBuffers[(size_t) v].getWritePointer (0), aloneBuffers[(size_t) v].getWritePointer (1), 64);
                filters.push_back (together[(size_t) v].get());
                lefts.push_back (togetherBuffers[(size_t) v].getWritePointer (0));
                rights.push_back (togetherBuffers[(size_t) v].getWritePointer (1));
            }

            // processVoices takes parallel arrays of filters and left and right pointers, with the
            // voice count and the sample count.
            VoiceLadderFilter::processVoices (filters.data(), lefts.data(), rights.data(), count, 64);

            for (int v = 0; v < count; ++v)
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        ASSERT_EQ (togetherBuffers[(size_t) v].getSample (ch, i), aloneBuffers[(size_t) v].getSample (ch, i))
                            << count << " voices, voice " << v << " block " << block << " ch " << ch << " i " << i;
        }
    }
}

// Runs VoicesFilteredTogetherMatchEachOnItsOwn once on each SIMD path.
OSTREL_ON_EVERY_SIMD_PATH (VoiceLadderFilterPaths);
