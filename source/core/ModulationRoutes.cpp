#include "ModulationRoutes.h"

#include <cmath>

ModulationRoutes::ModulationRoutes (Synth& s, juce::AudioProcessorValueTreeState& tree)
    : synth (s), apvts (tree)
{
}

std::atomic<float>* ModulationRoutes::amountFor (const Route& route) const
{
    if (! juce::isPositiveAndBelow (route.source, Synth::numModSources))
        return nullptr;

    auto* parameter = apvts.getParameter (route.targetID);

    if (parameter == nullptr)
        return nullptr;

    const auto entry = synth.modAmounts.find (parameter);
    return entry == synth.modAmounts.end() ? nullptr : &entry->second[(size_t) route.source];
}

bool ModulationRoutes::isRoutable (const Route& route) const
{
    return amountFor (route) != nullptr;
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

    if (auto* stored = amountFor (route))
        stored->store (juce::jlimit (-1.0f, 1.0f, amount));
}

float ModulationRoutes::getAmount (const Route& route) const
{
    const auto* stored = amountFor (route);
    return stored != nullptr ? stored->load() : 0.0f;
}

void ModulationRoutes::disconnect (const Route& route)
{
    const juce::ScopedLock sl (lock);

    if (auto* stored = amountFor (route))
        stored->store (0.0f);

    rows.erase (std::remove (rows.begin(), rows.end(), route), rows.end());
}

void ModulationRoutes::addRowsForNonZeroAmounts()
{
    for (auto* target : synth.getModTargets())
    {
        const auto& amounts = synth.modAmounts.at (target);

        for (int s = 0; s < Synth::numModSources; ++s)
        {
            if (amounts[(size_t) s].load() == 0.0f)
                continue;

            const Route route { s, target->getParameterID() };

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
    std::unordered_map<std::atomic<float>*, float> wanted;

    for (const auto& entry : routes)
    {
        auto* stored = amountFor (entry.route);

        if (stored == nullptr || ! std::isfinite (entry.amount))
            continue;

        if (std::find (rows.begin(), rows.end(), entry.route) == rows.end())
            rows.push_back (entry.route);

        wanted[stored] = juce::jlimit (-1.0f, 1.0f, entry.amount);
    }

    for (auto& [parameter, amounts] : synth.modAmounts)
    {
        for (auto& amount : amounts)
        {
            const auto found = wanted.find (&amount);
            amount.store (found != wanted.end() ? found->second : 0.0f);
        }
    }
}

juce::String ModulationRoutes::sourceName (int source)
{
    return Synth::getModSourceNames()[source];
}

int ModulationRoutes::sourceFromName (const juce::String& name)
{
    return Synth::getModSourceNames().indexOf (name);
}
