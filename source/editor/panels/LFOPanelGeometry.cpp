#include "editor/panels/LFOPanelGeometry.h"

#include "editor/controls/KnobLayout.h"

#include <cmath>

namespace LFOPanelGeometry
{
namespace
{
// The margin round the parts: 15 px, or 12 (just inside the frame's top edge) where the knobs need
// the height; the frame's title keeps its band only with the full margin.
constexpr int roomyMargin = 15, tightestMargin = 12;

// The chooser's and the switch's least height, and the left column's least width: room for the
// longest waveform name beside the chooser's arrow, and for the switch beside its caption.
constexpr int smallestControlHeight = 16, smallestLeftWidth = 80;
} // namespace

Layout layout (int width, int height)
{
    const auto margin = juce::jlimit (tightestMargin, roomyMargin, (height - KnobLayout::smallestHeight) / 2);
    const auto innerWidth = juce::jmax (0, width - 2 * roomyMargin);
    const auto innerHeight = juce::jmax (0, height - 2 * margin);

    const auto leftWidth = juce::jmin (juce::jmax (innerWidth / 4, smallestLeftWidth), innerWidth);
    const auto rightWidth = innerWidth - leftWidth;

    Layout result;
    result.titled = margin >= roomyMargin;

    const auto chooserHeight = juce::jmin (juce::jmax (innerHeight / 5, smallestControlHeight), innerHeight);
    result.chooser = { roomyMargin, margin, leftWidth, chooserHeight };

    // The drawing takes three quarters of what is left, less 5 px above and below it; the switch
    // takes the rest, and gets its least height from the drawing.
    const auto rest = innerHeight - chooserHeight;
    const auto switchHeight = juce::jmin (rest, juce::jmax (smallestControlHeight, rest - (int) std::trunc ((double) rest / 1.333)));
    const auto band = rest - switchHeight;
    result.drawing = { roomyMargin, margin + chooserHeight + 5, leftWidth, juce::jmax (0, band - 10) };

    const auto bottomY = margin + chooserHeight + band;
    const auto captionWidth = juce::jmin ((int) std::trunc (leftWidth * 0.5), leftWidth);
    result.polaritySwitch = { roomyMargin, bottomY, leftWidth - captionWidth, switchHeight };
    result.polarityCaption = { roomyMargin + leftWidth - captionWidth, bottomY, captionWidth, switchHeight };

    const auto frequencyWidth = juce::jmin (rightWidth / 3, rightWidth);
    const auto depthWidth = juce::jmin ((rightWidth - frequencyWidth) / 2, rightWidth - frequencyWidth);
    const auto phaseWidth = rightWidth - frequencyWidth - depthWidth;
    const auto knobX = leftWidth + roomyMargin;
    result.frequency = { knobX, margin, frequencyWidth, innerHeight };
    result.depth = { knobX + frequencyWidth, margin, depthWidth, innerHeight };
    result.phase = { knobX + frequencyWidth + depthWidth, margin, phaseWidth, innerHeight };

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
