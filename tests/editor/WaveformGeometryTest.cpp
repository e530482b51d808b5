/*
 * Tests the pure geometry behind the drawing surface: a drawing of points and per-segment handle
 * offsets, stored independently of pixel size, edited through pixel positions on a given width and
 * height, and sampled to a cycle of cycleLength values. Points are kept sorted by x with one
 * handle per segment, counting the segments before the first point and after the last, so n points
 * carry n + 1 offsets. The tests cover silence for an empty drawing, the straight-line triangle,
 * refusal of edits and sampling on a surface with no area, scaling, splitting and merging
 * segments, drag limits, hit areas and the point limit.
 */
#include <gtest/gtest.h>

#include "editor/WaveformGeometry.h"

#include <cmath>

namespace
{
using namespace WaveformGeometry;
using P = juce::Point<int>;

// A 400 by 200 surface: pixel x runs from 0 to 400 across the cycle, and y from 0 at the top to
// 200.
constexpr float W = 400.0f, H = 200.0f;

// Adds each pixel position in turn through addPoint, as control-clicks would, ignoring the
// returned index.
WaveDrawing withPoints (const std::vector<P>& pixels)
{
    WaveDrawing d;
    for (auto p : pixels)
        addPoint (d, W, H, p);
    return d;
}
} // namespace

TEST (WaveformGeometry, UntouchedDrawingSamplesToSilenceAtAnyHeight)
{
    // Heights vary, down to 1, and each still yields cycleLength zeros.
    for (float h : { 200.0f, 125.0f, 1.0f })
    {
        const auto cycle = sampleCycle (WaveDrawing(), 440.0f, h);
        ASSERT_EQ (cycle.size(), (size_t) cycleLength);
        for (auto v : cycle)
            ASSERT_EQ (v, 0.0f) << "height " << h;
    }
}

TEST (WaveformGeometry, OnePointAtTheTopCentreGivesATriangleOfStraightLines)
{
    const auto d = withPoints ({ { 200, 0 } });
    const auto cycle = sampleCycle (d, W, H);
    ASSERT_EQ (cycle.size(), (size_t) cycleLength);

    EXPECT_EQ (cycle[0], 0.0f);
    // Point (200, 0) on 400 x 200 is the top centre, so the cycle peaks at +1 half way, at sample
    // 512.
    EXPECT_NEAR (cycle[512], 1.0f, 1e-4);

    // Samples are spaced evenly along the curve: straight lines rise and fall linearly.
    for (int i = 0; i < cycleLength; ++i)
    {
        // Rises from 0 at sample 0 to 1 at 512, then falls back; for example, samples 256 and 768
        // both expect 0.5.
        const auto expected = i <= 512 ? (float) i / 512.0f : (float) (1024 - i) / 512.0f;
        ASSERT_NEAR (cycle[(size_t) i], expected, 2e-3) << i;
    }
}

TEST (WaveformGeometry, NoAreaHandsOverNothing)
{
    const auto d = withPoints ({ { 100, 20 }, { 300, 180 } });
    // Zero height, zero width or a negative size each give an empty cycle rather than a flat one.
    EXPECT_TRUE (sampleCycle (d, W, 0.0f).empty());
    EXPECT_TRUE (sampleCycle (d, 0.0f, H).empty());
    EXPECT_TRUE (sampleCycle (d, -5.0f, -5.0f).empty());

    auto copy = d;
    // On a surface with no height an add is refused with -1, and both drags leave the drawing
    // unchanged.
    EXPECT_EQ (addPoint (copy, W, 0.0f, { 50, 0 }), -1);
    dragPoint (copy, 0, 0.0f, 0.0f, { 10, 10 });
    dragHandle (copy, 0, W, 0.0f, { 10, 10 });
    // Equality compares whole drawings, points and offsets alike.
    EXPECT_EQ (copy, d);
}

TEST (WaveformGeometry, DrawingIsIndependentOfTheSurfaceSize)
{
    auto d = withPoints ({ { 100, 50 }, { 300, 150 } });
    // Bends segment 1 so that handle offsets, not only points, are scaled.
    dragHandle (d, 1, W, H, { 150, 40 });

    const auto small = handlePositions (d, W, H);
    const auto large = handlePositions (d, 2 * W, 2 * H);
    ASSERT_EQ (small.size(), large.size());
    for (size_t i = 0; i < small.size(); ++i)
    {
        // Positions are stored relative to the surface, so doubling its size doubles every handle
        // coordinate.
        EXPECT_NEAR (large[i].x, 2 * small[i].x, 1e-3);
        EXPECT_NEAR (large[i].y, 2 * small[i].y, 1e-3);
    }

    const auto a = sampleCycle (d, W, H), b = sampleCycle (d, 2 * W, 2 * H);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 2e-3) << i;
}

