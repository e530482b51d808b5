/*
 * Rebuilds a wave chooser from the library: consecutive entries with the same parent folder form
 * one submenu, item IDs run from 1 across all submenus, and "Custom" takes the next ID.
 */
#include "editor/panels/WaveChooserMenu.h"
#include "engine/WaveLibrary.h"

namespace WaveChooserMenu
{
juce::String submenuTitleFor (const juce::File& subfolder)
{
    return subfolder.getFileNameWithoutExtension();
}

void fill (juce::ComboBox& chooser, const WaveLibrary& library)
{
    // Cleared without notification, so refilling calls no listeners.
    chooser.clear (juce::dontSendNotification);

    auto* root = chooser.getRootMenu();
    const auto& entries = library.getEntries();
    int itemId = 1;

    // The library lists each subfolder's waves together, subfolder by subfolder.
    for (size_t i = 0; i < entries.size();)
    {
        const auto subfolder = entries[i].file.getParentDirectory();
        juce::PopupMenu submenu;

        // Example: entries a/x, a/y, b/z give submenu "a" with IDs 1 and 2, submenu "b" with ID 3,
        // then "Custom" with ID 4.
        for (; i < entries.size() && entries[i].file.getParentDirectory() == subfolder; ++i)
            submenu.addItem (itemId++, entries[i].file.getFileNameWithoutExtension());

        root->addSubMenu (submenuTitleFor (subfolder), submenu);
    }

    // Added at the top level, after every submenu.
    chooser.addItem ("Custom", itemId);
}
} // namespace WaveChooserMenu
