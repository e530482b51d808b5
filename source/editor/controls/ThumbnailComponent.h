#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/controls/ThumbnailGeometry.h"

#include <vector>

/** A read-only picture of an audio buffer's first channel: a line over a violet fill, or
    "No File Loaded" while it holds no channels. Message thread only. */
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

    /** Copies `buffer` (keeping this component's allocation where it can) and repaints. The sample
        rate does not change the drawing. */
    void setState (double sampleRate, juce::AudioBuffer<float> buffer);

    /** The buffer last handed over. */
    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** Draws the line and the fade under it into `picture`, `scale` physical pixels per pixel. */
    void drawPicture (float scale);

    static constexpr float halfLineWidth = 1.0f;   // the line is 2 pixels thick

    juce::AudioBuffer<float> buffer;
    std::vector<ThumbnailGeometry::Span> spans;
    juce::Image picture;
    std::vector<juce::PixelRGB> fadeRows;
    std::vector<int> fadeStarts;
    std::vector<float> lineTops, lineBottoms;
    float pictureScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbnailComponent)
};
