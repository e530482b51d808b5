#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ModulationDrop.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LabeledSlider;
class OstrelSynthAudioProcessor;

/** The window's knobs as modulation targets: finds every knob whose parameter modulation can move,
    shows its routes as rings with the live modulated value of the last sounding voice, and turns
    what is done on a knob into route edits: a source dropped on it (ModulationDrop), a ring or an
    Alt-drag changing a depth, a double-click on a ring or a menu's "Remove" taking a route away.
    Each edit is one step of the processor's edit history, and onRoutesChanged tells the matrix at
    once.

    The window's refresh clock calls refresh(); it reads the routes again only when they changed,
    and repaints a knob only when its routes or its live value did. Message thread. */
class ModulationKnobs
{
public:
    /** Finds the knobs among root's descendants, tabs not shown included. */
    ModulationKnobs (OstrelSynthAudioProcessor&, juce::Component& root);
    ~ModulationKnobs();

    /** Shows the routes and the live values now. */
    void refresh();

    /** The knob attached to a parameter, or null where there is none or it is no target. */
    LabeledSlider* findKnob (const juce::String& parameterID) const;
    int getNumKnobs() const noexcept  { return (int) knobs.size(); }

    /** Drops a source on a knob, as the mouse does (what the knob's drop calls). */
    ModulationDrop::Result dropOn (LabeledSlider&, int source);

    /** Told after every route edit made here (the matrix follows at once). */
    std::function<void()> onRoutesChanged;

    /** Told what a drop did, and where: the window shows it as a tooltip. */
    std::function<void (juce::Component&, const juce::String&)> onMessage;

private:
    struct Knob
    {
        LabeledSlider* knob = nullptr;
        juce::RangedAudioParameter* parameter = nullptr;
    };

    void attach (const Knob&);
    void setDepth (const Knob&, int source, float depth);
    void remove (const Knob&, int source);
    void routesChanged();
    void showRoutes();
    void showLiveValues();

    OstrelSynthAudioProcessor& processor;
    ModulationDrop drop;
    std::vector<Knob> knobs;
    std::vector<const Knob*> routedKnobs;          // those with rings, in knobs' order
    std::optional<std::uint64_t> shownRevision;    // the routes' revision the rings show
    int openDepthGestures = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationKnobs)
};
