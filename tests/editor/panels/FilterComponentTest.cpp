/*
 * Checks FilterComponent, the panel with resonance, cutoff and drive knobs beside a
 * frequency-response display, against a real processor. The panel keeps its computed
 * FilterResponse and brings it up to date while painting, only when a setting or the processor's
 * sample rate changed. The tests count computations across paints, resizes and knob moves. They
 * also check the tabbed wrapper's power switch against its parameter, and paint both the filter
 * and LFO panels at sizes down to one pixel.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "editor/panels/FilterComponent.h"
#include "editor/panels/LFOComponent.h"
#include "editor/panels/TabbedFilterComponent.h"

using namespace PanelTestSupport;

namespace
{
class FilterComponentTest : public ::testing::Test
{
protected:
    // Painting into an offscreen snapshot runs paint at once, which is where the response is
    // brought up to date.
    void paint (juce::Component& c) { c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

    float real (const juce::String& id) const
    {
        auto* p = processor.apvts.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    TempWaveFolder waves;
    OstrelSynthAudioProcessor processor { waves.getFolder() };
};
} // namespace

TEST_F (FilterComponentTest, KnobsTakeTheirPlacesAndDriveTheDisplaysCorner)
{
    FilterComponent panel (processor.apvts);
    panel.setSize (600, 200);

    // The same rectangles FilterPanelGeometry's layout gives at 600 by 200; the drive knob sits
    // inside the display, not in the row.
    EXPECT_EQ (panel.getResonanceKnob().getBounds(), juce::Rectangle<int> (206, 20, 187, 160));
    EXPECT_EQ (panel.getCutoffKnob().getBounds(), juce::Rectangle<int> (393, 20, 187, 160));
    EXPECT_TRUE (panel.getDriveKnob().isVisible());
    EXPECT_TRUE (juce::Rectangle<int> (15, 15, 200, 170).contains (panel.getDriveKnob().getBounds()));
}

TEST_F (FilterComponentTest, ResponseIsComputedOnlyWhenItsSettingsChange)
{
    FilterComponent panel (processor.apvts);
    panel.setSize (438, 146);

    paint (panel);
    paint (panel);
    // The second paint finds the settings unchanged and reuses the first result.
    EXPECT_EQ (panel.getResponseComputations(), 1);
    EXPECT_FLOAT_EQ (panel.getResponse().getSettings().cutoff, 500.0f);

    panel.setSize (300, 120);
    paint (panel);
    EXPECT_EQ (panel.getResponseComputations(), 1) << "a new size redraws the curve, not the response";

    const auto before = panel.getResponse().getMagnitudes();

    // Each of the three knobs changes what the display shows.
    const struct { LabeledSlider& knob; double value; const char* id; } changes[] = {
        { panel.getDriveKnob(), 5.0, "FILTER1DRIVE" },
        { panel.getCutoffKnob(), 3000.0, "FILTER1CUTOFF" },
        { panel.getResonanceKnob(), 0.9, "FILTER1RESONANCE" },
    };

    // Each knob change costs one more computation on the next paint, making 2, 3 and 4.
    int expected = 1;
    for (const auto& c : changes)
    {
        c.knob.slider.setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (real (c.id), c.value, 1.0e-3) << c.id;
        paint (panel);
        EXPECT_EQ (panel.getResponseComputations(), ++expected) << c.id;
    }

    EXPECT_NE (panel.getResponse().getMagnitudes()[0], before[0]);
    EXPECT_FLOAT_EQ (panel.getResponse().getSettings().drive, 5.0f);
}

TEST_F (FilterComponentTest, DisplayUsesTheProcessorsSampleRate)
{
    FilterComponent panel (processor.apvts);
    panel.setSize (438, 146);

    paint (panel);
    // With no rate from the processor yet, the display falls back to 44.1 kHz.
    EXPECT_DOUBLE_EQ (panel.getResponse().getSettings().sampleRate, 44100.0) << "before the processor has a rate";

    // Prepares the processor at 96 kHz, and the next paint reads the new rate.
    ProcessorDriver host (processor, 96000.0);
    panel.repaint();
    paint (panel);
    EXPECT_DOUBLE_EQ (panel.getResponse().getSettings().sampleRate, 96000.0);
}

TEST_F (FilterComponentTest, TabSwitchTurnsTheFilterOnAndOff)
{
    TabbedFilterComponent tabs (processor.apvts);
    tabs.setSize (440, 178);

    ASSERT_EQ (tabs.getTabs().getNumTabs(), 1);
    EXPECT_EQ (tabs.getTabs().getTabNames()[0], "Filter 1");
    ASSERT_NE (dynamic_cast<FilterComponent*> (tabs.getTabs().getTabContentComponent (0)), nullptr);

    auto& power = tabs.getSwitch();
    EXPECT_EQ (power.getBounds().getWidth(), 25);
    EXPECT_FALSE (power.getToggleState()) << "the filter starts off";

    // Turning the switch on writes 1 to FILTER1BYPASS, and a host writing 0 turns the switch back
    // off.
    click (power);
    EXPECT_EQ (real ("FILTER1BYPASS"), 1.0f);

    auto* parameter = processor.apvts.getParameter ("FILTER1BYPASS");
    parameter->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (power.getToggleState());
}

TEST_F (FilterComponentTest, PanelsPaintAtAnySizeWithTheirControlsInside)
{
    FilterComponent filter (processor.apvts);
    LFOComponent lfo (processor.apvts, processor, 44100.0, LFOComponentParams::forIndex (0), 0.25f);

    // Sizes from 1 by 1 up, including very narrow and very low shapes.
    for (auto [w, h] : { std::pair { 1, 1 }, { 10, 10 }, { 30, 30 }, { 45, 200 }, { 600, 35 }, { 2000, 1000 } })
    {
        for (juce::Component* panel : { static_cast<juce::Component*> (&filter), static_cast<juce::Component*> (&lfo) })
        {
            panel->setSize (w, h);
            panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);

            // A child given no room may collapse to an empty rectangle; any other child must lie
            // wholly inside the panel.
            for (auto* child : panel->getChildren())
                EXPECT_TRUE (child->getBounds().isEmpty() || panel->getLocalBounds().contains (child->getBounds()))
                    << w << "x" << h << ": " << child->getName() << " " << child->getBounds().toString();
        }
    }
}
