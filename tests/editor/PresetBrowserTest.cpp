/*
 * Drives the preset bar and browser of an editor built off screen, against a processor whose
 * preset folder is a fresh temporary directory. The fixture builds a wave folder, points the
 * preset folder variable at the temp directory, builds the processor and opens an editor; teardown
 * undoes these in reverse. The first test filters, loads by key, stars, saves under a new name,
 * and finds that preset again after both processor and editor are rebuilt. The second undoes and
 * redoes through keys and buttons, and checks that the history outlasts the window.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"
#include "presets/PresetCatalogue.h"

// The preset bar and the browser in a window built off screen: the browser's keys, a favourite, a
// preset saved under a new name and found again, and undo and redo through the window.

namespace
{
class PresetBrowserTest : public ::testing::Test
{
protected:
    PresetBrowserTest()
    {
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        presets = juce::File::createTempFile ("presets");
        presets.createDirectory();
        // Set before the processor is built; the final 1 makes setenv overwrite any value already
        // present.
        setenv ("OSTREL_PRESET_FOLDER", presets.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        openEditor();
    }

    ~PresetBrowserTest() override
    {
        // The editor goes first: a JUCE editor refers to its processor and must be destroyed
        // before it.
        editor.reset();
        processor.reset();
        unsetenv ("OSTREL_PRESET_FOLDER");
        presets.deleteRecursively();
    }

    void openEditor()
    {
        // Destroys any previous window before the next is built, so at most one editor exists for
        // the processor.
        editor.reset();
        editor.reset (dynamic_cast<OstrelSynthAudioProcessorEditor*> (processor->createEditor()));
        // Gives the window a size so its children are laid out before the tests press them.
        editor->setSize (800, 600);
    }

    TempWaveFolder waves;
    juce::File presets;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
    std::unique_ptr<OstrelSynthAudioProcessorEditor> editor;
};
} // namespace

TEST_F (PresetBrowserTest, SearchLoadByKeysStarSaveAsAndFindAgain)
{
    editor->presetBar.presetNameButton.onClick();
    ASSERT_TRUE (editor->isBrowserOpen());
    auto& browser = *editor->presetBrowser;
    EXPECT_EQ (browser.getComponentID(), "presetBrowser");

    processor->getPresetCatalogue().model.setSearch ("warm pad");
    browser.refreshList();
    // Exactly one catalogue entry matches the search, so row 0 below is that entry.
    ASSERT_EQ (browser.table.getNumRows(), 1);

    // Down loads the first match, Return keeps it and closes.
    EXPECT_TRUE (browser.handleKey (juce::KeyPress (juce::KeyPress::downKey)));
    // Moving the selection down loads the preset at once and records the load as one named undo
    // step.
    EXPECT_EQ (processor->getPresetOrigin().name, "Warm Pad");
    EXPECT_EQ (processor->getEditHistory().getUndoName(), "Load Warm Pad");

    browser.toggleFavourite (0);
    // A fresh library on the same folder reads the favourite back, so the star was written to disk
    // under a factory-prefixed key.
    EXPECT_TRUE (PresetLibrary (presets).loadFavourites().count ("factory:Warm Pad") > 0);

    EXPECT_TRUE (browser.handleKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (editor->isBrowserOpen());

    // Save As under a new name; a window opened afresh lists it.
    editor->setBrowserOpen (true);
    browser.saveAsButton.onClick();
    ASSERT_TRUE (browser.form.isVisible());
    browser.form.nameField.setText ("My Warm Pad");
    browser.form.categoryField.setText ("Mine");
    browser.form.confirmButton.onClick();
    EXPECT_FALSE (browser.form.isVisible());
    // The category becomes a subfolder and the name becomes the file name.
    EXPECT_TRUE (presets.getChildFile ("Mine/My Warm Pad.ostrelpreset").existsAsFile());
    EXPECT_EQ (processor->getPresetDisplayName(), "My Warm Pad");

    editor.reset();
    // Replacing the processor destroys the old one; the editor was reset first because it refers
    // to that processor.
    processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
    openEditor();
    editor->setBrowserOpen (true);
    auto& model = processor->getPresetCatalogue().model;
    model.setSearch ("my warm");
    editor->presetBrowser->refreshList();
    ASSERT_EQ (model.getVisible().size(), 1u);
    EXPECT_EQ (model.getPreset (model.getVisible()[0]).identity, "Mine/My Warm Pad.ostrelpreset");
    // The rename button's state is only checked when a row is selected.
    EXPECT_TRUE (editor->presetBrowser->renameButton.isEnabled() || editor->presetBrowser->table.getSelectedRow() < 0);
}

TEST_F (PresetBrowserTest, UndoThroughKeysAndButtonsSurvivesTheWindow)
{
    auto& cutoff = *processor->apvts.getParameter ("FILTER1CUTOFF");
    const auto before = cutoff.getValue();
    // Begin and end wrap the change in one gesture, so the history shows a single step named after
    // the parameter.
    cutoff.beginChangeGesture();
    cutoff.setValueNotifyingHost (0.9f);
    cutoff.endChangeGesture();

    // The tooltip is read only after the bar refreshes its history view.
    editor->presetBar.refreshHistory();
    EXPECT_EQ (editor->presetBar.undoButton.getTooltip(), "Undo Filter 1 Cutoff change");
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FLOAT_EQ (cutoff.getValue(), before);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FLOAT_EQ (cutoff.getValue(), 0.9f);

    const auto values = processor->getParameterValues();
    editor->randomizeButton.onClick();
    // Randomizing must change at least one value, or the undo check below would pass without
    // proving anything.
    ASSERT_NE (processor->getParameterValues(), values);

    // Closed and opened again, the window undoes what the last one did.
    openEditor();
    editor->presetBar.refreshHistory();
    EXPECT_EQ (editor->presetBar.undoButton.getTooltip(), "Undo Randomize");
    editor->presetBar.undoButton.onClick();
    EXPECT_EQ (processor->getParameterValues(), values);
    // After one undo there is a step to redo, so the redo button is enabled.
    EXPECT_TRUE (editor->presetBar.redoButton.isEnabled());
}
