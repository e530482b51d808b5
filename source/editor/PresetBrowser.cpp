/*
 * Shows the catalogue's model as a table with a search field, category chips and a row of actions,
 * and keeps them in step with it. The search text, chip and sort column are written into the
 * model. refreshList then reads back the visible presets, appends the skipped files and reselects
 * the current preset. Keys typed in the search field steer the list, and clicks and Return load
 * presets through PresetActions. Save As, rename and delete go through an inline form whose
 * confirm writes files through the library and rescans the catalogue. While the browser is open, a
 * global mouse listener closes it on a click elsewhere in its window.
 */
#include "editor/PresetBrowser.h"
#include "core/PluginProcessor.h"
#include "editor/PresetActions.h"
#include "presets/PresetCatalogue.h"
#include "style/TavikColours.h"

namespace
{
// Pixel sizes shared by layoutFor, resized and paint, so that all of them find the same status
// line.
constexpr int chipHeight = 20, rowGap = 6, buttonHeight = 24, statusHeight = 18, titleSpace = 14, side = 14;
} // namespace

PresetBrowser::PresetBrowser (OstrelSynthAudioProcessor& p)
    : processor (p), catalogue (p.getPresetCatalogue())
{
    setComponentID ("presetBrowser");
    setOpaque (true);   // its paint covers it
    // Keys reach handleKey both when the browser itself has focus and, through the key listener,
    // when the search field has it.
    setWantsKeyboardFocus (true);

    addAndMakeVisible (searchField);
    searchField.setComponentID ("presetSearch");
    searchField.setTextToShowWhenEmpty ("Search name, category, tags, description, author", TavikColours::alabaster.withAlpha (0.55f));
    searchField.setFont (juce::Font (14.0f));
    searchField.setIndents (8, 3);
    searchField.setSelectAllWhenFocused (true);
    // With this listener, arrows, Return and Escape reach handleKey while the field keeps focus.
    searchField.addKeyListener (this);
    searchField.onTextChange = [this]
    {
        catalogue.model.setSearch (searchField.getText());
        refreshList();
    };
    // Return in the field acts as it does in the list: it loads the selected or the first preset
    // and closes the browser.
    searchField.onReturnKey = [this] { handleKey (juce::KeyPress (juce::KeyPress::returnKey)); };
    searchField.onEscapeKey = [this] { if (onClose) onClose(); };

    addAndMakeVisible (table);
    table.setComponentID ("presetList");
    table.setModel (this);
    table.setWantsKeyboardFocus (false);   // the keys go to the search field, which moves the list
    table.setRowHeight (22);
    table.setColour (juce::ListBox::backgroundColourId, TavikColours::charcoal.withAlpha (0.9f));
    auto& header = table.getHeader();
    const auto sortable = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::sortable;
    // The star column is fixed at 24 pixels and cannot be sorted; the other three stretch to fill
    // the table.
    header.addColumn ({}, starColumn, 24, 24, 24, juce::TableHeaderComponent::visible);
    header.addColumn ("Name", nameColumn, 150, 60, -1, sortable);
    header.addColumn ("Category", categoryColumn, 90, 50, -1, sortable);
    header.addColumn ("Author", authorColumn, 90, 40, -1, sortable);
    header.setStretchToFitActive (true);
    // The header shows the sort the model already holds. Column ids must equal the model's
    // SortColumn values, because sortOrderChanged casts them straight across.
    header.setSortColumnId ((int) catalogue.model.getSortColumn(), catalogue.model.isSortedForwards());

    for (auto [button, id] : std::initializer_list<std::pair<juce::TextButton*, const char*>> {
             { &initButton, "initButton" }, { &saveButton, "saveButton" }, { &saveAsButton, "saveAsButton" },
             { &renameButton, "renameButton" }, { &deleteButton, "deleteButton" } })
    {
        addAndMakeVisible (button);
        button->setComponentID (id);
        // No action button takes focus, so keys keep going to the search field.
        button->setWantsKeyboardFocus (false);
    }

    initButton.setTooltip ("Go back to the Init sound");
    saveButton.setTooltip ("Save the sound over the current user preset");
    saveAsButton.setTooltip ("Save the sound as a new user preset");
    renameButton.setTooltip ("Rename the selected user preset");
    deleteButton.setTooltip ("Delete the selected user preset");

    initButton.onClick = [this] { PresetActions::init (processor); refreshList(); };
    saveButton.onClick = [this] { saveOverCurrent(); };
    saveAsButton.onClick = [this]
    {
        // The form is prefilled with the name the sound came from. If that preset is still in the
        // catalogue, its whole info (category, tags, author) is used instead.
        auto info = processor.getPresetOrigin().name.isNotEmpty() ? PresetInfo { processor.getPresetOrigin().name, {}, {}, {}, {} } : PresetInfo {};
        const auto current = catalogue.model.indexOfKey (PresetActions::currentKey (processor));

        if (current >= 0)
            info = catalogue.model.getPreset (current).info;

        // An "Init" category is not carried over into the new preset.
        if (info.category == "Init")
            info.category.clear();

        form.show (PresetSaveForm::Mode::saveAs, info);
        resized();
    };
    renameButton.onClick = [this]
    {
        // Rename and delete act on the selected row, not on the current sound. A skipped file's
        // row, or no selection, gives -1, and nothing happens.
        const auto index = presetIndexOfRow (table.getSelectedRow());

        if (index >= 0)
        {
            form.show (PresetSaveForm::Mode::rename, catalogue.model.getPreset (index).info);
            resized();
        }
    };
    deleteButton.onClick = [this]
    {
        const auto index = presetIndexOfRow (table.getSelectedRow());

        if (index >= 0)
        {
            form.show (PresetSaveForm::Mode::confirmDelete, catalogue.model.getPreset (index).info);
            resized();
        }
    };

    // The form starts hidden; its show calls make it visible over the top of the list.
    addChildComponent (form);
    form.setComponentID ("presetForm");
    form.onConfirm = [this] { confirmForm(); };
    form.onCancel = [this] { closeForm(); };

    // The listener is registered before the first fill, so any rescan the catalogue finishes later
    // rebuilds the chips and the list.
    catalogue.changed.addChangeListener (this);
    rebuildChips();
    refreshList();
}