TEST (WaveformGeometry, PointsStaySortedAndSplitSegmentsKeepTheirNeighboursHandles)
{
    auto d = withPoints ({ { 300, 50 }, { 100, 150 } });
    // Points given right then left come back sorted by x.
    ASSERT_EQ (pointPositions (d, W, H), (std::vector<juce::Point<float>> { { 100, 150 }, { 300, 50 } }));
    // Two points make three segments, so there are three handle offsets.
    ASSERT_EQ (d.handleOffsets.size(), 3u);

    dragHandle (d, 0, W, H, { 40, 100 });
    dragHandle (d, 2, W, H, { 360, 20 });
    const auto before = d;
    const auto curved = handlePositions (d, W, H);

    // A point in the middle segment: the outer segments keep their handles where they were.
    EXPECT_EQ (addPoint (d, W, H, { 200, 100 }), 1);
    ASSERT_EQ (d.handleOffsets.size(), 4u);
    const auto after = handlePositions (d, W, H);
    EXPECT_EQ (after[0], curved[0]);
    // The last handle moves from index 2 to index 3 yet stays where it was drawn.
    EXPECT_EQ (after[3], curved[2]);

    // Deleting it again gives back the drawing as it was.
    deletePoint (d, 1);
    // Merging keeps the first half's offset, which is still zero here, so the drawing is restored
    // exactly.
    EXPECT_EQ (d, before);
}

TEST (WaveformGeometry, DeletingAPointMergesItsSegmentsKeepingTheFirstOffset)
{
    // Three points make four segments; handles 1 and 2 lie on either side of the middle point.
    auto d = withPoints ({ { 100, 100 }, { 200, 40 }, { 300, 100 } });
    dragHandle (d, 1, W, H, { 150, 150 });   // lands clear of the point that goes
    dragHandle (d, 2, W, H, { 250, 190 });
    const auto firstOffset = d.handleOffsets[1];
    const auto lastOffset = d.handleOffsets[3];

    // Double-clicking the middle point reports its index as the deleted one.
    EXPECT_EQ (doubleClick (d, W, H, { 200, 40 }).deletedPoint, 1);
    ASSERT_EQ (d.points.size(), 2u);
    // Segments 1 and 2 merge into one that keeps segment 1's offset; the untouched first segment
    // keeps zero and the last keeps its own.
    EXPECT_EQ (d.handleOffsets, (std::vector<juce::Point<float>> { {}, firstOffset, lastOffset }));

    // Double-clicking a handle straightens its segment.
    const auto handle = handlePositions (d, W, H)[1];
    EXPECT_TRUE (doubleClick (d, W, H, handle.toInt()).changed);
    // Straightening resets the offset to zero, which puts the handle back at the segment middle.
    EXPECT_EQ (d.handleOffsets[1], juce::Point<float>());

    // A double-click on empty space changes nothing.
    const auto unchanged = d;
    EXPECT_FALSE (doubleClick (d, W, H, { 390, 10 }).changed);
    EXPECT_EQ (d, unchanged);
}

