#pragma once

#include "editor/panels/TabbedPanel.h"
#include "editor/panels/AdsrComponentParams.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

class ADSRComponent;

/** The envelope panel group: tabs "Amp Envelope" and "Mod Envelope 1" to "Mod Envelope 3", each
    showing one envelope panel. The envelopes have no on/off switch, so their tabs show none.
    Message thread. */
class TabbedADSRComponent : public TabbedPanel
{
public:
    static constexpr int numEnvelopes = 4;

    TabbedADSRComponent (juce::AudioProcessorValueTreeState&, std::array<AdsrComponentParams, numEnvelopes>);
    ~TabbedADSRComponent() override;

    ADSRComponent& getPanel (int index);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedADSRComponent)
};
