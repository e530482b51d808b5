#include "editor/panels/OscPanelLayout.h"

#include "editor/controls/KnobLayout.h"

#include <array>

namespace OscPanelLayout
{
namespace
{
int atLeastZero (int v) { return juce::jmax (0, v); }

constexpr int smallestChooserHeight = 16;

// A titled frame keeps 20 px above its knobs and below them; the one frame of a compact panel
// only stays clear of its edges (10 px from the top, 8 from the bottom) and sides (8 px).
constexpr int titledMargin = 20;
constexpr int compactTop = 12, compactBottom = 10, compactSide = 10;

/** Splits `strip` into `count` knobs side by side, the last taking what the division leaves. */
template <size_t N>
void share (juce::Rectangle<int> strip, const std::array<juce::Rectangle<int>*, N>& knobs)
{
    const auto width = strip.getWidth() / (int) N;

    for (size_t i = 0; i < N; ++i)
        *knobs[i] = i + 1 < N ? strip.removeFromLeft (width) : strip;
}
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
    const auto chooserHeight = juce::jmin (stripHeight, juce::jmax (smallestChooserHeight, stripHeight - 2 * dy));
    b.chooser = { 20 + dx, 20 + (stripHeight - chooserHeight) / 2, atLeastZero (innerWidth - 2 * dx), atLeastZero (chooserHeight) };

    const auto thumbHeight = juce::jmin (innerHeight - stripHeight, (int) ((float) H * 0.5f));
    b.thumbnail = { 20, 20 + stripHeight + 10, innerWidth, atLeastZero (thumbHeight - 20) };

    // Right part: "Mix" above, "Unison" below.
    const auto x0 = w0;
    const auto rw = atLeastZero (W - w0);
    const auto mixHeight = juce::jmin ((int) ((float) H * 0.5f), H);

    if (juce::jmin (mixHeight, H - mixHeight) - 2 * titledMargin < KnobLayout::smallestHeight)
    {
        b.compact = true;
        b.mixFrame = { x0, 0, rw, H };

        auto rows = juce::Rectangle<int> (x0 + compactSide, compactTop, atLeastZero (rw - 2 * compactSide),
                                          atLeastZero (H - compactTop - compactBottom));
        share (rows.removeFromTop (rows.getHeight() / 2), std::array { &b.gain, &b.pan, &b.fine, &b.semi });
        share (rows, std::array { &b.detune, &b.voices, &b.spread });
        return b;
    }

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

juce::Rectangle<int> missingWaveNote (juce::Rectangle<int> thumbnail)
{
    const auto height = juce::jmin (thumbnail.getHeight(), juce::jmax (12, thumbnail.getHeight() / 4));
    return thumbnail.withHeight (height).reduced (juce::jmin (2, thumbnail.getWidth() / 4), 0);
}
} // namespace OscPanelLayout
