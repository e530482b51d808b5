/*
 * Checks EditorLayout's arithmetic with no component built. compute turns a window width and
 * height into one rectangle per panel and button. The tests pin those rectangles at 1200x900 and
 * 800x600, then check containment and non-overlap across many sizes. Other functions map between
 * layout size and window size under a zoom percentage and an optional keyboard strip, and derive
 * resize limits from a display. The preset strip and the preset browser are carved out of a
 * computed Bounds, so those tests call compute first.
 */
#include <gtest/gtest.h>

#include "editor/EditorLayout.h"

namespace
{
using R = juce::Rectangle<int>;

// Flattens a Bounds into twelve name and rectangle pairs, so the overlap test can loop over them
// and name the offender in its messages; a field added to Bounds is only checked once it is listed
// here.
std::vector<std::pair<const char*, R>> panelsOf (const EditorLayout::Bounds& b)
{
    return { { "waveformDrawing", b.waveformDrawing }, { "modMatrix", b.modMatrix },
             { "tabbedFilter", b.tabbedFilter }, { "tabbedLFO", b.tabbedLFO },
             { "tabbedOsc", b.tabbedOsc }, { "thumbnail", b.thumbnail }, { "tabbedADSR", b.tabbedADSR },
             { "randomizeButton", b.randomizeButton }, { "diceButton", b.diceButton }, { "presetName", b.presetName },
             { "keyboardButton", b.keyboardButton }, { "settingsButton", b.settingsButton } };
}
} // namespace

TEST (EditorLayout, DefaultSizeBounds)
{
    // The left column sits at x 20, width 440, stacked with 20-pixel gaps: 20 + 200 + 20 = 240,
    // 240 + 244 + 20 = 504, 504 + 178 + 20 = 702, ending at 880. The right column starts at 490,
    // 30 past the left one's edge, and ends at 890.
    const auto b = EditorLayout::compute (1200, 900);
    EXPECT_EQ (b.waveformDrawing, R (20, 20, 440, 200));
    EXPECT_EQ (b.modMatrix, R (20, 240, 440, 244));
    EXPECT_EQ (b.tabbedFilter, R (20, 504, 440, 178));
    EXPECT_EQ (b.tabbedLFO, R (20, 702, 440, 178));
    EXPECT_EQ (b.tabbedOsc, R (490, 10, 700, 279));
    EXPECT_EQ (b.thumbnail, R (490, 309, 700, 180));
    EXPECT_EQ (b.tabbedADSR, R (490, 509, 700, 381));
    EXPECT_EQ (b.randomizeButton, R (0, 0, 80, 20));

    // The strip beside "Randomize" ends, 10 pixels before the die, with the keyboard and settings
    // buttons: 48 pixels taken from the preset's place.
    EXPECT_EQ (b.diceButton, R (462, 0, 26, 52));
    // The name runs from 90 to 404, then come 4-pixel gaps: keyboard 408 to 428, settings 432 to
    // 452, and the die at 452 + 10 = 462.
    EXPECT_EQ (b.presetName, R (90, 0, 314, 20));
    EXPECT_EQ (b.keyboardButton, R (408, 0, 20, 20));
    EXPECT_EQ (b.settingsButton, R (432, 0, 20, 20));
}

TEST (EditorLayout, SmallestSizeBounds)
{
    // At 800x600 the same gaps give 20 + 125 + 20 = 165, 165 + 154 + 20 = 339 and 339 + 110 + 20 =
    // 469, with the LFO one pixel taller so it ends at 580, 20 short of the bottom.
    const auto b = EditorLayout::compute (800, 600);
    EXPECT_EQ (b.waveformDrawing, R (20, 20, 280, 125));
    EXPECT_EQ (b.modMatrix, R (20, 165, 280, 154));
    EXPECT_EQ (b.tabbedFilter, R (20, 339, 280, 110));
    EXPECT_EQ (b.tabbedLFO, R (20, 469, 280, 111));
    EXPECT_EQ (b.tabbedOsc, R (330, 10, 460, 179));
    EXPECT_EQ (b.thumbnail, R (330, 209, 460, 113));
    EXPECT_EQ (b.tabbedADSR, R (330, 342, 460, 248));
    EXPECT_EQ (b.randomizeButton, R (0, 0, 80, 20));
    EXPECT_EQ (b.presetName, R (90, 0, 154, 20));
    EXPECT_EQ (b.keyboardButton, R (248, 0, 20, 20));
    EXPECT_EQ (b.settingsButton, R (272, 0, 20, 20));
}

