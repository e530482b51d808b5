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

    // Four filled sides rather than drawRect, which outlines the frame as one shape and cuts it
    // against every rectangle of the repainted area: the panel repaints under every live marker
    // and arc on its knobs, many times a second.
    auto frame = getLocalBounds();
    g.fillRect (frame.removeFromTop (1));
    g.fillRect (frame.removeFromBottom (1));
    g.fillRect (frame.removeFromLeft (1));
    g.fillRect (frame.removeFromRight (1));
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
