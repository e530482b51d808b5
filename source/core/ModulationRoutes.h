#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Synth.h"

#include <atomic>
#include <cstdint>
#include <vector>

/** The modulation matrix's rows: the (source, target) connections the user made, in the order made,
    and their depths, which live in the synthesiser's store of amounts. The processor keeps the rows
    so that they outlive the editor, which is destroyed whenever its window closes.

    Message thread, or a host's thread saving or loading state: a lock of its own serialises them.
    The audio thread never takes it; it reads the amounts, which the store keeps atomically. */
class ModulationRoutes
{
public:
    /** One connection: a ModulationStore::Source value and a target's parameter ID. */
    struct Route
    {
        int source = 0;
        juce::String targetID;

        bool operator== (const Route& o) const noexcept  { return source == o.source && targetID == o.targetID; }
        bool operator!= (const Route& o) const noexcept  { return ! operator== (o); }
    };

    struct RouteAmount
    {
        Route route;
        float amount = 0.0f;
    };

    ModulationRoutes (Synth& synth, juce::AudioProcessorValueTreeState& apvts);

    /** True for a known source and a parameter that has amounts in the store. */
    bool isRoutable (const Route&) const;

    /** Adds a row for a routable connection that has none; its amount stays as it is. False when
        nothing was added. */
    bool connect (const Route&);

    /** Stores a depth (a fraction of the target's range, limited to -1..1) for a routable connection.
        Non-finite depths are refused. Does not add a row: a non-zero amount shows as one anyway. */
    void setAmount (const Route&, float amount);

    /** The stored depth, 0 for a connection that is not routable. */
    float getAmount (const Route&) const;

    /** Stores 0 and removes the connection's row. */
    void disconnect (const Route&);

    /** The rows in order. Every non-zero amount in the store has one: amounts set elsewhere (a
        restored session, the command-line renderer) are added at the end, by target then source. */
    std::vector<Route> getRows();

    /** getRows() with each row's amount. */
    std::vector<RouteAmount> getRowsWithAmounts();

    /** Changes whenever a row or an amount does, wherever the change came from: a display that
        sees the same revision again has nothing new to read. Read it before the rows. */
    std::uint64_t getRevision() const noexcept
    {
        return (std::uint64_t) rowChanges.load (std::memory_order_acquire) << 32 | store.getAmountChanges();
    }

    /** Makes these the only connections: every amount not listed goes back to 0. Routes that are not
        routable are skipped; a connection listed twice keeps its first row and its last amount. */
    void replaceAll (const std::vector<RouteAmount>&);

    /** The name a source has in menus and saved states ("LFO1", "MPE Timbre", ...), or an empty
        string; and back again (-1 for a name that is none of them). */
    static juce::String sourceName (int source);
    static int sourceFromName (const juce::String& name);

private:
    int targetIndexOf (const Route&) const;   // -1 when not routable
    void addRowsForNonZeroAmounts();

    ModulationStore& store;
    juce::AudioProcessorValueTreeState& apvts;
    juce::CriticalSection lock;
    std::vector<Route> rows;
    std::atomic<std::uint32_t> rowChanges { 0 };   // counts changes to rows, under the lock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationRoutes)
};
