/*
 * Drives the envelope widgets against a real processor. ADSRComponent lays out four knobs above an
 * EnvelopeEditor, and both the knobs and the editor's draggable handles write the same parameters
 * in the processor's tree. The fixture owns a temporary wave folder and the processor built on it,
 * and converts between real values and the 0..1 form the parameters store. Drags are fed straight
 * into the editor's mouse handlers, while a listener counts changes and gesture begins and ends,
 * so each test checks what a drag wrote and what it left alone.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/panels/ADSRComponent.h"
#include "editor/panels/EnvelopeEditor.h"
#include "editor/panels/TabbedADSRComponent.h"

namespace
{
using R = juce::Rectangle<int>;

class EnvelopePanelTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // Converts a real value, such as 2.0 seconds, to the parameter's 0..1 range and notifies the
    // host, so listeners and the editor see the change.
    void setReal (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // Reads the parameter back in real units, the inverse of setReal.
    float real (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    TempWaveFolder waves;
    // Declared after waves, so the folder already exists when the processor is built from it.
    OstrelSynthAudioProcessor processor { waves.getFolder() };
};

/** Presses at from, drags to each point of path and lets go, as the mouse does. */
void drag (juce::Component& c, juce::Point<float> from, std::initializer_list<juce::Point<float>> path)
{
    // Every event shares one timestamp and reports from as the press position, as for a drag begun
    // there.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::Point<float> p, bool dragged)
    {
        return juce::MouseEvent (source, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, from, now, 1, dragged);
    };

    c.mouseDown (event (from, false));

    for (auto p : path)
        c.mouseDrag (event (p, true));

    // Lets go where the last drag step ended, or at the press point if there was no step.
    c.mouseUp (event (path.size() > 0 ? *(path.end() - 1) : from, true));
}

struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
    int changes = 0, begins = 0, ends = 0;
};
} // namespace

TEST_F (EnvelopePanelTest, PanelOfFourHundredByThreeHundred)
{
    // Index 0 is the amplitude envelope, the ENV1 parameters.
    ADSRComponent panel (processor.apvts, AdsrComponentParams::forEnvelope (0));
    panel.setSize (400, 300);

    // The editor takes the lower half of the panel and the knobs share the top.
    EXPECT_EQ (panel.getEnvelopeEditor().getBounds(), R (0, 150, 400, 150));

    // Knob i starts at 10 + 95 × i, so the four 95-wide knobs cover x 10 to 390.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getKnob (i).getBounds(), R (10 + 95 * i, 20, 95, 110)) << i;

    EXPECT_EQ (panel.getKnob (0).getName(), "Attack");
    EXPECT_EQ (panel.getKnob (3).getName(), "Release");
    // The tooltip is set on the knob and on its slider alike.
    EXPECT_EQ (panel.getKnob (0).getTooltip(), "Controls the attack of the oscillators");
    EXPECT_EQ (panel.getKnob (0).slider.getTooltip(), "Controls the attack of the oscillators");
}

TEST_F (EnvelopePanelTest, KnobsAndHandlesSetTheSameParameters)
{
    // Index 2 edits the ENV3 parameters, as the ids below show.
    ADSRComponent panel (processor.apvts, AdsrComponentParams::forEnvelope (2));
    panel.setSize (400, 300);
    auto& editor = panel.getEnvelopeEditor();

    // A knob turned: the drawing's geometry follows at once.
    panel.getKnob (0).slider.setValue (2.0, juce::sendNotificationSync);
    EXPECT_NEAR (real ("ENV3ATTACK"), 2.0f, 1.0e-5f);
    // Attack 2.0 puts the attack corner at x 136 on this 400 by 150 editor, as in the geometry
    // tests.
    EXPECT_EQ (editor.getGeometry().attackX, 136.0f);

    setReal ("ENV3ATTACK", 1.0f);
    setReal ("ENV3SUSTAIN", 1.0f);
    GestureCounter counter;
    processor.addListener (&counter);

    // Read once, before the drags; the attack drag ends back at 1.0, so the squares for the
    // sustain drag are still where they were read.
    const auto handles = editor.getGeometry().handleRectangles();
    // Moving to x 60 writes a smaller attack, and moving on to 73 writes 1.0 again: two changes in
    // one gesture.
    drag (editor, handles[0].getCentre(), { { 60, 30 }, { 73, 30 } });
    EXPECT_NEAR (real ("ENV3ATTACK"), 1.0f, 1.0e-5f);

    drag (editor, handles[2].getCentre(), { { 200, 75 } });
    EXPECT_NEAR (real ("ENV3SUSTAIN"), 0.5f, 1.0e-5f);

    drag (editor, editor.getGeometry().handleRectangles()[3].getCentre(), { { 300, 130 } });
    EXPECT_NEAR (real ("ENV3RELEASE"), 1.586f, 0.001f);

    // One gesture per drag, on the dragged parameter only.
    EXPECT_EQ (counter.begins, 3);
    EXPECT_EQ (counter.ends, 3);
    // Two changes from the attack drag, plus one each from the sustain and release drags.
    EXPECT_EQ (counter.changes, 4);

    // A press beside every handle moves nothing.
    drag (editor, { 100, 100 }, { { 300, 20 } });
    EXPECT_EQ (counter.changes, 4);
    EXPECT_EQ (counter.begins, 3);
    processor.removeListener (&counter);

    // The amplitude envelope did not move.
    EXPECT_NEAR (real (CONST::ENV1_ATTACK_ID), parameter (CONST::ENV1_ATTACK_ID).convertFrom0to1 (parameter (CONST::ENV1_ATTACK_ID).getDefaultValue()), 1.0e-6f);
}

