// The voices' ladder filters at the worst case: sixteen voices, stereo, their cutoffs modulated so
// that every ramp is running, one second at 48 kHz in 64-sample sub-blocks, on every path.
#include <benchmark/benchmark.h>

#include "PerPathBenchmarks.h"
#include "engine/SimdSupport.h"
#include "engine/VoiceLadderFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int subBlock = VoiceLadderFilter::maxBatchSamples;
constexpr int numVoices = 16;

void filterOneSecond (benchmark::State& state, SimdSupport::Path path)
{
    SimdSupport::limitPath (path);
    state.SetLabel (SimdSupport::nameOf (SimdSupport::activePath()));

    std::array<VoiceLadderFilter, numVoices> filters;
    std::array<VoiceLadderFilter*, numVoices> pointers;
    std::vector<std::vector<float>> buffers (2 * numVoices, std::vector<float> (subBlock));
    std::array<float*, numVoices> lefts, rights;

    for (int v = 0; v < numVoices; ++v)
    {
        auto& f = filters[(size_t) v];
        f.prepare (sampleRate);
        f.setResonance (0.4f);
        f.setDrive (2.0f);
        pointers[(size_t) v] = &f;
        lefts[(size_t) v] = buffers[(size_t) (2 * v)].data();
        rights[(size_t) v] = buffers[(size_t) (2 * v + 1)].data();
    }

    // A saw per voice, made before the clock starts: sixteen sub-blocks of it, played in turn.
    constexpr int period = 16;
    std::vector<std::vector<float>> saws (numVoices, std::vector<float> (period * subBlock));

    for (int v = 0; v < numVoices; ++v)
    {
        float phase = 0.0f;

        for (auto& x : saws[(size_t) v])
        {
            phase += 0.002f + 0.0003f * (float) v;
            phase -= phase >= 1.0f ? 1.0f : 0.0f;
            x = 2.0f * phase - 1.0f;
        }
    }

    int block = 0;

    for (auto _ : state)
    {
        for (int done = 0; done < (int) sampleRate; done += subBlock, ++block)
        {
            for (int v = 0; v < numVoices; ++v)
            {
                // The voice's input, and a cutoff that moves every sub-block as a modulated one does.
                const float* saw = saws[(size_t) v].data() + (block % period) * subBlock;
                std::copy (saw, saw + subBlock, lefts[(size_t) v]);
                std::copy (saw, saw + subBlock, rights[(size_t) v]);
                filters[(size_t) v].setCutoffFrequencyHz (2000.0f + 500.0f * std::sin (0.01f * (float) (block + v)));
            }

            VoiceLadderFilter::processVoices (pointers.data(), lefts.data(), rights.data(), numVoices, subBlock);
            benchmark::DoNotOptimize (buffers[0].data());
        }
    }

    SimdSupport::restoreBestPath();
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

const bool pathsRegistered = registerOnEveryPath ("BM_Ladder16Voices", filterOneSecond);
} // namespace
