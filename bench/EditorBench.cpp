// What a full frame of the editor costs: the whole window with a 1200 x 900 layout painted into an
// image with JUCE's software renderer, as a host without a GPU context paints it, at 100 % and at
// 200 % zoom (a 2400 x 1800 frame), without modulation routes and with eight of them drawn as rings
// on the knobs in view. Run under a display
// (xvfb-run -a build/bench/ostrel_bench --benchmark_filter=EditorPaint). ms_per_frame is CPU time.
#include <benchmark/benchmark.h>

#include "editor/controls/ThumbnailComponent.h"

#include "core/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <sys/resource.h>

namespace
{
/** Eight routes on knobs a 1200 x 900 window shows at once (the first tab of each group). */
void addEightRoutes (OstrelSynthAudioProcessor& processor)
{
    const std::pair<int, const char*> routes[] = {
        { ModulationStore::lfo1, "FILTER1CUTOFF" }, { ModulationStore::modEnv1, "FILTER1CUTOFF" },
        { ModulationStore::mpeTimbre, "FILTER1RESONANCE" }, { ModulationStore::mpeStrike, "OSC1GAIN" },
        { ModulationStore::lfo2, "OSC1PAN" }, { ModulationStore::mpePressure, "LFO1DEPTH" },
        { ModulationStore::modEnv2, "ENV1ATTACK" }, { ModulationStore::lfo3, "OSC1DETUNE" },
    };

    for (auto [source, target] : routes)
    {
        processor.modulationRoutes.connect ({ source, target });
        processor.modulationRoutes.setAmount ({ source, target }, source % 2 == 0 ? 0.3f : -0.2f);
    }
}

/** False, with the benchmark skipped and the reason given, where there is no display. */
bool hasDisplay (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") != nullptr)
        return true;

    state.SkipWithError ("the editor needs a display: run under xvfb-run");
    return false;
}

/** numNotes note-ons, each on a member channel of its own where there are enough. */
juce::MidiBuffer chordOf (int numNotes)
{
    juce::MidiBuffer midi;

    for (int v = 0; v < numNotes; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (2 + v % 15, 40 + v * 2, (juce::uint8) 100), 0);

    return midi;
}

/** Prepares the processor at 48 kHz and plays one block of a 16-note chord: a block of sound in the
    output picture, and sounding voices whose values the knobs show. */
void playSixteenNotes (OstrelSynthAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = chordOf (16);
    processor.processBlock (buffer, midi);
}

void EditorPaint (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    const juce::ScopedJuceInitialiser_GUI gui;
    OstrelSynthAudioProcessor processor { juce::File (OSTREL_FACTORY_WAVES_DIR) };

    if (state.range (1) > 0)
        addEightRoutes (processor);

    playSixteenNotes (processor);   // a block of sound in the output picture, as while playing

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* window = dynamic_cast<OstrelSynthAudioProcessorEditor*> (editor.get());

        if (window == nullptr)
        {
            state.SkipWithError ("the processor made another editor");
            return;
        }

        // The layout stays 1200 x 900 at every zoom: the window grows around it.
        window->applyZoom ((int) state.range (0));
        window->setLayoutSize (1200, 900);
        window->refreshOutput();
        window->modulationKnobs->refresh();   // the rings, and the live values of the sounding voices

        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (600, 450));
        }

        // Per frame of this process's CPU time: on a machine shared with other work the wall-clock
        // time (the benchmark's "Time" column) also counts the waits for a core.
        state.counters["ms_per_frame"] = benchmark::Counter ((double) state.iterations() * 1.0e-3,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.SetLabel (juce::String (editor->getWidth()).toStdString() + " x " + juce::String (editor->getHeight()).toStdString());
    }
}
} // namespace

BENCHMARK (EditorPaint)->ArgNames ({ "zoom", "routes" })->Args ({ 100, 0 })->Args ({ 200, 0 })
                       ->Args ({ 100, 8 })->Args ({ 200, 8 })->Unit (benchmark::kMillisecond);

