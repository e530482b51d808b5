// ostrel_soak: plays OstrelSynth for a given time with everything randomised (MPE MIDI on every
// channel, every parameter over its whole range as "Randomize" does, modulation amounts, drawn
// cycles, host blocks from 1 to 4096 samples), checks that every sample is finite and bounded and
// that no block hangs, and prints how long blocks took against their own duration.
//
// Usage: ostrel_soak [--seconds N] [--seed S] [--waves FOLDER]   (default 600 s of wall time)
// Exit status: 0 passed, 1 failed (bad samples, a block over a second, no block rendered or no wave
// loaded), 2 for a command line that cannot be run.
#include "core/ParameterText.h"
#include "core/PluginProcessor.h"
#include "StallWatch.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <sched.h>
#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 4096;
constexpr float sampleBound = 100.0f;

juce::AudioBuffer<float> randomCycle (juce::Random& random)
{
    juce::AudioBuffer<float> cycle (1, 1024);
    cycle.clear();
    const int harmonics = 1 + random.nextInt (40);

    for (int h = 1; h <= harmonics; ++h)
    {
        const float amplitude = random.nextFloat() / (float) h;
        const float phase = random.nextFloat() * juce::MathConstants<float>::twoPi;

        for (int i = 0; i < 1024; ++i)
            cycle.addSample (0, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) (h * i) / 1024.0f + phase));
    }

    return cycle;
}

/** Notes held down, as a player's fingers would: every note-on is released by a matching note-off. */
struct HeldNote { int channel, note; };
constexpr int maxHeld = 24;

