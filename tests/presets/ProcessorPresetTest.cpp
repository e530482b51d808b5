#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <cmath>

// Presets in the processor: factory programs, what a preset load leaves alone, and the preset a
// saved session remembers.

namespace
{
class ProcessorPresetTest : public ::testing::Test
{
protected:
    ProcessorPresetTest()
    {
        waves.addWave ("Basic_Shapes", "Sine.wav", sineCycle());
        waves.addWave ("Basic_Shapes", "Saw.wav", sawCycle());
    }

    TempWaveFolder waves;
};

juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

TEST_F (ProcessorPresetTest, ProgramsAreTheFactoryBankWithInitFirst)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    ASSERT_GE (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getNumPrograms(), (int) FactoryPresets::all().size());
    EXPECT_EQ (processor.getProgramName (0), "Init");

    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        const auto name = processor.getProgramName (i);
        EXPECT_FALSE (name.containsAnyOf ("\"\\")) << name;
        EXPECT_EQ (FactoryPresets::indexOf (FactoryPresets::all()[(size_t) i].info.name), i);
    }

    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (processor.getNumPrograms()), "");
}

TEST_F (ProcessorPresetTest, InitIsAPlainSawWithTheFilterOff)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    processor.apvts.getParameter ("FILTER1BYPASS")->setValueNotifyingHost (1.0f);
    processor.apvts.getParameter ("OSC2BYPASS")->setValueNotifyingHost (1.0f);
    processor.setCurrentProgram (0);

    EXPECT_EQ (processor.getWaveLibrary().pathOf (processor.getWaveIndices()[0]), "Basic_Shapes/Saw.wav");
    EXPECT_EQ (processor.apvts.getParameter ("FILTER1BYPASS")->getValue(), 0.0f);
    EXPECT_EQ (processor.apvts.getParameter ("OSC2BYPASS")->getValue(), 0.0f);   // what it omits is at its default
    EXPECT_EQ (processor.getPresetDisplayName(), "Init");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (ProcessorPresetTest, PresetLeavesMpeAlone)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    auto* mpe = processor.apvts.getParameter ("MPEON");
    mpe->setValueNotifyingHost (0.0f);
    const auto zoneBefore = processor.synth.getZoneLayout().getLowerZone();

    ASSERT_TRUE (processor.loadFactoryPreset (0));
    EXPECT_EQ (mpe->getValue(), 0.0f);

    const auto zone = processor.synth.getZoneLayout().getLowerZone();
    EXPECT_EQ (zone.numMemberChannels, zoneBefore.numMemberChannels);
    EXPECT_EQ (zone.perNotePitchbendRange, zoneBefore.perNotePitchbendRange);
    EXPECT_EQ (zone.masterPitchbendRange, zoneBefore.masterPitchbendRange);
}

TEST_F (ProcessorPresetTest, ChangesShowAsModifiedAndSurviveASession)
{
    OstrelSynthAudioProcessor processor (waves.getFolder());
    EXPECT_EQ (processor.getPresetDisplayName(), "");
    ASSERT_TRUE (processor.loadFactoryPreset (0));
    EXPECT_FALSE (processor.isPresetModified());

    auto* gain = processor.apvts.getParameter ("OSC1GAIN");
    const auto original = gain->getValue();
    gain->setValueNotifyingHost (original * 0.5f);
    EXPECT_EQ (processor.getPresetDisplayName(), "Init *");

    gain->setValueNotifyingHost (original);   // back as the preset has it
    EXPECT_EQ (processor.getPresetDisplayName(), "Init");

    processor.modulationRoutes.setAmount ({ ModulationStore::lfo2, "OSC1PAN" }, 0.25f);
    EXPECT_TRUE (processor.isPresetModified());

    // A session reopens with the preset's name and its mark, and with the sound as it was saved.
    const auto session = stateOf (processor);
    OstrelSynthAudioProcessor reopened (waves.getFolder());
    ASSERT_TRUE (reopened.restoreState (session.getData(), (int) session.getSize()));
    EXPECT_EQ (reopened.getPresetDisplayName(), "Init *");
    EXPECT_FALSE (reopened.getPresetOrigin().identity.isEmpty());

    // A host that selects the current program right after restoring keeps the session's sound.
    reopened.setCurrentProgram (reopened.getCurrentProgram());
    EXPECT_EQ (reopened.modulationRoutes.getAmount ({ ModulationStore::lfo2, "OSC1PAN" }), 0.25f);
    EXPECT_EQ (reopened.getPresetDisplayName(), "Init *");

    // A session saved unchanged reopens unmarked.
    ASSERT_TRUE (processor.loadFactoryPreset (0));
    const auto clean = stateOf (processor);
    OstrelSynthAudioProcessor again (waves.getFolder());
    ASSERT_TRUE (again.restoreState (clean.getData(), (int) clean.getSize()));
    EXPECT_EQ (again.getPresetDisplayName(), "Init");
}

