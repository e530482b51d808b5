#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/WaveformEditor.h"
#include "style/ComponentUtils.h"

/** The framed "Custom Waveform" panel: the drawing surface and the "Set Custom Wavetable" button
    that hands the drawn cycle to every voice. Message thread. */
class WaveformDrawingComponent : public juce::Component,
                                 public ComponentUtils
{
public:
    explicit WaveformDrawingComponent (OstrelSynthAudioProcessor&);
    ~WaveformDrawingComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The button's and the surface's bounds in a panel of this size (pure). */
    struct Layout { juce::Rectangle<int> button, editor; };
    static Layout layoutFor (int width, int height);

    juce::TextButton& getSetWavetableButton() noexcept  { return setWavetableButton; }
    WaveformEditor& getWaveformEditor() noexcept        { return waveformEditor; }

private:
    juce::TextButton setWavetableButton { "Set Custom Wavetable" };
    WaveformEditor waveformEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDrawingComponent)
};
