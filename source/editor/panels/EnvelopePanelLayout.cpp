/*
 * Splits an envelope panel into a knob frame on top and the envelope drawing below; every size is
 * floored at 0.
 */
#include "editor/panels/EnvelopePanelLayout.h"

namespace EnvelopePanelLayout
{
Bounds compute (int width, int height)
{
    Bounds b;
    const auto W = juce::jmax (0, width);
    const auto H = juce::jmax (0, height);

    // An odd height leaves the extra row to the frame: H 101 gives the drawing 50 and the frame
    // 51.
    const auto editorHeight = H / 2;
    b.envelopeEditor = { 0, H - editorHeight, W, editorHeight };
    b.frame = { 0, 0, W, H - editorHeight };

    const auto stripWidth = juce::jmax (0, W - 20);
    // Division leaves at most 3 px unused at the strip's right end.
    const auto knobWidth = stripWidth / 4;
    auto strip = juce::Rectangle<int> (10, 20, stripWidth, juce::jmax (0, H - editorHeight - 40));

    for (auto* knob : { &b.attack, &b.decay, &b.sustain, &b.release })
        *knob = strip.removeFromLeft (knobWidth);

    return b;
}
} // namespace EnvelopePanelLayout
