#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"
#include "engine/Envelope.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64;
constexpr int window = 240;   // 5 ms: more than four periods of the 880 Hz test note

/** A parameter change at a time after the note-off. */
struct Change
{
    const char* id = nullptr;
    float value = 0.0f;
    double secondsAfterNoteOff = 0.0;
};

struct ReleaseCase
{
    const char* name;
    float attack, decay, sustain, release;
    double noteOffAt;           // seconds after note-on
    Change change;
    double expectedRelease;     // seconds from note-off to silence
};

struct Heard
{
    double levelAfterOverBefore = 0.0;   // peaks of the 5 ms after and before the note-off
    double releaseSeconds = 0.0;         // from the note-off to the last sample that is not silent
    bool voiceFreed = false;
};

Heard playAndRelease (const ReleaseCase& c)
{
    TempWaveFolder waves;
    waves.addWave ("Basic", "Sine.wav", sineCycle());
    OstrelSynthAudioProcessor processor (waves.getFolder());
    ProcessorDriver host (processor, rate, block);
    host.set ("ENV1ATTACK", c.attack);
    host.set ("ENV1DECAY", c.decay);
    host.set ("ENV1SUSTAIN", c.sustain);
    host.set ("ENV1RELEASE", c.release);
    host.render (4800);   // the voices' smoothers settle on the settings

    const int offAt = (int) std::lround (c.noteOffAt * rate / block) * block;
    const int changeAt = offAt + (int) std::lround (c.change.secondsAfterNoteOff * rate / block) * block;
    const int total = offAt + (int) ((c.expectedRelease + 1.0) * rate);
    std::vector<float> left;
    host.send (noteOn (2, 81, 127));

    for (int done = 0; done < total; done += block)
    {
        if (done == offAt)
            host.send (noteOff (2, 81));

        if (c.change.id != nullptr && done == changeAt)
            host.set (c.change.id, c.change.value);

        const auto out = host.render (block);
        left.insert (left.end(), out.getReadPointer (0), out.getReadPointer (0) + block);
    }

    Heard heard;
    const auto before = peak (left.data() + offAt - window, window);
    heard.levelAfterOverBefore = before > 0.0f ? peak (left.data() + offAt, window) / before : 0.0;
    int last = offAt;

    for (int i = offAt; i < (int) left.size(); ++i)
        if (std::abs (left[(size_t) i]) > 1.0e-6f)
            last = i;

    heard.releaseSeconds = (last - offAt) / rate;
    heard.voiceFreed = std::none_of (processor.voices.begin(), processor.voices.end(), [] (auto* v) { return v->isActive(); });
    return heard;
}
} // namespace

TEST (EnvelopeRelease, GoesFromTheNotesLevelToSilenceInTheReleaseTime)
{
    // The amplitude envelope as heard: at the note-off the level carries on where it was, and the
    // note falls silent after the release time, wherever the note was in its envelope and whatever
    // changes while it fades.
    const ReleaseCase cases[] = {
        { "pluck released while it decays",         0.001f, 1.0f, 0.0f, 0.3f, 0.1,  {}, 0.3 },
        { "released early in a long decay",         0.001f, 1.0f, 0.1f, 0.5f, 0.05, {}, 0.5 },
        { "released half-way up the attack",        1.0f,  0.1f, 1.0f, 0.4f, 0.5,  {}, 0.4 },
        { "released from the sustain level",        0.01f, 0.1f, 0.6f, 0.4f, 0.5,  {}, 0.4 },
        { "sustain turned to 0 during the release", 0.01f, 0.1f, 1.0f, 0.4f, 0.5,  { "ENV1SUSTAIN", 0.0f, 0.1 }, 0.4 },
        { "decay changed during the release",       0.001f, 1.0f, 0.0f, 0.3f, 0.1, { "ENV1DECAY", 0.05f, 0.1 }, 0.3 },
        // A new release time applies to what is left: half the note-off level remains after 0.2 s,
        // and it falls at the note-off level per 0.8 s from then on.
        { "release lengthened half-way through",    0.01f, 0.1f, 1.0f, 0.4f, 0.5,  { "ENV1RELEASE", 0.8f, 0.2 }, 0.6 },
    };

    for (const auto& c : cases)
    {
        const auto heard = playAndRelease (c);
        std::cout << "[ figures  ] " << c.name << ": level after / before note-off " << heard.levelAfterOverBefore
                  << ", release " << heard.releaseSeconds << " s (setting " << c.expectedRelease << " s)" << std::endl;

        EXPECT_GT (heard.levelAfterOverBefore, 0.9) << c.name << ": the level jumps at the note-off";
        EXPECT_NEAR (heard.releaseSeconds, c.expectedRelease, 0.012) << c.name;
        EXPECT_TRUE (heard.voiceFreed) << c.name;
    }
}

TEST (EnvelopeHolding, OnlySustainAndSilenceHoldTheirValue)
{
    // Voices skip stepping an envelope that holds: every stage that moves must say it does not.
    Envelope envelope;
    envelope.setSampleRate (1000.0);
    envelope.setParameters ({ 0.01f, 0.01f, 0.5f, 0.01f });
    EXPECT_TRUE (envelope.isHolding()) << "idle";

    envelope.noteOn();
    EXPECT_FALSE (envelope.isHolding()) << "attack";

    float value = 0.0f;
    for (int i = 0; i < 12; ++i)
        value = envelope.getNextSample();
    EXPECT_FALSE (envelope.isHolding()) << "decay at " << value;

    for (int i = 0; i < 20; ++i)
        value = envelope.getNextSample();
    EXPECT_TRUE (envelope.isHolding()) << "sustain at " << value;
    EXPECT_EQ (envelope.getNextSample(), 0.5f);

    envelope.noteOff();
    EXPECT_FALSE (envelope.isHolding()) << "release";

    for (int i = 0; i < 20; ++i)
        envelope.getNextSample();
    EXPECT_FALSE (envelope.isActive());
    EXPECT_TRUE (envelope.isHolding()) << "silent again";
}
