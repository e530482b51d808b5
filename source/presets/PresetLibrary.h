#pragma once

#include "presets/PresetFormat.h"

#include <set>
#include <vector>

/** One preset a musician can choose: a factory preset (its identity is its name) or a file in the
    user folder (its identity is its path inside the folder, "/"-separated). */
struct PresetRef
{
    enum class Kind { factory, user };

    Kind kind = Kind::factory;
    juce::String identity;
    PresetInfo info;
    juce::File file;    // user presets only

    /** "factory:Name" or "user:Sub/File.ostrelpreset": the favourites' key. */
    juce::String key() const;
};

/** A file in the user folder that is not offered, and why. */
struct SkippedPreset
{
    juce::File file;
    juce::String reason;
};

/** The user's preset folder: listing it, saving into it, and the favourites kept in it. The folder
    is ~/Documents/Tavik/Ostrel/Presets unless OSTREL_PRESET_FOLDER names another. Subfolders are
    allowed. Any thread but the audio thread; one object per thread. */
class PresetLibrary
{
public:
    /** The folder the user's presets live in. */
    static juce::File defaultUserFolder();

    explicit PresetLibrary (juce::File userFolder = defaultUserFolder());

    const juce::File& getUserFolder() const noexcept  { return userFolder; }

    struct Listing
    {
        std::vector<PresetRef> presets;        // sorted by category, then name
        std::vector<SkippedPreset> skipped;    // unreadable, too large, malformed, not regular files
    };

    /** Reads the description of every "*.ostrelpreset" below the folder. Never blocks on a FIFO or a
        device, never follows a link back up the tree, never reads more than a preset's size limit. */
    Listing scanUserFolder() const;

    /** The factory presets followed by the user folder's, as one list. */
    std::vector<PresetRef> allPresets() const;

    /** Writes a sound as a preset file at this path (".ostrelpreset" is added when missing): into a
        temporary beside it, then renamed into place, so a failure (a full disk, an unwritable
        folder) leaves any file already there as it was. An empty string when it worked, else why. */
    static juce::String saveFile (const juce::File& target, const juce::XmlElement& sound, const PresetInfo& info);

    /** Saves into the user folder as Category/Name.ostrelpreset (the category's folder is made when
        missing; an empty category saves at the top). The name must pass PresetFormat::checkName. */
    juce::String save (const juce::XmlElement& sound, const PresetInfo& info, juce::File* savedAs = nullptr) const;

    /** The favourites' keys, from the small file in the user folder (none when it is missing). */
    std::set<juce::String> loadFavourites() const;
    juce::String setFavourite (const PresetRef& preset, bool favourite) const;

private:
    juce::File favouritesFile() const;

    juce::File userFolder;
};
