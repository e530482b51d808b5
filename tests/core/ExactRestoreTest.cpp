/*
 * Checks that restoring a saved state gives exactly the parameter values and bit-identical audio
 * that a fresh instance given the same state has, even when switches and choices were left between
 * their steps. It also checks that every on/off switch sounds and reads according to which side of
 * 0.5 it sits. The helpers collect values and state, push random values in as automation would,
 * render a short chord and compare buffers byte for byte. The fixture supplies a temporary folder
 * of three cycles, shared by every processor a test makes.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"

#include <cmath>

// A restored state must leave an instance indistinguishable from a fresh one given the same data,
// and a switch must sound as it reads, whatever in-between value a host leaves it at.

namespace
{
// Values come in getParameters order, so vectors from two processors line up index by index.
std::vector<float> valuesOf (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

bool isSwitch (const juce::AudioProcessorParameter* p)
{
    // Only AudioParameterBool counts as a switch here.
    return dynamic_cast<const juce::AudioParameterBool*> (p) != nullptr;
}

/** Random normalised values, with switches and choices often left between their steps, as a host's
    automation can leave them. */
void randomise (juce::AudioProcessor& p, juce::Random& random)
{
    for (auto* param : p.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        const bool stepped = isSwitch (param) || dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr
                          || (ranged != nullptr && ranged->getNormalisableRange().interval > 0.0f);
        float value = random.nextFloat();

        if (stepped && random.nextBool())
            value = juce::jlimit (0.0f, 1.0f, std::round (value * 4.0f) / 4.0f + (random.nextFloat() - 0.5f) * 0.2f);

        param->setValueNotifyingHost (value);
    }
}

/** A held three-note chord, long enough for envelopes, LFOs and the filter to matter. */
juce::AudioBuffer<float> playChord (OstrelSynthAudioProcessor& p)
{
    ProcessorDriver driver (p, 48000.0, 256);
    driver.send (noteOn (2, 48, 100));
    driver.send (noteOn (3, 55, 90));
    driver.send (noteOn (4, 64, 110));
    // 9600 samples, which is 0.2 s if 48000 is the sample rate.
    return driver.render (9600);
}

bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

float peakOf (const juce::AudioBuffer<float>& b)
{
    // Peak absolute sample over every channel.
    return b.getMagnitude (0, b.getNumSamples());
}

class ExactRestoreTest : public ::testing::Test
{
protected:
    ExactRestoreTest()
    {
        waves.addWave ("Basic", "Sine.wav", sineCycle());
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        waves.addWave ("Bright", "Square.wav", cycleOf (1024, [] (double x) { return x < 0.5 ? 0.8f : -0.8f; }));
    }

    TempWaveFolder waves;
};
} // namespace

TEST_F (ExactRestoreTest, RestoredInstanceMatchesAFreshOneInValuesAndAudio)
{
    for (int seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);

        // Randomise, save, randomise again, then restore: the second randomise puts values in the
        // way that the restore must fully replace.
        OstrelSynthAudioProcessor used (waves.getFolder());
        randomise (used, random);
        const auto saved = stateOf (used);
        randomise (used, random);   // other values, in-between switches included
        used.setStateInformation (saved.getData(), (int) saved.getSize());

        OstrelSynthAudioProcessor fresh (waves.getFolder());
        fresh.setStateInformation (saved.getData(), (int) saved.getSize());

        const auto usedValues = valuesOf (used), freshValues = valuesOf (fresh);
        // The processor is expected to have 81 parameters.
        ASSERT_EQ (usedValues.size(), 81u);

        for (size_t i = 0; i < usedValues.size(); ++i)
            EXPECT_EQ (usedValues[i], freshValues[i]) << used.getParameters()[(int) i]->getName (64);

        EXPECT_TRUE (sameAudio (playChord (used), playChord (fresh)));
    }
}

