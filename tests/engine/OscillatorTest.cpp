#include <gtest/gtest.h>

#include "SimdPathTest.h"
#include "TestHelpers.h"
#include "engine/Oscillator.h"
#include "engine/OscillatorKernels.h"
#include "engine/WaveLibrary.h"

#include <algorithm>
#include <cmath>

namespace
{
class OscillatorTest : public ::testing::Test
{
protected:
    OscillatorTest()
    {
        waves.addWave ("A", "Saw.wav", sawCycle());
        waves.addRaw ("A", "Broken.wav", juce::MemoryBlock ("RIFF....WAVEjunk", 16));
        library = WaveLibrary::load (waves.getFolder());
        osc.sampleRate = 48000.0f;
    }

    int indexOf (const juce::String& name) const { return library->getChoiceNames().indexOf (name); }

    TempWaveFolder waves;
    std::shared_ptr<const WaveLibrary> library;
    Oscillator osc;
};
} // namespace

TEST_F (OscillatorTest, NoteSetsFrequencyAndBand)
{
    osc.setNote (69.0f);
    EXPECT_FLOAT_EQ (osc.frequency, 440.0f);
    EXPECT_EQ (osc.currentBand, 3);

    osc.setNote (69.0f + 12.0f * std::log2 (80.5f / 440.0f));
    EXPECT_EQ (osc.currentBand, 1);
    osc.setNote (69.0f + 12.0f * std::log2 (79.5f / 440.0f));
    EXPECT_EQ (osc.currentBand, 0);

    // At or above the top of the ladder: the fundamental-only band, wherever the oscillator was.
    osc.setNote (69.0f);
    osc.setNote (140.0f);
    EXPECT_GT (osc.frequency, 10240.0f);
    EXPECT_EQ (osc.currentBand, WaveTableSet::numBands - 1);

    osc.setNote (std::nanf (""));
    EXPECT_EQ (osc.frequency, 0.0f) << "a note that is not a number stops the oscillator";
}

TEST_F (OscillatorTest, ChoosingAWaveSwapsTablesAndKeepsTheBand)
{
    osc.setLibrary (library.get());
    const int saw = indexOf ("Saw");
    ASSERT_GE (saw, 0);

    osc.waveIndex = saw;
    osc.createWavetable();
    osc.setNote (69.0f);
    EXPECT_EQ (osc.currentTable(), library->tablesFor (saw)->band (3));

    // An unreadable file and an index past the files keep the previous wave.
    for (int index : { indexOf ("Broken"), 99 })
    {
        osc.waveIndex = index;
        osc.createWavetable();
        EXPECT_EQ (osc.currentTable(), library->tablesFor (saw)->band (3));
    }

    // "Custom" before anything was drawn is silent, and keeps the band.
    osc.createCustomWavetable();
    EXPECT_EQ (osc.currentBand, 3);
    EXPECT_EQ (peak (osc.currentTable(), 1024), 0.0f);

    const auto drawn = WaveTableSet::build (sineCycle().data(), 1024);
    osc.customTables = drawn.get();
    osc.createCustomWavetable();
    EXPECT_EQ (osc.currentTable(), drawn->band (3));
}

TEST_F (OscillatorTest, ReadInterpolatesWrapsAndRunsFreely)
{
    osc.setLibrary (library.get());
    osc.waveIndex = indexOf ("Saw");
    osc.createWavetable();
    osc.setNote (30.0f);
    const float* w = osc.currentTable();

    // Between the last sample and the first.
    osc.phase = (std::uint32_t) (1023.25 * (1 << OscillatorKernels::fractionBits));
    osc.gain = 0.5f;
    const float expected = ((w[0] - w[1023]) * 0.25f + w[1023]) * 0.5f;
    EXPECT_FLOAT_EQ (osc.nextSample(), expected);
    EXPECT_LT (OscillatorKernels::positionOf (osc.phase), 1024.0);

    // An increment larger than the table plays as its remainder and stands still at whole tables.
    osc.frequency = osc.sampleRate * 1.01f;
    osc.phase = 0;
    osc.nextSample();
    EXPECT_NEAR (OscillatorKernels::positionOf (osc.phase), 10.24, 1e-5);
}

