/*
 * Turns the four envelope values into pixel positions on the drawing, and turns a dragged point
 * back into a value. compute sets the sizes, spans and positions. handleCorners and
 * handleRectangles only read those stored fields. dragValue measures against the same stored
 * spans, so it needs a geometry computed at the drawing's current size. hitTestHandles picks the
 * handle a point is on, numbered as the Handle enum.
 */
#include "editor/panels/EnvelopeGeometry.h"

EnvelopeGeometry EnvelopeGeometry::compute (int width, int height, float a, float d, float s, float r) noexcept
{
    EnvelopeGeometry e;
    // The 10 px margin on each side leaves an inner area 20 px smaller, floored at 0, so a tiny
    // component gives empty spans rather than negative ones.
    e.w = juce::jmax (width - 20, 0);
    e.h = juce::jmax (height - 20, 0);
    e.g = e.w / 3;
    // Example: width 320 gives w 300, g 100 and k 50; the jmin keeps the hold inside what the
    // attack leaves.
    e.k = juce::jmin (e.w / 6, e.w - e.g);

    const auto wf = (float) e.w, hf = (float) e.h, gf = (float) e.g, kf = (float) e.k;
    const auto clampX = [wf] (float v) { return v < margin ? margin : juce::jmin (v, wf + margin); };
    const auto clampY = [hf] (float v) { return v < margin ? margin : juce::jmin (v, hf + margin); };
    const auto trunc = [] (float v) { return (float) (int) v; };

    // An attack of 2 s lands at g + margin: with g 100, 2 * 0.5 * 100 + 10 = 110; 1 s gives 60.
    e.attackX = clampX (trunc (a * 0.5f * gf + margin));
    // The decay runs from the attack peak to the sustain end at g + margin + k: with attackX 60,
    // 100 + 10 + 50 - 60 = 100.
    e.decaySpan = juce::jmax (gf + margin + kf - e.attackX, 0.0f);
    // Example: d 0.5 with span 100 from 60 gives 110.
    e.decayX = clampX (trunc (d * e.decaySpan + e.attackX));
    // Level 1 gives y 0, which the clamp raises to the margin; s 0.5 with h 180 gives 90.
    e.sustainY = clampY (trunc ((1.0f - s) * hf));
    e.sustainEndX = clampX (e.attackX + e.decaySpan);
    e.releaseSpan = (float) (e.w - e.g - e.k);
    // The release starts at g + margin + k whatever the attack: r 3 with span 150 from 160 gives
    // 310, the right edge w + margin.
    e.releaseX = clampX (trunc (r / 3.0f * e.releaseSpan + (gf + margin + kf)));
    // In a drawing 10 px high or less the release ends at the margin instead of the bottom.
    e.releaseY = e.h > 10 ? hf : margin;
    return e;
}

std::array<juce::Point<float>, 4> EnvelopeGeometry::handleCorners() const noexcept
{
    return { juce::Point<float> { attackX, margin },
             juce::Point<float> { decayX, sustainY },
             juce::Point<float> { sustainEndX, sustainY },
             juce::Point<float> { releaseX, releaseY } };
}

std::array<juce::Rectangle<float>, 4> EnvelopeGeometry::handleRectangles() const noexcept
{
    // Each corner is a square's top-left, so every square reaches 10 px right and down from its
    // point.
    std::array<juce::Rectangle<float>, 4> rects;
    const auto corners = handleCorners();

    for (size_t i = 0; i < rects.size(); ++i)
        rects[i] = { corners[i].x, corners[i].y, handleSize, handleSize };

    return rects;
}

std::optional<double> EnvelopeGeometry::dragValue (int handle, juce::Point<float> p) const noexcept
{
    const auto gf = (float) g, hf = (float) h;

    switch (handle)
    {
        case attack:
        {
            if (g <= 0)
                return std::nullopt;

            // The point is measured from the margin and held within the attack segment: with g
            // 100, x 60 gives 50, and 50 / 100 * 2 = 1 s. The lower limit keeps the value above 0.
            const auto x = p.x < margin ? 0.0f : juce::jmin (margin + gf, p.x) - margin;
            return juce::jlimit (0.001, 2.0, (double) (x / gf * 2.0f));
        }

        case decay:
        {
            if (decaySpan <= 0.0f)
                return std::nullopt;

            // Measured from the attack peak within the decay span: x 110, attackX 60 and span 100
            // give 0.5.
            const auto x = juce::jmin (juce::jmax (p.x, attackX), attackX + decaySpan) - attackX;
            return juce::jlimit (0.001, 1.0, (double) (x / decaySpan));
        }

        case sustain:
        {
            if (h <= 0)
                return std::nullopt;

            // With h 180, y 100 gives 90 below the margin, so the level is 1 - 90 / 180 = 0.5.
            const auto y = p.y < margin ? 0.0f : juce::jmin (margin + hf, p.y) - margin;
            return juce::jlimit (0.0, 1.0, (double) (1.0f - y / hf));
        }

        case release:
        {
            if (releaseSpan <= 0.0f)
                return std::nullopt;

            const auto start = releaseStartX();
            // Measured from the fixed release start: x 235, start 160 and span 150 give 75, and 75
            // / 150 * 3 = 1.5 s.
            const auto x = juce::jmin (juce::jmax (p.x, start), start + releaseSpan) - start;
            return juce::jlimit (0.001, 3.0, (double) (x / releaseSpan * 3.0f));
        }

        default:
            return std::nullopt;
    }
}

int hitTestHandles (const std::array<juce::Rectangle<float>, 4>& handles, juce::Point<float> p) noexcept
{
    // Squares can overlap, as decay and sustain do when d is 1; the earlier handle wins.
    for (size_t i = 0; i < handles.size(); ++i)
    {
        const auto& r = handles[i];

        if (r.getX() <= p.x && p.x < r.getRight() && r.getY() <= p.y && p.y < r.getBottom())
            return (int) i + 1;
    }

    return EnvelopeGeometry::none;
}
