/*
 * Tests `PresetLibrary` on a temporary user folder. Presets are saved through the fixture, then
 * scanned, saved over, marked as favourites, or located through an environment variable. A scan
 * must list valid presets and give a reason for each file it skips. A failed save must leave the
 * existing file intact.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A user preset folder in a temporary directory, removed when the fixture goes. */
class PresetLibraryTest : public ::testing::Test
{
protected:
    // A saw wave gives each processor a wave to play; `createTempFile` only names an unused path,
    // which `createDirectory` then creates.
    PresetLibraryTest()
    {
        waves.addWave ("Basic_Shapes", "Saw.wav", sawCycle());
        folder = juce::File::createTempFile ("user-presets");
        folder.createDirectory();
    }

    // Makes `Locked` writable again, since a test sets it to 0555 and `deleteRecursively` could
    // not otherwise remove its contents.
    ~PresetLibraryTest() override
    {
        ::chmod (folder.getChildFile ("Locked").getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
    }

    // Saves the default sound of a new processor and returns the error string, which is empty on
    // success.
    juce::String save (const juce::String& name, const juce::String& category)
    {
        OstrelSynthAudioProcessor processor (waves.getFolder());
        // The braces fill `PresetInfo` as name, category, author, description and tags.
        return PresetLibrary (folder).save (*processor.createSoundXml(), { name, category, "Me", "", {} });
    }

    TempWaveFolder waves;
    juce::File folder;
};
} // namespace

TEST_F (PresetLibraryTest, ScanListsPresetsAndSaysWhyOthersAreSkipped)
{
    ASSERT_EQ (save ("Warm Pad", "Pad"), "");
    ASSERT_EQ (save ("Deep", "Bass"), "");
    // An empty category saves the file at the folder root, as the listing's `Loose.ostrelpreset`
    // shows.
    ASSERT_EQ (save ("Loose", ""), "");

    // No closing root tag, so the text is not well-formed XML.
    folder.getChildFile ("Broken.ostrelpreset").replaceWithText ("<Parameters><PRESET name=\"B\"/>");
    folder.getChildFile ("NotOurs.ostrelpreset").replaceWithText ("<Other/>");
    // Three MB of spaces is over the size limit before any XML is read.
    folder.getChildFile ("Huge.ostrelpreset").replaceWithText (juce::String::repeatedString (" ", 3 * 1024 * 1024));
    // Not reported as skipped either: the final count of four leaves no room for it.
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset and not listed");
    // A FIFO would block a scan that opened it, so it must be skipped by type.
    ASSERT_EQ (::mkfifo (folder.getChildFile ("Stuck.ostrelpreset").getFullPathName().toRawUTF8(), 0644), 0);
    // A link back up the tree: followed once, not for ever.
    ASSERT_EQ (::symlink (folder.getFullPathName().toRawUTF8(), folder.getChildFile ("Pad/loop").getFullPathName().toRawUTF8()), 0);

    const auto listing = PresetLibrary (folder).scanUserFolder();

    juce::StringArray names;
    for (const auto& preset : listing.presets)
        names.add (preset.info.category + "/" + preset.info.name + " @ " + preset.identity);

    // The uncategorised preset comes first, and Warm Pad appears once although the link makes it
    // reachable again.
    EXPECT_EQ (names, juce::StringArray ({ "/Loose @ Loose.ostrelpreset", "Bass/Deep @ Bass/Deep.ostrelpreset",
                                           "Pad/Warm Pad @ Pad/Warm Pad.ostrelpreset" }));

    std::map<juce::String, juce::String> reasons;
    for (const auto& skipped : listing.skipped)
        reasons[skipped.file.getFileName()] = skipped.reason;

    EXPECT_TRUE (reasons["Broken.ostrelpreset"].contains ("not well-formed")) << reasons["Broken.ostrelpreset"];
    EXPECT_TRUE (reasons["NotOurs.ostrelpreset"].contains ("not a preset"));
    EXPECT_TRUE (reasons["Huge.ostrelpreset"].contains ("too large"));
    EXPECT_EQ (reasons["Stuck.ostrelpreset"], "not a regular file");
    // Four skips: the three bad presets and the FIFO, with no entry for the link or the text file.
    EXPECT_EQ (reasons.size(), 4u);
}