// A host loads presets while the plug-in runs: the next note must sound as it does when the preset
// was loaded before playing started.
TEST_F (ProcessorPresetTest, PresetLoadedWhilePlayingSoundsAsLoadedBefore)
{
    int compared = 0;

    for (int program = 0; program < (int) FactoryPresets::all().size(); ++program)
    {
        SCOPED_TRACE (FactoryPresets::all()[(size_t) program].info.name.toStdString());

        // The factory presets play the factory waves.
        const juce::File factoryWaves (OSTREL_FACTORY_WAVES_DIR);
        OstrelSynthAudioProcessor before (factoryWaves);
        ASSERT_TRUE (before.loadFactoryPreset (program));
        ProcessorDriver first (before, 48000.0, 512);
        first.render (48000);
        first.send (noteOn (1, 69, 64));
        const auto expected = first.render (24000);

        // The takes can be compared only where oscillator phases do not shape the sound: unison
        // pairs start at random phases, and oscillators keep running between notes, so two
        // oscillators meet at another phase in each take. One oscillator without unison it is.
        int sounding = 0;
        bool unison = false;
        for (int n = 1; n <= 4; ++n)
        {
            const bool on = before.apvts.getParameter ("OSC" + juce::String (n) + "BYPASS")->getValue() >= 0.5f;
            sounding += on ? 1 : 0;
            unison = unison || (on && before.apvts.getParameter ("OSC" + juce::String (n) + "UNISONVOICES")->getValue() > 0.0f);
        }
        if (unison || sounding != 1)
            continue;

        ++compared;
        OstrelSynthAudioProcessor running (factoryWaves);
        ProcessorDriver second (running, 48000.0, 512);
        second.send (noteOn (1, 60, 100));
        second.render (4800);
        second.send (noteOff (1, 60));
        second.render (48000 - 4800 - 512);
        ASSERT_TRUE (running.loadFactoryPreset (program));
        second.render (512);
        second.send (noteOn (1, 69, 64));
        const auto got = second.render (24000);

        // Oscillator phases differ between the two voices, so the takes are compared by their
        // energy and brightness (the energy of the first difference against the signal's), from
        // the note's first sample: a voice must not glide into it from the sound before.
        const auto measure = [] (const juce::AudioBuffer<float>& b)
        {
            double energy = 0.0, slope = 0.0;
            float previous = 0.0f;
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                const auto x = b.getSample (0, i) + b.getSample (1, i);
                energy += (double) x * x;
                slope += (double) (x - previous) * (x - previous);
                previous = x;
            }
            return std::pair { 10.0 * std::log10 (energy + 1e-30), slope / (energy + 1e-30) };
        };

        const auto [expectedDb, expectedBrightness] = measure (expected);
        const auto [gotDb, gotBrightness] = measure (got);
        ASSERT_GT (expectedDb, -60.0);
        EXPECT_NEAR (gotDb, expectedDb, 0.5);
        EXPECT_NEAR (gotBrightness, expectedBrightness, 0.05 * expectedBrightness);
    }

    EXPECT_GE (compared, 2);
}