PresetBrowser::~PresetBrowser()
{
    // The global listener is added only in opened, so the flag removes it only if it was added.
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);

    catalogue.changed.removeChangeListener (this);
    searchField.removeKeyListener (this);
    // The table drops its model before the browser, which is that model, goes away.
    table.setModel (nullptr);
}

void PresetBrowser::opened()
{
    // opened can run on every opening; the flag keeps the global listener from being added twice.
    if (! listening)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        listening = true;
    }

    // The first time, the user folder is read now (the window started reading it in the
    // background when it opened: this waits for nothing else); later, what the last scan found is
    // shown at once and a fresh scan follows.
    if (! catalogue.hasScanned())
        catalogue.rescanNow();
    else
        catalogue.rescanAsync();

    // The field takes the model's search without firing onTextChange, so the list is refreshed
    // once, explicitly.
    searchField.setText (catalogue.model.getSearch(), false);
    refreshList();

    // Focus can be taken only once the browser is on screen.
    if (isShowing())
        searchField.grabKeyboardFocus();
}

//==============================================================================
PresetBrowser::Layout PresetBrowser::layoutFor (juce::Rectangle<int> area, const std::vector<int>& chipWidths)
{
    // The search row is placed from the top, then the chips. The status line and the buttons are
    // taken from the bottom, and the list gets what remains. Because the status line is measured
    // from the bottom, paint can pass no chips and still find it.
    Layout layout;
    auto inner = area.reduced (side).withTrimmedTop (titleSpace).withTrimmedBottom (2);
    layout.search = inner.removeFromTop (24);
    inner.removeFromTop (rowGap);

    // The chips flow in rows as wide as the browser.
    int x = inner.getX(), y = inner.getY();

    for (const auto width : chipWidths)
    {
        // A chip wider than the browser is narrowed to fit its width.
        const auto w = juce::jmin (width, inner.getWidth());

        // A chip wraps only if it is not first in its row. For example, with an inner width of 300
        // and chips of 120, 120 and 80, the third would start at x+248 and end at x+328, so it
        // moves to the next row.
        if (x > inner.getX() && x + w > inner.getRight())
        {
            x = inner.getX();
            y += chipHeight + 4;
        }

        layout.chips.push_back ({ x, y, w, chipHeight });
        x += w + 4;
    }

    // Removes the height the chip rows took, from the first row's top to the last row's bottom;
    // with no chips it removes nothing.
    inner.removeFromTop (chipWidths.empty() ? 0 : y + chipHeight - inner.getY());
    inner.removeFromTop (rowGap);
    layout.status = inner.removeFromBottom (statusHeight);
    layout.buttons = inner.removeFromBottom (buttonHeight);
    inner.removeFromBottom (rowGap);
    layout.list = inner;
    // The form sits at the list's top, as wide as the list and at most 180 pixels high.
    layout.form = layout.list.withSizeKeepingCentre (layout.list.getWidth(), juce::jmin (layout.list.getHeight(), 180)).withY (layout.list.getY());
    return layout;
}

