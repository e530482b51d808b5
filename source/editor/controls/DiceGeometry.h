#pragma once

#include <array>
#include <juce_graphics/juce_graphics.h>

/** Geometry of DiceButton's drawing for a button of width w, height h at phase t. Pure functions. */
namespace DiceGeometry
{
    /** Upward offset of the whole drawing: a high bounce in the first half of the run, a lower one
        in the second. Returned as a (negative) y translation. */
    float jumpOffset (float t, float h) noexcept;

    /** The die: the bottom half of the button reduced by h/10 on every side, sizes clamped at 0. */
    juce::Rectangle<float> dieBounds (float w, float h) noexcept;

    /** The three pips (bottom-left to top-right diagonal) of the die `die`. */
    std::array<juce::Rectangle<float>, 3> pips (juce::Rectangle<float> die) noexcept;

    /** Rotation of the drawing about the die's centre: half a turn over one run. */
    inline float turnAngle (float t) noexcept  { return t * juce::MathConstants<float>::pi; }
}
