#include "editor/panels/OscPanelLayout.h"

namespace OscPanelLayout
{
namespace
{
int atLeastZero (int v) { return juce::jmax (0, v); }
} // namespace

Bounds compute (int width, int height)
{
    Bounds b;
    const auto W = atLeastZero (width);
    const auto H = atLeastZero (height);

    // Wave frame: the left third, with the chooser and the thumbnail inside a 20 pixel margin.
    const auto w0 = juce::jmin ((int) ((float) W / 3.0f), W);
    b.waveFrame = { 0, 0, w0, H };

    const auto innerWidth = atLeastZero (w0 - 40);
    const auto innerHeight = atLeastZero (H - 40);
    const auto stripHeight = juce::jmin ((int) ((float) H / 6.0f), innerHeight);
    const auto dx = (int) ((float) innerWidth / 6.0f);
    const auto dy = (int) ((float) stripHeight / 3.5f);
    b.chooser = { 20 + dx, 20 + dy, atLeastZero (innerWidth - 2 * dx), atLeastZero (stripHeight - 2 * dy) };

    const auto thumbHeight = juce::jmin (innerHeight - stripHeight, (int) ((float) H * 0.5f));
    b.thumbnail = { 20, 20 + stripHeight + 10, innerWidth, atLeastZero (thumbHeight - 20) };

    // Right part: "Mix" above, "Unison" below.
    const auto x0 = w0;
    const auto rw = atLeastZero (W - w0);
    const auto mixHeight = juce::jmin ((int) ((float) H * 0.5f), H);
    b.mixFrame = { x0, 0, rw, mixHeight };
    b.unisonFrame = { x0, mixHeight, rw, atLeastZero (H - mixHeight) };

    const auto mixKnobHeight = atLeastZero (mixHeight - 40);
    const auto q = (int) (0.25f * (float) rw);
    auto strip = juce::Rectangle<int> (x0, 20, rw, mixKnobHeight);

    for (auto* knob : { &b.gain, &b.pan, &b.fine, &b.semi })
        *knob = strip.removeFromLeft (q);

    const auto third = (float) rw / 3.0f;
    const auto knobWidth = (int) third;
    const auto unisonY = mixHeight + 20;
    const auto unisonHeight = atLeastZero (H - mixHeight - 40);
    const auto voicesX = (int) ((float) (x0 + rw / 2) - 0.5f * third);
    b.voices = { voicesX, unisonY, knobWidth, unisonHeight };
    b.detune = { (int) ((float) voicesX - third), unisonY, knobWidth, unisonHeight };
    b.spread = { (int) ((float) voicesX + third), unisonY, knobWidth, unisonHeight };
    return b;
}
} // namespace OscPanelLayout
