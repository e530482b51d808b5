// Memory that plug-in instances take: one and eight processors in one process, with the factory
// waves and with a folder of 1000 waves, each instance loading its own library ("Separate") or
// all sharing one ("Shared", what a processor does). Counters, in megabytes:
//   MB        resident memory the instances added, all of them together
//   MB_each   the same per instance
// Each measurement runs in a forked child, so memory freed by earlier benchmarks is not reused and
// hidden; the child gives its free heap back to the system before each reading.
#include <benchmark/benchmark.h>

#include "core/PluginProcessor.h"
#include "engine/WaveLibrary.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <fstream>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
double residentMegabytes()
{
    malloc_trim (0);
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

/** A temporary folder of 1000 single-cycle waves in 20 subfolders, made once. */
juce::File thousandWaves()
{
    static const auto folder = []
    {
        auto dir = juce::File::createTempFile ("ostrel-bench-1000-waves");
        juce::WavAudioFormat wav;
        std::vector<float> cycle (1024);

        for (int i = 0; i < 1000; ++i)
        {
            for (int t = 0; t < 1024; ++t)
                cycle[(size_t) t] = (float) (0.5 * std::sin (2.0 * M_PI * t / 1024.0)
                                             + 0.3 * std::sin (2.0 * M_PI * (i % 29 + 2) * t / 1024.0));

            auto file = dir.getChildFile ("Set_" + juce::String (i % 20)).getChildFile ("Wave_" + juce::String (i) + ".wav");
            file.getParentDirectory().createDirectory();
            std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 1, 32, {}, 0));
            out.release();
            const float* channels[] = { cycle.data() };
            writer->writeFromFloatArrays (channels, 1, 1024);
        }

        return dir;
    }();

    return folder;
}

enum Sharing
{
    separate,
    shared
};

/** In a child process: the resident memory that numInstances processors add. */
double measureInstances (const juce::File& folder, int numInstances, Sharing sharing)
{
    int fds[2];

    if (pipe (fds) != 0)
        return -1.0;

    const auto child = fork();

    if (child == 0)
    {
        close (fds[0]);
        const auto before = residentMegabytes();
        std::vector<std::unique_ptr<OstrelSynthAudioProcessor>> instances;

        for (int i = 0; i < numInstances; ++i)
            instances.push_back (sharing == shared ? std::make_unique<OstrelSynthAudioProcessor> (folder)
                                                   : std::make_unique<OstrelSynthAudioProcessor> (WaveLibrary::load (folder)));

        const auto added = residentMegabytes() - before;
        [[maybe_unused]] const auto written = write (fds[1], &added, sizeof (added));
        _exit (0);
    }

    close (fds[1]);
    double added = -1.0;
    [[maybe_unused]] const auto got = read (fds[0], &added, sizeof (added));
    close (fds[0]);
    waitpid (child, nullptr, 0);
    return added;
}

/** Arguments: instances, waves (0: the factory folder, else 1000 generated waves), sharing. */
void BM_InstanceMemory (benchmark::State& state)
{
    const auto numInstances = (int) state.range (0);
    const auto folder = state.range (1) == 0 ? juce::File (OSTREL_FACTORY_WAVES_DIR) : thousandWaves();
    const auto sharing = (Sharing) state.range (2);
    double added = 0.0;

    for (auto _ : state)
        added = measureInstances (folder, numInstances, sharing);

    if (added < 0.0)
        state.SkipWithError ("the measuring child failed");

    state.counters["MB"] = added;
    state.counters["MB_each"] = added / numInstances;
    state.SetLabel ((juce::String (numInstances) + (numInstances == 1 ? " instance, " : " instances, ")
                     + (state.range (1) == 0 ? "factory waves, " : "1000 waves, ")
                     + (sharing == shared ? "shared" : "separate")).toStdString());
}
} // namespace

BENCHMARK (BM_InstanceMemory)
    ->ArgNames ({ "instances", "waves", "shared" })
    ->ArgsProduct ({ { 1, 8 }, { 0, 1000 }, { separate, shared } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
