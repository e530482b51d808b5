// The whole synthesiser on every SIMD path: every kernel's lanes equal its scalar code and every path
// sums a sample's lanes in one order, so the rendered audio is the same bit for bit.
#include "SimdPathTest.h"
#include "TestHelpers.h"
#include "core/PluginProcessor.h"

#include <cstring>

namespace
{
class SynthPaths : public SimdPathTest
{
protected:
    /** Sixteen notes through every kernel: four slots of eight unison pairs, the ladder on with
        drive and resonance, LFOs and modulation envelopes moving many targets, pitch bends. */
    juce::AudioBuffer<float> renderBusyPatch()
    {
        TempWaveFolder waves;
        waves.addWave ("Basic", "Saw.wav", sawCycle());
        waves.addWave ("Basic", "Sine.wav", sineCycle());
        OstrelSynthAudioProcessor processor (waves.getFolder());
        ProcessorDriver driver (processor, 48000.0, 256);

        for (int n = 1; n <= 4; ++n)
        {
            const auto id = [n] (const char* one) { return CONST::forUnit (one, n); };
            driver.set (id ("OSC1BYPASS"), 1.0f);
            driver.set (id ("OSC1UNISONVOICES"), (float) (2 * n));
            driver.set (id ("OSC1UNISONDETUNE"), 0.3f);
            driver.set (id ("LFO1FREQ"), 3.0f + (float) n);
        }

        driver.set ("FILTER1BYPASS", 1.0f);
        driver.set ("FILTER1CUTOFF", 1500.0f);
        driver.set ("FILTER1RESONANCE", 0.6f);
        driver.set ("FILTER1DRIVE", 3.0f);

        auto& modulation = processor.synth.getModulation();
        for (int t = 0; t < modulation.getNumTargets(); t += 3)
            modulation.setAmount (t, t % ModulationStore::numSources, 0.1f);

        for (int v = 0; v < 16; ++v)
            driver.send (noteOn (2 + v % 15, 30 + v * 4));

        auto audio = driver.render (4096);
        driver.send (juce::MidiMessage::pitchWheel (5, 12000));
        audio.setSize (2, 8192, true);
        const auto more = driver.render (4096);

        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom (ch, 4096, more, ch, 0, 4096);

        return audio;
    }
};

TEST_P (SynthPaths, RenderTheSameAudioAsTheScalarCode)
{
    const auto audio = renderBusyPatch();
    SimdSupport::limitPath (SimdSupport::scalar);
    const auto expected = renderBusyPatch();

    ASSERT_GT (expected.getMagnitude (0, expected.getNumSamples()), 0.01f);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (audio.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * (size_t) audio.getNumSamples()), 0)
            << "channel " << ch << " on " << SimdSupport::nameOf (GetParam());
}

OSTREL_ON_EVERY_SIMD_PATH_BUT_SCALAR (SynthPaths);
} // namespace
