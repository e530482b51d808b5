#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the editor window puts its children, and how large the window may be. Pure functions of
    the window's size (and of the display), so that the layout can be checked without a window. */
namespace EditorLayout
{
constexpr int defaultWidth = 1200;
constexpr int defaultHeight = 900;
constexpr int minimumWidth = 800;
constexpr int minimumHeight = 600;

/** The strip of the on-screen keyboard, added below the layout when it is shown (at 100 %). */
constexpr int keyboardHeight = 90;

/** The zoom levels the window offers, in percent; 100 draws exactly the unzoomed window. */
constexpr std::array<int, 5> zoomLevels { 75, 100, 125, 150, 200 };
constexpr int defaultZoom = 100;

/** The nearest level offered (a preference file may hold anything). */
int nearestZoom (int percent);

/** The bounds of every child of the window. */
struct Bounds
{
    juce::Rectangle<int> waveformDrawing, modMatrix, tabbedFilter, tabbedLFO;   // left column, top to bottom
    juce::Rectangle<int> tabbedOsc, thumbnail, tabbedADSR;                      // right column, top to bottom
    juce::Rectangle<int> randomizeButton, diceButton;
    juce::Rectangle<int> presetName;   // beside "Randomize", in the strip above the left column
    juce::Rectangle<int> keyboardButton, settingsButton;   // the strip's right end, after presetName
};

/** The preset bar in the strip beside "Randomize": the preset's name between the buttons that step
    to the previous and the next preset, then undo and redo. It takes the strip from x = 80 to the
    presetName strip's right end, where the keyboard and settings buttons begin. */
struct PresetBar
{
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

/** The window's size for a layout of width x height, with or without the keyboard strip, at a
    zoom in percent: the unzoomed size, keyboard included, scaled and truncated to whole pixels. */
juce::Point<int> windowSizeFor (int layoutWidth, int layoutHeight, bool keyboardShown, int zoomPercent);

/** The layout's size (the area above the keyboard strip, before zooming) that fills a window of
    windowWidth x windowHeight: what windowSizeFor inverts, rounded up so that the scaled layout
    always covers the window. */
juce::Point<int> layoutSizeFor (int windowWidth, int windowHeight, bool keyboardShown, int zoomPercent);

/** The size limits of the window (not of the layout) at a zoom, with or without the keyboard: the
    layout's minimum, scaled, and never above the user area unless the minimum is. */
SizeLimits windowLimitsFor (juce::Rectangle<int> userArea, bool keyboardShown, int zoomPercent);
} // namespace EditorLayout
