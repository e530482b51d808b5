/*
 * Turns the renderer's command line into a RenderOptions value and checks that no output path can
 * overwrite an input or another output. parseRenderOptions walks the arguments once and consumes
 * each option's value as it goes. It stops at the first problem with a one-line UsageError, and
 * the rules that involve more than one option run after the loop. checkOutputPaths is a separate
 * pass over the parsed options that compares files by device and inode where they exist.
 * renderHelpText holds the usage text.
 */
#include "RenderOptions.h"
#include "core/MpeSettings.h"
#include "core/FileChecks.h"
#include "core/ParameterText.h"
#include "presets/PresetLookup.h"

#include <cmath>
#include <sys/stat.h>

namespace
{
// A relative path is resolved against the working directory at parse time; an absolute path is
// kept as given.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

std::variant<RenderOptions, UsageError> parseRenderOptions (const juce::StringArray& args)
{
    RenderOptions options;
    bool haveInput = false, haveOutput = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // value() takes the next argument as this option's value by advancing i, so a value such
        // as -5 or --quiet is taken literally rather than read as an option; at the end of the
        // list it yields nothing.
        auto value = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };

        auto needs = [&] (const char* what) { return UsageError { arg + " needs " + what }; };

        // Returns at once, so later arguments and every check after the loop are skipped, even an
        // unknown option that follows.
        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
            return options;
        }
        else if (arg == "-o" || arg == "--output")
        {
            auto v = value();
            if (! v) return needs ("an output file");
            options.output = fileArgument (*v);
            haveOutput = true;
        }
        else if (arg == "--rate")
        {
            double rate = 0;
            auto v = value();
            if (! v || ! ParameterText::parseFiniteNumber (*v, rate) || rate < 8000.0 || rate > 384000.0)
                return UsageError { "--rate needs a sample rate from 8000 to 384000" };
            options.sampleRate = rate;
        }
        else if (arg == "--block")
        {
            double block = 0;
            auto v = value();
            // The floor test refuses fractions: 512.5 fails, while 512.0 passes and becomes 512.
            if (! v || ! ParameterText::parseFiniteNumber (*v, block) || block < 1 || block > 65536 || block != std::floor (block))
                return UsageError { "--block needs a whole number of samples from 1 to 65536" };
            options.blockSize = (int) block;
        }
        else if (arg == "--bend-range" || arg == "--manager-bend-range")
        {
            // Both options share the upper bound, but the lower bound comes from MpeSettings for
            // either the manager or the per-note channels; the same test picks whether the value
            // goes to managerBendRange or bendRange.
            const bool manager = arg == "--manager-bend-range";
            const auto lowest = manager ? MpeSettings::minManagerRange : MpeSettings::minPerNoteRange;
            double semitones = 0;
            auto v = value();
            if (! v || ! ParameterText::parseFiniteNumber (*v, semitones) || semitones != std::floor (semitones)
                || semitones < lowest || semitones > MpeSettings::maxPerNoteRange)
                return UsageError { arg + " needs a whole number of semitones from " + juce::String (lowest) + " to 96" };
            (manager ? options.managerBendRange : options.bendRange) = (int) semitones;
        }
        else if (arg == "--zone")
        {
            auto v = value();
            MpeSettings::Zone zone;
            // parseZone only validates here; what is stored is the trimmed lowercase text, so "
            // Upper " is kept as upper.
            if (! v || ! MpeSettings::parseZone (*v, zone))
                return UsageError { "--zone must be lower, upper or both" };
            options.zone = v->trim().toLowerCase();
        }
        else if (arg == "--tail")
        {
            double tail = 0;
            auto v = value();
            if (! v || ! ParameterText::parseFiniteNumber (*v, tail) || tail < 0.0 || tail > 600.0)
                return UsageError { "--tail needs a number of seconds from 0 to 600" };
            options.tailSeconds = tail;
        }
        else if (arg == "--state")
        {
            auto v = value();
            if (! v) return needs ("a state file");
            options.stateFile = fileArgument (*v);
        }
        else if (arg == "--save-state")
        {
            auto v = value();
            if (! v) return needs ("a file to write the state to");
            options.saveStateFile = fileArgument (*v);
        }
        else if (arg == "--set")
        {
            auto v = value();
            if (! v || ! v->containsChar ('='))
                return UsageError { "--set needs ID=VALUE, for example --set FILTER1CUTOFF=800" };
            // The split is at the first =, so FOO=a=b sets FOO to a=b. Both sides are trimmed,
            // neither is looked up here, and a repeated ID adds another entry in order.
            options.settings.push_back ({ v->upToFirstOccurrenceOf ("=", false, false).trim(),
                                          v->fromFirstOccurrenceOf ("=", false, false).trim() });
        }
        else if (arg == "--mod")
        {
            auto v = value();
            double amount = 0;

            if (! v || ! v->containsChar (':') || ! v->containsChar ('='))
                return UsageError { "--mod needs SOURCE:TARGET=AMOUNT, for example --mod LFO1:FILTER1CUTOFF=0.5" };

            // The source ends at the first colon and may be quoted, the target runs to the last =,
            // and the amount follows it. For "MPE Slider":OSC1SEMI=0.1 this gives MPE Slider,
            // OSC1SEMI and 0.1.
            const auto source = v->upToFirstOccurrenceOf (":", false, false).trim().unquoted();
            const auto rest = v->fromFirstOccurrenceOf (":", false, false);
            const auto target = rest.upToLastOccurrenceOf ("=", false, false).trim();

            // Only the amount is checked here; the source and target are split out but not looked
            // up.
            if (! ParameterText::parseFiniteNumber (rest.fromLastOccurrenceOf ("=", false, false), amount) || amount < -1.0 || amount > 1.0)
                return UsageError { "--mod amount must be a number from -1 to 1: " + *v };

            options.modulations.push_back ({ source, target, (float) amount });
        }
        else if (arg == "--waves")
        {
            auto v = value();
            if (! v) return needs ("a waveform folder");
            options.waveFolder = fileArgument (*v);
        }
        else if (arg == "--custom")
        {
            auto v = value();
            if (! v) return needs ("a WAV file holding one cycle");
            options.customCycle = fileArgument (*v);
        }
        else if (arg == "--bits")
        {
            auto v = value();
            if (! v || ! (*v == "16" || *v == "24" || *v == "32f"))
                return UsageError { "--bits must be 16, 24 or 32f" };
            options.bits = *v;
        }
        else if (arg == "--mono")
        {
            options.mono = true;
        }
        else if (arg == "--preset")
        {
            auto v = value();
            // --preset refuses an empty value, while the other text options accept one.
            if (! v || v->isEmpty()) return needs ("a preset name (Category/Name) or a preset file");
            options.preset = *v;
        }
        else if (arg == "--preset-folder")
        {
            auto v = value();
            if (! v) return needs ("a folder of user presets");
            options.presetFolder = fileArgument (*v);
        }
        else if (arg == "--save-preset")
        {
            auto v = value();
            if (! v) return needs ("a file to write the preset to");
            options.savePresetFile = fileArgument (*v);
        }
        else if (arg == "--preset-name" || arg == "--preset-category" || arg == "--preset-author" || arg == "--preset-description"
                 || arg == "--preset-tags")
        {
            auto v = value();
            if (! v) return needs ("a text");
            // field is a reference chosen by option name, with --preset-description as the
            // remaining case of the chain.
            auto& field = arg == "--preset-name" ? options.presetName : arg == "--preset-category" ? options.presetCategory
                        : arg == "--preset-author" ? options.presetAuthor
                        : arg == "--preset-tags" ? options.presetTags : options.presetDescription;
            field = *v;
        }
        else if (arg == "--list-presets")
        {
            options.listPresets = true;
        }
        else if (arg == "--list-parameters")
        {
            options.listParameters = true;
        }
        else if (arg == "--quiet" || arg == "-q")
        {
            options.quiet = true;
        }
        else if (arg.startsWith ("-"))
        {
            // Any other argument starting with a dash is refused, so a MIDI file whose name starts
            // with one has to be given as a path such as ./-x.mid.
            return UsageError { "unknown option " + arg + " (see --help)" };
        }
        else if (! haveInput)
        {
            // The first plain argument is the MIDI file; a second one is refused.
            options.input = fileArgument (arg);
            haveInput = true;
        }
        else
        {
            return UsageError { "unexpected argument " + arg + " (one MIDI file at a time)" };
        }
    }

    // This is checked after the whole line has been read, so the order of the two options does not
    // matter, and the listing modes are refused too when both are given.
    if (options.preset.has_value() && options.stateFile.has_value())
        return UsageError { "--preset and --state both name the sound to start from: give one" };

    if (options.savePresetFile.has_value())
    {
        // The name defaults to the file's name without its extension: Darker Pad.ostrelpreset
        // gives Darker Pad. Whether given or derived, the name must pass PresetFormat::checkName.
        if (options.presetName.isEmpty())
            options.presetName = options.savePresetFile->getFileNameWithoutExtension();

        if (const auto error = PresetFormat::checkName (options.presetName); error.isNotEmpty())
            return UsageError { "--save-preset: the preset's name " + options.presetName.quoted() + " is refused: " + error };
    }

    // Listing needs neither a MIDI file nor an output, so it returns before those two checks.
    if (options.listParameters || options.listPresets)
        return options;

    if (! haveInput)
        return UsageError { "no MIDI file given (usage: ostrel-render INPUT.mid -o OUTPUT.wav; see --help)" };

    if (! haveOutput)
        return UsageError { "no output file given (use -o OUTPUT.wav)" };

    return options;
}

