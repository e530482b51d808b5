#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/AnimatedToggleSlider.h"
#include "editor/controls/LabeledSlider.h"
#include "editor/panels/LFOComponentParams.h"
#include "style/ComponentUtils.h"
#include "style/CustomLookAndFeel.h"

class OstrelSynthAudioProcessor;

/** One LFO's panel: the waveform chooser above a drawing of one cycle scaled by the depth, the
    unipolar/bipolar switch with its "Polarity" caption, and the "Frequency", "Depth" and "Phase"
    knobs, all turned in hue by the tab's offset. The frequency knob's right-click menu shows its
    value as a frequency or as the length of one cycle. Message thread. */
class LFOComponent : public juce::Component,
                     public ComponentUtils
{
public:
    LFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor& processor, double sampleRate,
                  LFOComponentParams params, float hue);
    ~LFOComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The frequency knob shows and reads hertz ("1 Hz "). */
    void setSliderToHz();
    /** The frequency knob shows and reads the cycle length ("500 ms ", "2.00 s "); the parameter
        stays a frequency. */
    void setSliderToMs();

    /** The drawn cycle of the chosen waveform, scaled by the depth. */
    void drawLFO (juce::Graphics&);

    /** The controls, reachable for tests and for the editor's snapshots. */
    LabeledSlider& getFrequencyKnob() noexcept            { return frequencyKnob; }
    LabeledSlider& getDepthKnob() noexcept                { return depthKnob; }
    juce::ComboBox& getWaveChooser() noexcept             { return waveChooser; }
    AnimatedToggleSlider& getPolaritySwitch() noexcept    { return polaritySwitch; }
    juce::Rectangle<int> getDrawingArea() const noexcept  { return drawingArea; }

private:
    void updatePolarityText();

    int waveIndex = 0;
    LFOComponentParams params;
    CustomLookAndFeel lookAndFeel;
    juce::Rectangle<int> captionArea, drawingArea;
    bool titled = true;   // a low panel gives the frame's title band to the knobs
    float hue;
    juce::RangedAudioParameter* depthParameter = nullptr;
    juce::RangedAudioParameter* polarityParameter = nullptr;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    LabeledSlider frequencyKnob { "Frequency" };
    std::unique_ptr<SliderAttachment> frequencyAttachment;
    LabeledSlider depthKnob { "Depth" };
    std::unique_ptr<SliderAttachment> depthAttachment;
    LabeledSlider phaseKnob { "Phase" };
    std::unique_ptr<SliderAttachment> phaseAttachment;

    juce::ComboBox waveChooser;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> waveAttachment;

    AnimatedToggleSlider polaritySwitch;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> polarityAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOComponent)
};
