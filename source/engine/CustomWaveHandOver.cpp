/*
 * The message-thread side of the hand-over: the cache rebuilds tables only when a drawing differs
 * from the last, and publish keeps alive each set the audio thread may hold while releasing the
 * rest.
 */
#include "engine/CustomWaveHandOver.h"

std::shared_ptr<const WaveTableSet> CustomWaveCache::tablesFor (const juce::AudioBuffer<float>& cycle)
{
    const auto numSamples = cycle.getNumChannels() > 0 ? cycle.getNumSamples() : 0;
    const float* samples = numSamples > 0 ? cycle.getReadPointer (0) : nullptr;

    // Same length and same samples return the existing set, so every voice handed one drawing
    // shares one set.
    if (lastTables != nullptr && (size_t) numSamples == lastCycle.size()
        && std::equal (lastCycle.begin(), lastCycle.end(), samples))
        return lastTables;

    lastCycle.assign (samples, samples + numSamples);
    lastTables = WaveTableSet::build (samples, numSamples);
    return lastTables;
}

void CustomWaveHandOver::publish (std::shared_ptr<const WaveTableSet> tables)
{
    if (tables == nullptr)
        return;

    // Retained before it becomes visible through pending, so the audio thread never reads a set
    // that nothing here owns.
    if (std::find (retained.begin(), retained.end(), tables) == retained.end())
        retained.push_back (tables);

    pending.store (tables.get());

    // The audio thread publishes beingTaken before inUse, so read them in the opposite order.
    const auto* taking = beingTaken.load();
    const auto* used = inUse.load();

    // Keeps only the newest set and the two the audio thread may be reading; every other set is
    // released here, on the message thread.
    retained.erase (std::remove_if (retained.begin(), retained.end(),
                                    [&] (const auto& set)
                                    {
                                        const auto* p = set.get();
                                        return p != tables.get() && p != taking && p != used;
                                    }),
                    retained.end());
}
