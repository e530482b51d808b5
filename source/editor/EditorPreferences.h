#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The window's preferences, which belong to the person at the screen and not to any sound: the
    zoom and, for each plug-in format, whether the on-screen keyboard is shown. Kept in a small
    settings file in the user's application data folder, read when a window opens and written at
    each change. Message thread. */
class EditorPreferences
{
public:
    /** The preferences of the file given; the default is "OstrelSynth/Editor.settings" in the
        user's application data folder. */
    explicit EditorPreferences (const juce::File& file = defaultFile());

    static juce::File defaultFile();

    /** The zoom in percent, one of EditorLayout::zoomLevels; 100 when none was chosen. */
    int getZoom() const;
    void setZoom (int percent);

    /** Whether the keyboard is shown in this format; by default only in the standalone app, where
        there may be no controller to play. */
    bool isKeyboardShown (juce::AudioProcessor::WrapperType) const;
    void setKeyboardShown (juce::AudioProcessor::WrapperType, bool shown);

private:
    static juce::String keyboardKey (juce::AudioProcessor::WrapperType);

    juce::PropertiesFile file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPreferences)
};
