#pragma once

#include "editor/EditorLayout.h"
#include "editor/controls/PresetNameLabel.h"
#include "editor/controls/StripButton.h"

#include <functional>

class OstrelSynthAudioProcessor;

/** The preset bar in the strip beside "Randomize": the buttons that step to the previous and the
    next preset of the browser's filter (wrapping round), the name of the preset (which opens the
    browser), and undo and redo, whose tooltips name the step they would undo or redo. Undo and redo
    follow the processor's history, so they work whether or not the window has keyboard focus.
    Message thread. */
class PresetBar : public juce::Component,
                  private juce::ChangeListener
{
public:
    explicit PresetBar (OstrelSynthAudioProcessor&);
    ~PresetBar() override;

    /** Places the bar and its buttons where the layout says (window coordinates). */
    void setLayout (const EditorLayout::PresetBar&);

    /** Steps to the preset before (-1) or after (+1) the current one in the browser's filter. */
    void stepPreset (int delta);

    /** Run when the name is clicked. */
    std::function<void()> onNameClicked;

    StripButton previousPresetButton { "Previous preset", StripButton::Glyph::previous };
    PresetNameLabel presetNameButton;
    StripButton nextPresetButton { "Next preset", StripButton::Glyph::next };
    StripButton undoButton { "Undo", StripButton::Glyph::undo };
    StripButton redoButton { "Redo", StripButton::Glyph::redo };

    /** Reads the history's state into the undo and redo buttons (done whenever it changes). */
    void refreshHistory();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override  { refreshHistory(); }

    OstrelSynthAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
