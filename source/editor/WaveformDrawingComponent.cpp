/*
 * Frames the custom waveform panel, putting the button above the drawing surface; clicking the
 * button passes the drawn cycle on through the editor's handOver.
 */
#include "editor/WaveformDrawingComponent.h"

#include "style/TavikColours.h"

WaveformDrawingComponent::WaveformDrawingComponent (OstrelSynthAudioProcessor& processor)
    : waveformEditor (processor)
{
    setOpaque (true);   // its paint covers it
    addAndMakeVisible (setWavetableButton);
    addAndMakeVisible (waveformEditor);
    setWavetableButton.onClick = [this] { waveformEditor.handOver(); };

    // Each part answers to its member name, for tools that look the window over.
    setWavetableButton.setComponentID ("setWavetableButton");
    waveformEditor.setComponentID ("waveformEditor");
}

WaveformDrawingComponent::~WaveformDrawingComponent() = default;

WaveformDrawingComponent::Layout WaveformDrawingComponent::layoutFor (int w, int h)
{
    // Keeps a 15 px margin on every side, clamped at zero for panels under 30 px. The button takes
    // the top third, so a panel 300 px high leaves 270, giving the button 90 and the editor 180.
    auto area = juce::Rectangle<int> (15, 15, juce::jmax (0, w - 30), juce::jmax (0, h - 30));
    Layout layout;
    layout.button = area.removeFromTop (area.getHeight() / 3);
    layout.editor = area;
    return layout;
}

void WaveformDrawingComponent::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());
    setWavetableButton.setBounds (layout.button);
    waveformEditor.setBounds (layout.editor);
}

void WaveformDrawingComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    drawOutlineAndLabel (g, getLocalBounds(), "Custom Waveform");
}
