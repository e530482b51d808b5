#pragma once

#include <juce_core/juce_core.h>

/** How the computer's keys play notes: two rows laid out like a piano's keys, A W S E D F T G Y H
    U J K O L P ; ' for C up to the F an octave and a half above; Z and X move the octave down and
    up, C and V lower and raise the strike velocity. Pure logic, no window; message thread. */
class ComputerKeyMap
{
public:
    static constexpr int lowestBase = 24, highestBase = 84, defaultBase = 60;   // C1, C6, C4
    static constexpr int velocityStep = 20, defaultVelocity = 100;

    /** The semitone above the base note a key plays (case ignored), or -1 when it plays none. */
    static int semitoneFor (juce::juce_wchar key) noexcept;

    /** The note a key plays now, or -1. */
    int noteFor (juce::juce_wchar key) const noexcept;

    /** Acts on Z, X, C or V; false for any other key (and nothing changes). */
    bool applyCommand (juce::juce_wchar key) noexcept;

    int getBaseNote() const noexcept  { return baseNote; }
    int getVelocity() const noexcept  { return velocity; }   // 1 to 127

private:
    int baseNote = defaultBase;
    int velocity = defaultVelocity;
};
