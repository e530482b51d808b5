#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "editor/controls/PresetNameLabel.h"
#include "editor/panels/OscComponent.h"
#include "presets/PresetFormat.h"

// The window says which preset the sound came from, marks it once changed, and says on the
// oscillator when the sound named a wave this machine's folder lacks.

namespace
{
juce::Component* findById (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        return &root;

    for (auto* child : root.getChildren())
        if (auto* found = findById (*child, id))
            return found;

    return nullptr;
}
} // namespace

TEST (PresetDisplayTest, NameMarkAndMissingWaveAreShown)
{
    TempWaveFolder waves;
    waves.addWave ("Basic", "Saw.wav", sawCycle());
    waves.addWave ("Basic", "Sine.wav", sineCycle());

    OstrelSynthAudioProcessor source (waves.getFolder());
    auto sound = source.createSoundXml();

    // The sound names a wave that this folder does not hold.
    auto* entry = sound->getChildByName ("WAVES")->getChildElement (0);
    entry->setAttribute ("path", "Basic/Velvet.wav");

    OstrelSynthAudioProcessor processor (waves.getFolder());
    ASSERT_TRUE (processor.loadPreset (*sound, { "Borrowed Pad", false, "Pad/Borrowed Pad.ostrelpreset" }));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* label = dynamic_cast<PresetNameLabel*> (findById (*editor, "presetNameButton"));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getShownText(), "Borrowed Pad");
    EXPECT_EQ (label->getMissingWave(), "Velvet.wav");

    auto& osc = dynamic_cast<OstrelSynthAudioProcessorEditor&> (*editor).tabbedOsc.getPanel (0);
    auto* chooser = &osc.getWaveChooser();
    EXPECT_TRUE (chooser->getTooltip().contains ("Basic/Velvet.wav")) << chooser->getTooltip();

    processor.apvts.getParameter ("OSC1GAIN")->setValueNotifyingHost (0.2f);
    label->refresh();
    EXPECT_EQ (label->getShownText(), "Borrowed Pad *");

    // Choosing another wave answers the missing one: the note goes.
    processor.apvts.getParameter ("OSC1TYPE")->setValueNotifyingHost (1.0f);
    osc.refresh();
    EXPECT_EQ (chooser->getTooltip(), "");
}
