/*
 * Builds the oscillator tab group in three passes: parameter records, then panels and tabs, then
 * switches tied to each oscillator's bypass parameter. Raw panel pointers are kept so getPanel
 * needs no cast.
 */
#include "editor/panels/TabbedOscComponent.h"
#include "editor/panels/OscComponent.h"

TabbedOscComponent::TabbedOscComponent (OstrelSynthAudioProcessor& processor, juce::AudioProcessorValueTreeState& tree)
{
    // All records exist before any panel is built from one, so the vector does not grow after
    // that.
    for (int i = 0; i < numOscillators; ++i)
        records.push_back (OscComponentParams::forOscillator (i));

    for (int i = 0; i < numOscillators; ++i)
    {
        panels[(size_t) i] = new OscComponent (processor, tree, records[(size_t) i]);
        addPanelTab ("Oscillator " + juce::String (i + 1), panels[(size_t) i]);
    }

    // Switches come after every tab exists, since addTabSwitch looks up tab i's button.
    for (int i = 0; i < numOscillators; ++i)
    {
        switchAttachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, records[(size_t) i].bypassId, addTabSwitch (i));
    }

    setOpaque (true);
}

TabbedOscComponent::~TabbedOscComponent() = default;

OscComponent& TabbedOscComponent::getPanel (int index)
{
    jassert (juce::isPositiveAndBelow (index, numOscillators));
    return *panels[(size_t) index];
}

juce::ToggleButton& TabbedOscComponent::getSwitch (int index)
{
    return *dynamic_cast<juce::ToggleButton*> (getTabs().getTabbedButtonBar().getTabButton (index)->getExtraComponent());
}