namespace
{
/** What the window's refresh clock spends on the rings at each tick while 16 notes sound with
    eight routes: reading the routes and the last voice's live values, repainting nothing that
    stayed the same. */
void ModulationRingsRefresh (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    const juce::ScopedJuceInitialiser_GUI gui;
    OstrelSynthAudioProcessor processor { juce::File (OSTREL_FACTORY_WAVES_DIR) };
    addEightRoutes (processor);
    playSixteenNotes (processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* window = dynamic_cast<OstrelSynthAudioProcessorEditor*> (editor.get());

    if (window == nullptr)
    {
        state.SkipWithError ("the processor made another editor");
        return;
    }

    for (auto _ : state)
        window->modulationKnobs->refresh();

    state.counters["us_per_tick"] = benchmark::Counter ((double) state.iterations() * 1.0e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (ModulationRingsRefresh);

namespace
{
/** The output picture alone, as the window's refresh clock repaints it while notes sound: a
    512-sample block of a chord of n sawtooths on a thumbnail the size it has in a 1200 x 900
    window. The more notes, the more the line jumps from one column to the next. */
void ThumbnailPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    ThumbnailComponent thumbnail;
    thumbnail.setSize (700, 190);

    const float periods[] = { 97, 61, 89, 53, 113, 71, 131, 47, 101, 67, 79, 59, 107, 43, 83, 73 };
    const auto notes = (int) state.range (0);
    juce::AudioBuffer<float> block (2, 512);

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        auto value = -0.3f;

        for (int n = 0; n < notes; ++n)
            value += 0.6f / (float) notes * std::fmod ((float) i / periods[n], 1.0f);

        for (int ch = 0; ch < 2; ++ch)
            block.setSample (ch, i, value);
    }

    thumbnail.setState (48000.0, block);
    juce::Image image (juce::Image::ARGB, 700, 190, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        thumbnail.paintEntireComponent (g, false);
    }

    state.counters["ms_per_frame"] = benchmark::Counter ((double) state.iterations() * 1.0e-3,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (ThumbnailPaint)->ArgName ("notes")->Arg (2)->Arg (16)->Unit (benchmark::kMillisecond);

namespace
{
double threadCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/** A virtual display without a window manager lacks some of the atoms a window is tagged with;
    the app's own wrapper tolerates that, a bare test program must say so to Xlib itself. */
void tolerateMissingWindowManagerAtoms()
{
    juce::Desktop::getInstance();   // opens the display, loading Xlib
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (auto set = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

/** Measures the message thread's CPU time over a stretch of the message loop. */
struct LoopMeasurement : juce::Timer
{
    static constexpr int settleMs = 2000, measureMs = 10000;

    void timerCallback() override
    {
        if (startCpu < 0.0)
        {
            startCpu = threadCpuSeconds();
            startTime = juce::Time::getMillisecondCounterHiRes();
            startTimer (measureMs);
            return;
        }

        cpuSeconds = threadCpuSeconds() - startCpu;
        wallSeconds = 1.0e-3 * (juce::Time::getMillisecondCounterHiRes() - startTime);
        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    double startCpu = -1.0, startTime = 0.0, cpuSeconds = 0.0, wallSeconds = 1.0;
};

/** The editor open in a window, with the synthesiser playing n notes in real time on a thread of
    its own: what the editor's message thread costs over 10 s, as a percentage of one core. */
void EditorOpenWithNotes (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    const juce::ScopedJuceInitialiser_GUI gui;
    tolerateMissingWindowManagerAtoms();
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const auto numNotes = (int) state.range (0);

    OstrelSynthAudioProcessor processor { juce::File (OSTREL_FACTORY_WAVES_DIR) };
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // With routes, the knobs they move show their live values: three of the eight follow LFOs.
    if (state.range (1) > 0)
        addEightRoutes (processor);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        auto midi = chordOf (numNotes);

        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));

        while (running.load())
        {
            processor.processBlock (buffer, midi);
            midi.clear();
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (1200, 900);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);

        LoopMeasurement measurement;
        measurement.startTimer (LoopMeasurement::settleMs);
        juce::MessageManager::getInstance()->runDispatchLoop();

        state.counters["editor_cpu_percent"] = 100.0 * measurement.cpuSeconds / measurement.wallSeconds;
    }

    running.store (false);
    audio.join();
}
} // namespace

BENCHMARK (EditorOpenWithNotes)->ArgNames ({ "notes", "routes" })->Args ({ 0, 0 })->Args ({ 0, 8 })->Args ({ 16, 0 })->Args ({ 16, 8 })
                               ->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

namespace
{
/** The floor under the figures above: an empty window of the same size, which paints nothing and
    runs no timer of ours. What it costs is JUCE's own per-window work on this display (on Linux the
    message loop's wait on the display and a vertical-blank timer at the screen's rate), which every
    editor pays; the editor's own cost is what it adds to this. */
void EmptyWindowOpen (benchmark::State& state)
{
    if (! hasDisplay (state))
        return;

    const juce::ScopedJuceInitialiser_GUI gui;
    tolerateMissingWindowManagerAtoms();

    for (auto _ : state)
    {
        juce::Component window;
        window.setOpaque (true);
        window.setSize (1200, 900);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);

        LoopMeasurement measurement;
        measurement.startTimer (LoopMeasurement::settleMs);
        juce::MessageManager::getInstance()->runDispatchLoop();

        state.counters["window_cpu_percent"] = 100.0 * measurement.cpuSeconds / measurement.wallSeconds;
    }
}
} // namespace

BENCHMARK (EmptyWindowOpen)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
