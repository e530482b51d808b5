#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small square button of the window's top strip drawn as a glyph rather than a text: a triangle
    pointing to the previous or the next preset, the curved arrow of undo or redo, the keyboard (a
    toggle, lit while the keyboard is shown) or the settings (three sliders). Light on the window's
    green, dimmed when disabled, brighter under the mouse. Message thread. */
class StripButton : public juce::Button
{
public:
    enum class Glyph { previous, next, undo, redo, keyboard, settings };

    StripButton (const juce::String& name, Glyph);

    /** The outline of an arrow glyph in a square of this size (what paintButton fills or strokes). */
    static juce::Path glyphPath (Glyph, juce::Rectangle<float> area);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void paintKeyboardOrSettings (juce::Graphics&, juce::Rectangle<float> bounds) const;

    Glyph glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripButton)
};
