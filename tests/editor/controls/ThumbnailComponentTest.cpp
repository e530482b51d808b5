#include "GuiTestHelpers.h"
#include "editor/controls/ThumbnailComponent.h"
#include "style/CustomLookAndFeel.h"
#include "style/TavikColours.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> sineBuffer (int channels, int samples, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) samples));
    return b;
}

int messagePixels (const juce::Image& image, juce::Colour text)
{
    return countPixelsNear (image, image.getBounds(), text, 30);
}

TEST (ThumbnailComponent, ShowsNoFileLoadedUntilItHasChannels)
{
    ThumbnailComponent thumbnail;
    thumbnail.setSize (200, 100);
    const auto text = thumbnail.findColour (ThumbnailComponent::messageTextColourId);
    ASSERT_EQ (text, TavikColours::mellowApricot);

    const auto empty = paintToImage (thumbnail);
    EXPECT_GT (messagePixels (empty, text), 20);
    EXPECT_TRUE (coloursClose (pixelAt (empty, 10.0f, 50.0f), TavikColours::charcoal.withSaturation (0.05f), 2));
    EXPECT_EQ (empty.getPixelAt (0, 0).getAlpha(), 0);   // rounded corners

    thumbnail.setState (48000.0, sineBuffer (2, 512));
    EXPECT_EQ (messagePixels (paintToImage (thumbnail), text), 0);

    thumbnail.setState (48000.0, juce::AudioBuffer<float>());
    EXPECT_GT (messagePixels (paintToImage (thumbnail), text), 20);
}

TEST (ThumbnailComponent, DrawsTheFirstChannelAcrossThePlot)
{
    ThumbnailComponent thumbnail;
    thumbnail.setSize (400, 120);
    thumbnail.setState (44100.0, sineBuffer (1, 400));
    const auto image = paintToImage (thumbnail);
    const auto wave = TavikColours::juneBud;

    // y(v) = bottom - (v + 1) / 2 * (bottom - top), top 10, bottom 110: the crest at x = 100 is
    // at y = 10, the trough at x = 300 at y = 110, the crossings at 60.
    auto waveNear = [&] (int x, int y) { return countPixelsNear (image, { x - 2, y - 3, 5, 7 }, wave, 40) > 0; };
    EXPECT_TRUE (waveNear (100, 11));
    EXPECT_TRUE (waveNear (300, 108));
    EXPECT_TRUE (waveNear (200, 60));
    EXPECT_FALSE (waveNear (100, 60));
    EXPECT_FALSE (waveNear (300, 30));

    EXPECT_TRUE (coloursClose (pixelAt (image, 1.0f, 60.0f), juce::Colours::black, 10));   // the frame
}

TEST (ThumbnailComponent, ANewBlockRepaintsOnlyTheRowsItsLinesCrossAndLeavesTheWholePicture)
{
    const auto shifted = [] (float amplitude, float phase)
    {
        juce::AudioBuffer<float> b (1, 400);
        for (int i = 0; i < 400; ++i)
            b.setSample (0, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * ((float) i / 100.0f + phase)));
        return b;
    };

    ThumbnailComponent thumbnail;
    thumbnail.setSize (400, 120);
    thumbnail.setVisible (true);   // an invisible component asks for no repaints
    thumbnail.setState (48000.0, shifted (0.2f, 0.0f));
    auto frame = paintToImage (thumbnail);

    // The plot runs from y = 10 to 110: a line of amplitude 0.2 lies within 50..70, one of 0.3
    // within 45..75; with the line's half width and whole pixels, the rows 43..77 at most.
    juce::RectangleList<int> asked;
    thumbnail.setCachedComponentImage (new RepaintRecorder (asked));
    asked.clear();   // setting it repaints the whole component
    thumbnail.setState (48000.0, shifted (0.3f, 0.3f));
    thumbnail.setCachedComponentImage (nullptr);
    const auto area = asked.getBounds();
    EXPECT_EQ (area.getX(), 0);
    EXPECT_EQ (area.getWidth(), 400);
    EXPECT_GE (area.getY(), 43);
    EXPECT_LE (area.getY(), 45);
    EXPECT_GE (area.getBottom(), 75);
    EXPECT_LE (area.getBottom(), 77);

    // Painting only that area over the last frame gives the picture a whole paint would.
    {
        juce::Graphics g (frame);
        g.reduceClipRegion (area);
        thumbnail.paintEntireComponent (g, true);
    }

    ThumbnailComponent fresh;
    fresh.setSize (400, 120);
    fresh.setState (48000.0, shifted (0.3f, 0.3f));
    const auto whole = paintToImage (fresh);
    int differing = 0;

    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            differing += frame.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    // A colour change asks for the whole picture.
    thumbnail.setCachedComponentImage (new RepaintRecorder (asked));
    asked.clear();
    thumbnail.setColour (ThumbnailComponent::waveformColourId, TavikColours::flame);
    EXPECT_TRUE (asked.containsRectangle (thumbnail.getLocalBounds()));
    thumbnail.setCachedComponentImage (nullptr);
}

