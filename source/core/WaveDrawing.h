#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The user's drawing of one waveform cycle, independent of the size it is shown at. A plain value,
    safe to copy between threads.

    The curve runs from the middle of the left edge to the middle of the right edge through the
    points, one quadratic segment between each two neighbours (points + 1 segments). Coordinates are
    fractions of the drawing surface: x from 0 (left) to 1 (right), y from 0 (top, +1) to 1 (bottom,
    -1). Each segment's curve handle sits at the middle of the segment moved by its offset, also in
    fractions of the surface's width and height. */
struct WaveDrawing
{
    /** More points than anyone draws by hand; keeps a saved drawing's size bounded. */
    static constexpr int maxPoints = 512;

    std::vector<juce::Point<float>> points;                       // sorted by x
    std::vector<juce::Point<float>> handleOffsets { { 0.0f, 0.0f } };   // one per segment

    int getNumSegments() const noexcept  { return (int) points.size() + 1; }

    /** True when the drawing is one the editor can make: at most maxPoints points inside the
        surface, sorted by x, one finite offset of at most the surface's size per segment. */
    bool isValid() const noexcept;

    bool operator== (const WaveDrawing& other) const noexcept
    {
        return points == other.points && handleOffsets == other.handleOffsets;
    }

    bool operator!= (const WaveDrawing& other) const noexcept  { return ! operator== (other); }
};
