#include "editor/panels/FilterPanelGeometry.h"

#include "editor/controls/KnobLayout.h"

#include <cmath>

namespace FilterPanelGeometry
{
namespace
{
// The Drive knob in the display's corner: this share of the display's smaller side, and never so
// small that its face and name no longer fit.
constexpr double driveShare = 0.5;
constexpr int smallestDrive = KnobLayout::smallestHeight;
constexpr int largestDrive = 72;

// The knobs' margin above and below: room for the frame's title, or, in a low panel, just inside
// the frame's edges (10 px from the top, 8 from the bottom).
constexpr int roomyInset = 20;
constexpr int tightestInset = 11;
} // namespace

Layout layout (int width, int height)
{
    const auto innerWidth = juce::jmax (0, width - 40);
    const auto inset = juce::jlimit (tightestInset, roomyInset, (height - KnobLayout::smallestHeight) / 2);
    const auto knobHeight = juce::jmax (0, height - 2 * inset);

    const auto graphWidth = juce::jmin ((int) std::trunc (innerWidth / 3.0), innerWidth);
    const auto rest = innerWidth - graphWidth;
    const auto half = juce::jmin (rest / 2, rest);

    Layout result;
    result.titled = inset >= roomyInset;
    result.resonance = { graphWidth + 20, inset, rest - half, knobHeight };
    result.cutoff = { graphWidth + 20 + rest - half, inset, half, knobHeight };

    const auto displayWidth = juce::jmin (juce::jmax (width - 30, 0), (int) std::trunc (width / 3.0));
    const auto displayHeight = juce::jmax (height - 30, 0);
    result.display = { 15, 15, displayWidth, displayHeight };

    const auto driveSize = juce::jmin (largestDrive, (int) std::trunc (juce::jmin (displayWidth, displayHeight) * driveShare));

    // The display reaches a little into the Resonance knob's empty left margin; the Drive knob
    // stops short of that knob's bounds so that each keeps its own mouse area.
    const auto driveRight = juce::jmin (result.display.getRight() - 2, result.resonance.getX());

    if (driveSize >= smallestDrive && driveRight - driveSize >= result.display.getX())
    {
        result.drive = { driveRight - driveSize, result.display.getY() + 2, driveSize, driveSize };
        return result;
    }

    // No room in the corner: Drive is the row's third knob, and every knob stays reachable. The row
    // starts clear of the display, since its knobs, narrower now, have no empty margin to spare.
    const auto rowX = juce::jmax (result.resonance.getX(), result.display.getRight() + 4);
    const auto rowWidth = juce::jmax (0, width - 20 - rowX);
    const auto third = rowWidth / 3;
    result.resonance = { rowX, inset, third, knobHeight };
    result.cutoff = result.resonance.withX (result.resonance.getRight());
    result.drive = { result.cutoff.getRight(), inset, rowWidth - 2 * third, knobHeight };
    return result;
}

float levelToY (float magnitude, juce::Rectangle<int> display)
{
    const auto decibels = juce::Decibels::gainToDecibels (magnitude, -100.0f);
    const auto top = (float) display.getY();
    const auto bottom = (float) display.getBottom();
    return bottom + (decibels - bottomDecibels) * (top - bottom) / (topDecibels - bottomDecibels);
}

std::vector<juce::Point<float>> curvePoints (juce::Rectangle<int> display, const float* magnitudes, int numBins)
{
    std::vector<juce::Point<float>> points;
    points.reserve ((size_t) juce::jmax (numBins, 0));

    const auto left = (float) display.getX();
    const auto right = (float) display.getRight();
    const auto top = (float) display.getY();
    const auto bottom = (float) display.getBottom();

    for (int i = 0; i < numBins; ++i)
    {
        const auto x = left + (float) i * (right - left) / (float) numBins;
        points.emplace_back (juce::jlimit (left, right, x), juce::jlimit (top, bottom, levelToY (magnitudes[i], display)));
    }

    return points;
}
} // namespace FilterPanelGeometry
