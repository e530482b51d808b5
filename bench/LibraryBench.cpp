// Start-up cost of the wave library: scanning a folder, reading its files and building every
// file's band tables, and building the tables of one cycle of a given length.
#include <benchmark/benchmark.h>

#include "engine/WaveFileReader.h"
#include "engine/WaveLibrary.h"
#include "engine/WaveTableSet.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <cmath>
#include <map>

namespace
{
/** A cycle of n samples: a sine with one overtone that varies with seed. */
std::vector<float> benchCycle (int n, int seed)
{
    std::vector<float> cycle ((size_t) n);

    for (int t = 0; t < n; ++t)
        cycle[(size_t) t] = (float) std::sin (2.0 * M_PI * t / n) * 0.5f
                            + (float) std::sin (2.0 * M_PI * (seed % 13 + 2) * t / n) * 0.3f;

    return cycle;
}

/** Writes a mono 32-bit float WAV; with frameLength > 0 it also carries a frame-length marker
    ("clm " chunk), as wavetable exporters write it. */
void writeWave (const juce::File& file, const std::vector<float>& samples, int frameLength = 0)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 1, 32, {}, 0));
        out.release();
        const float* channels[] = { samples.data() };
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    }

    if (frameLength > 0)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto text = ("<!>" + juce::String (frameLength) + " 00000000 wavetable").toStdString();
        juce::MemoryOutputStream chunk;
        chunk.write ("clm ", 4);
        chunk.writeInt ((int) text.size());
        chunk.write (text.data(), text.size());
        if (text.size() % 2 != 0) chunk.writeByte (0);
        data.append (chunk.getData(), chunk.getDataSize());
        const auto riffSize = (juce::uint32) (data.getSize() - 8);
        data.copyFrom (&riffSize, 4, 4);
        file.replaceWithData (data.getData(), data.getSize());
    }
}

/** A temporary folder of n single-cycle files of cycleLength samples (10 subfolders), made once. */
juce::File makeLibraryOf (int n, int cycleLength = WaveTableSet::tableSize)
{
    static std::map<std::pair<int, int>, juce::File> made;
    const auto key = std::make_pair (n, cycleLength);

    if (auto found = made.find (key); found != made.end())
        return found->second;

    auto folder = juce::File::createTempFile ("ostrel-bench-waves");

    for (int i = 0; i < n; ++i)
        writeWave (folder.getChildFile ("Set_" + juce::String (i % 10)).getChildFile ("Wave_" + juce::String (i) + ".wav"),
                   benchCycle (cycleLength, i));

    made[key] = folder;
    return folder;
}

void loadFolder (benchmark::State& state, const juce::File& folder)
{
    int waves = 0;

    for (auto _ : state)
    {
        auto library = WaveLibrary::load (folder);
        waves = library->getNumWaves();
        benchmark::DoNotOptimize (library);
    }

    state.counters["waves"] = waves;
}

void BM_WaveLibraryLoad_Factory (benchmark::State& state)
{
    loadFolder (state, juce::File (OSTREL_FACTORY_WAVES_DIR));
}

void BM_WaveLibraryLoad_200Files (benchmark::State& state)
{
    loadFolder (state, makeLibraryOf (200));
}

/** 100 files whose cycles are 4095 samples long: every one is resampled to the table length. */
void BM_WaveLibraryLoad_100FilesOf4095 (benchmark::State& state)
{
    loadFolder (state, makeLibraryOf (100, 4095));
}

/** Building the tables of one cycle of state.range(0) samples. */
void BM_WaveTableSetBuild (benchmark::State& state)
{
    const auto cycle = benchCycle ((int) state.range (0), 1);

    for (auto _ : state)
        benchmark::DoNotOptimize (WaveTableSet::build (cycle.data(), (int) cycle.size()));
}

/** Reading and building one file whose frame-length marker claims a cycle of 65535 samples. */
void BM_WaveFileLoad_Marked65535 (benchmark::State& state)
{
    static const auto file = []
    {
        auto f = juce::File::createTempFile ("ostrel-bench-long.wav");
        writeWave (f, benchCycle (65535, 3), 65535);
        return f;
    }();

    WaveFileReader reader;
    int length = 0;

    for (auto _ : state)
    {
        const auto cycle = reader.readCycle (file);
        length = cycle.has_value() ? (int) cycle->size() : 0;
        benchmark::DoNotOptimize (WaveTableSet::build (cycle->data(), length));
    }

    state.counters["cycle"] = length;
}
} // namespace

// The library loads on several threads: wall-clock time is what start-up waits for, and the CPU
// time of the whole process is what it costs.
BENCHMARK (BM_WaveLibraryLoad_Factory)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK (BM_WaveLibraryLoad_200Files)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK (BM_WaveLibraryLoad_100FilesOf4095)->Unit (benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK (BM_WaveTableSetBuild)->Arg (1024)->Arg (600)->Arg (4095)->Arg (65535)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WaveFileLoad_Marked65535)->Unit (benchmark::kMillisecond);