TEST (ThumbnailComponent, BlocksLongerThanItsWidthKeepEveryPeak)
{
    // 8192 samples on 200 pixels: a single-sample spike must still reach the top of the plot.
    ThumbnailComponent thumbnail;
    thumbnail.setSize (200, 100);
    juce::AudioBuffer<float> block (1, 8192);
    block.clear();
    block.setSample (0, 5001, 1.0f);
    block.setSample (0, 7000, -1.0f);
    thumbnail.setState (48000.0, block);
    const auto image = paintToImage (thumbnail);
    const auto wave = TavikColours::juneBud;

    const int spikeX = 5001 * 200 / 8192, dipX = 7000 * 200 / 8192;
    EXPECT_GT (countPixelsNear (image, { spikeX - 2, 9, 5, 4 }, wave, 40), 0);
    EXPECT_GT (countPixelsNear (image, { dipX - 2, 87, 5, 4 }, wave, 40), 0);
    EXPECT_EQ (countPixelsNear (image, { 20, 9, 60, 30 }, wave, 40), 0);   // silence stays on the middle line
    EXPECT_GT (countPixelsNear (image, { 20, 48, 60, 5 }, wave, 40), 0);
}

TEST (ThumbnailComponent, WildSamplesStayInsideThePlot)
{
    ThumbnailComponent thumbnail;
    thumbnail.setSize (200, 100);

    juce::AudioBuffer<float> wild (1, 64);
    for (int i = 0; i < 64; ++i)
        wild.setSample (0, i, i % 4 == 0 ? 1.0e30f : (i % 4 == 1 ? std::numeric_limits<float>::quiet_NaN()
                                                                  : (i % 4 == 2 ? -std::numeric_limits<float>::infinity() : 0.5f)));
    thumbnail.setState (48000.0, wild);
    const auto image = paintToImage (thumbnail);

    // Nothing of the line above the plot's top (10) beyond its stroke's half width.
    EXPECT_EQ (countPixelsNear (image, { 3, 3, 194, 5 }, TavikColours::juneBud, 40), 0);
    EXPECT_GT (countPixelsNear (image, { 3, 8, 194, 84 }, TavikColours::juneBud, 40), 0);
}

TEST (ThumbnailComponent, CopiesTheBufferIntoItsOwnAllocation)
{
    ThumbnailComponent thumbnail;
    auto first = sineBuffer (2, 512);
    thumbnail.setState (48000.0, first);
    const auto* storage = thumbnail.getBuffer().getReadPointer (0);

    auto second = sineBuffer (2, 512, 0.5f);
    thumbnail.setState (48000.0, second);
    second.clear();

    EXPECT_EQ (thumbnail.getBuffer().getReadPointer (0), storage);   // no reallocation at the editor's 60 Hz
    EXPECT_FLOAT_EQ (thumbnail.getBuffer().getSample (0, 128), 0.5f);
}

TEST (ThumbnailComponent, LookAndFeelChangeReplacesPaletteWithDefaults)
{
    ThumbnailComponent thumbnail;
    CustomLookAndFeel look;
    thumbnail.setLookAndFeel (&look);

    EXPECT_EQ (thumbnail.findColour (ThumbnailComponent::emptyBackgroundColourId), juce::Colours::darkgrey);
    EXPECT_EQ (thumbnail.findColour (ThumbnailComponent::messageTextColourId), juce::Colours::white);
    EXPECT_EQ (thumbnail.findColour (ThumbnailComponent::waveformColourId), juce::Colours::lightblue);

    // A look that does define them is taken at its word.
    CustomLookAndFeel tinted;
    tinted.setColour (ThumbnailComponent::waveformColourId, TavikColours::flame);
    thumbnail.setLookAndFeel (&tinted);
    EXPECT_EQ (thumbnail.findColour (ThumbnailComponent::waveformColourId), TavikColours::flame);

    thumbnail.setLookAndFeel (nullptr);
}
} // namespace
