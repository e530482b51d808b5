#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/panels/AdsrComponentParams.h"
#include "editor/panels/EnvelopeEditor.h"
#include "editor/controls/LabeledSlider.h"
#include "style/ComponentUtils.h"
#include "style/CustomLookAndFeel.h"

#include <memory>

/** One envelope's panel: the "Attack", "Decay", "Sustain" and "Release" knobs in a frame titled
    "ADSR" over the envelope drawing, whose handles set the same four parameters. Message thread. */
class ADSRComponent : public juce::Component,
                      private ComponentUtils
{
public:
    ADSRComponent (juce::AudioProcessorValueTreeState&, AdsrComponentParams);
    ~ADSRComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    EnvelopeEditor& getEnvelopeEditor() noexcept  { return envelopeEditor; }
    LabeledSlider& getKnob (int index) noexcept;   // 0 attack .. 3 release

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    CustomLookAndFeel panelLookAndFeel;
    LabeledSlider attack { "Attack" }, decay { "Decay" }, sustain { "Sustain" }, release { "Release" };
    juce::Rectangle<int> frame;
    EnvelopeEditor envelopeEditor;
    std::unique_ptr<Attachment> attackAttachment, decayAttachment, sustainAttachment, releaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRComponent)
};
