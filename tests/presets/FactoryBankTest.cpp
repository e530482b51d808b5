/*
 * Checks every factory preset by loading it into a fresh processor, rendering MIDI phrases through
 * it block by block, and measuring the result. readPhrase supplies the first track of a MIDI file
 * with timestamps in seconds, play drives processBlock over it in host-sized blocks plus a tail,
 * and measure passes the audio to libebur128 for integrated loudness and true peak. Each test case
 * builds two processors so that the hard-hit phrase starts from a freshly loaded preset rather
 * than from the first render's state.
 */
#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <ebur128.h>

#include <cmath>
#include <memory>

// Every factory preset plays the bank's test phrase (a chord, then a melody; the same file the bank
// report plays) into finite, audible sound at the bank's loudness, and stays under the true-peak
// ceiling when eight notes are struck as hard as possible at once. A preset that loads wrongly, a
// wave it names that is missing or a level slip shows here.

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::MidiMessageSequence readPhrase (const char* fileName)
{
    juce::FileInputStream in (juce::File (OSTREL_BANK_PHRASES).getChildFile (fileName));
    juce::MidiFile file;
    // On any failure this returns an empty sequence, which the test then rejects through its
    // event-count assertions.
    if (! in.openedOk() || ! file.readFrom (in) || file.getNumTracks() < 1)
        return {};

    file.convertTimestampTicksToSeconds();
    return *file.getTrack (0);
}

/** Renders the phrase and tailSeconds after its last event, as the renderer does. */
juce::AudioBuffer<float> play (OstrelSynthAudioProcessor& processor, const juce::MidiMessageSequence& phrase, double tailSeconds)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    // Length in samples is the last event's time rounded up, plus the rounded tail; for example,
    // an end time of 2.0 s with a 1.5 s tail gives 96000 + 72000 = 168000 samples, which is 328
    // full blocks and a final block of 64.
    const auto lastEvent = (juce::int64) std::ceil (phrase.getEndTime() * rate);
    const auto total = (int) (lastEvent + (juce::int64) std::llround (tailSeconds * rate));
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int next = 0;

    for (int position = 0; position < total; position += blockSize)
    {
        const int length = std::min (blockSize, total - position);
        block.setSize (2, length, false, false, true);
        midi.clear();

        // next carries over between blocks, so each event is added exactly once; this relies on
        // the sequence being sorted by time.
        for (; next < phrase.getNumEvents(); ++next)
        {
            const auto& message = phrase.getEventPointer (next)->message;
            const auto at = (juce::int64) std::llround (message.getTimeStamp() * rate);
            if (at >= position + length)
                break;
            // Meta events such as tempo carry no sound and are dropped; an event rounding to
            // before the block's start goes at offset 0.
            if (! message.isMetaEvent())
                midi.addEvent (message, (int) std::max<juce::int64> (0, at - position));
        }

        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, position, block, c, 0, length);
    }

    return out;
}

struct Level
{
    // -HUGE_VAL stands for "no level", the value truePeakDb takes for pure silence.
    double loudness = -HUGE_VAL, truePeakDb = -HUGE_VAL;
};

Level measure (const juce::AudioBuffer<float>& audio)
{
    // The deleter is wrapped in a lambda because ebur128_destroy takes a pointer to the state
    // pointer.
    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> meter (ebur128_init (2, (unsigned long) rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
                                                                   [] (ebur128_state* s) { ebur128_destroy (&s); });
    // libebur128 takes frames interleaved left, right, left, right.
    std::vector<float> interleaved ((size_t) audio.getNumSamples() * 2);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            interleaved[(size_t) (2 * i + c)] = audio.getSample (c, i);

    ebur128_add_frames_float (meter.get(), interleaved.data(), (size_t) audio.getNumSamples());
    Level level;
    ebur128_loudness_global (meter.get(), &level.loudness);
    double peak = 0.0;
    for (unsigned int c = 0; c < 2; ++c)
    {
        double channelPeak = 0.0;
        ebur128_true_peak (meter.get(), c, &channelPeak);
        peak = std::max (peak, channelPeak);
    }
    // Converts linear peak to dB, so 0.5 gives about -6.02; a zero peak skips log10(0).
    level.truePeakDb = peak > 0.0 ? 20.0 * std::log10 (peak) : -HUGE_VAL;
    return level;
}

class FactoryBankTest : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (FactoryBankTest, PlaysTheTestPhraseAtTheBanksLevel)
{
    const auto& preset = FactoryPresets::all()[(size_t) GetParam()];
    SCOPED_TRACE (preset.info.category + "/" + preset.info.name);

    const auto phrase = readPhrase ("phrase.mid"), loudest = readPhrase ("loudest.mid");
    ASSERT_GT (phrase.getNumEvents(), 0);
    ASSERT_GT (loudest.getNumEvents(), 0);

    auto processor = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
    // A non-empty missing-wave path names a wave the preset refers to that was not found in the
    // factory waves directory.
    ASSERT_TRUE (processor->loadFactoryPreset (GetParam()));
    for (int osc = 0; osc < CONST::numOscillators; ++osc)
        EXPECT_TRUE (processor->getMissingWave (osc).path.isEmpty()) << processor->getMissingWave (osc).path;

    const auto audio = play (*processor, phrase, 1.5);
    double sum = 0.0, peak = 0.0;
    bool finite = true;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto x = audio.getSample (c, i);
            finite = finite && std::isfinite (x);
            sum += x;
            peak = std::max (peak, (double) std::abs (x));
        }

    ASSERT_TRUE (finite);
    EXPECT_GT (peak, 1.0e-3) << "silent";
    // The mean of both channels together must stay within 0.01 of zero.
    EXPECT_LT (std::abs (sum / (2.0 * audio.getNumSamples())), 0.01) << "DC";

    const auto level = measure (audio);
    EXPECT_GE (level.loudness, -20.0);
    EXPECT_LE (level.loudness, -12.0);

    // A second processor keeps voices and tails left over from the phrase out of the loudest
    // measurement.
    auto hard = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));
    ASSERT_TRUE (hard->loadFactoryPreset (GetParam()));
    EXPECT_LE (measure (play (*hard, loudest, 1.0)).truePeakDb, -1.0);
}

INSTANTIATE_TEST_SUITE_P (EveryFactoryPreset, FactoryBankTest, ::testing::Range (0, (int) FactoryPresets::all().size()),
                          [] (const ::testing::TestParamInfo<int>& param)
                          {
                              // Test names allow letters, digits and underscores only.
                              auto name = FactoryPresets::all()[(size_t) param.param].info.name.retainCharacters (
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
                              // Index 3 named "Warm Pad!" becomes "03_WarmPad"; the index prefix
                              // keeps names unique and in bank order.
                              return juce::String (param.param).paddedLeft ('0', 2).toStdString() + "_" + name.toStdString();
                          });
