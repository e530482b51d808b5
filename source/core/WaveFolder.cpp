/*
 * Finds the oscillator waves one subfolder level below a folder and orders them: scan collects the
 * regular "*.wav" files of each direct subfolder, numbers them in listing order, then sorts them
 * by subfolder name and file name with compareNames; displayNameFor gives each entry its shown
 * name.
 */
#include "core/WaveFolder.h"
#include "core/FileChecks.h"
#include "core/ProductInfo.h"

#include <algorithm>

namespace WaveFolder
{
juce::File defaultLocation()
{
    return juce::File (ProductInfo::waveFolder);
}

std::vector<WaveFolderEntry> scan (const juce::File& folder)
{
    std::vector<WaveFolderEntry> entries;

    if (! folder.isDirectory())
        return entries;

    for (const auto& subfolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        for (const auto& file : subfolder.findChildFiles (juce::File::findFiles, false, "*.wav"))
            if (FileChecks::isRegularFile (file))   // a FIFO would block the reader for ever
                entries.push_back ({ file, displayNameFor (file),
                                     subfolder.getFileName() + "/" + file.getFileName(), (int) entries.size() });

    std::sort (entries.begin(), entries.end(), [] (const WaveFolderEntry& a, const WaveFolderEntry& b)
    {
        const auto bySubfolder = compareNames (a.file.getParentDirectory().getFileName(), b.file.getParentDirectory().getFileName());
        // The subfolder decides first; file names are compared only within one subfolder.
        return bySubfolder != 0 ? bySubfolder < 0 : compareNames (a.file.getFileName(), b.file.getFileName()) < 0;
    });

    return entries;
}

int compareNames (const juce::String& a, const juce::String& b)
{
    const auto withoutCase = a.compareNatural (b, false);
    // A tie without case, such as "saw" against "Saw", is broken case-sensitively, so the order is
    // total and the sort gives the same result on every run.
    return withoutCase != 0 ? withoutCase : a.compare (b);
}

juce::String displayNameFor (const juce::File& file)
{
    return file.getFileNameWithoutExtension().replaceCharacter ('_', ' ');
}
} // namespace WaveFolder
