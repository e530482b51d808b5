#include "editor/controls/PresetNameLabel.h"
#include "core/PluginProcessor.h"
#include "style/TavikColours.h"

PresetNameLabel::PresetNameLabel (OstrelSynthAudioProcessor& p) : processor (p)
{
    setInterceptsMouseClicks (false, false);
    refresh();
    startTimer (250);
}

PresetNameLabel::~PresetNameLabel()
{
    stopTimer();
}

void PresetNameLabel::refresh()
{
    const auto text = processor.getPresetDisplayName();

    if (text == shown)
        return;

    shown = text;
    setTooltip (shown.isEmpty() ? juce::String() : "Preset: " + shown + (shown.endsWith (" *") ? " (changed since it was loaded)" : ""));
    repaint();
}

void PresetNameLabel::paint (juce::Graphics& g)
{
    if (shown.isEmpty())
        return;

    g.setColour (TavikColours::ivory);
    g.setFont (juce::Font ((float) juce::jlimit (9, 14, getHeight() - 6)));
    g.drawFittedText (shown, getLocalBounds().reduced (4, 0), juce::Justification::centredLeft, 1, 0.8f);
}
