#include "editor/EditorLayout.h"

#include <cmath>

namespace EditorLayout
{
namespace
{
constexpr int margin = 10;

// The die sits in the strip between the two columns, at the top, where no panel reaches: twice as
// tall as wide, so that its face is square and it has room to jump.
constexpr int diceWidth = 26;
constexpr int diceHeight = 52;

// The keyboard and settings buttons close the strip on the right: 20 x 20, 4 pixels apart and 4
// pixels clear of what comes before them, 48 pixels in all.
constexpr int stripButtonSize = 20;
constexpr int stripButtonGap = 4;
constexpr int stripButtonsWidth = 2 * stripButtonSize + 2 * stripButtonGap;
} // namespace

Bounds compute (int width, int height)
{
    Bounds b;
    juce::Rectangle<int> window (0, 0, juce::jmax (0, width), juce::jmax (0, height));

    const auto leftWidth = (int) (window.getWidth() / 2.5);
    auto left = window.removeFromLeft (leftWidth).reduced (margin);
    auto right = window;

    const auto columnHeight = left.getHeight();
    b.waveformDrawing = left.removeFromTop ((int) (columnHeight * 0.25)).reduced (margin);
    b.modMatrix = left.removeFromTop ((int) (left.getHeight() * 0.4)).reduced (margin);
    b.tabbedFilter = left.removeFromTop (left.getHeight() / 2).reduced (margin);
    b.tabbedLFO = left.reduced (margin);

    b.tabbedOsc = right.removeFromTop ((int) (window.getHeight() * 0.333)).reduced (margin);
    b.thumbnail = right.removeFromTop ((int) (right.getHeight() * 0.333)).reduced (margin);
    b.tabbedADSR = right.reduced (margin);

    b.randomizeButton = { 0, 0, 80, 20 };

    // The gap between the columns is 3 margins wide, centred 5 pixels left of the column boundary.
    b.diceButton = { leftWidth - margin / 2 - diceWidth / 2, 0, diceWidth, diceHeight };

    const auto presetLeft = b.randomizeButton.getRight() + margin;
    const auto stripRight = juce::jmax (presetLeft + stripButtonsWidth, b.diceButton.getX() - margin);
    b.settingsButton = { stripRight - stripButtonSize, 0, stripButtonSize, stripButtonSize };
    b.keyboardButton = b.settingsButton.translated (-(stripButtonSize + stripButtonGap), 0);
    b.presetName = { presetLeft, 0, juce::jmax (0, stripRight - stripButtonsWidth - presetLeft), b.randomizeButton.getHeight() };
    return b;
}

PresetBar presetBar (const Bounds& b)
{
    PresetBar bar;
    const auto left = b.randomizeButton.getRight();
    const auto right = juce::jmax (left, b.presetName.getRight());
    bar.area = { left, b.presetName.getY(), right - left, b.presetName.getHeight() };

    auto rest = bar.area;
    constexpr int gap = 2;
    const auto take = [&rest] (bool fromRight, int width)
    {
        width = juce::jmin (width, rest.getWidth());
        return fromRight ? rest.removeFromRight (width) : rest.removeFromLeft (width);
    };

    rest.removeFromLeft (gap);
    bar.previousPreset = take (false, PresetBar::buttonWidth);
    bar.redo = take (true, PresetBar::buttonWidth);
    bar.undo = take (true, PresetBar::buttonWidth);
    rest.removeFromRight (gap * 2);
    bar.nextPreset = take (true, PresetBar::buttonWidth);
    rest.removeFromLeft (gap);
    rest.removeFromRight (gap);
    bar.presetName = rest;
    return bar;
}

juce::Rectangle<int> presetBrowser (const Bounds& b)
{
    // The left column's panels, from the top of the drawing to the bottom of the LFO panel, with
    // the column's margins.
    const auto top = b.presetName.getBottom();
    // It stops short of the die, which hangs over the column's top right corner.
    const auto columnRight = juce::jmin (b.tabbedLFO.getRight() + margin, b.diceButton.getX() - 2);
    const auto columnBottom = b.tabbedLFO.getBottom() + margin;
    return { margin, top, juce::jmax (0, columnRight - margin), juce::jmax (0, columnBottom - top) };
}

int nearestZoom (int percent)
{
    auto best = defaultZoom;

    for (auto level : zoomLevels)
        if (std::abs (level - percent) < std::abs (best - percent))
            best = level;

    return best;
}

juce::Point<int> windowSizeFor (int layoutWidth, int layoutHeight, bool keyboardShown, int zoomPercent)
{
    const auto height = layoutHeight + (keyboardShown ? keyboardHeight : 0);
    return { layoutWidth * zoomPercent / 100, height * zoomPercent / 100 };
}

juce::Point<int> layoutSizeFor (int windowWidth, int windowHeight, bool keyboardShown, int zoomPercent)
{
    // A hair below whole pixels counts as whole, so that a window windowSizeFor made maps back to
    // exactly the layout it came from.
    auto unzoomed = [zoomPercent] (int pixels) { return (int) std::ceil (pixels * 100.0 / zoomPercent - 1.0e-6); };
    return { juce::jmax (0, unzoomed (windowWidth)),
             juce::jmax (0, unzoomed (windowHeight) - (keyboardShown ? keyboardHeight : 0)) };
}

SizeLimits windowLimitsFor (juce::Rectangle<int> userArea, bool keyboardShown, int zoomPercent)
{
    SizeLimits limits;
    const auto minimum = windowSizeFor (minimumWidth, minimumHeight, keyboardShown, zoomPercent);
    limits.minWidth = minimum.x;
    limits.minHeight = minimum.y;
    limits.maxWidth = juce::jmax (limits.minWidth, userArea.getWidth());
    limits.maxHeight = juce::jmax (limits.minHeight, userArea.getHeight());
    return limits;
}

juce::Point<int> SizeLimits::constrain (int width, int height) const
{
    return { juce::jlimit (minWidth, maxWidth, width), juce::jlimit (minHeight, maxHeight, height) };
}

SizeLimits sizeLimitsFor (juce::Rectangle<int> userArea)
{
    SizeLimits limits;
    limits.maxWidth = juce::jmax (limits.minWidth, userArea.getWidth());
    limits.maxHeight = juce::jmax (limits.minHeight, userArea.getHeight());
    return limits;
}
} // namespace EditorLayout
