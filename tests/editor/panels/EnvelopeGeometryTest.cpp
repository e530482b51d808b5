/*
 * Checks EnvelopeGeometry, the arithmetic behind the envelope drawing. compute turns a drawing
 * size and the four envelope values into handle positions, dragValue turns a handle and a mouse
 * point back into a value, and hitTestHandles picks the handle under a point. Most cases use a 400
 * by 150 drawing, where every expected pixel can be traced by hand. The rest shrink the drawing
 * until it can no longer be measured on, and check that a drag then yields no value.
 */
#include <gtest/gtest.h>

#include "editor/panels/EnvelopeGeometry.h"

namespace
{
using P = juce::Point<float>;

struct Values { float a, d, s, r; };

// Fixes the drawing at 400 by 150 so every expected pixel below refers to the same layout.
EnvelopeGeometry editor400x150 (Values v)
{
    return EnvelopeGeometry::compute (400, 150, v.a, v.d, v.s, v.r);
}
} // namespace

TEST (EnvelopeGeometry, HandlePositions)
{
    struct Case { Values values; std::array<P, 4> corners; };

    // The second case shows the extremes. Attack 2.0 puts its corner at x 136, 126 pixels from the
    // path start, decay 1.0 carries the decay corner onto the sustain corner at 199, and release
    // 3.0 reaches x 390. In the first case, decay 0.15 fits 10 + 0.15 × (199 − 10) ≈ 38.
    for (const auto& c : { Case { { 0.01f, 0.15f, 1.0f, 0.1f }, { P (10, 10), P (38, 10), P (199, 10), P (205, 130) } },
                           Case { { 2.0f, 1.0f, 0.0f, 3.0f }, { P (136, 10), P (199, 130), P (199, 130), P (390, 130) } } })
    {
        const auto e = editor400x150 (c.values);
        // Both value sets expect 126 and 63, so neither member changes with the envelope values in
        // these cases.
        EXPECT_EQ (e.g, 126);
        EXPECT_EQ (e.k, 63);
        EXPECT_EQ (e.pathStart(), P (10, 130));

        const auto corners = e.handleCorners();
        const auto rects = e.handleRectangles();

        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (corners[i], c.corners[i]) << "handle " << i + 1 << " with attack " << c.values.a;
            // Every handle is a 10 by 10 square whose top-left is its corner point.
            EXPECT_EQ (rects[i], juce::Rectangle<float> (c.corners[i].x, c.corners[i].y, 10, 10));
        }
    }
}

TEST (EnvelopeGeometry, DragWritesTheValueUnderTheMouse)
{
    struct Case { int handle; P mouse; double expected; };
    const auto e = editor400x150 ({ 1.0f, 0.15f, 1.0f, 0.1f });

    // Attack is read from x against the path start, so 73 − 10 = 63 pixels gives 1.0, held between
    // 0.001 and 2.0. Release is measured from the sustain end, (300 − 199) / (390 − 199) × 3.0,
    // held between 0.001 and 3.0. Sustain is clamped to 0..1 and decay to 0.001..1.
    for (const auto& c : { Case { EnvelopeGeometry::attack, P (73, 40), 1.0 },
                           Case { EnvelopeGeometry::attack, P (5, 40), 0.001 },     // never 0
                           Case { EnvelopeGeometry::attack, P (500, 40), 2.0 },
                           Case { EnvelopeGeometry::sustain, P (100, 75), 0.5 },
                           Case { EnvelopeGeometry::sustain, P (100, 5), 1.0 },
                           Case { EnvelopeGeometry::sustain, P (100, 400), 0.0 },
                           Case { EnvelopeGeometry::release, P (300, 100), 101.0 / 191.0 * 3.0 },
                           Case { EnvelopeGeometry::release, P (0, 100), 0.001 },
                           Case { EnvelopeGeometry::release, P (1000, 100), 3.0 },
                           Case { EnvelopeGeometry::decay, P (0, 100), 0.001 },
                           Case { EnvelopeGeometry::decay, P (1000, 100), 1.0 } })
    {
        const auto value = e.dragValue (c.handle, c.mouse);
        ASSERT_TRUE (value.has_value()) << "handle " << c.handle;
        EXPECT_NEAR (*value, c.expected, 1.0e-6) << "handle " << c.handle << " to " << c.mouse.toString();
    }

    // 101 / 191 × 3 ≈ 1.586, the figure the panel test expects after a real drag.
    EXPECT_NEAR (*e.dragValue (EnvelopeGeometry::release, P (300, 100)), 1.586, 0.001);

    // Decay between the attack peak (73) and the sustain end (199).
    EXPECT_NEAR (*e.dragValue (EnvelopeGeometry::decay, P (136, 0)), 63.0 / 126.0, 1.0e-6);
    // none names no handle, so there is nothing to write.
    EXPECT_FALSE (e.dragValue (EnvelopeGeometry::none, P (100, 100)).has_value());
}

