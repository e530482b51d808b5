#include "TabbedFilterComponent.h"

#include "core/Constants.h"
#include "editor/panels/FilterComponent.h"
#include "style/TavikColours.h"

TabbedFilterComponent::TabbedFilterComponent (juce::AudioProcessorValueTreeState& tree)
{
    addAndMakeVisible (tabs);
    addMouseListener (&tabs, false);

    tabs.addTab ("Filter 1", TavikColours::juneBud, new FilterComponent (tree), true);

    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        // The tab button owns the switch and deletes it with itself.
        auto* power = new juce::ToggleButton();
        power->setLookAndFeel (&lookAndFeel);
        power->setSize (25, 25);
        tabs.getTabbedButtonBar().getTabButton (i)->setExtraComponent (power, juce::TabBarButton::beforeText);
        powerAttachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, CONST::FILTER1_BYPASS_ID, *power);
    }

    setOpaque (true);
}

TabbedFilterComponent::~TabbedFilterComponent()
{
    // The switches outlive this container's look and feel inside their tab buttons otherwise.
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (auto* power = getPowerSwitch (i))
            power->setLookAndFeel (nullptr);
}

juce::ToggleButton* TabbedFilterComponent::getPowerSwitch (int tab) const
{
    if (auto* button = tabs.getTabbedButtonBar().getTabButton (tab))
        return dynamic_cast<juce::ToggleButton*> (button->getExtraComponent());

    return nullptr;
}

void TabbedFilterComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    g.setColour (TavikColours::charcoal);
    g.drawRect (getLocalBounds(), 1);
}

void TabbedFilterComponent::resized()
{
    tabs.setBounds (getLocalBounds());
    tabs.getTabbedButtonBar().resized();
}
