/*
 * Decides what dropping a modulation source on a control does. preview classifies the drop by
 * checking, in order, that the source has a label, that the target is routable, whether the route
 * already exists, and whether the matrix has room. drop runs the same checks and changes routes
 * only for a new one.
 */
#include "editor/ModulationDrop.h"

#include "core/EditHistory.h"
#include "core/PluginProcessor.h"
#include "editor/ModulationSources.h"

#include <algorithm>

ModulationDrop::ModulationDrop (OstrelSynthAudioProcessor& p, int rows) : processor (p), maxRows (rows) {}

int ModulationDrop::everyPair (const OstrelSynthAudioProcessor& p)
{
    // Sources times targets: a matrix with this many rows can hold every route, so it never
    // reports full.
    return p.synth.getModulation().getNumTargets() * (int) ModulationStore::numSources;
}

ModulationDrop::Result ModulationDrop::preview (int source, const juce::String& targetID, const juce::String& controlName) const
{
    Result result;
    result.route = { source, targetID };
    const auto sourceLabel = ModulationSources::labelFor (source);

    if (sourceLabel.isEmpty())
    {
        result.outcome = Outcome::notASource;
        result.message = "Only a modulation source can be dropped here";
        return result;
    }

    auto& routes = processor.modulationRoutes;

    if (targetID.isEmpty() || ! routes.isRoutable (result.route))
    {
        result.outcome = Outcome::notATarget;
        result.message = (controlName.isNotEmpty() ? controlName : juce::String ("This control"))
                       + " cannot be modulated: drop " + sourceLabel + " on a knob";
        return result;
    }

    const auto rows = routes.getRows();

    // An existing route is found before the size check, so a drop repeating one is accepted even
    // when the matrix is full.
    if (std::find (rows.begin(), rows.end(), result.route) != rows.end())
    {
        result.outcome = Outcome::selected;
        result.message = ModulationSources::routeText (source, controlName, routes.getAmount (result.route));
        return result;
    }

    // Reached only for a new route: with maxRows 8 and 8 rows, the drop is refused.
    if ((int) rows.size() >= maxRows)
    {
        result.outcome = Outcome::matrixFull;
        result.message = "The matrix is full (" + juce::String (maxRows) + " routes): remove one to route "
                       + sourceLabel + " to " + controlName;
        return result;
    }

    result.outcome = Outcome::created;
    result.message = ModulationSources::routeText (source, controlName, newRouteDepth);
    return result;
}

ModulationDrop::Result ModulationDrop::drop (int source, const juce::String& targetID, const juce::String& controlName)
{
    const auto result = preview (source, targetID, controlName);

    if (result.outcome == Outcome::created)
    {
        // connect and setAmount share one scoped edit, so a single undo removes the route and its
        // depth together.
        EditHistory::ScopedEdit edit (processor.getEditHistory(), "Route added", EditHistory::EditKind::extras);
        processor.modulationRoutes.connect (result.route);
        processor.modulationRoutes.setAmount (result.route, newRouteDepth);
    }

    return result;
}
