/*
 * Drives the whole OstrelSynthAudioProcessor through ProcessorDriver, with a temporary folder
 * holding one sine and one saw cycle. It sends per-channel MIDI (a note on each member channel,
 * with its own bend, pressure and timbre) and checks both the rendered audio and the state of the
 * voices. The VoiceTest fixture builds the processor and sets oscillator 1 to Sine. Its helpers
 * count active voices and find the voice holding a given initial note. Several tests build fresh
 * processors so that two renders start from the same state.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
// Equal-tempered pitch: note 69 gives 440 Hz, and note 72 gives about 523.25 Hz.
double hertzOf (double midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0); }

class VoiceTest : public ::testing::Test
{
protected:
    VoiceTest()
    {
        waves.addWave ("Basic", "Sine.wav", sineCycle());
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        selectWave ("OSC1TYPE", "Sine");
    }

    // Finds the choice parameter by ID and sets it to the index of the named wave in its choice
    // list.
    void selectWave (const char* id, const juce::String& name)
    {
        auto* type = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter (id));
        ParameterValues::setReal (*type, (float) type->choices.indexOf (name));
    }

    /** The number of voices playing a note; each voice's thread-safe isSounding() must agree. */
    int activeVoices() const
    {
        int n = 0;
        for (auto* v : processor->voices)
        {
            EXPECT_EQ (v->isSounding(), v->isActive());
            n += v->isActive() ? 1 : 0;
        }
        return n;
    }

    // Returns the first active voice whose initial note matches, or nullptr when no active voice
    // holds that note.
    SynthVoice* voicePlaying (int initialNote) const
    {
        for (auto* v : processor->voices)
            if (v->isActive() && v->getCurrentlyPlayingNote().initialNote == initialNote)
                return v;
        return nullptr;
    }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;
};
} // namespace

TEST_F (VoiceTest, NotePlaysItsPitchAtVelocityLevel)
{
    ProcessorDriver host (*processor);
    host.send (noteOn (2, 69, 127));
    host.render (4800);                       // attack (10 ms) and decay to sustain 1 done
    const auto out = host.render (9600);

    // A 200 ms window must read as 440 Hz within 0.5 Hz.
    EXPECT_NEAR (estimateFrequency (out.getReadPointer (0), 9600, 48000.0), 440.0, 0.5);
    // Full strike velocity: level 0.075; a unit sine at 0 dB, pan centre.
    EXPECT_NEAR (peak (out.getReadPointer (0), 9600), 0.075f, 0.002f);

    // The pan is centred, so both channels must match sample for sample.
    for (int i = 0; i < 9600; ++i)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i));

    // Half the velocity, half the level.
    host.send (noteOff (2, 69));
    // One second after the note-off lets the first note finish before the second starts.
    host.render (48000);
    host.send (noteOn (3, 69, 64));
    host.render (4800);
    // Level scales with velocity: 0.075 * 64 / 127 is about 0.0378.
    EXPECT_NEAR (peak (host.render (4800).getReadPointer (0), 4800), 0.075f * 64.0f / 127.0f, 0.002f);
}

TEST_F (VoiceTest, PerNotePitchBendMovesOnlyItsOwnNote)
{
    ProcessorDriver host (*processor);
    // The two notes are on separate member channels, so a bend on channel 2 can reach note 60
    // alone.
    host.send (noteOn (2, 60));
    host.send (noteOn (3, 67));
    host.render (4800);
    // +12 semitones of the 48-semitone per-note range on channel 2 only.
    host.send (juce::MidiMessage::pitchWheel (2, 8192 + 2048));
    host.render (4800);
    const auto out = host.render (19200);
    const auto* x = out.getReadPointer (0);

    // Note 60 bent up 12 semitones sounds at note 72 and note 67 stays put. Nothing remains at 60,
    // and nothing at 79, which is where 67 would sound had the bend reached it.
    EXPECT_GT (toneAmplitude (x, 19200, 48000.0, hertzOf (72)), 0.02);
    EXPECT_GT (toneAmplitude (x, 19200, 48000.0, hertzOf (67)), 0.02);
    EXPECT_LT (toneAmplitude (x, 19200, 48000.0, hertzOf (60)), 0.002);
    EXPECT_LT (toneAmplitude (x, 19200, 48000.0, hertzOf (79)), 0.002);
}

