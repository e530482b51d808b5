/*
 * Builds and draws the browser's form for saving, renaming and deleting presets: four labelled
 * text fields above a pair of buttons, or, when deleting, a question where the fields would be.
 * show() sets the mode, fills the fields from a PresetInfo, then lays the form out and repaints
 * it. getInfo() reads the fields back trimmed, with the tags split at commas. Return in any field
 * and the confirm button both run onConfirm, while Escape and Cancel run onCancel, so the owner
 * decides what each does. paint() and resized() step through the same rows from the top, which
 * keeps each drawn label beside its field.
 */
#include "editor/PresetSaveForm.h"
#include "style/TavikColours.h"

namespace
{
// Shared by paint and resized, which must step the same rows so each label lines up with the field
// placed beside it.
constexpr int rowHeight = 22, labelWidth = 80, gap = 6;
// In the same order as the four fields in the constructor's loop: entry k both builds field k's
// component ID and is drawn as its label, so "Category" gives the ID "categoryField".
const char* const labels[] { "Name", "Category", "Description", "Tags" };
} // namespace

PresetSaveForm::PresetSaveForm()
{
    int index = 0;

    for (auto* field : { &nameField, &categoryField, &descriptionField, &tagsField })
    {
        addAndMakeVisible (field);
        field->setComponentID (juce::String (labels[index++]).toLowerCase() + "Field");
        field->setFont (juce::Font (14.0f));
        field->setIndents (6, 3);
        // The callbacks are checked on each key press, so either may be left empty or set after
        // construction.
        field->onReturnKey = [this] { if (onConfirm) onConfirm(); };
        field->onEscapeKey = [this] { if (onCancel) onCancel(); };
    }

    // Name and category are capped at 64 characters; description and tags have no limit here.
    nameField.setInputRestrictions (64);
    categoryField.setInputRestrictions (64);
    tagsField.setTextToShowWhenEmpty ("warm, slow", TavikColours::alabaster.withAlpha (0.5f));

    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);
    confirmButton.setComponentID ("confirmButton");
    cancelButton.setComponentID ("cancelButton");
    confirmButton.onClick = [this] { if (onConfirm) onConfirm(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
}

void PresetSaveForm::show (Mode newMode, const PresetInfo& info)
{
    mode = newMode;
    error.clear();
    // Passing false fills the fields without sending a text-change notification.
    nameField.setText (info.name, false);
    categoryField.setText (info.category, false);
    descriptionField.setText (info.description, false);
    // Tags are joined with ", " and getInfo splits them at commas and trims them, so {"warm",
    // "slow"} becomes "warm, slow" and comes back as the same two tags.
    tagsField.setText (info.tags.joinIntoString (", "), false);

    // In delete mode the fields are still filled but hidden, and the question quotes the preset's
    // name.
    const auto asking = mode == Mode::confirmDelete;
    title = mode == Mode::saveAs ? "Save As" : mode == Mode::rename ? "Rename" : "Delete";
    question = asking ? "Delete the preset " + info.name.quoted() + "? Its file is removed from the user folder." : juce::String();
    confirmButton.setButtonText (mode == Mode::saveAs ? "Save" : mode == Mode::rename ? "Rename" : "Delete");

    for (auto* field : { &nameField, &categoryField, &descriptionField, &tagsField })
        field->setVisible (! asking);

    setVisible (true);
    // Called directly because the size may stay the same while the rows still depend on the mode
    // just set.
    resized();
    repaint();

    // Focus is taken only when the form is on screen, and the whole name is selected so typing
    // replaces it.
    if (! asking && isShowing())
    {
        nameField.grabKeyboardFocus();
        nameField.selectAll();
    }
}

PresetInfo PresetSaveForm::getInfo() const
{
    PresetInfo info;
    info.name = nameField.getText().trim();
    info.category = categoryField.getText().trim();
    info.description = descriptionField.getText().trim();
    // Splits at commas with no quote characters; the trim and removeEmptyStrings then drop blanks,
    // so "warm, , slow," gives {"warm", "slow"}.
    info.tags.addTokens (tagsField.getText(), ",", "");
    info.tags.trim();
    info.tags.removeEmptyStrings();
    return info;
}

void PresetSaveForm::setError (const juce::String& message)
{
    error = message;
    repaint();
}

void PresetSaveForm::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (TavikColours::charcoal);
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (TavikColours::pistachio);
    g.drawRoundedRectangle (area, 8.0f, 1.5f);

    auto inner = getLocalBounds().reduced (12, 8);
    g.setColour (TavikColours::ivory);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (title, inner.removeFromTop (rowHeight), juce::Justification::centredLeft);

    g.setFont (juce::Font (13.0f));

    if (mode == Mode::confirmDelete)
    {
        // The question gets two rows and wraps to at most three lines.
        g.drawFittedText (question, inner.removeFromTop (rowHeight * 2), juce::Justification::centredLeft, 3);
    }
    else
    {
        for (auto* label : labels)
        {
            // Each row has half a gap above it, the same step resized uses, so the labels sit
            // beside their fields.
            inner.removeFromTop (gap / 2);
            g.drawText (label, inner.removeFromTop (rowHeight).removeFromLeft (labelWidth), juce::Justification::centredLeft);
        }
    }

    if (error.isNotEmpty())
    {
        g.setColour (TavikColours::mellowApricot);
        // The area starts from the bottom two rows plus a gap (50 px) and keeps their top 28 px,
        // so the message sits just above the 22 px button row.
        g.drawFittedText (error, getLocalBounds().reduced (12, 8).removeFromBottom (rowHeight * 2 + gap).removeFromTop (rowHeight + gap),
                          juce::Justification::centredLeft, 2);
    }
}

void PresetSaveForm::resized()
{
    auto inner = getLocalBounds().reduced (12, 8);
    inner.removeFromTop (rowHeight);

    if (mode == Mode::confirmDelete)
        inner.removeFromTop (rowHeight * 2);
    else
        for (auto* field : { &nameField, &categoryField, &descriptionField, &tagsField })
        {
            inner.removeFromTop (gap / 2);
            // Each field starts after the 80 px label column that paint draws text into.
            field->setBounds (inner.removeFromTop (rowHeight).withTrimmedLeft (labelWidth));
        }

    // The buttons are placed from the bottom right in every mode: Cancel at the far right, then
    // the confirm button one gap to its left.
    auto buttons = getLocalBounds().reduced (12, 8).removeFromBottom (rowHeight);
    cancelButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (gap);
    confirmButton.setBounds (buttons.removeFromRight (80));
}