void PresetBrowser::rebuildChips()
{
    const auto& chips = catalogue.model.getChips();
    // Clearing the owned array deletes the old chip buttons, which also takes them out of the
    // browser.
    chipButtons.clear();

    for (const auto& chip : chips)
    {
        auto* button = chipButtons.add (new juce::TextButton (chip));
        button->setComponentID ("chip" + chip);
        // Clicks do not toggle the chip; onClick sets every chip's state itself, so only the
        // model's chip shows as on.
        button->setClickingTogglesState (false);
        button->setWantsKeyboardFocus (false);
        button->setToggleState (chip == catalogue.model.getChip(), juce::dontSendNotification);
        button->setColour (juce::TextButton::buttonOnColourId, TavikColours::juneBud);
        button->setColour (juce::TextButton::textColourOnId, TavikColours::charcoal);
        // The chip's text is captured by value, so the lambda stays valid after the chip list is
        // rebuilt.
        button->onClick = [this, chip]
        {
            catalogue.model.setChip (chip);

            for (auto* other : chipButtons)
                other->setToggleState (other->getButtonText() == chip, juce::dontSendNotification);

            refreshList();
        };
        addAndMakeVisible (button);
    }

    // The number of chips changes the number of rows, so the whole layout is redone.
    resized();
}

void PresetBrowser::resized()
{
    std::vector<int> widths;
    const juce::Font font (13.0f);

    for (auto* chip : chipButtons)
        widths.push_back (font.getStringWidth (chip->getButtonText()) + 18);

    const auto layout = layoutFor (getLocalBounds(), widths);
    searchField.setBounds (layout.search);

    for (size_t i = 0; i < layout.chips.size() && i < (size_t) chipButtons.size(); ++i)
        chipButtons[(int) i]->setBounds (layout.chips[i]);

    table.setBounds (layout.list);

    auto buttons = layout.buttons;
    // Five buttons share the row with four gaps of 4 pixels. At a row width of 316, each button
    // gets (316 - 16) / 5 = 60.
    const auto width = (buttons.getWidth() - 4 * 4) / 5;

    for (auto* button : { &initButton, &saveButton, &saveAsButton, &renameButton, &deleteButton })
    {
        button->setBounds (buttons.removeFromLeft (width));
        buttons.removeFromLeft (4);
    }

    form.setBounds (layout.form);
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    g.setColour (TavikColours::charcoal);
    g.setFont (juce::Font (15.0f));
    drawOutlineAndLabel (g, getLocalBounds(), "Presets");

    // A status starting with "!" is an error: it is drawn in vermillion, without the mark.
    g.setColour (status.startsWith ("!") ? TavikColours::vermillion : TavikColours::charcoal);
    g.setFont (juce::Font (12.0f));
    const auto layout = layoutFor (getLocalBounds(), {});
    g.drawFittedText (status.startsWith ("!") ? status.substring (1) : status, layout.status, juce::Justification::centredLeft, 1, 0.8f);
}

//==============================================================================
int PresetBrowser::numSkippedShown() const
{
    return (int) skippedShown.size();
}

int PresetBrowser::presetIndexOfRow (int row) const
{
    // Rows first list the model's visible presets. A row past them (a skipped file), or -1, gives
    // -1.
    const auto& visible = catalogue.model.getVisible();
    return juce::isPositiveAndBelow (row, (int) visible.size()) ? visible[(size_t) row] : -1;
}

int PresetBrowser::rowOfCurrent() const
{
    // Finds the current sound's preset among the visible rows. It gives -1 when the sound came
    // from no preset or that preset is filtered out.
    const auto current = catalogue.model.indexOfKey (PresetActions::currentKey (processor));
    const auto& visible = catalogue.model.getVisible();
    const auto found = std::find (visible.begin(), visible.end(), current);
    return found == visible.end() ? -1 : (int) (found - visible.begin());
}

