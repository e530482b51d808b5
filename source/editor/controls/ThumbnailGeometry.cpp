/*
 * Turns a sample array into pixel geometry for the thumbnail. lineSpans reduces samples to one
 * vertical span per column. layOutColumns turns spans into each column's fade start and
 * anti-aliased line extent, plus the range of rows any column can change. frameCover works on its
 * own and gives how much a frame of fractional thickness covers each pixel along a side. Both
 * layout functions write into vectors the caller keeps, resizing rather than reallocating.
 */
#include "editor/controls/ThumbnailGeometry.h"

#include <algorithm>
#include <cmath>

namespace ThumbnailGeometry
{
namespace
{
float plotted (float sample) noexcept
{
    // Non-finite samples become 0, the plot's middle; others are clamped to -1..1, its edges.
    return std::isfinite (sample) ? std::clamp (sample, -1.0f, 1.0f) : 0.0f;
}
} // namespace

void lineSpans (const float* samples, int numSamples, int width, float plotTop, float plotBottom,
                std::vector<Span>& spans)
{
    // Cleared first, so every early return leaves spans empty, which layOutColumns draws as
    // background alone.
    spans.clear();

    if (samples == nullptr || numSamples <= 0 || width <= 0)
        return;

    spans.resize ((size_t) width);
    // Maps 1 to plotTop and -1 to plotBottom: with plotTop 10 and plotBottom 90, 0 gives 50.
    const auto y = [&] (float v) { return plotBottom - (v + 1.0f) * 0.5f * (plotBottom - plotTop); };

    // The line's value at x, in samples: straight between neighbours, held after the last.
    const auto samplesPerPixel = (double) numSamples / (double) width;
    // With 4 samples, position 2.5 lies halfway between samples 2 and 3; from position 3 onwards
    // the last sample is returned.
    const auto valueAt = [&] (double position)
    {
        const auto i = (int) position;

        if (i >= numSamples - 1)
            return plotted (samples[numSamples - 1]);

        const auto a = plotted (samples[i]), b = plotted (samples[i + 1]);
        return a + (float) (position - (double) i) * (b - a);
    };

    // Each column's right edge is the next one's left: its value is worked out once.
    auto leftValue = valueAt (0.0);

    for (int c = 0; c < width; ++c)
    {
        // E.g. 1000 samples over 100 columns: column 3 covers positions 30 to 40, so samples 30 to
        // 39 plus the interpolated value at 40.
        const auto left = (double) c * samplesPerPixel, right = (double) (c + 1) * samplesPerPixel;
        const auto rightValue = valueAt (right);
        auto lo = std::min (leftValue, rightValue);
        auto hi = std::max (leftValue, rightValue);
        leftValue = rightValue;

        // Takes every whole sample index i with left <= i < right, so each sample is counted in
        // exactly one column.
        for (auto i = (int) std::ceil (left); i < right && i < numSamples; ++i)
        {
            lo = std::min (lo, plotted (samples[i]));
            hi = std::max (hi, plotted (samples[i]));
        }

        // A higher value has a smaller y, so top is y (hi).
        spans[(size_t) c] = { y (hi), y (lo) };
    }
}

void layOutColumns (const std::vector<Span>& spans, int width, int height, float halfLine, Columns& columns)
{
    // A negative width is taken as zero columns.
    const auto w = (size_t) std::max (0, width);
    const auto n = spans.size();
    columns.fadeStarts.resize (w);
    columns.lineTops.resize (w);
    columns.lineBottoms.resize (w);
    // Starting inverted lets the min and max below narrow it; with no columns it ends empty at
    // height.
    columns.firstRow = height;
    columns.endRow = 0;

    for (size_t c = 0; c < w; ++c)
    {
        if (n == 0)
        {
            columns.fadeStarts[c] = height;
            columns.lineTops[c] = columns.lineBottoms[c] = (float) height;
            continue;
        }

        // Indices are clamped to the last span, so extra columns repeat it and column 0 is its own
        // left neighbour.
        const auto& here = spans[std::min (c, n - 1)];
        const auto& left = spans[std::min (c == 0 ? 0 : c - 1, n - 1)];
        const auto& right = spans[std::min (c + 1, n - 1)];
        // The first row whose centre lies at or below the top: a top of 20.3 gives row 20, and
        // 20.7 gives row 21.
        const auto fadeStart = std::clamp ((int) std::ceil (here.top - 0.5f), 0, height);
        // E.g. tops 30, 40 and 50 with halfLine 1 give 0.5 × (30 + 40) - 1 = 34.
        const auto lineTop = 0.5f * (std::min (left.top, here.top) + std::min (here.top, right.top)) - halfLine;
        const auto lineBottom = 0.5f * (std::max (left.bottom, here.bottom) + std::max (here.bottom, right.bottom)) + halfLine;

        columns.fadeStarts[c] = fadeStart;
        columns.lineTops[c] = lineTop;
        columns.lineBottoms[c] = lineBottom;

        // The line touches rows (int) top up to ceil (bottom); the fade changes at fadeStart.
        columns.firstRow = std::min ({ columns.firstRow, fadeStart, std::clamp ((int) std::floor (lineTop), 0, height) });
        columns.endRow = std::max ({ columns.endRow, fadeStart, std::clamp ((int) std::ceil (lineBottom), 0, height) });
    }

    // Keeps endRow from falling below firstRow, so the range is never negative.
    columns.endRow = std::max (columns.endRow, columns.firstRow);
}

float frameCover (int index, int size, float thickness) noexcept
{
    // With thickness 2.5, pixels 0 and 1 get 1, pixel 2 gets 0.5 and pixel 3 gets 0; far mirrors
    // this, so with size 100 pixel 97 gets 0.5 and pixel 99 gets 1.
    const auto near = std::clamp (thickness - (float) index, 0.0f, 1.0f);
    const auto far = std::clamp ((float) (index + 1) - ((float) size - thickness), 0.0f, 1.0f);
    // Capped at 1 where the two ends overlap on a side shorter than twice the thickness.
    return std::min (1.0f, near + far);
}
} // namespace ThumbnailGeometry
