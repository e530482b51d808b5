#pragma once

#include <juce_graphics/juce_graphics.h>

/** Geometry of the rotary knob drawn by CustomLookAndFeel::drawRotarySlider: pure functions of the
    slider's drawing area and values, so they can be checked without a component. */
namespace KnobGeometry
{
    /** The face never shrinks below this diameter while the arcs still fit round it... */
    constexpr float smallestFaceDiameter = 24.0f;
    /** ...which they do in a square this size or larger: the face, two 8 px margins, the arcs' 3 px stroke. */
    constexpr int smallestDialSide = 43;

    struct Knob
    {
        float margin = 0.0f;        // m: room kept round the knob for the arcs
        juce::Rectangle<float> area;
        float radius = 0.0f;        // R: radius of the face; the ring is R + m/3, the arcs R + m
                                    // (70 % of the area, or smallestFaceDiameter / 2 where that fits)
        juce::Point<float> centre;
        float shadowStep = 0.0f;    // s = m/3
        float pointerAngle = 0.0f;  // the slider's own value, whatever the arc shows
    };

    Knob layout (int x, int y, int width, int height,
                 float sliderPos, float startAngle, float endAngle) noexcept;

    /** Radius of the track and value arcs. */
    inline float arcRadius (const Knob& k) noexcept  { return k.radius + k.margin; }

    struct ValueArc
    {
        bool visible = false;
        float fromAngle = 0.0f;
        float toAngle = 0.0f;
    };

    /** The value arc for the displayed proportion `p` (0 to 1). Unipolar ranges fill from the start
        angle; bipolar ones (minimum below 0) from twelve o'clock to (p - 0.5) * 1.6 pi, and not at
        all while disabled or at the centre. */
    ValueArc valueArc (float p, float startAngle, float endAngle, bool bipolar, bool enabled) noexcept;

    /** The smallest rectangle holding the arc of this radius round centre between two angles
        (radians clockwise from twelve o'clock, in either order): what a value arc's end moving
        from one angle to the other changes, before its stroke's width is added. */
    juce::Rectangle<float> arcBounds (juce::Point<float> centre, float radius, float angleA, float angleB) noexcept;
}
