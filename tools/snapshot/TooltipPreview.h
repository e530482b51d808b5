#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A tooltip as the look and feel draws it, painted in place where the look and feel puts it:
    at the bottom-left of its area. */
class TooltipPreview : public juce::Component
{
public:
    explicit TooltipPreview (juce::String text);
    void paint (juce::Graphics&) override;

    /** Where the look and feel places this tip within `area`. */
    juce::Rectangle<int> boundsWithin (juce::Rectangle<int> area);

    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;
};
