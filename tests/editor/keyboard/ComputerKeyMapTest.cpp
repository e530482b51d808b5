/*
 * Checks how typed characters become notes and how command keys change the map. semitoneFor maps
 * two letter rows to semitones above C, ignoring case, and gives -1 for any other key. noteFor
 * adds the current base note. z and x move the base by an octave within lowestBase and
 * highestBase, while c and v step the velocity.
 */
#include <gtest/gtest.h>

#include "editor/keyboard/ComputerKeyMap.h"

TEST (ComputerKeyMap, TwoRowsPlayLikeAPianosKeys)
{
    // The home row plays the white keys, the row above the black ones, from C up.
    const struct { char key; int semitone; } cases[] = {
        { 'a', 0 }, { 'w', 1 }, { 's', 2 }, { 'e', 3 }, { 'd', 4 }, { 'f', 5 }, { 't', 6 }, { 'g', 7 }, { 'y', 8 },
        { 'h', 9 }, { 'u', 10 }, { 'j', 11 }, { 'k', 12 }, { 'o', 13 }, { 'l', 14 }, { 'p', 15 }, { ';', 16 }, { '\'', 17 },
        { 'A', 0 }, { 'K', 12 }, { 'q', -1 }, { 'r', -1 }, { 'i', -1 }, { '1', -1 }, { ' ', -1 }, { 'z', -1 }, { 'c', -1 },
    };

    ComputerKeyMap map;

    for (const auto& c : cases)
    {
        EXPECT_EQ (ComputerKeyMap::semitoneFor ((juce::juce_wchar) c.key), c.semitone) << c.key;
        // The default base note is 60, so 'a' plays middle C.
        EXPECT_EQ (map.noteFor ((juce::juce_wchar) c.key), c.semitone < 0 ? -1 : 60 + c.semitone) << c.key;
    }
}

TEST (ComputerKeyMap, ZAndXMoveTheOctaveWithinTheKeyboard)
{
    ComputerKeyMap map;
    // Note keys are not commands: applyCommand returns false and leaves the base unchanged.
    EXPECT_FALSE (map.applyCommand ('a'));
    EXPECT_EQ (map.getBaseNote(), 60);

    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (map.applyCommand ('z'));

    // Ten octaves down goes past the limit and stops at lowestBase, where 'a' plays 24.
    EXPECT_EQ (map.getBaseNote(), ComputerKeyMap::lowestBase);
    EXPECT_EQ (map.noteFor ('a'), 24);

    for (int i = 0; i < 10; ++i)
        map.applyCommand ('X');

    EXPECT_EQ (map.getBaseNote(), ComputerKeyMap::highestBase);
    // The base stops at 84, so the top key plays 101, still below 108.
    EXPECT_EQ (map.noteFor ('\''), 84 + 17);   // the highest key still on the keyboard (C8 = 108)
}

TEST (ComputerKeyMap, CAndVStepTheVelocityBetweenOneAnd127)
{
    ComputerKeyMap map;
    std::vector<int> down, up;

    for (int i = 0; i < 7; ++i)
    {
        map.applyCommand ('c');
        down.push_back (map.getVelocity());
    }

    for (int i = 0; i < 9; ++i)
    {
        map.applyCommand ('v');
        up.push_back (map.getVelocity());
    }

    // Steps land on multiples of 20, with 1 and 127 as the ends: from the default 100 down to 1,
    // then 20 up from 1, and 120 down from 127.
    EXPECT_EQ (down, (std::vector<int> { 80, 60, 40, 20, 1, 1, 1 }));
    EXPECT_EQ (up, (std::vector<int> { 20, 40, 60, 80, 100, 120, 127, 127, 127 }));
    map.applyCommand ('c');
    EXPECT_EQ (map.getVelocity(), 120);
}
