/*
 * Computes where a titled panel frame goes. layout centres a title box on the top edge and sets
 * the gap it cuts there, and outline traces the open frame from that gap's right end round to its
 * left end. interior, parts and reaches give the areas that drawing the frame can touch, so a
 * repaint that misses all of them can skip the frame.
 */
#include "style/FrameGeometry.h"

#include <algorithm>

namespace FrameGeometry
{
Layout layout (juce::Rectangle<int> bounds, int titleWidth) noexcept
{
    const int boxWidth = titleWidth + 2;
    // Example: bounds at x 0, width 200, and titleWidth 40 give boxWidth 42, half 21 and centreX
    // 100, so the title box spans 79 to 121, gapLeft is 58 and gapRight is 142.
    const int half = boxWidth / 2;
    const int centreX = bounds.getX() + bounds.getWidth() / 2;

    Layout l;
    l.titleBox = { centreX - half, bounds.getY(), boxWidth, titleBoxHeight };
    l.gapLeft = centreX - 2 * half;
    l.gapRight = centreX + boxWidth;
    return l;
}

// A quarter-circle corner as a run of points 0.05 rad apart, ending exactly on the end angle.
static void addCorner (juce::Path& path, float cx, float cy, float fromAngle, float toAngle)
{
    // Angles run clockwise from twelve o'clock with y growing downward, so 0 to pi/2 goes from the
    // corner's top point to its right point, in about 32 points per quarter.
    for (float a = fromAngle; a < toAngle; a += arcStep)
        path.lineTo (cx + cornerRadius * std::sin (a), cy - cornerRadius * std::cos (a));

    // Float steps seldom land on toAngle, so the end point is added explicitly and the next
    // straight edge starts exactly where the arc ends.
    path.lineTo (cx + cornerRadius * std::sin (toAngle), cy - cornerRadius * std::cos (toAngle));
}

juce::Path outline (juce::Rectangle<int> bounds, int titleWidth)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto l = layout (bounds, titleWidth);

    const auto x = (float) bounds.getX();
    const auto y = (float) bounds.getY();
    const auto right = (float) bounds.getRight();
    const auto bottom = (float) bounds.getBottom();

    juce::Path p;
    // The path starts and ends at the gap and is never closed, which leaves the top edge open
    // under the title.
    p.startNewSubPath ((float) l.gapRight, y + 10.0f);
    p.lineTo (right - 16.0f, y + 10.0f);
    addCorner (p, right - 12.0f, y + 14.0f, 0.0f, pi * 0.5f);
    p.lineTo (right - 8.0f, bottom - 24.0f);
    addCorner (p, right - 12.0f, bottom - 12.0f, pi * 0.5f, pi);
    p.lineTo (x + 16.0f, bottom - 8.0f);
    addCorner (p, x + 12.0f, bottom - 12.0f, pi, pi * 1.5f);
    p.lineTo (x + 8.0f, y + 18.0f);
    addCorner (p, x + 12.0f, y + 14.0f, pi * 1.5f, pi * 2.0f);
    p.lineTo ((float) l.gapLeft, y + 10.0f);
    return p;
}

juce::Rectangle<int> interior (juce::Rectangle<int> bounds) noexcept
{
    // The edges lie 8 px in (10 at the top); the shadow stroke reaches 3 px either side of them,
    // and its anti-aliasing a pixel more.
    return bounds.withTrimmedLeft (12).withTrimmedRight (12).withTrimmedTop (14).withTrimmedBottom (12);
}

std::array<juce::Rectangle<int>, 5> parts (juce::Rectangle<int> bounds, int titleWidth) noexcept
{
    const auto inside = interior (bounds);
    // The top and bottom bands span the full width, and the side bands are cut to the interior's
    // height so no pixel falls in two bands.
    return { bounds.withBottom (inside.getY()),
             bounds.withTop (inside.getBottom()),
             bounds.withLeft (inside.getRight()).withTop (inside.getY()).withBottom (inside.getBottom()),
             bounds.withRight (inside.getX()).withTop (inside.getY()).withBottom (inside.getBottom()),
             layout (bounds, titleWidth).titleBox };
}

bool reaches (juce::Rectangle<int> bounds, int titleWidth, juce::Rectangle<int> area) noexcept
{
    const auto all = parts (bounds, titleWidth);
    return std::any_of (all.begin(), all.end(), [&] (auto part) { return part.intersects (area); });
}
}
