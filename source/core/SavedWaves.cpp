/*
 * Records the wave each oscillator plays by its path inside the wave library, and maps such saved
 * paths back to choice indices on restore. of takes the current indices through library.pathOf,
 * appendTo writes them as one WAVES element, and readFrom reads that element back while dropping
 * malformed entries. resolve then turns each oscillator's saved path, or its saved index for a
 * sound without the element, into the index to play here.
 */
#include "core/SavedWaves.h"
#include "engine/WaveLibrary.h"

namespace
{
const juce::String elementTag = "WAVES";
const juce::String entryTag = "WAVE";

// "Custom" names the drawn cycle rather than a file, so it passes without the folder checks.
bool isPlausiblePath (const juce::String& path)
{
    if (path == "Custom")
        return true;

    // Exactly "Subfolder/File.wav": one level, nothing that climbs out of the folder.
    const auto parts = juce::StringArray::fromTokens (path, "/", {});
    // "Basic/Saw.wav" splits into two non-empty parts and passes; "A/B/C.wav" has three parts and
    // "../x.wav" climbs out, so both fail.
    return path.length() <= SavedWaves::maxPathLength && parts.size() == 2
        && ! parts[0].isEmpty() && ! parts[1].isEmpty() && parts[0] != "." && parts[0] != ".."
        && ! path.containsChar ('\\') && ! path.containsChar (0);
}
} // namespace

SavedWaves::Choice SavedWaves::resolve (int k, int savedIndex, const WaveLibrary& library) const
{
    // An unnamed sound's index counts the folder's own listing; when the library cannot map it
    // (negative), the saved index is kept as it is.
    if (! named)
    {
        const auto fromListing = library.indexFromListing (savedIndex);
        return { fromListing >= 0 ? fromListing : savedIndex, false };
    }

    const auto& path = paths[(size_t) k];

    // No path saved for this oscillator: the saved index stands and is not reported missing.
    if (path.isEmpty())
        return { savedIndex, false };

    const auto index = library.indexOfPath (path);
    return index >= 0 ? Choice { index, false } : Choice { savedIndex, true };
}

SavedWaves SavedWaves::of (const std::array<int, CONST::numOscillators>& indices, const WaveLibrary& library)
{
    SavedWaves waves;
    waves.named = true;

    for (size_t k = 0; k < indices.size(); ++k)
        waves.paths[k] = library.pathOf (indices[k]);

    return waves;
}

void SavedWaves::appendTo (juce::XmlElement& root) const
{
    auto* element = root.createNewChildElement (elementTag);

    for (size_t k = 0; k < paths.size(); ++k)
    {
        // Empty paths write no entry, but the WAVES element itself is always written, so reading
        // it back marks the sound named.
        if (paths[k].isEmpty())
            continue;

        auto* entry = element->createNewChildElement (entryTag);
        entry->setAttribute ("osc", (int) k + 1);
        entry->setAttribute ("path", paths[k]);
    }
}

SavedWaves SavedWaves::readFrom (const juce::XmlElement& root)
{
    SavedWaves waves;
    const auto* element = root.getChildByName (elementTag);

    if (element == nullptr)
        return waves;

    // Named as soon as the element exists, even if every entry below is rejected; a later entry
    // for the same oscillator overwrites an earlier one.
    waves.named = true;

    for (auto* entry : element->getChildWithTagNameIterator (entryTag))
    {
        const auto osc = entry->getStringAttribute ("osc");
        const auto path = entry->getStringAttribute ("path");

        // Checked as text first: a number too long for an int would overflow when read.
        if (osc.isEmpty() || osc.length() > 2 || ! osc.containsOnly ("0123456789"))
            continue;

        // "osc" is 1-based: "1" gives k = 0, and "0" gives -1, which the range check below
        // rejects.
        const auto k = osc.getIntValue() - 1;

        if (k >= 0 && k < CONST::numOscillators && isPlausiblePath (path))
            waves.paths[(size_t) k] = path;
    }

    return waves;
}
