/*
 * Checks MultiVoiceOscillator, a slot whose oscillators are used two per unison voice (left and
 * right) and which adds its sound into a stereo buffer, against a plain model run oscillator by
 * oscillator. reference copies the slot's oscillators, gives each one its gain and note by the
 * rule under test, sums nextSample per channel and records the resulting phases.
 * expectMatchesReference then requires the slot's own output and phases to agree. Further tests
 * cover the pan law, an off slot, adding into existing content, and batch preparation with
 * prepareAll. Every test runs once per SIMD path.
 */
#include <gtest/gtest.h>

#include "SimdPathTest.h"
#include "TestHelpers.h"
#include "engine/MultiVoiceOscillator.h"
#include "engine/OscillatorKernels.h"
#include "engine/WaveLibrary.h"

#include <cmath>

namespace
{
constexpr int blockLength = 64;

class UnisonTest : public SimdPathTest
{
protected:
    UnisonTest()
    {
        waves.addWave ("A", "Saw.wav", sawCycle());
        library = WaveLibrary::load (waves.getFolder());
        slot.setLibrary (library.get());
        slot.setSampleRate (48000.0f);
        slot.isOn = true;
        slot.gain = 0.5f;
        // Note 57 is 220 Hz by 440 * 2^((57 - 69) / 12).
        slot.note = 57.0f;
    }

    juce::AudioBuffer<float> render (int numSamples = blockLength)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        slot.process (buffer, numSamples);
        return buffer;
    }

    /** What the slot should add, from each oscillator's reference read, on a copy of the slot. */
    juce::AudioBuffer<float> reference (int numSamples = blockLength)
    {
        // Working on a copy leaves the slot's phases untouched, so the slot can then render the
        // same block for comparison.
        auto copy = std::make_unique<MultiVoiceOscillator> ();
        copy->oscillators = slot.oscillators;
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        const int n = slot.numVoices;

        // n voices use 2n oscillators; even indices feed the left channel and odd ones the right.
        for (int i = 0; i < 2 * n; ++i)
        {
            auto& osc = copy->oscillators[(size_t) i];
            float q = 0.0f;

            if (n == 1)
                osc.gain = (i == 0 ? 1.0f - slot.pan : 1.0f + slot.pan) * slot.gain;
            else
            {
                // The spread's sign changes every two indices, and even indices flip it again.
                // With spread 0.6, oscillators 0 to 3 get -0.6, +0.6, +0.6 and -0.6, so each gain
                // is (1 + q) * g / n.
                q = juce::jlimit (-1.0f, 1.0f, ((i % 4) < 2 ? 1.0f : -1.0f) * slot.unisonSpread);
                if (i % 2 == 0) q = -q;
                osc.gain = (1.0f + q) * slot.gain / (float) n;
            }

            // Notes run evenly from note - detune in steps of detune / (n - 1). With n of 2 and
            // detune 1, the four oscillators sit at -1, 0, +1 and +2 semitones.
            osc.setNote (n == 1 ? slot.note : slot.note - slot.unisonDetune + (float) i * slot.unisonDetune / (float) (n - 1));

            for (int j = 0; j < numSamples; ++j)
                buffer.getWritePointer (i % 2)[j] += osc.nextSample();
        }

        referencePositions.clear();
        for (auto& osc : copy->oscillators)
            referencePositions.push_back (osc.phase);

        return buffer;
    }

    void expectMatchesReference (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < actual.getNumSamples(); ++j)
                ASSERT_NEAR (actual.getSample (ch, j), expected.getSample (ch, j), 2e-6f) << "ch " << ch << " sample " << j;

        for (size_t i = 0; i < referencePositions.size(); ++i)
            EXPECT_EQ (slot.oscillators[i].phase, referencePositions[i]) << "oscillator " << i;
    }

    TempWaveFolder waves;
    std::shared_ptr<const WaveLibrary> library;
    MultiVoiceOscillator slot;
    std::vector<std::uint32_t> referencePositions;
};
} // namespace

TEST_P (UnisonTest, EveryUnisonCountMatchesTheOscillatorsOwnReads)
{
    for (int voices = 1; voices <= 8; ++voices)
    {
        SCOPED_TRACE ("voices " + std::to_string (voices));
        slot.numVoices = voices;
        slot.unisonDetune = 0.37f;
        slot.unisonSpread = 0.6f;
        slot.pan = -0.3f;

        for (int block = 0; block < 3; ++block)   // positions carry over between blocks
        {
            // expected is built before render advances the slot, so both start from the same
            // phases.
            const auto expected = reference();
            expectMatchesReference (render(), expected);
        }
    }
}

TEST_P (UnisonTest, PanLawWithoutUnison)
{
    slot.numVoices = 1;
    slot.pan = 0.0f;
    auto centred = render();
    EXPECT_GT (rms (centred.getReadPointer (0), blockLength), 0.01);
    for (int j = 0; j < blockLength; ++j)
        EXPECT_EQ (centred.getSample (0, j), centred.getSample (1, j));

    slot.pan = -1.0f;
    auto left = render();
    EXPECT_EQ (peak (left.getReadPointer (1), blockLength), 0.0f);
    EXPECT_GT (rms (left.getReadPointer (0), blockLength), 0.01);
    // Pan -1 puts all of the pair's gain on the left: (1 - (-1)) * g = 2g on the left and (1 +
    // (-1)) * g = 0 on the right.
    EXPECT_FLOAT_EQ (slot.oscillators[0].gain, 2.0f * slot.gain);
    EXPECT_FLOAT_EQ (slot.oscillators[1].gain, 0.0f);
}

