/*
 * Maps computer keys to semitones by their place in one string, and steps the base note and the
 * velocity within fixed bounds.
 */
#include "editor/keyboard/ComputerKeyMap.h"

int ComputerKeyMap::semitoneFor (juce::juce_wchar key) noexcept
{
    // Each character's index is its semitone, so 'a' gives 0 and the closing quote gives 17.
    static constexpr const char* keys = "awsedftgyhujkolp;'";
    const auto lower = juce::CharacterFunctions::toLowerCase (key);

    for (int i = 0; keys[i] != 0; ++i)
        if ((juce::juce_wchar) keys[i] == lower)
            return i;

    return -1;
}

int ComputerKeyMap::noteFor (juce::juce_wchar key) const noexcept
{
    const auto semitone = semitoneFor (key);
    return semitone < 0 ? -1 : baseNote + semitone;
}

bool ComputerKeyMap::applyCommand (juce::juce_wchar key) noexcept
{
    switch (juce::CharacterFunctions::toLowerCase (key))
    {
        // Octaves move by 12 and clamp, so from the default 60 two presses of X reach 84 and a
        // third changes nothing.
        case 'z': baseNote = juce::jmax (lowestBase, baseNote - 12); return true;
        case 'x': baseNote = juce::jmin (highestBase, baseNote + 12); return true;
        // Steps of 20 from 100 down to 20, then 1; up again to 120 and 127.
        case 'c': velocity = velocity > velocityStep ? velocity - (velocity == 127 ? 7 : velocityStep) : 1; return true;
        case 'v': velocity = velocity == 1 ? velocityStep : juce::jmin (127, velocity + (velocity >= 120 ? 7 : velocityStep)); return true;
        default:  return false;
    }
}