TEST_F (ExactRestoreTest, SwitchLeftBetweenStepsRestoresToItsSavedPosition)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    auto* osc1 = processor.apvts.getParameter ("OSC1BYPASS");
    const auto saved = stateOf (processor);   // oscillator 1 on

    osc1->setValueNotifyingHost (0.7f);        // still reads "On", but is not the saved 1
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    // Exactly 1.0, not just any value that reads On.
    EXPECT_EQ (osc1->getValue(), 1.0f);

    osc1->setValueNotifyingHost (0.0f);
    const auto savedOff = stateOf (processor);
    osc1->setValueNotifyingHost (0.3f);        // reads "Off", as saved, but sat at 0.3
    processor.setStateInformation (savedOff.getData(), (int) savedOff.getSize());
    EXPECT_EQ (osc1->getValue(), 0.0f);
}

TEST_F (ExactRestoreTest, EverySwitchSoundsAsItReads)
{
    // All four oscillators and the filter in use, and every LFO routed, so that each switch but MPE
    // Enabled (MPE is always on) and the second filter's (no voice has one) changes the sound.
    const auto setUp = [] (OstrelSynthAudioProcessor& p)
    {
        // Oscillator n takes type (n − 1) % 3 / 3, so types 0, 1/3 and 2/3 occur, with slightly
        // different semitone values. LFO n is routed at 0.6 to the oscillator's pan for even n and
        // to filter 1's cutoff for odd n.
        for (int n = 1; n <= 4; ++n)
        {
            const auto osc = "OSC" + juce::String (n);
            p.apvts.getParameter (osc + "BYPASS")->setValueNotifyingHost (1.0f);
            p.apvts.getParameter (osc + "TYPE")->setValueNotifyingHost ((float) ((n - 1) % 3) / 3.0f);   // a wave, not "Custom"
            p.apvts.getParameter (osc + "SEMI")->setValueNotifyingHost (0.5f + 0.04f * (float) n);
            p.modulationRoutes.setAmount ({ ModulationStore::lfo1 + n - 1, n % 2 == 0 ? osc + "PAN" : juce::String ("FILTER1CUTOFF") }, 0.6f);
        }

        p.apvts.getParameter ("FILTER1BYPASS")->setValueNotifyingHost (1.0f);
        p.apvts.getParameter ("FILTER1CUTOFF")->setValueNotifyingHost (0.35f);
    };

    // Switches expected to leave the sound unchanged, so the test skips only the check that on and
    // off differ.
    const juce::StringArray inert { "MPEON", "FILTER2BYPASS" };

    juce::StringArray switches;
    OstrelSynthAudioProcessor catalogue (waves.getFolder());

    for (auto* param : catalogue.getParameters())
        if (isSwitch (param))
            switches.add (dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID());

    // The processor is expected to have 11 switches.
    ASSERT_EQ (switches.size(), 11);

    for (const auto& id : switches)
    {
        SCOPED_TRACE (id.toStdString());

        const auto renderAt = [&] (float value, juce::String* text = nullptr)
        {
            // A new processor for each render, so nothing from an earlier render carries over.
            OstrelSynthAudioProcessor p (waves.getFolder());
            setUp (p);
            auto* sw = p.apvts.getParameter (id);
            sw->setValueNotifyingHost (value);
            if (text != nullptr)
                *text = sw->getCurrentValueAsText();
            return playChord (p);
        };

        const auto off = renderAt (0.0f), on = renderAt (1.0f);
        // Guards against a silent setup, in which every comparison would pass trivially.
        ASSERT_GT (peakOf (off) + peakOf (on), 0.01f);

        if (! inert.contains (id))
        {
            EXPECT_FALSE (sameAudio (off, on)) << "the switch changes nothing, so the test could not fail";
        }

        for (const float value : { 0.1f, 0.49f, 0.5f, 0.9f })
        {
            juce::String shown;
            const auto audio = renderAt (value, &shown);
            // 0.1 and 0.49 must read and sound Off, and 0.5 and 0.9 must read and sound On, bit
            // for bit the same as the clean 0 and 1 renders.
            const bool readsOn = value >= 0.5f;
            EXPECT_EQ (shown, readsOn ? "On" : "Off") << value;
            EXPECT_TRUE (sameAudio (audio, readsOn ? on : off)) << value;
        }
    }
}
