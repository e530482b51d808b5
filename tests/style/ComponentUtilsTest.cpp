#include "GuiTestHelpers.h"
#include "style/ComponentUtils.h"
#include "style/FrameGeometry.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawFrame (juce::Rectangle<int> bounds, const juce::String& title, int w, int h)
{
    return paintToImage (w, h, [&] (juce::Graphics& g) { ComponentUtils().drawOutlineAndLabel (g, bounds, title); });
}

int titleWidth (const juce::String& title)
{
    return (int) std::ceil (juce::Font().getStringWidthFloat (title));
}

bool painted (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 0;
}

// The thin line, over its halo: charcoal and mostly opaque.
bool onLine (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return c.getAlpha() > 128 && coloursClose (c.withAlpha ((juce::uint8) 255), TavikColours::charcoal, 12);
}

TEST (PanelFrame, EdgesLieInsideTheBoundsAndTheTitleGapIsOpen)
{
    struct Case { juce::Rectangle<int> bounds; const char* title; };
    const Case cases[] = { { { 0, 0, 300, 200 }, "LFO" },
                           { { 0, 0, 300, 200 }, "" },
                           { { 25, 40, 410, 180 }, "Custom Waveform" },
                           { { 7, 3, 101, 90 }, "Mod Matrix" },   // title wider than the straight edge
                           { { 7, 3, 181, 90 }, "Mod Matrix" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString() + " \"" + c.title + "\"");
        const auto& b = c.bounds;
        const auto image = drawFrame (b, c.title, 500, 300);
        const auto midX = b.getX() + b.getWidth() / 2;
        const auto midY = b.getY() + b.getHeight() / 2;

        // The thin line sits on each edge; the halo fades within 3 px of it; inside is empty.
        for (const auto& [x, y] : { std::pair { b.getX() + 8, midY }, { b.getRight() - 8, midY }, { midX, b.getBottom() - 8 } })
            EXPECT_TRUE (onLine (image, x, y)) << x << "," << y;

        EXPECT_FALSE (painted (image, b.getX() + 12, midY));
        EXPECT_FALSE (painted (image, b.getX() + 3, midY));
        EXPECT_FALSE (painted (image, midX, b.getBottom() - 3));
        EXPECT_FALSE (painted (image, b.getRight() - 12, midY));

        // Nothing of the frame reaches its interior, which is why a repaint lying wholly inside it
        // may skip the frame.
        const auto inside = FrameGeometry::interior (b);
        const auto titleBox = FrameGeometry::layout (b, titleWidth (c.title)).titleBox;
        int paintedInside = 0;

        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x)
                paintedInside += painted (image, x, y) && ! titleBox.contains (x, y) ? 1 : 0;

        EXPECT_EQ (paintedInside, 0) << inside.toString();
        EXPECT_TRUE (painted (image, inside.getX() - 2, midY));
        EXPECT_TRUE (painted (image, midX, inside.getBottom() + 1));

        // The gap in the top edge, where the title sits.
        const auto layout = FrameGeometry::layout (b, titleWidth (c.title));
        const auto top = b.getY() + 10;
        EXPECT_EQ (layout.titleBox.getY(), b.getY());

        // Where the gap lies within the straight top edge, it is open and the line runs up to it.
        if (layout.gapLeft > b.getX() + 16 && layout.gapRight < b.getRight() - 16)
        {
            EXPECT_FALSE (painted (image, layout.gapLeft + 1, top));
            EXPECT_FALSE (painted (image, layout.gapRight - 2, top));
            EXPECT_TRUE (onLine (image, layout.gapLeft - 2, top));
            EXPECT_TRUE (onLine (image, layout.gapRight + 1, top));
        }
    }
}

TEST (PanelFrame, ARepaintReachingPastTheInteriorStillDrawsTheEdge)
{
    const juce::Rectangle<int> bounds { 0, 0, 300, 200 };

    const auto clippedTo = [&] (juce::Rectangle<int> clip)
    {
        return paintToImage (300, 200, [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (clip);
            ComponentUtils().drawOutlineAndLabel (g, bounds, "Mix");
        });
    };

    // Each clip reaches two pixels past the interior, into the shadow stroke's halo; the last lies
    // in the interior but over the title.
    const auto inside = FrameGeometry::interior (bounds);
    const auto titleBox = FrameGeometry::layout (bounds, titleWidth ("Mix")).titleBox;
    EXPECT_TRUE (FrameGeometry::reaches (bounds, titleWidth ("Mix"), titleBox.withTrimmedTop (inside.getY()).withHeight (8)));
    EXPECT_FALSE (FrameGeometry::reaches (bounds, titleWidth ("Mix"), inside.withTrimmedTop (titleBox.getBottom() - inside.getY())));
    EXPECT_FALSE (FrameGeometry::reaches (bounds, titleWidth ("Mix"), bounds.translated (bounds.getWidth(), 0)));
    const auto left = clippedTo ({ inside.getX() - 2, 90, 20, 20 });
    const auto right = clippedTo ({ inside.getRight() - 18, 90, 20, 20 });
    const auto bottom = clippedTo ({ 140, inside.getBottom() - 18, 20, 20 });
    EXPECT_TRUE (painted (left, inside.getX() - 2, 100));
    EXPECT_TRUE (painted (right, inside.getRight() + 1, 100));
    EXPECT_TRUE (painted (bottom, 150, inside.getBottom() + 1));
}

