/*
 * Turns a drawing's fractional points and per-segment handle offsets into pixel positions, hit
 * tests, clamped edits and a sampled cycle, all as functions of the surface's size. Points are
 * kept sorted by x, and handleOffsets holds one entry per segment, that is points plus one. The
 * editing functions call fitOffsets before they index or insert into that list. Positions are
 * recomputed from the drawing on every call, so nothing is cached between a hit test and the edit
 * that follows it.
 */
#include "editor/WaveformGeometry.h"

#include <algorithm>

namespace WaveformGeometry
{
namespace
{
juce::Point<float> offsetOf (const WaveDrawing& d, int segment) noexcept
{
    // A segment with no stored offset counts as zero offset, so it draws straight.
    return juce::isPositiveAndBelow (segment, (int) d.handleOffsets.size()) ? d.handleOffsets[(size_t) segment]
                                                                             : juce::Point<float>();
}

// The hit square is half-open and 2 * hitRadius wide: for a target at x = 50, mouse x 40 to 59
// hits and 60 does not.
bool hits (juce::Point<float> target, juce::Point<int> mouse) noexcept
{
    const auto mx = (float) mouse.x;
    const auto my = (float) mouse.y;
    const auto r = (float) hitRadius;
    return mx >= target.x - r && mx < target.x + r && my >= target.y - r && my < target.y + r;
}

/** The index of the first position the mouse is on, or -1. */
int firstHit (const std::vector<juce::Point<float>>& positions, juce::Point<int> mouse) noexcept
{
    // Where hit squares overlap, the lowest index wins.
    for (size_t i = 0; i < positions.size(); ++i)
        if (hits (positions[i], mouse))
            return (int) i;

    return -1;
}

bool hasArea (float w, float h) noexcept  { return w > 0.0f && h > 0.0f; }

/** Keeps the offset list one entry per segment, as every edit expects. */
void fitOffsets (WaveDrawing& d)
{
    // Resizing pads the list with zero offsets or drops the surplus, so the inserts and erases
    // that follow stay in range.
    d.handleOffsets.resize (d.points.size() + 1);
}
} // namespace

std::vector<juce::Point<float>> pointPositions (const WaveDrawing& d, float w, float h)
{
    std::vector<juce::Point<float>> result;
    result.reserve (d.points.size());

    for (const auto& p : d.points)
        result.push_back ({ p.x * w, p.y * h });

    return result;
}

juce::Point<float> segmentMiddle (const WaveDrawing& d, int segment, float w, float h)
{
    const auto n = (int) d.points.size();
    const juce::Point<float> start (0.0f, h / 2.0f), end (w, h / 2.0f);
    // With w = 200, h = 100 and one point at (0.5, 0.2), segment 0 runs from (0, 50) to (100, 20),
    // so its middle is (50, 35).
    const auto a = segment <= 0 ? start : juce::Point<float> (d.points[(size_t) segment - 1].x * w, d.points[(size_t) segment - 1].y * h);
    const auto b = segment >= n ? end : juce::Point<float> (d.points[(size_t) segment].x * w, d.points[(size_t) segment].y * h);
    return a + (b - a) / 2.0f;
}

std::vector<juce::Point<float>> handlePositions (const WaveDrawing& d, float w, float h)
{
    const auto n = (int) d.points.size();
    // For w = 200 this gives maxX = 190. Below 2 * handleMargin it collapses to handleMargin, so
    // jlimit pins those handles at the margin.
    const auto maxX = juce::jmax (w - 2.0f * handleMargin, 0.0f) + handleMargin;
    const auto maxY = juce::jmax (h - 2.0f * handleMargin, 0.0f) + handleMargin;
    std::vector<juce::Point<float>> result;
    result.reserve ((size_t) n + 1);

    for (int k = 0; k <= n; ++k)
    {
        const auto offset = offsetOf (d, k);
        auto handle = segmentMiddle (d, k, w, h) + juce::Point<float> (offset.x * w, offset.y * h);

        // The last segment's handle (k == n) is not clamped.
        if (k < n)
            handle = { juce::jlimit (handleMargin, maxX, handle.x), juce::jlimit (handleMargin, maxY, handle.y) };

        result.push_back (handle);
    }

    return result;
}

int hitPoint (const WaveDrawing& d, float w, float h, juce::Point<int> mouse)
{
    return firstHit (pointPositions (d, w, h), mouse);
}

int hitHandle (const WaveDrawing& d, float w, float h, juce::Point<int> mouse)
{
    return firstHit (handlePositions (d, w, h), mouse);
}

DragTarget pickDragTarget (const WaveDrawing& d, float w, float h, juce::Point<int> mouse, DragTarget previous)
{
    auto target = previous;

    if (const auto p = hitPoint (d, w, h, mouse); p >= 0)
        target = { DragTarget::point, p };

    // The handle test comes second, so a handle over a point takes the drag.
    if (const auto k = hitHandle (d, w, h, mouse); k >= 0)
        target = { DragTarget::handle, k };

    return target;
}

int addPoint (WaveDrawing& d, float w, float h, juce::Point<int> mouse)
{
    if (! hasArea (w, h) || (int) d.points.size() >= WaveDrawing::maxPoints)
        return -1;

    fitOffsets (d);
    const juce::Point<float> p (juce::jlimit (0.0f, 1.0f, (float) mouse.x / w), juce::jlimit (0.0f, 1.0f, (float) mouse.y / h));
    // upper_bound places the new point after any point with the same x. For example, with points
    // at x 0.2 and 0.6, a click at 0.4 gives index 1.
    const auto at = std::upper_bound (d.points.begin(), d.points.end(), p, [] (auto a, auto b) { return a.x < b.x; });
    const auto index = (int) std::distance (d.points.begin(), at);

    d.points.insert (at, p);
    // The offset goes in at index + 1, so the split segment keeps its offset at index and the new
    // second half starts at zero. For example, [a, b, c] becomes [a, b, 0, c].
    d.handleOffsets.insert (d.handleOffsets.begin() + index + 1, juce::Point<float>());
    return index;
}

void deletePoint (WaveDrawing& d, int index)
{
    if (! juce::isPositiveAndBelow (index, (int) d.points.size()))
        return;

    fitOffsets (d);
    d.points.erase (d.points.begin() + index);
    // Erasing entry index + 1 leaves the merged segment with the offset at index, the first of the
    // two.
    d.handleOffsets.erase (d.handleOffsets.begin() + index + 1);
}

void straighten (WaveDrawing& d, int segment)
{
    fitOffsets (d);

    if (juce::isPositiveAndBelow (segment, (int) d.handleOffsets.size()))
        d.handleOffsets[(size_t) segment] = {};
}

DoubleClickResult doubleClick (WaveDrawing& d, float w, float h, juce::Point<int> mouse)
{
    DoubleClickResult result;

    if (const auto p = hitPoint (d, w, h, mouse); p >= 0)
    {
        deletePoint (d, p);
        result = { p, true };
    }

    if (const auto k = hitHandle (d, w, h, mouse); k >= 0)
    {
        // Read before straighten, this reports a change only when the hit handle was actually
        // bent. The hit test runs on the drawing after any deletion above.
        result.changed = result.changed || offsetOf (d, k) != juce::Point<float>();
        straighten (d, k);
    }

    return result;
}

void dragPoint (WaveDrawing& d, int index, float w, float h, juce::Point<int> mouse)
{
    const auto n = (int) d.points.size();

    if (! hasArea (w, h) || ! juce::isPositiveAndBelow (index, n))
        return;

    // Clamping x to the neighbours' x (equality allowed) keeps points sorted, which addPoint's
    // binary search and segmentMiddle's indexing rely on.
    const auto left = index > 0 ? d.points[(size_t) index - 1].x : 0.0f;
    const auto right = index < n - 1 ? d.points[(size_t) index + 1].x : 1.0f;
    d.points[(size_t) index] = { juce::jlimit (left, right, (float) mouse.x / w),
                                 juce::jlimit (0.0f, 1.0f, (float) mouse.y / h) };
}

void dragHandle (WaveDrawing& d, int segment, float w, float h, juce::Point<int> mouse)
{
    const auto n = (int) d.points.size();

    if (! hasArea (w, h) || segment < 0 || segment > n)
        return;

    fitOffsets (d);
    auto left = segment > 0 ? d.points[(size_t) segment - 1].x * w : 0.0f;
    auto right = segment < n ? d.points[(size_t) segment].x * w : w;

    if (n == 1)
    {
        left = 0.0f;
        right = w;
    }

    // The span is in pixels here, but the stored offset is a fraction of w and h, clamped to ±1.
    const juce::Point<float> to (juce::jlimit (left, right, (float) mouse.x), juce::jlimit (0.0f, h, (float) mouse.y));
    const auto offset = to - segmentMiddle (d, segment, w, h);
    d.handleOffsets[(size_t) segment] = { juce::jlimit (-1.0f, 1.0f, offset.x / w), juce::jlimit (-1.0f, 1.0f, offset.y / h) };
}

juce::Path curve (const WaveDrawing& d, float w, float h)
{
    const auto points = pointPositions (d, w, h);
    const auto handles = handlePositions (d, w, h);
    juce::Path path;
    path.startNewSubPath (0.0f, h / 2.0f);

    // handles[k] shapes the segment ending at point k; handles holds one more entry than points,
    // for the final segment.
    for (size_t k = 0; k < points.size(); ++k)
        path.quadraticTo (handles[k], points[k]);

    path.quadraticTo (handles.back(), { w, h / 2.0f });
    return path;
}

std::vector<float> sampleCycle (const WaveDrawing& d, float w, float h)
{
    if (! hasArea (w, h))
        return {};

    const auto path = curve (d, w, h);
    const auto length = path.getLength();
    std::vector<float> cycle ((size_t) cycleLength);
    // y = 0 stores +1, y = h/2 stores 0, and y = h stores -1; anything outside the surface is
    // clamped.
    auto store = [&] (int i, juce::Point<float> at) { cycle[(size_t) i] = juce::jlimit (-1.0f, 1.0f, 1.0f - 2.0f * at.y / h); };

    // One walk along the flattened curve for all samples (asking the path for each point would
    // flatten it again every time, which grows with the number of points drawn).
    juce::PathFlatteningIterator line (path, {}, juce::Path::defaultToleranceForMeasurement);
    // travelled is the curve length before the current piece. Sample i sits at i * length /
    // cycleLength, so with length 2048 the samples fall every 2 px.
    float travelled = 0.0f;
    int i = 0;

    while (i < cycleLength && line.next())
    {
        const juce::Line<float> piece (line.x1, line.y1, line.x2, line.y2);
        const auto pieceLength = piece.getLength();

        for (; i < cycleLength; ++i)
        {
            const auto along = (float) i * length / (float) cycleLength - travelled;

            // A sample beyond this piece stays unfilled, and i carries it into the next piece.
            if (along > pieceLength)
                break;

            store (i, piece.getPointAlongLine (along));
        }

        travelled += pieceLength;
    }

    // Samples the walk did not reach take the end of the last flattened piece. Sample cycleLength
    // - 1 lies just short of the curve's end, so the cycle wraps back to sample 0 at the left
    // edge.
    for (; i < cycleLength; ++i)
        store (i, { line.x2, line.y2 });

    return cycle;
}
} // namespace WaveformGeometry