TEST_F (VoiceTest, PressureReplacesVelocityAndTimbreReachesItsSource)
{
    ProcessorDriver host (*processor);
    host.send (noteOn (2, 69, 127));
    host.render (4800);
    // Before any pressure arrives, the level follows the strike velocity of 127.
    EXPECT_GT (peak (host.render (2400).getReadPointer (0), 2400), 0.07f);

    // A note starts at pressure 0, so the first pressure message is a change.
    host.send (juce::MidiMessage::channelPressureChange (2, 32));
    host.render (2400);
    // Pressure 32 sets the level to 0.075 * 32 / 127, about 0.0189.
    EXPECT_NEAR (peak (host.render (2400).getReadPointer (0), 2400), 0.075f * 32.0f / 127.0f, 0.002f);

    host.send (juce::MidiMessage::channelPressureChange (2, 0));
    // Controller 74 on the note's channel is the timbre source. Pressure 0 silences a note that is
    // still held.
    host.send (juce::MidiMessage::controllerEvent (2, 74, 100));
    host.render (2400);   // the level stage ramps over 10 ms
    EXPECT_LT (peak (host.render (2400).getReadPointer (0), 2400), 1e-4f);

    auto* voice = voicePlaying (69);
    ASSERT_NE (voice, nullptr);
    // The timbre value is the controller value scaled to 0..1: 100 / 127 is about 0.787.
    EXPECT_NEAR (voice->getSourceValue (ModulationStore::mpeTimbre), 100.0 / 127.0, 0.01);
    EXPECT_EQ (voice->getSourceValue (ModulationStore::mpePressure), 0.0f);
    EXPECT_EQ (voice->getSourceValue (ModulationStore::mpeLift), 0.0f) << "nothing until the note is released";
}

TEST_F (VoiceTest, SeventeenthNoteStealsAVoice)
{
    ProcessorDriver host (*processor);
    // Channels cycle through 2 to 16 and notes run from 40 to 56. The seventeenth note is 56 on
    // channel 2 + 16 % 15 = 3.
    for (int i = 0; i < 17; ++i)
        host.send (noteOn (2 + i % 15, 40 + i));
    host.render (512);

    // The pool holds 16 voices, so one of the earlier notes must have been stolen.
    EXPECT_EQ (activeVoices(), 16);
    EXPECT_NE (voicePlaying (56), nullptr) << "the newest note sounds";
}

TEST_F (VoiceTest, ProgramChangesAndUnassignedControllersChangeNothing)
{
    // Each render uses its own processor, so both start from identical state and any difference
    // comes from the extra messages.
    auto renderWith = [this] (bool extra)
    {
        OstrelSynthAudioProcessor p (waves.getFolder());
        ProcessorDriver host (p);
        host.send (noteOn (2, 64));
        if (extra)
        {
            // Program changes and controllers 20 and 21 on the master and member channels must
            // leave the output bit for bit the same.
            host.send (juce::MidiMessage::programChange (1, 7));
            host.send (juce::MidiMessage::programChange (2, 3));
            host.send (juce::MidiMessage::controllerEvent (2, 20, 90));
            host.send (juce::MidiMessage::controllerEvent (1, 21, 10));
        }
        return host.render (4096);
    };

    const auto plain = renderWith (false);
    const auto withExtras = renderWith (true);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (plain.getSample (ch, i), withExtras.getSample (ch, i));
}

TEST_F (VoiceTest, WaveChangeReachesEverySoundingVoiceWithinOneSubBlock)
{
    // A block of 64 samples is one sub-block. The notes 50, 57 and 64 land on channels 4, 2 and 3
    // through note % 3.
    ProcessorDriver host (*processor, 48000.0, 64);
    for (int note : { 50, 57, 64 })
        host.send (noteOn (2 + note % 3, note));
    host.render (640);

    // Not the first wave, which every voice starts with.
    const auto sineIndex = processor->getWaveLibrary().getChoiceNames().indexOf ("Sine");
    ASSERT_GT (sineIndex, 0);
    const auto* sineTables = processor->getWaveLibrary().tablesFor (sineIndex);
    selectWave ("OSC1TYPE", "Sine");
    // A single-sample render must already have moved every oscillator of slot 0, on every active
    // voice, to the new tables.
    host.render (1);

    int switched = 0;
    for (auto* v : processor->voices)
        if (v->isActive())
        {
            for (auto& osc : v->getSlot (0).oscillators)
                ASSERT_EQ (osc.tables, sineTables);
            ++switched;
        }

    EXPECT_EQ (switched, 3);

    // An idle voice switches when its next note starts.
    SynthVoice* idle = nullptr;
    // The loop picks the last voice in the pool that is not playing.
    for (auto* v : processor->voices)
        if (! v->isActive())
            idle = v;
    ASSERT_NE (idle, nullptr);
    EXPECT_NE (idle->getSlot (0).oscillators[0].tables, sineTables);
}

