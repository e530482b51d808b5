/*
 * Drives the whole editor window on a processor backed by a temporary folder of two waves. The
 * tests cover the default size and resizability, child bounds matching the layout at two sizes,
 * limits from the primary display, the randomise buttons, the MPE switch's label, and the output
 * thumbnail. The last test opens and closes windows while a second thread calls processBlock, so
 * the timer work runs against live rendering.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "editor/panels/ADSRComponent.h"
#include "editor/panels/OscComponent.h"

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace
{
using R = juce::Rectangle<int>;

// Writes a sine and a saw cycle under "Basic" into the temporary folder when it is constructed.
struct TwoWaves : TempWaveFolder
{
    TwoWaves()
    {
        addWave ("Basic", "sine.wav", sineCycle());
        addWave ("Basic", "saw.wav", sawCycle());
    }
};

class EditorTest : public ::testing::Test
{
protected:
    std::unique_ptr<OstrelSynthAudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<OstrelSynthAudioProcessorEditor> (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor.createEditor()));
    }

    // Declared before processor, so the folder and its two waves exist before the processor is
    // constructed from it.
    TwoWaves waves;
    OstrelSynthAudioProcessor processor { waves.getFolder() };
};

// Gathers eight children's bounds into a map, so one EXPECT_EQ compares them all and a mismatch
// prints every name.
std::map<juce::String, R> boundsByName (OstrelSynthAudioProcessorEditor& e)
{
    return { { "waveformDrawing", e.waveformDrawing.getBounds() }, { "modMatrix", e.modMatrix.getBounds() },
             { "tabbedFilter", e.tabbedFilter.getBounds() }, { "tabbedLFO", e.tabbedLFO.getBounds() },
             { "tabbedOsc", e.tabbedOsc.getBounds() }, { "thumbnail", e.thumbnail.getBounds() },
             { "tabbedADSR", e.tabbedADSR.getBounds() }, { "randomizeButton", e.randomizeButton.getBounds() } };
}
} // namespace

TEST_F (EditorTest, ProcessorCreatesThisWindowAtItsDefaultSize)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 900);
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorTest, ChildrenBoundsAtBothEndsOfTheRange)
{
    auto editor = openEditor();

    // The same rectangles as EditorLayout::compute at 1200x900, so the editor places its children
    // exactly by that layout.
    const std::map<juce::String, R> atDefault { { "waveformDrawing", R (20, 20, 440, 200) }, { "modMatrix", R (20, 240, 440, 244) },
                                                { "tabbedFilter", R (20, 504, 440, 178) }, { "tabbedLFO", R (20, 702, 440, 178) },
                                                { "tabbedOsc", R (490, 10, 700, 279) }, { "thumbnail", R (490, 309, 700, 180) },
                                                { "tabbedADSR", R (490, 509, 700, 381) }, { "randomizeButton", R (0, 0, 80, 20) } };
    EXPECT_EQ (boundsByName (*editor), atDefault);

    editor->setSize (800, 600);
    const auto small = boundsByName (*editor);
    EXPECT_EQ (small.at ("waveformDrawing"), R (20, 20, 280, 125));
    EXPECT_EQ (small.at ("tabbedOsc"), R (330, 10, 460, 179));
    EXPECT_EQ (small.at ("tabbedADSR"), R (330, 342, 460, 248));
    EXPECT_EQ (small.at ("randomizeButton"), R (0, 0, 80, 20));

    // The die shows beside the panels; the MPE switch, which changes nothing, does not.
    EXPECT_TRUE (editor->diceButton.isVisible());
    EXPECT_FALSE (editor->diceButton.getBounds().isEmpty());
    EXPECT_FALSE (editor->mpeButton.isVisible());
}

TEST_F (EditorTest, SizeLimitsFromTheMainDisplay)
{
    auto editor = openEditor();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    // The maximum is the primary display's user area, but never under 800x600, matching
    // sizeLimitsFor.
    const auto userArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (constrainer->getMinimumWidth(), 800);
    EXPECT_EQ (constrainer->getMinimumHeight(), 600);
    EXPECT_EQ (constrainer->getMaximumWidth(), juce::jmax (800, userArea.getWidth()));
    EXPECT_EQ (constrainer->getMaximumHeight(), juce::jmax (600, userArea.getHeight()));
}

// Both "Randomize" and the die run the randomise action: every parameter moves, modulation
// amounts stay.
TEST_F (EditorTest, RandomizeAndTheDieChangeEveryParameterButNoAmount)
{
    auto editor = openEditor();
    // One modulation amount is set before pressing, so the end of the test can show that
    // randomising left it alone.
    auto* pan = processor.apvts.getParameter (CONST::OSC1_PAN_ID);
    processor.synth.getModulation().setAmount (pan, ModulationStore::lfo1, -0.75f);

    for (auto* button : std::initializer_list<juce::Button*> { &editor->randomizeButton, &editor->diceButton })
    {
        // Cleared for each button, so each of the two must move every parameter on its own.
        std::map<juce::String, std::set<float>> seen;

        // Thirty presses; a parameter counts as moved once its normalised value has taken at least
        // two distinct values.
        for (int press = 0; press < 30; ++press)
        {
            button->onClick();

            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    seen[ranged->getParameterID()].insert (ranged->getValue());
        }

        ASSERT_EQ (seen.size(), 81u);

        for (const auto& [id, values] : seen)
            EXPECT_GE (values.size(), 2u) << id << " never moved";
    }

    int nonZero = 0;

    const auto& store = processor.synth.getModulation();

    for (int t = 0; t < store.getNumTargets(); ++t)
        for (int s = 0; s < ModulationStore::numSources; ++s)
            nonZero += store.getAmount (t, s) != 0.0f ? 1 : 0;

    // Exactly one non-zero amount remains in the whole store, and it is the -0.75 set above.
    EXPECT_EQ (nonZero, 1);
    EXPECT_EQ (processor.synth.getModulation().getAmount (pan, ModulationStore::lfo1), -0.75f);
}

TEST_F (EditorTest, MpeLabelFollowsTheSwitch)
{
    auto* mpe = processor.apvts.getParameter (CONST::MPEON_ID);

    {
        auto editor = openEditor();
        EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE On ");
        EXPECT_TRUE (editor->mpeButton.getToggleState());

        // As a click does it: the switch turns, the attachment sets the parameter, the label follows.
        editor->mpeButton.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (mpe->getValue(), 0.0f);
        EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE Off");

        editor->mpeButton.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (mpe->getValue(), 1.0f);
        EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE On!!!");

        // A restored state with the switch off.
        juce::MemoryBlock state;
        // The state is saved with the switch off, then the parameter is turned on; restoring must
        // bring the label back to Off, so the label follows the parameter itself and not only
        // clicks.
        mpe->setValueNotifyingHost (0.0f);
        processor.getStateInformation (state);
        mpe->setValueNotifyingHost (1.0f);
        EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE On!!!");
        processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE Off");
    }

    // A window opened while the switch is off says so at once.
    auto editor = openEditor();
    EXPECT_FALSE (editor->mpeButton.getToggleState());
    EXPECT_EQ (editor->mpeButton.getButtonText(), "MPE Off");
}

TEST_F (EditorTest, ThumbnailShowsTheLatestBlock)
{
    auto editor = openEditor();

    // Nothing rendered yet: an empty buffer, without error.
    editor->refreshOutput();
    EXPECT_EQ (editor->thumbnail.getBuffer().getNumChannels(), 0);

    // At 48000 Hz with 256-sample blocks, a note-on for note 60 at velocity 100 on channel 2 makes
    // one block that must not be silent.
    ProcessorDriver driver (processor, 48000.0, 256);
    driver.send (noteOn (2, 60, 100));
    const auto rendered = driver.render (256);
    ASSERT_GT (rendered.getMagnitude (0, 256), 0.0f);

    editor->refreshOutput();
    const auto& shown = editor->thumbnail.getBuffer();
    ASSERT_EQ (shown.getNumChannels(), 2);
    ASSERT_EQ (shown.getNumSamples(), 256);

    // Exact equality for every sample of both channels, so the thumbnail shows the rendered block
    // unscaled.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (shown.getSample (ch, i), rendered.getSample (ch, i)) << ch << ", " << i;
}

// Hosts open and close the window at will while notes play. The window's timers read the output
// hand-over and the voices' display query while the audio thread renders; run under the thread
// sanitizer, nothing may race, and under the address sanitizer nothing may leak.
TEST_F (EditorTest, OpensAndClosesWhileRendering)
{
    // No inputs and two outputs. The LFO routing to detune keeps the modulation path busy while
    // windows come and go.
    processor.setPlayConfigDetails (0, 2, 48000.0, 128);
    processor.prepareToPlay (48000.0, 128);
    processor.synth.getModulation().setAmount (processor.apvts.getParameter (CONST::OSC1_DETUNE_ID), ModulationStore::lfo1, 0.5f);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        int block = 0;

        while (running.load())
        {
            midi.clear();

            // Every 40 blocks, 16 note-ons on channels 2 to 16, with n = 15 wrapping back to 2,
            // shifted up a semitone each cycle: notes 48 to 63 at block 0 and 49 to 64 at block
            // 40. The matching note-offs follow 30 blocks later.
            if (block % 40 == 0)
                for (int n = 0; n < 16; ++n)
                    midi.addEvent (noteOn (2 + n % 15, 48 + n + (block / 40) % 12, 90), 0);

            if (block % 40 == 30)
                for (int n = 0; n < 16; ++n)
                    midi.addEvent (noteOff (2 + n % 15, 48 + n + (block / 40) % 12), 0);

            processor.processBlock (buffer, midi);
            ++block;
            // Published so the end of the test can show the audio thread rendered at least one
            // block.
            blocks.store (block);
        }
    });

    // Twelve windows alternate between 1200x900 and 800x600, and each is painted whole into an
    // image before its timer work runs.
    for (int round = 0; round < 12; ++round)
    {
        auto editor = openEditor();
        editor->setSize (round % 2 == 0 ? 1200 : 800, round % 2 == 0 ? 900 : 600);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);

        // What the window's timers run, many times over.
        for (int tick = 0; tick < 20; ++tick)
        {
            editor->refreshOutput();

            for (int i = 0; i < 4; ++i)
            {
                editor->tabbedOsc.getPanel (i).refresh();
                editor->tabbedADSR.getPanel (i).getEnvelopeEditor().refresh();
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        // Randomises in rounds 0, 3, 6 and 9 while the audio thread keeps rendering.
        if (round % 3 == 0)
            editor->randomizeButton.onClick();
    }

    // The thread holds processor by reference, so it is stopped and joined before the test body
    // ends and the fixture is destroyed.
    running.store (false);
    audio.join();
    EXPECT_GT (blocks.load(), 0);
}
