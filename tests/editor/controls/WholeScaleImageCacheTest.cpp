#include "GuiTestHelpers.h"
#include "editor/controls/LabeledSlider.h"
#include "editor/controls/WholeScaleImageCache.h"

#include <gtest/gtest.h>

namespace
{
/** A knob painted at a display scale, as the window paints it when zoomed: through the cache its
    dial keeps, or (plain) with the cache taken away. */
struct ScaledKnob
{
    LabeledSlider knob { "Cutoff" };

    explicit ScaledKnob (bool cached)
    {
        knob.setBounds (0, 0, 80, 100);
        knob.slider.setRange (0.0, 1.0);
        knob.slider.setValue (0.3, juce::dontSendNotification);

        if (! cached)
            knob.slider.setCachedComponentImage (nullptr);
    }

    juce::Image paintAt (float scale)
    {
        const auto w = juce::roundToInt (80 * scale), h = juce::roundToInt (100 * scale);
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paintEntireComponent (g, false);
        return image;
    }

    const WholeScaleImageCache* cache() { return dynamic_cast<const WholeScaleImageCache*> (knob.slider.getCachedComponentImage()); }
};

/** The largest difference of any channel of any pixel. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (auto [u, v] : { std::pair { p.getRed(), q.getRed() }, { p.getGreen(), q.getGreen() },
                                 { p.getBlue(), q.getBlue() }, { p.getAlpha(), q.getAlpha() } })
                largest = juce::jmax (largest, std::abs ((int) u - (int) v));
        }

    return largest;
}

TEST (WholeScaleImageCache, AtWholeScalesTheCachedDialLooksAsTheDialDrawnDirectly)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        ScaledKnob cached (true), plain (false);
        const auto first = cached.paintAt (scale);
        ASSERT_NE (cached.cache(), nullptr);
        EXPECT_EQ (cached.cache()->getImage().getWidth(), juce::roundToInt (cached.knob.slider.getWidth() * scale));

        // Compositing the dial's layers onto an image first rounds a little differently.
        EXPECT_LE (largestDifference (first, plain.paintAt (scale)), 2);
        // Painted again from the image: the same picture.
        EXPECT_EQ (largestDifference (first, cached.paintAt (scale)), 0);
    }
}

TEST (WholeScaleImageCache, APartialRepaintCopiesTheSamePixelsInPlace)
{
    // A live marker repaints a few pixels of the dial: what the cache copies there is the picture's
    // own pixels at the same place, and nothing outside.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        ScaledKnob cached (true);
        const auto whole = cached.paintAt (scale);
        const juce::Rectangle<int> area (13, 17, 21, 9);

        juce::Image part (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (part);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (area);
            cached.knob.paintEntireComponent (g, false);
        }

        const auto physical = (area.toFloat() * scale).toNearestInt();
        int wrong = 0, painted = 0;

        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                const auto inside = physical.contains (x, y);
                wrong += (inside ? part.getPixelAt (x, y) != whole.getPixelAt (x, y) : part.getPixelAt (x, y).getAlpha() != 0) ? 1 : 0;
                painted += inside && part.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
            }

        EXPECT_EQ (wrong, 0);
        EXPECT_GT (painted, physical.getWidth() * physical.getHeight() / 2);   // the area holds some of the dial
    }
}

TEST (WholeScaleImageCache, ANewValueRedrawsTheDial)
{
    ScaledKnob cached (true), plain (false);
    const auto before = cached.paintAt (2.0f);

    for (auto* k : { &cached, &plain })
        k->knob.slider.setValue (0.9, juce::dontSendNotification);

    const auto after = cached.paintAt (2.0f);
    EXPECT_GT (largestDifference (before, after), 100);
    EXPECT_LE (largestDifference (after, plain.paintAt (2.0f)), 2);
}

TEST (WholeScaleImageCache, AtFractionalScalesTheDialIsDrawnDirectlyAndNothingIsHeld)
{
    for (const float scale : { 0.75f, 1.25f, 1.5f })
    {
        SCOPED_TRACE (scale);
        ScaledKnob cached (true), plain (false);
        cached.paintAt (2.0f);   // an image held from a whole scale is let go
        EXPECT_EQ (largestDifference (cached.paintAt (scale), plain.paintAt (scale)), 0);
        EXPECT_TRUE (cached.cache()->getImage().isNull());
    }

    EXPECT_TRUE (WholeScaleImageCache::isWhole (3.0f));
    EXPECT_FALSE (WholeScaleImageCache::isWhole (2.5f));
    EXPECT_FALSE (WholeScaleImageCache::isWhole (0.0f));
}
} // namespace
