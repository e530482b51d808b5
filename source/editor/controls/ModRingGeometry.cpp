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

Rings rings (float arcRadius, float room, float faceRadius, int count) noexcept
{
    Rings r;
    count = juce::jmax (1, count);
    constexpr auto narrowestStep = narrowestStroke + 0.5f;

    // A gap of a pixel keeps the rings apart from the value arc, outside it or inside.
    const auto outside = arcRadius + valueArcStroke * 0.5f + 1.0f;
    const auto band = juce::jmax (0.0f, room - outside);

    if (band >= (float) count * narrowestStep)
    {
        r.step = juce::jmin (widestStroke + 1.0f, band / (float) count);
        r.stroke = juce::jlimit (narrowestStroke, widestStroke, r.step - 1.0f);
        r.firstRadius = outside + r.step * 0.5f;
        return r;
    }

    const auto inside = arcRadius - valueArcStroke * 0.5f - 1.0f;
    const auto bandInside = juce::jmax (0.0f, inside - faceRadius);
    r.inside = true;
    r.step = juce::jlimit (narrowestStroke, widestStroke + 1.0f, bandInside / (float) count);
    r.stroke = juce::jlimit (narrowestStroke, widestStroke, r.step - 0.5f);
    r.firstRadius = inside - r.step * 0.5f;

    // Never over the face: the innermost ring stops at its edge, the others close up on it.
    const auto innermost = r.radiusOf (count - 1) - r.stroke * 0.5f;

    if (innermost < faceRadius && count > 1)
        r.step = juce::jmax (0.0f, (r.firstRadius - faceRadius - r.stroke * 0.5f) / (float) (count - 1));

    return r;
}

int ringAt (const Rings& r, int count, float distance) noexcept
{
    if (count <= 0 || ! std::isfinite (distance))
        return -1;

    // Each ring catches the pointer over its step (at least 2 px, for rings closed up on a
    // small knob); the outermost of the rings outside a knob a little beyond its edge, as thin
    // rings are otherwise hard to hit. Inside, the face beyond the last ring is the knob's.
    constexpr float outerSlack = 3.0f;
    const auto width = juce::jmax (r.step, 2.0f);
    const auto away = r.inside ? r.firstRadius - distance : distance - r.firstRadius;   // away from the value arc
    const auto farthest = r.step * (float) (count - 1) + width * 0.5f + (r.inside ? 0.0f : outerSlack);

    if (away < -width * 0.5f || away > farthest)
        return -1;

    if (r.step <= 0.0f)
        return 0;

    return juce::jlimit (0, count - 1, (int) std::floor ((away + r.step * 0.5f) / r.step));
}

float depthAfterDrag (float startDepth, float pixelsUp) noexcept
{
    if (! std::isfinite (startDepth) || ! std::isfinite (pixelsUp))
        return juce::jlimit (-1.0f, 1.0f, std::isfinite (startDepth) ? startDepth : 0.0f);

    return juce::jlimit (-1.0f, 1.0f, startDepth + pixelsUp / pixelsForFullRange);
}
}

bool ModRingGeometry::strokeMeets (juce::Point<float> centre, float radius, float stroke, juce::Rectangle<float> area) noexcept
{
    if (area.isEmpty())
        return false;

    // The area's nearest and farthest points from the centre bound the radii it covers.
    const auto nearest = juce::Point<float> (juce::jlimit (area.getX(), area.getRight(), centre.x),
                                             juce::jlimit (area.getY(), area.getBottom(), centre.y));
    const auto farthest = juce::Point<float> (std::abs (area.getX() - centre.x) > std::abs (area.getRight() - centre.x) ? area.getX() : area.getRight(),
                                              std::abs (area.getY() - centre.y) > std::abs (area.getBottom() - centre.y) ? area.getY() : area.getBottom());
    const auto reach = stroke * 0.5f + 1.0f;
    return centre.getDistanceFrom (nearest) <= radius + reach && centre.getDistanceFrom (farthest) >= radius - reach;
}