namespace
{
/** Device and inode of an existing path, following links. */
std::optional<std::pair<dev_t, ino_t>> identity (const juce::File& file)
{
    struct stat info {};

    // stat follows links, so a symlink and its target give the same pair; a missing or unreachable
    // path gives nothing.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    return std::make_pair (info.st_dev, info.st_ino);
}

/** True when both paths name one file: the same file on disk when both exist, otherwise the same
    name in the same folder (the folders' links seen through). */
bool sameFile (const juce::File& a, const juce::File& b)
{
    const auto first = identity (a), second = identity (b);

    if (first.has_value() && second.has_value())
        return *first == *second;

    // When only one of the paths exists, they cannot name one file.
    if (first.has_value() != second.has_value())
        return false;

    // When neither exists, the names are compared and the parent folders by identity, so a folder
    // reached through a link matches the folder itself; the absolute paths are compared only when
    // a folder is missing too.
    const auto folderA = identity (a.getParentDirectory()), folderB = identity (b.getParentDirectory());
    return a.getFileName() == b.getFileName()
        && (folderA.has_value() && folderB.has_value() ? *folderA == *folderB : a == b);
}
} // namespace

std::optional<UsageError> checkOutputPaths (const RenderOptions& options)
{
    struct Named { const char* option; juce::File file; };
    // Every output is compared with every input and then with every other output, and the first
    // clash found is returned with both options named.
    std::vector<Named> outputs { { "-o", options.output } }, inputs { { "the MIDI file", options.input } };

    if (options.saveStateFile.has_value()) outputs.push_back ({ "--save-state", *options.saveStateFile });
    if (options.savePresetFile.has_value()) outputs.push_back ({ "--save-preset", *options.savePresetFile });
    // A preset given by name is not a path here, so it counts as an input only when it names a
    // file.
    if (options.preset.has_value() && PresetLookup::namesAFile (*options.preset))
        inputs.push_back ({ "--preset", fileArgument (*options.preset) });
    if (options.stateFile.has_value())     inputs.push_back ({ "--state", *options.stateFile });
    if (options.customCycle.has_value())   inputs.push_back ({ "--custom", *options.customCycle });

    for (const auto& output : outputs)
    {
        const auto path = output.file.getFullPathName();

        if (output.file.isDirectory())
            return UsageError { juce::String (output.option) + " names a folder: " + path };

        // An existing output must be a regular file, so devices, pipes and the like are refused.
        if (output.file.exists() && ! FileChecks::isRegularFile (output.file))
            return UsageError { juce::String (output.option) + " names something that is not a regular file: " + path };

        for (const auto& input : inputs)
            if (sameFile (output.file, input.file))
                return UsageError { juce::String (output.option) + " names " + input.option + ", which would be lost: " + path };
    }

    // j starts after i, so each pair is tested once and no file is compared with itself.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            if (sameFile (outputs[i].file, outputs[j].file))
                return UsageError { juce::String (outputs[i].option) + " and " + outputs[j].option + " name the same file: "
                                    + outputs[i].file.getFullPathName() };

    return std::nullopt;
}

