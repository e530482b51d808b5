#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class WaveTableSet;

/** The cycle an oscillator plays, as the wave thumbnail shows it: the widest band of the wave's
    tables (every harmonic the oscillator plays at low pitches), 1024 samples on both channels of
    destination. No tables (a file the engine could not read, or "Custom" before anything was
    drawn) is silence, which is what the oscillator plays then. Message thread; no file I/O. */
namespace WaveCycleCopy
{
void copyPlayedCycle (const WaveTableSet* tables, juce::AudioBuffer<float>& destination);
}
