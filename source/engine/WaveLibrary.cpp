#include "engine/WaveLibrary.h"
#include "engine/WaveFileReader.h"

#include <map>
#include <mutex>
#include <thread>

namespace
{
/** The libraries in use in this process, by folder. An entry holds its library weakly, so the
    tables go with their last user; its own mutex makes a second caller wait for the first one's
    load rather than load the folder again. */
class SharedLibraries
{
public:
    std::shared_ptr<const WaveLibrary> acquire (const juce::File& folder)
    {
        const auto entry = entryFor (folder.getFullPathName());
        const std::lock_guard<std::mutex> building (entry->mutex);

        if (auto library = entry->library.lock())
            return library;

        auto library = WaveLibrary::load (folder);
        entry->library = library;
        return library;
    }

private:
    struct Entry
    {
        std::mutex mutex;
        std::weak_ptr<const WaveLibrary> library;
    };

    std::shared_ptr<Entry> entryFor (const juce::String& path)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        // Forget folders nobody uses any more, unless someone is loading or waiting for one.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.use_count() == 1 && it->second->library.expired() ? entries.erase (it) : std::next (it);

        auto& entry = entries[path];

        if (entry == nullptr)
            entry = std::make_shared<Entry>();

        return entry;
    }

    std::mutex mutex;
    std::map<juce::String, std::shared_ptr<Entry>> entries;
};
} // namespace

std::shared_ptr<const WaveLibrary> WaveLibrary::shared (const juce::File& folderToScan)
{
    static SharedLibraries libraries;
    return libraries.acquire (folderToScan);
}

std::shared_ptr<const WaveLibrary> WaveLibrary::load (const juce::File& folderToScan)
{
    auto library = std::make_shared<WaveLibrary>();
    library->folder = folderToScan;
    library->entries = WaveFolder::scan (folderToScan);
    library->tables.resize (library->entries.size());

    // Files are independent: read and build them on every core, each worker taking every n-th file.
    const auto numFiles = library->entries.size();
    const auto numWorkers = (size_t) juce::jlimit (1, 8, juce::SystemStats::getNumCpus());
    auto work = [&library, numFiles, numWorkers] (size_t first)
    {
        WaveFileReader reader;

        for (size_t i = first; i < numFiles; i += numWorkers)
            if (auto cycle = reader.readCycle (library->entries[i].file))
                library->tables[i] = WaveTableSet::build (cycle->data(), (int) cycle->size());
    };

    if (numFiles < 8 || numWorkers == 1)
    {
        for (size_t w = 0; w < numWorkers; ++w)
            work (w);
        return library;
    }

    std::vector<std::thread> workers;

    for (size_t w = 1; w < numWorkers; ++w)
        workers.emplace_back (work, w);

    work (0);

    for (auto& t : workers)
        t.join();

    return library;
}

juce::StringArray WaveLibrary::getChoiceNames() const
{
    juce::StringArray names;

    for (const auto& entry : entries)
        names.add (entry.displayName);

    names.add ("Custom");
    return names;
}

int WaveLibrary::indexOfPath (const juce::String& relativePath) const
{
    if (relativePath == "Custom")
        return getCustomIndex();

    int withoutCase = -1;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].relativePath == relativePath)
            return (int) i;

        if (withoutCase < 0 && entries[i].relativePath.equalsIgnoreCase (relativePath))
            withoutCase = (int) i;
    }

    return withoutCase;
}

juce::String WaveLibrary::pathOf (int index) const
{
    if (index == getCustomIndex())
        return "Custom";

    return index >= 0 && index < getNumWaves() ? entries[(size_t) index].relativePath : juce::String();
}

int WaveLibrary::indexFromListing (int listingIndex) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].listingIndex == listingIndex)
            return (int) i;

    return -1;
}
