// Loading what a user or a host hands over: saved states with many children (a host restoring a
// hostile or damaged session) and MIDI files with many tempo changes. Both must grow linearly with
// their size: compare the time per item across the sizes printed.
#include <benchmark/benchmark.h>

#include "MidiFileReader.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
juce::MemoryBlock stateWithChildren (int numChildren)
{
    juce::String text ("<Parameters>");
    text.preallocateBytes ((size_t) numChildren * 4 + 32);

    for (int i = 0; i < numChildren; ++i)
        text << "<X/>";

    text << "</Parameters>";
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

void BM_RestoreStateWithManyChildren (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OstrelSynthAudioProcessor processor (juce::File ("/nonexistent-ostrel-bench-waves"));
    const auto data = stateWithChildren ((int) state.range (0));

    for (auto _ : state)
        processor.setStateInformation (data.getData(), (int) data.getSize());

    state.counters["ns per child"] = benchmark::Counter ((double) state.range (0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["MB"] = (double) data.getSize() / 1.0e6;
}
BENCHMARK (BM_RestoreStateWithManyChildren)->Arg (10000)->Arg (82000)->Arg (400000)->Unit (benchmark::kMillisecond);

juce::MemoryBlock midiWithTempoChanges (int numChanges)
{
    juce::MemoryOutputStream track;

    // A tick apart: each event's time then depends on every change before it.
    for (int i = 0; i < numChanges; ++i)
        track.write ("\x01\xff\x51\x03\x07\xa1\x20", 7);

    track.write ("\x00\x90\x3c\x64\x83\x60\x80\x3c\x00\x00\xff\x2f\x00", 13);
    juce::MemoryOutputStream file;
    file.write ("MThd\0\0\0\x06\0\x01\0\x01\x01\xe0", 14);
    file.write ("MTrk", 4);
    file.writeIntBigEndian ((int) track.getDataSize());
    file << track.getMemoryBlock();
    return file.getMemoryBlock();
}

void BM_ReadMidiWithManyTempoChanges (benchmark::State& state)
{
    const auto data = midiWithTempoChanges ((int) state.range (0));

    for (auto _ : state)
    {
        juce::MidiMessageSequence events;
        benchmark::DoNotOptimize (MidiFileReader::read (data.getData(), data.getSize(), events).wasOk());
    }

    state.counters["ns per change"] = benchmark::Counter ((double) state.range (0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ReadMidiWithManyTempoChanges)->Arg (12000)->Arg (120000)->Unit (benchmark::kMillisecond);
} // namespace
