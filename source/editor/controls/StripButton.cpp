/*
 * Draws a small top-strip button from vector shapes instead of text. Previous and next are filled
 * triangles and undo and redo are a stroked hook, both from the static glyphPath, which depends
 * only on the glyph and the area. Keyboard and settings are lines, rectangles and dots from
 * paintKeyboardOrSettings. paintButton first picks a background and a single ink colour from the
 * toggle, enabled, hover and pressed states, then draws whichever glyph in that ink.
 */
#include "editor/controls/StripButton.h"
#include "style/TavikColours.h"

StripButton::StripButton (const juce::String& name, Glyph g) : juce::Button (name), glyph (g)
{
    setWantsKeyboardFocus (false);
    // The tooltip is the button's name.
    setTooltip (name);
}

juce::Path StripButton::glyphPath (Glyph g, juce::Rectangle<float> area)
{
    juce::Path path;
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    // The largest centred square, inset 5 for triangles and 3.5 for the hook: a 24 by 20 area
    // gives a 20 square, then 10 or 13 across.
    const auto square = area.withSizeKeepingCentre (side, side).reduced (g == Glyph::previous || g == Glyph::next ? 5.0f : 3.5f);

    if (g == Glyph::previous || g == Glyph::next)
    {
        // Narrows the triangle by 8 % of the width at each side, e.g. a 10-wide square gives an
        // 8.4-wide box.
        const auto box = square.reduced (square.getWidth() * 0.08f, 0.0f);

        // Previous puts the point at the left middle, next at the right middle.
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
    // JUCE measures these angles clockwise from twelve o'clock, so the arc runs from -0.55π to
    // 0.55π, about 198 degrees over the top.
    path.addCentredArc (cx, cy, radius, radius, 0.0f, -pi * 0.55f, pi * 0.55f, true);

    // The arc's start point at -0.55π: left of the centre and, since cos (0.55π) is negative,
    // slightly below it.
    const auto end = juce::Point<float> (cx - radius * std::sin (pi * 0.55f), cy - radius * std::cos (pi * 0.55f));
    const auto head = radius * 0.7f;
    // The arrow head is two strokes meeting at the arc's end, one rising almost straight up and
    // one running almost flat to the right.
    path.startNewSubPath (end.translated (-head * 0.2f, -head));
    path.lineTo (end);
    path.lineTo (end.translated (head, -head * 0.15f));

    // Redo is undo mirrored about the square's vertical centre line.
    if (g == Glyph::redo)
        path.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, square.getCentreX(), square.getCentreY()));

    return path;
}

void StripButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto area = getLocalBounds().toFloat();
    const auto lit = getToggleState();

    // A toggled button gets a solid fill and dark ink; otherwise a translucent ivory wash appears
    // only when enabled and hovered (0.12) or pressed (0.25).
    if (lit)
    {
        g.setColour (TavikColours::pistachio);
        g.fillRoundedRectangle (area.reduced (0.5f), 3.0f);
    }
    else if (isEnabled() && (highlighted || down))
    {
        g.setColour (TavikColours::ivory.withAlpha (down ? 0.25f : 0.12f));
        g.fillRoundedRectangle (area.reduced (1.0f), 4.0f);
    }

    // Lit takes precedence over disabled, then hover chooses ivory over alabaster.
    const auto colour = lit ? TavikColours::darkLiver
                            : isEnabled() ? (highlighted ? TavikColours::ivory : TavikColours::alabaster)
                                          : TavikColours::alabaster.withAlpha (0.45f);
    g.setColour (colour);

    // Triangles are filled; the hook is an open path, so it is stroked 1.6 wide with rounded ends.
    if (glyph == Glyph::keyboard || glyph == Glyph::settings)
        paintKeyboardOrSettings (g, area.reduced (0.5f));
    else if (glyph == Glyph::previous || glyph == Glyph::next)
        g.fillPath (glyphPath (glyph, area));
    else
        g.strokePath (glyphPath (glyph, area), juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void StripButton::paintKeyboardOrSettings (juce::Graphics& g, juce::Rectangle<float> bounds) const
{
    // Insets every side by 20 % of the width, leaving a face 60 % of the width wide.
    const auto face = bounds.reduced (bounds.getWidth() * 0.2f);

    if (glyph == Glyph::keyboard)
    {
        // Five white keys and two groups of black ones.
        g.drawRect (face, 1.0f);
        const auto keyWidth = face.getWidth() / 5.0f;

        // Four 1-pixel dividers at fifths of the width make the five white keys.
        for (int k = 1; k < 5; ++k)
            g.fillRect (face.getX() + keyWidth * (float) k - 0.5f, face.getY(), 1.0f, face.getHeight());

        // Black keys sit on dividers 1, 2 and 4, each 60 % of a key wide and 55 % of the face
        // tall; leaving out divider 3 splits them into a pair and a single.
        for (auto k : { 1, 2, 4 })
            g.fillRect (face.getX() + keyWidth * (float) k - keyWidth * 0.3f, face.getY(), keyWidth * 0.6f, face.getHeight() * 0.55f);

        return;
    }

    // Three sliders with their knobs at different places.
    const float knobs[] = { 0.3f, 0.7f, 0.45f };

    for (int row = 0; row < 3; ++row)
    {
        // The three tracks sit at 17 %, 50 % and 83 % of the face's height.
        const auto y = face.getY() + face.getHeight() * (0.17f + 0.33f * (float) row);
        g.fillRect (face.getX(), y - 0.5f, face.getWidth(), 1.0f);
        // A 4 by 4 dot centred on the track at that row's fraction of its width.
        g.fillEllipse (face.getX() + face.getWidth() * knobs[row] - 2.0f, y - 2.0f, 4.0f, 4.0f);
    }
}
