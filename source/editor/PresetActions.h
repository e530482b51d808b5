#pragma once

#include "presets/PresetLibrary.h"

class OstrelSynthAudioProcessor;

/** What the preset bar and the browser do to the sound, each an undoable step of the processor's
    history: loading a preset, going back to "Init". Message thread. */
namespace PresetActions
{
/** Loads a factory or user preset; nothing, or why it could not be loaded. */
juce::String load (OstrelSynthAudioProcessor&, const PresetRef&);

/** Loads the "Init" preset: the plain starting point. */
void init (OstrelSynthAudioProcessor&);

/** The favourites' key of the preset the sound came from ("factory:Init"), empty for none. */
juce::String currentKey (const OstrelSynthAudioProcessor&);
} // namespace PresetActions
