#include <gtest/gtest.h>

#include "SimdPathTest.h"
#include "engine/TargetSmoothers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <random>
#include <vector>

namespace
{
class TargetSmoothersTest : public SimdPathTest {};
} // namespace

TEST_P (TargetSmoothersTest, StepExactlyAsJuceSmoothedValues)
{
    // Targets set, changed mid-ramp, held and set again, skipped by sub-blocks of every length and by
    // more than a ramp: every value must be JUCE's, bit for bit, at 44.1 and 48 kHz and with no ramp,
    // for a voice's 62 targets and for fewer than one vector holds.
    for (double rate : { 44100.0, 48000.0, 10.0 })
    for (size_t count : { (size_t) 62, (size_t) 3 })
    {
        TargetSmoothers smoothers;
        smoothers.resize (count);
        std::vector<juce::SmoothedValue<float>> reference (count);
        std::mt19937 random (5);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);

        smoothers.reset (rate, (double) 0.01f);

        for (size_t i = 0; i < count; ++i)
        {
            reference[i].reset (rate, (double) 0.01f);
            const float start = value (random);
            reference[i].setCurrentAndTargetValue (start);
            smoothers.setCurrentAndTargetValue (i, start);
        }

        std::vector<float> targets (count);

        for (int block = 0; block < 400; ++block)
        {
            for (size_t i = 0; i < count; ++i)
                if (block == 0 || random() % 3 == 0)   // the rest keep their target
                    targets[i] = value (random);

            bool anyRamping = false;

            for (size_t i = 0; i < count; ++i)
            {
                reference[i].setTargetValue (targets[i]);
                anyRamping = anyRamping || reference[i].isSmoothing();
            }

            ASSERT_EQ (smoothers.setTargetValues (targets.data()), anyRamping) << "block " << block;

            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ (smoothers.getCurrentValue (i), reference[i].getCurrentValue()) << "target " << i << ", block " << block;

            const int length = block % 50 == 49 ? 600 : 1 + (block * 37) % 64;
            smoothers.skip (length);

            for (auto& r : reference)
                r.skip (length);

            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ (smoothers.getCurrentValue (i), reference[i].getCurrentValue()) << "target " << i << " skipped, block " << block;
        }
    }
}

OSTREL_ON_EVERY_SIMD_PATH (TargetSmoothersTest);