TEST (PanelFrame, EachRepaintedRectangleIsAskedOnItsOwn)
{
    // Two live markers at opposite corners of a panel's interior: their bounding box spans the
    // frame, but neither rectangle touches it. Moved onto the left edge's halo, one does.
    const juce::Rectangle<int> bounds { 0, 0, 300, 200 };
    const auto inside = FrameGeometry::interior (bounds);
    const juce::Rectangle<int> topLeft (inside.getX(), 30, 10, 10), bottomRight (inside.getRight() - 10, inside.getBottom() - 10, 10, 10);

    struct Case { juce::Rectangle<int> first, second; bool shows; };
    const Case cases[] = { { topLeft, bottomRight, false },
                           { topLeft.translated (-1, 0), bottomRight, true },
                           { topLeft, bottomRight.translated (0, 1), true },
                           { topLeft.translated (bounds.getWidth(), 0), bottomRight, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first.toString() + " + " + c.second.toString());
        juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        juce::RectangleList<int> area (c.first);
        area.addWithoutMerging (c.second);
        g.reduceClipRegion (area);

        EXPECT_EQ (ComponentUtils::frameShows (g, bounds, titleWidth ("Filter")), c.shows);
        EXPECT_EQ (FrameGeometry::reaches (bounds, titleWidth ("Filter"), c.first) || FrameGeometry::reaches (bounds, titleWidth ("Filter"), c.second), c.shows);
    }
}

TEST (PanelFrame, EmptyTitleLeavesAFourPixelGap)
{
    const auto image = drawFrame ({ 0, 0, 300, 200 }, {}, 300, 200);
    const auto layout = FrameGeometry::layout ({ 0, 0, 300, 200 }, 0);

    EXPECT_EQ (layout.gapLeft, 148);
    EXPECT_EQ (layout.gapRight, 152);

    for (int x = 149; x <= 150; ++x)
        EXPECT_FALSE (painted (image, x, 10)) << x;

    EXPECT_TRUE (painted (image, 146, 10));
    EXPECT_TRUE (painted (image, 153, 10));
}

TEST (PanelFrame, TitleIsDrawnCentredInTheGap)
{
    const auto title = juce::String ("Unison");
    const auto image = drawFrame ({ 0, 0, 300, 200 }, title, 300, 200);
    const auto layout = FrameGeometry::layout ({ 0, 0, 300, 200 }, titleWidth (title));

    // The gap leaves half a title box of room either side of the text.
    EXPECT_NEAR (layout.gapRight - layout.gapLeft, 2 * layout.titleBox.getWidth(), 1);
    EXPECT_GT (countPaintedPixels (image, layout.titleBox), 20);
    // No text in the left and right quarter-boxes of the gap.
    EXPECT_EQ (countPaintedPixels (image, { layout.gapLeft + 2, 0, layout.titleBox.getX() - layout.gapLeft - 4, 20 }), 0);
}

TEST (PanelFrame, BoundsAtAnOffsetShiftTheWholeFrame)
{
    const auto atOrigin = drawFrame ({ 0, 0, 300, 200 }, "ADSR", 400, 300);
    const auto shifted = drawFrame ({ 30, 40, 300, 200 }, "ADSR", 400, 300);
    int differences = 0;

    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            differences += atOrigin.getPixelAt (x, y) == shifted.getPixelAt (x + 30, y + 40) ? 0 : 1;

    EXPECT_EQ (differences, 0);
    EXPECT_EQ (countPaintedPixels (shifted, { 0, 0, 400, 38 }), 0);
}

TEST (PanelFrame, OutlineIsOneOpenPathFromTheGapClockwise)
{
    struct Case { juce::Rectangle<int> bounds; int titleWidth; };
    // The last is a title wider than its panel: the first segment then runs leftwards.
    const Case cases[] = { { { 0, 0, 300, 200 }, 30 }, { { 10, 20, 200, 100 }, 0 }, { { 0, 0, 100, 80 }, 400 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString() + " title " + juce::String (c.titleWidth));
        const auto layout = FrameGeometry::layout (c.bounds, c.titleWidth);
        const auto path = FrameGeometry::outline (c.bounds, c.titleWidth);
        const auto top = (float) c.bounds.getY() + 10.0f;

        std::vector<juce::Point<float>> points;
        bool closed = false;

        for (juce::Path::Iterator it (path); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::closePath)
                closed = true;
            else
                points.push_back ({ it.x1, it.y1 });
        }

        ASSERT_GE (points.size(), 4u);
        EXPECT_FALSE (closed);
        EXPECT_EQ (points.front(), juce::Point<float> ((float) layout.gapRight, top));
        EXPECT_EQ (points[1], juce::Point<float> ((float) c.bounds.getRight() - 16.0f, top));
        EXPECT_EQ (points.back(), juce::Point<float> ((float) layout.gapLeft, top));

        // Every point lies on the inset rectangle's outline or one of its rounded corners.
        const auto inset = c.bounds.toFloat().withTrimmedLeft (8).withTrimmedRight (8).withTrimmedTop (10).withTrimmedBottom (8);
        for (const auto& p : points)
            EXPECT_TRUE (juce::approximatelyEqual (p.y, top) || inset.expanded (0.01f).contains (p)) << p.toString();
    }

    const auto wide = FrameGeometry::layout ({ 0, 0, 100, 80 }, 400);
    EXPECT_GT (wide.gapRight, 100 - 16);
    EXPECT_LT (wide.gapLeft, 0);
}
} // namespace
