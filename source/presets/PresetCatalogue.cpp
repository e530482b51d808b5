/*
 * Runs a scan of the user folder on a background thread and applies its result to the model on the
 * message thread. run reads the listing and the favourites, stores them under resultLock and
 * triggers an async update. handleAsyncUpdate takes them out under the same lock, puts the factory
 * presets in front, replaces the model's presets and tells listeners.
 */
#include "presets/PresetCatalogue.h"
#include "presets/FactoryPresets.h"

PresetCatalogue::PresetCatalogue() : juce::Thread ("Preset folder scan") {}

PresetCatalogue::~PresetCatalogue()
{
    cancelPendingUpdate();
    stopThread (10000);   // the scan does not stop half way; it ends on its own
}

void PresetCatalogue::rescanAsync()
{
    // A call while a scan runs does nothing and does not queue another scan.
    if (! isThreadRunning())
        startThread();
}

void PresetCatalogue::rescanNow()
{
    // Blocks the calling thread for the whole read, unlike rescanAsync.
    model.rescan (library());
    scanned = true;
    changed.sendChangeMessage();
}

void PresetCatalogue::run()
{
    // Reads with a library made inside the thread, so this thread has its own library object.
    const auto folder = library();
    auto listing = folder.scanUserFolder();
    auto favourites = folder.loadFavourites();

    {
        const std::lock_guard<std::mutex> lock (resultLock);
        result = std::move (listing);
        resultFavourites = std::move (favourites);
    }

    triggerAsyncUpdate();
}

void PresetCatalogue::handleAsyncUpdate()
{
    std::optional<PresetLibrary::Listing> listing;
    std::set<juce::String> favourites;

    {
        const std::lock_guard<std::mutex> lock (resultLock);
        // Swapping with an empty optional leaves result empty, so a second update with no new scan
        // behind it returns at once.
        listing.swap (result);
        favourites.swap (resultFavourites);
    }

    if (! listing.has_value())
        return;

    std::vector<PresetRef> all;
    all.reserve (FactoryPresets::all().size() + listing->presets.size());

    for (const auto& entry : FactoryPresets::all())
        all.push_back ({ PresetRef::Kind::factory, entry.info.name, entry.info, {} });

    for (auto& ref : listing->presets)
        all.push_back (std::move (ref));

    model.setPresets (std::move (all), std::move (listing->skipped), std::move (favourites));
    scanned = true;
    changed.sendChangeMessage();
}
