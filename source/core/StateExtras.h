#pragma once

#include "core/ModulationRoutes.h"
#include "core/WaveDrawing.h"

#include <juce_core/juce_core.h>

#include <vector>

/** What a saved state holds beyond the parameters: the modulation routes, the cycle "Custom" plays
    and the drawing it came from. They are extra children of the "Parameters" element, after the
    "PARAM" children, so a reader that knows only the parameters ignores them:

        <MODROUTES>
          <ROUTE source="LFO1" target="FILTER1CUTOFF" amount="0.5"/>
        </MODROUTES>
        <CUSTOMCYCLE samples="0 0.0123 0.0246 ..."/>
        <DRAWING>
          <POINT x="0.5" y="0"/>
          <SEGMENT dx="0" dy="0"/>
          <SEGMENT dx="0.1" dy="-0.05"/>
        </DRAWING>

    Sources are named as in the matrix's menus, targets by parameter ID, amounts as fractions of the
    target's range (-1 to 1). Samples are separated by single spaces. Points are fractions of the
    drawing surface (x from the left, y from the top), one SEGMENT per segment (points + 1) with the
    handle's offset from the segment's middle, also in fractions of the surface. Numbers are written
    so that they read back to the same float bit for bit.

    Reading is strict: a route with an unknown source, a missing target or an amount that is not a
    finite number from -1 to 1 is skipped, and a list of more than maxRoutes entries is refused whole;
    a cycle or drawing that is malformed, too large or holds a number that is not finite is read as
    absent. Pure functions; any thread. */
struct StateExtras
{
    static constexpr int maxRoutes = 4096;

    std::vector<ModulationRoutes::RouteAmount> routes;
    std::vector<float> cycle;        // empty: nothing drawn
    WaveDrawing drawing;

    /** Adds the three elements to a state's root element. */
    void appendTo (juce::XmlElement& root) const;

    /** Reads them from a state's root element; what is missing or refused stays empty. */
    static StateExtras readFrom (const juce::XmlElement& root);

    /** True for the tag of an element this struct reads and writes. */
    static bool isExtraElement (const juce::XmlElement&);

    /** The shortest decimal text that reads back to exactly this float, and the strict reading of
        one such number (false for anything else, including infinities and NaN). */
    static juce::String floatToText (float);
    static bool textToFloat (const juce::String&, float& value);
};