void PresetBrowser::refreshList()
{
    // Skipped files show with the user's presets, where their presets would be.
    skippedShown.clear();
    const auto& model = catalogue.model;

    // Skipped files appear only under the all and user chips. They are filtered by file name
    // alone, against the trimmed, lower-cased search.
    if (model.getChip() == PresetBrowserModel::allChip || model.getChip() == PresetBrowserModel::userChip)
    {
        const auto search = model.getSearch().trim().toLowerCase();
        const auto& skipped = model.getSkipped();

        // skippedShown holds indices into the model's skipped list, so each skipped row maps back
        // to its file.
        for (size_t i = 0; i < skipped.size(); ++i)
            if (search.isEmpty() || skipped[i].file.getFileName().toLowerCase().contains (search))
                skippedShown.push_back ((int) i);
    }

    table.updateContent();
    // Selecting a row loads nothing, so the current preset is only highlighted.
    selectRowQuietly (rowOfCurrent());
    table.repaint();

    const auto shown = (int) model.getVisible().size();
    juce::String text;
    // For example, 12 presets and one skipped file read "12 presets, 1 file skipped (see the
    // list's end)".
    text << shown << (shown == 1 ? " preset" : " presets");

    if (! skippedShown.empty())
        text << ", " << (int) skippedShown.size() << " file" << (skippedShown.size() == 1 ? "" : "s") << " skipped (see the list's end)";

    showStatus (text);
    updateButtons();
}

void PresetBrowser::selectRowQuietly (int row)
{
    // A negative row clears the selection, so no row looks current when the sound came from no
    // shown preset.
    if (row >= 0)
    {
        table.selectRow (row, false, true);
        table.scrollToEnsureRowIsOnscreen (row);
    }
    else
    {
        table.deselectAllRows();
    }
}

void PresetBrowser::updateButtons()
{
    const auto selected = presetIndexOfRow (table.getSelectedRow());
    // Only user presets can be renamed or deleted.
    const auto selectedIsUser = selected >= 0 && catalogue.model.getPreset (selected).kind == PresetRef::Kind::user;
    renameButton.setEnabled (selectedIsUser);
    deleteButton.setEnabled (selectedIsUser);

    const auto origin = processor.getPresetOrigin();
    // Save is offered only when the sound came from a user preset that the catalogue still lists.
    saveButton.setEnabled (origin.name.isNotEmpty() && ! origin.factory && catalogue.model.indexOfKey (PresetActions::currentKey (processor)) >= 0);
}

void PresetBrowser::showStatus (const juce::String& text)
{
    // Repaints only the status line, and only when its text changed.
    if (text != status)
    {
        status = text;
        repaint (layoutFor (getLocalBounds(), {}).status);
    }
}

//==============================================================================
int PresetBrowser::getNumRows()
{
    // The rows are the visible presets followed by the skipped files shown.
    return (int) catalogue.model.getVisible().size() + numSkippedShown();
}

void PresetBrowser::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // A skipped file's row is never drawn as selected; odd rows get a faint stripe.
    if (selected && presetIndexOfRow (row) >= 0)
        g.fillAll (TavikColours::seaBlue.withAlpha (0.8f));
    else if (row % 2 != 0)
        g.fillAll (TavikColours::ivory.withAlpha (0.04f));
}

