#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OstrelSynthAudioProcessor;

/** The name of the preset the sound came from, with " *" once the sound has changed since
    ("Warm Pad *"); nothing when the sound came from no preset. Asks the processor four times a
    second and repaints only when the text changes. Message thread. */
class PresetNameLabel : public juce::Component,
                        public juce::SettableTooltipClient,
                        private juce::Timer
{
public:
    explicit PresetNameLabel (OstrelSynthAudioProcessor&);
    ~PresetNameLabel() override;

    void paint (juce::Graphics&) override;

    /** Reads the name again now (the timer does it on its own). */
    void refresh();

    const juce::String& getShownText() const noexcept  { return shown; }

private:
    void timerCallback() override  { refresh(); }

    OstrelSynthAudioProcessor& processor;
    juce::String shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameLabel)
};
