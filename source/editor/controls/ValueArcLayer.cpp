#include "editor/controls/ValueArcLayer.h"

#include "style/CustomLookAndFeel.h"
#include "style/KnobGeometry.h"

ValueArcLayer::ValueArcLayer (juce::Slider& d) : dial (d)
{
    setInterceptsMouseClicks (false, false);
}

void ValueArcLayer::show (double newProportion)
{
    if (proportion == newProportion)
        return;

    if (! proportion.has_value())
    {
        // From now on the dial leaves its value arc to this layer: one last repaint of the dial.
        dial.getProperties().set (CustomLookAndFeel::valueArcAboveProperty(), true);
        dial.repaint();
        proportion = newProportion;
        repaint();
        return;
    }

    const auto before = *proportion;
    proportion = newProportion;
    repaint (arcBetween (before, newProportion));
}

void ValueArcLayer::paint (juce::Graphics& g)
{
    if (proportion.has_value())
        CustomLookAndFeel::drawValueArc (g, dial, dial.getLookAndFeel().getSliderLayout (dial).sliderBounds, (float) *proportion);
}

juce::Rectangle<int> ValueArcLayer::arcBetween (double from, double to) const
{
    // The same dial the look and feel draws: the slider's area above its value box.
    const auto area = dial.getLookAndFeel().getSliderLayout (dial).sliderBounds;
    const auto rotary = dial.getRotaryParameters();
    const auto k = KnobGeometry::layout (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                         0.0f, rotary.startAngleRadians, rotary.endAngleRadians);
    const auto bipolar = dial.getMinimum() < 0.0;
    const auto endOf = [&] (double p)
    {
        return KnobGeometry::valueArc ((float) p, rotary.startAngleRadians, rotary.endAngleRadians, bipolar, true).toAngle;
    };

    // The arc's 3 px stroke and a pixel of anti-aliasing either side of its path.
    return KnobGeometry::arcBounds (k.centre, KnobGeometry::arcRadius (k), endOf (from), endOf (to))
        .expanded (3.0f).getSmallestIntegerContainer();
}
