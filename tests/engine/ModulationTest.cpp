/*
 * Drives the whole plugin processor through ProcessorDriver and checks per-voice modulation. A
 * voice's modulatedParam gives a target's value after each routed source has added its value times
 * its amount in the 0-to-1 domain, with the result clamped; the second argument picks real units
 * (true) or normalised (false). The fixture writes a sine wave into a temporary folder and only
 * then builds the processor with that folder. The tests also pin the length of the amount-change
 * ramp and check that another thread reading display values never sees one outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
class ModulationTest : public ::testing::Test
{
protected:
    ModulationTest()
    {
        waves.addWave ("Basic", "Sine.wav", sineCycle());
        processor = std::make_unique<OstrelSynthAudioProcessor> (waves.getFolder());
    }

    juce::RangedAudioParameter* param (const char* id) { return processor->apvts.getParameter (id); }

    void setAmount (const char* id, ModulationStore::Source source, float amount)
    {
        processor->synth.getModulation().setAmount (param (id), source, amount);
    }

    // Returns the first active voice, or null when nothing sounds; every test asserts non-null
    // before using it.
    SynthVoice* soundingVoice()
    {
        for (auto* v : processor->voices)
            if (v->isActive())
                return v;
        return nullptr;
    }

    TempWaveFolder waves;
    std::unique_ptr<OstrelSynthAudioProcessor> processor;   // made once the waves are in place
};
} // namespace

TEST_F (ModulationTest, WithoutAmountsEveryTargetIsItsParameter)
{
    ProcessorDriver host (*processor);
    // The fixed seed gives the same random parameter values on every run.
    juce::Random random (7);

    for (auto* target : processor->synth.getModulation().getTargets())
        target->setValueNotifyingHost (random.nextFloat());

    host.send (noteOn (2, 60));
    host.render (64);
    auto* voice = soundingVoice();
    ASSERT_NE (voice, nullptr);

    // Asking changes nothing; after a while every smoother, filter 2's included, has settled.
    for (auto* target : processor->synth.getModulation().getTargets())
        voice->modulatedParam (target, true);

    host.render (2048);

    for (auto* target : processor->synth.getModulation().getTargets())
        EXPECT_NEAR (voice->modulatedParam (target, true), target->convertFrom0to1 (target->getValue()), allowedTargetDifference (*target))
            << target->getParameterID();

    // A parameter that is no target gives its own value either way.
    auto* wave = param ("LFO1WAVE");
    // For a parameter that is not a target, even the false form returns the value in real units.
    EXPECT_EQ (voice->modulatedParam (wave, false), wave->convertFrom0to1 (wave->getValue()));

    // A held note with nothing routed rests between changes; it still follows every parameter
    // turned while it sounds, and a route added and removed again leaves its target at the base.
    for (auto* target : processor->synth.getModulation().getTargets())
        target->setValueNotifyingHost (random.nextFloat());

    host.render (2048);

    for (auto* target : processor->synth.getModulation().getTargets())
        EXPECT_NEAR (voice->modulatedParam (target, true), target->convertFrom0to1 (target->getValue()), allowedTargetDifference (*target))
            << "turned: " << target->getParameterID();

    // LFO 1 moves the detune for a while; once the amount returns to zero, the detune must settle
    // back onto its base rather than keep the LFO's last offset.
    setAmount ("OSC1DETUNE", ModulationStore::lfo1, 0.5f);
    param ("LFO1FREQ")->setValueNotifyingHost (0.5f);
    host.render (2048);
    setAmount ("OSC1DETUNE", ModulationStore::lfo1, 0.0f);
    host.render (2048);

    for (auto* target : processor->synth.getModulation().getTargets())
        EXPECT_NEAR (voice->modulatedParam (target, true), target->convertFrom0to1 (target->getValue()), allowedTargetDifference (*target))
            << "route removed: " << target->getParameterID();
}

TEST_F (ModulationTest, NormalisedDomainWithClamping)
{
    // LFO 1: a still, bipolar sine a quarter turn in, so it sits at +1.
    auto setReal = [this] (const char* id, float v) { ParameterValues::setReal (*param (id), v); };
    // 6.2831855 is a full turn in radians, so a quarter of it is the quarter turn described above.
    setReal ("LFO1PHASE", 6.2831855f / 4.0f);
    setReal ("LFO1POLARITY", 1.0f);
    // A frequency this low keeps the LFO at that phase throughout the 4096 rendered samples.
    setReal ("LFO1FREQ", 0.001f);
    ProcessorDriver host (*processor);
    param ("FILTER1CUTOFF")->setValueNotifyingHost (0.9f);
    setAmount ("FILTER1CUTOFF", ModulationStore::lfo1, 0.5f);
    setAmount ("OSC2PAN", ModulationStore::mpeSlider, 1.0f);
    setAmount ("OSC1UNISONVOICES", ModulationStore::mpeSlider, 1.0f);
    setAmount ("ENV2SUSTAIN", ModulationStore::mpeLift, -1.0f);

    host.send (noteOn (2, 60));
    host.render (4096);
    auto* voice = soundingVoice();
    ASSERT_NE (voice, nullptr);

    EXPECT_NEAR (voice->getSourceValue (ModulationStore::lfo1), 1.0f, 1e-4f);
    EXPECT_EQ (voice->modulatedParam (param ("FILTER1CUTOFF"), false), 1.0f) << "0.9 + 0.5 clamps to 1";
    // Normalised 1 converts to the top of the cutoff's range, 10000.
    EXPECT_EQ (voice->modulatedParam (param ("FILTER1CUTOFF"), true), 10000.0f);

    // The pitch-bend slider at rest sits at about half its range.
    EXPECT_NEAR (voice->modulatedParam (param ("OSC2PAN"), false), 0.5f + 8192.0f / 16383.0f, 1e-3f);
    const auto voices = voice->modulatedParam (param ("OSC1UNISONVOICES"), true);
    // A target with whole-number steps must still come back whole after modulation.
    EXPECT_EQ (voices, std::round (voices));
    EXPECT_GE (voices, 4.0f);

    // Lift contributes nothing while the note is held.
    EXPECT_EQ (voice->modulatedParam (param ("ENV2SUSTAIN"), false), param ("ENV2SUSTAIN")->getValue());
}

TEST_F (ModulationTest, AmountChangesAreHeardWithinASubBlockAndTheRamp)
{
    // 48 kHz with 64-sample blocks. The render of 64 + 479 samples below covers one sub-block plus
    // the 479-step ramp pinned in SmoothingRampLength.
    ProcessorDriver host (*processor, 48000.0, 64);
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (param ("OSC1TYPE"));
    ParameterValues::setReal (*type, 0.0f);
    host.send (noteOn (2, 57, 127));   // 220 Hz
    host.render (4800);
    // The first 4800 samples let the note settle, and the frequency is measured on the next 4800.
    EXPECT_NEAR (estimateFrequency (host.render (4800).getReadPointer (0), 4800, 48000.0), 220.0, 0.5);

    // Strike velocity (1.0) times 0.25 of the semitone range (48) is +12 semitones.
    setAmount ("OSC1SEMI", ModulationStore::mpeStrike, 0.25f);
    host.render (64 + 479);
    // Twelve semitones above 220 Hz is 440 Hz.
    EXPECT_NEAR (estimateFrequency (host.render (4800).getReadPointer (0), 4800, 48000.0), 440.0, 0.5);
}

TEST_F (ModulationTest, SmoothingRampLength)
{
    // 10 ms given in single precision: 440 steps at 44.1 kHz, 479 at 48 kHz.
    for (auto [rate, steps] : { std::pair { 44100.0, 440 }, std::pair { 48000.0, 479 } })
    {
        juce::SmoothedValue<float> s;
        s.reset (rate, (double) 0.01f);
        s.setTargetValue (1.0f);
        // One step short of the count must leave the value still moving, and the last step must
        // end it, so the count is pinned exactly.
        s.skip (steps - 1);
        EXPECT_TRUE (s.isSmoothing());
        s.skip (1);
        EXPECT_FALSE (s.isSmoothing());
    }
}

TEST_F (ModulationTest, DisplayQueryIsSafeWhileRendering)
{
    ProcessorDriver host (*processor, 48000.0, 128);
    // Amount 0.7 on a 5 Hz LFO keeps the pan moving all through the render, so the reading thread
    // sees changing values.
    setAmount ("OSC1PAN", ModulationStore::lfo1, 0.7f);
    host.set ("LFO1FREQ", 5.0f);
    host.send (noteOn (2, 60));
    host.render (128);

    std::atomic<bool> done { false };
    std::atomic<int> outOfRange { 0 };
    std::thread display ([&]
    {
        while (! done)
            for (auto* v : processor->synth.synthVoices)
            {
                const auto value = v->modulatedParam (param ("OSC1PAN"), false);
                // The negated range test also counts NaN as out of range.
                if (! (value >= 0.0f && value <= 1.0f))
                    ++outOfRange;
            }
    });

    for (int i = 0; i < 200; ++i)
        host.render (128);

    done = true;
    display.join();
    EXPECT_EQ (outOfRange.load(), 0);
}
