#pragma once

#include "core/Constants.h"

#include <juce_core/juce_core.h>

#include <array>

class WaveLibrary;

/** The waves a saved sound's four oscillators play, by name: each wave's path inside the waveform
    folder ("Basic/Saw.wav"), or "Custom" for the drawn cycle. A saved sound also holds each
    oscillator's choice index, but an index means another wave as soon as the folder holds other
    files, so the name is what a sound is restored by. Stored as an extra child of a state's root,
    which a reader knowing only the indices skips:

        <WAVES><WAVE osc="1" path="Basic/Saw.wav"/><WAVE osc="2" path="Custom"/></WAVES>

    Pure functions; any thread. */
struct SavedWaves
{
    static constexpr int maxPathLength = 1024;

    /** One path per oscillator; empty where the sound names none. */
    std::array<juce::String, CONST::numOscillators> paths;

    /** False for a sound saved before waves were named: its indices count the folder's own listing. */
    bool named = false;

    /** What one oscillator should play on this machine. */
    struct Choice
    {
        int index = 0;
        bool missing = false;   // the sound names a wave this folder lacks; index is the saved one
    };

    /** The choice for oscillator k (0-based) that was saved with this index: the named wave when the
        folder has it; when it does not, the saved index, reported missing; for a sound saved before
        waves were named, the wave at that place in the folder's listing order. */
    Choice resolve (int k, int savedIndex, const WaveLibrary& library) const;

    /** The names of the waves at these choice indices. */
    static SavedWaves of (const std::array<int, CONST::numOscillators>& indices, const WaveLibrary& library);

    void appendTo (juce::XmlElement& root) const;

    /** Reads the element; a state without it is not named. Entries that are malformed, name an
        oscillator out of range or a path that could not be inside the folder (absolute, "..",
        too long) are ignored. */
    static SavedWaves readFrom (const juce::XmlElement& root);
};
