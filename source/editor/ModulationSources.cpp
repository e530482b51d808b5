/*
 * Maps a modulation source number to its label, its ring colour and its drag description, and
 * reads a description back. Each function first checks that the number lies in [0, numSources).
 * Outside that range it gives an empty label, charcoal, a void var or -1. Labels and colours
 * expect the numbering to put the LFOs first, the mod envelopes last and the MPE dimensions
 * between.
 */
#include "editor/ModulationSources.h"

#include "editor/panels/TabbedLFOComponent.h"
#include "engine/ModulationStore.h"
#include "style/TavikColours.h"

namespace ModulationSources
{
namespace
{
const juce::String dragPrefix { "ostrelModSource:" };

bool isSource (int source)
{
    return juce::isPositiveAndBelow (source, (int) ModulationStore::numSources);
}
}

juce::String labelFor (int source)
{
    if (! isSource (source))
        return {};

    if (source <= ModulationStore::lfo4)
        return "LFO " + juce::String (source - ModulationStore::lfo1 + 1);

    if (source >= ModulationStore::modEnv1)
        return "Mod Envelope " + juce::String (source - ModulationStore::modEnv1 + 1);

    return ModulationStore::getSourceNames()[source];   // "MPE Timbre" ...
}

juce::Colour colourFor (int source)
{
    if (! isSource (source))
        return TavikColours::charcoal;

    if (source <= ModulationStore::lfo4)
    {
        // The tab's own colour is pale (it fills a tab); the ring keeps its hue only.
        const auto tab = TavikColours::juneBud.withMultipliedSaturation (0.5f)
                                              .withRotatedHue (TabbedLFOComponent::hueOffsets[(size_t) source]);
        // Only the tab's hue is kept; saturation 0.8 and brightness 0.5 are fixed.
        return juce::Colour (tab.getHue(), 0.8f, 0.5f, 1.0f);
    }

    if (source >= ModulationStore::modEnv1)
    {
        static const juce::Colour envelopes[] = { TavikColours::flame, TavikColours::deepRed, TavikColours::darkLiver };
        return envelopes[source - ModulationStore::modEnv1];
    }

    // The five MPE dimensions share the blues to pinks, which no LFO tab uses.
    const auto dimension = (float) (source - ModulationStore::mpeTimbre);
    // The hue starts at 0.62 for the first dimension and rises 0.08 per step, reaching 0.94 for
    // the fifth.
    return juce::Colour (0.62f + 0.08f * dimension, 0.6f, 0.72f, 1.0f);
}

juce::var dragDescriptionFor (int source)
{
    return isSource (source) ? juce::var (dragPrefix + juce::String (source)) : juce::var();
}

int sourceFromDragDescription (const juce::var& description)
{
    if (! description.isString())
        return -1;

    const auto text = description.toString();

    if (! text.startsWith (dragPrefix))
        return -1;

    const auto number = text.substring (dragPrefix.length());

    // Only digits, at most two, so getIntValue cannot overflow; "07" reads as 7, and isSource then
    // rejects a number that is no source.
    if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 2)
        return -1;

    const auto source = number.getIntValue();
    return isSource (source) ? source : -1;
}

juce::String routeText (int source, const juce::String& targetLabel, float depth)
{
    // Depth is a fraction: 0.35 is shown as 35 %.
    return labelFor (source) + juce::String (juce::CharPointer_UTF8 (" \xe2\x86\x92 ")) + targetLabel + ", "
         + juce::String (juce::roundToInt (depth * 100.0f)) + " %";
}
}
