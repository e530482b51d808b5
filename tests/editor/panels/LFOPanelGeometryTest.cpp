/*
 * Checks the LFO panel's geometry. A layout splits a panel of a given size into a chooser, a
 * waveform drawing, a polarity switch with its caption, and three knobs. One point list gives a
 * single cycle of a waveform inside the drawing, and a value function gives a waveform's level at
 * a point in its cycle. The tests pin one exact layout and set minimum sizes for the low panels of
 * small windows. They also check that tiny panels stay non-negative, that each waveform keeps its
 * shape, and that depth scales it about the drawing's middle.
 */
#include <gtest/gtest.h>

#include "editor/controls/KnobLayout.h"
#include "editor/panels/LFOPanelGeometry.h"

using namespace LFOPanelGeometry;
using Rect = juce::Rectangle<int>;

// Worked layout with a 15 px margin. The left column is 92 wide: the chooser (34 high), a 5 px
// gap, a 92 px square drawing, another 5 px gap, then the switch row. That row's 34 px ends at 185
// = 200 − 15 and is halved into 46 + 46. The knobs share the 278 px from 107 to 385 as 92 + 93 +
// 93, each 170 high.
TEST (LFOPanelGeometryTest, PanelOf400By200)
{
    const auto l = layout (400, 200);
    EXPECT_EQ (l.chooser, Rect (15, 15, 92, 34));
    EXPECT_EQ (l.drawing, Rect (15, 54, 92, 92));
    EXPECT_EQ (l.polaritySwitch, Rect (15, 151, 46, 34));
    EXPECT_EQ (l.polarityCaption, Rect (61, 151, 46, 34));
    EXPECT_EQ (l.frequency, Rect (107, 15, 92, 170));
    EXPECT_EQ (l.depth, Rect (199, 15, 93, 170));
    EXPECT_EQ (l.phase, Rect (292, 15, 93, 170));
}

