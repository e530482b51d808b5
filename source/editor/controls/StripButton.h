#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small square button of the window's top strip showing a drawn glyph instead of a text: the
    keyboard (a toggle, lit while the keyboard is shown) or the settings (three sliders). Message
    thread. */
class StripButton : public juce::Button
{
public:
    enum class Glyph { keyboard, settings };

    StripButton (const juce::String& name, Glyph);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    Glyph glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripButton)
};
