#include <gtest/gtest.h>

#include "RealtimeHooks.h"
#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"

#include <thread>

namespace
{
juce::AudioBuffer<float> cycle (int harmonic)
{
    const auto samples = sineCycle (1024, 0.5f, harmonic);
    juce::AudioBuffer<float> b (1, 1024);
    b.copyFrom (0, 0, samples.data(), 1024);
    return b;
}

/** A scripted performance for one block: notes, MPE expression, stealing, every wave type and
    automation, all sent the way a host sends them, from the audio thread. */
void scriptBlock (int block, OstrelSynthAudioProcessor& processor, juce::MidiBuffer& midi, int numWaveChoices)
{
    const int channel = 2 + block % 15;
    const int note = 36 + (block * 7) % 48;

    if (block % 3 == 0)
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (40 + block % 80)), block % 200);

    if (block % 3 == 1)
    {
        midi.addEvent (juce::MidiMessage::pitchWheel (channel, 8192 + (block * 97) % 4000), 10);
        midi.addEvent (juce::MidiMessage::channelPressureChange (channel, block % 128), 20);
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, (block * 5) % 128), 30);
    }

    if (block % 5 == 4)
        midi.addEvent (juce::MidiMessage::noteOff (2 + (block + 7) % 15, 36 + ((block - 12) * 7) % 48), 40);

    if (block % 17 == 0)
        midi.addEvent (juce::MidiMessage::allNotesOff (channel), 50);

    // Automation: wave types including "Custom", unison, filter and LFO settings.
    auto setReal = [&] (const char* id, float value)
    {
        ParameterValues::setReal (*processor.apvts.getParameter (id), value);
    };

    setReal ("OSC1TYPE", (float) (block / 4 % numWaveChoices));
    setReal ("OSC2TYPE", (float) ((block / 6 + 1) % numWaveChoices));
    setReal ("OSC2BYPASS", 1.0f);
    setReal ("OSC1UNISONVOICES", (float) (1 + block % 8));
    setReal ("FILTER1BYPASS", (float) (block / 10 % 2));
    setReal ("FILTER1CUTOFF", 100.0f + (float) (block % 50) * 150.0f);
    setReal ("LFO1WAVE", (float) (block % 6));
    setReal ("ENV1RELEASE", 0.01f + (float) (block % 10) * 0.05f);
}
} // namespace

