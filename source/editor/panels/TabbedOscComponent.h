#pragma once

#include "editor/panels/TabbedPanel.h"
#include "editor/panels/OscComponentParams.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>
#include <vector>

class OstrelSynthAudioProcessor;
class OscComponent;

/** The oscillator panel group: tabs "Oscillator 1" to "Oscillator 4", each with a switch for that
    oscillator's on/off parameter before its text, and an oscillator panel. Message thread. */
class TabbedOscComponent : public TabbedPanel
{
public:
    static constexpr int numOscillators = 4;

    TabbedOscComponent (OstrelSynthAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TabbedOscComponent() override;

    OscComponent& getPanel (int index);
    juce::ToggleButton& getSwitch (int index);

private:
    std::vector<OscComponentParams> records;
    std::array<OscComponent*, numOscillators> panels {};   // owned by the tabs; asked for at every refresh
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numOscillators> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedOscComponent)
};