TEST_F (PresetLibraryTest, SaveRefusesBadNamesAndNeverLosesTheOldFile)
{
    for (const auto* bad : { "a/b", "..", "../escape", "" })
        EXPECT_TRUE (save (bad, "Pad").contains ("refused")) << bad;

    // The category goes through the same refusal as the name, and the check below confirms that
    // nothing was created outside the folder.
    EXPECT_TRUE (save ("Fine", "../Up").contains ("category is refused"));
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("Up").exists());

    ASSERT_EQ (save ("Keep", "Locked"), "");
    const auto file = folder.getChildFile ("Locked/Keep.ostrelpreset");
    // Snapshot of the saved text to compare against after the failed save.
    const auto before = file.loadFileAsString();

    // A folder the save cannot write into (as root, permissions do not stop a write: a file where
    // the temporary must go does the same for everyone).
    ::chmod (file.getParentDirectory().getFullPathName().toRawUTF8(), 0555);
    // A changed gain makes any successful write visible as different text.
    OstrelSynthAudioProcessor processor (waves.getFolder());
    processor.apvts.getParameter ("OSC1GAIN")->setValueNotifyingHost (0.1f);

    // Root ignores 0555, so this check runs only for other users.
    if (::geteuid() != 0)
    {
        const auto error = PresetLibrary::saveFile (file, *processor.createSoundXml(), { "Keep", "Locked", "", "", {} });
        EXPECT_TRUE (error.startsWith ("cannot save to")) << error;
        // The old file must be byte-for-byte what it was before the failed save.
        EXPECT_EQ (file.loadFileAsString(), before);
    }

    // A folder standing where the file would go is not overwritten.
    const auto dir = folder.getChildFile ("Dir.ostrelpreset");
    ASSERT_TRUE (dir.createDirectory());
    // The target path is a directory, which saving must refuse rather than replace.
    const auto error = PresetLibrary::saveFile (dir, *processor.createSoundXml(), { "Dir", "", "", "", {} });
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    EXPECT_TRUE (dir.isDirectory());
}

TEST_F (PresetLibraryTest, FavouritesPersistByIdentity)
{
    // Favourites are stored as "kind:identity" strings, such as "user:Pad/Warm Pad.ostrelpreset".
    PresetLibrary library (folder);
    const PresetRef factory { PresetRef::Kind::factory, "Init", {}, {} };
    const PresetRef user { PresetRef::Kind::user, "Pad/Warm Pad.ostrelpreset", {}, {} };

    EXPECT_TRUE (library.loadFavourites().empty());
    EXPECT_EQ (library.setFavourite (factory, true), "");
    EXPECT_EQ (library.setFavourite (user, true), "");
    // A new library on the same folder sees both favourites, so they are stored in the folder and
    // not only in memory.
    EXPECT_EQ (PresetLibrary (folder).loadFavourites(), (std::set<juce::String> { "factory:Init", "user:Pad/Warm Pad.ostrelpreset" }));

    EXPECT_EQ (library.setFavourite (factory, false), "");
    // Unsetting one favourite removes only that entry.
    EXPECT_EQ (PresetLibrary (folder).loadFavourites(), (std::set<juce::String> { "user:Pad/Warm Pad.ostrelpreset" }));
}

TEST_F (PresetLibraryTest, EnvironmentNamesTheUserFolder)
{
    // Saves any existing value so that the test leaves the environment as it found it.
    const auto previous = juce::SystemStats::getEnvironmentVariable ("OSTREL_PRESET_FOLDER", {});
    ::setenv ("OSTREL_PRESET_FOLDER", folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PresetLibrary::defaultUserFolder(), folder);
    ::unsetenv ("OSTREL_PRESET_FOLDER");
    // Without the variable, the default folder ends in a fixed per-user path.
    EXPECT_TRUE (PresetLibrary::defaultUserFolder().getFullPathName().endsWith ("Tavik/Ostrel/Presets"));

    if (previous.isNotEmpty())
        ::setenv ("OSTREL_PRESET_FOLDER", previous.toRawUTF8(), 1);
}
