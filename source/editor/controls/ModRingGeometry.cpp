#include "editor/controls/ModRingGeometry.h"

#include <cmath>

namespace ModRingGeometry
{
Span span (float proportion, float depth) noexcept
{
    Span s;

    if (! std::isfinite (proportion))
        return s;

    s.from = s.to = juce::jlimit (0.0f, 1.0f, proportion);

    if (! std::isfinite (depth))
        return s;

    const auto reached = s.from + depth;
    s.to = juce::jlimit (0.0f, 1.0f, reached);
    s.clipped = reached != s.to;
    return s;
}

ValueSpan spanForValue (const juce::NormalisableRange<float>& range, float value, float depth)
{
    ValueSpan v;
    v.span = span (range.convertTo0to1 (range.snapToLegalValue (value)), depth);
    v.reachedValue = range.snapToLegalValue (range.convertFrom0to1 (v.span.to));
    return v;
}

float angleFor (float proportion, float startAngle, float endAngle) noexcept
{
    return startAngle + juce::jlimit (0.0f, 1.0f, proportion) * (endAngle - startAngle);
}

Rings rings (float arcRadius, float room, int count) noexcept
{
    Rings r;
    count = juce::jmax (1, count);

    // A gap of one stroke's width keeps the first ring apart from the value arc.
    const auto inner = arcRadius + valueArcStroke * 0.5f + 1.0f;
    const auto band = juce::jmax (0.0f, room - inner);
    r.step = juce::jlimit (narrowestStroke + 0.5f, widestStroke + 1.0f, band / (float) count);
    r.stroke = juce::jlimit (narrowestStroke, widestStroke, r.step - 1.0f);
    r.firstRadius = inner + r.step * 0.5f;
    return r;
}

int ringAt (const Rings& r, int count, float distance) noexcept
{
    if (count <= 0 || ! std::isfinite (distance))
        return -1;

    // The outermost ring is caught a little beyond its edge: the thin rings of a small knob are
    // otherwise hard to hit.
    constexpr float outerSlack = 3.0f;

    if (distance < r.innerEdge() || distance > r.outerEdge (count) + outerSlack)
        return -1;

    return juce::jlimit (0, count - 1, (int) std::floor ((distance - r.innerEdge()) / r.step));
}

float depthAfterDrag (float startDepth, float pixelsUp) noexcept
{
    if (! std::isfinite (startDepth) || ! std::isfinite (pixelsUp))
        return juce::jlimit (-1.0f, 1.0f, std::isfinite (startDepth) ? startDepth : 0.0f);

    return juce::jlimit (-1.0f, 1.0f, startDepth + pixelsUp / pixelsForFullRange);
}
}
