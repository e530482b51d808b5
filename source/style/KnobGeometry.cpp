#include "style/KnobGeometry.h"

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
}
