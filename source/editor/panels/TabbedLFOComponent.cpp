#include "TabbedLFOComponent.h"

#include "core/PluginProcessor.h"
#include "editor/panels/LFOComponent.h"
#include "style/TavikColours.h"

TabbedLFOComponent::TabbedLFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor& processor,
                                        std::array<LFOComponentParams, 4> params)
{
    addAndMakeVisible (tabs);
    addMouseListener (&tabs, false);

    const auto tabColour = TavikColours::juneBud.withMultipliedSaturation (0.5f);

    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto hue = hueOffsets[i];
        tabs.addTab ("LFO " + juce::String ((int) i + 1), tabColour.withRotatedHue (hue),
                     new LFOComponent (tree, processor, processor.getSampleRate(), params[i], hue), true);
    }

    setOpaque (true);
}

TabbedLFOComponent::~TabbedLFOComponent() = default;

void TabbedLFOComponent::paint (juce::Graphics& g)
{
    g.fillAll (TavikColours::pistachio);
    g.setColour (TavikColours::charcoal);
    g.drawRect (getLocalBounds(), 1);
}

void TabbedLFOComponent::resized()
{
    tabs.setBounds (getLocalBounds());
    tabs.getTabbedButtonBar().resized();
}
