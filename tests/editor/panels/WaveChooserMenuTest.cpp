/*
 * Tests how the wave chooser's menu is filled from the processor's wave library. Each subfolder
 * becomes a submenu holding its files, and Custom comes last at the top level. Item ids sit one
 * above the oscillator type parameter's choice indexes, and an attachment keeps the chooser and
 * the parameter in step. An empty or missing folder leaves Custom as the only item.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "editor/panels/WaveChooserMenu.h"

namespace
{
// One visible menu item, flattened: the name of the submenu it is in (empty at the top level), its
// text and its id.
struct MenuEntry
{
    juce::String submenu;
    juce::String text;
    int id;
};

/** The chooser's menu as the user sees it: each item with the submenu it sits in. */
std::vector<MenuEntry> entriesOf (juce::ComboBox& chooser)
{
    std::vector<MenuEntry> entries;

    // Only one level of submenus is walked, which is all this menu has.
    for (juce::PopupMenu::MenuItemIterator top (*chooser.getRootMenu()); top.next();)
    {
        const auto& item = top.getItem();

        if (item.subMenu != nullptr)
        {
            for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu); inner.next();)
                entries.push_back ({ item.text, inner.getItem().text, inner.getItem().itemID });
        }
        else
        {
            entries.push_back ({ {}, item.text, item.itemID });
        }
    }

    return entries;
}
} // namespace

TEST (WaveChooserMenu, SubfoldersFilesAndCustomInTheParametersOrder)
{
    TempWaveFolder waves;
    waves.addWave ("A", "x.wav", sineCycle());
    waves.addWave ("A", "y_two.wav", sawCycle());
    // The expectations below show this subfolder under a submenu named "Pads", the name cut at its
    // dot.
    waves.addWave ("Pads.Warm", "z.wav", sineCycle (1024, 0.5f, 3));
    waves.addWave ("", "loose.wav", sineCycle());             // directly in the folder: not a wave
    waves.addWave ("A/deeper", "deep.wav", sineCycle());      // too deep: not a wave

    OstrelSynthAudioProcessor processor (waves.getFolder());
    juce::ComboBox chooser;
    WaveChooserMenu::fill (chooser, processor.getWaveLibrary());

    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (CONST::OSC1_TYPE_ID));
    ASSERT_NE (parameter, nullptr);
    // Two files in A, one in Pads.Warm, plus Custom gives 4. The loose and too-deep files count
    // for nothing.
    ASSERT_EQ (parameter->choices.size(), 4);
    ASSERT_EQ (chooser.getNumItems(), 4);

    const auto entries = entriesOf (chooser);
    ASSERT_EQ (entries.size(), 4u);

    // Item k + 1 is choice k; the menu keeps the file names, underscores and all.
    const auto& files = processor.getWaveLibrary().getEntries();

    for (size_t k = 0; k < files.size(); ++k)
    {
        // The menu text keeps underscores while the choice name replaces them with spaces, so
        // "y_two" in the menu is "y two" as a choice.
        EXPECT_EQ (entries[k].id, (int) k + 1);
        EXPECT_EQ (entries[k].text, files[k].file.getFileNameWithoutExtension());
        EXPECT_EQ (entries[k].text.replaceCharacter ('_', ' '), parameter->choices[(int) k]);
        EXPECT_EQ (entries[k].submenu, files[k].file.getParentDirectory().getFileName() == "A" ? "A" : "Pads");
    }

    EXPECT_EQ (entries.back().submenu, juce::String());
    EXPECT_EQ (entries.back().text, "Custom");
    EXPECT_EQ (entries.back().id, 4);
    EXPECT_EQ (parameter->choices[3], "Custom");
    // Custom is the last choice, so its index 3 maps to the top of the normalised range.
    EXPECT_EQ (parameter->convertTo0to1 (3.0f), 1.0f);
}

// Choosing an item through the attachment sets the parameter to that wave, and the parameter
// moving selects its item.
TEST (WaveChooserMenu, ChoosingAnItemChoosesThatWave)
{
    TempWaveFolder waves;
    waves.addWave ("A", "x.wav", sineCycle());
    waves.addWave ("A", "y.wav", sawCycle());
    waves.addWave ("B", "z.wav", sineCycle (1024, 0.5f, 3));

    OstrelSynthAudioProcessor processor (waves.getFolder());
    juce::ComboBox chooser;
    WaveChooserMenu::fill (chooser, processor.getWaveLibrary());
    juce::AudioProcessorValueTreeState::ComboBoxAttachment attachment (processor.apvts, CONST::forUnit (CONST::OSC1_TYPE_ID, 2), chooser);
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (CONST::forUnit (CONST::OSC1_TYPE_ID, 2)));

    for (int id = 1; id <= 4; ++id)
    {
        // Each id from 1 to 4 must select choice index id − 1, Custom included.
        chooser.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (parameter->getIndex(), id - 1) << "item " << id;
    }

    for (int index : { 2, 0, 1 })
    {
        *parameter = index;
        EXPECT_EQ (chooser.getSelectedId(), index + 1);
    }
}

TEST (WaveChooserMenu, EmptyOrMissingFolderOffersOnlyCustom)
{
    TempWaveFolder waves;
    // The folder holds only a text file. The loop below also tries a child folder that does not
    // exist, and both cases must give Custom alone at id 1.
    waves.addRaw ("Empty", "readme.txt", {});

    for (const auto& folder : { waves.getFolder(), waves.getFolder().getChildFile ("missing") })
    {
        OstrelSynthAudioProcessor processor (folder);
        juce::ComboBox chooser;
        WaveChooserMenu::fill (chooser, processor.getWaveLibrary());

        const auto entries = entriesOf (chooser);
        ASSERT_EQ (entries.size(), 1u);
        EXPECT_EQ (entries[0].text, "Custom");
        EXPECT_EQ (entries[0].id, 1);
    }
}
