/*
 * Pure geometry for DiceButton, all derived from the button's size and the run phase t.
 */
#include "editor/controls/DiceGeometry.h"

namespace DiceGeometry
{
float jumpOffset (float t, float h) noexcept
{
    const auto height = t < 0.5f ? h * 0.5f : h * 0.25f;
    // |sin(2πt)| peaks at t = 0.25 and t = 0.75 and is zero at 0, 0.5 and 1. With h = 40, this
    // gives two bounces: -20 px, then -10 px.
    return -std::abs (std::sin (juce::MathConstants<float>::twoPi * t)) * height;
}

juce::Rectangle<float> dieBounds (float w, float h) noexcept
{
    // For a 40 by 40 button the die is (4, 24, 32, 12).
    return { h * 0.1f, h * 0.6f, juce::jmax (0.0f, w - 0.2f * h), juce::jmax (0.0f, 0.3f * h) };
}

std::array<juce::Rectangle<float>, 3> pips (juce::Rectangle<float> die) noexcept
{
    const auto k = die.getWidth() / 2.75f;
    const auto pw = juce::jmax (0.0f, die.getWidth() - 2.0f * k);
    const auto ph = juce::jmax (0.0f, die.getHeight() - 2.0f * k);
    const auto x0 = die.getX();
    const auto y0 = die.getY();

    return { juce::Rectangle<float> (x0 + k,      y0 + k,      pw, ph),
             juce::Rectangle<float> (x0 + k + pw, y0 + k - ph, pw, ph),
             juce::Rectangle<float> (x0 + k - pw, y0 + k + ph, pw, ph) };
}
}
