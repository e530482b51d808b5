/*
 * Builds the preset bar's five buttons and wires them to the processor. The arrows ask the
 * catalogue's model for the next visible preset and load it through PresetActions. Undo and redo
 * act on the processor's edit history, and a click on the name is passed out through
 * onNameClicked. The bar listens to the history's change broadcaster, so any edit, wherever it was
 * made, re-enables the buttons and renews their tooltips and the name.
 */
#include "editor/PresetBar.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/PresetActions.h"
#include "presets/PresetCatalogue.h"

PresetBar::PresetBar (OstrelSynthAudioProcessor& p) : presetNameButton (p), processor (p)
{
    // The bar itself takes no clicks, but its buttons do, so clicks in the gaps between them reach
    // whatever lies below.
    setInterceptsMouseClicks (false, true);

    for (auto [part, id] : std::initializer_list<std::pair<juce::Component*, const char*>> {
             { &previousPresetButton, "previousPresetButton" }, { &presetNameButton, "presetNameButton" },
             { &nextPresetButton, "nextPresetButton" }, { &undoButton, "undoButton" }, { &redoButton, "redoButton" } })
    {
        part->setComponentID (id);
        addAndMakeVisible (part);
    }

    previousPresetButton.setTooltip ("Previous preset");
    nextPresetButton.setTooltip ("Next preset");
    previousPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };
    presetNameButton.onClick = [this] { if (onNameClicked) onNameClicked(); };
    // The refresh runs at once after the step; the change listener calls it again whenever the
    // history broadcasts.
    undoButton.onClick = [this] { processor.getEditHistory().undo(); refreshHistory(); };
    redoButton.onClick = [this] { processor.getEditHistory().redo(); refreshHistory(); };

    processor.getEditHistory().changed.addChangeListener (this);
    refreshHistory();
}

PresetBar::~PresetBar()
{
    processor.getEditHistory().changed.removeChangeListener (this);
}

void PresetBar::setLayout (const EditorLayout::PresetBar& bar)
{
    setBounds (bar.area);
    const auto origin = bar.area.getPosition();
    // The layout gives window coordinates; subtracting the bar's origin makes them relative to the
    // bar, which is the buttons' parent.
    previousPresetButton.setBounds (bar.previousPreset - origin);
    presetNameButton.setBounds (bar.presetName - origin);
    nextPresetButton.setBounds (bar.nextPreset - origin);
    undoButton.setBounds (bar.undo - origin);
    redoButton.setBounds (bar.redo - origin);
}

void PresetBar::stepPreset (int delta)
{
    auto& catalogue = processor.getPresetCatalogue();
    // step starts from the current preset's key and works in the browser's filter. A negative
    // index means there is nothing to step to; a load error is not shown here.
    const auto index = catalogue.model.step (PresetActions::currentKey (processor), delta);

    if (index >= 0)
        PresetActions::load (processor, catalogue.model.getPreset (index));

    // The name is refreshed whether or not a preset was loaded.
    presetNameButton.refresh();
}

void PresetBar::refreshHistory()
{
    const auto& history = processor.getEditHistory();
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
    undoButton.setTooltip (history.canUndo() ? "Undo " + history.getUndoName() : juce::String ("Nothing to undo"));
    redoButton.setTooltip (history.canRedo() ? "Redo " + history.getRedoName() : juce::String ("Nothing to redo"));
    presetNameButton.refresh();
}