TEST_F (OscillatorTest, ReadsWhereExactArithmeticPutsIt)
{
    // Ten seconds of a low, a middle and a high note against the same table read at exact positions
    // in double precision, for the frequency the phase step plays (how close that is to the note:
    // KernelsTest.PhaseStepsPlayTheirFrequency): the phase never drifts and the fraction between
    // two samples is not rounded coarsely, however far the phase has run.
    osc.setLibrary (library.get());
    osc.waveIndex = indexOf ("Saw");
    osc.createWavetable();
    osc.gain = 1.0f;

    for (float note : { 0.0f, 33.0f, 100.0f })
    {
        osc.setNote (note);
        osc.phase = 0;
        const float* w = osc.currentTable();
        const double cyclesPerSample = (double) osc.computeStep() / OscillatorKernels::phasesPerTable;
        double worst = 0.0;

        for (int n = 0; n < 441000; ++n)
        {
            const double cycles = (double) n * cyclesPerSample;
            const double position = (cycles - std::floor (cycles)) * 1024.0;
            const int idx = (int) position;
            const double exact = w[idx] + (w[(idx + 1) % 1024] - w[idx]) * (position - idx);
            worst = std::max (worst, std::abs ((double) osc.nextSample() - exact));
        }

        EXPECT_LT (worst, 1e-6) << "note " << note;
    }
}

namespace
{
class OscillatorPitch : public SimdPathTest {};
} // namespace

namespace
{
/** How many floats lie between a and b (0 when equal). */
std::int64_t ulpsApart (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs ((std::int64_t) ia - (std::int64_t) ib);
}

float exactHertz (float note)  { return (float) (440.0 * std::pow (2.0, (double) (note - 69.0f) / 12.0)); }
} // namespace

TEST_P (OscillatorPitch, PowerOfTwoIsWithinOneUlpOfTheExactPower)
{
    // The frequency is 440 * 2^((note - 69) / 12) computed in floats: within 1 ulp of the power in
    // double precision (1.2e-7 of the frequency, 0.0002 cent) on every note a player can reach, in
    // steps of a thousandth of a semitone, and exact at every A.
    Oscillator osc;
    std::int64_t worst = 0;

    for (int thousandths = -60000; thousandths <= 220000; ++thousandths)
    {
        const float note = (float) thousandths / 1000.0f;
        osc.setNote (note);
        worst = std::max (worst, ulpsApart (osc.frequency, exactHertz (note)));
    }

    EXPECT_LE (worst, 1);

    for (float a : { -39.0f, -3.0f, 9.0f, 21.0f, 33.0f, 45.0f, 57.0f, 69.0f, 81.0f, 93.0f, 105.0f, 117.0f, 129.0f, 141.0f })
    {
        osc.setNote (a);
        EXPECT_EQ (osc.frequency, exactHertz (a)) << a;
    }
}

TEST_P (OscillatorPitch, UnisonBatchGivesTheSameFrequenciesAsOneAtATime)
{
    // A slot sets its sixteen oscillators together (the vector path where the CPU has one); each
    // must get what setNote gives it alone, the power within its ulp included, and a nonsense
    // note must leave a still oscillator.
    const float notes[] = { -60.0f, -0.01f, 0.0f, 21.5f, 57.0f, 68.99f, 69.0f, 69.01f, 100.0f, 127.0f,
                            135.3f, 200.0f, 1.0e6f, -1.0e6f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity() };
    static_assert (std::size (notes) == 16);
    std::array<Oscillator, 16> together, alone;
    Oscillator::setNotes (together.data(), notes, 16);

    for (size_t i = 0; i < 16; ++i)
    {
        alone[i].setNote (notes[i]);
        EXPECT_EQ (together[i].frequency, alone[i].frequency) << notes[i];
        EXPECT_EQ (together[i].currentBand, alone[i].currentBand) << notes[i];

        const auto exact = exactHertz (notes[i]);

        if (exact > 0.0f && exact <= 4.0e6f)
            EXPECT_LE (ulpsApart (together[i].frequency, exact), 1) << notes[i];
        else if (! (exact > 0.0f))
            EXPECT_LE (together[i].frequency, 1.0e-10f) << notes[i];
        else
            EXPECT_EQ (together[i].frequency, 0.0f) << notes[i];
    }
}

OSTREL_ON_EVERY_SIMD_PATH (OscillatorPitch);
