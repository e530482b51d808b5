/*
 * Checks the two text forms of an LFO frequency: hertz, and the length of one cycle in
 * milliseconds or seconds. Each form is tested for how it prints, how it parses typed text and
 * which input it refuses. A final test reads back what each form writes, at the ends of the range
 * and in between.
 */
#include <gtest/gtest.h>

#include "editor/panels/LFOFrequencyText.h"

using namespace LFOFrequencyText;

TEST (LFOFrequencyTextTest, FrequencyFormShowsHertz)
{
    // Each expected text ends in a space. Up to three decimals are shown and trailing zeros are
    // dropped, so 1 Hz prints as "1 Hz " and 12.345 Hz keeps all three.
    const struct { float hertz; const char* text; } cases[] = {
        { 1.0f, "1 Hz " }, { 0.3f, "0.3 Hz " }, { 0.001f, "0.001 Hz " }, { 40.0f, "40 Hz " }, { 12.345f, "12.345 Hz " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (frequencyToText (c.hertz), juce::String (c.text)) << c.hertz;
}

TEST (LFOFrequencyTextTest, FrequencyFormReadsTheLeadingNumberInSinglePrecision)
{
    EXPECT_EQ (textToFrequency ("2.5 Hz"), 2.5);
    EXPECT_EQ (textToFrequency (" 7"), 7.0);
    // Typed text is read through a float, so "0.1" comes back as 0.1f widened to double rather
    // than the double nearest 0.1.
    EXPECT_EQ (textToFrequency ("0.1"), (double) 0.1f);
    // Text with no number still yields a value (0), unlike the non-finite inputs below, which
    // yield none.
    EXPECT_EQ (textToFrequency ("fast"), 0.0) << "no number reads as 0; the knob's range raises it";

    // "1e999" overflows a float to infinity, so it is refused along with the literal infinities
    // and NaN.
    for (const char* text : { "nan", "inf", "-inf", "1e999" })
        EXPECT_FALSE (textToFrequency (text).has_value()) << text << " must not reach the voices";
}

TEST (LFOFrequencyTextTest, TimeFormShowsTheCycleLength)
{
    // A cycle of a second or more prints in seconds with two decimals. A shorter one prints in
    // milliseconds with at most one decimal and no trailing zero. The choice is made after
    // rounding: 1.00001 Hz gives 999.99 ms, which rounds to 1000.0 ms and so crosses into seconds.
    const struct { float hertz; const char* text; } cases[] = {
        { 0.5f, "2.00 s " },        // a slow LFO: a two-second cycle
        { 2.0f, "500 ms " },
        { 1.0f, "1.00 s " },
        { 40.0f, "25 ms " },        // the range's top
        { 0.001f, "1000.00 s " },   // the range's bottom
        { 3.0f, "333.3 ms " },
        { 1.00001f, "1.00 s " },    // 999.99 ms rounds to a full second: shown in seconds
        { 1.01f, "990.1 ms " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (periodToText (c.hertz), juce::String (c.text)) << c.hertz;
}

TEST (LFOFrequencyTextTest, TimeFormReadsTypedTimesAsCycleLengths)
{
    // Units are read without regard to case or surrounding spaces, and a bare number counts as
    // milliseconds. For example, "250" is 0.25 s, and 1 / 0.25 gives 4 Hz.
    const struct { const char* text; double hertz; } cases[] = {
        { "250", 4.0 },             // a plain number is milliseconds
        { "250 ms", 4.0 },
        { "500ms", 2.0 },
        { "2 s", 0.5 },
        { "2s", 0.5 },
        { "1.5 sec", 1.0 / 1.5 },
        { "4 Hz", 4.0 },            // hertz typed into the time form are still understood
        { " 1000 S ", 0.001 },
    };

    for (const auto& c : cases)
    {
        const auto read = periodTextToFrequency (c.text);
        ASSERT_TRUE (read.has_value()) << c.text;
        EXPECT_DOUBLE_EQ (*read, c.hertz) << c.text;
    }

    // A zero or negative length has no frequency, so it is refused along with empty, wordy and
    // non-finite text.
    for (const char* text : { "", "slow", "0", "-20 ms", "nan", "inf s" })
        EXPECT_FALSE (periodTextToFrequency (text).has_value()) << text << " names no cycle length";
}

TEST (LFOFrequencyTextTest, BothFormsRoundTripAtTheRangeEnds)
{
    for (float hertz : { 0.001f, 40.0f, 1.0f, 0.5f, 2.0f })
    {
        // The time form rounds, so the round trip through it is checked only to a relative
        // tolerance of 1e-4.
        const auto viaTime = periodTextToFrequency (periodToText (hertz));
        ASSERT_TRUE (viaTime.has_value()) << hertz;
        EXPECT_NEAR (*viaTime, hertz, hertz * 1.0e-4) << periodToText (hertz);

        const auto viaFrequency = textToFrequency (frequencyToText (hertz));
        ASSERT_TRUE (viaFrequency.has_value());
        // The hertz form prints enough digits that reading it back gives the same float exactly.
        EXPECT_EQ ((float) *viaFrequency, hertz) << frequencyToText (hertz);
    }
}