void randomMidi (juce::Random& random, juce::MidiBuffer& midi, int blockLength, std::vector<HeldNote>& held)
{
    const int events = random.nextInt (6);

    for (int e = 0; e < events; ++e)
    {
        const int channel = 1 + random.nextInt (16);
        const int at = random.nextInt (blockLength);

        switch (random.nextInt (6))
        {
            case 0:
                if ((int) held.size() < maxHeld)
                {
                    held.push_back ({ channel, 24 + random.nextInt (84) });
                    midi.addEvent (juce::MidiMessage::noteOn (channel, held.back().note, (juce::uint8) (1 + random.nextInt (127))), at);
                }
                break;
            case 1:
                if (! held.empty())
                {
                    const auto index = (size_t) random.nextInt ((int) held.size());
                    midi.addEvent (juce::MidiMessage::noteOff (held[index].channel, held[index].note, (juce::uint8) random.nextInt (128)), at);
                    held.erase (held.begin() + (std::ptrdiff_t) index);
                }
                break;
            case 2: midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), at); break;
            case 3: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, random.nextInt (128)), at); break;
            case 4: midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, random.nextInt (128)), at); break;
            default: midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (120), random.nextInt (128)), at); break;
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 600.0;
    juce::int64 seed = 1;
    juce::File waves = juce::File::getCurrentWorkingDirectory().getChildFile ("build/Waveform Files");
    const char* usage = "usage: ostrel_soak [--seconds N] [--seed S] [--waves FOLDER]\n"
                        "  --seconds N     wall-clock seconds to play, more than 0 (default 600)\n"
                        "  --seed S        seed of the random playing, a whole number (default 1)\n"
                        "  --waves FOLDER  waveform folder; it must hold waves (default build/Waveform Files)\n";

    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);

        if (option == "--help" || option == "-h")
        {
            std::cout << usage;
            return 0;
        }

        if (i + 1 >= argc || ! (option == "--seconds" || option == "--seed" || option == "--waves"))
        {
            std::cerr << "ostrel_soak: " << (i + 1 >= argc ? option + " needs a value" : "unknown option " + option) << "\n" << usage;
            return 2;
        }

        const juce::String value (argv[++i]);

        if (option == "--seconds")
        {
            if (! ParameterText::parseFiniteNumber (value, seconds) || seconds <= 0.0 || seconds > 7.0 * 24.0 * 3600.0)
            {
                std::cerr << "ostrel_soak: --seconds needs a number of seconds above 0, not " << value << std::endl;
                return 2;
            }
        }
        else if (option == "--seed")
        {
            if (! value.trim().containsOnly ("-0123456789") || value.trim().isEmpty() || value.trim().length() > 18)
            {
                std::cerr << "ostrel_soak: --seed needs a whole number, not " << value << std::endl;
                return 2;
            }

            seed = value.getLargeIntValue();
        }
        else
        {
            waves = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    OstrelSynthAudioProcessor processor (waves);
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor.prepareToPlay (sampleRate, maxBlock);

    // Without waves only "Custom" plays, and most of what the soak is for goes untested.
    if (processor.getWaveLibrary().getNumWaves() == 0)
    {
        std::cout << "soak: FAILED: no waves loaded from " << waves.getFullPathName() << std::endl;
        return 1;
    }

    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    std::vector<HeldNote> held;
    const auto& params = processor.getParameters();
    auto& modulation = processor.synth.getModulation();

    long blocks = 0, samples = 0, badSamples = 0, timedBlocks = 0, overQuarter = 0, overWhole = 0;
    double longestBlockMs = 0.0, longestRatio = 0.0, totalRenderSeconds = 0.0;
    int longestBlockLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    // The rendering thread and the stall watch share one CPU (see StallWatch).
    cpu_set_t oneCpu;
    CPU_ZERO (&oneCpu);
    const auto cpu = sched_getcpu();
    CPU_SET ((size_t) (cpu >= 0 ? cpu : 0), &oneCpu);
    sched_setaffinity (0, sizeof (oneCpu), &oneCpu);

    struct SlowBlock { long index; int length; double elapsed, duration; StallWatch::Clock::time_point start, end; };
    std::vector<SlowBlock> slowBlocks;
    StallWatch stallWatch;

    std::cout << "soak: " << seconds << " s, seed " << seed << ", " << processor.getWaveLibrary().getNumWaves()
              << " waves from " << waves.getFullPathName() << std::endl;

    while (std::chrono::steady_clock::now() < deadline)
    {
        // Now and then: "Randomize", new modulation amounts, a new drawn cycle.
        if (random.nextInt (200) == 0)
            for (auto* p : params)
                p->setValueNotifyingHost (random.nextFloat());

        if (random.nextInt (20) == 0)
        {
            const auto amount = random.nextFloat() * 2.0f - 1.0f;
            const auto target = random.nextInt (modulation.getNumTargets());
            modulation.setAmount (target, random.nextInt (ModulationStore::numSources), amount);
        }

        if (random.nextInt (300) == 0)
        {
            const auto cycle = randomCycle (random);
            for (auto* v : processor.voices)
                v->setCustomBuffer (cycle);
        }

        const int length = random.nextInt (8) == 0 ? 1 + random.nextInt (maxBlock) : 1 + random.nextInt (1024);
        buffer.setSize (2, length, false, false, true);
        midi.clear();
        randomMidi (random, midi, length, held);

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double> (end - start).count();

        totalRenderSeconds += elapsed;
        ++blocks;
        samples += length;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
            {
                const auto x = buffer.getSample (ch, i);
                if (! std::isfinite (x) || std::abs (x) > sampleBound)
                    ++badSamples;
            }

        const double duration = length / sampleRate;

        if (elapsed * 1000.0 > longestBlockMs)
        {
            longestBlockMs = elapsed * 1000.0;
            longestBlockLength = length;
        }

        // Blocks shorter than a sub-block still pay a whole control update, so the budget is
        // checked on blocks of 64 samples or more.
        if (length >= 64)
        {
            ++timedBlocks;
            longestRatio = std::max (longestRatio, elapsed / duration);
            if (elapsed > duration / 4.0)
                slowBlocks.push_back ({ blocks, length, elapsed, duration, start, end });
        }
    }

    // A slow block during which the whole machine stalled was slowed by the machine: it is reported
    // but not held against the product.
    stallWatch.stop();
    long machineStalled = 0;

    for (const auto& b : slowBlocks)
    {
        const bool stalled = stallWatch.overlaps (b.start, b.end);
        machineStalled += stalled ? 1 : 0;

        if (! stalled)
        {
            ++overQuarter;
            overWhole += b.elapsed > b.duration ? 1 : 0;
        }

        if (b.elapsed > b.duration)
            std::cout << "soak: block " << b.index << " of " << b.length << " samples took "
                      << juce::String (b.elapsed * 1000.0, 3) << " ms" << (stalled ? " (the machine stalled)" : "") << std::endl;
    }

    std::cout << "soak: " << blocks << " blocks, " << juce::String (samples / sampleRate, 1) << " s of audio in "
              << juce::String (totalRenderSeconds, 2) << " s (" << juce::String (samples / sampleRate / totalRenderSeconds, 1)
              << "x real time)" << std::endl
              << "soak: longest block " << juce::String (longestBlockMs, 3) << " ms (" << longestBlockLength << " samples); "
              << "worst time/duration for blocks of 64+ samples " << juce::String (longestRatio, 3) << std::endl
              << "soak: " << badSamples << " bad samples, " << overQuarter << " of " << timedBlocks
              << " blocks over a quarter of their duration, " << overWhole << " over their whole duration" << std::endl
              << "soak: " << machineStalled << " more slow blocks overlapped one of the machine's "
              << stallWatch.getNumStalls() << " stalls (the watch thread woke over half a millisecond late)" << std::endl;

    // The block timings above are figures: on a shared virtual machine their tail is the host's
    // doing as much as the product's, and what the audio thread may do is checked exactly by the
    // real-time test (no allocation, file or lock). The soak fails only on a block that took over a
    // second, which no stall of the machine explains: unbounded work, a hang.
    const bool tooSlow = longestBlockMs > 1000.0;

    if (tooSlow)
        std::cout << "soak: a block took over a second" << std::endl;

    if (blocks == 0)
        std::cout << "soak: no block was rendered" << std::endl;

    if (badSamples > 0 || tooSlow || blocks == 0)
    {
        std::cout << "soak: FAILED" << std::endl;
        return 1;
    }

    std::cout << "soak: passed" << std::endl;
    return 0;
}
