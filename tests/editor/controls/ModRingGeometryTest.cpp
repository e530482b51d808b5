#include "editor/controls/ModRingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (ModRingGeometry, SpanRunsFromTheValueByTheDepthAndIsClippedToTheRange)
{
    struct Case { float proportion, depth, from, to; bool clipped; };
    const Case cases[] = {
        { 0.5f,   0.25f, 0.5f,  0.75f, false },   // up
        { 0.5f,  -0.25f, 0.5f,  0.25f, false },   // a negative depth runs the other way
        { 0.9f,   0.5f,  0.9f,  1.0f,  true },    // stops at the top
        { 0.1f,  -0.5f,  0.1f,  0.0f,  true },    // and at the bottom
        { 0.0f,   1.0f,  0.0f,  1.0f,  false },   // the whole travel, exactly
        { 1.0f,  -1.0f,  1.0f,  0.0f,  false },
        { 0.3f,   0.0f,  0.3f,  0.3f,  false },   // no depth: an empty arc
        { 1.4f,  -0.2f,  1.0f,  0.8f,  false },   // a value past the end counts from the end
        { 0.5f,   nan,   0.5f,  0.5f,  false },   // nonsense depths draw nothing
        { 0.5f,   inf,   0.5f,  0.5f,  false },
        { nan,    0.2f,  0.0f,  0.0f,  false },
    };

    for (const auto& c : cases)
    {
        const auto s = ModRingGeometry::span (c.proportion, c.depth);
        EXPECT_FLOAT_EQ (s.from, c.from) << c.proportion << " " << c.depth;
        EXPECT_FLOAT_EQ (s.to, c.to) << c.proportion << " " << c.depth;
        EXPECT_EQ (s.clipped, c.clipped) << c.proportion << " " << c.depth;
    }
}

TEST (ModRingGeometry, ValueSpanFollowsTheRangesSkew)
{
    // A cutoff-like range: 20 Hz to 20 kHz with a strong skew. A route of 25 % covers a quarter of
    // the knob's travel, so from 1 kHz it reaches about 5.4 kHz, not 1 kHz + a quarter of the hertz.
    const juce::NormalisableRange<float> skewed (20.0f, 20000.0f, 0.0f, 0.25f);
    const juce::NormalisableRange<float> linear (-100.0f, 100.0f, 1.0f);
    const juce::NormalisableRange<float> voices (1.0f, 8.0f, 1.0f);

    // The expected positions come from the skew's definition: p = ((v - start) / length) ^ skew.
    const auto skewedPosition = [] (float hz) { return std::pow ((hz - 20.0f) / 19980.0f, 0.25f); };
    const auto skewedValue = [] (float p) { return 20.0f + 19980.0f * std::pow (p, 4.0f); };

    struct Case { const juce::NormalisableRange<float>* range; float value, depth, from, to, reached; bool clipped; };
    const Case cases[] = {
        { &skewed, 1000.0f, 0.25f, skewedPosition (1000.0f), skewedPosition (1000.0f) + 0.25f,
          skewedValue (skewedPosition (1000.0f) + 0.25f), false },
        { &skewed, 1000.0f, -0.25f, skewedPosition (1000.0f), skewedPosition (1000.0f) - 0.25f,
          skewedValue (skewedPosition (1000.0f) - 0.25f), false },
        { &skewed, 15000.0f, 0.5f, skewedPosition (15000.0f), 1.0f, 20000.0f, true },
        { &linear, 0.0f, 0.25f, 0.5f, 0.75f, 50.0f, false },     // a bipolar range: +25 % is 50 units
        { &linear, -80.0f, -0.35f, 0.1f, 0.0f, -100.0f, true },
        { &voices, 1.0f, 0.5f, 0.0f, 0.5f, 5.0f, false },         // snapped to a whole voice count (4.5 -> 5)
    };

    for (const auto& c : cases)
    {
        const auto v = ModRingGeometry::spanForValue (*c.range, c.value, c.depth);
        EXPECT_NEAR (v.span.from, c.from, 1.0e-5f) << c.value << " " << c.depth;
        EXPECT_NEAR (v.span.to, c.to, 1.0e-5f) << c.value << " " << c.depth;
        EXPECT_NEAR (v.reachedValue, c.reached, std::abs (c.reached) * 1.0e-4f + 1.0e-3f) << c.value << " " << c.depth;
        EXPECT_EQ (v.span.clipped, c.clipped) << c.value << " " << c.depth;
    }

    // The skewed route's end is well short of the linear reading of 25 % of the hertz.
    EXPECT_LT (ModRingGeometry::spanForValue (skewed, 1000.0f, 0.25f).reachedValue, 1000.0f + 0.25f * 19980.0f - 400.0f);
}

TEST (ModRingGeometry, AnglesFollowTheDialsSweep)
{
    const auto start = -2.5f, end = 2.5f;
    EXPECT_FLOAT_EQ (ModRingGeometry::angleFor (0.0f, start, end), start);
    EXPECT_FLOAT_EQ (ModRingGeometry::angleFor (1.0f, start, end), end);
    EXPECT_FLOAT_EQ (ModRingGeometry::angleFor (0.5f, start, end), 0.0f);
    EXPECT_FLOAT_EQ (ModRingGeometry::angleFor (2.0f, start, end), end);
}

