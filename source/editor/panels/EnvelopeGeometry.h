#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

/** The shape of an envelope drawn in a W x H area, the four square handles on it, which handle a
    point hits and what dragging a handle to a point writes. Pure functions, shared by the drawing,
    the mouse handling and the tests.

    The drawing has a 10 pixel margin. The attack takes up to a third of the inner width (its full
    range of 2 s reaching x = g + 10), the decay runs from the attack peak to the sustain end, a hold
    of a sixth of the width shows the sustain, and the release takes the rest (3 s reaching the right
    edge). All arithmetic is in single precision with truncation toward zero, as the drawing's
    pixel positions depend on it. */
struct EnvelopeGeometry
{
    enum Handle { none = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    static constexpr float handleSize = 10.0f;
    static constexpr float margin = 10.0f;

    int w = 0, h = 0;          // inner width and height
    int g = 0, k = 0;          // attack segment width and sustain hold width
    float attackX = 0, decayX = 0, sustainY = 0, sustainEndX = 0, releaseX = 0, releaseY = 0;
    float decaySpan = 0;       // from the attack peak to the sustain end
    float releaseSpan = 0;     // from the sustain end to the right edge

    /** The geometry for values a (attack, s), d (decay, s), s (sustain level 0..1), r (release, s). */
    static EnvelopeGeometry compute (int width, int height, float a, float d, float s, float r) noexcept;

    /** Where the release segment starts: the end of the sustain hold when the attack is short. */
    float releaseStartX() const noexcept   { return (float) (g + 10 + k); }

    /** Top-left corners of the handles, in the order attack, decay, sustain, release. */
    std::array<juce::Point<float>, 4> handleCorners() const noexcept;

    /** The 10 x 10 handle squares, in the order attack, decay, sustain, release. */
    std::array<juce::Rectangle<float>, 4> handleRectangles() const noexcept;

    /** Where the envelope's line starts: the bottom left of the inner area. */
    juce::Point<float> pathStart() const noexcept  { return { margin, (float) h }; }

    /** The value that dragging handle to p writes (seconds, or the sustain level), or nothing when
        there is no handle or the span the drag measures against is empty (a drawing too small to
        measure on). */
    std::optional<double> dragValue (int handle, juce::Point<float> p) const noexcept;
};

/** The first handle square, in the order attack, decay, sustain, release, that holds p (each square
    half-open: left and top edges inside, right and bottom edges outside), or 0. */
int hitTestHandles (const std::array<juce::Rectangle<float>, 4>& handles, juce::Point<float> p) noexcept;
