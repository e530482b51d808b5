/*
 * Builds the LFO tab group, adding each tab directly with its own colour rather than through
 * addPanelTab's shared one, and returns panels by index.
 */
#include "editor/panels/TabbedLFOComponent.h"

#include "core/PluginProcessor.h"
#include "editor/panels/LFOComponent.h"
#include "style/TavikColours.h"

TabbedLFOComponent::TabbedLFOComponent (juce::AudioProcessorValueTreeState& tree, OstrelSynthAudioProcessor& processor,
                                        std::array<LFOComponentParams, numLFOs> params)
{
    // The base tab colour at half saturation; each tab rotates its hue by its offset, and its
    // panel receives the same offset.
    const auto tabColour = TavikColours::juneBud.withMultipliedSaturation (0.5f);

    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto hue = hueOffsets[i];
        // The last argument makes the tabs own and delete each LFOComponent; the processor's
        // sample rate is read once, here.
        getTabs().addTab ("LFO " + juce::String ((int) i + 1), tabColour.withRotatedHue (hue),
                          new LFOComponent (tree, processor, processor.getSampleRate(), params[i], hue), true);
    }

    setOpaque (true);
}

TabbedLFOComponent::~TabbedLFOComponent() = default;

LFOComponent& TabbedLFOComponent::getPanel (int index)
{
    return *dynamic_cast<LFOComponent*> (getTabs().getTabContentComponent (index));
}
