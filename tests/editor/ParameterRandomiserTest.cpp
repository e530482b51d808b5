/*
 * Checks ParameterRandomiser::randomiseAll on a processor built over a temporary wave folder
 * holding three waves in two folders. realValues reads every ranged parameter back in its own
 * units, which lets the tests check each value against its range and count how many distinct
 * values each parameter takes. Modulation amounts must not be touched, and every change must reach
 * the host as its own begin, change and end.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/ParameterRandomiser.h"

#include <map>
#include <set>

namespace
{
class ParameterRandomiserTest : public ::testing::Test
{
protected:
    ParameterRandomiserTest()
    {
        waves.addWave ("Basic", "sine.wav", sineCycle());
        waves.addWave ("Basic", "saw.wav", sawCycle());
        // A 1024-sample square cycle: +1 for the first half, -1 for the second.
        waves.addWave ("More", "square.wav", cycleOf (1024, [] (double t) { return t < 0.5 ? 1.0f : -1.0f; }));
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
    }

    std::map<juce::String, float> realValues()
    {
        std::map<juce::String, float> values;

        // convertFrom0to1 turns the normalised value back into range units, so the values can be
        // compared with range.start, range.end and snapToLegalValue.
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

        return values;
    }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
};
} // namespace

// Over a few presses every one of the 81 parameters moves, switches, wave types and "MPEON"
// included, and every value lands on a legal value of its range. Modulation amounts stay.
TEST_F (ParameterRandomiserTest, EveryParameterMovesToLegalValues)
{
    auto& amounts = processor->synth.getModulation();
    auto* cutoff = processor->apvts.getParameter (CONST::FILTER1_CUTOFF_ID);
    // Set before any press, and checked at the end to be unchanged.
    amounts.setAmount (cutoff, ModulationStore::lfo2, 0.25f);

    ASSERT_EQ (realValues().size(), 81u);

    std::map<juce::String, std::set<float>> seen;
    // A fixed seed makes all 24 presses give the same values on every run.
    juce::Random random (1234);

    for (int press = 0; press < 24; ++press)
    {
        ParameterRandomiser::randomiseAll (processor->apvts, random);

        for (const auto& [id, value] : realValues())
        {
            seen[id].insert (value);
            const auto& range = processor->apvts.getParameterRange (id);
            EXPECT_GE (value, range.start) << id;
            EXPECT_LE (value, range.end) << id;
            // A value that snapping leaves unchanged already lies on one of the range's legal
            // steps.
            EXPECT_EQ (range.snapToLegalValue (value), value) << id;
        }
    }

    // Every parameter must take at least two distinct values over the 24 presses.
    for (const auto& [id, values] : seen)
        EXPECT_GE (values.size(), 2u) << id << " never changed";

    // Both states of every switch turn up.
    for (const auto& id : { CONST::MPEON_ID, CONST::OSC1_BYPASS_ID, CONST::forUnit (CONST::OSC1_BYPASS_ID, 4), CONST::FILTER1_BYPASS_ID })
        EXPECT_EQ (seen.at (id), (std::set<float> { 0.0f, 1.0f })) << id;

    // All three waves and "Custom".
    EXPECT_EQ (seen.at (CONST::OSC1_TYPE_ID).size(), 4u);

    // Every (target, source) amount other than LFO 2 on cutoff is still 0 after the presses.
    for (auto* parameter : amounts.getTargets())
        for (int s = 0; s < ModulationStore::numSources; ++s)
            EXPECT_EQ (amounts.getAmount (parameter, s), parameter == cutoff && s == ModulationStore::lfo2 ? 0.25f : 0.0f);
}

// The host hears about every change as a gesture of its own.
TEST_F (ParameterRandomiserTest, HostSeesEachChangeAsAGesture)
{
    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
        int changes = 0, begins = 0, ends = 0;
    } counter;

    processor->addListener (&counter);
    // This call passes no juce::Random, so it uses the other overload.
    ParameterRandomiser::randomiseAll (processor->apvts);
    processor->removeListener (&counter);

    // Exactly one gesture begin, one change and one gesture end for each of the 81 parameters.
    EXPECT_EQ (counter.begins, 81);
    EXPECT_EQ (counter.ends, 81);
    EXPECT_EQ (counter.changes, 81);
}
