#include "GuiTestHelpers.h"
#include "editor/controls/DiceButton.h"
#include "editor/controls/DiceGeometry.h"

#include <gtest/gtest.h>

namespace
{
void press (WindowMouse& mouse)
{
    mouse.click ({ 20.0f, 60.0f });
}

// Runs the timer as the message loop would, until it stops; returns the ticks it took.
int runToRest (DiceButton& dice, int limit = 1000)
{
    int ticks = 0;
    while (dice.isTimerRunning() && ticks < limit)
    {
        dice.timerCallback();
        ++ticks;
    }
    return ticks;
}

TEST (DiceButton, ARunTakes41TicksAndEndsAtRest)
{
    DiceButton dice;
    dice.setSize (40, 80);
    WindowMouse mouse (dice);
    ASSERT_FALSE (dice.isTimerRunning());

    press (mouse);
    ASSERT_TRUE (dice.isTimerRunning());
    EXPECT_EQ (runToRest (dice), 41);
    EXPECT_EQ (dice.getAnimationPhase(), 0.0f);
    EXPECT_FALSE (dice.getToggleState());   // a push button: clicking never toggles it
}

TEST (DiceButton, PressingMidRunContinuesTheRun)
{
    DiceButton dice;
    dice.setSize (40, 80);
    WindowMouse mouse (dice);
    press (mouse);

    for (int i = 0; i < 10; ++i)
        dice.timerCallback();

    const auto phase = dice.getAnimationPhase();
    ASSERT_NEAR (phase, 0.25f, 1e-6f);

    press (mouse);
    EXPECT_EQ (dice.getAnimationPhase(), phase);
    EXPECT_TRUE (dice.isTimerRunning());
    EXPECT_EQ (10 + runToRest (dice), 41);
    EXPECT_EQ (dice.getAnimationPhase(), 0.0f);
}

TEST (DiceButton, DieJumpsHighThenLow)
{
    DiceButton dice;
    dice.setSize (40, 80);
    const auto whiteIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    { return countPixelsNear (image, area, juce::Colours::white, 10); };

    const auto atRest = paintToImage (dice);
    EXPECT_EQ (whiteIn (atRest, { 0, 0, 40, 40 }), 0);
    EXPECT_GT (whiteIn (atRest, { 0, 40, 40, 40 }), 20);

    WindowMouse mouse (dice);
    press (mouse);
    for (int i = 0; i < 10; ++i)   // t = 0.25: the top of the first, high bounce (H/2 up)
        dice.timerCallback();
    const auto high = paintToImage (dice);
    EXPECT_GT (whiteIn (high, { 0, 0, 40, 40 }), 20);

    for (int i = 0; i < 20; ++i)   // t = 0.75: the top of the second, lower bounce (H/4 up)
        dice.timerCallback();
    const auto low = paintToImage (dice);
    EXPECT_GT (whiteIn (low, { 0, 20, 40, 20 }), 0);
    EXPECT_EQ (whiteIn (low, { 0, 0, 40, 12 }), 0);
}

TEST (DiceGeometry, DieAndPipsForNarrowAndWideButtons)
{
    struct Case { float w, h; bool square, pipsHaveHeight, dieHasWidth; };
    const Case cases[] = {
        { 40, 80, true, true, true },      // H = 2W: a square die showing three
        { 49, 80, false, false, true },    // W = 0.6125 H: pips of zero height
        { 70, 80, false, false, true },
        { 16, 80, false, true, false },    // W = 0.2 H: a die of zero width (and pips of zero width)
        { 5, 80, false, true, false },
        { 0, 0, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto die = DiceGeometry::dieBounds (c.w, c.h);

        EXPECT_GE (die.getWidth(), 0.0f);
        EXPECT_GE (die.getHeight(), 0.0f);
        EXPECT_EQ (c.square, juce::approximatelyEqual (die.getWidth(), die.getHeight()));
        EXPECT_EQ (c.dieHasWidth, die.getWidth() > 1e-4f);
        EXPECT_NEAR (die.getBottom(), 0.9f * c.h, 1e-3f);   // the bottom half, inset by H/10

        const auto pips = DiceGeometry::pips (die);

        for (const auto& pip : pips)
        {
            EXPECT_EQ (c.pipsHaveHeight, pip.getHeight() > 1e-4f);
            EXPECT_GE (pip.getWidth(), 0.0f);
            if (! c.dieHasWidth)
            {
                EXPECT_EQ (pip.getWidth(), 0.0f);
            }
        }

        if (c.square && c.pipsHaveHeight)
        {
            // Three on the diagonal from bottom-left to top-right, all on the face.
            for (const auto& pip : pips)
                EXPECT_TRUE (die.expanded (1e-3f).contains (pip));
            EXPECT_LT (pips[2].getCentreX(), pips[0].getCentreX());
            EXPECT_GT (pips[2].getCentreY(), pips[0].getCentreY());
            EXPECT_GT (pips[1].getCentreX(), pips[0].getCentreX());
            EXPECT_LT (pips[1].getCentreY(), pips[0].getCentreY());
        }
    }

    EXPECT_EQ (DiceGeometry::jumpOffset (0.0f, 80.0f), 0.0f);
    EXPECT_NEAR (DiceGeometry::jumpOffset (0.25f, 80.0f), -40.0f, 1e-3f);
    EXPECT_NEAR (DiceGeometry::jumpOffset (0.75f, 80.0f), -20.0f, 1e-3f);
}
} // namespace