void PresetBrowser::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    const auto index = presetIndexOfRow (row);
    const juce::Rectangle<int> cell (0, 0, width, height);

    if (index < 0)
    {
        // A skipped file: its name and why it is not offered, across the row.
        const auto skippedRow = row - (int) catalogue.model.getVisible().size();

        // Skipped rows count from the end of the presets: with 10 visible presets, row 12 is the
        // third skipped file shown.
        if (! juce::isPositiveAndBelow (skippedRow, numSkippedShown()))
            return;

        const auto& skipped = catalogue.model.getSkipped()[(size_t) skippedShown[(size_t) skippedRow]];
        g.setColour (TavikColours::mellowApricot);
        g.setFont (juce::Font (13.0f));

        // The author column stays empty for a skipped file.
        if (column == starColumn)
            g.drawText ("!", cell, juce::Justification::centred);
        else if (column == nameColumn)
            g.drawText (skipped.file.getFileNameWithoutExtension(), cell.reduced (4, 0), juce::Justification::centredLeft, true);
        else if (column == categoryColumn)
            g.drawText ("skipped: " + skipped.reason, cell.reduced (4, 0), juce::Justification::centredLeft, true);

        return;
    }

    const auto& preset = catalogue.model.getPreset (index);

    if (column == starColumn)
    {
        juce::Path star;
        const auto centre = cell.toFloat().getCentre();
        // A five-pointed star with radii of 3.2 and 7.5 pixels, filled for a favourite and
        // outlined otherwise.
        star.addStar (centre, 5, 3.2f, 7.5f);
        const auto favourite = catalogue.model.isFavourite (index);
        g.setColour (favourite ? TavikColours::juneBud : TavikColours::alabaster.withAlpha (0.35f));

        if (favourite)
            g.fillPath (star);
        else
            g.strokePath (star, juce::PathStrokeType (1.0f));

        return;
    }

    const auto& info = preset.info;
    // Any column here other than name and category is the author column.
    const auto& text = column == nameColumn ? info.name : column == categoryColumn ? info.category : info.author;
    g.setColour (selected ? TavikColours::ivory : column == nameColumn ? TavikColours::ivory : TavikColours::alabaster.withAlpha (0.8f));
    g.setFont (juce::Font (column == nameColumn ? 14.0f : 13.0f));
    g.drawText (text, cell.reduced (4, 0), juce::Justification::centredLeft, true);

    if (column == categoryColumn && preset.kind == PresetRef::Kind::user)
    {
        // A user preset says so beside its category: only these can be renamed or deleted.
        g.setColour (TavikColours::skyBlue.withAlpha (0.9f));
        g.setFont (juce::Font (10.0f));
        g.drawText ("user", cell.reduced (4, 0), juce::Justification::centredRight, false);
    }
}

juce::String PresetBrowser::getCellTooltip (int row, int)
{
    const auto index = presetIndexOfRow (row);

    if (index < 0)
    {
        const auto skippedRow = row - (int) catalogue.model.getVisible().size();

        if (juce::isPositiveAndBelow (skippedRow, numSkippedShown()))
        {
            const auto& skipped = catalogue.model.getSkipped()[(size_t) skippedShown[(size_t) skippedRow]];
            return skipped.file.getFullPathName() + " is not offered: " + skipped.reason;
        }

        return {};
    }

    const auto& info = catalogue.model.getPreset (index).info;
    // The tooltip is the name, then the description after a colon, then the tags on a second line,
    // each only if present.
    juce::String tip = info.name;

    if (info.description.isNotEmpty())
        tip << ": " << info.description;

    if (! info.tags.isEmpty())
        tip << "\nTags: " << info.tags.joinIntoString (", ");

    return tip;
}

void PresetBrowser::cellClicked (int row, int column, const juce::MouseEvent&)
{
    // A click on the star toggles the favourite; a click anywhere else in the row loads the
    // preset.
    if (column == starColumn)
        toggleFavourite (row);
    else
        loadRow (row);
}

void PresetBrowser::returnKeyPressed (int row)
{
    // loadRow ignores a skipped row, but the browser closes either way.
    loadRow (row);

    if (onClose)
        onClose();
}

void PresetBrowser::sortOrderChanged (int column, bool forwards)
{
    // The star column cannot be sorted; the other column ids map straight onto SortColumn.
    if (column >= nameColumn && column <= authorColumn)
    {
        catalogue.model.setSort ((PresetBrowserModel::SortColumn) column, forwards);
        refreshList();
    }
}

void PresetBrowser::loadRow (int row)
{
    const auto index = presetIndexOfRow (row);

    if (index < 0)
        return;

    const auto error = PresetActions::load (processor, catalogue.model.getPreset (index));
    // The row is selected again after the load, and the buttons follow the sound's new origin.
    selectRowQuietly (row);
    updateButtons();

    // The "!" tells paint that this status is an error.
    if (error.isNotEmpty())
        showStatus ("!Cannot load " + catalogue.model.getPreset (index).info.name + ": " + error);
}

void PresetBrowser::toggleFavourite (int row)
{
    const auto index = presetIndexOfRow (row);

    if (index < 0)
        return;

    const auto favourite = ! catalogue.model.isFavourite (index);

    // The library is written first, and the model changes only if that succeeded. This way the
    // star never shows a favourite that was not stored.
    if (const auto error = PresetCatalogue::library().setFavourite (catalogue.model.getPreset (index), favourite); error.isNotEmpty())
    {
        showStatus ("!" + error);
        return;
    }

    catalogue.model.setFavourite (index, favourite);

    // Under the favourites chip, a change alters which rows are shown, so the whole list is
    // rebuilt; otherwise only this row's star is repainted.
    if (catalogue.model.getChip() == PresetBrowserModel::favouritesChip)
        refreshList();
    else
        table.repaintRow (row);
}

