/*
 * Test fixtures: a temporary folder that writes float WAV files, optionally with an appended clm
 * chunk, or raw files; generators of single cycles sampled at n points; and a term-by-term DFT
 * with amplitude-scaled magnitude and phase. ProcessorDriver prepares the synth processor as a
 * host would and renders it block by block, feeding each render the MIDI queued by send.
 */
#include "TestHelpers.h"

#include <cmath>
#include <complex>

// createTempFile only picks an unused path in the temporary directory; the constructor makes that
// path a directory, and the destructor removes it with all its contents.
TempWaveFolder::TempWaveFolder()
    : folder (juce::File::createTempFile ("ostrel-waves"))
{
    folder.createDirectory();
}

TempWaveFolder::~TempWaveFolder()
{
    folder.deleteRecursively();
}

juce::File TempWaveFolder::addWave (const juce::String& subfolder, const juce::String& name,
                                    const std::vector<float>& samples, int numChannels,
                                    const juce::String& frameMarker)
{
    auto dir = subfolder.isEmpty() ? folder : folder.getChildFile (subfolder);
    dir.createDirectory();
    auto file = dir.getChildFile (name);
    // The old file is deleted first, since a JUCE file output stream would otherwise append to it.
    file.deleteFile();

    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, (unsigned int) numChannels, 32, {}, 0));
        // The writer now owns the stream, so the unique_ptr gives it up. Leaving this block
        // destroys the writer, which completes the header and closes the file before it is read
        // back below.
        out.release();
        juce::AudioBuffer<float> buffer (numChannels, (int) samples.size());

        for (int ch = 0; ch < numChannels; ++ch)
            for (size_t i = 0; i < samples.size(); ++i)
                buffer.setSample (ch, (int) i, ch == 0 ? samples[i] : -samples[i] * 0.5f);

        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    if (frameMarker.isNotEmpty())
    {
        // Append a "clm " chunk and fix the RIFF size, as wavetable exporters do.
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        juce::MemoryOutputStream chunk;
        chunk.write ("clm ", 4);
        const auto text = frameMarker.toStdString();
        chunk.writeInt ((int) text.size());
        chunk.write (text.data(), text.size());
        // RIFF chunks are padded to an even length while the size field keeps the unpadded count,
        // so a 5-byte marker gives a 14-byte chunk: 8 of header, 5 of text, 1 pad byte.
        if (text.size() % 2 != 0) chunk.writeByte (0);
        data.append (chunk.getData(), chunk.getDataSize());
        // The RIFF size at byte offset 4 counts everything after the first 8 bytes, and it is
        // written in the machine's byte order.
        auto riffSize = (juce::uint32) (data.getSize() - 8);
        data.copyFrom (&riffSize, 4, 4);
        file.replaceWithData (data.getData(), data.getSize());
    }

    return file;
}

juce::File TempWaveFolder::addRaw (const juce::String& subfolder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    auto dir = folder.getChildFile (subfolder);
    dir.createDirectory();
    auto file = dir.getChildFile (name);

    if (bytes.getSize() == 0)
        file.create();
    else
        file.replaceWithData (bytes.getData(), bytes.getSize());

    return file;
}

std::vector<float> cycleOf (int n, const std::function<float (double)>& shape)
{
    std::vector<float> out ((size_t) n);

    for (int i = 0; i < n; ++i)
        out[(size_t) i] = shape ((double) i / n);

    return out;
}

std::vector<float> sineCycle (int n, float amplitude, int harmonic)
{
    return cycleOf (n, [=] (double p) { return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * harmonic * p); });
}

std::vector<float> sawCycle (int n)
{
    return cycleOf (n, [] (double p) { return (float) (2.0 * p - 1.0); });
}

std::complex<double> dftBin (const float* cycle, int n, int k)
{
    std::complex<double> sum;

    for (int t = 0; t < n; ++t)
    {
        const auto w = -2.0 * juce::MathConstants<double>::pi * k * t / n;
        sum += (double) cycle[t] * std::complex<double> (std::cos (w), std::sin (w));
    }

    return sum;
}

double harmonicMagnitude (const float* cycle, int n, int k)
{
    // A real sine splits between bins k and n-k, hence the factor 2 everywhere except DC. A unit
    // sine over n = 1024 has a bin 1 magnitude of 512, which scales to 1.
    return std::abs (dftBin (cycle, n, k)) * (k == 0 ? 1.0 : 2.0) / n;
}

double harmonicPhase (const float* cycle, int n, int k)
{
    return std::arg (dftBin (cycle, n, k));
}

#include "core/ParameterValues.h"
#include "core/PluginProcessor.h"

ProcessorDriver::ProcessorDriver (OstrelSynthAudioProcessor& p, double rate, int block, int channels)
    : processor (p), sampleRate (rate), blockSize (block), numChannels (channels)
{
    // Only mono changes the output bus; other counts keep the default layout, and the layout is
    // set before prepareToPlay.
    if (channels == 1)
    {
        auto layout = processor.getBusesLayout();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        processor.setBusesLayout (layout);
    }

    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
}

void ProcessorDriver::set (const juce::String& id, float realValue)
{
    auto* param = processor.apvts.getParameter (id);
    jassert (param != nullptr);
    ParameterValues::setReal (*param, realValue);
}

juce::AudioBuffer<float> ProcessorDriver::render (int numSamples)
{
    juce::AudioBuffer<float> out (numChannels, numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        // 1200 samples at block 512 render as 512, 512 and 176, and setSize keeps the allocation
        // for the shorter last block.
        const int n = std::min (blockSize, numSamples - done);
        block.setSize (numChannels, n, false, false, true);
        juce::MidiBuffer midi;
        // The swap hands the queued messages to the first block only and leaves the queue empty.
        // Anything the processor writes into its buffer is dropped.
        midi.swapWith (pending);
        processor.processBlock (block, midi);

        for (int ch = 0; ch < numChannels; ++ch)
            out.copyFrom (ch, done, block, ch, 0, n);
    }

    return out;
}

juce::MidiMessage noteOn (int channel, int note, juce::uint8 velocity)
{
    return juce::MidiMessage::noteOn (channel, note, velocity);
}

juce::MidiMessage noteOff (int channel, int note)
{
    return juce::MidiMessage::noteOff (channel, note);
}

float allowedTargetDifference (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();

    if (dynamic_cast<const juce::AudioParameterFloat*> (&parameter) == nullptr || range.skew == 1.0f)
        return 0.0f;

    // Example: a skewed range from 20 to 20000 with no interval allows 4e-6 * 19980, about 0.08,
    // and with interval 1 it allows 1.
    return std::max (range.interval, 4.0e-6f * (range.end - range.start));
}