// The window is the layout, with the keyboard strip below it when shown, scaled by the zoom; and
// the layout comes back from the window's size whatever the zoom.
TEST (EditorLayout, WindowSizeFollowsZoomAndKeyboard)
{
    using P = juce::Point<int>;
    struct Case { int zoom; bool keyboard; P window; };

    // With zoom 100 the keyboard adds 90 to the height, 900 to 990; at 125 that gives 990 × 125 /
    // 100 = 1237.5, expected as 1237.
    for (const auto& c : { Case { 100, false, P (1200, 900) }, Case { 100, true, P (1200, 990) },
                           Case { 75, false, P (900, 675) }, Case { 125, true, P (1500, 1237) },
                           Case { 150, false, P (1800, 1350) }, Case { 200, true, P (2400, 1980) } })
    {
        EXPECT_EQ (EditorLayout::windowSizeFor (1200, 900, c.keyboard, c.zoom), c.window) << c.zoom << " " << c.keyboard;
        // The reverse must give back exactly 1200x900, including from 1237 at 125 percent, where
        // truncating division would give 989.6 down to 989, minus 90, one short.
        EXPECT_EQ (EditorLayout::layoutSizeFor (c.window.x, c.window.y, c.keyboard, c.zoom), P (1200, 900)) << c.zoom;
    }

    // Any window is covered: the scaled layout never falls short of its edges.
    for (auto zoom : EditorLayout::zoomLevels)
        for (int w = 700; w < 760; ++w)
        {
            const auto layout = EditorLayout::layoutSizeFor (w, w, true, zoom);
            // Ceiling division gives the on-screen width of the scaled layout, which must reach
            // the window's edge; the second check bounds it from above so rounding up cannot run
            // far past it.
            EXPECT_GE ((layout.x * zoom + 99) / 100, w);
            EXPECT_LE ((layout.x - 1) * zoom / 100, w);
            EXPECT_GE (((layout.y + EditorLayout::keyboardHeight) * zoom + 99) / 100, w);
        }

    // At 150 percent with the keyboard, the minimum window is 800 × 1.5 = 1200 by (600 + 90) × 1.5
    // = 1035, and the maximum is the display's 1920x1080.
    const auto limits = EditorLayout::windowLimitsFor (R (0, 0, 1920, 1080), true, 150);
    EXPECT_EQ (limits.minWidth, 1200);
    EXPECT_EQ (limits.minHeight, 1035);
    EXPECT_EQ (limits.maxWidth, 1920);
    EXPECT_EQ (limits.maxHeight, 1080);

    // Snaps a percentage to the nearest zoom level; a negative value lands on 75, the level
    // nearest to anything below it.
    EXPECT_EQ (EditorLayout::nearestZoom (110), 100);
    EXPECT_EQ (EditorLayout::nearestZoom (180), 200);
    EXPECT_EQ (EditorLayout::nearestZoom (-5), 75);
}

// The die has its own place at every size: inside the window, clear of every panel and of the
// "Randomize" button, and no two panels overlap.
TEST (EditorLayout, NothingOverlapsAtAnySize)
{
    for (auto [w, h] : { std::pair { 800, 600 }, { 1200, 900 }, { 1024, 768 }, { 1920, 1080 }, { 3840, 2160 }, { 801, 1601 } })
    {
        const auto parts = panelsOf (EditorLayout::compute (w, h));

        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_TRUE (R (0, 0, w, h).contains (parts[i].second)) << parts[i].first << " at " << w << "x" << h;
            EXPECT_FALSE (parts[i].second.isEmpty()) << parts[i].first << " at " << w << "x" << h;

            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE (parts[i].second.intersects (parts[j].second))
                    << parts[i].first << " and " << parts[j].first << " at " << w << "x" << h;
        }
    }
}