TEST_P (UnisonTest, UnisonPitchesAndChannels)
{
    slot.numVoices = 2;
    slot.unisonDetune = 1.0f;
    slot.pan = 0.9f;   // plays no part with unison
    render();

    // 220 Hz, the base that the unison offsets are measured from.
    const float base = 440.0f * std::pow (2.0f, (57.0f - 69.0f) / 12.0f);
    const float offsets[] = { -1.0f, 0.0f, 1.0f, 2.0f };

    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (slot.oscillators[(size_t) i].frequency, base * std::pow (2.0f, offsets[i] / 12.0f), 0.01f) << i;

    // Spread 0: every oscillator at g / N.
    slot.unisonSpread = 0.0f;
    render();
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (slot.oscillators[(size_t) i].gain, 0.25f);
}

TEST_P (UnisonTest, OffSlotLeavesTheBufferAndPhasesAlone)
{
    slot.numVoices = 8;
    render();
    const auto positions = slot.oscillators[15].phase;
    EXPECT_GT (positions, 0u) << "eight voices use all sixteen oscillators";

    slot.isOn = false;
    juce::AudioBuffer<float> buffer (2, blockLength);
    buffer.clear();
    // This marker sample shows that an off slot leaves existing content in place rather than
    // clearing it.
    buffer.setSample (0, 3, 0.25f);
    slot.process (buffer, blockLength);
    EXPECT_EQ (buffer.getSample (0, 3), 0.25f);
    EXPECT_EQ (rms (buffer.getReadPointer (1), blockLength), 0.0);

    // Oscillators a smaller unison leaves idle keep their positions.
    slot.isOn = true;
    slot.numVoices = 2;
    render();
    EXPECT_EQ (slot.oscillators[15].phase, positions);
}

TEST_P (UnisonTest, ProcessAddsIntoTheBuffer)
{
    slot.numVoices = 3;
    auto once = reference();
    juce::AudioBuffer<float> buffer (2, blockLength);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, blockLength);
    slot.process (buffer, blockLength);

    for (int j = 0; j < blockLength; ++j)
        EXPECT_NEAR (buffer.getSample (0, j), 1.0f + once.getSample (0, j), 2e-6f);
}

TEST_P (UnisonTest, SlotsPreparedTogetherPlayAsSlotsPreparedAlone)
{
    // A voice prepares its slots in one batch: five slots (more than one batch) with different
    // unison counts, one off, one at another sample rate, one whose notes stand while the others
    // move, must add exactly what each adds when prepared and rendered on its own; and a render
    // without its prepare adds nothing.
    constexpr int numSlots = 5;
    // together is played through one prepareAll followed by render on each slot; alone is played
    // through process, one slot at a time.
    std::vector<MultiVoiceOscillator> together (numSlots), alone (numSlots);

    for (auto* slots : { &together, &alone })
        for (int k = 0; k < numSlots; ++k)
        {
            auto& s = (*slots)[(size_t) k];
            s.setLibrary (library.get());
            s.setSampleRate (k == 3 ? 44100.0f : 48000.0f);
            s.isOn = k != 2;
            s.numVoices = 1 + 2 * k;
            s.unisonDetune = 0.2f + 0.1f * (float) k;
            s.unisonSpread = 0.5f;
            s.gain = 0.4f;
            s.note = 40.0f + 7.0f * (float) k;
        }

    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> mixed (2, blockLength), expected (2, blockLength);
        mixed.clear();
        expected.clear();

        for (int k = 0; k < numSlots; ++k)
            for (auto* slots : { &together, &alone })
                (*slots)[(size_t) k].note += k == 1 ? 0.0f : 0.03f;   // slot 1's notes stand

        MultiVoiceOscillator::prepareAll (together.data(), numSlots);

        for (auto& s : together)
            s.render (mixed.getWritePointer (0), mixed.getWritePointer (1), blockLength);

        for (auto& s : alone)
            s.process (expected, blockLength);

        SCOPED_TRACE (block);

        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockLength; ++j)
                ASSERT_EQ (mixed.getSample (ch, j), expected.getSample (ch, j)) << "ch " << ch << " sample " << j;

        EXPECT_GT (rms (mixed.getReadPointer (0), blockLength), 0.01);
    }

    juce::AudioBuffer<float> unprepared (2, blockLength);
    unprepared.clear();
    // together[0] has already rendered since its last prepare, so this render must add silence.
    together[0].render (unprepared.getWritePointer (0), unprepared.getWritePointer (1), blockLength);
    EXPECT_EQ (peak (unprepared.getReadPointer (0), blockLength), 0.0f);
}

OSTREL_ON_EVERY_SIMD_PATH (UnisonTest);
