#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small square button of the preset bar drawn as a glyph: a triangle pointing to the previous
    or the next preset, or the curved arrow of undo or redo. Light on the window's green, dimmed
    when disabled, brighter under the mouse. Message thread. */
class StripButton : public juce::Button
{
public:
    enum class Glyph { previous, next, undo, redo };

    StripButton (const juce::String& name, Glyph);

    /** The glyph's outline in a square of this size (what paintButton fills or strokes). */
    static juce::Path glyphPath (Glyph, juce::Rectangle<float> area);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    Glyph glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripButton)
};