// Nothing ties this text to the parser above, so an option added, removed or given a new range
// there needs its line changed here as well.
juce::String renderHelpText()
{
    return R"(ostrel-render: play a MIDI file through OstrelSynth and write the audio to a WAV file.

Usage:
  ostrel-render INPUT.mid -o OUTPUT.wav [options]

The MIDI file (format 0 or 1) is played as the standalone app would play it: MPE on a lower zone,
channel 1 the manager channel and channels 2 to 16 the member channels, so per-note pitch bend,
channel pressure and CC74 (timbre) act on each note of an MPE recording. After the last event the
render goes on until every voice has finished its release (at most 30 s), unless --tail is given.

The MIDI file, --state and --custom may also come through a pipe: a FIFO, a process substitution
such as <(make-midi) or /dev/stdin. A pipe that gives nothing for 10 s (no writer came, or it stopped
without closing) is given up; OSTREL_PIPE_WAIT_SECONDS sets another wait. Devices such as /dev/zero
are refused.

Options:
  -o, --output FILE        the WAV file to write (required)
  --rate HZ                sample rate (default 48000)
  --block SAMPLES          host block size (default 512)
  --tail SECONDS           render exactly this long after the last MIDI event
  --state FILE             start from a saved state (the bytes the app's "Save current state..." writes)
  --set ID=VALUE           set a parameter to a real value, from its lowest to its highest both included
                           (as --list-parameters prints them); repeatable. Choices take an index or a
                           name (--set OSC1TYPE=Saw), switches 0/1 or on/off
  --mod SOURCE:TARGET=AMOUNT
                           set a modulation amount from -1 to 1; repeatable. SOURCE is a source's name or
                           enumerator (LFO1, lfo1, "Mod Envelope 1", modEnv1, "MPE Slider", mpeSlider);
                           TARGET is a parameter ID
  --waves FOLDER           use this waveform folder instead of the machine-wide one
  --custom FILE.wav        hand this cycle to the voices as the drawn "Custom" wave
  --bits 16|24|32f         output sample format (default 24)
  --mono                   render one channel instead of two
  --bend-range SEMITONES   per-note pitch-bend range of the member channels, 1 to 96 (default 48)
  --manager-bend-range SEMITONES
                           pitch-bend range of the manager channel, 0 to 96 (default 2)
  --zone lower|upper|both  the MPE zone: a lower zone of 15 member channels (default), an upper
                           zone of 15, or both halves (channels 2-8 and 9-15)
  --save-state FILE        write the final state, which the app can load (not the -o file, nor an input)
  --preset NAME|FILE       start from a preset: a factory or user preset by name or Category/Name
                           (without case), or a .ostrelpreset file; not together with --state
  --list-presets           print every preset as Category/Name, factory presets first, and exit
  --preset-folder FOLDER   the user presets' folder (default ~/Documents/Tavik/Ostrel/Presets, or
                           $OSTREL_PRESET_FOLDER)
  --save-preset FILE       write the final sound as a preset file (the same rules as --save-state)
  --preset-name TEXT, --preset-category TEXT, --preset-author TEXT, --preset-description TEXT,
  --preset-tags TAG,TAG    what --save-preset writes about the preset (the name defaults to the
                           file's name)
  --list-parameters        print every parameter (ID, name, range, default), in the order hosts see
                           them, and exit; the choices of the wave types come from --waves
  -q, --quiet              no progress bar
  -h, --help               this text

Examples:
  ostrel-render song.mid -o song.wav
  ostrel-render pad.mid -o pad.wav --set OSC1UNISONVOICES=8 --set FILTER1BYPASS=1 --set FILTER1CUTOFF=800
  ostrel-render lead.mid -o lead.wav --state lead.state --mod "MPE Slider":OSC1SEMI=0.1 --bits 32f
  ostrel-render test.mid -o test.wav --waves ./my-waves --custom drawn.wav --set OSC1TYPE=Custom
  ostrel-render chord.mid -o pad.wav --preset "Pad/Warm Pad" --set FILTER1CUTOFF=600 \
      --save-preset "Darker Pad.ostrelpreset" --preset-category Pad

Exit status: 0 on success; 1 when an input cannot be used or the output cannot be written; 2 for a
command line that cannot be run (an output that is a folder, an input or the other output included).
Errors are one line on standard error. Outputs are written beside their targets under hidden names
and moved into place only when all of them are complete: a failed or interrupted run (SIGINT,
SIGTERM, SIGHUP) leaves no new file, and files it would have replaced as they were.
)";
}
