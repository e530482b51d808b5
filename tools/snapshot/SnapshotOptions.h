#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>

/** What one run of ostrel-snapshot is asked to do, as read from its command line. */
struct SnapshotOptions
{
    int width = 1200;
    int height = 900;
    juce::File output;
    std::optional<juce::File> waveFolder;
    std::optional<juce::File> stateFile;
    std::optional<juce::String> preset;   // a preset's name, Category/Name or file
    std::optional<juce::File> treeFile;
    juce::String component;   // empty: the default page
    int zoom = 100;           // the editor's zoom in percent: the image is zoom / 100 times the size
    bool keyboard = false;    // the editor with its keyboard strip shown
    bool showHelp = false;
};

/** A command line that cannot be run: the one-line message says why. */
struct SnapshotUsageError
{
    juce::String message;
};

/** Reads the arguments (without the program name). */
std::variant<SnapshotOptions, SnapshotUsageError> parseSnapshotOptions (const juce::StringArray& args);

/** The --help text. */
juce::String snapshotHelpText();
