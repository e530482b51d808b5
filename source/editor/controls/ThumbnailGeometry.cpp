#include "editor/controls/ThumbnailGeometry.h"

#include <algorithm>
#include <cmath>

namespace ThumbnailGeometry
{
namespace
{
float plotted (float sample) noexcept
{
    return std::isfinite (sample) ? std::clamp (sample, -1.0f, 1.0f) : 0.0f;
}
} // namespace

void lineSpans (const float* samples, int numSamples, int width, float plotTop, float plotBottom,
                std::vector<Span>& spans)
{
    spans.clear();

    if (samples == nullptr || numSamples <= 0 || width <= 0)
        return;

    spans.resize ((size_t) width);
    const auto y = [&] (float v) { return plotBottom - (v + 1.0f) * 0.5f * (plotBottom - plotTop); };

    // The line's value at x, in samples: straight between neighbours, held after the last.
    const auto samplesPerPixel = (double) numSamples / (double) width;
    const auto valueAt = [&] (double position)
    {
        const auto i = (int) position;

        if (i >= numSamples - 1)
            return plotted (samples[numSamples - 1]);

        const auto a = plotted (samples[i]), b = plotted (samples[i + 1]);
        return a + (float) (position - (double) i) * (b - a);
    };

    for (int c = 0; c < width; ++c)
    {
        const auto left = (double) c * samplesPerPixel, right = (double) (c + 1) * samplesPerPixel;
        auto lo = std::min (valueAt (left), valueAt (right));
        auto hi = std::max (valueAt (left), valueAt (right));

        for (auto i = (int) std::ceil (left); i < right && i < numSamples; ++i)
        {
            lo = std::min (lo, plotted (samples[i]));
            hi = std::max (hi, plotted (samples[i]));
        }

        spans[(size_t) c] = { y (hi), y (lo) };
    }
}
} // namespace ThumbnailGeometry
