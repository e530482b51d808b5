#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the editor window puts its children, and how large the window may be. Pure functions of
    the window's size (and of the display), so that the layout can be checked without a window. */
namespace EditorLayout
{
constexpr int defaultWidth = 1200;
constexpr int defaultHeight = 900;
constexpr int minimumWidth = 800;
constexpr int minimumHeight = 600;

/** The bounds of every child of the window. */
struct Bounds
{
    juce::Rectangle<int> waveformDrawing, modMatrix, tabbedFilter, tabbedLFO;   // left column, top to bottom
    juce::Rectangle<int> tabbedOsc, thumbnail, tabbedADSR;                      // right column, top to bottom
    juce::Rectangle<int> randomizeButton, diceButton;
    juce::Rectangle<int> presetName;   // beside "Randomize", in the strip above the left column
};

/** The layout of a window of width x height: two columns, the left one 1 / 2.5 of the width. */
Bounds compute (int width, int height);

/** The window's size limits on a display whose user area is given: never below 800 x 600, never
    above the user area (unless the user area itself is smaller than the minimum). */
struct SizeLimits
{
    int minWidth = minimumWidth, minHeight = minimumHeight, maxWidth = minimumWidth, maxHeight = minimumHeight;

    /** A size held within the limits. */
    juce::Point<int> constrain (int width, int height) const;
};

SizeLimits sizeLimitsFor (juce::Rectangle<int> userArea);
} // namespace EditorLayout
