/*
 * Keeps the list of routes shown as rows beside the amounts held in the synth's modulation store,
 * which is keyed by target index and source. A row may sit at amount 0 (just connected), and
 * getRows also lists any non-zero store amount that has no row yet. The lock guards rows, while
 * setAmount and getAmount touch only the store. rowChanges is bumped with release order on every
 * change to rows.
 */
#include "core/ModulationRoutes.h"

#include <cmath>
#include <map>

ModulationRoutes::ModulationRoutes (Synth& s, juce::AudioProcessorValueTreeState& tree)
    : store (s.getModulation()), apvts (tree)
{
}

int ModulationRoutes::targetIndexOf (const Route& route) const
{
    // A route is usable only when its source is in range and its ID names a parameter the store
    // knows; otherwise the result is -1.
    if (! juce::isPositiveAndBelow (route.source, (int) ModulationStore::numSources))
        return -1;

    auto* parameter = apvts.getParameter (route.targetID);
    return parameter == nullptr ? -1 : store.indexOf (parameter);
}

bool ModulationRoutes::isRoutable (const Route& route) const
{
    return targetIndexOf (route) >= 0;
}

bool ModulationRoutes::connect (const Route& route)
{
    const juce::ScopedLock sl (lock);

    // Duplicate routes are refused, and connecting sets no amount.
    if (! isRoutable (route) || std::find (rows.begin(), rows.end(), route) != rows.end())
        return false;

    rows.push_back (route);
    rowChanges.fetch_add (1, std::memory_order_release);
    return true;
}

void ModulationRoutes::setAmount (const Route& route, float amount)
{
    // Non-finite amounts are ignored and the rest are clamped, so 1.5 stores 1.0; an unroutable
    // route changes nothing.
    if (! std::isfinite (amount))
        return;

    if (const auto t = targetIndexOf (route); t >= 0)
        store.setAmount (t, route.source, juce::jlimit (-1.0f, 1.0f, amount));
}

float ModulationRoutes::getAmount (const Route& route) const
{
    const auto t = targetIndexOf (route);
    return t >= 0 ? store.getAmount (t, route.source) : 0.0f;
}

void ModulationRoutes::disconnect (const Route& route)
{
    const juce::ScopedLock sl (lock);

    // Zeroing before removing the row matters: a non-zero amount left in the store would bring the
    // row back at the next getRows.
    if (const auto t = targetIndexOf (route); t >= 0)
        store.setAmount (t, route.source, 0.0f);

    rows.erase (std::remove (rows.begin(), rows.end(), route), rows.end());
    rowChanges.fetch_add (1, std::memory_order_release);
}

// Runs under the lock that getRows holds.
void ModulationRoutes::addRowsForNonZeroAmounts()
{
    const auto& targets = store.getTargets();

    for (int t = 0; t < (int) targets.size(); ++t)
    {
        for (int s = 0; s < ModulationStore::numSources; ++s)
        {
            if (store.getAmount (t, s) == 0.0f)
                continue;

            const Route route { s, targets[(size_t) t]->getParameterID() };

            if (std::find (rows.begin(), rows.end(), route) == rows.end())
            {
                rows.push_back (route);
                rowChanges.fetch_add (1, std::memory_order_release);
            }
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

    // Amounts are read after getRows returns, outside the lock.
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
    std::map<std::pair<int, int>, float> wanted;

    for (const auto& entry : routes)
    {
        const auto t = targetIndexOf (entry.route);

        if (t < 0 || ! std::isfinite (entry.amount))
            continue;

        if (std::find (rows.begin(), rows.end(), entry.route) == rows.end())
            rows.push_back (entry.route);

        // Duplicates collapse into one row: entries for a route with 0.5 and then -2 give a single
        // row with amount -1, the last value clamped.
        wanted[{ t, entry.route.source }] = juce::jlimit (-1.0f, 1.0f, entry.amount);
    }

    // Every pair missing from the new routes is set to 0, so amounts left from earlier rows are
    // cleared too.
    for (int t = 0; t < store.getNumTargets(); ++t)
    {
        for (int s = 0; s < ModulationStore::numSources; ++s)
        {
            const auto found = wanted.find ({ t, s });
            store.setAmount (t, s, found != wanted.end() ? found->second : 0.0f);
        }
    }

    rowChanges.fetch_add (1, std::memory_order_release);
}

juce::String ModulationRoutes::sourceName (int source)
{
    return ModulationStore::getSourceNames()[source];
}

int ModulationRoutes::sourceFromName (const juce::String& name)
{
    return ModulationStore::getSourceNames().indexOf (name);
}
