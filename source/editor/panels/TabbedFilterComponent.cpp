/*
 * Builds the single-tab filter group: a FilterComponent tab whose on/off switch is tied to the
 * filter-1 bypass parameter, with getters for the panel and the switch.
 */
#include "editor/panels/TabbedFilterComponent.h"

#include "core/Constants.h"
#include "editor/panels/FilterComponent.h"

TabbedFilterComponent::TabbedFilterComponent (juce::AudioProcessorValueTreeState& tree)
{
    addPanelTab ("Filter 1", new FilterComponent (tree));
    // This must follow addPanelTab, since addTabSwitch looks up tab 0's button; the attachment
    // keeps the switch and the parameter in step.
    switchAttachments[0] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, CONST::FILTER1_BYPASS_ID, addTabSwitch (0));
    setOpaque (true);
}

TabbedFilterComponent::~TabbedFilterComponent() = default;

FilterComponent& TabbedFilterComponent::getPanel()
{
    return *dynamic_cast<FilterComponent*> (getTabs().getTabContentComponent (0));
}

juce::ToggleButton& TabbedFilterComponent::getSwitch()
{
    // The switch is tab 0's extra component, put there by addTabSwitch.
    return *dynamic_cast<juce::ToggleButton*> (getTabs().getTabbedButtonBar().getTabButton (0)->getExtraComponent());
}
