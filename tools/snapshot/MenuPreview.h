#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A popup menu as the look and feel draws it, painted in place: a real menu needs a window of
    its own, which a snapshot does not have. */
class MenuPreview : public juce::Component
{
public:
    MenuPreview();
    void paint (juce::Graphics&) override;

    /** The height the items need. */
    int getIdealHeight();

private:
    struct Item { juce::String text; bool separator, ticked, highlighted, active; };
    std::vector<Item> items;
};