TEST_F (VoiceTest, ReleasedVoiceStaysBusyUntilEveryEnvelopeIsIdle)
{
    ProcessorDriver host (*processor);
    // Envelope 1 releases in 10 ms and envelope 3 in 0.5 s. The voice is still counted as active
    // while the longer one runs.
    host.set ("ENV1RELEASE", 0.01f);
    host.set ("ENV3RELEASE", 0.5f);
    host.send (noteOn (2, 60));
    host.render (4800);
    host.send (noteOff (2, 60));
    const auto tail = host.render (4800);

    // The second half of the 100 ms tail starts 50 ms after release, well after the 10 ms
    // amplitude release ends.
    EXPECT_LT (peak (tail.getReadPointer (0) + 2400, 2400), 1e-6f) << "the amplitude envelope has finished";
    EXPECT_EQ (activeVoices(), 1) << "envelope 3 is still releasing";
    // Another 0.5 s, making 0.6 s after the note-off in all, lets envelope 3 finish.
    host.render (24000);
    EXPECT_EQ (activeVoices(), 0);
}

TEST_F (VoiceTest, NoteStoppedWithoutTailOffFreesTheVoiceAtOnce)
{
    ProcessorDriver host (*processor);
    host.send (noteOn (2, 60));
    host.render (512);
    // Stopping without a tail-off frees the voice at once: it is no longer active and no longer
    // started.
    processor->synth.turnOffAllVoices (false);
    EXPECT_EQ (activeVoices(), 0);
    EXPECT_FALSE (processor->voices[0]->isVoiceStarted());
}

TEST_F (VoiceTest, MonoOutputGetsOneChannelsWorth)
{
    // Each call builds its own processor and selects Sine on it, since the fixture's selection
    // applies only to the fixture's processor.
    auto renderInto = [this] (int channels)
    {
        OstrelSynthAudioProcessor p (waves.getFolder());
        auto* type = dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter ("OSC1TYPE"));
        ParameterValues::setReal (*type, (float) type->choices.indexOf ("Sine"));
        ProcessorDriver host (p, 48000.0, 512, channels);
        host.send (noteOn (2, 62));
        return host.render (4096);
    };

    const auto stereo = renderInto (2);
    const auto mono = renderInto (1);
    ASSERT_EQ (mono.getNumChannels(), 1);

    // The single mono channel must carry what the left channel of the stereo render carries,
    // within 1e-7.
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (mono.getSample (0, i), stereo.getSample (0, i), 1e-7f);
}

TEST_F (VoiceTest, FilterOneShapesTheSoundOnlyWhenSwitchedOn)
{
    // The saw's harmonics fall as 1/k, so with the filter open the 16th harmonic's amplitude is
    // 1/16 of the fundamental's.
    selectWave ("OSC1TYPE", "Saw");
    auto brightness = [this] (bool filterOn)
    {
        ProcessorDriver host (*processor);
        // FILTER1BYPASS set to 1 switches the filter on and 0 leaves it off, matching the lambda's
        // argument.
        host.set ("FILTER1BYPASS", filterOn ? 1.0f : 0.0f);
        host.set ("FILTER1CUTOFF", 300.0f);
        host.send (noteOn (2, 45));   // 110 Hz
        host.render (4800);
        const auto out = host.render (19200);
        host.send (noteOff (2, 45));
        // A second of release frees the voice before the next call builds its own driver on the
        // same processor.
        host.render (48000);
        const auto* x = out.getReadPointer (0);
        return toneAmplitude (x, 19200, 48000.0, 110.0 * 16) / toneAmplitude (x, 19200, 48000.0, 110.0);
    };

    const auto open = brightness (false);
    const auto filtered = brightness (true);
    EXPECT_NEAR (open, 1.0 / 16.0, 0.01) << "a saw's 16th harmonic, untouched";
    // With a 300 Hz cutoff, the 1760 Hz harmonic must lose at least 20 times more than it does
    // unfiltered.
    EXPECT_LT (filtered, open / 20.0);
}

