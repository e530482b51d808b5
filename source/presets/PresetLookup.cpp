/*
 * Turns what a person typed into a preset and loads it into a processor, or lists every preset on
 * offer. `load` tries three sources in a fixed order: a file path, then a factory preset name,
 * then a name or "Category/Name" in the user folder. Each branch fills one parsed preset and one
 * origin record. A shared tail then rejects anything unparsed, hands the sound to the processor
 * and asks the processor which oscillator waves it could not find. `list` prints factory presets,
 * then user presets, and optionally reports the user files it skipped.
 */
#include "presets/PresetLookup.h"

#include "core/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLibrary.h"


namespace PresetLookup
{
namespace
{
// A relative path resolves against the process's current working directory; an absolute path is
// taken as it stands.
juce::File fileFor (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String warningsAfterLoading (OstrelSynthAudioProcessor& processor)
{
    // Empty when nothing is missing. For example, if oscillators 1 and 3 lack their waves, the
    // result is `oscillator 1 names "a.wav", oscillator 3 names "b.wav"`, counting from one.
    juce::String missing;

    for (int k = 0; k < CONST::numOscillators; ++k)
        if (const auto wave = processor.getMissingWave (k); wave.path.isNotEmpty())
            missing << (missing.isEmpty() ? "" : ", ") << "oscillator " << (k + 1) << " names " << wave.path.quoted();

    return missing;
}
} // namespace

bool namesAFile (const juce::String& nameOrFile)
{
    // A name with the preset extension counts as a file even when it does not exist, so `load`
    // reports a read error for it instead of searching by name.
    return nameOrFile.endsWithIgnoreCase (PresetFormat::fileExtension) || fileFor (nameOrFile).existsAsFile();
}

juce::Result load (OstrelSynthAudioProcessor& processor, const juce::String& nameOrFile, const juce::File& userFolder,
                   juce::String* warning)
{
    PresetFormat::Parsed parsed;
    OstrelSynthAudioProcessor::PresetOrigin origin;
    // Stays -1 unless a factory preset is chosen, when it becomes that preset's factory index.
    int program = -1;

    if (namesAFile (nameOrFile))
    {
        const auto file = fileFor (nameOrFile);
        parsed = PresetFormat::readFile (file);

        // Returns here with the full path, so a bad relative path shows where it was looked for.
        if (parsed.sound == nullptr)
            return juce::Result::fail ("cannot use preset " + file.getFullPathName() + ": " + parsed.error);

        origin = { parsed.info.name, false, file.getFileName() };
    }
    else if (const auto index = FactoryPresets::indexOf (nameOrFile); index >= 0)
    {
        parsed = FactoryPresets::load (index);
        origin = { parsed.info.name, true, parsed.info.name };
        program = index;
    }
    else
    {
        // The user folder is scanned afresh on every call. Matching ignores case, and the first
        // match stops the search.
        for (const auto& ref : PresetLibrary (userFolder).scanUserFolder().presets)
        {
            if (nameOrFile.equalsIgnoreCase (ref.info.name) || nameOrFile.equalsIgnoreCase (ref.info.category + "/" + ref.info.name))
            {
                parsed = PresetFormat::readFile (ref.file);
                origin = { parsed.info.name, false, ref.identity };
                break;
            }
        }

        // No match leaves `parsed` default, with no sound and no error text. A match that failed
        // to read carries its error on to the general failure below.
        if (parsed.sound == nullptr && parsed.error.isEmpty())
            return juce::Result::fail ("no preset named " + nameOrFile.quoted() + " (see --list-presets)");
    }

    if (parsed.sound == nullptr)
        return juce::Result::fail ("cannot use preset " + nameOrFile.quoted() + ": " + parsed.error);

    // The processor may still refuse a parsed sound; it is told the factory index, or -1 for other
    // sources.
    if (! processor.loadPreset (*parsed.sound, origin, program))
        return juce::Result::fail ("cannot use preset " + nameOrFile.quoted() + ": not an OstrelSynth sound");

    // A preset naming waves this folder lacks still plays, on the waves it is left with: say so.
    if (const auto missing = warningsAfterLoading (processor); missing.isNotEmpty() && warning != nullptr)
        *warning = "preset " + parsed.info.name.quoted() + ": " + missing + ", which the waveform folder lacks; kept the saved choice";

    return juce::Result::ok();
}

juce::String list (const juce::File& userFolder, juce::StringArray* skippedFiles)
{
    juce::String listing;

    for (const auto& entry : FactoryPresets::all())
        listing << entry.info.category << "/" << entry.info.name << "\n";

    const auto user = PresetLibrary (userFolder).scanUserFolder();

    for (const auto& ref : user.presets)
        listing << ref.info.category << "/" << ref.info.name << "\n";

    // Unreadable user files are reported only when the caller asks for them, one "path: reason"
    // line each.
    if (skippedFiles != nullptr)
        for (const auto& skipped : user.skipped)
            skippedFiles->add (skipped.file.getFullPathName() + ": " + skipped.reason);

    return listing;
}
} // namespace PresetLookup
