#pragma once

#include "presets/PresetFormat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The browser's small form for "Save As" and "Rename" (name, category, description, tags) and for
    the question "Delete" asks first. It shows inside the browser, over its list; the browser says
    what happens on confirm. Message thread. */
class PresetSaveForm : public juce::Component
{
public:
    enum class Mode { saveAs, rename, confirmDelete };

    PresetSaveForm();

    /** Shows the form in a mode, filled with a preset's description (the name only is used to ask
        before deleting). */
    void show (Mode, const PresetInfo&);

    Mode getMode() const noexcept  { return mode; }

    /** What the fields say now. */
    PresetInfo getInfo() const;

    /** Shows why the last confirm failed, in the form. */
    void setError (const juce::String&);

    /** Run by the confirm button (and Return in a field); the browser hides the form when it worked. */
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextEditor nameField, categoryField, descriptionField, tagsField;
    juce::TextButton confirmButton, cancelButton { "Cancel" };

private:
    Mode mode = Mode::saveAs;
    juce::String title, question, error;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSaveForm)
};
