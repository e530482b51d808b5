#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/controls/ThumbnailGeometry.h"

#include <vector>

/** A read-only picture of an audio buffer's first channel: a line over a violet fill, or
    "No File Loaded" while it holds no channels. It keeps the picture between buffers and a new
    buffer repaints only the rows where the old line or the new one lies: above them the picture is
    plain background, below them plain fade. Message thread only. */
class ThumbnailComponent : public juce::Component
{
public:
    enum ColourIds
    {
        emptyBackgroundColourId = 0x6000000,
        messageTextColourId     = 0x6000002,
        waveformColourId        = 0x6000004
    };

    ThumbnailComponent();
    ~ThumbnailComponent() override;

    /** Copies `buffer` (keeping this component's allocation where it can) and repaints what the
        new line changes. The sample rate does not change the drawing. */
    void setState (double sampleRate, const juce::AudioBuffer<float>& buffer);

    /** The buffer last handed over. */
    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }

    void lookAndFeelChanged() override;
    void colourChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The picture's size, at `scale` physical pixels per pixel. */
    juce::Rectangle<int> pictureBoundsFor (float scale) const;

    /** Makes `picture` for `scale` physical pixels per pixel, with the fade's colour per row. */
    void makePicture (float scale);

    /** The columns of the buffer's line across `picture`. */
    void layOutColumns();

    /** Draws the picture's rows firstRow..endRow - 1: the background, the fade under the line, the
        line over both and the black frame round them. */
    void drawRows (int firstRow, int endRow);

    static constexpr float halfLineWidth = 1.0f;   // the line is 2 pixels thick
    static constexpr float frameWidth = 2.5f;

    juce::AudioBuffer<float> buffer;
    std::vector<ThumbnailGeometry::Span> spans;
    ThumbnailGeometry::Columns columns;
    juce::Image picture;
    std::vector<juce::PixelRGB> fadeRows, lineOverFade;   // one colour per row of the picture
    float pictureScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbnailComponent)
};