TEST (EditorLayout, SizeLimitsFollowTheDisplay)
{
    struct Case { R userArea; int maxW, maxH; };

    // The maximum follows the user area's size, with its origin ignored, but is raised to 800x600
    // on any axis that falls short: 640x480 gives 800x600, and 1000x500 gets 1000x600.
    for (const auto& c : { Case { R (0, 0, 1024, 768), 1024, 768 },
                           Case { R (0, 27, 2560, 1413), 2560, 1413 },
                           Case { R (0, 0, 640, 480), 800, 600 },   // never below the minimum
                           Case { R (0, 0, 1000, 500), 1000, 600 } })
    {
        const auto limits = EditorLayout::sizeLimitsFor (c.userArea);
        EXPECT_EQ (limits.minWidth, 800);
        EXPECT_EQ (limits.minHeight, 600);
        EXPECT_EQ (limits.maxWidth, c.maxW);
        EXPECT_EQ (limits.maxHeight, c.maxH);
    }

    const auto small = EditorLayout::sizeLimitsFor (R (0, 0, 1024, 768));
    // constrain clamps each axis into the limits on its own: 1200x900 comes down to 1024x768,
    // 300x200 goes up to 800x600, and 900x700 stays.
    EXPECT_EQ (small.constrain (1200, 900), juce::Point<int> (1024, 768));
    EXPECT_EQ (small.constrain (300, 200), juce::Point<int> (800, 600));
    EXPECT_EQ (small.constrain (900, 700), juce::Point<int> (900, 700));
}

// The preset bar fills the strip beside "Randomize" up to the part kept free at its right end: the
// buttons side by side, the name between the arrows and wide enough to read at the smallest size.
TEST (EditorLayout, PresetBarFillsTheStripAndLeavesItsEndFree)
{
    // end is presetName's right edge, 90 + 314 = 404 at the default size. The bar starts at 80,
    // where Randomize ends, so it also covers the 10-pixel gap before the name.
    for (auto [w, h, end] : { std::tuple { 1200, 900, 404 }, { 800, 600, 244 }, { 1920, 1080, 692 } })
    {
        const auto b = EditorLayout::compute (w, h);
        const auto bar = EditorLayout::presetBar (b);
        EXPECT_EQ (bar.area, R (80, 0, end - 80, 20)) << w;
        EXPECT_EQ (bar.area.getRight(), b.presetName.getRight());
        EXPECT_LT (bar.area.getRight(), b.keyboardButton.getX());

        const std::vector<std::pair<const char*, R>> parts { { "previous", bar.previousPreset }, { "name", bar.presetName },
                                                             { "next", bar.nextPreset }, { "undo", bar.undo }, { "redo", bar.redo } };

        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_TRUE (bar.area.contains (parts[i].second)) << parts[i].first << " at " << w;
            EXPECT_EQ (parts[i].second.getHeight(), 20) << parts[i].first;

            if (i + 1 < parts.size())
            {
                EXPECT_LE (parts[i].second.getRight(), parts[i + 1].second.getX()) << parts[i].first << " at " << w;
            }
        }

        for (auto* button : { &bar.previousPreset, &bar.nextPreset, &bar.undo, &bar.redo })
            EXPECT_EQ (button->getWidth(), EditorLayout::PresetBar::buttonWidth);

        // At 800x600 the bar is only 244 - 80 = 164 wide, so the four fixed-width buttons must
        // still leave the name at least 70.
        EXPECT_GE (bar.presetName.getWidth(), 70) << w;
        EXPECT_FALSE (bar.area.intersects (b.randomizeButton));
        EXPECT_FALSE (bar.area.intersects (b.diceButton));
    }
}

TEST (EditorLayout, PresetBrowserCoversTheLeftColumnBelowTheStrip)
{
    for (auto [w, h] : { std::pair { 1200, 900 }, { 800, 600 } })
    {
        const auto b = EditorLayout::compute (w, h);
        const auto browser = EditorLayout::presetBrowser (b);
        EXPECT_TRUE (browser.contains (b.waveformDrawing.getUnion (b.tabbedLFO))) << w;
        EXPECT_EQ (browser.getY(), b.presetName.getBottom());
        EXPECT_FALSE (browser.intersects (b.tabbedOsc));
        EXPECT_FALSE (browser.intersects (b.diceButton));
    }
}
