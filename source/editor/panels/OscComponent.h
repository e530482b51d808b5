#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/panels/OscComponentParams.h"
#include "editor/controls/LabeledSlider.h"
#include "editor/controls/ThumbnailComponent.h"
#include "style/ComponentUtils.h"
#include "style/CustomLookAndFeel.h"

#include <memory>

class OstrelSynthAudioProcessor;
class WaveTableSet;

/** One oscillator's panel: the wave chooser (one submenu per subfolder of the wave library, then
    "Custom") with a thumbnail of the cycle the oscillator plays, the "Mix" knobs (gain, pan, fine
    and coarse tuning) and the "Unison" knobs (voices, detune, spread).

    refresh() shows the live modulation of the fine-tuning and pan knobs from the last sounding
    voice (through the voices' thread-safe display query) and follows the drawn cycle and a wave
    the folder lacks; the window's refresh clock runs it, often while sound plays and seldom while
    it is silent, so the panel keeps no timer of its own. A new wave choice shows at once. It
    repaints only what changed. Message thread. */
class OscComponent : public juce::Component,
                     private ComponentUtils
{
public:
    OscComponent (OstrelSynthAudioProcessor&, juce::AudioProcessorValueTreeState&, OscComponentParams);
    ~OscComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** One refresh of the modulation arcs and the wave thumbnail (what the window's clock runs). */
    void refresh();

    juce::ComboBox& getWaveChooser() noexcept           { return waveChooser; }
    LabeledSlider& getKnob (const juce::String& caption);
    const juce::AudioBuffer<float>& getShownCycle() const noexcept  { return shownCycle; }

private:
    void paintOverChildren (juce::Graphics&) override;
    void refreshModulation();
    void refreshThumbnail();
    void refreshMissingWave();
    void attach (LabeledSlider&, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>&,
                 const juce::String& parameterId, const juce::String& tooltip);

    CustomLookAndFeel thumbnailLookAndFeel;
    OstrelSynthAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    const OscComponentParams params;
    juce::Rectangle<int> waveFrame, unisonFrame, mixFrame;
    juce::AudioParameterChoice* waveParameter = nullptr;
    juce::RangedAudioParameter* fineParameter = nullptr;
    juce::RangedAudioParameter* panParameter = nullptr;

    juce::String missingWavePath;   // a wave the restored sound names that the folder lacks

    juce::ComboBox waveChooser;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> waveChooserAttachment;

    LabeledSlider fine { "Fine" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> fineAttachment;
    LabeledSlider semi { "Semi" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> semiAttachment;
    LabeledSlider gain { "Gain" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> gainAttachment;
    LabeledSlider pan { "Pan" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> panAttachment;
    LabeledSlider voices { "Voices" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> voicesAttachment;
    LabeledSlider detune { "Detune" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> detuneAttachment;
    LabeledSlider spread { "Spread" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> spreadAttachment;

    ThumbnailComponent thumbnail;

    // What the thumbnail shows now: the choice, and for "Custom" the drawn cycle's tables (held, so
    // that a new drawing can never be mistaken for the old one at the same address).
    int shownChoice = -1;
    std::shared_ptr<const WaveTableSet> shownCustomTables;
    juce::AudioBuffer<float> shownCycle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscComponent)
};