TEST (ModRingGeometry, RingsShareTheRoomOutsideTheValueArcOrGoInsideIt)
{
    struct Case { float arcRadius, room, faceRadius; int count; bool inside; };
    const Case cases[] = {
        { 24.0f, 40.0f, 16.0f, 1, false }, { 24.0f, 40.0f, 16.0f, 3, false }, { 24.0f, 33.0f, 16.0f, 4, false },
        { 24.0f, 26.0f, 16.0f, 3, true },  { 24.0f, 26.0f, 16.0f, 8, true },  { 10.0f, 10.0f, 4.0f, 2, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.room) + " " + juce::String (c.count));
        const auto r = ModRingGeometry::rings (c.arcRadius, c.room, c.faceRadius, c.count);
        const auto half = ModRingGeometry::valueArcStroke * 0.5f;
        EXPECT_EQ (r.inside, c.inside);
        EXPECT_LE (r.stroke, ModRingGeometry::widestStroke);
        EXPECT_GE (r.stroke, ModRingGeometry::narrowestStroke);

        if (! c.inside)
        {
            // Clear of the value arc, apart from each other, within the room.
            EXPECT_GT (r.radiusOf (0) - r.stroke * 0.5f, c.arcRadius + half);
            EXPECT_GE (r.step, r.stroke);
            EXPECT_LE (r.outerEdge (c.count), c.room + 1.0e-4f);
        }
        else
        {
            // Clear of the value arc and never over the face.
            EXPECT_LT (r.radiusOf (0) + r.stroke * 0.5f, c.arcRadius - half);
            EXPECT_GE (r.radiusOf (c.count - 1) - r.stroke * 0.5f, c.faceRadius - 1.0e-4f);
        }
    }
}

TEST (ModRingGeometry, RingAtFindsTheRingUnderThePointer)
{
    struct Case { float arcRadius, room, faceRadius; };

    for (const auto& c : { Case { 24.0f, 40.0f, 16.0f }, Case { 24.0f, 26.0f, 16.0f } })
    {
        const auto r = ModRingGeometry::rings (c.arcRadius, c.room, c.faceRadius, 3);
        SCOPED_TRACE (r.inside ? "inside" : "outside");

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (ModRingGeometry::ringAt (r, 3, r.radiusOf (i)), i);

        EXPECT_EQ (ModRingGeometry::ringAt (r, 3, c.arcRadius), -1);            // the value arc is the knob's
        EXPECT_EQ (ModRingGeometry::ringAt (r, 3, c.faceRadius - 2.0f), -1);    // the face too
        EXPECT_EQ (ModRingGeometry::ringAt (r, 0, r.radiusOf (0)), -1);         // no routes, no rings
        EXPECT_EQ (ModRingGeometry::ringAt (r, 3, nan), -1);

        if (! r.inside)
        {
            EXPECT_EQ (ModRingGeometry::ringAt (r, 3, r.outerEdge (3) + 2.0f), 2);   // a little slack outside
            EXPECT_EQ (ModRingGeometry::ringAt (r, 3, r.outerEdge (3) + 10.0f), -1);
        }
    }
}

TEST (ModRingGeometry, StrokeMeetsOnlyAreasItPassesThrough)
{
    // A circle of radius 30 round (100, 100), 3 px wide: it reaches 28.5 to 31.5, and a pixel more.
    const juce::Point<float> centre (100.0f, 100.0f);
    struct Case { juce::Rectangle<float> area; bool meets; const char* what; };

    const Case cases[] = {
        { { 125.0f, 95.0f, 10.0f, 10.0f }, true,  "across the stroke on the right" },
        { { 96.0f, 60.0f, 8.0f, 8.0f },    true,  "across the stroke at the top" },
        { { 132.0f, 95.0f, 4.0f, 10.0f },  true,  "within the anti-aliasing outside" },
        { { 134.0f, 95.0f, 4.0f, 10.0f },  false, "just beyond it" },
        { { 95.0f, 95.0f, 10.0f, 10.0f },  false, "round the centre, inside the circle" },
        { { 110.0f, 110.0f, 8.0f, 8.0f },  false, "inside, off the axes (farthest corner 25.5 away)" },
        { { 118.0f, 118.0f, 6.0f, 6.0f },  true,  "a corner region the circle cuts" },
        { { 0.0f, 0.0f, 200.0f, 200.0f },  true,  "the whole dial" },
        { { 0.0f, 0.0f, 20.0f, 20.0f },    false, "far outside" },
        { { 125.0f, 95.0f, 0.0f, 0.0f },   false, "an empty area" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ModRingGeometry::strokeMeets (centre, 30.0f, 3.0f, c.area), c.meets) << c.what;
}

TEST (ModRingGeometry, DraggingMovesTheDepthAndStopsAtTheEnds)
{
    struct Case { float start, pixelsUp, expected; };
    const Case cases[] = {
        { 0.25f, 20.0f, 0.35f }, { 0.25f, -100.0f, -0.25f }, { 0.9f, 100.0f, 1.0f }, { -0.9f, -100.0f, -1.0f },
        { 0.0f, 0.0f, 0.0f }, { 0.5f, nan, 0.5f }, { nan, 10.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (ModRingGeometry::depthAfterDrag (c.start, c.pixelsUp), c.expected, 1.0e-6f) << c.start << " " << c.pixelsUp;
}
}
