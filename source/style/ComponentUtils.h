#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The titled panel frame: a thin rounded outline with a soft halo, inset from the panel's edges
    and interrupted at the top by the panel's title.

    Panels inherit this as an extra base (it holds no data) and call drawOutlineAndLabel from their
    paint, on the message thread, after filling their background. */
class ComponentUtils
{
public:
    /** Draws the frame of `bounds` (in the caller's coordinates) titled `text`, in the context's
        current font. */
    void drawOutlineAndLabel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::String text);

    /** Whether the area `g` paints reaches any part of the frame of `bounds` titled `titleWidth`
        px wide. Asked of each rectangle of the repainted area, not of their bounding box: two
        live markers at a panel's opposite corners repaint a box that spans its frame, but
        neither touches it. */
    static bool frameShows (juce::Graphics& g, juce::Rectangle<int> bounds, int titleWidth);
};
