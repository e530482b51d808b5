#include "editor/panels/TabbedPanel.h"
#include "style/TavikColours.h"

TabbedPanel::TabbedPanel()
{
    // Its paint covers it: what lies beneath is not drawn for it (a third of a frame's pixels).
    setOpaque (true);
    addAndMakeVisible (tabs);
}

TabbedPanel::~TabbedPanel() = default;

void TabbedPanel::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    g.setColour (TavikColours::charcoal);
    g.drawRect (getLocalBounds(), 1);
}

void TabbedPanel::resized()
{
    tabs.setBounds (getLocalBounds());
    tabs.getTabbedButtonBar().resized();
}

void TabbedPanel::addPanelTab (const juce::String& name, juce::Component* content)
{
    tabs.addTab (name, TavikColours::juneBud, content, true);
}

juce::ToggleButton& TabbedPanel::addTabSwitch (int index)
{
    auto* toggle = new juce::ToggleButton();
    toggle->setLookAndFeel (&switchLookAndFeel);
    toggle->setSize (25, 25);
    tabs.getTabbedButtonBar().getTabButton (index)->setExtraComponent (toggle, juce::TabBarButton::beforeText);
    return *toggle;
}
