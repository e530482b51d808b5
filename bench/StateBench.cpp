// What the routes and the drawn wave add to saving and loading a state, and what the drawing costs:
// a host saves state often (autosave, undo points), so a full state must stay cheap to write and read.
#include <benchmark/benchmark.h>

#include "core/PluginProcessor.h"
#include "editor/WaveformGeometry.h"

#include <cmath>

namespace
{
OstrelSynthAudioProcessor& processorWith (bool extras)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static std::map<bool, std::unique_ptr<OstrelSynthAudioProcessor>> made;
    auto& p = made[extras];

    if (p == nullptr)
    {
        p = std::make_unique<OstrelSynthAudioProcessor> (juce::File (OSTREL_FACTORY_WAVES_DIR));

        if (extras)
        {
            // Every source on every target: the largest set of routes there can be.
            for (auto* target : p->synth.getModulation().getTargets())
                for (int s = 0; s < ModulationStore::numSources; ++s)
                    p->modulationRoutes.setAmount ({ s, target->getParameterID() }, 0.001f * (float) (s + 1) - 0.0057f);

            WaveDrawing drawing;
            for (int i = 0; i < 64; ++i)
                WaveformGeometry::addPoint (drawing, 440.0f, 200.0f, { 3 + i * 6, 100 + (int) (80.0 * std::sin (i * 0.3)) });

            std::vector<float> cycle (1024);
            for (size_t i = 0; i < cycle.size(); ++i)
                cycle[i] = (float) std::sin (2.0 * M_PI * (double) i / 1024.0) * 0.731f;

            p->drawnWave.setDrawing (drawing);
            p->drawnWave.handOver (cycle);
        }
    }

    return *p;
}

void saveState (benchmark::State& state)
{
    auto& p = processorWith (state.range (0) != 0);
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        block.reset();
        p.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.counters["bytes"] = (double) block.getSize();
}

void loadState (benchmark::State& state)
{
    auto& p = processorWith (state.range (0) != 0);
    juce::MemoryBlock block;
    p.getStateInformation (block);

    for (auto _ : state)
        p.setStateInformation (block.getData(), (int) block.getSize());

    state.counters["bytes"] = (double) block.getSize();
}

void sampleDrawing (benchmark::State& state)
{
    WaveDrawing drawing;
    for (int i = 0; i < state.range (0); ++i)
        WaveformGeometry::addPoint (drawing, 440.0f, 200.0f, { 3 + i * 434 / (int) state.range (0), 20 + (i * 37) % 160 });

    for (auto _ : state)
        benchmark::DoNotOptimize (WaveformGeometry::sampleCycle (drawing, 410.0f, 114.0f));
}
} // namespace

// Argument: 0 = parameters only, 1 = with 744 routes, a 64-point drawing and a custom cycle.
BENCHMARK (saveState)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (loadState)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
// Argument: the number of points drawn.
BENCHMARK (sampleDrawing)->Arg (0)->Arg (8)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
