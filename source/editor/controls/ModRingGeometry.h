#pragma once

#include <juce_graphics/juce_graphics.h>

/** Geometry of the modulation rings drawn round a knob: one arc per route, from the knob's value
    to where the route's full depth takes it, and the live marker. Pure functions of the knob's
    values and of the dial's layout (KnobGeometry), so they are checked without a component.

    Modulation moves a parameter through its normalised position, the knob's own travel: on a
    skewed range (a cutoff) a depth of 25 % covers a quarter of the knob's sweep, not a quarter of
    the hertz. Proportions here are that travel, 0 to 1. */
namespace ModRingGeometry
{
    /** Where a route's arc runs in the knob's travel. `from` is the knob's value, `to` where the
        full depth reaches once clipped to the range; `clipped` says the depth would go further. */
    struct Span
    {
        float from = 0.0f;
        float to = 0.0f;
        bool clipped = false;
    };

    /** The span of a depth (-1 to 1, a fraction of the range) from a knob at `proportion`. A
        negative depth runs the other way. Non-finite inputs give an empty span at the value. */
    Span span (float proportion, float depth) noexcept;

    /** The span of a route on a parameter whose real value is `value`, through its range (skew
        honoured), and the real value the full depth reaches (snapped to a legal value). */
    struct ValueSpan
    {
        Span span;
        float reachedValue = 0.0f;
    };

    ValueSpan spanForValue (const juce::NormalisableRange<float>& range, float value, float depth);

    /** The dial angle of a proportion of the travel. */
    float angleFor (float proportion, float startAngle, float endAngle) noexcept;

    /** The radii of the rings round a dial whose value arc has radius `arcRadius` (its stroke 3 px)
        inside a square of half-side `room`, over a face of radius `faceRadius`. The rings sit
        outside the value arc, the first nearest it, each `stroke` wide and `step` apart, sharing
        the room where it is short. A knob with no room outside for hairlines has them inside the
        value arc instead, the first nearest it, going in towards the face and never over it:
        they are thinner there, and the last may be drawn over the one before where there are
        many routes. */
    struct Rings
    {
        float firstRadius = 0.0f;
        float step = 0.0f;
        float stroke = 0.0f;
        bool inside = false;

        float radiusOf (int index) const noexcept  { return firstRadius + (inside ? -step : step) * (float) index; }
        float innerEdge (int count) const noexcept { return juce::jmin (radiusOf (0), radiusOf (count - 1)) - step * 0.5f; }
        float outerEdge (int count) const noexcept { return juce::jmax (radiusOf (0), radiusOf (count - 1)) + step * 0.5f; }
    };

    constexpr float valueArcStroke = 3.0f;
    constexpr float widestStroke = 3.0f;
    constexpr float narrowestStroke = 1.0f;

    Rings rings (float arcRadius, float room, float faceRadius, int count) noexcept;

    /** Whether a circle's stroke (`radius`, `stroke` wide, with a pixel of anti-aliasing either
        side) touches an area: what a paint clipped to a moving marker's place skips drawing. */
    bool strokeMeets (juce::Point<float> centre, float radius, float stroke, juce::Rectangle<float> area) noexcept;

    /** The ring under a point at `distance` from the dial's centre, or -1 off the rings. */
    int ringAt (const Rings&, int count, float distance) noexcept;

    /** A ring dragged `pixelsUp` (negative: down) from where its depth was `startDepth`:
        pixelsForFullRange of travel move the depth by the whole range. Limited to -1..1. */
    constexpr float pixelsForFullRange = 200.0f;
    float depthAfterDrag (float startDepth, float pixelsUp) noexcept;
}
