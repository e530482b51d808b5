#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "style/ComponentUtils.h"

/** The frame of a panel whose contents are still to come: the panel colour and its titled frame,
    so that the window's layout is complete. Message thread. */
class PanelPlaceholder : public juce::Component,
                         private ComponentUtils
{
public:
    explicit PanelPlaceholder (const juce::String& title);

    void paint (juce::Graphics&) override;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelPlaceholder)
};
