/*
 * Handles the user preset folder on disk: it lists it, writes presets into it and keeps the
 * favourites file in it. scanUserFolder walks the folder recursively, reads only each file's
 * description through PresetFormat::readInfo, and records refused files with their reasons.
 * saveFile and setFavourite both go through writeAtomically, which writes a temporary file beside
 * the target and renames it over the target. save turns a name and a category into a path and
 * calls saveFile.
 */
#include "presets/PresetLibrary.h"
#include "core/FileChecks.h"
#include "presets/FactoryPresets.h"

#include <algorithm>

namespace
{
/** Writes the text into a temporary file beside the target, and only once every byte is on disk
    renames it over the target: a failed write (a full disk, an unwritable folder) leaves the
    target as it was. Nothing, or why it failed. */
juce::String writeAtomically (const juce::File& target, const juce::String& text)
{
    // The temporary sits beside the target, in the same folder, so the final rename does not cross
    // file systems.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto numBytes = text.getNumBytesAsUTF8();

    {
        // The inner scope closes the stream before the size is measured and the file is renamed.
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return out.getStatus().getErrorMessage();

        const bool written = out.write (text.toRawUTF8(), numBytes);
        out.flush();

        if (! written || out.getStatus().failed())
            return out.getStatus().failed() ? out.getStatus().getErrorMessage() : juce::String ("the write failed");
    }

    // Compares the size on disk with the UTF-8 byte count, catching a write that reported success
    // but came up short.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return "the write was cut short";

    if (! temporary.overwriteTargetFileWithTemporary())
        return "the file could not be replaced";

    return {};
}
} // namespace

juce::String PresetRef::key() const
{
    // The prefix keeps a factory preset and a user file of the same name apart in the favourites.
    return (kind == Kind::factory ? "factory:" : "user:") + identity;
}

juce::File PresetLibrary::defaultUserFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("OSTREL_PRESET_FOLDER", {});

    // A relative path in the variable is ignored, and the default under Documents is used instead.
    if (fromEnvironment.isNotEmpty() && juce::File::isAbsolutePath (fromEnvironment))
        return juce::File (fromEnvironment);

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Tavik").getChildFile ("Ostrel").getChildFile ("Presets");
}

PresetLibrary::PresetLibrary (juce::File folder) : userFolder (std::move (folder)) {}

