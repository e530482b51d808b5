/*
 * Builds the envelope tab group, one ADSRComponent per parameter record, each tab titled by the
 * fixed name at the same position, and returns panels by tab index.
 */
#include "editor/panels/TabbedADSRComponent.h"
#include "editor/panels/ADSRComponent.h"

TabbedADSRComponent::TabbedADSRComponent (juce::AudioProcessorValueTreeState& tree, std::array<AdsrComponentParams, numEnvelopes> records)
{
    const std::array<const char*, numEnvelopes> names { "Amp Envelope", "Mod Envelope 1", "Mod Envelope 2", "Mod Envelope 3" };

    for (size_t i = 0; i < records.size(); ++i)
        addPanelTab (names[i], new ADSRComponent (tree, records[i]));
}

TabbedADSRComponent::~TabbedADSRComponent() = default;

ADSRComponent& TabbedADSRComponent::getPanel (int index)
{
    // Every tab's content is an ADSRComponent, which the tabs own; index counts tabs from 0 in the
    // order they were added.
    return *dynamic_cast<ADSRComponent*> (getTabs().getTabContentComponent (index));
}
