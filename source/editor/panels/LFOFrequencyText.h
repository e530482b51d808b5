#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The two ways the LFO frequency knob shows and reads its value. The parameter is always a
    frequency in hertz; the time form shows and reads the length of one LFO cycle instead, which is
    what a musician means by "an LFO of 2 seconds". Pure functions, message thread or any other. */
namespace LFOFrequencyText
{
/** 1 Hz shows as "1 Hz ", 0.3 Hz as "0.3 Hz " (six significant digits at most). */
juce::String frequencyToText (double hertz);

/** The leading number of the text, in hertz, in single precision (0 when there is none). Nothing
    for "nan" or "inf": the knob then keeps its value, as such numbers must never reach the voices. */
std::optional<double> textToFrequency (const juce::String& text);

/** The cycle length 1 / hertz: under one second in milliseconds ("500 ms ", "25 ms ",
    "333.3 ms "), from one second on in seconds with two decimals ("2.00 s ", "1000.00 s "). */
juce::String periodToText (double hertz);

/** Reads a typed cycle length and returns the frequency it stands for. A plain number, or one
    followed by "ms", is milliseconds; a number followed by "s" (or "sec") is seconds; a number
    followed by "Hz" is taken as the frequency itself. Nothing when the text holds no positive,
    finite number. */
std::optional<double> periodTextToFrequency (const juce::String& text);
} // namespace LFOFrequencyText
