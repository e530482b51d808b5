#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where a panel frame's parts go, given the panel bounds and the measured title width.

    Pure geometry, shared by ComponentUtils::drawOutlineAndLabel and its tests. */
namespace FrameGeometry
{
    constexpr float cornerRadius = 4.0f;
    constexpr float arcStep = 0.05f;
    constexpr int titleBoxHeight = 20;

    struct Layout
    {
        juce::Rectangle<int> titleBox;  // the title is drawn centred in here
        int gapLeft = 0;                // the top edge stops here, left of the title...
        int gapRight = 0;               // ...and resumes here, right of it
    };

    /** The title box and the gap it leaves in the top edge for a title `titleWidth` px wide. */
    Layout layout (juce::Rectangle<int> bounds, int titleWidth) noexcept;

    /** The open outline path: from the right end of the gap clockwise round the four corners
        back to its left end. The edges lie at x + 8, right - 8, y + 10 and bottom - 8. */
    juce::Path outline (juce::Rectangle<int> bounds, int titleWidth);

    /** The area inside the frame that neither the outline nor its 6 px shadow stroke reaches
        (the title box may still reach into its top). */
    juce::Rectangle<int> interior (juce::Rectangle<int> bounds) noexcept;

    /** Where drawing the frame can change pixels: the four bands between `bounds` and the
        interior, and the title box. */
    std::array<juce::Rectangle<int>, 5> parts (juce::Rectangle<int> bounds, int titleWidth) noexcept;

    /** Whether drawing the frame of a title `titleWidth` px wide can change any pixel of area: a
        repaint of a few pixels inside a frame or beside it need not draw the frame again. */
    bool reaches (juce::Rectangle<int> bounds, int titleWidth, juce::Rectangle<int> area) noexcept;
}
