#include "editor/controls/StripButton.h"
#include "style/TavikColours.h"

StripButton::StripButton (const juce::String& name, Glyph g) : juce::Button (name), glyph (g)
{
    setWantsKeyboardFocus (false);
}

juce::Path StripButton::glyphPath (Glyph g, juce::Rectangle<float> area)
{
    juce::Path path;
    const auto square = area.withSizeKeepingCentre (juce::jmin (area.getWidth(), area.getHeight()),
                                                    juce::jmin (area.getWidth(), area.getHeight())).reduced (g == Glyph::previous || g == Glyph::next ? 5.0f : 3.5f);

    if (g == Glyph::previous || g == Glyph::next)
    {
        const auto box = square.reduced (square.getWidth() * 0.08f, 0.0f);

        if (g == Glyph::previous)
            path.addTriangle (box.getRight(), box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getCentreY());
        else
            path.addTriangle (box.getX(), box.getY(), box.getX(), box.getBottom(), box.getRight(), box.getCentreY());

        return path;
    }

    // A hook: an arc over the top ending in an arrow head pointing back (undo) or on (redo).
    const auto cx = square.getCentreX(), cy = square.getCentreY() + square.getHeight() * 0.1f;
    const auto radius = square.getWidth() * 0.42f;
    const auto pi = juce::MathConstants<float>::pi;
    path.addCentredArc (cx, cy, radius, radius, 0.0f, -pi * 0.55f, pi * 0.55f, true);

    const auto end = juce::Point<float> (cx - radius * std::sin (pi * 0.55f), cy - radius * std::cos (pi * 0.55f));
    const auto head = radius * 0.7f;
    path.startNewSubPath (end.translated (-head * 0.2f, -head));
    path.lineTo (end);
    path.lineTo (end.translated (head, -head * 0.15f));

    if (g == Glyph::redo)
        path.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, square.getCentreX(), square.getCentreY()));

    return path;
}

void StripButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto area = getLocalBounds().toFloat();

    if (isEnabled() && (highlighted || down))
    {
        g.setColour (TavikColours::ivory.withAlpha (down ? 0.25f : 0.12f));
        g.fillRoundedRectangle (area.reduced (1.0f), 4.0f);
    }

    const auto colour = isEnabled() ? (highlighted ? TavikColours::ivory : TavikColours::alabaster)
                                    : TavikColours::alabaster.withAlpha (0.45f);
    g.setColour (colour);
    const auto path = glyphPath (glyph, area);

    if (glyph == Glyph::previous || glyph == Glyph::next)
        g.fillPath (path);
    else
        g.strokePath (path, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