TEST_F (EnvelopePanelTest, DecayWinsWhereItCoversSustain)
{
    EnvelopeEditor editor (processor.apvts, AdsrComponentParams::forEnvelope (0));
    // Built alone at 400 by 150, the size the editor has inside a 400 by 300 panel.
    editor.setSize (400, 150);
    setReal (CONST::ENV1_DECAY_ID, 1.0f);
    setReal (CONST::ENV1_SUSTAIN_ID, 0.5f);

    const auto handles = editor.getGeometry().handleRectangles();
    ASSERT_EQ (handles[1], handles[2]);
    EXPECT_EQ (editor.getMouseOverlap (handles[2].getCentre()), 2);

    drag (editor, handles[2].getCentre(), { { 150, 20 } });
    // x 150 lies before the sustain end at 199, so decay drops below 1 while sustain keeps its
    // value.
    EXPECT_LT (real (CONST::ENV1_DECAY_ID), 1.0f);
    EXPECT_NEAR (real (CONST::ENV1_SUSTAIN_ID), 0.5f, 1.0e-6f);
}

// A drawing too narrow (under 23 pixels) or too low (20 pixels or less) to measure on: pressing
// the attack or sustain handle and dragging writes nothing.
TEST_F (EnvelopePanelTest, DragOnATooSmallDrawingWritesNothing)
{
    EnvelopeEditor editor (processor.apvts, AdsrComponentParams::forEnvelope (1));
    GestureCounter counter;
    processor.addListener (&counter);

    // At 22 pixels wide the press still lands on the attack square; only the value cannot be
    // measured.
    editor.setSize (22, 150);
    ASSERT_EQ (editor.getMouseOverlap (editor.getGeometry().handleRectangles()[0].getCentre()), EnvelopeGeometry::attack);
    drag (editor, editor.getGeometry().handleRectangles()[0].getCentre(), { { 0, 0 }, { 40, 40 } });
    EXPECT_EQ (counter.changes, 0);

    // At 20 pixels high the sustain handle is pressed, yet no value can be computed.
    editor.setSize (400, 20);
    ASSERT_EQ (editor.getMouseOverlap (editor.getGeometry().handleRectangles()[2].getCentre()), EnvelopeGeometry::sustain);
    drag (editor, editor.getGeometry().handleRectangles()[2].getCentre(), { { 200, 0 }, { 200, 40 } });
    EXPECT_EQ (counter.changes, 0);

    processor.removeListener (&counter);
    // No non-finite value reached the parameters.
    EXPECT_TRUE (std::isfinite (real ("ENV2ATTACK")) && std::isfinite (real ("ENV2SUSTAIN")));
}

TEST_F (EnvelopePanelTest, EnvelopeTabsHaveNoSwitch)
{
    TabbedADSRComponent tabs (processor.apvts, { AdsrComponentParams::forEnvelope (0), AdsrComponentParams::forEnvelope (1),
                                                 AdsrComponentParams::forEnvelope (2), AdsrComponentParams::forEnvelope (3) });
    const juce::StringArray expected { "Amp Envelope", "Mod Envelope 1", "Mod Envelope 2", "Mod Envelope 3" };
    EXPECT_EQ (tabs.getTabs().getTabNames(), expected);

    // No envelope tab button carries an extra component such as a power switch.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (tabs.getTabs().getTabbedButtonBar().getTabButton (i)->getExtraComponent(), nullptr) << i;
}
