#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the window shows and carries a modulation source (a ModulationStore::Source value): its
    name as its tab or chip says it, its colour on the knobs' rings, and the description a drag
    of it carries to a knob. Pure functions; any thread. */
namespace ModulationSources
{
    /** "LFO 1" to "LFO 4", "MPE Timbre" to "MPE Lift", "Mod Envelope 1" to "Mod Envelope 3";
        empty for a value that is no source. */
    juce::String labelFor (int source);

    /** The rings' colour of a source: an LFO takes its tab's hue, deepened so that it reads on
        the panels' green; each MPE dimension and each envelope has a colour of its own. */
    juce::Colour colourFor (int source);

    /** The description a drag of a source carries, and the source back from one (-1 for a
        description that is none: another kind of drag, a source out of range). */
    juce::var dragDescriptionFor (int source);
    int sourceFromDragDescription (const juce::var& description);

    /** A route as a tooltip says it: "LFO 2 → Cutoff, 35 %" (the depth rounded to a whole percent). */
    juce::String routeText (int source, const juce::String& targetLabel, float depth);
}
