#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OstrelSynthAudioProcessor;

/** The preset bar's name button: the name of the preset the sound came from, with " *" once the
    sound has changed since ("Warm Pad *"), "No preset" when it came from none, and a note when the
    sound names a wave this machine's folder lacks. Clicking it opens the preset browser. Asks the
    processor four times a second and repaints only when what it shows changes. Message thread. */
class PresetNameLabel : public juce::Button,
                        private juce::Timer
{
public:
    explicit PresetNameLabel (OstrelSynthAudioProcessor&);
    ~PresetNameLabel() override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    /** Reads the name again now (the timer does it on its own). */
    void refresh();

    const juce::String& getShownText() const noexcept  { return shown; }

    /** The file name of a wave the sound names that the folder lacks, or nothing. */
    const juce::String& getMissingWave() const noexcept  { return missingWave; }

    /** True while the browser is open (drawn pressed). */
    void setBrowserOpen (bool);

private:
    void timerCallback() override  { refresh(); }

    OstrelSynthAudioProcessor& processor;
    juce::String shown, missingWave;
    bool browserOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameLabel)
};