TEST (RealtimeSafety, AudioThreadNeverAllocatesWaitsOrOpensFiles)
{
    TempWaveFolder waves;
    waves.addWave ("Basic", "Sine.wav", sineCycle());
    waves.addWave ("Basic", "Saw.wav", sawCycle());
    waves.addWave ("More", "Square.wav", cycleOf (1024, [] (double p) { return p < 0.5 ? 0.8f : -0.8f; }));

    OstrelSynthAudioProcessor processor (waves.getFolder());
    const int numWaveChoices = processor.getWaveLibrary().getNumWaves() + 1;
    auto& mods = processor.synth.getModulation();
    mods.setAmount (processor.apvts.getParameter ("OSC1PAN"), ModulationStore::lfo1, 0.5f);
    mods.setAmount (processor.apvts.getParameter ("FILTER1CUTOFF"), ModulationStore::modEnv1, 0.4f);
    mods.setAmount (processor.apvts.getParameter ("OSC2SEMI"), ModulationStore::mpeSlider, 0.1f);

    constexpr int blockSize = 256;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    // The audio thread plays its script and then keeps playing until the message thread has run its
    // rounds too, so the window's queue is always drained and both sides do their full share however
    // the two threads are scheduled.
    constexpr int minimumWindowRounds = 300;
    std::atomic<bool> audioDone { false }, windowRoundsDone { false };
    long windowMessagesSent = 0;
    long allocationsWithoutNoteEvents = 0, allocationsWithNoteEvents = 0, noteEventsSent = 0;
    RealtimeHooks::reset();

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        RealtimeHooks::countOnThisThread (true);

        for (int block = 0; block < 3000 || ! windowRoundsDone; ++block)
        {
            midi.clear();

            // Automation arrives through JUCE's parameter classes, whose listener lock the message
            // thread shares while it restores a state; that lock belongs to the host side of the
            // parameter, not to rendering, so it is applied outside the counted region.
            RealtimeHooks::countOnThisThread (false);
            scriptBlock (block, processor, midi, numWaveChoices);
            RealtimeHooks::countOnThisThread (true);

            int noteEvents = processor.windowNotes.isEmpty() ? 0 : 1;   // a block with window notes counts as one with notes
            for (const auto event : midi)
                noteEvents += event.getMessage().isNoteOnOrOff() ? 1 : (event.getMessage().isAllNotesOff() ? Synth::numVoices : 0);

            const auto before = RealtimeHooks::counted().allocations;
            processor.processBlock (buffer, midi);
            const auto made = RealtimeHooks::counted().allocations - before;

            noteEventsSent += noteEvents;
            (noteEvents == 0 ? allocationsWithoutNoteEvents : allocationsWithNoteEvents) += made;
        }

        RealtimeHooks::countOnThisThread (false);
        audioDone = true;
    });

    // Meanwhile the message thread hands over drawings, restores a state, changes programs and reads
    // the display.
    for (int round = 0; ! audioDone; ++round)
    {
        for (auto* v : processor.voices)
            v->setCustomBuffer (cycle (round % 9 + 1));

        if (round % 10 == 0)
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());

        // A host's program changes: every factory preset in turn.
        if (round % 10 == 5)
            processor.setCurrentProgram ((round / 10) % processor.getNumPrograms());

        // The window plays too: notes on member channels, bends, pressure and slides through the
        // window's queue, and now and then another zone or bend range from its menu.
        const int windowChannel = 2 + round % 14;
        const int windowNote = 40 + round % 40;
        windowMessagesSent += processor.windowNotes.push (juce::MidiMessage::noteOn (windowChannel, windowNote, (juce::uint8) 90)) ? 1 : 0;
        windowMessagesSent += processor.windowNotes.push (juce::MidiMessage::pitchWheel (windowChannel, 8192 + round % 3000)) ? 1 : 0;
        windowMessagesSent += processor.windowNotes.push (juce::MidiMessage::channelPressureChange (windowChannel, round % 128)) ? 1 : 0;
        windowMessagesSent += processor.windowNotes.push (juce::MidiMessage::controllerEvent (windowChannel, 74, round % 128)) ? 1 : 0;
        windowMessagesSent += processor.windowNotes.push (juce::MidiMessage::noteOff (2 + (round + 9) % 14, 40 + (round + 31) % 40)) ? 1 : 0;

        if (round % 25 == 12)
        {
            auto mpe = MpeSettings::withZone ((MpeSettings::Zone) (round / 25 % 3), MpeSettings());
            mpe.perNoteBendRange = 1 + round % 96;
            processor.setMpeSettings (mpe);
        }

        juce::AudioBuffer<float> shown;
        processor.lastBlock.read (shown);
        processor.voices[0]->modulatedParam (processor.apvts.getParameter ("OSC1PAN"), false);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (round + 1 >= minimumWindowRounds)
            windowRoundsDone = true;
    }

    audio.join();
    const auto counts = RealtimeHooks::counted();
    std::cout << "audio thread: " << counts.allocations << " allocations (" << allocationsWithNoteEvents << " in the blocks with "
              << noteEventsSent << " note events), " << counts.fileOpens << " file opens, "
              << counts.lockAcquisitions << " lock acquisitions, " << counts.lockWaits << " waits" << std::endl;

    // Note events included: starting, stealing and releasing notes allocates nothing, nor do the
    // window's notes merged into the blocks.
    EXPECT_GT (noteEventsSent, 1000);
    EXPECT_GE (windowMessagesSent, 5 * minimumWindowRounds);
    EXPECT_EQ (processor.windowNotes.getNumDropped(), 0);
    EXPECT_EQ (allocationsWithoutNoteEvents, 0);
    EXPECT_EQ (allocationsWithNoteEvents, 0);
    EXPECT_EQ (counts.fileOpens, 0);
    EXPECT_EQ (counts.lockWaits, 0);
}
