/*
 * Checks FilterPanelGeometry's layout arithmetic. For a panel size, layout returns the display,
 * resonance, cutoff and drive rectangles and whether a title is drawn. levelToY and curvePoints
 * map filter magnitudes to points inside the display. The expected numbers assume 15 pixel margins
 * around the display and a 60 dB scale, from +18 dB at the top to −42 dB at the bottom.
 */
#include <gtest/gtest.h>

#include "editor/controls/KnobLayout.h"
#include "editor/panels/FilterPanelGeometry.h"

using namespace FilterPanelGeometry;
using Rect = juce::Rectangle<int>;

TEST (FilterPanelGeometryTest, PanelOf600By200)
{
    const auto l = layout (600, 200);
    EXPECT_EQ (l.resonance, Rect (206, 20, 187, 160));
    EXPECT_EQ (l.cutoff, Rect (393, 20, 187, 160));
    EXPECT_EQ (l.display, Rect (15, 15, 200, 170));

    // 0 dB sits 42 / 60 = 70 % up the 170 pixel height, so the point is 185 − 119 = 66.
    EXPECT_FLOAT_EQ (levelToY (1.0f, l.display), 66.0f) << "0 dB at 70 % of the height from the bottom";
    EXPECT_FLOAT_EQ (levelToY (juce::Decibels::decibelsToGain (-42.0f), l.display), 185.0f);
    EXPECT_FLOAT_EQ (levelToY (juce::Decibels::decibelsToGain (18.0f), l.display), 15.0f);
}

TEST (FilterPanelGeometryTest, DisplayIsAThirdOfTheWidthOrWhatTheMarginsLeave)
{
    // The display width is min(width / 3, width − 30), never below zero: 44 gives 14, 31 gives 1,
    // and 30 or less gives 0.
    const struct { int width; int displayWidth; } cases[] = {
        { 600, 200 }, { 45, 15 }, { 44, 14 }, { 31, 1 }, { 30, 0 }, { 10, 0 }, { 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto l = layout (c.width, 100);
        EXPECT_EQ (l.display.getWidth(), c.displayWidth) << c.width;
        for (const auto& r : { l.display, l.resonance, l.cutoff, l.drive })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << c.width;
    }

    // The height likewise loses 30 pixels to the margins, so a height of 20 leaves none.
    EXPECT_EQ (layout (100, 20).display.getHeight(), 0);
}

TEST (FilterPanelGeometryTest, DriveSitsInTheDisplaysTopRightCornerWithoutMovingAnything)
{
    // Panels tall enough for Drive to fit inside the display.
    for (auto [w, h] : { std::pair { 600, 200 }, { 438, 147 }, { 1000, 400 }, { 360, 142 } })
    {
        const auto l = layout (w, h);
        ASSERT_FALSE (l.drive.isEmpty()) << w << "x" << h;
        EXPECT_TRUE (l.display.contains (l.drive)) << w << "x" << h;
        EXPECT_GT (l.drive.getCentreX(), l.display.getCentreX());
        EXPECT_LT (l.drive.getCentreY(), l.display.getCentreY());
        EXPECT_FALSE (l.drive.intersects (l.resonance));
        EXPECT_FALSE (l.drive.intersects (l.cutoff));
        EXPECT_GE (l.drive.getHeight(), KnobLayout::smallestHeight);
        EXPECT_TRUE (l.titled);
    }
}

// The panels of the windows under 900 px high, the smallest first: the display cannot hold Drive,
// which joins the row; every knob keeps KnobLayout's smallest size inside the panel, and a panel too
// low for the title's band gives its title up to the knobs.
TEST (FilterPanelGeometryTest, InALowPanelDriveIsTheRowsThirdKnob)
{
    struct Case { int w, h; bool titled; };

    // Of these, only 278 by 79 is too low to keep the title.
    for (const auto& c : { Case { 278, 79, false }, Case { 358, 113, true }, Case { 504, 111, true }, Case { 367, 118, true } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto l = layout (c.w, c.h);
        EXPECT_EQ (l.titled, c.titled);
        EXPECT_LT (l.display.getRight(), l.resonance.getX()) << "the row starts clear of the display";

        const Rect knobs[] = { l.resonance, l.cutoff, l.drive };
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE (Rect (c.w, c.h).contains (knobs[i])) << knobs[i].toString();
            EXPECT_GE (knobs[i].getWidth(), KnobLayout::smallestWidth) << knobs[i].toString();
            EXPECT_GE (knobs[i].getHeight(), KnobLayout::smallestHeight) << knobs[i].toString();
            EXPECT_EQ (knobs[i].getY(), l.resonance.getY());
            if (i > 0)
            {
                EXPECT_EQ (knobs[i].getX(), knobs[i - 1].getRight()) << "side by side, left to right";
            }
        }
    }
}

TEST (FilterPanelGeometryTest, CurveIsClampedIntoTheDisplay)
{
    const Rect display (15, 15, 200, 170);
    // 100 is +40 dB, above the top of the scale; zero, a near-zero value and NaN all fall to the
    // bottom.
    const float magnitudes[] = { 100.0f, 1.0f, 0.0f, 1.0e-9f, std::numeric_limits<float>::quiet_NaN(), 1.0f };
    const auto points = curvePoints (display, magnitudes, 6);

    ASSERT_EQ (points.size(), 6u);
    EXPECT_FLOAT_EQ (points[0].y, 15.0f) << "+40 dB is held at the top edge";
    EXPECT_FLOAT_EQ (points[1].y, 66.0f);
    for (int i : { 2, 3, 4 })
        EXPECT_FLOAT_EQ (points[(size_t) i].y, 185.0f) << "silence lies on the bottom edge";

    // Points are spaced width / count apart from the left edge, so the last one sits short of the
    // right edge.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ (points[i].x, 15.0f + (float) i * 200.0f / 6.0f);
}
