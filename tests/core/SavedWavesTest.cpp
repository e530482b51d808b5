#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "core/SavedWaves.h"
#include "core/WaveFolder.h"

// A sound names the waves it plays, so it comes back playing the same waves wherever the folder
// lists in another order or holds other files.

namespace
{
int typeIndex (OstrelSynthAudioProcessor& p, int osc)
{
    return p.getWaveIndices()[(size_t) osc - 1];
}

void setType (OstrelSynthAudioProcessor& p, int osc, int index)
{
    ParameterValues::setReal (*p.apvts.getParameter ("OSC" + juce::String (osc) + "TYPE"), (float) index);
}

juce::String playedPath (OstrelSynthAudioProcessor& p, int osc)
{
    return p.getWaveLibrary().pathOf (typeIndex (p, osc));
}

juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

void restore (OstrelSynthAudioProcessor& p, const juce::XmlElement& xml)
{
    const auto block = binaryOf (xml);
    ASSERT_TRUE (p.restoreState (block.getData(), (int) block.getSize()));
}

void setParam (juce::XmlElement& xml, const juce::String& id, int value)
{
    for (auto* e : xml.getChildWithTagNameIterator ("PARAM"))
        if (e->getStringAttribute ("id") == id)
            e->setAttribute ("value", value);
}
} // namespace

TEST (SavedWavesTest, ChoicesAreSortedByNameWithNumbersInOrder)
{
    TempWaveFolder waves;
    for (const auto& [sub, file] : std::vector<std::pair<const char*, const char*>> {
             { "b", "saw 10.wav" }, { "b", "Saw 2.wav" }, { "b", "alpha.wav" }, { "b", "Saw 1.wav" },
             { "A", "z.wav" }, { "10 Pads", "x.wav" }, { "9 Bells", "y.wav" } })
        waves.addWave (sub, file, sineCycle());

    juce::StringArray paths;
    for (const auto& entry : WaveFolder::scan (waves.getFolder()))
        paths.add (entry.relativePath);

    EXPECT_EQ (paths, juce::StringArray ({ "9 Bells/y.wav", "10 Pads/x.wav", "A/z.wav", "b/alpha.wav",
                                           "b/Saw 1.wav", "b/Saw 2.wav", "b/saw 10.wav" }));
}

TEST (SavedWavesTest, NamedWaveWinsOverItsIndexInAnotherFolder)
{
    TempWaveFolder here, there;
    here.addWave ("Basic", "Saw.wav", sawCycle());
    here.addWave ("Basic", "Sine.wav", sineCycle());
    // The other machine has more files, sorting before the saved ones and shifting every index.
    there.addWave ("Aaa", "First.wav", sineCycle());
    there.addWave ("Basic", "Pulse.wav", sineCycle());
    there.addWave ("Basic", "Saw.wav", sawCycle());
    there.addWave ("Basic", "Sine.wav", sineCycle());

    OstrelSynthAudioProcessor source (here.getFolder());
    setType (source, 1, 1);                                      // Basic/Sine.wav
    setType (source, 2, source.getWaveLibrary().getCustomIndex());
    juce::MemoryBlock state;
    source.getStateInformation (state);

    OstrelSynthAudioProcessor target (there.getFolder());
    ASSERT_TRUE (target.restoreState (state.getData(), (int) state.getSize()));
    EXPECT_EQ (playedPath (target, 1), "Basic/Sine.wav");
    EXPECT_EQ (playedPath (target, 2), "Custom");
    EXPECT_EQ (playedPath (target, 3), "Basic/Saw.wav");         // saved at index 0, which is another wave there
    EXPECT_TRUE (target.getMissingWave (0).path.isEmpty());
}

