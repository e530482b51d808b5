#include "GuiTestHelpers.h"
#include "editor/controls/AnimatedToggleSlider.h"
#include "editor/controls/ToggleGeometry.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

namespace
{
void click (WindowMouse& mouse)
{
    mouse.click ({ 40.0f, 12.0f });
}

int runToRest (AnimatedToggleSlider& toggle, int limit = 1000)
{
    int ticks = 0;
    while (toggle.isTimerRunning() && ticks < limit)
    {
        toggle.timerCallback();
        ++ticks;
    }
    return ticks;
}

TEST (AnimatedToggleSlider, ClickTogglesAndTheKnobTravelsInTenTicks)
{
    AnimatedToggleSlider toggle;
    toggle.setSize (80, 24);
    WindowMouse mouse (toggle);
    ASSERT_EQ (toggle.getKnobPosition(), 0.0f);

    click (mouse);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (runToRest (toggle), 10);
    EXPECT_EQ (toggle.getKnobPosition(), 1.0f);

    click (mouse);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (runToRest (toggle), 10);
    EXPECT_EQ (toggle.getKnobPosition(), 0.0f);
}

TEST (AnimatedToggleSlider, SwitchedBackMidTravelReversesFromWhereItIs)
{
    AnimatedToggleSlider toggle;
    toggle.setSize (80, 24);
    WindowMouse mouse (toggle);
    click (mouse);

    for (int i = 0; i < 4; ++i)
        toggle.timerCallback();
    ASSERT_NEAR (toggle.getKnobPosition(), 0.4f, 1e-5f);

    click (mouse);
    toggle.timerCallback();
    EXPECT_NEAR (toggle.getKnobPosition(), 0.3f, 1e-5f);
    // Three more steps of 0.1 (a fourth may be needed to clear single-precision rounding).
    const auto ticks = runToRest (toggle);
    EXPECT_GE (ticks, 3);
    EXPECT_LE (ticks, 4);
    EXPECT_EQ (toggle.getKnobPosition(), 0.0f);
}

TEST (AnimatedToggleSlider, OnTheScreenAStateSetWithoutAClickSlidesToo)
{
    // A parameter attachment following automation sets the state without a click.
    AnimatedToggleSlider toggle;
    toggle.setSize (80, 24);
    WindowMouse onScreen (toggle);
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (toggle.isTimerRunning());
    EXPECT_EQ (toggle.getKnobPosition(), 0.0f);
    EXPECT_EQ (runToRest (toggle), 10);
    EXPECT_EQ (toggle.getKnobPosition(), 1.0f);
}

// Built, hidden or painted into an image, a switch has no one watching it slide: the first picture
// of it must show its state, as the window does once it has settled.
TEST (AnimatedToggleSlider, OffTheScreenTheKnobStandsAtTheState)
{
    AnimatedToggleSlider toggle;
    toggle.setSize (80, 24);

    for (const bool on : { true, false, true })
    {
        toggle.setToggleState (on, juce::dontSendNotification);
        EXPECT_FALSE (toggle.isTimerRunning());
        EXPECT_EQ (toggle.getKnobPosition(), on ? 1.0f : 0.0f);

        const auto image = paintToImage (toggle);
        EXPECT_TRUE (coloursClose (pixelAt (image, on ? 75.0f : 5.0f, 12.0f), TavikColours::alabaster, 10)) << on;
    }

    // Taken off the screen half way, it stops where its state puts it at the next change.
    {
        WindowMouse onScreen (toggle);
        toggle.setToggleState (false, juce::dontSendNotification);
        toggle.timerCallback();
        ASSERT_GT (toggle.getKnobPosition(), 0.0f);
    }
    toggle.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (toggle.getKnobPosition(), 1.0f);
    EXPECT_FALSE (toggle.isTimerRunning());
}

TEST (AnimatedToggleSlider, KnobUnderUniWhenOffAndUnderBiWhenOn)
{
    for (const bool on : { false, true })
    {
        AnimatedToggleSlider toggle;
        toggle.setSize (80, 24);
        toggle.setToggleState (on, juce::dontSendNotification);
        runToRest (toggle);

        const auto image = paintToImage (toggle);
        // Near the pill's ends, clear of the centred captions.
        const auto leftEnd = pixelAt (image, 5.0f, 12.0f);
        const auto rightEnd = pixelAt (image, 75.0f, 12.0f);
        const auto pill = pixelAt (image, 40.0f, 2.0f);

        EXPECT_TRUE (coloursClose (on ? rightEnd : leftEnd, TavikColours::alabaster, 10));
        EXPECT_FALSE (coloursClose (on ? leftEnd : rightEnd, TavikColours::alabaster, 30));
        EXPECT_TRUE (coloursClose (pill, on ? TavikColours::mayGreen : juce::Colours::darkgrey, 10)) << pill.toDisplayString (true);
    }
}

TEST (ToggleGeometry, ColourChangesSlowlyAtFirst)
{
    const auto half = ToggleGeometry::pillColour (0.5f);
    const auto distance = [] (juce::Colour a, juce::Colour b)
    { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()); };

    EXPECT_LT (distance (half, juce::Colours::darkgrey), distance (half, TavikColours::mayGreen));

    // The knob stays inside the pill at both ends, and collapses rather than inverts when tiny.
    for (const auto& [w, h] : { std::pair { 80.0f, 24.0f }, { 24.0f, 24.0f }, { 3.0f, 1.0f }, { 0.0f, 0.0f } })
    {
        for (const float p : { 0.0f, 1.0f })
        {
            const auto knob = ToggleGeometry::knobBounds (w, h, p);
            EXPECT_GE (knob.getWidth(), 0.0f);
            if (h >= 2.0f)
            {
                EXPECT_TRUE (juce::Rectangle<float> (w, h).contains (knob));
            }
        }
    }
}
} // namespace
