#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/controls/LabeledSlider.h"
#include "editor/panels/FilterPanelGeometry.h"
#include "editor/panels/FilterResponse.h"

/** The filter's panel: its own frame titled "Filter", the response display in the left third with
    a small "Drive" knob in the display's empty top-right corner, and the "Resonance" and "Cutoff"
    knobs. The display draws what the voices' filter does at the current cutoff, resonance and drive
    and the processor's sample rate; it is recomputed only when one of these or the size changed.
    A slow timer notices a new sample rate (another audio device), which no knob reports.
    Message thread. */
class FilterComponent : public juce::Component,
                        private juce::Timer
{
public:
    explicit FilterComponent (juce::AudioProcessorValueTreeState& tree);
    ~FilterComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    LabeledSlider& getCutoffKnob() noexcept      { return cutoffKnob; }
    LabeledSlider& getResonanceKnob() noexcept   { return resonanceKnob; }
    LabeledSlider& getDriveKnob() noexcept       { return driveKnob; }

    /** The response the display shows now (updated at paint). */
    const FilterResponse& getResponse() const noexcept  { return response; }

    /** How often the display's response has been computed: it must not be at every paint. */
    int getResponseComputations() const noexcept  { return responseComputations; }

private:
    void timerCallback() override;
    FilterResponse::Settings currentSettings() const;
    void updateCurve();
    void drawFrame (juce::Graphics&) const;

    juce::AudioProcessorValueTreeState& tree;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    LabeledSlider cutoffKnob { "Cutoff" };
    std::unique_ptr<SliderAttachment> cutoffAttachment;
    LabeledSlider resonanceKnob { "Resonance" };
    std::unique_ptr<SliderAttachment> resonanceAttachment;
    LabeledSlider driveKnob { "Drive" };
    std::unique_ptr<SliderAttachment> driveAttachment;

    FilterPanelGeometry::Layout layout;
    FilterResponse response;
    juce::Path curve, curveFill;
    bool curveStale = true;
    int responseComputations = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};