// The panel at its size in the windows from 800 x 600 to the default: chooser and switch at least
// 16 px high, knobs of at least the smallest size, all inside the panel and apart; only the lowest
// panel gives its title's band to them.
TEST (LFOPanelGeometryTest, ControlsKeepTheirSmallestSizesInLowPanels)
{
    struct Case { int w, h; bool titled; };

    // The sizes run from the lowest panel (278 x 80), the only one that gives up its title band,
    // to the default window's panel.
    for (const auto& c : { Case { 278, 80, false }, Case { 358, 114, true }, Case { 504, 111, true }, Case { 438, 147, true } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto l = layout (c.w, c.h);
        EXPECT_EQ (l.titled, c.titled);
        EXPECT_GE (l.chooser.getHeight(), 16);
        EXPECT_GE (l.polaritySwitch.getHeight(), 16);
        EXPECT_GE (l.polaritySwitch.getWidth(), 32);

        const Rect parts[] = { l.chooser, l.drawing, l.polaritySwitch, l.polarityCaption, l.frequency, l.depth, l.phase };
        for (size_t i = 0; i < std::size (parts); ++i)
        {
            // Every part must lie inside the panel and must not overlap any later part, which
            // together covers each pair once.
            EXPECT_TRUE (Rect (c.w, c.h).contains (parts[i])) << parts[i].toString();
            for (size_t j = i + 1; j < std::size (parts); ++j)
                EXPECT_FALSE (parts[i].intersects (parts[j])) << parts[i].toString() << " " << parts[j].toString();
        }

        for (const auto& knob : { l.frequency, l.depth, l.phase })
        {
            EXPECT_GE (knob.getWidth(), KnobLayout::smallestWidth) << knob.toString();
            EXPECT_GE (knob.getHeight(), KnobLayout::smallestHeight) << knob.toString();
        }
    }
}

TEST (LFOPanelGeometryTest, SmallPanelsHaveNoNegativeSizes)
{
    // These sizes include zero and panels thinner than the margins. The drawing may then be empty,
    // yet every point drawn in it must still be finite.
    for (auto [w, h] : { std::pair { 0, 0 }, { 10, 10 }, { 30, 30 }, { 31, 45 }, { 45, 31 }, { 800, 40 } })
    {
        const auto l = layout (w, h);
        for (const auto& r : { l.chooser, l.drawing, l.polaritySwitch, l.polarityCaption, l.frequency, l.depth, l.phase })
        {
            EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
        }

        // A fixed seed makes the random waveform's points the same on every run.
        juce::Random random (1);
        for (int wave = 0; wave < numWaveforms; ++wave)
            for (auto p : cyclePoints (l.drawing, wave, 1.0f, random))
                EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
    }
}

TEST (LFOPanelGeometryTest, SineAtFullDepthSpansTheDrawing)
{
    juce::Random random (1);
    // The drawing's middle is 54 + 92 / 2 = 100. At full depth the sine reaches 41 px either side
    // of it, which is 5 px inside the drawing. The first point is the cycle's start at mid height,
    // and the second shares its x and is already slightly above it.
    const auto points = cyclePoints (Rect (15, 54, 92, 92), 0, 1.0f, random);

    ASSERT_EQ (points.size(), 90u);   // the start, 88 columns, the end
    EXPECT_FLOAT_EQ (points.front().x, 17.0f);
    EXPECT_FLOAT_EQ (points.front().y, 100.0f);
    EXPECT_FLOAT_EQ (points[1].x, 17.0f);
    EXPECT_NEAR (points[1].y, 97.08f, 0.01f);
    EXPECT_FLOAT_EQ (points.back().x, 104.0f);
    EXPECT_NEAR (points.back().y, 100.0f, 1.0e-3f);

    // Screen y grows downward, so the highest point has the smallest y.
    float highest = 1000.0f, lowest = 0.0f;
    for (auto p : points)
    {
        highest = std::min (highest, p.y);
        lowest = std::max (lowest, p.y);
    }
    EXPECT_NEAR (highest, 59.0f, 0.05f) << "5 px below the drawing's top";
    EXPECT_NEAR (lowest, 141.0f, 0.05f) << "5 px above its bottom";
}

TEST (LFOPanelGeometryTest, EveryWaveformIsAFlatLineHalfwayAtDepthZero)
{
    for (int wave = 0; wave < numWaveforms; ++wave)
    {
        // A fresh seed for each waveform. At depth zero even the random waveform must lie flat on
        // the middle line.
        juce::Random random (7);
        const auto points = cyclePoints (Rect (15, 54, 92, 92), wave, 0.0f, random);
        ASSERT_EQ (points.size(), 90u) << wave;
        for (auto p : points)
            EXPECT_FLOAT_EQ (p.y, 100.0f) << "waveform " << wave;
    }
}

TEST (LFOPanelGeometryTest, WaveformsHaveTheirShapes)
{
    // Values at t = 0, 0.25, 0.75 and 1 of each waveform, and whether it is drawn from a generator.
    const struct { int index; float at0, atQuarter, atThreeQuarters, at1; } cases[] = {
        { 0, 0.0f, 1.0f, -1.0f, 0.0f },     // sine
        { 1, -1.0f, 0.0f, 0.0f, -1.0f },    // triangle
        { 2, -1.0f, -0.5f, 0.5f, 1.0f },    // saw up
        { 3, 1.0f, 0.5f, -0.5f, -1.0f },    // saw down
        { 4, 1.0f, 1.0f, -1.0f, -1.0f },    // square
    };

    // One generator is shared by every call here. The cases' shapes do not depend on it, and only
    // the random waveform below draws from it.
    juce::Random random (3);
    for (const auto& c : cases)
    {
        EXPECT_NEAR (waveformValue (c.index, 0.0f, random), c.at0, 1.0e-6f) << c.index;
        EXPECT_NEAR (waveformValue (c.index, 0.25f, random), c.atQuarter, 1.0e-6f) << c.index;
        EXPECT_NEAR (waveformValue (c.index, 0.75f, random), c.atThreeQuarters, 1.0e-6f) << c.index;
        EXPECT_NEAR (waveformValue (c.index, 1.0f, random), c.at1, 1.0e-6f) << c.index;
    }

    // Random: values in [-1, 1] that differ from point to point.
    const auto points = cyclePoints (Rect (15, 54, 92, 92), 5, 1.0f, random);
    float lowest = 1000.0f, highest = 0.0f;
    for (auto p : points)
    {
        EXPECT_GE (p.y, 59.0f);
        EXPECT_LE (p.y, 141.0f);
        lowest = std::min (lowest, p.y);
        highest = std::max (highest, p.y);
    }
    EXPECT_GT (highest - lowest, 40.0f);
}

TEST (LFOPanelGeometryTest, UnknownWaveformDrawsNothing)
{
    juce::Random random (1);
    // Indices outside the known waveforms give an empty point list rather than a shape.
    for (int index : { -1, 6, 100 })
        EXPECT_TRUE (cyclePoints (Rect (15, 54, 92, 92), index, 1.0f, random).empty()) << index;
}
