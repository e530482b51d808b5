#pragma once

#include "core/WaveFolder.h"
#include "engine/WaveTableSet.h"

#include <memory>
#include <vector>

/** Every wave of a "Waveform Files" folder: the folder is scanned once and each file is built into
    band tables, which every processor reading that folder shares. The wave-type choices and the oscillators both
    come from this one object, so they can never disagree.

    Built on the message thread; immutable afterwards, so the audio thread reads it freely. */
class WaveLibrary
{
public:
    /** Scans the folder and builds every file's tables: a library of its own. */
    static std::shared_ptr<const WaveLibrary> load (const juce::File& folder);

    /** The library of a folder, shared by everyone in the process who asks for the same folder:
        every plug-in instance reading the machine-wide folder plays from one set of tables. The
        first caller loads it on its own thread (callers asking meanwhile wait for that one load,
        callers for other folders do not); it is released with its last holder, and a caller after
        that reads the folder afresh, so files added since then appear. Any thread but the audio
        thread. */
    static std::shared_ptr<const WaveLibrary> shared (const juce::File& folder);

    /** An empty library: no file choices, only "Custom". */
    WaveLibrary() = default;

    int getNumWaves() const noexcept                        { return (int) entries.size(); }

    /** The index of the "Custom" choice: one past the last file. */
    int getCustomIndex() const noexcept                     { return getNumWaves(); }

    /** The wave-type choice list: every file's display name, then "Custom". */
    juce::StringArray getChoiceNames() const;

    /** The tables of the wave at index, or nullptr when there is no such file or it could not be
        read. Audio thread safe. */
    const WaveTableSet* tablesFor (int index) const noexcept
    {
        return index >= 0 && index < (int) tables.size() ? tables[(size_t) index].get() : nullptr;
    }

    const std::vector<WaveFolderEntry>& getEntries() const noexcept  { return entries; }

    /** The choice index of the wave at this path inside the folder ("Subfolder/File.wav"; a path
        differing only in case matches when no exact one does), the Custom index for "Custom", or -1
        when the folder has no such wave. */
    int indexOfPath (const juce::String& relativePath) const;

    /** The path a saved sound names the choice by: the file's path inside the folder, "Custom", or
        nothing for an index out of range. */
    juce::String pathOf (int index) const;

    /** The choice index of the file at this place in the folder's own listing order (how sounds
        saved before waves were named count them), or -1 when there is none. */
    int indexFromListing (int listingIndex) const;
    const juce::File& getFolder() const noexcept                     { return folder; }

private:
    juce::File folder;
    std::vector<WaveFolderEntry> entries;
    std::vector<std::shared_ptr<const WaveTableSet>> tables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveLibrary)
};
