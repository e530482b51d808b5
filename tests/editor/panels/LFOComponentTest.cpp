/*
 * Checks LFOComponent, the panel for one LFO, against a real processor. The panel has a wave
 * chooser, a drawing of the wave, a polarity switch, and frequency and depth knobs, each attached
 * to that LFO's parameters. The fixture builds a panel for the second LFO at 400 by 200, and the
 * tests check that the controls follow the parameters both ways: through clicks, host writes and
 * restored state. The frequency knob's popup switches each panel's text between hertz and cycle
 * length. TabbedLFOComponent gives each of its four tabs its own LFO and tint.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/panels/LFOComponent.h"
#include "editor/panels/TabbedLFOComponent.h"
#include "style/TavikColours.h"

using namespace PanelTestSupport;

namespace
{
// Numbers LFOs from 1 as the parameter ids do, so unit 2 is forIndex (1), the LFO2 parameters.
LFOComponentParams lfoParams (int unit) { return LFOComponentParams::forIndex (unit - 1); }

class LFOComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<LFOComponent> (processor.apvts, processor, 44100.0, lfoParams (2), 0.125f);
        panel->setSize (400, 200);
    }

    float real (const juce::String& id) const
    {
        auto* p = processor.apvts.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // Writes through the host path, so the panel receives the change as it would automation.
    void set (const juce::String& id, float value)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    TempWaveFolder waves;
    OstrelSynthAudioProcessor processor { waves.getFolder() };
    std::unique_ptr<LFOComponent> panel;
};
} // namespace

TEST_F (LFOComponentTest, ControlsTakeTheirPlaces)
{
    // The left column stacks the chooser, a square drawing and the switch with 5 pixel gaps inside
    // 15 pixel margins; the knobs take the next two columns from x 107 and 199.
    EXPECT_EQ (panel->getWaveChooser().getBounds(), juce::Rectangle<int> (15, 15, 92, 34));
    EXPECT_EQ (panel->getDrawingArea(), juce::Rectangle<int> (15, 54, 92, 92));
    EXPECT_EQ (panel->getPolaritySwitch().getBounds(), juce::Rectangle<int> (15, 151, 46, 34));
    EXPECT_EQ (panel->getFrequencyKnob().getBounds(), juce::Rectangle<int> (107, 15, 92, 170));
    EXPECT_EQ (panel->getDepthKnob().getBounds(), juce::Rectangle<int> (199, 15, 93, 170));

    auto& chooser = panel->getWaveChooser();
    ASSERT_EQ (chooser.getNumItems(), 6);
    EXPECT_EQ (chooser.getItemText (0), "sine");
    EXPECT_EQ (chooser.getItemText (5), "random");
    EXPECT_EQ (chooser.getSelectedItemIndex(), 0);
}

TEST_F (LFOComponentTest, PolarityTextNamesTheModeTheLFOIsIn)
{
    auto& polarity = panel->getPolaritySwitch();
    EXPECT_FALSE (polarity.getToggleState());
    EXPECT_EQ (polarity.getButtonText(), "Unipolar");

    click (polarity);
    EXPECT_EQ (real ("LFO2POLARITY"), 1.0f) << "the click reached the parameter";
    EXPECT_EQ (polarity.getButtonText(), "Bipolar");

    // Saved while bipolar, so the restore below has a bipolar state to return to.
    juce::MemoryBlock bipolarState;
    processor.getStateInformation (bipolarState);

    click (polarity);
    EXPECT_EQ (polarity.getButtonText(), "Unipolar");

    // Automation and restored states move the switch and its text too.
    processor.setStateInformation (bipolarState.getData(), (int) bipolarState.getSize());
    EXPECT_TRUE (polarity.getToggleState());
    EXPECT_EQ (polarity.getButtonText(), "Bipolar");

    set ("LFO2POLARITY", 0.0f);
    EXPECT_EQ (polarity.getButtonText(), "Unipolar");
}

// A panel opened on a bipolar LFO and painted at once (as a snapshot paints it, before any timer has
// run) shows its switch at "Bi", as the window does.
TEST_F (LFOComponentTest, ABipolarLFOIsPaintedAtBiFromTheStart)
{
    // Set before the panel exists, so the panel has to read the state when it is built rather than
    // wait for a change.
    set ("LFO2POLARITY", 1.0f);
    LFOComponent opened (processor.apvts, processor, 44100.0, lfoParams (2), 0.0f);
    opened.setSize (400, 200);

    auto& polarity = opened.getPolaritySwitch();
    ASSERT_TRUE (polarity.getToggleState());
    // The knob is already at its end position, 1.0.
    EXPECT_EQ (polarity.getKnobPosition(), 1.0f);

    // The knob is the pill's only light part: it covers the right end and leaves the left one.
    const auto image = opened.createComponentSnapshot (opened.getLocalBounds(), true, 1.0f);
    const auto s = polarity.getBounds();
    // 2 by 2 samples on the centre line, 3 pixels in from the left end and 5 from the right.
    const juce::Rectangle<int> leftEnd (s.getX() + 3, s.getCentreY() - 1, 2, 2), rightEnd (s.getRight() - 5, s.getCentreY() - 1, 2, 2);
    EXPECT_TRUE (containsColour (image, rightEnd, TavikColours::alabaster));
    EXPECT_FALSE (containsColour (image, leftEnd, TavikColours::alabaster));
}

TEST_F (LFOComponentTest, FrequencyKnobSwitchesBetweenHertzAndCycleLength)
{
    auto& knob = panel->getFrequencyKnob();
    auto& slider = knob.slider;
    EXPECT_TRUE (knob.popupEnabled);
    // The Hz text carries a trailing space.
    EXPECT_EQ (slider.getTextFromValue (1.0), "1 Hz ");
    EXPECT_EQ (slider.getTextFromValue (40.0), "40 Hz ");

    ASSERT_TRUE (pick (knob.getPopupMenu(), "Convert to Seconds"));
    // The seconds form shows the period, 1 / frequency: 0.5 Hz is 2 s and 40 Hz is 25 ms.
    EXPECT_EQ (slider.getTextFromValue (0.5), "2.00 s ");
    EXPECT_EQ (slider.getTextFromValue (2.0), "500 ms ");
    EXPECT_EQ (slider.getTextFromValue (0.001), "1000.00 s ");
    EXPECT_EQ (slider.getTextFromValue (40.0), "25 ms ");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 1.0f) << "switching the form leaves the value";

    // Typed text is read as a period and stored as its inverse; a bare number counts as
    // milliseconds.
    typeInto (slider, "250");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 4.0f) << "250 ms is a 4 Hz cycle";
    typeInto (slider, "2 s");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 0.5f);
    typeInto (slider, "1000 s");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 0.001f);
    typeInto (slider, "25 ms");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 40.0f);
    typeInto (slider, "nan");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 40.0f) << "text naming no time keeps the value";

    ASSERT_TRUE (pick (knob.getPopupMenu(), "Convert to Frequency"));
    EXPECT_EQ (slider.getTextFromValue (1.0), "1 Hz ");
    typeInto (slider, "2.5 Hz");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 2.5f);
    typeInto (slider, "inf");
    EXPECT_FLOAT_EQ (real ("LFO2FREQ"), 2.5f);

    // Every new panel starts in the frequency form.
    LFOComponent another (processor.apvts, processor, 44100.0, lfoParams (2), 0.0f);
    EXPECT_EQ (another.getFrequencyKnob().slider.getTextFromValue (1.0), "1 Hz ");
}

TEST_F (LFOComponentTest, DrawingFollowsTheChooserAndTheDepth)
{
    const auto drawing = panel->getDrawingArea();   // (15, 54, 92, 92): the curve spans y 59 to 141
    const juce::Rectangle<int> topBand (drawing.getX() + 3, 56, drawing.getWidth() - 6, 8);
    // Centred on y 100, the middle of the drawing's 54..146 span.
    const juce::Rectangle<int> middleBand (drawing.getX() + 3, 97, drawing.getWidth() - 6, 7);
    auto snapshot = [this] { return panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f); };

    auto image = snapshot();
    EXPECT_TRUE (containsColour (image, topBand, TavikColours::budGreen)) << "a full-depth sine reaches the top";

    // Index 4 is the fifth of the six chooser items.
    set ("LFO2WAVE", 4.0f);
    EXPECT_EQ (panel->getWaveChooser().getSelectedItemIndex(), 4) << "automation moves the chooser";

    set ("LFO2DEPTH", 0.0f);
    image = snapshot();
    EXPECT_FALSE (containsColour (image, topBand, TavikColours::budGreen)) << "depth 0 draws no swing";
    EXPECT_TRUE (containsColour (image, middleBand, TavikColours::budGreen)) << "only the line halfway";
}

TEST_F (LFOComponentTest, TabsCarryTheirHues)
{
    TabbedLFOComponent tabs (processor.apvts, processor, { lfoParams (1), lfoParams (2), lfoParams (3), lfoParams (4) });
    tabs.setSize (440, 178);

    auto& tabbed = tabs.getTabs();
    ASSERT_EQ (tabbed.getNumTabs(), 4);
    // Each tab's background is the base colour at half saturation, with its hue rotated by that
    // tab's own offset.
    const auto base = TavikColours::juneBud.withMultipliedSaturation (0.5f);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (tabbed.getTabNames()[i], "LFO " + juce::String (i + 1));
        EXPECT_EQ (tabbed.getTabBackgroundColour (i), base.withRotatedHue (TabbedLFOComponent::hueOffsets[(size_t) i]));
    }

    // Each tab edits its own LFO.
    auto* third = &tabs.getPanel (2);
    third->getDepthKnob().slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (real ("LFO3DEPTH"), 0.25f);
    // LFO1 keeps its depth of 1.0.
    EXPECT_FLOAT_EQ (real ("LFO1DEPTH"), 1.0f);
}
