#include "style/KnobGeometry.h"

#include <cmath>

namespace KnobGeometry
{
Knob layout (int x, int y, int width, int height, float sliderPos, float startAngle, float endAngle) noexcept
{
    Knob k;
    k.margin = (float) juce::jmin (8, juce::jmin (width, height));

    const auto inset = (int) k.margin;
    k.area = juce::Rectangle<int> (x + inset, y + inset,
                                   juce::jmax (0, width - 2 * inset),
                                   juce::jmax (0, height - 2 * inset)).toFloat();

    // The face takes 70 % of the area, but a small knob keeps a face of smallestFaceDiameter for
    // as long as its arcs (a 3 px stroke at radius + margin) still fit the slider: a face smaller
    // than a fingertip cannot be read or aimed at. A knob too small for its margins collapses to
    // nothing rather than a negative radius.
    const auto side = juce::jmin (k.area.getWidth(), k.area.getHeight());
    const auto proportional = (side - 4.0f) * 0.5f * 0.70710677f;
    const auto largestThatFits = side * 0.5f - 1.5f;
    k.radius = juce::jmax (0.0f, juce::jmax (proportional, juce::jmin (smallestFaceDiameter * 0.5f, largestThatFits)));
    k.centre = k.area.getCentre();
    k.shadowStep = k.margin / 3.0f;
    k.pointerAngle = startAngle + sliderPos * (endAngle - startAngle);
    return k;
}

ValueArc valueArc (float p, float startAngle, float endAngle, bool bipolar, bool enabled) noexcept
{
    ValueArc arc;

    if (! bipolar)
    {
        arc.fromAngle = startAngle;
        arc.toAngle = startAngle + p * (endAngle - startAngle);
    }
    else if (enabled)
    {
        arc.fromAngle = 0.0f;
        arc.toAngle = (p - 0.5f) * 1.6f * juce::MathConstants<float>::pi;
    }

    arc.visible = arc.fromAngle != arc.toAngle;
    return arc;
}

juce::Rectangle<float> arcBounds (juce::Point<float> centre, float radius, float angleA, float angleB) noexcept
{
    const auto from = juce::jmin (angleA, angleB), to = juce::jmax (angleA, angleB);
    const auto at = [&] (float a) { return centre.getPointOnCircumference (radius, a); };

    if (! (to - from < juce::MathConstants<float>::twoPi))
        return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

    // Points, not rectangles, are gathered: a rectangle's union ignores an empty one, and an arc
    // along one axis has no height.
    auto low = at (from), high = low;
    const auto include = [&] (juce::Point<float> p)
    {
        low = { juce::jmin (low.x, p.x), juce::jmin (low.y, p.y) };
        high = { juce::jmax (high.x, p.x), juce::jmax (high.y, p.y) };
    };

    include (at (to));

    // The arc bulges past its ends where it crosses twelve, three, six or nine o'clock.
    constexpr auto quarter = juce::MathConstants<float>::halfPi;

    for (auto k = std::ceil (from / quarter); k * quarter <= to; k += 1.0f)
        include (at (k * quarter));

    return { low, high };
}
}
