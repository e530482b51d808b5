#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ModulationRoutes.h"

class OstrelSynthAudioProcessor;

/** What a modulation source dropped on a control does, and what the control says while a source
    hovers over it:
    - on a knob whose parameter is a modulation target, a source that does not move it yet gets a
      new route at newRouteDepth, as one undo step;
    - a source that already moves it changes nothing: its route is selected, so that an Alt-drag
      on the knob adjusts that one;
    - a control that is no target, or a matrix holding maxRows routes already, refuses the drop
      and says why.
    The matrix reads the processor's routes, so a new route shows in it at once.

    Message thread. */
class ModulationDrop
{
public:
    static constexpr float newRouteDepth = 0.25f;

    enum class Outcome
    {
        created,      // a new route at newRouteDepth
        selected,     // the route existed already
        notATarget,   // the control's parameter cannot be modulated (or there is none)
        matrixFull,   // no room for another route
        notASource    // what was dropped is no modulation source
    };

    struct Result
    {
        Outcome outcome = Outcome::notASource;
        ModulationRoutes::Route route;
        juce::String message;   // what the tooltip says

        bool accepted() const noexcept  { return outcome == Outcome::created || outcome == Outcome::selected; }
    };

    /** maxRows: the most routes the matrix takes. */
    ModulationDrop (OstrelSynthAudioProcessor&, int maxRows);

    /** Room for every pair of a source and a target: nothing but a smaller limit fills it. */
    static int everyPair (const OstrelSynthAudioProcessor&);

    /** What dropping `source` on a control showing `targetID` (empty: a control with no
        parameter) would do, changing nothing. controlName names the control in the messages. */
    Result preview (int source, const juce::String& targetID, const juce::String& controlName) const;

    /** Does it: a created route is one step of the edit history. */
    Result drop (int source, const juce::String& targetID, const juce::String& controlName);

private:
    OstrelSynthAudioProcessor& processor;
    int maxRows;
};