TEST (WaveformGeometry, DragsStopAtTheirLimits)
{
    struct Case
    {
        const char* name;
        std::vector<P> points;
        DragTarget target;
        P mouse;
        juce::Point<float> expected;   // where the point, or the handle before clamping, ends up in pixels
    };

    // With n points the handles run from 0 to n. In the 'stays within its segment' case, handle 2
    // of three points spans x 200 to 300, so a mouse at x = 50 stops at 200.
    const std::vector<Case> cases {
        { "point stops at its left neighbour", { { 100, 100 }, { 200, 100 } }, { DragTarget::point, 1 }, { 50, 120 }, { 100, 120 } },
        { "point stops at its right neighbour", { { 100, 100 }, { 200, 100 } }, { DragTarget::point, 0 }, { 260, 80 }, { 200, 80 } },
        { "first point stops at the left edge", { { 100, 100 } }, { DragTarget::point, 0 }, { -30, 80 }, { 0, 80 } },
        { "last point stops at the right edge", { { 100, 100 } }, { DragTarget::point, 0 }, { 900, 80 }, { W, 80 } },
        { "point stops at the top", { { 100, 100 } }, { DragTarget::point, 0 }, { 120, -40 }, { 120, 0 } },
        { "point stops at the bottom", { { 100, 100 } }, { DragTarget::point, 0 }, { 120, 500 }, { 120, H } },
        { "handle stays within its segment", { { 100, 100 }, { 200, 100 }, { 300, 100 } }, { DragTarget::handle, 2 }, { 50, 100 }, { 200, 100 } },
        { "first handle stops at the left edge", { { 100, 100 }, { 200, 100 } }, { DragTarget::handle, 0 }, { -20, 300 }, { 0, H } },
        { "last handle stops at the right edge", { { 100, 100 }, { 200, 100 } }, { DragTarget::handle, 2 }, { 999, -9 }, { W, 0 } },
        { "one point: first handle may cross it", { { 100, 100 } }, { DragTarget::handle, 0 }, { 350, 50 }, { 350, 50 } },
        { "one point: last handle may cross it", { { 300, 100 } }, { DragTarget::handle, 1 }, { 20, 150 }, { 20, 150 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto d = withPoints (c.points);

        if (c.target.kind == DragTarget::point)
        {
            // A point is clamped between its neighbours, or the edges, and between 0 and H
            // vertically.
            dragPoint (d, c.target.index, W, H, c.mouse);
            const auto at = pointPositions (d, W, H)[(size_t) c.target.index];
            EXPECT_NEAR (at.x, c.expected.x, 1e-3);
            EXPECT_NEAR (at.y, c.expected.y, 1e-3);
        }
        else
        {
            dragHandle (d, c.target.index, W, H, c.mouse);
            const auto offset = d.handleOffsets[(size_t) c.target.index];
            // Offsets are fractions of width and height added to the segment middle, so they are
            // scaled back to pixels here.
            const auto at = segmentMiddle (d, c.target.index, W, H) + juce::Point<float> (offset.x * W, offset.y * H);
            EXPECT_NEAR (at.x, c.expected.x, 1e-3);
            EXPECT_NEAR (at.y, c.expected.y, 1e-3);
        }

        // Every drag, clamped or not, must leave a valid drawing.
        EXPECT_TRUE (d.isValid());
    }
}

TEST (WaveformGeometry, OnlyTheLastHandleMayComeCloserThanTheMarginToTheEdges)
{
    auto d = withPoints ({ { 200, 100 } });
    // Handle 0 is pushed to the top-left corner and handle 1 to the bottom-right.
    dragHandle (d, 0, W, H, { 0, 0 });
    dragHandle (d, 1, W, H, { 400, 200 });

    const auto handles = handlePositions (d, W, H);
    // Handle 0's drawn position stops handleMargin from the edges, while handle 1 reaches (W, H).
    EXPECT_EQ (handles[0], juce::Point<float> (handleMargin, handleMargin));
    EXPECT_NEAR (handles[1].x, W, 1e-3);
    EXPECT_NEAR (handles[1].y, H, 1e-3);

    // A surface smaller than the margins keeps its handles at the margin, without failing.
    EXPECT_EQ (handlePositions (d, 5.0f, 5.0f)[0], juce::Point<float> (handleMargin, handleMargin));
}

TEST (WaveformGeometry, HitSquaresAndDragTargets)
{
    const auto d = withPoints ({ { 100, 100 } });   // its handles sit at (50, 100) and (250, 100)

    struct Case { P mouse; int point, handle; };
    // A hit area spans from 10 pixels before the centre to 9 after on each axis: (90, 90) and
    // (109, 109) hit the point at (100, 100), while (110, 100) and (100, 89) miss. The same holds
    // for handle 1 at (250, 100), hit at (259, 91) and missed at (260, 100).
    for (const auto& c : std::vector<Case> { { { 100, 100 }, 0, -1 }, { { 90, 90 }, 0, -1 }, { { 109, 109 }, 0, -1 },
                                             { { 110, 100 }, -1, -1 }, { { 100, 89 }, -1, -1 },
                                             { { 50, 100 }, -1, 0 }, { { 259, 91 }, -1, 1 }, { { 260, 100 }, -1, -1 } })
    {
        EXPECT_EQ (hitPoint (d, W, H, c.mouse), c.point) << c.mouse.toString();
        EXPECT_EQ (hitHandle (d, W, H, c.mouse), c.handle) << c.mouse.toString();
    }

    // A handle under the mouse wins over a point; nothing under it keeps what was dragged.
    auto overlapping = withPoints ({ { 100, 100 } });
    // Moves handle 0 to x = 104, inside the point's hit area, so both lie under the mouse at (100,
    // 100).
    dragHandle (overlapping, 0, W, H, { 104, 100 });
    EXPECT_EQ (pickDragTarget (overlapping, W, H, { 100, 100 }, {}), (DragTarget { DragTarget::handle, 0 }));
    EXPECT_EQ (pickDragTarget (d, W, H, { 100, 100 }, {}), (DragTarget { DragTarget::point, 0 }));
    // The last argument is the target already held, and it is returned as it is.
    EXPECT_EQ (pickDragTarget (d, W, H, { 390, 10 }, { DragTarget::point, 0 }), (DragTarget { DragTarget::point, 0 }));
}

TEST (WaveformGeometry, AFullDrawingTakesNoMorePoints)
{
    WaveDrawing d;
    // Fills the drawing to maxPoints along y = 100, each add returning an index of 0 or more.
    for (int i = 0; i < WaveDrawing::maxPoints; ++i)
        ASSERT_GE (addPoint (d, W, H, { i % 400, 100 }), 0);

    // One more point is refused with -1, and the full drawing stays valid.
    EXPECT_EQ (addPoint (d, W, H, { 10, 10 }), -1);
    EXPECT_TRUE (d.isValid());
}
