/*
 * Tests the oscillator panel against a real processor built on a temporary wave folder. It checks
 * the knobs' names, tooltips and parameter links, the panel's bounds at one size, the modulation
 * arcs drawn from sounding voices, and the thumbnail of the cycle being played. It also checks the
 * tabbed component's four tabs and their bypass switches in both directions. Each test drives the
 * panel by calling refresh after changing the processor's state.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/panels/OscComponent.h"
#include "editor/panels/TabbedOscComponent.h"
#include "engine/WaveTableSet.h"

namespace
{
// The folder holds two readable waves and one file that is not a wave. The processor receives the
// folder at construction, so the files are written first; its library then has three entries, one
// with no tables.
class OscComponentTest : public ::testing::Test
{
protected:
    OscComponentTest()
    {
        waves.addWave ("Basic", "sine.wav", sineCycle());
        waves.addWave ("Basic", "saw.wav", sawCycle());
        waves.addRaw ("Broken", "noise.wav", juce::MemoryBlock ("not a wave file", 15));
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
    }

    // The id must name an existing parameter, because the returned pointer is dereferenced as it
    // stands.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->apvts.getParameter (id); }

    // -1 stands for a knob that shows no modulated value at all.
    double modOf (OscComponent& panel, const juce::String& knob)
    {
        return panel.getKnob (knob).getModulatedValue().value_or (-1.0);
    }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
};

// Both channels must match the expected cycle sample for sample. A null expected cycle means
// silence.
void expectCycle (const juce::AudioBuffer<float>& shown, const float* expected, const char* what)
{
    ASSERT_EQ (shown.getNumChannels(), 2) << what;
    ASSERT_EQ (shown.getNumSamples(), WaveTableSet::tableSize) << what;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < WaveTableSet::tableSize; ++i)
            ASSERT_EQ (shown.getSample (ch, i), expected != nullptr ? expected[i] : 0.0f) << what << " at " << ch << ", " << i;
}
} // namespace

TEST_F (OscComponentTest, KnobsTooltipsAndAttachments)
{
    // forOscillator (1) is the second oscillator, so the ids carry OSC2 and the tooltips name
    // Oscillator 2.
    OscComponent panel (*processor, processor->apvts, OscComponentParams::forOscillator (1));

    struct Case { const char* knob; const char* id; const char* tooltip; };

    for (const auto& c : { Case { "Fine", "OSC2DETUNE", "Controls the overall tuning of Oscillator 2 in cents" },
                           Case { "Semi", "OSC2SEMI", "Controls the overall tuning of Oscillator 2 in semitones" },
                           Case { "Gain", "OSC2GAIN", "Controls the overall gain of Oscillator 2 in decibels" },
                           Case { "Pan", "OSC2PAN", "Sets the overall panning of Oscillator 2" },
                           Case { "Voices", "OSC2UNISONVOICES", "Sets the ammount of active voices for Oscillator 2" },
                           Case { "Detune", "OSC2UNISONDETUNE", "Controls the depth of detuning for each active voice in Oscillator 2" },
                           Case { "Spread", "OSC2UNISONSPREAD", "Controls the spread of panning for each active voice in Oscillator 2" } })
    {
        auto& knob = panel.getKnob (c.knob);
        EXPECT_EQ (knob.getName(), c.knob);
        EXPECT_EQ (knob.getTooltip(), c.tooltip);
        EXPECT_EQ (knob.slider.getTooltip(), c.tooltip);

        auto& p = parameter (c.id);
        // Moving the parameter must move the slider through its attachment. The two are compared
        // in the parameter's own units, not in the 0 to 1 range.
        p.setValueNotifyingHost (0.8f);
        EXPECT_NEAR (knob.slider.getValue(), p.convertFrom0to1 (p.getValue()), 1.0e-4) << c.knob;
    }
}

TEST_F (OscComponentTest, PanelBoundsAtThreeHundredByTwoHundredForty)
{
    // These bounds match the oscillator layout computed for the same 300 x 240 size.
    OscComponent panel (*processor, processor->apvts, OscComponentParams::forOscillator (0));
    panel.setSize (300, 240);

    using R = juce::Rectangle<int>;
    EXPECT_EQ (panel.getWaveChooser().getBounds(), R (30, 31, 40, 18));
    EXPECT_EQ (panel.getKnob ("Gain").getBounds(), R (100, 20, 50, 80));
    EXPECT_EQ (panel.getKnob ("Semi").getBounds(), R (250, 20, 50, 80));
    EXPECT_EQ (panel.getKnob ("Detune").getBounds(), R (99, 140, 66, 80));
    EXPECT_EQ (panel.getKnob ("Voices").getBounds(), R (166, 140, 66, 80));
    EXPECT_EQ (panel.getKnob ("Spread").getBounds(), R (232, 140, 66, 80));
}

// Without a sounding voice both arcs rest at 0.5; with notes sounding they show the modulated
// value of the sounding voice that is last in the synthesiser's voice list.
TEST_F (OscComponentTest, ModArcsFollowTheLastSoundingVoice)
{
    OscComponent panel (*processor, processor->apvts, OscComponentParams::forOscillator (0));
    auto* fine = &parameter (CONST::OSC1_DETUNE_ID);
    auto* pan = &parameter (CONST::OSC1_PAN_ID);

    panel.refresh();
    EXPECT_EQ (modOf (panel, "Fine"), 0.5);
    EXPECT_EQ (modOf (panel, "Pan"), 0.5);
    EXPECT_EQ (modOf (panel, "Gain"), -1.0);   // only the two knobs show one

    // Both knobs get modulation from the strike source. The two notes below differ in channel and
    // velocity, so the voices end up with different modulated values.
    processor->synth.getModulation().setAmount (fine, ModulationStore::mpeStrike, 0.5f);
    processor->synth.getModulation().setAmount (pan, ModulationStore::mpeStrike, -0.4f);

    ProcessorDriver driver (*processor, 48000.0, 128);
    driver.send (noteOn (2, 60, 20));
    driver.send (noteOn (3, 64, 120));
    driver.render (128);

    std::vector<SynthVoice*> sounding;

    for (auto* voice : processor->synth.synthVoices)
        if (voice->isSounding())
            sounding.push_back (voice);

    ASSERT_EQ (sounding.size(), 2u);
    const auto fineOf = [&] (SynthVoice* v) { return (double) v->modulatedParam (fine, false); };
    // Shown to 1 / liveSteps of the travel, finer than a pixel of the arc.
    constexpr double shownTo = 0.5 / ModRingOverlay::liveSteps;
    // The two voices must differ by more than four display steps, so the check below can tell
    // which voice the arcs follow.
    ASSERT_GT (std::abs (fineOf (sounding[0]) - fineOf (sounding[1])), 4.0 * shownTo);

    panel.refresh();
    EXPECT_NEAR (modOf (panel, "Fine"), fineOf (sounding[1]), shownTo);
    EXPECT_NEAR (modOf (panel, "Pan"), (double) sounding[1]->modulatedParam (pan, false), shownTo);
    EXPECT_NE (modOf (panel, "Fine"), 0.5);

    driver.send (noteOff (2, 60));
    driver.send (noteOff (3, 64));
    // Two seconds at 48 kHz lets both releases end, and the assertion confirms that no voice still
    // sounds.
    driver.render (2 * 48000);
    ASSERT_FALSE (sounding[0]->isSounding() || sounding[1]->isSounding());

    panel.refresh();
    EXPECT_EQ (modOf (panel, "Fine"), 0.5);
    EXPECT_EQ (modOf (panel, "Pan"), 0.5);
}

// The thumbnail shows the cycle the oscillator plays, from the library: a file's widest band,
// silence for a file the engine could not read, and for "Custom" the drawn cycle, following every
// new drawing.
TEST_F (OscComponentTest, ThumbnailShowsThePlayedCycle)
{
    OscComponent panel (*processor, processor->apvts, OscComponentParams::forOscillator (2));
    // The reference cast throws if the type parameter is not a choice parameter.
    auto& type = dynamic_cast<juce::AudioParameterChoice&> (parameter ("OSC3TYPE"));
    const auto& library = processor->getWaveLibrary();
    ASSERT_EQ (library.getNumWaves(), 3);

    for (int k = 0; k < library.getNumWaves(); ++k)
    {
        // Assigning an index selects that wave. Chooser item ids run one above the index.
        type = k;
        panel.refresh();
        const auto* tables = library.tablesFor (k);
        // The unreadable file has no tables, so its thumbnail must be silent.
        expectCycle (panel.getShownCycle(), tables != nullptr ? tables->cycle() : nullptr, library.getEntries()[(size_t) k].displayName.toRawUTF8());
        EXPECT_EQ (panel.getWaveChooser().getSelectedId(), k + 1);
    }

    type = library.getCustomIndex();
    panel.refresh();
    // Custom with nothing drawn yet shows silence.
    expectCycle (panel.getShownCycle(), nullptr, "custom before any drawing");

    for (int harmonic : { 3, 5 })
    {
        // A harmonic of amplitude 0.8 is drawn into 1024 samples. The check below expects the
        // shown cycle to reach about 0.8 at 256 / harmonic, for example sample 85 for the third
        // harmonic.
        const auto samples = sineCycle (1024, 0.8f, harmonic);
        juce::AudioBuffer<float> drawn (1, 1024);
        drawn.copyFrom (0, 0, samples.data(), 1024);

        // Every voice gets the drawing, and the thumbnail must show the custom wave cache's newest
        // tables. It must follow the second drawing too, not just the first.
        for (auto* voice : processor->voices)
            voice->setCustomBuffer (drawn);

        panel.refresh();
        const auto latest = processor->synth.getCustomWaveCache().getLatestTables();
        ASSERT_NE (latest, nullptr);
        expectCycle (panel.getShownCycle(), latest->cycle(), "drawn cycle");
        EXPECT_NEAR (panel.getShownCycle().getSample (0, 256 / harmonic), 0.8f, 0.01f);
    }
}

TEST_F (OscComponentTest, TabsAndTheirSwitches)
{
    TabbedOscComponent tabs (*processor, processor->apvts);
    ASSERT_EQ (tabs.getTabs().getNumTabs(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (tabs.getTabs().getTabNames()[i], "Oscillator " + juce::String (i + 1));

        auto& toggle = tabs.getSwitch (i);
        EXPECT_EQ (toggle.getWidth(), 25);
        auto& bypass = parameter (CONST::forUnit (CONST::OSC1_BYPASS_ID, i + 1));

        // Switching on sets the bypass parameter to 1 and switching off sets it to 0. Setting the
        // parameter back to 0 must clear the switch as well.
        for (bool on : { true, false, true })
        {
            toggle.setToggleState (on, juce::sendNotificationSync);
            EXPECT_EQ (bypass.getValue(), on ? 1.0f : 0.0f) << i;
        }

        bypass.setValueNotifyingHost (0.0f);
        EXPECT_FALSE (toggle.getToggleState());
    }
}
