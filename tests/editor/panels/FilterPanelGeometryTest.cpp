#include <gtest/gtest.h>

#include "editor/panels/FilterPanelGeometry.h"

using namespace FilterPanelGeometry;
using Rect = juce::Rectangle<int>;

TEST (FilterPanelGeometryTest, PanelOf600By200)
{
    const auto l = layout (600, 200);
    EXPECT_EQ (l.resonance, Rect (206, 20, 187, 160));
    EXPECT_EQ (l.cutoff, Rect (393, 20, 187, 160));
    EXPECT_EQ (l.display, Rect (15, 15, 200, 170));

    EXPECT_FLOAT_EQ (levelToY (1.0f, l.display), 66.0f) << "0 dB at 70 % of the height from the bottom";
    EXPECT_FLOAT_EQ (levelToY (juce::Decibels::decibelsToGain (-42.0f), l.display), 185.0f);
    EXPECT_FLOAT_EQ (levelToY (juce::Decibels::decibelsToGain (18.0f), l.display), 15.0f);
}

TEST (FilterPanelGeometryTest, DisplayIsAThirdOfTheWidthOrWhatTheMarginsLeave)
{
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

    EXPECT_EQ (layout (100, 20).display.getHeight(), 0);
}

TEST (FilterPanelGeometryTest, DriveSitsInTheDisplaysTopRightCornerWithoutMovingAnything)
{
    for (auto [w, h] : { std::pair { 600, 200 }, { 438, 146 }, { 1000, 400 }, { 360, 140 } })
    {
        const auto l = layout (w, h);
        ASSERT_FALSE (l.drive.isEmpty()) << w << "x" << h;
        EXPECT_TRUE (l.display.contains (l.drive)) << w << "x" << h;
        EXPECT_GT (l.drive.getCentreX(), l.display.getCentreX());
        EXPECT_LT (l.drive.getCentreY(), l.display.getCentreY());
        EXPECT_FALSE (l.drive.intersects (l.resonance));
        EXPECT_FALSE (l.drive.intersects (l.cutoff));
    }

    EXPECT_TRUE (layout (150, 100).drive.isEmpty()) << "no room for a knob in a tiny display";
}

TEST (FilterPanelGeometryTest, CurveIsClampedIntoTheDisplay)
{
    const Rect display (15, 15, 200, 170);
    const float magnitudes[] = { 100.0f, 1.0f, 0.0f, 1.0e-9f, std::numeric_limits<float>::quiet_NaN(), 1.0f };
    const auto points = curvePoints (display, magnitudes, 6);

    ASSERT_EQ (points.size(), 6u);
    EXPECT_FLOAT_EQ (points[0].y, 15.0f) << "+40 dB is held at the top edge";
    EXPECT_FLOAT_EQ (points[1].y, 66.0f);
    for (int i : { 2, 3, 4 })
        EXPECT_FLOAT_EQ (points[(size_t) i].y, 185.0f) << "silence lies on the bottom edge";

    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ (points[i].x, 15.0f + (float) i * 200.0f / 6.0f);
}
