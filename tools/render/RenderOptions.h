#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <variant>
#include <vector>

/** What one run of ostrel-render is asked to do, as read from its command line. */
struct RenderOptions
{
    struct Setting { juce::String parameterId; juce::String value; };
    struct Modulation { juce::String source; juce::String targetId; float amount = 0.0f; };

    juce::File input;
    juce::File output;
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::optional<double> tailSeconds;   // none: until every voice is idle
    std::optional<juce::File> stateFile;
    std::vector<Setting> settings;
    std::vector<Modulation> modulations;
    std::optional<juce::File> waveFolder;
    std::optional<juce::File> customCycle;
    juce::String bits = "24";
    bool mono = false;
    std::optional<juce::File> saveStateFile;
    bool quiet = false;
    bool showHelp = false;
    bool listParameters = false;   // print the parameters and stop; no MIDI file needed

    std::optional<juce::String> preset;           // a preset's name or file, to start from
    std::optional<juce::File> presetFolder;       // instead of the user's preset folder
    std::optional<juce::File> savePresetFile;
    juce::String presetName, presetCategory, presetAuthor, presetDescription, presetTags;
    bool listPresets = false;                     // print the presets and stop; no MIDI file needed

    // How the instance takes MPE; each one left out keeps what the state (or the default) says.
    std::optional<int> bendRange;          // per-note, 1 to 96 semitones
    std::optional<int> managerBendRange;   // manager channel, 0 to 96 semitones
    std::optional<juce::String> zone;      // "lower", "upper" or "both"
};

/** A command line that cannot be run: the one-line message says why. */
struct UsageError
{
    juce::String message;
};

/** Reads the arguments (without the program name). Returns the options, or the usage error. */
std::variant<RenderOptions, UsageError> parseRenderOptions (const juce::StringArray& args);

/** Checks the output paths against the file system before anything is rendered: an output that
    names a folder or anything else that is not a regular file, two outputs naming the same file, or
    an output naming one of the inputs (the MIDI file, the --state file, the --custom cycle) is a
    usage error. Symbolic and hard links are seen through. */
std::optional<UsageError> checkOutputPaths (const RenderOptions& options);

/** The --help text. */
juce::String renderHelpText();
