#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"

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
