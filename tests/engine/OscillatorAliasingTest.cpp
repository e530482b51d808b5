#include <gtest/gtest.h>

#include "AliasMeasure.h"
#include "TestHelpers.h"
#include "core/Constants.h"
#include "core/PluginProcessor.h"
#include "engine/WaveLibrary.h"

#include <cmath>

namespace
{
/** A held Saw through the processor (oscillator 1 alone, filter off, sustain full): the samples of
    the left channel after the attack, and the frequency the note plays. */
struct HeldNote
{
    std::vector<float> samples;
    double hertz = 0.0;
};

HeldNote renderHeldSaw (double sampleRate, int note, int cents, int numSamples)
{
    auto processor = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
    ProcessorDriver driver (*processor, sampleRate, 512);
    const int saw = processor->getWaveLibrary().indexOfPath ("Basic_Shapes/Saw.wav");
    EXPECT_GE (saw, 0);
    driver.set (CONST::OSC1_TYPE_ID, (float) saw);

    // Per-note bend on the note's member channel: 48 semitones either way by default.
    const int bend = 8192 + juce::roundToInt (cents / 4800.0 * 8192.0);
    driver.send (juce::MidiMessage::pitchWheel (2, bend));
    driver.send (noteOn (2, note, 100));
    driver.render ((int) (0.25 * sampleRate));
    const auto audio = driver.render (numSamples);

    HeldNote held;
    held.samples.assign (audio.getReadPointer (0), audio.getReadPointer (0) + numSamples);
    held.hertz = 440.0 * std::pow (2.0, (note - 69 + (bend - 8192) * 48.0 / 8192.0) / 12.0);
    return held;
}
} // namespace

TEST (OscillatorAliasingTest, HeldSawIsCleanAtEveryNoteAndCommonRate)
{
    // The octave ladder's band-edge notes (just below 80, 160, ... Hz), the lowest and highest a
    // player reaches, and notes between. Each is played a few cents off its tempered pitch where
    // that is needed for every fold to land clear of the harmonics (otherwise a fold hides in a
    // harmonic's bins and the figure flatters the oscillator). The folds that matter are those of
    // the harmonics a table holds and of the images of the read, which lie around the table's
    // length (2048 entries at most) in harmonics: every harmonic up to 2048 + 367 is considered.
    constexpr int highestFold = 2048 + 367;
    const int notes[] = { 24, 30, 36, 39, 45, 51, 57, 63, 69, 75, 81, 87, 91, 96, 99, 103, 108 };
    constexpr int numSamples = 1 << 18;

    for (double rate : { 44100.0, 48000.0 })
        for (int note : notes)
        {
            int cents = 0;
            const double width = AliasMeasure::harmonicWidth (rate, numSamples);
            auto hertzAt = [note] (int c) { return 440.0 * std::pow (2.0, (note - 69 + c / 100.0) / 12.0); };

            for (int c : { 0, 7, -9, 13, -17, 23, -29, 31 })
                if (AliasMeasure::nearestFold (rate, hertzAt (c), highestFold) > 1.5 * width)
                {
                    cents = c;
                    break;
                }

            SCOPED_TRACE (::testing::Message() << "note " << note << (cents >= 0 ? " +" : " ") << cents << " cents at " << rate << " Hz");
            ASSERT_GT (AliasMeasure::nearestFold (rate, hertzAt (cents), highestFold), 1.5 * width) << "no detuning shows every fold";

            const auto held = renderHeldSaw (rate, note, cents, numSamples);
            const auto figures = AliasMeasure::measure (held.samples, rate, held.hertz);
            EXPECT_GE (figures.below20k, 80.0);

            if (note >= 36)
            {
                EXPECT_GE (figures.below12k, 90.0);
            }
        }
}
