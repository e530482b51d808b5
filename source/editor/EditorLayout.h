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

/** The preset bar in the strip beside "Randomize": the preset's name between the buttons that step
    to the previous and the next preset, then undo and redo. It takes the strip from x = 80 up to
    reservedAtStripEnd pixels short of the presetName strip's right end, which stays free for the
    buttons kept at the strip's end. */
struct PresetBar
{
    static constexpr int reservedAtStripEnd = 48;
    static constexpr int buttonWidth = 20;

    juce::Rectangle<int> area, previousPreset, presetName, nextPreset, undo, redo;
};

PresetBar presetBar (const Bounds&);

/** Where the preset browser opens: over the left column, from below the strip to the bottom. */
juce::Rectangle<int> presetBrowser (const Bounds&);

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