// Too narrow (under 23 pixels) or too low (20 pixels or less) to measure on: a drag writes nothing
// rather than a division by zero.
TEST (EnvelopeGeometry, DragOnADegenerateDrawingWritesNothing)
{
    // At 22 pixels wide attack and decay cannot be measured, while sustain, read from the height,
    // and release still can.
    const auto narrow = EnvelopeGeometry::compute (22, 150, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE (narrow.dragValue (EnvelopeGeometry::attack, P (15, 50)).has_value());
    EXPECT_FALSE (narrow.dragValue (EnvelopeGeometry::decay, P (15, 50)).has_value());
    EXPECT_TRUE (narrow.dragValue (EnvelopeGeometry::sustain, P (15, 50)).has_value());
    EXPECT_TRUE (narrow.dragValue (EnvelopeGeometry::release, P (15, 50)).has_value());   // 2 pixels still measure

    // At 20 pixels high only sustain fails; the handles measured along x still work.
    const auto flat = EnvelopeGeometry::compute (400, 20, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE (flat.dragValue (EnvelopeGeometry::sustain, P (100, 10)).has_value());
    EXPECT_TRUE (flat.dragValue (EnvelopeGeometry::attack, P (50, 10)).has_value());

    const auto nothing = EnvelopeGeometry::compute (0, 0, 0.5f, 0.5f, 0.5f, 0.5f);

    for (int handle = EnvelopeGeometry::attack; handle <= EnvelopeGeometry::release; ++handle)
        EXPECT_FALSE (nothing.dragValue (handle, P (0, 0)).has_value()) << handle;

    // The smallest drawing that measures: every value it writes is finite and in range.
    const auto tiny = EnvelopeGeometry::compute (23, 21, 0.5f, 0.5f, 0.5f, 0.5f);

    // Points left of, inside and far right of the 23 by 21 drawing, on every handle, must give a
    // finite value within 0..3, the widest range any handle has.
    for (int handle = EnvelopeGeometry::attack; handle <= EnvelopeGeometry::release; ++handle)
        for (float x : { -10.0f, 0.0f, 11.0f, 12.0f, 50.0f })
        {
            const auto v = tiny.dragValue (handle, P (x, x));
            ASSERT_TRUE (v.has_value()) << handle;
            EXPECT_TRUE (std::isfinite (*v) && *v >= 0.0 && *v <= 3.0) << handle << " at " << x;
        }
}

TEST (EnvelopeGeometry, HitTest)
{
    // Default values, with corners at (10, 10), (38, 10), (199, 10) and (205, 130), as in the
    // first HandlePositions case.
    const auto defaults = editor400x150 ({ 0.01f, 0.15f, 1.0f, 0.1f }).handleRectangles();

    struct Case { P p; int expected; };

    // Each square is half-open: x 10 up to but not including 20 hits handle 1, so (20, 10) and
    // (48, 19) miss while (19.9, 19.9) and (47, 19) hit.
    for (const auto& c : { Case { P (10, 10), 1 }, Case { P (19.9f, 19.9f), 1 }, Case { P (20, 10), 0 },   // half-open
                           Case { P (38, 15), 2 }, Case { P (47, 19), 2 }, Case { P (48, 19), 0 },
                           Case { P (199, 10), 3 }, Case { P (208, 19), 3 },
                           Case { P (205, 130), 4 }, Case { P (214, 139), 4 }, Case { P (214, 140), 0 },
                           Case { P (100, 70), 0 }, Case { P (9, 9), 0 } })
        EXPECT_EQ (hitTestHandles (defaults, c.p), c.expected) << c.p.toString();

    // Decay 1 puts the decay handle on the sustain handle: the decay handle wins.
    const auto overlapping = editor400x150 ({ 0.01f, 1.0f, 0.5f, 0.1f }).handleRectangles();
    // With decay 1.0 the decay and sustain squares are identical, so only the order of testing can
    // decide the tie.
    EXPECT_EQ (overlapping[1], overlapping[2]);
    EXPECT_EQ (hitTestHandles (overlapping, overlapping[2].getCentre()), EnvelopeGeometry::decay);

    // Before the first paint every handle is an empty square at the origin: nothing is hit.
    EXPECT_EQ (hitTestHandles ({}, P (0, 0)), 0);
}
