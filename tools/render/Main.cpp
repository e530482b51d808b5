// ostrel-render: plays a MIDI file through OstrelSynth and writes a WAV file.
#include "OfflineRender.h"
#include "OutputFile.h"
#include "presets/PresetLookup.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

namespace
{
// Redraws the bar in place with a carriage return, e.g. a fraction of 0.5 gives 20 '#', 20 '.' and
// "50%"; run clamps every fraction to 0..1 before calling it.
void drawProgress (double fraction)
{
    constexpr int width = 40;
    const int filled = (int) (fraction * width);
    std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
              << (int) (fraction * 100.0) << "%" << std::flush;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseRenderOptions (args);

    // Usage errors exit with 2 and render failures with 1, so scripts can tell a bad command line
    // from a failed render.
    if (const auto* error = std::get_if<UsageError> (&parsed))
    {
        std::cerr << "ostrel-render: " << error->message << std::endl;
        return 2;
    }

    const auto& options = std::get<RenderOptions> (parsed);

    if (options.showHelp)
    {
        std::cout << renderHelpText();
        return 0;
    }

    // The listing modes write no files, so output paths are checked only when a render will
    // follow.
    if (! options.listParameters && ! options.listPresets)
    {
        if (const auto error = checkOutputPaths (options))
        {
            std::cerr << "ostrel-render: " << error->message << std::endl;
            return 2;
        }
    }

    // An interrupted render removes its half-written outputs; the files they would replace stay.
    OutputFile::removeOnSignals();

    // The parameter tree expects JUCE's message manager to exist; no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juce;

    if (options.listPresets)
    {
        // Skipped presets go to stderr, so stdout holds only the list itself.
        juce::StringArray skipped;
        std::cout << PresetLookup::list (OfflineRender::presetFolderOf (options), &skipped);

        for (const auto& line : skipped)
            std::cerr << "ostrel-render: skipped " << line << std::endl;

        return 0;
    }

    if (options.listParameters)
    {
        juce::String listing;
        const auto listed = OfflineRender::listParameters (options, listing);

        if (listed.failed())
        {
            std::cerr << "ostrel-render: " << listed.getErrorMessage() << std::endl;
            return 1;
        }

        std::cout << listing;
        return 0;
    }

    // The bar appears only on a terminal, so redirected logs and pipes get no carriage-return
    // clutter.
    const bool showProgress = ! options.quiet && isatty (STDERR_FILENO);
    OfflineRender::Summary summary;
    const auto result = OfflineRender::run (options, summary, showProgress ? drawProgress : std::function<void (double)>());

    // 48 spaces cover the widest bar: "[", 40 marks, "] " and "100%" make 47 characters.
    if (showProgress)
        std::cerr << "\r" << std::string (48, ' ') << "\r" << std::flush;

    if (result.failed())
    {
        std::cerr << "ostrel-render: " << result.getErrorMessage() << std::endl;
        return 1;
    }

    // With no measured CPU time the factor is 0 instead of a division by zero; 10 s of audio in
    // 0.5 s of CPU prints 20.0x.
    const auto factor = summary.cpuSeconds > 0.0 ? summary.audioSeconds / summary.cpuSeconds : 0.0;
    std::cout << "rendered " << juce::String (summary.audioSeconds, 2) << " s of audio in "
              << juce::String (summary.cpuSeconds, 3) << " s of CPU ("
              << juce::String (factor, 1) << "x real time); first block after "
              << juce::String (summary.secondsToFirstBlock * 1000.0, 1) << " ms" << std::endl;
    return 0;
}
