#pragma once

#include "editor/PresetSaveForm.h"
#include "style/ComponentUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class OstrelSynthAudioProcessor;
class PresetCatalogue;

/** The preset browser, opened over the left column by the preset bar's name: a search field, the
    category chips, the list (star, name, category, author; sortable by its header), and the
    buttons Init, Save, Save As, Rename and Delete. A click on a row loads its preset (browsing is
    auditioning), the arrow keys move and load, Return loads and closes, Escape or a click outside
    closes. Files the user folder skipped are listed at the end with the reason. Every load is a step
    of the processor's history. The filter lives in the processor's catalogue, so it is there again
    when the browser or the window reopens. Message thread. */
class PresetBrowser : public juce::Component,
                      public ComponentUtils,
                      private juce::TableListBoxModel,
                      private juce::ChangeListener,
                      private juce::KeyListener
{
public:
    explicit PresetBrowser (OstrelSynthAudioProcessor&);
    ~PresetBrowser() override;

    /** Run when the browser asks to be closed (Escape, Return, a click outside). */
    std::function<void()> onClose;

    /** Called by the window when the browser opens: reads the catalogue, selects and shows the
        current preset, focuses the search field and starts a fresh scan of the user folder. */
    void opened();

    /** The browser's parts, placed by size (pure). */
    struct Layout
    {
        juce::Rectangle<int> search, list, buttons, status, form;
        std::vector<juce::Rectangle<int>> chips;
    };

    static Layout layoutFor (juce::Rectangle<int> area, const std::vector<int>& chipWidths);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    /** What the keys do, wherever in the browser the focus is. */
    bool handleKey (const juce::KeyPress&);

    /** Loads the preset on this row of the list (a row past the presets is a skipped file: nothing). */
    void loadRow (int row);
    void toggleFavourite (int row);

    /** The row of the preset the sound came from, or -1. */
    int rowOfCurrent() const;

    void refreshList();

    juce::TextEditor searchField;
    juce::OwnedArray<juce::TextButton> chipButtons;
    juce::TableListBox table;
    juce::TextButton initButton { "Init" }, saveButton { "Save" }, saveAsButton { "Save As" },
                     renameButton { "Rename" }, deleteButton { "Delete" };
    PresetSaveForm form;

    enum Column { starColumn = 1, nameColumn, categoryColumn, authorColumn };

private:
    // TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    void cellClicked (int row, int column, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void sortOrderChanged (int column, bool forwards) override;
    juce::String getCellTooltip (int row, int column) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void mouseDown (const juce::MouseEvent&) override;

    int presetIndexOfRow (int row) const;
    int numSkippedShown() const;
    void rebuildChips();
    void updateButtons();
    void showStatus (const juce::String&);
    void selectRowQuietly (int row);

    void saveOverCurrent();
    void confirmForm();
    void closeForm();

    OstrelSynthAudioProcessor& processor;
    PresetCatalogue& catalogue;
    juce::String status;
    std::vector<int> skippedShown;   // indices into the catalogue's skipped files
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