PresetLibrary::Listing PresetLibrary::scanUserFolder() const
{
    Listing listing;

    // A missing folder gives an empty listing, not an error.
    if (! userFolder.isDirectory())
        return listing;

    const auto pattern = juce::String ("*") + PresetFormat::fileExtension;
    // One buffer is reused for every file and reset before each read.
    juce::MemoryBlock data;

    // Links that lead back up the tree are listed once, not followed round for ever.
    for (const auto& entry : juce::RangedDirectoryIterator (userFolder, true, pattern, juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        const auto file = entry.getFile();
        const auto skip = [&] (const juce::String& reason) { listing.skipped.push_back ({ file, reason }); };

        if (! FileChecks::isRegularFile (file))   // a FIFO would block the scan
        {
            skip ("not a regular file");
            continue;
        }

        if (file.getSize() > PresetFormat::maxFileBytes())
        {
            skip ("too large (" + juce::String (file.getSize()) + " bytes, at most " + juce::String (PresetFormat::maxFileBytes()) + ")");
            continue;
        }

        juce::FileInputStream in (file);

        if (! in.openedOk())
        {
            skip ("cannot be read (" + in.getStatus().getErrorMessage() + ")");
            continue;
        }

        data.reset();
        // Reads one byte past the limit so that readInfo refuses a file that grew since getSize as
        // too large.
        in.readIntoMemoryBlock (data, PresetFormat::maxFileBytes() + 1);
        PresetRef ref;
        juce::String error;

        if (! PresetFormat::readInfo (data.getData(), data.getSize(), ref.info, error))
        {
            skip (error);
            continue;
        }

        ref.kind = PresetRef::Kind::user;
        // Forward slashes make the same file give the same key on every platform.
        ref.identity = file.getRelativePathFrom (userFolder).replaceCharacter ('\\', '/');
        ref.file = file;
        listing.presets.push_back (std::move (ref));
    }

    std::sort (listing.presets.begin(), listing.presets.end(), [] (const PresetRef& a, const PresetRef& b)
    {
        const auto byCategory = a.info.category.compareNatural (b.info.category, false);
        if (byCategory != 0) return byCategory < 0;
        const auto byName = a.info.name.compareNatural (b.info.name, false);
        // Ties on category and name fall back to the path, so two files with the same name in
        // different subfolders always list in one order.
        return byName != 0 ? byName < 0 : a.identity < b.identity;
    });

    return listing;
}

std::vector<PresetRef> PresetLibrary::allPresets() const
{
    std::vector<PresetRef> presets;

    for (const auto& entry : FactoryPresets::all())
        presets.push_back ({ PresetRef::Kind::factory, entry.info.name, entry.info, {} });

    for (auto& ref : scanUserFolder().presets)
        presets.push_back (std::move (ref));

    return presets;
}

juce::String PresetLibrary::saveFile (const juce::File& requested, const juce::XmlElement& sound, const PresetInfo& info)
{
    if (const auto nameError = PresetFormat::checkName (info.name); nameError.isNotEmpty())
        return "cannot save the preset: its name is refused: " + nameError;

    // A path with another extension has it replaced: "Pad.xml" becomes "Pad.ostrelpreset".
    const auto target = requested.hasFileExtension (PresetFormat::fileExtension)
                            ? requested : requested.withFileExtension (PresetFormat::fileExtension);

    // Refuses to write over a folder or a special file such as a FIFO.
    if (target.isDirectory() || (target.exists() && ! FileChecks::isRegularFile (target)))
        return "cannot save to " + target.getFullPathName() + ": it is not a regular file";

    if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
        return "cannot save to " + target.getFullPathName() + ": " + made.getErrorMessage();

    if (const auto error = writeAtomically (target, PresetFormat::write (sound, info)); error.isNotEmpty())
        return "cannot save to " + target.getFullPathName() + ": " + error;

    return {};
}

juce::String PresetLibrary::save (const juce::XmlElement& sound, const PresetInfo& info, juce::File* savedAs) const
{
    if (const auto nameError = PresetFormat::checkName (info.name); nameError.isNotEmpty())
        return "cannot save the preset: its name is refused: " + nameError;

    auto folder = userFolder;

    if (info.category.isNotEmpty())
    {
        // The category is held to the same rules as a name, so it cannot hold "/" and names
        // exactly one folder under the user folder.
        if (const auto categoryError = PresetFormat::checkName (info.category); categoryError.isNotEmpty())
            return "cannot save the preset: its category is refused: " + categoryError;

        folder = folder.getChildFile (info.category);
    }

    const auto target = folder.getChildFile (info.name + PresetFormat::fileExtension);
    const auto error = saveFile (target, sound, info);

    // savedAs is set only when the save worked.
    if (error.isEmpty() && savedAs != nullptr)
        *savedAs = target;

    return error;
}

juce::File PresetLibrary::favouritesFile() const
{
    return userFolder.getChildFile ("favourites.txt");
}

std::set<juce::String> PresetLibrary::loadFavourites() const
{
    std::set<juce::String> keys;
    const auto file = favouritesFile();

    // A missing, special or larger than 1 MiB file gives no favourites.
    if (! FileChecks::isRegularFile (file) || file.getSize() > 1024 * 1024)
        return keys;

    juce::StringArray lines;
    file.readLines (lines);

    // Lines without either prefix are skipped; the set drops duplicates.
    for (const auto& line : lines)
        if (line.startsWith ("factory:") || line.startsWith ("user:"))
            keys.insert (line);

    return keys;
}

juce::String PresetLibrary::setFavourite (const PresetRef& preset, bool favourite) const
{
    // Reads, changes and rewrites the whole file, so keys stored by another writer since the last
    // read are kept.
    auto keys = loadFavourites();

    if (favourite)
        keys.insert (preset.key());
    else
        keys.erase (preset.key());

    juce::String text;

    // The set is ordered, so the file always lists its keys sorted, one per line.
    for (const auto& key : keys)
        text << key << "\n";

    const auto file = favouritesFile();

    // The folder is made first, so the first favourite can be saved before any preset has been.
    if (const auto made = userFolder.createDirectory(); made.failed())
        return "cannot save the favourites: " + made.getErrorMessage();

    if (const auto error = writeAtomically (file, text); error.isNotEmpty())
        return "cannot save the favourites in " + file.getFullPathName() + ": " + error;

    return {};
}