//==============================================================================
bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}

bool PresetBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Keys from the search field arrive here through the key listener.
    return handleKey (key);
}

bool PresetBrowser::handleKey (const juce::KeyPress& key)
{
    // While the form is open, only Escape is taken, and it closes the form; other keys are left
    // unhandled, to the form's fields.
    if (form.isVisible())
    {
        if (key == juce::KeyPress::escapeKey)
        {
            closeForm();
            return true;
        }

        return false;
    }

    const auto numPresets = (int) catalogue.model.getVisible().size();

    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        // The arrows are consumed even when there is no row to move to.
        if (numPresets == 0)
            return true;

        const auto selected = table.getSelectedRow();
        // With no preset row selected, Up goes to the last preset and Down to the first. Otherwise
        // the step is clamped: with 5 presets and row 4 selected, Down gives jlimit (0, 4, 5) = 4,
        // so nothing loads.
        const auto row = selected < 0 || selected >= numPresets ? (key == juce::KeyPress::upKey ? numPresets - 1 : 0)
                                                                : juce::jlimit (0, numPresets - 1, selected + (key == juce::KeyPress::upKey ? -1 : 1));

        // Each arrow step loads its preset, so moving through the list auditions the sounds.
        if (row != selected)
            loadRow (row);

        return true;
    }

    if (key == juce::KeyPress::returnKey)
    {
        const auto row = table.getSelectedRow();

        // Return loads the selected preset unless it is already the current one. With no preset
        // row selected, it loads the first. Either way the browser then closes.
        if (row >= 0 && row < numPresets && row != rowOfCurrent())
            loadRow (row);
        else if ((row < 0 || row >= numPresets) && numPresets > 0)
            loadRow (0);

        if (onClose)
            onClose();

        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();

        return true;
    }

    return false;
}

void PresetBrowser::mouseDown (const juce::MouseEvent& e)
{
    // Heard for every click in every window while the browser is open: one outside it closes it,
    // and goes on to do what it does there. The name button toggles the browser itself.
    auto* clicked = e.eventComponent;

    // Clicks inside the browser, or while it is hidden, are ignored.
    if (clicked == nullptr || clicked == this || isParentOf (clicked) || ! isShowing())
        return;

    // Clicks on the name button, which toggles the browser itself, and clicks in other windows are
    // left alone.
    if (clicked->getComponentID() == "presetNameButton" || clicked->getTopLevelComponent() != getTopLevelComponent())
        return;

    // Closing is deferred to the message loop, so the current mouse event finishes first. The
    // SafePointer covers the browser being deleted before the call runs.
    juce::Component::SafePointer<PresetBrowser> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr && self->onClose)
            self->onClose();
    });
}

void PresetBrowser::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The chip buttons are rebuilt only when the model's chip names differ from those shown, so a
    // rescan that leaves the chips as they were does not recreate them.
    if (catalogue.model.getChips() != [this] { juce::StringArray shown; for (auto* c : chipButtons) shown.add (c->getButtonText()); return shown; }())
        rebuildChips();

    refreshList();
}

//==============================================================================
void PresetBrowser::saveOverCurrent()
{
    // Only the preset the sound came from is overwritten, and only if it is a user preset.
    const auto index = catalogue.model.indexOfKey (PresetActions::currentKey (processor));

    if (index < 0 || catalogue.model.getPreset (index).kind != PresetRef::Kind::user)
        return;

    const auto preset = catalogue.model.getPreset (index);
    // The sound is taken from the processor's present state, so any edits made since loading are
    // saved.
    const auto sound = processor.createSoundXml();

    if (sound == nullptr)
        return;

    if (const auto error = PresetLibrary::saveFile (preset.file, *sound, preset.info); error.isNotEmpty())
    {
        showStatus ("!" + error);
        return;
    }

    // The sound now counts as saved under that preset, and the rescan brings the list up to date.
    processor.markSavedAs ({ preset.info.name, false, preset.identity });
    catalogue.rescanNow();
    showStatus ("Saved " + preset.info.name);
}

