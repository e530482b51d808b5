#pragma once

#include "core/WaveDrawing.h"

#include <vector>

/** Everything the waveform drawing surface computes from a drawing and its own size, as pure
    functions: where points and curve handles sit in pixels, what a click hits, how far a drag may
    move them, the curve itself and the cycle sampled from it. Any thread.

    w and h are the surface's width and height in pixels; mouse positions are in the surface's
    pixels. The drawing keeps fractions of the surface, so it looks the same at every size. */
namespace WaveformGeometry
{
/** The number of samples a drawn cycle holds. */
constexpr int cycleLength = 1024;

/** A point or handle is hit from this many pixels left of / above it (inclusive) to this many
    right of / below it (exclusive). */
constexpr int hitRadius = 10;

/** Handles other than the last keep this far from the surface's edges. */
constexpr float handleMargin = 10.0f;

/** The points in pixels. */
std::vector<juce::Point<float>> pointPositions (const WaveDrawing&, float w, float h);

/** The middle of segment k in pixels (segment 0 starts at the middle of the left edge, the last
    ends at the middle of the right edge). */
juce::Point<float> segmentMiddle (const WaveDrawing&, int segment, float w, float h);

/** Each segment's curve handle in pixels: its middle moved by its offset. All but the last handle are
    kept handleMargin pixels inside the surface. */
std::vector<juce::Point<float>> handlePositions (const WaveDrawing&, float w, float h);

/** The first point, or handle, whose hit square holds the mouse, or -1. */
int hitPoint (const WaveDrawing&, float w, float h, juce::Point<int> mouse);
int hitHandle (const WaveDrawing&, float w, float h, juce::Point<int> mouse);

/** What a drag moves. */
struct DragTarget
{
    enum Kind { none, point, handle };
    Kind kind = none;
    int index = -1;

    bool operator== (const DragTarget& o) const noexcept  { return kind == o.kind && index == o.index; }
};

/** On every drag event: a hit point, else a hit handle overriding it, else what was dragged before
    (so a fast drag that outruns its point keeps moving it). */
DragTarget pickDragTarget (const WaveDrawing&, float w, float h, juce::Point<int> mouse, DragTarget previous);

/** Adds a point at the mouse, in x order. The segment it splits keeps its curve handle on its first
    half and the second half starts straight; every other segment keeps its own handle. Returns the
    new point's index, or -1 when the surface has no area or the drawing is full. */
int addPoint (WaveDrawing&, float w, float h, juce::Point<int> mouse);

/** Removes a point; its two segments become one with the first one's handle offset. */
void deletePoint (WaveDrawing&, int index);

/** Puts a segment's handle back at its middle. */
void straighten (WaveDrawing&, int segment);

/** A double-click: deletes the point under the mouse, then straightens the segment whose handle is
    under it (in the drawing as it stands after the deletion). */
struct DoubleClickResult
{
    int deletedPoint = -1;   // its index before the deletion, or -1
    bool changed = false;
};

DoubleClickResult doubleClick (WaveDrawing&, float w, float h, juce::Point<int> mouse);

/** Moves point index to the mouse, between its neighbours' x (or the edges) and inside the surface's
    height, so points never pass each other. */
void dragPoint (WaveDrawing&, int index, float w, float h, juce::Point<int> mouse);

/** Moves segment j's handle to the mouse, limited in x to the segment's own span (to the whole width
    when there is exactly one point) and inside the surface's height. */
void dragHandle (WaveDrawing&, int segment, float w, float h, juce::Point<int> mouse);

/** The curve: from (0, h/2) through every point to (w, h/2), one quadratic per segment with its
    handle as control point. */
juce::Path curve (const WaveDrawing&, float w, float h);

/** cycleLength samples spaced evenly along the curve's length: 1 - 2y/h, so the top is +1 and the
    bottom -1. Empty when the surface has no area: there is nothing to hand over then. */
std::vector<float> sampleCycle (const WaveDrawing&, float w, float h);
} // namespace WaveformGeometry
