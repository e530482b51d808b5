/*
 * Checks a WaveDrawing against the limits the editor keeps, so that a drawing read from a saved
 * state can be refused before use.
 */
#include "core/WaveDrawing.h"

#include <cmath>

bool WaveDrawing::isValid() const noexcept
{
    // The default drawing passes: no points, one offset.
    if (points.size() > (size_t) maxPoints || handleOffsets.size() != points.size() + 1)
        return false;

    auto inUnitRange = [] (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; };
    auto inOffsetRange = [] (float v) { return std::isfinite (v) && std::abs (v) <= 1.0f; };

    for (size_t i = 0; i < points.size(); ++i)
    {
        if (! inUnitRange (points[i].x) || ! inUnitRange (points[i].y))
            return false;

        // Equal x values are allowed; only a decrease is refused.
        if (i > 0 && points[i].x < points[i - 1].x)
            return false;
    }

    for (const auto& offset : handleOffsets)
        if (! inOffsetRange (offset.x) || ! inOffsetRange (offset.y))
            return false;

    return true;
}
