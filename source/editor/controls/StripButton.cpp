#include "editor/controls/StripButton.h"
#include "style/TavikColours.h"

StripButton::StripButton (const juce::String& name, Glyph g) : juce::Button (name), glyph (g)
{
    setTooltip (name);
}

void StripButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    const auto lit = getToggleState();
    g.setColour (isDown ? TavikColours::feldgrau : lit ? TavikColours::pistachio : isHighlighted ? TavikColours::mayGreen : TavikColours::charcoal);
    g.fillRoundedRectangle (bounds, 3.0f);

    const auto ink = lit ? TavikColours::darkLiver : TavikColours::ivory;
    g.setColour (ink);
    const auto face = bounds.reduced (bounds.getWidth() * 0.2f);

    if (glyph == Glyph::keyboard)
    {
        // Five white keys and two groups of black ones.
        g.drawRect (face, 1.0f);
        const auto keyWidth = face.getWidth() / 5.0f;

        for (int k = 1; k < 5; ++k)
            g.fillRect (face.getX() + keyWidth * (float) k - 0.5f, face.getY(), 1.0f, face.getHeight());

        for (auto k : { 1, 2, 4 })
            g.fillRect (face.getX() + keyWidth * (float) k - keyWidth * 0.3f, face.getY(), keyWidth * 0.6f, face.getHeight() * 0.55f);
    }
    else
    {
        // Three sliders with their knobs at different places.
        const float knobs[] = { 0.3f, 0.7f, 0.45f };

        for (int row = 0; row < 3; ++row)
        {
            const auto y = face.getY() + face.getHeight() * (0.17f + 0.33f * (float) row);
            g.fillRect (face.getX(), y - 0.5f, face.getWidth(), 1.0f);
            g.fillEllipse (face.getX() + face.getWidth() * knobs[row] - 2.0f, y - 2.0f, 4.0f, 4.0f);
        }
    }
}
