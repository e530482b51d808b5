#pragma once

#include "presets/PresetBrowserModel.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>

/** The presets a window browses, kept by the processor so that the browser's filter outlives the
    window: the browser's model, and a background scan of the user folder that refreshes it. A large
    folder takes long to read (10 000 presets, most of a second), so the window never waits for it:
    it shows what the last scan found and is told when a new one lands.

    The model and the broadcaster belong to the message thread; the scan reads the folder on a
    thread of its own and hands its result over under a lock. */
class PresetCatalogue : private juce::Thread,
                        private juce::AsyncUpdater
{
public:
    PresetCatalogue();
    ~PresetCatalogue() override;

    PresetBrowserModel model;

    /** Told when a scan's result replaced the model's presets. */
    juce::ChangeBroadcaster changed;

    /** The user's folder as it is configured now. */
    static PresetLibrary library()  { return PresetLibrary(); }

    /** Starts reading the user folder in the background, unless a scan is running. */
    void rescanAsync();

    /** Reads the user folder now, on this thread (after a save or a delete). */
    void rescanNow();

    bool hasScanned() const noexcept  { return scanned; }

private:
    void run() override;
    void handleAsyncUpdate() override;

    std::mutex resultLock;
    std::optional<PresetLibrary::Listing> result;
    std::set<juce::String> resultFavourites;
    bool scanned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCatalogue)
};
