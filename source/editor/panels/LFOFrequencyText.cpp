#include "editor/panels/LFOFrequencyText.h"

#include <cmath>

namespace LFOFrequencyText
{
namespace
{
struct NumberAndUnit
{
    double number = 0.0;
    juce::String unit;   // what follows the number, trimmed and in lower case
};

std::optional<NumberAndUnit> readNumberAndUnit (const juce::String& text)
{
    auto start = text.getCharPointer().findEndOfWhitespace();
    auto end = start;
    const auto number = juce::CharacterFunctions::readDoubleValue (end);

    if (end == start || ! std::isfinite (number))
        return std::nullopt;

    return NumberAndUnit { number, juce::String (end).trim().toLowerCase() };
}
} // namespace

juce::String frequencyToText (double hertz)
{
    return juce::String (hertz) + " Hz ";
}

std::optional<double> textToFrequency (const juce::String& text)
{
    auto position = text.getCharPointer();
    const auto number = juce::CharacterFunctions::readDoubleValue (position);

    // Text without a number reads as 0, which the knob's range raises to its lowest frequency.
    if (! std::isfinite (number))
        return std::nullopt;

    return (double) (float) number;
}

juce::String periodToText (double hertz)
{
    const auto seconds = 1.0 / hertz;

    // Rounded to a tenth of a millisecond first, so that a period just under a second which
    // rounds up to 1000 ms is shown as "1.00 s " instead.
    const auto milliseconds = std::round (seconds * 10000.0) / 10.0;

    if (milliseconds < 1000.0)
        return juce::String (milliseconds) + " ms ";

    return juce::String (seconds, 2) + " s ";
}

std::optional<double> periodTextToFrequency (const juce::String& text)
{
    const auto read = readNumberAndUnit (text);

    if (! read || read->number <= 0.0)
        return std::nullopt;

    const auto& unit = read->unit;

    if (unit.startsWith ("hz"))
        return read->number;

    if (unit.startsWith ("s"))
        return 1.0 / read->number;

    return 1000.0 / read->number;
}
} // namespace LFOFrequencyText
