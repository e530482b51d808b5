#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

#include "style/CustomLookAndFeel.h"

/** The filter panel: one tab, "Filter 1", whose on/off switch sits before its text, showing a
    FilterComponent (deleted by the tabbed component). Message thread. */
class TabbedFilterComponent : public juce::Component
{
public:
    explicit TabbedFilterComponent (juce::AudioProcessorValueTreeState& tree);
    ~TabbedFilterComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TabbedComponent& getTabs() noexcept  { return tabs; }

    /** The tab's on/off switch, attached to the filter's on switch. */
    juce::ToggleButton* getPowerSwitch (int tab) const;

private:
    CustomLookAndFeel lookAndFeel;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 4> powerAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedFilterComponent)
};
