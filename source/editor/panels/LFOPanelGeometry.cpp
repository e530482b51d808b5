#include "editor/panels/LFOPanelGeometry.h"

#include <cmath>

namespace LFOPanelGeometry
{
Layout layout (int width, int height)
{
    const auto innerWidth = juce::jmax (0, width - 30);
    const auto innerHeight = juce::jmax (0, height - 30);

    const auto leftWidth = juce::jmin (innerWidth / 4, innerWidth);
    const auto rightWidth = innerWidth - leftWidth;

    Layout result;

    const auto chooserHeight = juce::jmin (innerHeight / 5, innerHeight);
    result.chooser = { 15, 15, leftWidth, chooserHeight };

    const auto rest = innerHeight - chooserHeight;
    const auto band = (int) juce::jmin (std::trunc ((double) rest / 1.333), (double) rest);
    result.drawing = { 15, chooserHeight + 20, leftWidth, juce::jmax (0, band - 10) };

    const auto bottomY = chooserHeight + band + 15;
    const auto bottomHeight = rest - band;
    const auto captionWidth = juce::jmin ((int) std::trunc (leftWidth * 0.5), leftWidth);
    result.polaritySwitch = { 15, bottomY, leftWidth - captionWidth, bottomHeight };
    result.polarityCaption = { 15 + leftWidth - captionWidth, bottomY, captionWidth, bottomHeight };

    const auto frequencyWidth = juce::jmin (rightWidth / 3, rightWidth);
    const auto depthWidth = juce::jmin ((rightWidth - frequencyWidth) / 2, rightWidth - frequencyWidth);
    const auto phaseWidth = rightWidth - frequencyWidth - depthWidth;
    const auto knobX = leftWidth + 15;
    result.frequency = { knobX, 15, frequencyWidth, innerHeight };
    result.depth = { knobX + frequencyWidth, 15, depthWidth, innerHeight };
    result.phase = { knobX + frequencyWidth + depthWidth, 15, phaseWidth, innerHeight };

    return result;
}

float waveformValue (int index, float t, juce::Random& random)
{
    switch (index)
    {
        case 0:  return std::sin (juce::MathConstants<float>::twoPi * t);
        case 1:  return t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
        case 2:  return 2.0f * t - 1.0f;
        case 3:  return (1.0f - t) * 2.0f - 1.0f;
        case 4:  return t < 0.5f ? 1.0f : -1.0f;
        case 5:  return random.nextFloat() * 2.0f - 1.0f;
        default: return 0.0f;
    }
}

std::vector<juce::Point<float>> cyclePoints (juce::Rectangle<int> drawing, int waveformIndex, float depth,
                                             juce::Random& random)
{
    if (waveformIndex < 0 || waveformIndex >= numWaveforms)
        return {};

    const auto x = (float) drawing.getX();
    const auto top = (float) drawing.getY() + 5.0f;
    const auto bottom = (float) drawing.getY() + (float) juce::jmax (drawing.getHeight() - 10, 0) + 5.0f;
    const auto columns = juce::jmax (drawing.getWidth() - 4, 0);

    auto yOf = [&] (float t)
    {
        const auto v = waveformValue (waveformIndex, t, random);
        return bottom + (v * depth + 1.0f) * (top - bottom) * 0.5f;
    };

    std::vector<juce::Point<float>> points;
    points.reserve ((size_t) columns + 2);
    points.emplace_back (x + 2.0f, yOf (0.0f));

    const auto step = columns > 0 ? 1.0f / (float) columns : 0.0f;
    auto t = step;

    for (int i = 0; i < columns; ++i, t += step)
        points.emplace_back (x + 2.0f + (float) i, yOf (t));

    points.emplace_back (x + (float) columns + 1.0f, yOf (1.0f));
    return points;
}
} // namespace LFOPanelGeometry
