#include "editor/ModulationKnobs.h"

#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/ModulationSources.h"
#include "editor/controls/LabeledSlider.h"
#include "engine/SynthVoice.h"

#include <set>

namespace
{
// Every knob below root, those on tabs not shown too: a tab's panel leaves the component tree
// while another tab is shown, but its tabs keep it.
void collectKnobs (juce::Component& root, std::vector<LabeledSlider*>& found, std::set<juce::Component*>& seen)
{
    if (! seen.insert (&root).second)
        return;

    if (auto* knob = dynamic_cast<LabeledSlider*> (&root))
        found.push_back (knob);

    for (auto* child : root.getChildren())
        collectKnobs (*child, found, seen);

    if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (&root))
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (auto* content = tabs->getTabContentComponent (i))
                collectKnobs (*content, found, seen);
}
} // namespace

ModulationKnobs::ModulationKnobs (OstrelSynthAudioProcessor& p, juce::Component& root)
    : processor (p), drop (p, ModulationDrop::everyPair (p))
{
    std::vector<LabeledSlider*> found;
    std::set<juce::Component*> seen;
    collectKnobs (root, found, seen);

    auto& store = processor.synth.getModulation();

    for (auto* knob : found)
    {
        auto* parameter = processor.apvts.getParameter (knob->getParameterID());

        if (parameter != nullptr && store.indexOf (parameter) >= 0)
        {
            knobs.push_back ({ knob, parameter });
            attach (knobs.back());
        }
    }

    refresh();
}

ModulationKnobs::~ModulationKnobs()
{
    // A ring held while the window closes: its edit ends here rather than stay open.
    for (; openDepthGestures > 0; --openDepthGestures)
        processor.getEditHistory().endEdit();

    for (const auto& k : knobs)
    {
        k.knob->acceptsModulationSources = false;
        k.knob->onSourceDropped = nullptr;
        k.knob->onRemoveRoute = nullptr;
        k.knob->rings.onDepthGestureStart = k.knob->rings.onDepthGestureEnd = nullptr;
        k.knob->rings.onDepthChange = nullptr;
    }
}

void ModulationKnobs::attach (const Knob& k)
{
    auto& knob = *k.knob;
    knob.acceptsModulationSources = true;
    knob.rings.setRange (k.parameter->getNormalisableRange());
    knob.onSourceDropped = [this, &knob] (int source) { dropOn (knob, source); };
    knob.onRemoveRoute = [this, k] (int source) { remove (k, source); };
    knob.rings.onDepthChange = [this, k] (int source, float depth) { setDepth (k, source, depth); };
    knob.rings.onDepthGestureStart = [this] (int)
    {
        ++openDepthGestures;
        processor.getEditHistory().beginEdit ("Modulation depth change", EditHistory::EditKind::extras);
    };
    knob.rings.onDepthGestureEnd = [this] (int)
    {
        if (openDepthGestures == 0)
            return;

        --openDepthGestures;
        processor.getEditHistory().endEdit();
    };
}

LabeledSlider* ModulationKnobs::findKnob (const juce::String& parameterID) const
{
    for (const auto& k : knobs)
        if (k.knob->getParameterID() == parameterID)
            return k.knob;

    return nullptr;
}

//==============================================================================
void ModulationKnobs::refresh()
{
    // The rings are read again only when a route or a depth changed since they were shown: the
    // window's clock calls this 30 times a second, and the routes seldom change.
    const auto revision = processor.modulationRoutes.getRevision();

    if (! shownRevision.has_value() || *shownRevision != revision)
    {
        shownRevision = revision;
        showRoutes();
    }

    showLiveValues();
}

void ModulationKnobs::showRoutes()
{
    const auto routes = processor.modulationRoutes.getRowsWithAmounts();
    routedKnobs.clear();

    for (const auto& k : knobs)
    {
        std::vector<ModRingOverlay::Ring> rings;
        const auto& id = k.knob->getParameterID();

        for (const auto& route : routes)
            if (route.route.targetID == id)
                rings.push_back ({ route.route.source, route.amount, ModulationSources::colourFor (route.route.source),
                                   ModulationSources::routeText (route.route.source, k.knob->getName(), route.amount) });

        if (! rings.empty())
            routedKnobs.push_back (&k);

        // A knob that loses its last route loses its marker with it.
        k.knob->rings.setRings (std::move (rings));
    }
}

void ModulationKnobs::showLiveValues()
{
    // The last sounding voice in the synthesiser's order, as the oscillators' Fine and Pan show.
    // Its display query only reads atomics, while the audio thread renders.
    SynthVoice* shown = nullptr;

    for (auto* voice : processor.synth.synthVoices)
        if (voice->isSounding())
            shown = voice;

    for (const auto* k : routedKnobs)
        k->knob->rings.setLiveValue (shown != nullptr ? std::optional<float> (shown->modulatedParam (k->parameter, false))
                                                      : std::nullopt);
}

//==============================================================================
ModulationDrop::Result ModulationKnobs::dropOn (LabeledSlider& knob, int source)
{
    const auto result = drop.drop (source, knob.getParameterID(), knob.getName());

    if (result.accepted())
        knob.rings.selectSource (source);

    if (result.outcome == ModulationDrop::Outcome::created)
        routesChanged();

    if (onMessage)
        onMessage (knob, result.message);

    return result;
}

void ModulationKnobs::setDepth (const Knob& k, int source, float depth)
{
    // Inside the ring's gesture, which is the one step of the history.
    EditHistory::ScopedEdit edit (processor.getEditHistory(), "Modulation depth change", EditHistory::EditKind::extras);
    processor.modulationRoutes.setAmount ({ source, k.knob->getParameterID() }, depth);
    routesChanged();
}

void ModulationKnobs::remove (const Knob& k, int source)
{
    {
        EditHistory::ScopedEdit edit (processor.getEditHistory(), "Route removed", EditHistory::EditKind::extras);
        processor.modulationRoutes.disconnect ({ source, k.knob->getParameterID() });
    }

    routesChanged();
}

void ModulationKnobs::routesChanged()
{
    refresh();

    if (onRoutesChanged)
        onRoutesChanged();
}
