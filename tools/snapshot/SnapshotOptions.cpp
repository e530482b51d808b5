/*
 * Turns ostrel-snapshot's arguments into SnapshotOptions in one left-to-right pass and returns the
 * first problem as a one-line usage error; --help ends the parse at once. Each option that takes a
 * value consumes the next argument through a shared lambda, and file paths are resolved against
 * the working directory. Checks that need the whole command line (an output was given, it ends in
 * .png, it differs from the tree file) run after the loop, and snapshotHelpText describes the same
 * options.
 */
#include "SnapshotOptions.h"

#include "core/ParameterText.h"

#include <cmath>

namespace
{
juce::File fileArgument (const juce::String& path)
{
    // Relative paths are resolved from the working directory, while an absolute path is kept as
    // given.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Large enough for any display; small enough that the image always fits in memory.
constexpr int maxSide = 8192;
} // namespace

std::variant<SnapshotOptions, SnapshotUsageError> parseSnapshotOptions (const juce::StringArray& args)
{
    SnapshotOptions options;
    bool haveOutput = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // Moves i past the value it returns, so the loop resumes after that value; at the last
        // argument it returns nothing and leaves i unchanged, so a trailing --state reports that
        // it needs a file.
        auto value = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };

        auto needs = [&] (const char* what) { return SnapshotUsageError { arg + " needs " + what }; };

        // Accepts 1 to 8192 whole pixels: 640 passes, while 0, 8193, 12.5 and a missing value all
        // fail with the same message.
        auto side = [&] (int& target) -> std::optional<SnapshotUsageError>
        {
            double v = 0;
            auto text = value();
            if (! text || ! ParameterText::parseFiniteNumber (*text, v) || v < 1 || v > maxSide || v != std::floor (v))
                return SnapshotUsageError { arg + " needs a whole number of pixels from 1 to " + juce::String (maxSide) };
            target = (int) v;
            return std::nullopt;
        };

        if (arg == "--help" || arg == "-h")
        {
            options.showHelp = true;
            // Returns at once, so nothing after --help is read, not even an unknown option.
            return options;
        }
        else if (arg == "-o" || arg == "--output")
        {
            auto v = value();
            // An option given twice keeps its last value; this holds for every option in the loop.
            if (! v || v->isEmpty()) return needs ("an output file");
            options.output = fileArgument (*v);
            haveOutput = true;
        }
        else if (arg == "--width")
        {
            if (auto e = side (options.width)) return *e;
        }
        else if (arg == "--height")
        {
            if (auto e = side (options.height)) return *e;
        }
        else if (arg == "--zoom")
        {
            double v = 0;
            auto text = value();
            // Only the five listed steps pass; the text is read as a number, so 100.0 is accepted
            // as 100.
            if (! text || ! ParameterText::parseFiniteNumber (*text, v) || (v != 75 && v != 100 && v != 125 && v != 150 && v != 200))
                return SnapshotUsageError { "--zoom must be 75, 100, 125, 150 or 200" };
            options.zoom = (int) v;
        }
        else if (arg == "--keyboard")
        {
            options.keyboard = true;
        }
        else if (arg == "--waves")
        {
            auto v = value();
            if (! v || v->isEmpty()) return needs ("a waveform folder");
            options.waveFolder = fileArgument (*v);
        }
        else if (arg == "--state")
        {
            auto v = value();
            if (! v || v->isEmpty()) return needs ("a state file");
            options.stateFile = fileArgument (*v);
        }
        else if (arg == "--preset")
        {
            auto v = value();
            if (! v || v->isEmpty()) return needs ("a preset name (Category/Name) or a preset file");
            // Kept as text rather than as a file, because it may be a name or Category/Name that
            // is resolved only when the preset is loaded.
            options.preset = *v;
        }
        else if (arg == "--tree")
        {
            auto v = value();
            if (! v || v->isEmpty()) return needs ("a file to write the component tree to");
            options.treeFile = fileArgument (*v);
        }
        else if (arg == "--component")
        {
            auto v = value();
            if (! v || v->isEmpty()) return needs ("a component name");
            options.component = *v;
        }
        else
        {
            return SnapshotUsageError { "unknown option " + arg + " (try --help)" };
        }
    }

    // The output is the only required option; every other option has a default.
    if (! haveOutput)
        return SnapshotUsageError { "no output file: give -o FILE.png" };

    if (! options.output.hasFileExtension ("png"))
        return SnapshotUsageError { "the output file must end in .png" };

    // Both paths were resolved against the working directory, so a.png and ./a.png are caught as
    // the same file.
    if (options.treeFile.has_value() && *options.treeFile == options.output)
        return SnapshotUsageError { "--tree must name a different file from the image" };

    return options;
}

juce::String snapshotHelpText()
{
    // The zoom steps, the 1200 x 900 default and the component names are repeated here by hand and
    // must match the checks above and in run.
    return "ostrel-snapshot: paints OstrelSynth's components into a PNG image, without a window.\n"
           "\n"
           "usage: ostrel-snapshot -o FILE.png [options]\n"
           "\n"
           "  -o, --output FILE.png   the image to write\n"
           "  --width W, --height H   its size in pixels (default 1200 x 900); for the editor, the\n"
           "                          window's size at 100 % without the keyboard\n"
           "  --zoom PERCENT          the editor at 75, 100, 125, 150 or 200 %: the image is\n"
           "                          PERCENT / 100 times as large each way\n"
           "  --keyboard              the editor with its keyboard strip shown below\n"
           "  --component NAME        what to paint (see below)\n"
           "  --waves DIR             waveform folder for the processor (default: the machine-wide one)\n"
           "  --state FILE            saved plug-in state to load before painting\n"
           "  --preset NAME|FILE      factory or user preset (by name or Category/Name) or preset file to load\n"
           "  --tree FILE.json        also write the painted component tree: one object per\n"
           "                          component, depth first, bounds in image coordinates\n"
           "  -h, --help              this text\n"
           "\n"
           "components:\n"
           "  editor    the plug-in's editor, as the processor creates it (the default);\n"
           "            in the tree, the window's parts carry their member names as ids\n"
           "  browser   the editor with the preset browser open\n"
           "  gallery   every control in its states\n"
           "  lfo       the LFO panel with its four tabs\n"
           "  filter    the filter panel\n";
}
