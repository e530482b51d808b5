// What the look costs per repaint, with JUCE's software renderer and no display: a knob (the
// editor has dozens, repainted on every hover and value change), the output thumbnail (handed a
// block and repainted every 16 ms while the editor is open) and a panel frame. The Time column
// is per repaint.
#include <benchmark/benchmark.h>

#include "editor/controls/LabeledSlider.h"
#include "editor/controls/ThumbnailComponent.h"
#include "style/ComponentUtils.h"
#include "style/CustomLookAndFeel.h"

#include <cmath>

namespace
{
/** JUCE and the product's look, as the editor sets them up. */
struct Gui
{
    juce::ScopedJuceInitialiser_GUI init;
    CustomLookAndFeel look;
    Gui()  { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~Gui() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};

void paintRepeatedly (benchmark::State& state, juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void KnobPaint (benchmark::State& state)
{
    Gui gui;
    LabeledSlider knob ("Cutoff");
    knob.slider.setRange (-1.0, 1.0);
    knob.slider.setValue (0.4);
    knob.slider.getProperties().set ("MOD", 0.8);
    knob.setSize (80, 100);
    paintRepeatedly (state, knob);
}

void ThumbnailBlock (benchmark::State& state)
{
    Gui gui;
    ThumbnailComponent thumbnail;
    thumbnail.setSize (600, 150);
    const auto samples = (int) state.range (0);
    juce::AudioBuffer<float> block (2, samples);

    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            block.setSample (ch, i, 0.7f * std::sin (0.05f * (float) i) + 0.2f * std::sin (0.31f * (float) i));

    juce::Image image (juce::Image::ARGB, 600, 150, true, juce::SoftwareImageType());

    // What the editor's timer does: hand over a copy of the block, then the repaint.
    for (auto _ : state)
    {
        thumbnail.setState (48000.0, block);
        juce::Graphics g (image);
        thumbnail.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}

void PanelFramePaint (benchmark::State& state)
{
    Gui gui;
    juce::Image image (juce::Image::ARGB, 400, 300, true, juce::SoftwareImageType());
    ComponentUtils frame;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        frame.drawOutlineAndLabel (g, { 0, 0, 400, 300 }, "Oscillator");
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
}
} // namespace

BENCHMARK (KnobPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (ThumbnailBlock)->Arg (512)->Arg (4096)->Unit (benchmark::kMicrosecond);
BENCHMARK (PanelFramePaint)->Unit (benchmark::kMicrosecond);
