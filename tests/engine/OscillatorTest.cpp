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
        osc.setSampleRate (48000.0f);
    }

    int indexOf (const juce::String& name) const { return library->getChoiceNames().indexOf (name); }

    TempWaveFolder waves;
    std::shared_ptr<const WaveLibrary> library;
    Oscillator osc;
};
} // namespace

TEST_F (OscillatorTest, NoteChoosesTheRichestTableThatDoesNotFold)
{
    const auto harmonicsPlayed = [this] { return BandLadder::harmonics[(size_t) osc.currentBand]; };

    // At 48 kHz A4 keeps the 45 harmonics it always had: all of them lie below 24 kHz.
    osc.setNote (69.0f);
    EXPECT_FLOAT_EQ (osc.frequency, 440.0f);
    EXPECT_EQ (harmonicsPlayed(), 45);

    // Just below 80 Hz the octave ladder keeps 367 harmonics, up to 29 kHz: at 44.1 kHz the note
    // keeps only those below the Nyquist frequency, and every one below 80 % of it; at 96 kHz all 367.
    const float justBelow80 = 69.0f + 12.0f * std::log2 (79.5f / 440.0f);

    for (float rate : { 44100.0f, 96000.0f })
    {
        osc.setSampleRate (rate);
        osc.setNote (justBelow80);
        SCOPED_TRACE (rate);
        EXPECT_LE ((float) harmonicsPlayed() * osc.frequency, rate / 2);
        EXPECT_GE ((float) (harmonicsPlayed() + 1) * osc.frequency, std::min (0.8f * rate / 2, 368 * osc.frequency));
        EXPECT_EQ (harmonicsPlayed(), rate > 90000.0f ? 367 : 243);
    }

    // At or above the top of the ladder: the fundamental alone, wherever the oscillator was.
    osc.setNote (69.0f);
    osc.setNote (140.0f);
    EXPECT_GT (osc.frequency, 10240.0f);
    EXPECT_EQ (harmonicsPlayed(), 1);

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
    const int band = osc.currentBand;
    EXPECT_EQ (osc.currentTable(), library->tablesFor (saw)->band (band));

    // An unreadable file and an index past the files keep the previous wave.
    for (int index : { indexOf ("Broken"), 99 })
    {
        osc.waveIndex = index;
        osc.createWavetable();
        EXPECT_EQ (osc.currentTable(), library->tablesFor (saw)->band (band));
    }

    // "Custom" before anything was drawn is silent, and keeps the band.
    osc.createCustomWavetable();
    EXPECT_EQ (osc.currentBand, band);
    EXPECT_EQ (peak (osc.currentTable(), 2 * BandLadder::layout.size[(size_t) band]), 0.0f);

    const auto drawn = WaveTableSet::build (sineCycle().data(), 1024);
    osc.customTables = drawn.get();
    osc.createCustomWavetable();
    EXPECT_EQ (osc.currentTable(), drawn->band (band));
}

namespace
{
/** The cubic through entries i and i + 1 of a table (values and slopes), in double precision. */
double cubicBetween (const float* entries, int i, double t)
{
    const double y0 = entries[2 * i], m0 = entries[2 * i + 1], y1 = entries[2 * i + 2], m1 = entries[2 * i + 3];
    return y0 * (2 * t * t * t - 3 * t * t + 1) + m0 * (t * t * t - 2 * t * t + t) + y1 * (3 * t * t - 2 * t * t * t) + m1 * (t * t * t - t * t);
}
} // namespace

TEST_F (OscillatorTest, ReadJoinsEntriesSmoothlyWrapsAndRunsFreely)
{
    osc.setLibrary (library.get());
    osc.waveIndex = indexOf ("Saw");
    osc.createWavetable();
    osc.setNote (30.0f);
    const float* w = osc.currentTable();
    const int size = BandLadder::layout.size[(size_t) osc.currentBand];

    // The guard entry repeats the first, so the read between the last entry and the first is the
    // cubic from one to the other.
    EXPECT_EQ (w[2 * size], w[0]);
    EXPECT_EQ (w[2 * size + 1], w[1]);
    osc.phase = (std::uint32_t) ((size - 1 + 0.25) / size * OscillatorKernels::phasesPerTable);
    osc.gain = 0.5f;
    const auto value = osc.nextSample();
    std::vector<float> wrapped { w[2 * (size - 1)], w[2 * (size - 1) + 1], w[0], w[1] };
    EXPECT_NEAR (value, 0.5 * cubicBetween (wrapped.data(), 0, 0.25), 1e-6);

    // At an entry the read is the entry's value; halfway it is the cubic's, not the straight line's.
    osc.phase = (std::uint32_t) (17.0 / size * OscillatorKernels::phasesPerTable);
    osc.gain = 1.0f;
    EXPECT_EQ (osc.nextSample(), w[34]);

    // A step larger than a whole cycle plays as its remainder.
    osc.frequency = osc.sampleRate * 1.01f;
    osc.phase = 0;
    osc.nextSample();
    EXPECT_NEAR (osc.phase / OscillatorKernels::phasesPerTable, 0.01, 1e-6);
}

TEST_F (OscillatorTest, ReadsWhereExactArithmeticPutsIt)
{
    // Ten seconds of a low, a middle and a high note against the same table read at exact positions
    // in double precision, for the frequency the phase step plays (how close that is to the note:
    // KernelsTest.PhaseStepsPlayTheirFrequency): the phase never drifts, however far it has run. The
    // read keeps 24 bits of the phase, a 16.7 millionth of a cycle: the error it may make is that
    // much of a cycle times the steepest slope of the table.
    osc.setLibrary (library.get());
    osc.waveIndex = indexOf ("Saw");
    osc.createWavetable();
    osc.gain = 1.0f;

    for (float note : { 0.0f, 33.0f, 100.0f })
    {
        osc.setNote (note);
        osc.phase = 0;
        const float* w = osc.currentTable();
        const int size = BandLadder::layout.size[(size_t) osc.currentBand];
        double steepest = 0.0;

        for (int i = 0; i < size; ++i)
            steepest = std::max (steepest, (double) std::abs (w[2 * i + 1]));

        const double allowed = steepest * size / 16777216.0 + 2.0e-6;
        const double cyclesPerSample = (double) osc.computeStep() / OscillatorKernels::phasesPerTable;
        double worst = 0.0;

        for (int n = 0; n < 441000; ++n)
        {
            const double cycles = (double) n * cyclesPerSample;
            const double position = (cycles - std::floor (cycles)) * size;
            const int idx = (int) position;
            worst = std::max (worst, std::abs ((double) osc.nextSample() - cubicBetween (w, idx, position - idx)));
        }

        EXPECT_LT (worst, allowed) << "note " << note;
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
