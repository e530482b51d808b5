#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include "editor/panels/LFOComponentParams.h"
#include "style/CustomLookAndFeel.h"

class OstrelSynthAudioProcessor;

/** The LFO panel: tabs "LFO 1" to "LFO 4", each an LFOComponent in its own hue (0, 0.125, 0.25
    and 0.375 turns from the palette), deleted by the tabbed component. Message thread. */
class TabbedLFOComponent : public juce::Component
{
public:
    static constexpr std::array<float, 4> hueOffsets { 0.0f, 0.125f, 0.25f, 0.375f };

    TabbedLFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor& processor,
                        std::array<LFOComponentParams, 4> params);
    ~TabbedLFOComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TabbedComponent& getTabs() noexcept  { return tabs; }

private:
    CustomLookAndFeel lookAndFeel;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedLFOComponent)
};
