#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include "editor/panels/LFOComponentParams.h"
#include "editor/panels/TabbedPanel.h"

class LFOComponent;
class OstrelSynthAudioProcessor;

/** The LFO panel group: tabs "LFO 1" to "LFO 4", each showing one LFO panel, tab and panel turned
    in hue by 0, 0.125, 0.25 and 0.375 so that the four LFOs are told apart at a glance. The LFOs
    have no on/off switch, so their tabs show none. Message thread. */
class TabbedLFOComponent : public TabbedPanel
{
public:
    static constexpr int numLFOs = 4;
    static constexpr std::array<float, numLFOs> hueOffsets { 0.0f, 0.125f, 0.25f, 0.375f };

    TabbedLFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor& processor,
                        std::array<LFOComponentParams, numLFOs> params);
    ~TabbedLFOComponent() override;

    LFOComponent& getPanel (int index);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedLFOComponent)
};
