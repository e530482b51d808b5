#include <gtest/gtest.h>

#include "SimdPathTest.h"
#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "engine/TargetRanges.h"

namespace
{
class TargetRangesTest : public SimdPathTest {};
} // namespace

TEST_P (TargetRangesTest, EveryTargetConvertsAsItsParameter)
{
    // All targets in one pass (side by side where the CPU allows) must give what each parameter's
    // own conversion gives: bit for bit on linear, stepped, integer and switch ranges, within one
    // step on skewed ones; at the ends, on values that repeat (kept from the last pass) and on
    // values that move.
    TempWaveFolder waves;
    waves.addWave ("Basic", "Sine.wav", sineCycle());
    OstrelSynthAudioProcessor processor (waves.getFolder());
    const auto& targets = processor.synth.getModulation().getTargets();
    TargetRanges ranges;
    ranges.setParameters (targets);

    std::vector<float> normalised (targets.size()), real (targets.size());
    juce::Random random (11);
    int skewedDifferences = 0, skewedValues = 0;

    auto check = [&] (int pass)
    {
        for (size_t i = 0; i < targets.size(); ++i)
        {
            const auto expected = targets[i]->convertFrom0to1 (normalised[i]);
            const auto allowed = allowedTargetDifference (*targets[i]);
            ASSERT_LE (std::abs (real[i] - expected), allowed)
                << targets[i]->getParameterID() << " at " << normalised[i] << ", pass " << pass;

            if (allowed > 0.0f)
            {
                ++skewedValues;
                skewedDifferences += real[i] != expected ? 1 : 0;

                // Both ends of a skewed range are exact.
                if (normalised[i] == 0.0f || normalised[i] == 1.0f)
                {
                    ASSERT_EQ (real[i], expected) << targets[i]->getParameterID() << " at " << normalised[i];
                }
            }
        }
    };

    for (int pass = 0; pass < 400; ++pass)
    {
        for (size_t i = 0; i < targets.size(); ++i)
        {
            if (pass == 0)
                normalised[i] = 0.0f;
            else if (pass == 1)
                normalised[i] = 1.0f;
            else if (pass % 3 != 0 || i % 2 == 0)   // some values stay as they were
                normalised[i] = random.nextFloat();
        }

        ranges.toLegalValues (normalised.data(), real.data());
        check (pass);
    }

    // A step's difference is the exception: a value lands on the other side of a step's midpoint
    // only when it lies within a few ulp of it.
    EXPECT_GT (skewedValues, 1000);
    EXPECT_LT (skewedDifferences, skewedValues / 100);

    // Nothing moved, but the results go to another array: it is filled all the same.
    std::vector<float> elsewhere (targets.size(), -123.0f);
    ranges.toLegalValues (normalised.data(), elsewhere.data());
    EXPECT_EQ (elsewhere, real);

    ranges.reset();
    ranges.toLegalValues (normalised.data(), real.data());
    check (400);
}

OSTREL_ON_EVERY_SIMD_PATH (TargetRangesTest);
