#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "style/CustomLookAndFeel.h"

/** The frame every tabbed panel group shares: a tab bar at the top over one panel per unit, the
    whole filled with the panel colour and outlined. Tabs may carry a small on/off switch before
    their text. Message thread. */
class TabbedPanel : public juce::Component
{
public:
    TabbedPanel();
    ~TabbedPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TabbedComponent& getTabs() noexcept  { return tabs; }

protected:
    /** Adds a tab showing content (owned by the tabs from now on). */
    void addPanelTab (const juce::String& name, juce::Component* content);

    /** Puts a 25 x 25 switch, owned by the tab from now on, before the text of tab index, and
        returns it. */
    juce::ToggleButton& addTabSwitch (int index);

private:
    CustomLookAndFeel switchLookAndFeel;   // outlives the tabs, which own the switches using it
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedPanel)
};
