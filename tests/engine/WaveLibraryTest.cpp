/*
 * Checks how WaveLibrary instances are shared. Processors built on one folder get the same library
 * object and the same tables, while another folder gets its own. A library stays alive only while
 * something holds it, and it is read afresh from disk once the last holder lets go. Threads that
 * ask for the same folder at the same moment all receive one library.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "engine/WaveLibrary.h"

#include <thread>

// Plug-in instances in one process reading the same folder play from one library; it lives exactly
// as long as someone holds it.
TEST (WaveLibrarySharing, ProcessorsOfOneFolderShareOneLibrary)
{
    TempWaveFolder waves, otherWaves;
    waves.addWave ("A", "Sine.wav", sineCycle());
    otherWaves.addWave ("A", "Saw.wav", sawCycle());

    OstrelSynthAudioProcessor first (waves.getFolder());
    OstrelSynthAudioProcessor second (waves.getFolder());
    OstrelSynthAudioProcessor other (otherWaves.getFolder());

    // Addresses are compared, not contents, so the two processors must hold the very same object.
    EXPECT_EQ (&first.getWaveLibrary(), &second.getWaveLibrary());
    EXPECT_EQ (first.getWaveLibrary().tablesFor (0), second.getWaveLibrary().tablesFor (0));
    EXPECT_NE (&first.getWaveLibrary(), &other.getWaveLibrary());
    // The list holds the folder's waves followed by "Custom".
    EXPECT_EQ (other.getWaveLibrary().getChoiceNames(), juce::StringArray ({ "Saw", "Custom" }));
}

TEST (WaveLibrarySharing, ReleasedWithItsLastUserAndReadAfreshAfterwards)
{
    TempWaveFolder waves;
    waves.addWave ("A", "Sine.wav", sineCycle());
    std::weak_ptr<const WaveLibrary> watched;

    {
        auto first = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        auto second = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        // The weak_ptr watches the shared library without keeping it alive.
        watched = WaveLibrary::shared (waves.getFolder());
        ASSERT_EQ (watched.lock().get(), &first->getWaveLibrary());

        first.reset();
        EXPECT_FALSE (watched.expired()) << "the second instance still plays from it";

        // While in use, the library is what the folder held when it was read.
        waves.addWave ("A", "Saw.wav", sawCycle());
        // A temporary processor made while the second is still alive gets the cached library, so
        // the Saw added since is not seen and the count stays at one.
        EXPECT_EQ (OstrelSynthAudioProcessor (waves.getFolder()).getWaveLibrary().getNumWaves(), 1);
    }

    EXPECT_TRUE (watched.expired()) << "nothing keeps the tables once the last instance has gone";

    OstrelSynthAudioProcessor later (waves.getFolder());
    // Once expired, the folder is read again and both waves are found.
    EXPECT_EQ (later.getWaveLibrary().getNumWaves(), 2);
}

TEST (WaveLibrarySharing, CallersArrivingTogetherGetTheOneLoad)
{
    TempWaveFolder waves;

    // Forty waves make the load take long enough for the six callers to overlap.
    for (int i = 0; i < 40; ++i)
        waves.addWave ("Set", "Wave" + juce::String (i) + ".wav", sineCycle (1000, 0.5f, 1 + i % 7));

    constexpr int numCallers = 6;
    std::shared_ptr<const WaveLibrary> got[numCallers];
    std::vector<std::thread> callers;

    for (int i = 0; i < numCallers; ++i)
        callers.emplace_back ([&got, &waves, i] { got[i] = WaveLibrary::shared (waves.getFolder()); });

    for (auto& t : callers)
        t.join();

    ASSERT_NE (got[0], nullptr);
    EXPECT_EQ (got[0]->getNumWaves(), 40);

    // Every caller must hold the same pointer, not merely a library with the same contents.
    for (const auto& library : got)
        EXPECT_EQ (library, got[0]);
}
