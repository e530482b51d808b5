#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "editor/panels/TabbedPanel.h"

class FilterComponent;

/** The filter panel group: one tab, "Filter 1", with the filter's on/off switch before its text,
    showing the filter panel. Message thread. */
class TabbedFilterComponent : public TabbedPanel
{
public:
    explicit TabbedFilterComponent (juce::AudioProcessorValueTreeState& tree);
    ~TabbedFilterComponent() override;

    FilterComponent& getPanel();
    juce::ToggleButton& getSwitch();

private:
    // One slot per tab the group could hold; the voices have one filter, so one tab.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 4> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedFilterComponent)
};
