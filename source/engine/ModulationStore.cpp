/*
 * Holds the modulation routing: an amount per target parameter and source, set from any thread and
 * read by the audio side through readBases() and readAmounts(). Setters store amounts in
 * per-target atomics and bump a change counter; readAmounts() copies them, only after a change,
 * into a source-major table and per-source routed flags. readBases() refreshes each target's
 * normalised value, converting a float parameter again only when its real value moved. Both
 * readers bump version when what they copied changed, so users of the copies can tell when to
 * recompute. addTarget() clears both read flags, so the next reads copy everything again.
 */
#include "engine/ModulationStore.h"

#include <algorithm>

const juce::StringArray& ModulationStore::getSourceNames()
{
    // Display names, in the same order as the enumerators below; a source's index is its position
    // in either list.
    static const juce::StringArray names { "LFO1", "LFO2", "LFO3", "LFO4",
                                           "MPE Timbre", "MPE Pressure", "MPE Slider", "MPE Strike", "MPE Lift",
                                           "Mod Envelope 1", "Mod Envelope 2", "Mod Envelope 3" };
    jassert (names.size() == numSources);
    return names;
}

const juce::StringArray& ModulationStore::getSourceEnumerators()
{
    static const juce::StringArray names { "lfo1", "lfo2", "lfo3", "lfo4", "mpeTimbre", "mpePressure",
                                           "mpeSlider", "mpeStrike", "mpeLift", "modEnv1", "modEnv2", "modEnv3" };
    jassert (names.size() == numSources);
    return names;
}

int ModulationStore::findSource (const juce::String& name)
{
    // Display names are tried first, then enumerators, both ignoring case; -1 when neither
    // matches.
    const auto byName = getSourceNames().indexOf (name, true);
    return byName >= 0 ? byName : getSourceEnumerators().indexOf (name, true);
}

void ModulationStore::addTarget (juce::RangedAudioParameter* parameter)
{
    jassert (parameter != nullptr && indexOf (parameter) < 0);
    targets.push_back (parameter);
    // Null for a non-float parameter; readBases() then reads its value on every call.
    floatTargets.push_back (dynamic_cast<juce::AudioParameterFloat*> (parameter));
    lastReal.push_back (0.0f);
    basesRead = false;
    amountsRead = false;
    amounts.push_back (std::make_unique<Amounts>());

    for (auto& amount : *amounts.back())
        amount.store (0.0f);

    bases.resize (targets.size());
    // The source-major layout depends on the target count, so it is rebuilt in full by the next
    // readAmounts(), which amountsRead = false forces.
    amountsBySource.resize (targets.size() * (size_t) numSources);
    bases.back() = parameter->getValue();
}

int ModulationStore::indexOf (const juce::RangedAudioParameter* parameter) const noexcept
{
    const auto found = std::find (targets.begin(), targets.end(), parameter);
    return found == targets.end() ? -1 : (int) std::distance (targets.begin(), found);
}

bool ModulationStore::setAmount (const juce::RangedAudioParameter* target, int source, float amount) noexcept
{
    const auto index = indexOf (target);

    // An unknown target or a source outside [0, numSources) is refused, with nothing stored.
    if (index < 0 || source < 0 || source >= numSources)
        return false;

    setAmount (index, source, amount);
    return true;
}

float ModulationStore::getAmount (const juce::RangedAudioParameter* target, int source) const noexcept
{
    const auto index = indexOf (target);
    return index < 0 || source < 0 || source >= numSources ? 0.0f : getAmount (index, source);
}

void ModulationStore::setAmount (int targetIndex, int source, float amount) noexcept
{
    (*amounts[(size_t) targetIndex])[(size_t) source].store (amount, std::memory_order_relaxed);
    // After the amount: a reader that sees the new count sees the new amount too.
    amountChanges.fetch_add (1, std::memory_order_release);
}

float ModulationStore::getAmount (int targetIndex, int source) const noexcept
{
    // No range check here: targetIndex and source must be valid indices.
    return (*amounts[(size_t) targetIndex])[(size_t) source].load (std::memory_order_relaxed);
}

void ModulationStore::readBases() noexcept
{
    // A float parameter's normalised value costs a power for a skewed range: converted again only
    // when its real value moved.
    bool changed = ! basesRead;

    for (size_t i = 0; i < targets.size(); ++i)
    {
        if (auto* p = floatTargets[i])
        {
            const auto real = p->get();

            if (real == lastReal[i] && basesRead)
                continue;

            lastReal[i] = real;
        }

        const auto base = targets[i]->getValue();
        changed = changed || base != bases[i];
        bases[i] = base;
    }

    basesRead = true;

    if (changed)
        ++version;
}

void ModulationStore::readAmounts() noexcept
{
    // Amounts change rarely (a user turning a knob): nothing to copy while none has.
    const auto changes = amountChanges.load (std::memory_order_acquire);

    if (changes == amountChangesRead && amountsRead)
        return;

    amountChangesRead = changes;
    amountsRead = true;
    const auto numTargets = targets.size();
    std::array<bool, numSources> any {};

    for (size_t t = 0; t < numTargets; ++t)
        for (size_t s = 0; s < (size_t) numSources; ++s)
        {
            const auto amount = (*amounts[t])[s].load (std::memory_order_relaxed);
            // Source-major: with 3 targets, source 2 of target 1 lands at 2 * 3 + 1 = 7.
            amountsBySource[s * numTargets + t] = amount;
            any[s] = any[s] || amount != 0.0f;
        }

    routed = any;
    anyRouted = std::find (any.begin(), any.end(), true) != any.end();
    // Bumped on every copy, even when the values copied are unchanged.
    ++version;
}