void PresetBrowser::confirmForm()
{
    const auto library = PresetCatalogue::library();
    const auto mode = form.getMode();
    auto info = form.getInfo();

    if (mode == PresetSaveForm::Mode::confirmDelete)
    {
        // Delete acts on the selected row, which may be another preset than the current sound.
        const auto index = presetIndexOfRow (table.getSelectedRow());

        if (index < 0 || catalogue.model.getPreset (index).kind != PresetRef::Kind::user)
            return closeForm();

        const auto preset = catalogue.model.getPreset (index);

        if (! preset.file.deleteFile())
            return form.setError ("The file could not be deleted: " + preset.file.getFullPathName());

        // A deleted favourite is also taken out of the favourites.
        if (catalogue.model.isFavourite (index))
            library.setFavourite (preset, false);

        closeForm();
        catalogue.rescanNow();
        showStatus ("Deleted " + preset.info.name);
        return;
    }

    // Save As and rename both check the name first; delete skips this check.
    if (const auto nameError = PresetFormat::checkName (info.name); nameError.isNotEmpty())
        return form.setError ("The name is refused: " + nameError);

    if (mode == PresetSaveForm::Mode::saveAs)
    {
        const auto sound = processor.createSoundXml();
        juce::File saved;

        if (sound == nullptr)
            return;

        // An empty author becomes the system's full user name.
        if (info.author.isEmpty())
            info.author = juce::SystemStats::getFullUserName();

        if (const auto error = library.save (*sound, info, &saved); error.isNotEmpty())
            return form.setError (error);

        // The identity is the file's path below the user folder with forward slashes, for example
        // Pads/Warm followed by the file extension.
        const auto identity = saved.getRelativePathFrom (library.getUserFolder()).replaceCharacter ('\\', '/');
        processor.markSavedAs ({ info.name, false, identity });
        closeForm();
        catalogue.rescanNow();
        showStatus ("Saved " + info.name);
        return;
    }

    // Rename: the file is written under its new name, then the old one goes.
    const auto index = presetIndexOfRow (table.getSelectedRow());

    if (index < 0 || catalogue.model.getPreset (index).kind != PresetRef::Kind::user)
        return closeForm();

    const auto preset = catalogue.model.getPreset (index);
    // The preset's own file is read again, so renaming keeps its stored sound, not the current
    // one.
    const auto parsed = PresetFormat::readFile (preset.file);

    if (parsed.sound == nullptr)
        return form.setError ("The preset cannot be read: " + parsed.error);

    // The author comes from the old preset; the form's other fields are used as entered.
    info.author = preset.info.author;
    juce::File saved;

    // The target is the category's folder (or the user folder when there is none) plus the name
    // and extension. It is checked here so that another preset already there is not overwritten.
    const auto target = (info.category.isEmpty() ? library.getUserFolder() : library.getUserFolder().getChildFile (info.category))
                            .getChildFile (info.name + PresetFormat::fileExtension);

    if (target != preset.file && target.exists())
        return form.setError ("A preset of that name is already in that category");

    if (const auto error = library.save (*parsed.sound, info, &saved); error.isNotEmpty())
        return form.setError (error);

    // The old file is deleted only after the new one is written, and not at all when both are the
    // same file.
    if (saved != preset.file)
        preset.file.deleteFile();

    const auto identity = saved.getRelativePathFrom (library.getUserFolder()).replaceCharacter ('\\', '/');

    // The favourite moves from the old identity to the new one.
    if (catalogue.model.isFavourite (index))
    {
        library.setFavourite (preset, false);
        library.setFavourite ({ PresetRef::Kind::user, identity, info, saved }, true);
    }

    // The sound keeps whatever changes it had; only the name it came from changes.
    if (PresetActions::currentKey (processor) == preset.key())
    {
        // The mark is copied, its origin replaced and the mark set back, so its other fields stay
        // as they were.
        auto mark = processor.getPresetMark();
        mark.origin = { info.name, false, identity };
        processor.setPresetMark (mark);
    }

    closeForm();
    catalogue.rescanNow();
    showStatus ("Renamed to " + info.name);
}

void PresetBrowser::closeForm()
{
    // Once the form is hidden, keys go back to the search field, provided the browser is on
    // screen.
    form.setVisible (false);

    if (isShowing())
        searchField.grabKeyboardFocus();
}