TEST (SavedWavesTest, MissingWaveKeepsItsIndexAndIsReportedUntilChanged)
{
    TempWaveFolder here, there;
    here.addWave ("Basic", "Saw.wav", sawCycle());
    here.addWave ("Basic", "Square.wav", sawCycle());
    there.addWave ("Basic", "Saw.wav", sawCycle());
    there.addWave ("Other", "Sine.wav", sineCycle());

    OstrelSynthAudioProcessor source (here.getFolder());
    setType (source, 1, 1);   // Basic/Square.wav, which the other folder lacks
    juce::MemoryBlock state;
    source.getStateInformation (state);

    OstrelSynthAudioProcessor target (there.getFolder());
    ASSERT_TRUE (target.restoreState (state.getData(), (int) state.getSize()));
    EXPECT_EQ (typeIndex (target, 1), 1);
    EXPECT_EQ (target.getMissingWave (0).path, "Basic/Square.wav");
    EXPECT_TRUE (target.getMissingWave (1).path.isEmpty());

    // Saved here, the sound still names the wave it lacks, and reads back to the same bytes.
    juce::MemoryBlock again, third;
    target.getStateInformation (again);
    EXPECT_TRUE (juce::String::fromUTF8 ((const char*) again.getData() + 8, (int) again.getSize() - 9).contains ("Basic/Square.wav"));
    ASSERT_TRUE (target.restoreState (again.getData(), (int) again.getSize()));
    target.getStateInformation (third);
    EXPECT_EQ (third, again);

    // Back on a machine that has it, it plays.
    OstrelSynthAudioProcessor home (here.getFolder());
    ASSERT_TRUE (home.restoreState (again.getData(), (int) again.getSize()));
    EXPECT_EQ (playedPath (home, 1), "Basic/Square.wav");

    // Choosing another wave clears the report.
    setType (target, 1, 0);
    EXPECT_TRUE (target.getMissingWave (0).path.isEmpty());
}

// A state written before waves were named counts them in the order the file system listed the
// folder; read through that order, it finds the file it meant in the sorted list.
TEST (SavedWavesTest, UnnamedStateIndexCountsTheFolderListingOrder)
{
    TempWaveFolder waves;
    const juce::StringArray names { "Kappa", "alpha", "Omega", "beta 10", "beta 2", "Gamma", "delta",
                                    "Epsilon", "zeta", "Eta", "theta", "Iota" };
    for (const auto& name : names)
        waves.addWave (name.startsWithIgnoreCase ("b") ? "B" : "A", name + ".wav", sineCycle());

    OstrelSynthAudioProcessor processor (waves.getFolder());
    const auto& entries = processor.getWaveLibrary().getEntries();

    // The folder's own listing order, as the product read it before waves were sorted.
    juce::StringArray listed;
    for (const auto& sub : waves.getFolder().findChildFiles (juce::File::findDirectories, false, "*"))
        for (const auto& file : sub.findChildFiles (juce::File::findFiles, false, "*.wav"))
            listed.add (sub.getFileName() + "/" + file.getFileName());

    ASSERT_EQ (listed.size(), (int) entries.size());
    bool orderDiffers = false;

    for (int raw = 0; raw < listed.size(); ++raw)
    {
        SCOPED_TRACE (listed[raw].toStdString());
        auto xml = processor.createSoundXml();
        xml->removeChildElement (xml->getChildByName ("WAVES"), true);
        setParam (*xml, "OSC1TYPE", raw);
        restore (processor, *xml);

        EXPECT_EQ (playedPath (processor, 1), listed[raw]);
        orderDiffers = orderDiffers || typeIndex (processor, 1) != raw;
    }

    EXPECT_TRUE (orderDiffers) << "the folder listed in sorted order, so the mapping went untested";

    // "Custom" is one past the last file in both orders.
    auto xml = processor.createSoundXml();
    xml->removeChildElement (xml->getChildByName ("WAVES"), true);
    setParam (*xml, "OSC2TYPE", (int) entries.size());
    restore (processor, *xml);
    EXPECT_EQ (playedPath (processor, 2), "Custom");
}

TEST (SavedWavesTest, ImplausibleEntriesAreIgnored)
{
    juce::XmlElement root ("Parameters");
    auto* element = root.createNewChildElement ("WAVES");
    const std::vector<std::pair<juce::String, juce::String>> entries {
        { "1", "../../etc/passwd" }, { "2", "/abs/olute.wav" }, { "3", "Deep/er/File.wav" },
        { "5", "Basic/Saw.wav" }, { "x", "Basic/Saw.wav" }, { "4", "Basic/Saw.wav" }, { "0", "Basic/Saw.wav" } };

    for (const auto& [osc, path] : entries)
    {
        auto* e = element->createNewChildElement ("WAVE");
        e->setAttribute ("osc", osc);
        e->setAttribute ("path", path);
    }

    const auto read = SavedWaves::readFrom (root);
    EXPECT_TRUE (read.named);
    EXPECT_EQ (read.paths[0], "");
    EXPECT_EQ (read.paths[1], "");
    EXPECT_EQ (read.paths[2], "");
    EXPECT_EQ (read.paths[3], "Basic/Saw.wav");
}
