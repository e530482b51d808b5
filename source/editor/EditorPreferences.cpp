/*
 * Keeps the editor's zoom and, per plug-in format, whether the keyboard is shown, in an XML
 * properties file that each setter writes at once; zoom values are passed through nearestZoom on
 * both reading and writing.
 */
#include "editor/EditorPreferences.h"
#include "editor/EditorLayout.h"

namespace
{
juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns off JUCE's timed saving, so the file changes only through
    // saveIfNeeded.
    options.millisecondsBeforeSaving = -1;   // written at once by each setter
    return options;
}
} // namespace

EditorPreferences::EditorPreferences (const juce::File& f) : file (f, fileOptions()) {}

juce::File EditorPreferences::defaultFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("OstrelSynth").getChildFile ("Editor.settings");
}

int EditorPreferences::getZoom() const
{
    // A missing or edited value maps to an offered level: a stored 110 reads as 100, since |110 -
    // 100| = 10 is less than |110 - 125| = 15.
    return EditorLayout::nearestZoom (file.getIntValue ("zoom", EditorLayout::defaultZoom));
}

void EditorPreferences::setZoom (int percent)
{
    file.setValue ("zoom", EditorLayout::nearestZoom (percent));
    file.saveIfNeeded();
}

juce::String EditorPreferences::keyboardKey (juce::AudioProcessor::WrapperType format)
{
    // One key per wrapper type, so each format keeps its own setting; spaces are removed from the
    // format's description to form the key.
    return "keyboardShown" + juce::String (juce::AudioProcessor::getWrapperTypeDescription (format)).removeCharacters (" ");
}

bool EditorPreferences::isKeyboardShown (juce::AudioProcessor::WrapperType format) const
{
    // With nothing stored, the keyboard is shown only in the standalone app.
    return file.getBoolValue (keyboardKey (format), format == juce::AudioProcessor::wrapperType_Standalone);
}

void EditorPreferences::setKeyboardShown (juce::AudioProcessor::WrapperType format, bool shown)
{
    file.setValue (keyboardKey (format), shown);
    file.saveIfNeeded();
}
