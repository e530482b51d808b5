#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/** One wave file of the "Waveform Files" folder and the name it is offered under. */
struct WaveFolderEntry
{
    juce::File file;
    juce::String displayName;
    juce::String relativePath;   // "Subfolder/File.wav": how a saved sound names the wave
    int listingIndex = 0;        // its place in the folder's own listing order (see scan)
};

/** The "Waveform Files" folder convention: where the folder lives and which of its files become
    oscillator waves, in which order. Used on the message thread, when a processor is created. */
namespace WaveFolder
{
/** The machine-wide folder; the one place that decides where it is. */
juce::File defaultLocation();

/** The waves of a folder, sorted: subfolders by name, then the "*.wav" files within each by name,
    case-insensitively with digits in numeric order ("Saw 2" before "saw 10"), so that one folder
    gives the same wave-type choices on every machine and file system. Each entry also keeps its
    listingIndex, its place in the order the file system lists the folder (each subfolder's files
    in turn), which is how sounds saved before waves were named count them. Files lying directly in
    the folder and anything deeper are not waves. Only regular files are waves: a FIFO, device or
    socket named "*.wav" is skipped. A missing folder has no waves. */
std::vector<WaveFolderEntry> scan (const juce::File& folder);

/** The order of the wave-type choices: negative when a comes first. Total: names that differ only
    in case are ordered case-sensitively after comparing without case. */
int compareNames (const juce::String& a, const juce::String& b);

/** A file's name without extension, with every "_" shown as a space. */
juce::String displayNameFor (const juce::File& file);
} // namespace WaveFolder
