#pragma once

#include "presets/PresetFormat.h"

#include <juce_core/juce_core.h>

class OstrelSynthAudioProcessor;

/** Presets by what a person types: finding the one a name or a path means, listing them all, and
    loading one into a processor. Used by the command-line tools; message thread. */
namespace PresetLookup
{
/** Loads the preset named by a file path (an existing file, or any path ending in ".ostrelpreset"),
    or else by "Name" or "Category/Name", compared without case: factory presets first, then the
    user folder's. */
juce::Result load (OstrelSynthAudioProcessor& processor, const juce::String& nameOrFile, const juce::File& userFolder,
                   juce::String* warning = nullptr);

/** "Category/Name" per line: factory presets first, then the user folder's; files of the user
    folder that are not offered, one line each with the reason, in skipped. */
juce::String list (const juce::File& userFolder, juce::StringArray* skipped = nullptr);

/** True when the argument names a preset file rather than a preset by name. */
bool namesAFile (const juce::String& nameOrFile);
} // namespace PresetLookup
