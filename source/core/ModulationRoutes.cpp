#include "core/ModulationRoutes.h"

#include <cmath>

ModulationRoutes::ModulationRoutes (Synth& s, juce::AudioProcessorValueTreeState& tree)
    : synth (s), apvts (tree)
{
}

int ModulationRoutes::targetIndexFor (const Route& route) const
{
    if (! juce::isPositiveAndBelow (route.source, (int) ModulationStore::numSources))
        return -1;

    auto* parameter = apvts.getParameter (route.targetID);
    return parameter == nullptr ? -1 : synth.getModulation().indexOf (parameter);
}

bool ModulationRoutes::isRoutable (const Route& route) const
{
    return targetIndexFor (route) >= 0;
}

bool ModulationRoutes::connect (const Route& route)
{
    const juce::ScopedLock sl (lock);

    if (! isRoutable (route) || std::find (rows.begin(), rows.end(), route) != rows.end())
        return false;

    rows.push_back (route);
    return true;
}

void ModulationRoutes::setAmount (const Route& route, float amount)
{
    if (! std::isfinite (amount))
        return;

    if (const auto target = targetIndexFor (route); target >= 0)
        synth.getModulation().setAmount (target, route.source, juce::jlimit (-1.0f, 1.0f, amount));
}

float ModulationRoutes::getAmount (const Route& route) const
{
    const auto target = targetIndexFor (route);
    return target >= 0 ? synth.getModulation().getAmount (target, route.source) : 0.0f;
}

void ModulationRoutes::disconnect (const Route& route)
{
    const juce::ScopedLock sl (lock);

    if (const auto target = targetIndexFor (route); target >= 0)
        synth.getModulation().setAmount (target, route.source, 0.0f);

    rows.erase (std::remove (rows.begin(), rows.end(), route), rows.end());
}

void ModulationRoutes::addRowsForNonZeroAmounts()
{
    const auto& store = synth.getModulation();

    for (int t = 0; t < store.getNumTargets(); ++t)
    {
        for (int s = 0; s < ModulationStore::numSources; ++s)
        {
            if (store.getAmount (t, s) == 0.0f)
                continue;

            const Route route { s, store.getTargets()[(size_t) t]->getParameterID() };

            if (std::find (rows.begin(), rows.end(), route) == rows.end())
                rows.push_back (route);
        }
    }
}

std::vector<ModulationRoutes::Route> ModulationRoutes::getRows()
{
    const juce::ScopedLock sl (lock);
    addRowsForNonZeroAmounts();
    return rows;
}

std::vector<ModulationRoutes::RouteAmount> ModulationRoutes::getRowsWithAmounts()
{
    std::vector<RouteAmount> result;

    for (const auto& route : getRows())
        result.push_back ({ route, getAmount (route) });

    return result;
}

void ModulationRoutes::replaceAll (const std::vector<RouteAmount>& routes)
{
    const juce::ScopedLock sl (lock);
    rows.clear();

    // Every amount is stored once, with its final value, so that a connection the new routes keep
    // never drops to 0 for a sub-block in between.
    auto& store = synth.getModulation();
    std::vector<float> wanted ((size_t) store.getNumTargets() * ModulationStore::numSources, 0.0f);

    for (const auto& entry : routes)
    {
        const auto target = targetIndexFor (entry.route);

        if (target < 0 || ! std::isfinite (entry.amount))
            continue;

        if (std::find (rows.begin(), rows.end(), entry.route) == rows.end())
            rows.push_back (entry.route);

        wanted[(size_t) (target * ModulationStore::numSources + entry.route.source)] = juce::jlimit (-1.0f, 1.0f, entry.amount);
    }

    for (int t = 0; t < store.getNumTargets(); ++t)
        for (int s = 0; s < ModulationStore::numSources; ++s)
            store.setAmount (t, s, wanted[(size_t) (t * ModulationStore::numSources + s)]);
}

juce::String ModulationRoutes::sourceName (int source)
{
    return ModulationStore::getSourceNames()[source];
}

int ModulationRoutes::sourceFromName (const juce::String& name)
{
    return ModulationStore::getSourceNames().indexOf (name);
}