TEST_F (VoiceTest, WaveTypeChangesWhileRendering)
{
    ProcessorDriver host (*processor, 48000.0, 128);
    for (int n = 0; n < 5; ++n)
        host.send (noteOn (2 + n, 50 + n * 4));

    std::atomic<bool> done { false };
    // The audio thread renders continuously while the main thread cycles OSC1TYPE through every
    // choice 2000 times.
    std::thread audio ([&] { while (! done) host.render (128); });

    auto* type = dynamic_cast<juce::AudioParameterChoice*> (processor->apvts.getParameter ("OSC1TYPE"));
    const int choices = type->choices.size();

    for (int round = 0; round < 2000; ++round)
        ParameterValues::setReal (*type, (float) (round % choices));

    selectWave ("OSC1TYPE", "Saw");
    done = true;
    audio.join();
    // After the thread stops, one more render applies the final Saw selection to the voices.
    host.render (64);

    const auto* saw = processor->getWaveLibrary().tablesFor (type->choices.indexOf ("Saw"));
    for (auto* v : processor->voices)
    {
        if (v->isActive())
        {
            EXPECT_EQ (v->getSlot (0).oscillators[3].tables, saw);
        }
    }
}

TEST_F (VoiceTest, NotesAboveTheBandLadderPlayTheFundamentalAloneOnEveryVoice)
{
    // From 10240 Hz up a saw must sound as a sine: its second and higher harmonics would fold back
    // below the Nyquist frequency. The same note must sound the same on a voice that has never played
    // (gliding up from note 0) and on one that last played a higher note.
    constexpr int span = 4800;

    // Plays a note on the first free voice and gives the loudest of harmonics 2 to 8, where they land
    // after folding, relative to the fundamental (dB).
    auto strongestFoldedHarmonic = [this] (ProcessorDriver& host, int note)
    {
        host.send (noteOn (2, note, 127));
        host.render (960);
        const auto out = host.render (span);
        host.send (noteOff (2, note));
        host.render (24000);   // released and silent: the first voice is free again
        EXPECT_EQ (activeVoices(), 0);

        const auto fundamental = hertzOf (note);
        const auto* left = out.getReadPointer (0);
        double strongest = 0.0;

        for (int k = 2; k <= 8; ++k)
        {
            // A harmonic's frequency is reduced modulo the 48 kHz rate and mirrored above 24 kHz.
            // For note 124 (about 10548 Hz), harmonic 3 at about 31644 Hz lands near 16356 Hz.
            auto folded = std::fmod (k * fundamental, 48000.0);
            folded = folded > 24000.0 ? 48000.0 - folded : folded;
            strongest = std::max (strongest, toneAmplitude (left, span, 48000.0, folded));
        }

        // The result is in decibels relative to the fundamental: -60 dB is an amplitude ratio of
        // 1/1000.
        return 20.0 * std::log10 (strongest / toneAmplitude (left, span, 48000.0, fundamental));
    };

    for (int note : { 124, 125, 127 })
    {
        // A fresh processor for each note makes the first call play on a voice that has never
        // sounded.
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
        selectWave ("OSC1TYPE", "Saw");
        ProcessorDriver host (*processor, 48000.0, 64);
        const auto onAFreshVoice = strongestFoldedHarmonic (host, note);
        // The voice freed here last played note 127, so the next call plays the same note on a
        // voice that is coming down from a higher band.
        strongestFoldedHarmonic (host, 127);
        const auto afterAHighNote = strongestFoldedHarmonic (host, note);
        std::cout << "[ figures  ] note " << note << ": strongest folded harmonic " << onAFreshVoice
                  << " dB on a fresh voice, " << afterAHighNote << " dB after note 127" << std::endl;

        EXPECT_LT (onAFreshVoice, -60.0) << note;
        EXPECT_LT (afterAHighNote, -60.0) << note;
    }
}
